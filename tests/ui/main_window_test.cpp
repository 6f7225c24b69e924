// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/conversion.h"
#include "tests/ui/picture_oracle.h"
#include "tests/ui/widget_helpers.h"
#include "ui/adapters/qt_text.h"
#include "ui/bindings.h"
#include "ui/form/form.h"
#include "ui/main_window.h"
#include "ui/picture_actions.h"
#include "ui/platform/application_icon.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <memory>

using namespace kelmora;
using kelmora::testing::inkPixels;
using kelmora::testing::startedWindow;
using kelmora::testing::textColourOf;
using kelmora::testing::textOf;

namespace {

// Looks the control up by the object name the form gives it. A missing name stops the whole test
// run through qFatal rather than failing one check, so the callers below can always work on a
// reference.
QWidget& controlNamed(ui::MainWindow& window, const QString& formName) {
    auto* control = window.findChild<QWidget*>(formName);
    if (!control) {
        qFatal("no control %s", qPrintable(formName));
    }
    return *control;
}

// Splits a picture into its rows on CRLF. The picture ends with CRLF, so the split leaves one
// empty item at the end, and that item is dropped: "a\r\nb\r\n" gives two lines, not three. An
// empty picture gives no lines.
QStringList linesOf(const std::string& picture) {
    QStringList lines = ui::toQString(picture).split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

using kelmora::testing::expectedPicture;

// Checks at every read that the previous cell is already in the output box.
namespace {

// The columns, between the given insets from the widget's sides, in which the widget shows a
// pixel darker than `lightest`; -1, -1 when there is none.
std::pair<int, int> inkColumns(QWidget& widget, int inset, int lightest) {
    // Converting to RGB32 makes pixel() return a plain RGB value that qGray can read, whatever
    // format grab() produced.
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The loops walk logical pixels, but the grabbed image is in device pixels. Each coordinate is
    // scaled by this ratio, so at a ratio of 2 the logical column 10 is read at image column 20.
    const qreal ratio = image.devicePixelRatio();
    int first = -1;
    int last = -1;
    for (int x = inset; x < widget.width() - inset; ++x) {
        for (int y = inset; y < widget.height() - inset; ++y) {
            // Only the first dark pixel of a column matters. The break moves on to the next
            // column, so `last` ends as the rightmost column with any ink in it.
            if (qGray(image.pixel(int(x * ratio), int(y * ratio))) < lightest) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Counts the paint events one widget receives.
class PaintCount final : public QObject {
public:
    // The filter stays installed for the counter's lifetime, so the counter must outlive the
    // events it is meant to see.
    explicit PaintCount(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // The filter returns false, so every event, paints included, still reaches the widget. The
        // counter only observes.
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int paints = 0;
};

} // namespace

// Every pixel is ink, and each read changes the unit box: a unit read must see the change.
class UnitChangingSource final : public PixelSource {
public:
    explicit UnitChangingSource(ui::SingleLineBox& unit) : unit_(unit) {}
    // Returns 0 for every pixel, so each cell is an ink cell. The unit box is rewritten first, so
    // the conversion reads the unit only after it has changed.
    Colour read(std::int32_t /*x*/, std::int32_t /*y*/) override {
        // The count is raised before the test, so the first read writes "a", the second "b", the
        // third "a" again, and so on.
        unit_.writeText(++reads_ % 2 == 0 ? "b" : "a");
        return 0;
    }

private:
    ui::SingleLineBox& unit_;
    int reads_ = 0;
};

} // namespace

// Each private slot runs as one test. A slot ending in _data supplies the rows for the slot of the
// same name without the suffix. The slot runs once per row, and QFETCH reads that row's columns.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The hint and the caption show whole at desktop fonts from 6 to 24 pt: the text's ink is as
    // wide as the text (less its side bearings) and keeps clear of the control's edges.
    void formTextsShowWholeAtEveryDesktopFontSize_data() {
        // The point sizes run from small to large desktop fonts. The check at the end of the test
        // treats 12 pt and below as sizes that need no change.
        QTest::addColumn<int>("points");
        for (const int points : {6, 9, 12, 16, 20, 24}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(points))) << points;
        }
    }

    void formTextsShowWholeAtEveryDesktopFontSize() {
        QFETCH(int, points);
        // A copy of the application font at the row's point size is handed to the desktop font
        // guard before the window is started.
        QFont desktop = QApplication::font();
        desktop.setPointSize(points);
        const kelmora::testing::DesktopFont desktopFont(desktop);
        const auto window = kelmora::testing::startedWindow();
        struct Shown {
            QWidget* control;
            QString text;
            int lightest;
        };
        // The unit box starts out showing the hint, so the hint text is what its ink is measured
        // against. The thresholds differ: the unit box counts any pixel darker than 0xE0 as ink,
        // while the button counts only pixels darker than 0x60.
        const Shown shown[] = {{&window->unitBox(), ui::toQString(kHintText), 0xE0},
                               {&window->convertButton(), window->convertButton().text(), 0x60}};
        for (const Shown& item : shown) {
            const QFontMetrics metrics(item.control->font());
            // The frame width from the style is the border the text must stay clear of. The scan
            // starts one pixel inside it.
            const int edge = item.control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            const auto [first, last] = inkColumns(*item.control, edge + 1, item.lightest);
            // The ink must begin strictly past edge + 1 and end before width − edge − 2. This
            // leaves at least one clear column between the text and the frame on either side.
            QVERIFY2(first > edge + 1 && last < item.control->width() - edge - 2,
                     qPrintable(QStringLiteral("%1: ink %2..%3 in %4")
                                    .arg(item.text)
                                    .arg(first)
                                    .arg(last)
                                    .arg(item.control->width())));
            // The 4-pixel allowance covers the side bearings that boundingRect includes but that
            // draw no ink. A text 80 pixels wide must show at least 76 columns of ink, so clipping
            // more than that fails the test.
            QVERIFY2(last - first + 1 >= metrics.boundingRect(item.text).width() - 4,
                     qPrintable(QStringLiteral("%1: ink %2..%3, text %4 wide")
                                    .arg(item.text)
                                    .arg(first)
                                    .arg(last)
                                    .arg(metrics.boundingRect(item.text).width())));
            // The control must be at least one line of its own font tall, or the text would be cut
            // off at the top or bottom.
            QVERIFY(metrics.height() <= item.control->height());
        }
        // Where the desktop's font fits, it is left as it is.
        if (points <= 12) {
            // Exact equality with the application font shows that no size or family was swapped in
            // at these sizes.
            QCOMPARE(window->unitBox().font(), QApplication::font());
            QCOMPARE(window->convertButton().font(), QApplication::font());
        }
    }

    void opensCentredAtItsFormSizeWithTheOutputBoxLaidOut() {
        auto window = startedWindow();
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();

        QCOMPARE(window->windowTitle(), QString("Kelmora 1.0"));
        // This compares the frame geometry, decorations included, so 640 by 480 is the outer size
        // of the window.
        QCOMPARE(window->frameGeometry().size(), QSize(640, 480));
        QCOMPARE(window->frameGeometry().topLeft(),
                 QPoint((screen.width() - 640) / 2, (screen.height() - 480) / 2));
        // The output box fills the window below an 80-pixel strip and is 8 narrower than the
        // frame. Other tests check the same rule for other sizes.
        QCOMPARE(window->outputBox().geometry(), QRect(0, 80, 632, 400));
        QVERIFY(!window->isMaximized() && !window->isMinimized());
        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!window->windowIcon().isNull());
    }

    // The window icon is built into the program as pixels: each size must be the rendering the
    // desktop icons are installed from, colour and coverage alike.
    void theWindowIconIsTheRenderedIcon_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 24, 32, 48, 64}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
        }
    }

    void theWindowIconIsTheRenderedIcon() {
        QFETCH(int, size);
        // The rendered PNG is named after its pixel size. Both images are converted to
        // premultiplied ARGB, so QCOMPARE compares pixels rather than storage formats.
        const QImage rendered =
            QImage(QStringLiteral(KELMORA_ICON_RENDERINGS "/%1.png").arg(size), "PNG")
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(rendered.size(), QSize(size, size));
        const QIcon icon = ui::applicationIcon();
        // The icon must carry this exact size. Otherwise pixmap() would scale a neighbouring size
        // and the comparison would be against a resampled image.
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        // A device pixel ratio of 1.0 asks for a pixmap of exactly size by size pixels, whatever
        // the screen's scaling.
        const QImage shown = icon.pixmap(QSize(size, size), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(shown, rendered);
    }

    void controlsFollowTheForm_data() {
        QTest::addColumn<QString>("formName");
        for (const ui::FormEntry& entry : ui::form()) {
            // The main window has no place on itself, and the output box is laid out to fit the
            // window rather than placed at its form rectangle. Both are left out of the rows.
            if (entry.kind != ui::ControlKind::MainWindow && entry.formName != ui::kOutputBoxName) {
                const QString name = ui::toQString(entry.formName);
                QTest::newRow(qPrintable(name)) << name;
            }
        }
    }
    void controlsFollowTheForm() {
        QFETCH(QString, formName);
        auto window = startedWindow();
        // The form entry is looked up from the row's name, so each row checks one control against
        // its own entry.
        const ui::FormEntry& entry = ui::formEntry(formName.toStdString());
        const QWidget& control = controlNamed(*window, formName);
        QCOMPARE(control.geometry(), QRect(entry.left, entry.top, entry.width, entry.height));
        QCOMPARE(control.isVisible(), entry.visible);
        QCOMPARE(control.isEnabled(), entry.enabled);
        // The form only says whether a control is a tab stop, so any focus policy other than
        // NoFocus counts as a stop.
        QCOMPARE(control.focusPolicy() != Qt::NoFocus, entry.tabStop);
        // Each control is found by its own class, and by no other control's.
        const char* expectedClass = "QPushButton";
        // The class follows from the form's kind and line mode: DrawPanel gives the preview
        // canvas, a multi-line EditBox gives MultiLineBox, any other EditBox gives SingleLineBox,
        // and every remaining kind gives a push button.
        if (entry.kind == ui::ControlKind::DrawPanel) {
            expectedClass = "kelmora::ui::PreviewCanvas";
        } else if (entry.kind == ui::ControlKind::EditBox) {
            expectedClass = entry.lineMode == ui::LineMode::MultiLine
                                ? "kelmora::ui::MultiLineBox"
                                : "kelmora::ui::SingleLineBox";
        }
        QCOMPARE(control.metaObject()->className(), expectedClass);
        // findChild also matches subclasses. A match only for the draw panel shows that no other
        // control is, or derives from, the preview canvas.
        QCOMPARE(window->findChild<ui::PreviewCanvas*>(formName) != nullptr,
                 entry.kind == ui::ControlKind::DrawPanel);
    }

    void startStateIsTheFormState() {
        auto window = startedWindow();
        // QTRY_VERIFY retries while events are processed, since focus arrives only once the shown
        // window is activated.
        QTRY_VERIFY(window->inputBox().hasFocus());
        // An empty box reads back as no value rather than as an empty string.
        QVERIFY(!window->inputBox().readText().has_value());
        // The unfocused unit box reads back the hint text itself, in the hint colour.
        QCOMPARE(textOf(window->unitBox().readText()), std::string(kHintText));
        QCOMPARE(textColourOf(window->unitBox()), kHintColour);
        QCOMPARE(textColourOf(window->inputBox()), kBlack);
        QCOMPARE(window->convertButton().text(), QString("开始转换"));
        QCOMPARE(window->convertButton().cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!window->convertButton().autoDefault() && !window->convertButton().isDefault());
        // The area counted is the canvas's whole drawing area, so nothing is drawn before anything
        // is typed.
        QCOMPARE(inkPixels(window->canvas(), window->canvas().drawingAreaSize().width(),
                           window->canvas().drawingAreaSize().height()),
                 0);

        const std::string sample = textOf(window->outputBox().readText());
        // The start picture has 32 rows. Each row is 50 two-character cells (100 characters) plus
        // CRLF: 32 × 102 = 3264 bytes.
        QCOMPARE(sample.size(), std::size_t(3264));
        const QStringList lines = linesOf(sample);
        QCOMPARE(lines.size(), 32);
        for (const QString& line : lines) {
            QCOMPARE(line.size(), 100);
            for (int cell = 0; cell < 50; ++cell) {
                const QString text = line.mid(cell * 2, 2);
                // Every cell is either blank or the default ink cell "* ". No other text may
                // appear.
                QVERIFY(text == "  " || text == "* ");
            }
        }
        QCOMPARE(window->outputBox().textCursor().position(), 0);
        const QFontMetrics cells(window->outputBox().font());
        // Ink and blank cells must be the same width, and "**" must match "MW", so the picture's
        // columns line up whatever characters a cell holds.
        QCOMPARE(cells.horizontalAdvance("* "), cells.horizontalAdvance("  "));
        QCOMPARE(cells.horizontalAdvance("**"), cells.horizontalAdvance("MW"));
        // The dual-width face, no larger than the desktop's own fixed-pitch text.
        const QFontInfo picture(window->outputBox().font());
        QCOMPARE(picture.family(), QString("WenQuanYi Zen Hei Mono"));
        // The picture font must not be larger in pixels than the desktop's fixed-pitch font.
        QVERIFY(picture.pixelSize() <=
                QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).pixelSize());
        QCOMPARE(window->outputBox().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(window->outputBox().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    void tabWalksTheFocusOrderAndWraps_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("visited");
        // From the input box, Tab visits the button, the unit box and the output box, then wraps
        // back to the input box. Shift+Tab visits them in the reverse order and wraps the same
        // way.
        const QStringList forward{
            ui::toQString(ui::kConvertButtonName), ui::toQString(ui::kUnitBoxName),
            ui::toQString(ui::kOutputBoxName), ui::toQString(ui::kInputBoxName)};
        QStringList backward{ui::toQString(ui::kOutputBoxName), ui::toQString(ui::kUnitBoxName),
                             ui::toQString(ui::kConvertButtonName),
                             ui::toQString(ui::kInputBoxName)};
        QTest::newRow("tab") << int(Qt::Key_Tab) << forward;
        QTest::newRow("shift tab") << int(Qt::Key_Backtab) << backward;
    }
    void tabWalksTheFocusOrderAndWraps() {
        QFETCH(int, key);
        QFETCH(QStringList, visited);
        auto window = startedWindow();
        QTRY_VERIFY(window->inputBox().hasFocus());
        const std::string output = textOf(window->outputBox().readText());

        for (const QString& expected : visited) {
            // Backtab is sent with Shift, as a keyboard produces it. Each key goes to whatever
            // widget has focus after the previous step.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        }
        // Walking the focus must leave the picture alone and must not type tab characters into
        // either edit box.
        QCOMPARE(textOf(window->outputBox().readText()), output);
        QVERIFY(!window->inputBox().text().contains('\t'));
        QVERIFY(!window->unitBox().text().contains('\t'));
    }

    void escapeClosesFromEveryControl_data() {
        QTest::addColumn<QString>("formName");
        for (const std::string_view name : ui::focusOrder()) {
            QTest::newRow(std::string(name).c_str()) << ui::toQString(name);
        }
    }
    void escapeClosesFromEveryControl() {
        QFETCH(QString, formName);
        auto window = startedWindow();
        QWidget& control = controlNamed(*window, formName);
        control.setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(control.hasFocus());

        // Escape with Shift held must not close the window. Only plain Escape closes it, from each
        // control in the focus order.
        QTest::keyClick(&control, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(window->isVisible());
        QTest::keyClick(&control, Qt::Key_Escape);

        QVERIFY(!window->isVisible());
    }

    void onlySpaceOnTheFocusedButtonConverts() {
        auto window = startedWindow();
        const std::string sample = textOf(window->outputBox().readText());
        QTest::keyClicks(&window->inputBox(), "Hi");
        // Return in the input box neither converts nor changes the typed text.
        QTest::keyClick(&window->inputBox(), Qt::Key_Return);
        QCOMPARE(textOf(window->outputBox().readText()), sample);
        QCOMPARE(window->inputBox().text(), QString("Hi"));

        QTest::keyClick(&window->inputBox(), Qt::Key_Tab);
        QTRY_VERIFY(window->convertButton().hasFocus());
        // The button is neither a default nor an auto-default button, so Return and Enter on it do
        // nothing. Only Space, like a click, converts.
        QTest::keyClick(&window->convertButton(), Qt::Key_Return);
        QTest::keyClick(&window->convertButton(), Qt::Key_Enter);
        QCOMPARE(textOf(window->outputBox().readText()), sample);

        QTest::keyClick(&window->convertButton(), Qt::Key_Space);
        // The unit box still shows its hint, so the default ink cell "* " is used.
        QCOMPARE(textOf(window->outputBox().readText()), expectedPicture(window->canvas(), "* "));
    }

    void typingPreviewsAndTheButtonConverts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("inkCell");
        // The unit column is what gets typed into the unit box, and an empty unit leaves the hint
        // in place. The inkCell column is the cell text the picture must use: "* " when the unit
        // box is left at its hint or holds typed hint text, and otherwise the unit as typed,
        // spaces included.
        QTest::newRow("latin, hint") << "Hi"
                                     << ""
                                     << "* ";
        QTest::newRow("chinese, one-character unit") << "中国"
                                                     << "#"
                                                     << "#";
        QTest::newRow("mixed, chinese unit") << "Hi中国"
                                             << "国"
                                             << "国";
        QTest::newRow("typed hint counts as hint") << "Hi"
                                                   << "输入基本单元"
                                                   << "* ";
        QTest::newRow("spaces are a unit") << "Hi"
                                           << "  "
                                           << "  ";
    }
    void typingPreviewsAndTheButtonConverts() {
        QFETCH(QString, typed);
        QFETCH(QString, unit);
        QFETCH(QString, inkCell);
        auto window = startedWindow();
        if (!unit.isEmpty()) {
            kelmora::testing::clickInTextBand(window->unitBox());
            kelmora::testing::typeText(window->unitBox(), unit);
        }
        kelmora::testing::clickInTextBand(window->inputBox());
        kelmora::testing::typeText(window->inputBox(), typed);
        // The area counted is one pixel larger than the scanned grid in each direction. Ink there
        // shows that typing alone drew the preview, before any conversion.
        QVERIFY(inkPixels(window->canvas(), kScanColumns + 1, kScanRows + 1) > 0);

        QTest::mouseClick(&window->convertButton(), Qt::LeftButton);

        const std::string picture = textOf(window->outputBox().readText());
        QCOMPARE(picture, expectedPicture(window->canvas(), inkCell.toStdString()));
        // The picture has one line per scanned row, and it contains the chosen cell at least once.
        QCOMPARE(linesOf(picture).size(), kScanRows);
        QVERIFY(picture.find(inkCell.toStdString()) != std::string::npos);
    }

    void deletingTheLastCharacterLeavesTheCanvasWhite() {
        auto window = startedWindow();
        QTest::keyClicks(&window->inputBox(), "W");
        // Deleting the only character must clear every pixel of the checked area, not just redraw
        // over it.
        QVERIFY(inkPixels(window->canvas(), 60, 20) > 0);
        QTest::keyClick(&window->inputBox(), Qt::Key_Backspace);
        QCOMPARE(inkPixels(window->canvas(), 60, 20), 0);
        window->pictureActions().convert();
        // The canvas is blank, so no cell is ink and the ink cell text never appears in the
        // picture.
        QCOMPARE(textOf(window->outputBox().readText()),
                 expectedPicture(window->canvas(), "never used"));
    }

    // Qt's line edit lays out and draws its whole text at every paint, which with a long text is
    // most of a key's time: the preview must not make it paint a second time.
    void aKeyPaintsTheInputBoxOnce() {
        auto window = startedWindow();
        // Paints are only delivered to an exposed window, so without this wait the counts below
        // could be zero.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::keyClicks(&window->inputBox(), "Hi");
        // Paints still pending from typing "Hi" are handled before the counters are installed, so
        // only the paints caused by the one key below are counted.
        QCoreApplication::processEvents();
        const PaintCount input(window->inputBox());
        const PaintCount canvas(window->canvas());
        QTest::keyClick(&window->inputBox(), Qt::Key_A);
        QCoreApplication::processEvents();
        // Exactly one paint each: the input box is not painted a second time by the preview, and
        // the canvas does redraw once.
        QCOMPARE(input.paints, 1);
        QCOMPARE(canvas.paints, 1);
    }

    // A long unit's UTF-8 form is kept between reads, but only while the box holds that text.
    void theUnitIsReadAfreshForEveryInkCell() {
        auto window = startedWindow();
        // The pixel source rewrites the unit box on every read, so a unit form kept from an
        // earlier read would show as a repeated letter.
        UnitChangingSource pixels(window->unitBox());
        ui::BoxUnitSource unit(window->unitBox());
        ui::BoxPictureSink picture(window->outputBox());
        convert(pixels, unit, picture);
        picture.finish();
        // Reads alternate between "a" and "b", so each row reads "abab…" across its columns and
        // ends with CRLF. This assumes kScanColumns is even.
        const QString row =
            QStringLiteral("ab").repeated(kScanColumns / 2) + QStringLiteral("\r\n");
        QCOMPARE(ui::toQString(textOf(window->outputBox().readText())), row.repeated(kScanRows));
    }

    void convertingTwiceGivesThePictureOnce() {
        auto window = startedWindow();
        QTest::keyClicks(&window->inputBox(), "Hi");
        QTest::mouseClick(&window->convertButton(), Qt::LeftButton);
        const std::string first = textOf(window->outputBox().readText());
        QTest::mouseClick(&window->convertButton(), Qt::LeftButton);
        // A second conversion replaces the picture rather than appending to it, so the text stays
        // at the 1530 bytes of the first.
        QCOMPARE(textOf(window->outputBox().readText()), first);
        QCOMPARE(first.size(), std::size_t(1530));
    }

    void hintFollowsRealFocusMoves_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<uint>("expectedColour");
        // Each row gives the route that moves focus into and then out of the unit box, what is
        // typed there, and what the box must read and in which colour once focus has left.
        QTest::newRow("tab in and out, empty") << "tab"
                                               << ""
                                               << "输入基本单元" << kHintColour;
        QTest::newRow("tab in and out, unit") << "tab"
                                              << "#"
                                              << "#" << kBlack;
        QTest::newRow("click in, click the button, empty") << "button"
                                                           << ""
                                                           << "输入基本单元" << kHintColour;
        QTest::newRow("click in, click the button, unit") << "button"
                                                          << "@"
                                                          << "@" << kBlack;
        QTest::newRow("click in, click the input box, spaces") << "input"
                                                               << "  "
                                                               << "  " << kBlack;
    }
    void hintFollowsRealFocusMoves() {
        QFETCH(QString, route);
        QFETCH(QString, typed);
        QFETCH(QString, expectedText);
        QFETCH(uint, expectedColour);
        auto window = startedWindow();
        QTRY_VERIFY(window->inputBox().hasFocus());

        if (route == "tab") {
            // Tab goes from the input box to the button and then to the unit box, following the
            // focus order.
            QTest::keyClick(&window->inputBox(), Qt::Key_Tab);
            QTest::keyClick(&window->convertButton(), Qt::Key_Tab);
        } else {
            kelmora::testing::clickInTextBand(window->unitBox());
        }
        QVERIFY(window->unitBox().hasFocus());
        // When the unit box gains focus, the hint is cleared and the text turns black. The box
        // then reads as empty before anything is typed.
        QVERIFY(!window->unitBox().readText().has_value());
        QCOMPARE(textColourOf(window->unitBox()), kBlack);
        kelmora::testing::typeText(window->unitBox(), typed);

        if (route == "tab") {
            QTest::keyClick(&window->unitBox(), Qt::Key_Tab);
        } else if (route == "button") {
            QTest::mouseClick(&window->convertButton(), Qt::LeftButton);
            // An empty unit box returns to its hint when it loses focus, so the picture uses "* ".
            // Otherwise the typed unit is the cell text.
            const std::string ink = expectedText == "输入基本单元" ? "* " : typed.toStdString();
            QCOMPARE(textOf(window->outputBox().readText()),
                     expectedPicture(window->canvas(), ink));
        } else {
            kelmora::testing::clickInTextBand(window->inputBox());
        }

        // Whatever the route, focus has left the unit box. An empty box shows the hint again in
        // the hint colour, and typed text, spaces included, stays in black.
        QVERIFY(!window->unitBox().hasFocus());
        QCOMPARE(textOf(window->unitBox().readText()), expectedText.toStdString());
        QCOMPARE(textColourOf(window->unitBox()), Colour(expectedColour));
    }

    void pressingTheButtonAndReleasingElsewhereOnlyMovesTheFocus() {
        auto window = startedWindow();
        const std::string sample = textOf(window->outputBox().readText());
        kelmora::testing::clickInTextBand(window->unitBox());
        // Pressing the button already takes focus from the unit box, so the hint is back before
        // the release.
        QTest::mousePress(&window->convertButton(), Qt::LeftButton);
        QCOMPARE(textOf(window->unitBox().readText()), std::string(kHintText));
        // Releasing at (-20, -20), outside the button, cancels the click. The picture stays the
        // start sample, but the button keeps the focus the press gave it.
        QTest::mouseRelease(&window->convertButton(), Qt::LeftButton, Qt::NoModifier,
                            QPoint(-20, -20));
        QCOMPARE(textOf(window->outputBox().readText()), sample);
        QVERIFY(window->convertButton().hasFocus());
    }

    void switchingWindowsKeepsTheFocusAndRunsTheHintRules() {
        auto window = startedWindow();
        kelmora::testing::clickInTextBand(window->unitBox());
        QVERIFY(!window->unitBox().readText().has_value());

        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        // Deactivating the main window runs the focus-out rule, so the empty unit box shows its
        // hint even though focus inside the window has not moved.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(textOf(window->unitBox().readText()), std::string(kHintText));
        QCOMPARE(textColourOf(window->unitBox()), kHintColour);

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Reactivation gives focus back to the unit box, and the hint is cleared again.
        QTRY_VERIFY(window->unitBox().hasFocus());
        QVERIFY(!window->unitBox().readText().has_value());
        QCOMPARE(textColourOf(window->unitBox()), kBlack);
    }

    void clickingTheCanvasLeavesTheFocus() {
        auto window = startedWindow();
        kelmora::testing::clickInTextBand(window->unitBox());
        // The canvas takes no focus from a click, so the unit box keeps it and stays cleared.
        QTest::mouseClick(&window->canvas(), Qt::LeftButton);
        QVERIFY(window->unitBox().hasFocus());
        QVERIFY(!window->unitBox().readText().has_value());
    }

    void thePreviewSurvivesMinimiseAndRepaint() {
        auto window = startedWindow();
        kelmora::testing::typeText(window->inputBox(), "Hi中");
        window->pictureActions().convert();
        const std::string before = textOf(window->outputBox().readText());
        QVERIFY(before.find("* ") != std::string::npos);

        window->showMinimized();
        // The short wait lets the minimise take effect before the window is restored.
        QTest::qWait(20);
        window->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // After the forced repaint, a conversion must give the same picture as before minimising,
        // so the preview's content survives both.
        window->canvas().repaint();
        window->pictureActions().convert();

        QCOMPARE(textOf(window->outputBox().readText()), before);
    }

    void theOutputBoxFollowsEveryResize_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("box");
        // Each row gives a frame size and the output box it must produce. The box is 8 narrower
        // than the frame and sits below the 80-pixel strip, so a height of 700 gives 620. A frame
        // 60 high would give −20, and the box height stops at 0.
        QTest::newRow("larger") << QSize(1000, 700) << QRect(0, 80, 992, 620);
        QTest::newRow("smaller") << QSize(300, 200) << QRect(0, 80, 292, 120);
        QTest::newRow("lower than the strip") << QSize(200, 60) << QRect(0, 80, 192, 0);
        QTest::newRow("back to start") << QSize(640, 480) << QRect(0, 80, 632, 400);
    }
    void theOutputBoxFollowsEveryResize() {
        QFETCH(QSize, size);
        QFETCH(QRect, box);
        auto window = startedWindow();
        const QMargins frame = window->windowHandle()->frameMargins();
        // resize() sets the client size, so the frame margins are taken off first, making the
        // resulting frame the row's size.
        window->resize(size.shrunkBy(frame));
        // The window system applies the resize asynchronously, so the comparison is retried until
        // the frame reaches the size.
        QTRY_COMPARE(window->frameGeometry().size(), size);
        QCOMPARE(window->outputBox().geometry(), box);
        // Only the output box follows the window. The input box keeps its form rectangle.
        QCOMPARE(window->inputBox().geometry(), QRect(8, 16, 240, 50));
    }

    void theLayoutRunsEveryTime() {
        auto window = startedWindow();
        window->outputBox().setGeometry(5, 5, 5, 5);
        // The layout runs even though the window size has not changed. It sets only the top, width
        // and height, so the left of 5 set above is kept.
        window->layOutOutputBox();
        QCOMPARE(window->outputBox().geometry(), QRect(5, 80, 632, 400));
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        // Maximising lays the box out again from the new frame: 8 narrower than the frame and 80
        // shorter than it.
        QTRY_COMPARE(window->outputBox().width(), window->frameGeometry().width() - 8);
        QCOMPARE(window->outputBox().height(), window->frameGeometry().height() - 80);
    }

    void geometryWritesClamp_data() {
        QTest::addColumn<QString>("axis");
        QTest::addColumn<int>("value");
        QTest::addColumn<QRect>("result");
        // Top is held to −32627 through 32627, and width and height to 0 through 32627, as the
        // expected rectangles show. Only the written axis changes from (10, 20, 30, 40).
        QTest::newRow("top far up") << "top" << -40000 << QRect(10, -32627, 30, 40);
        QTest::newRow("top far down") << "top" << 32628 << QRect(10, 32627, 30, 40);
        QTest::newRow("top in range") << "top" << -5 << QRect(10, -5, 30, 40);
        QTest::newRow("width negative") << "width" << -1 << QRect(10, 20, 0, 40);
        QTest::newRow("width too wide") << "width" << 32628 << QRect(10, 20, 32627, 40);
        QTest::newRow("height negative") << "height" << -1 << QRect(10, 20, 30, 0);
        QTest::newRow("height too high") << "height" << 99999 << QRect(10, 20, 30, 32627);
    }
    void geometryWritesClamp() {
        QFETCH(QString, axis);
        QFETCH(int, value);
        QFETCH(QRect, result);
        QWidget parent;
        QWidget child(&parent);
        child.setGeometry(10, 20, 30, 40);
        // The placer works on a child that already has a geometry, so each write must keep the
        // other three values as they are.
        ui::WidgetPlacer placer(child);

        if (axis == "top") {
            placer.setTop(value);
        } else if (axis == "width") {
            placer.setWidth(value);
        } else {
            placer.setHeight(value);
        }

        QCOMPARE(child.geometry(), result);
    }
};

// QTEST_MAIN provides main(), which creates the QApplication the widgets need and runs every
// private slot of the test class.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

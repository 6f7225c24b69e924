// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts no one would type on purpose, put in through the real widgets: each case checks what the
// window made of them, not only that it survived.
#include "core/conversion.h"
#include "core/text.h"
#include "tests/ui/picture_oracle.h"
#include "tests/ui/widget_helpers.h"
#include "ui/bindings.h"
#include "ui/form/form.h"
#include "ui/main_window.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

using kelmora::kBlankCell;
using kelmora::kDefaultUnit;
using kelmora::kHintText;
using kelmora::kLineBreak;
using kelmora::kScanColumns;
using kelmora::kScanRows;
using kelmora::kWhite;
using kelmora::Text;
using kelmora::ui::MainWindow;
using kelmora::ui::PreviewCanvas;

namespace {

// toStdString encodes as UTF-8, so the byte strings that the tests build and compare against the
// boxes are UTF-8.
std::string utf8(const QString& text) {
    return text.toStdString();
}

// Appends whole copies of the pattern until the text reaches the length, then cuts it back to
// exactly that many UTF-16 units, so the last copy may be partial. For example, the seven-unit
// combining-marks pattern repeated to 100000 gives 14285 whole copies (99995 units) plus its first
// five units.
QString repeatedTo(const QString& pattern, qsizetype length) {
    QString text;
    while (text.size() < length) {
        text += pattern;
    }
    text.truncate(length);
    return text;
}

using kelmora::testing::typeText;

// What the conversion must write for the canvas as it is now and the given unit.
std::string expectedPicture(const PreviewCanvas& canvas, const std::string& unit) {
    // When the unit equals the hint text, the expected picture is built with the default unit
    // instead, because a box still showing the hint counts as holding no unit.
    return kelmora::testing::expectedPicture(
        canvas, kelmora::textEqual(unit, kHintText) ? std::string(kDefaultUnit) : unit);
}

using kelmora::testing::scanAreaInk;

// Keeps printable ASCII (0x20 to 0x7e) as it is and writes every other byte as a two-digit hex
// escape, so a line feed shows as \x0a and each byte of a multibyte UTF-8 character is escaped on
// its own.
QString escaped(std::string_view bytes) {
    QString shown;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        shown += value >= 0x20 && value < 0x7f
                     ? QString(QLatin1Char(byte))
                     : QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
    }
    return shown;
}

// Where two pictures part, with a few bytes of each from there, or an empty string.
QString pictureDifference(const std::string& actual, const std::string& expected) {
    // Walks the common prefix; at never exceeds either size, so the substrings below are valid and
    // come out empty for the string that ended first.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) {
        ++at;
    }
    // Both strings have ended at the same offset only when they are equal; a string that is a
    // prefix of the other still counts as a difference.
    if (at == actual.size() && at == expected.size()) {
        return {};
    }
    return QStringLiteral("from byte %1 the box holds \"%2\" where \"%3\" was appended")
        .arg(at)
        .arg(escaped(std::string_view(actual).substr(at, 12)))
        .arg(escaped(std::string_view(expected).substr(at, 12)));
}

// The first pixel at which two canvases differ, or an empty string when they are the same.
QString firstDifference(const PreviewCanvas& shown, const PreviewCanvas& expected) {
    // The sizes are compared first, because the pixel walk takes its bounds from the expected
    // canvas and only means something when both areas match.
    const QSize size = expected.drawingAreaSize();
    if (shown.drawingAreaSize() != size) {
        return QStringLiteral("the drawing areas differ in size");
    }
    // The scan runs row by row, so the pixel reported is the topmost differing one, and the
    // leftmost within that row.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (shown.readPixel(x, y) != expected.readPixel(x, y)) {
                return QStringLiteral("pixel (%1, %2)").arg(x).arg(y);
            }
        }
    }
    return {};
}

} // namespace

// Each test function runs against a fresh, shown main window that is built in init and destroyed
// in cleanup, so no text, focus or clipboard-driven state carries over between rows.
class HostileInputTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function and data row and cleanup after it.
    void init();
    void cleanup();

    void longPasteShowsItsBeginning_data();
    void longPasteShowsItsBeginning();
    void longUnitFillsEveryInkCell();
    void unitTooLongForTheBoxIsRefusedWhole_data();
    void unitTooLongForTheBoxIsRefusedWhole();
    void unusualUnitsAreAppendedUnchanged_data();
    void unusualUnitsAreAppendedUnchanged();
    void rightToLeftInputLeavesInk_data();
    void rightToLeftInputLeavesInk();

private:
    void convertWith(const QString& input, const std::string& unit);

    // This is the only owner of the window; resetting it in cleanup destroys the window before the
    // next init replaces it.
    std::unique_ptr<MainWindow> window_;
};

void HostileInputTest::init() {
    window_ = std::make_unique<MainWindow>();
    window_->start();
    // Input is sent only once the window is exposed, since key and mouse events sent to an unshown
    // window may not arrive.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void HostileInputTest::cleanup() {
    window_.reset();
}

// Types the input as keys, puts the unit in as the tool would, and presses the button.
void HostileInputTest::convertWith(const QString& input, const std::string& unit) {
    window_->inputBox().setFocus(Qt::OtherFocusReason);
    typeText(window_->inputBox(), input);
    // The input goes in as key presses, and this check confirms that the box kept every character
    // before anything is converted.
    QCOMPARE(window_->inputBox().text(), input);
    // The unit is written directly rather than typed, so control characters, separators and very
    // long units reach the unit box unaltered by key handling.
    window_->unitBox().writeText(unit);
    QCOMPARE(kelmora::testing::textOf(window_->unitBox().readText()), unit);
    // The button is pressed with the mouse, so the conversion goes through the button's click and
    // not a direct call.
    QTest::mouseClick(&window_->convertButton(), Qt::LeftButton);
}

void HostileInputTest::longPasteShowsItsBeginning_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("latin") << QStringLiteral("Kelmora ");
    QTest::newRow("chinese") << QStringLiteral("开始转换输入基本单元");
    QTest::newRow("combining marks") << QStringLiteral("e\u0301a\u0308\u0323o\u0302\u0303");
    QTest::newRow("emoji") << QStringLiteral(
        "\U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467");
}

void HostileInputTest::longPasteShowsItsBeginning() {
    QFETCH(QString, pattern);
    // 100000 UTF-16 units; the latin, chinese and emoji patterns divide this exactly, while the
    // combining-marks pattern ends mid-copy.
    const QString pasted = repeatedTo(pattern, 100'000);
    QGuiApplication::clipboard()->setText(pasted);
    window_->inputBox().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&window_->inputBox(), Qt::Key_V, Qt::ControlModifier);

    // Nothing of the paste is dropped, and the preview shows exactly its beginning.
    QCOMPARE(window_->inputBox().text().size(), pasted.size());
    // The contents are checked with a plain equality after the size check.
    QVERIFY(window_->inputBox().text() == pasted);
    // The expected canvas is built with the same form size and colours as the window's canvas, so
    // any pixel difference can come only from the text drawn.
    const kelmora::ui::FormEntry& form = kelmora::ui::formEntry(kelmora::ui::kCanvasName);
    PreviewCanvas expected(QSize(form.width, form.height), form.backgroundColour, form.textColour);
    expected.drawTextAt(1, 1, utf8(pasted.left(400)));
    // Guards against two blank canvases matching trivially.
    QVERIFY(scanAreaInk(expected) > 0);
    const QString difference = firstDifference(window_->canvas(), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void HostileInputTest::longUnitFillsEveryInkCell() {
    // Ten thousand units of "x中y" are 3333 whole copies plus "x", which UTF-8 encodes as 3333 × 5
    // + 1 = 16666 bytes.
    const std::string unit = utf8(repeatedTo(QStringLiteral("x中y"), 10'000));
    convertWith(QStringLiteral("Hi中国"), unit);

    const Text picture = window_->outputBox().readText();
    QVERIFY(picture.has_value());
    const int ink = scanAreaInk(window_->canvas());
    QVERIFY(ink > 0);
    // The formula counts 750 cells, each blank one as 2 bytes and each ink cell as the whole unit,
    // plus 15 two-byte line ends; with 100 ink cells that is 1300 + 1666600 + 30 = 1667930 bytes.
    QCOMPARE(picture->size(), 2 * (750 - static_cast<std::size_t>(ink)) +
                                  unit.size() * static_cast<std::size_t>(ink) + 15 * 2);
    QVERIFY(*picture == expectedPicture(window_->canvas(), unit));
}

// A picture the output box cannot hold is not attempted: the box says so in one line, and the
// unit the user typed stays in the unit box. Every cell ink, so the picture's length is known.
void HostileInputTest::unitTooLongForTheBoxIsRefusedWhole_data() {
    QTest::addColumn<qsizetype>("unitLength");
    QTest::addColumn<bool>("fits");
    constexpr qsizetype kCells = qsizetype{kScanColumns} * kScanRows;
    // Every cell is ink, so the capacity, less two bytes of line end per row, is shared equally
    // among all cells, and the division floors. A capacity of 100 with 2 rows of 4 cells would
    // give (100 − 4) / 8 = 12, and 13 would not fit.
    constexpr qsizetype kLongest =
        (kelmora::ui::BoxPictureSink::kCapacity - 2 * kScanRows) / kCells;
    QTest::newRow("longest that fits") << kLongest << true;
    QTest::newRow("one character more") << kLongest + 1 << false;
    QTest::newRow("a million characters") << qsizetype{1'000'000} << false;
}

void HostileInputTest::unitTooLongForTheBoxIsRefusedWhole() {
    QFETCH(qsizetype, unitLength);
    QFETCH(bool, fits);
    const std::string unit(static_cast<std::size_t>(unitLength), 'x');
    convertWith(QString(QStringLiteral("█")).repeated(10), unit);
    // The length formula above holds only if the typed blocks really ink every cell, which this
    // check confirms.
    QCOMPARE(scanAreaInk(window_->canvas()), kScanColumns * kScanRows);

    const Text picture = window_->outputBox().readText();
    QVERIFY(picture.has_value());
    if (fits) {
        QVERIFY(*picture == expectedPicture(window_->canvas(), unit));
    } else {
        const std::string notice = kelmora::ui::BoxPictureSink::pictureTooLargeNotice();
        QCOMPARE(*picture, notice);
        // The notice must name the capacity and stay on a single line.
        QVERIFY(notice.find(std::to_string(kelmora::ui::BoxPictureSink::kCapacity)) !=
                std::string::npos);
        QVERIFY(notice.find('\n') == std::string::npos);
    }
    // Whether the picture fitted or was refused, the unit box still holds the unit exactly as
    // written.
    QVERIFY(kelmora::testing::textOf(window_->unitBox().readText()) == unit);
}

void HostileInputTest::unusualUnitsAreAppendedUnchanged_data() {
    QTest::addColumn<QString>("unit");
    // Set where the output box is known to change the text; the comparison stays exact.
    QTest::addColumn<QString>("knownLoss");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QString();
    QTest::newRow("LF alone") << QStringLiteral("a\nb") << QString();
    QTest::newRow("CR alone")
        << QStringLiteral("a\rb")
        << QStringLiteral(
               "the text document makes every CR a paragraph break, which reads back as CR LF");
    QTest::newRow("tabs") << QStringLiteral("\t*\t") << QString();
    QString controls;
    // Collects U+0001 to U+001F except CR and LF, 29 characters, since those two have rows of
    // their own.
    for (char16_t code = 1; code < 0x20; ++code) {
        if (code != u'\r' && code != u'\n') {
            controls += QChar(code);
        }
    }
    QTest::newRow("other C0 controls") << controls << QString();
    QTest::newRow("DEL and C1 controls") << QStringLiteral("\u007f\u0085\u009b") << QString();
    QTest::newRow("combining marks") << QStringLiteral("e\u0301\u0323\u0308") << QString();
    QTest::newRow("lone combining mark") << QStringLiteral("\u0301") << QString();
    QTest::newRow("emoji") << QStringLiteral("\U0001F600") << QString();
    QTest::newRow("emoji ZWJ sequence")
        << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") << QString();
    QTest::newRow("flag and skin tone")
        << QStringLiteral("\U0001F1E9\U0001F1EA\U0001F44D\U0001F3FD") << QString();
    QTest::newRow("right to left") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD") << QString();
    QTest::newRow("bidi controls") << QStringLiteral("\u202E\u2066x\u2069\u202C") << QString();
    QTest::newRow("line separator")
        << QStringLiteral("a\u2028b")
        << QStringLiteral("U+2028 is how the box holds a lone LF, so it reads back as LF");
    QTest::newRow("paragraph separator")
        << QStringLiteral("a\u2029b")
        << QStringLiteral("U+2029 is how the box holds CR LF, so it reads back as CR LF");
    QTest::newRow("noncharacters") << QStringLiteral("\uFDD0\uFDD1\uFFFE")
                                   << QStringLiteral("the text document takes U+FDD0 and U+FDD1 as "
                                                     "frame marks: each reads back as CR LF");
    QTest::newRow("object replacement") << QStringLiteral("\uFFFC") << QString();
}

void HostileInputTest::unusualUnitsAreAppendedUnchanged() {
    QFETCH(QString, unit);
    const std::string unitBytes = utf8(unit);
    convertWith(QStringLiteral("Hi"), unitBytes);
    QVERIFY(scanAreaInk(window_->canvas()) > 0);

    const std::string expected = expectedPicture(window_->canvas(), unitBytes);
    const std::string picture = kelmora::testing::textOf(window_->outputBox().readText());
    QFETCH(QString, knownLoss);
    if (!knownLoss.isEmpty()) {
        // An empty data tag applies the expected failure to the current row. Continue lets the
        // test go on, and if the comparison passes anyway QtTest reports an unexpected pass.
        QEXPECT_FAIL("", qPrintable(knownLoss), Continue);
    }
    // The strings are compared as bytes, so any change the output box makes to a unit shows as the
    // offset where the pictures part.
    const QString difference = pictureDifference(picture, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void HostileInputTest::rightToLeftInputLeavesInk_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("hebrew") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    QTest::newRow("arabic") << QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
    QTest::newRow("mixed") << QStringLiteral("ab \u05E9\u05DC\u05D5\u05DD 12");
    // The five-unit pattern fills 2000 units in exactly 400 copies.
    QTest::newRow("long hebrew") << repeatedTo(QStringLiteral("\u05E9\u05DC\u05D5\u05DD "), 2'000);
}

void HostileInputTest::rightToLeftInputLeavesInk() {
    QFETCH(QString, input);
    // Passing the hint text as the unit makes the expected picture use the default unit.
    convertWith(input, std::string(kHintText));

    // The preview is the whole text drawn at (1, 1), and the picture is its scan with "* ".
    const kelmora::ui::FormEntry& form = kelmora::ui::formEntry(kelmora::ui::kCanvasName);
    PreviewCanvas expected(QSize(form.width, form.height), form.backgroundColour, form.textColour);
    // Unlike the long paste, which is compared only against its first 400 units, the whole input
    // is drawn here.
    expected.drawTextAt(1, 1, utf8(input));
    const QString difference = firstDifference(window_->canvas(), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(scanAreaInk(window_->canvas()) > 0);
    const std::string picture = kelmora::testing::textOf(window_->outputBox().readText());
    QVERIFY(picture == expectedPicture(window_->canvas(), std::string(kHintText)));
    // Confirms that the default unit really appears in the picture, not only that the picture
    // matches the expected one.
    QVERIFY(picture.find(kDefaultUnit) != std::string::npos);
}

// QTEST_MAIN provides the program's main, which creates the application object and runs every
// private slot of the class.
QTEST_MAIN(HostileInputTest)
#include "hostile_input_test.moc"

// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The output box as people use it around a picture: what reaches it from the clipboard and from
// drops, what an input method shows in it, and what a copy of the picture takes away.
#include "core/conversion.h"
#include "tests/ui/widget_helpers.h"
#include "ui/adapters/qt_text.h"
#include "ui/main_window.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QWindow>

using namespace kelmora;
using kelmora::testing::boxNamed;
using kelmora::testing::boxText;
using kelmora::testing::startedWindow;
using kelmora::testing::textOf;

namespace {

// "Hi" in the preview's face, converted with the default unit: an H seven cells wide with its
// bar on the fifth of its nine rows, and an i whose dot stands one row above its stem.
// clang-format off
const QStringList kHiPicture = {
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
    "  *           *     *                                                                               ",
    "  *           *                                                                                     ",
    "  *           *     *                                                                               ",
    "  *           *     *                                                                               ",
    "  * * * * * * *     *                                                                               ",
    "  *           *     *                                                                               ",
    "  *           *     *                                                                               ",
    "  *           *     *                                                                               ",
    "  *           *     *                                                                               ",
    "                                                                                                    ",
    "                                                                                                    ",
    "                                                                                                    ",
};
// clang-format on

// The picture's rows as a text that was taken away in some form gives them back.
QStringList rowsOf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList rows = text.split(QLatin1Char('\n'));
    while (!rows.isEmpty() && rows.last().isEmpty()) {
        rows.removeLast();
    }
    return rows;
}

QStringList rowsOfFormat(const QMimeData& data, const QString& format) {
    const QString raw = QString::fromUtf8(data.data(format));
    QTextDocument document;
    if (format == QLatin1String("text/html")) {
        document.setHtml(raw);
        return rowsOf(document.toPlainText());
    }
    if (format == QLatin1String("text/markdown")) {
        document.setMarkdown(raw);
        return rowsOf(document.toPlainText());
    }
    return rowsOf(raw);
}

} // namespace

class OutputBoxTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    // The focused box's ring lies on its edge, and only there, however the view has scrolled:
    // a scroll moves the viewport's pixels, and the ring's edge with them, into the picture.
    void theFocusRingStaysOnTheEdgeAsTheViewScrolls_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("page keys") << "pages";
        QTest::newRow("to the end and back") << "ends";
    }
    void theFocusRingStaysOnTheEdgeAsTheViewScrolls() {
        QFETCH(QString, way);
        auto window = startedWindow();
        ui::MultiLineBox& box = window->outputBox();
        box.setFocus();
        QVERIFY(QTest::qWaitFor([&box] { return box.hasFocus(); }));
        const auto scroll = [&box, &way](int towardsEnd) {
            if (way == "pages") {
                QTest::keyClick(&box, towardsEnd > 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
            } else {
                QTest::keyClick(&box, towardsEnd > 0 ? Qt::Key_End : Qt::Key_Home,
                                Qt::ControlModifier);
            }
            QTest::qWait(20); // the window repaints what the scroll left
        };
        const int start = box.verticalScrollBar()->value();
        scroll(1);
        scroll(1);
        QVERIFY(box.verticalScrollBar()->value() > start);
        scroll(-1);

        const QImage shown =
            QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
        const QColor ring = box.palette().color(QPalette::Active, QPalette::Highlight);
        const qreal scale = shown.devicePixelRatio();
        // The box reaches below the window's bottom edge: only what shows is looked at.
        const QRect inside = QRect(box.viewport()->mapTo(window.get(), QPoint(1, 1)),
                                   box.viewport()->size() - QSize(2, 2)) &
                             window->rect();
        int ringPixelsInside = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                ringPixelsInside += shown.pixelColor(int(x * scale), int(y * scale)) == ring;
            }
        }
        QCOMPARE(ringPixelsInside, 0);
        QCOMPARE(shown.pixelColor(box.viewport()->mapTo(window.get(), QPoint(8, 0)) * scale), ring);
    }

    // A clipboard or a drop with nothing in it (a fresh session, or its owner has quit) changes
    // nothing in any box: no crash, and the selection is not taken away.
    void aPasteOrDropWithoutDataChangesNothing_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");
        for (const QString box : {"input", "unit", "output"}) {
            for (const QString way : {"ctrl+v", "shift+insert", "drop"}) {
                QTest::newRow(qPrintable(box + " " + way)) << box << way;
            }
        }
    }
    void aPasteOrDropWithoutDataChangesNothing() {
        QFETCH(QString, box);
        QFETCH(QString, way);
        auto window = startedWindow();
        QWidget& target = boxNamed(*window, box);
        if (auto* line = qobject_cast<ui::SingleLineBox*>(&target)) {
            kelmora::testing::clickInTextBand(*line);
            kelmora::testing::typeText(*line, "keep me");
            line->selectAll();
        } else {
            target.setFocus();
            window->outputBox().selectAll();
        }
        const QString before = boxText(*window, box);
        QGuiApplication::clipboard()->setMimeData(new QMimeData);

        if (way == "drop") {
            auto* output = qobject_cast<ui::MultiLineBox*>(&target);
            QWidget* receiver = output ? output->viewport() : &target;
            QMimeData nothing;
            QDropEvent drop(receiver->rect().center(), Qt::CopyAction, &nothing, Qt::LeftButton,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(receiver, &drop);
            QVERIFY(!drop.isAccepted());
        } else if (way == "ctrl+v") {
            QTest::keyClick(&target, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClick(&target, Qt::Key_Insert, Qt::ShiftModifier);
        }

        QCOMPARE(boxText(*window, box), before);
    }

    // An input method's composition shows as one: Qt draws it from the formats the input method
    // gives, which the box's own formats must leave in place.
    void aCompositionKeepsTheInputMethodsFormats_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("default picture") << "";
        QTest::newRow("hangul picture, widened") << "한";
    }
    void aCompositionKeepsTheInputMethodsFormats() {
        QFETCH(QString, unit);
        auto window = startedWindow();
        if (!unit.isEmpty()) {
            kelmora::testing::clickInTextBand(window->unitBox());
            kelmora::testing::typeText(window->unitBox(), unit);
            kelmora::testing::clickInTextBand(window->inputBox());
            kelmora::testing::typeText(window->inputBox(), "Hi");
            QTest::mouseClick(&window->convertButton(), Qt::LeftButton);
        }
        ui::MultiLineBox& box = window->outputBox();
        box.setFocus();
        QTextCursor caret = box.textCursor();
        caret.setPosition(box.document()->findBlockByNumber(3).position() + 10);
        box.setTextCursor(caret);

        QTextCharFormat composing;
        composing.setFontUnderline(true);
        composing.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        const QString preedit = QStringLiteral("nihao");
        QInputMethodEvent event(preedit,
                                {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), composing},
                                 {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}});
        QCoreApplication::sendEvent(&box, &event);
        box.viewport()->repaint();

        const QTextLayout& layout = *box.textCursor().block().layout();
        QCOMPARE(layout.preeditAreaText(), preedit);
        bool underlined = false;
        for (const QTextLayout::FormatRange& range : layout.formats()) {
            underlined =
                underlined || (range.start == layout.preeditAreaPosition() &&
                               range.length == preedit.size() && range.format.fontUnderline());
        }
        QVERIFY2(underlined, "the composition is drawn like committed text");
        // Cancelling the composition leaves the picture as it was.
        const std::string picture = textOf(box.readText());
        QInputMethodEvent cancel;
        QCoreApplication::sendEvent(&box, &cancel);
        QCOMPARE(textOf(box.readText()), picture);
    }

    // Whatever form the receiving program picks, it gets the 15 rows of 100 columns unbroken.
    void everyFormACopyOffersKeepsThePicture() {
        auto window = startedWindow();
        kelmora::testing::typeText(window->inputBox(), "Hi中国");
        QTest::mouseClick(&window->convertButton(), Qt::LeftButton);
        ui::MultiLineBox& box = window->outputBox();
        const QStringList picture = rowsOf(ui::toQString(textOf(box.readText())));
        QCOMPARE(picture.size(), kScanRows);
        box.setFocus();
        box.selectAll();
        box.copy();

        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QVERIFY(copied->hasText());
        QVERIFY(copied->hasHtml());
        for (const QString& format : copied->formats()) {
            QCOMPARE(rowsOfFormat(*copied, format), picture);
        }
    }

    // A copy of all of the picture, of some of its lines or of a piece of one line offers the
    // same: its plain text as it always was, and one preformatted block in the picture's face
    // whose text is that plain text, each right-to-left cell in an isolate as many columns wide
    // as its letters.
    void aCopyOfAnyPartOfThePictureKeepsItsColumns_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("part");
        for (const QString unit : {"", "#", "中", "שלום"}) {
            for (const QString part : {"all", "lines", "piece of a line"}) {
                QTest::newRow(qPrintable((unit.isEmpty() ? "hint" : unit) + ", " + part))
                    << unit << part;
            }
        }
    }
    void aCopyOfAnyPartOfThePictureKeepsItsColumns() {
        QFETCH(QString, unit);
        QFETCH(QString, part);
        auto window = startedWindow();
        if (!unit.isEmpty()) {
            kelmora::testing::clickInTextBand(window->unitBox());
            kelmora::testing::typeText(window->unitBox(), unit);
            kelmora::testing::clickInTextBand(window->inputBox());
        }
        kelmora::testing::typeText(window->inputBox(), "Hi中国");
        QTest::mouseClick(&window->convertButton(), Qt::LeftButton);
        ui::MultiLineBox& box = window->outputBox();
        const QStringList rows = rowsOf(ui::toQString(textOf(box.readText())));
        QCOMPARE(rows.size(), kScanRows);
        box.setFocus();
        QTextCursor selection(box.document());
        QString plain; // as the copy has always given it: LF ends each whole line
        if (part == "all") {
            selection.select(QTextCursor::Document);
            plain = rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
        } else if (part == "lines") {
            selection.setPosition(box.document()->findBlockByNumber(3).position());
            selection.setPosition(box.document()->findBlockByNumber(6).position(),
                                  QTextCursor::KeepAnchor);
            plain = rows.mid(3, 3).join(QLatin1Char('\n')) + QLatin1Char('\n');
        } else {
            const QTextBlock row = box.document()->findBlockByNumber(7);
            selection.setPosition(row.position() + 11);
            selection.setPosition(row.position() + 61, QTextCursor::KeepAnchor);
            plain = unit == "שלום" ? QString() : rows.at(7).mid(11, 50);
        }
        box.setTextCursor(selection);
        box.copy();

        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied && copied->hasHtml());
        if (!plain.isEmpty()) {
            QCOMPARE(copied->text(), plain);
        }
        static const QRegularExpression pre(
            QStringLiteral("<pre dir=\"ltr\" style=\"font-family: 'WenQuanYi Zen Hei Mono', "
                           "[^\"]*white-space: pre;[^\"]*\">(.*)</pre>"),
            QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch block = pre.match(copied->html());
        QVERIFY2(block.hasMatch(), qPrintable(copied->html().left(300)));
        QString content = block.captured(1);
        static const QRegularExpression isolatedCell(
            QStringLiteral("<span style=\"display: inline-block; width: "
                           "(\\d+)ch\"><bdi>\u2068([^<]+)\u2069</bdi></span>"));
        int cells = 0;
        for (const QRegularExpressionMatch& cell : isolatedCell.globalMatch(content)) {
            QCOMPARE(cell.captured(1).toInt(), cell.captured(2).size()); // a column a letter
            QVERIFY(QStringLiteral("שלום").contains(cell.captured(2)));
            ++cells;
        }
        QCOMPARE(cells > 0, unit == "שלום");
        content.replace(isolatedCell, QStringLiteral("\\2"));
        QCOMPARE(content, copied->text());
    }

    // Pressed on the first line and held still below the box, the pointer leaves the scrolling
    // to Qt's autoscroll timer, and the selection follows the view to the end of the text.
    void aSelectionHeldPastTheBottomEdgeReachesTheEnd() {
        auto window = startedWindow();
        ui::MultiLineBox& box = window->outputBox();
        QStringList lines;
        for (int number = 1; number <= 100; ++number) {
            lines << QStringLiteral("line %1").arg(number, 3, 10, QLatin1Char('0'));
        }
        box.writeText(lines.join(QStringLiteral("\r\n")).toStdString());
        box.setFocus();
        box.moveCursor(QTextCursor::Start);
        QWindow* screenWindow = window->windowHandle();
        QVERIFY(screenWindow);
        const auto inWindow = [&](QPoint inViewport) {
            return box.viewport()->mapTo(window.get(), inViewport);
        };
        const QPoint firstLine = inWindow({1, box.fontMetrics().height() / 2});
        const QPoint belowTheBox = inWindow({200, box.viewport()->height() + 30});

        QTest::mousePress(screenWindow, Qt::LeftButton, Qt::NoModifier, firstLine);
        QCursor::setPos(screenWindow->mapToGlobal(belowTheBox));
        QTest::mouseMove(screenWindow, belowTheBox);
        const int end = box.document()->characterCount() - 1;
        QTRY_COMPARE_WITH_TIMEOUT(box.textCursor().position(), end, 30000);
        QTest::mouseRelease(screenWindow, Qt::LeftButton, Qt::NoModifier, belowTheBox);

        QCOMPARE(box.textCursor().selectionStart(), 0);
        QCOMPARE(box.textCursor().selectionEnd(), end);
    }

    void theDefaultPictureOfHiIsTheLettersStrokes() {
        auto window = startedWindow();
        kelmora::testing::typeText(window->inputBox(), "Hi");
        QTest::mouseClick(&window->convertButton(), Qt::LeftButton);

        const std::string picture = textOf(window->outputBox().readText());
        QCOMPARE(rowsOf(ui::toQString(picture)), kHiPicture);
        QCOMPARE(picture.size(), std::size_t(kScanRows) * (2 * kScanColumns + 2));
    }
};

QTEST_MAIN(OutputBoxTest)
#include "output_box_test.moc"

// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the output box shows of a converted picture: a grid in which every two-column unit takes
// exactly the room of a blank cell, and every line runs left to right from the left edge.
#include "core/conversion.h"
#include "tests/ui/widget_helpers.h"
#include "ui/adapters/qt_text.h"
#include "ui/main_window.h"
#include "ui/rendering/picture_font.h"
#include "ui/rendering/text_direction.h"
#include "ui/widgets/multi_line_box.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

using namespace kelmora;
using kelmora::testing::textOf;

namespace {

using kelmora::testing::startedWindow;

// Types the unit (none keeps the hint) and the input text, then presses the convert button.
void convertWithUnit(ui::MainWindow& window, const QString& unit, const QString& typed) {
    if (!unit.isEmpty()) {
        kelmora::testing::clickInTextBand(window.unitBox());
        kelmora::testing::typeText(window.unitBox(), unit);
    }
    kelmora::testing::clickInTextBand(window.inputBox());
    kelmora::testing::typeText(window.inputBox(), typed);
    QTest::mouseClick(&window.convertButton(), Qt::LeftButton);
}

// The box's font as any text box draws with it: shaped and kerned, whatever the text.
QFont shapedAsAnyText(QFont font) {
    font.setStyleStrategy(QFont::PreferDefault);
    font.setKerning(true);
    return font;
}

// Brings the text into the output box one of the ways a user does: as the unit of a conversion,
// written as the box's whole text, or typed, pasted or composed at the end of what it holds.
void bringIntoOutputBox(ui::MainWindow& window, const QString& text, const QString& way) {
    ui::MultiLineBox& box = window.outputBox();
    if (way == "convert") {
        convertWithUnit(window, text, "Hi");
        return;
    }
    if (way == "write") {
        box.writeText(text.toStdString());
        return;
    }
    box.setFocus();
    box.moveCursor(QTextCursor::End);
    if (way == "type") {
        kelmora::testing::typeText(box, text);
    } else if (way == "paste") {
        QGuiApplication::clipboard()->setText(text);
        box.paste();
    } else if (way == "compose") {
        QInputMethodEvent composing(text, {});
        QApplication::sendEvent(&box, &composing);
    } else {
        QFAIL(qPrintable("no way into the box called " + way));
    }
}

// One line of a converted picture, split into its cells: true for an ink cell.
struct PictureLine {
    QTextBlock block;
    std::vector<int> cellStarts; // character positions in the block, one past the end last
    std::vector<bool> ink;
    bool wellFormed = true; // only blank cells and whole ink cells

    [[nodiscard]] bool mixesInkAndWhite() const {
        return std::find(ink.begin(), ink.end(), true) != ink.end() &&
               std::find(ink.begin(), ink.end(), false) != ink.end();
    }
};

std::vector<PictureLine> pictureLines(const ui::MultiLineBox& box, const QString& inkCell) {
    std::vector<PictureLine> lines;
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        if (text.isEmpty() && !block.next().isValid()) {
            break; // the empty block after the last CR LF
        }
        PictureLine line{.block = block, .cellStarts = {}, .ink = {}};
        int position = 0;
        while (position < text.size()) {
            line.cellStarts.push_back(position);
            const bool blank = text.mid(position, 2) == QLatin1String("  ");
            line.wellFormed = line.wellFormed && (blank || text.mid(position).startsWith(inkCell));
            line.ink.push_back(!blank);
            position += blank ? 2 : int(inkCell.size());
        }
        line.cellStarts.push_back(position);
        lines.push_back(line);
    }
    return lines;
}

bool isWholePixel(qreal value) {
    return value == std::floor(value);
}

// Where a cell of a picture line must stand in a grid read left to right: after the advances of
// the cells before it, each drawn on its own as a terminal draws it, whatever its script.
struct CellSpan {
    qreal left;
    qreal right;
};

std::vector<CellSpan> cellSpans(const ui::MultiLineBox& box, const PictureLine& line) {
    const QFontMetricsF metrics(box.font());
    const QString text = line.block.text();
    const qreal lineStart = line.block.layout()->lineAt(0).x();
    std::vector<CellSpan> spans;
    qreal left = lineStart;
    for (std::size_t cell = 0; cell + 1 < line.cellStarts.size(); ++cell) {
        const int start = line.cellStarts[cell];
        const qreal right =
            left + metrics.horizontalAdvance(text.mid(start, line.cellStarts[cell + 1] - start));
        spans.push_back({left, right});
        left = right;
    }
    return spans;
}

// Whether any pixel of the band between two x (viewport coordinates) is dark.
bool hasInk(const QImage& image, qreal left, qreal right, const QRect& band) {
    const qreal scale = image.devicePixelRatio();
    for (int y = int(band.top() * scale); y < int((band.bottom() + 1) * scale); ++y) {
        for (int x = int(std::ceil(left * scale)); x < int(right * scale); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

// The caret rectangle the box hands an input method, in viewport coordinates.
QRectF caretRect(ui::MultiLineBox& box, int position) {
    QTextCursor caret(box.document());
    caret.setPosition(position);
    box.setTextCursor(caret);
    const QRectF rect = box.inputMethodQuery(Qt::ImCursorRectangle).toRectF();
    return rect.translated(-QPointF(box.viewport()->pos()));
}

} // namespace

class OutputBoxGridTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever the desktop's fixed-pitch size, from 6 pt (8 px) up: two whole columns per CJK
    // cell, 50 cells of 中 exactly as wide as 100 spaces, 100 columns in the start width, and
    // the size the nearest to the desktop's that does all that.
    void theGridHoldsAtEveryDesktopSize_data() {
        QTest::addColumn<int>("desktopPixels");
        for (int pixels = 8; pixels <= 32; ++pixels) {
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(pixels))) << pixels;
        }
    }

    void theGridHoldsAtEveryDesktopSize() {
        QFETCH(int, desktopPixels);
        const QFont font = ui::pictureFontFor(desktopPixels);
        // The face's name in the desktop's language: CTest runs this under LANG=zh_CN.UTF-8 too.
        const QStringList pictureFace{QStringLiteral("WenQuanYi Zen Hei Mono"),
                                      QStringLiteral("文泉驿等宽正黑")};
        QVERIFY2(pictureFace.contains(QFontInfo(font).family()),
                 qPrintable(QFontInfo(font).family()));
        const QFontMetricsF metrics(font);
        const qreal column = metrics.horizontalAdvance(QLatin1Char(' '));
        QCOMPARE(column, std::floor(column));
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("* ")), 2 * column);
        QCOMPARE(metrics.horizontalAdvance(QString(kScanColumns, QChar(0x4E2D))),
                 metrics.horizontalAdvance(QString(2 * kScanColumns, QLatin1Char(' '))));
        // Half-width katakana, from whichever face has them, one column each.
        QCOMPARE(metrics.horizontalAdvance(QString(2 * kScanColumns, QChar(0xFF71))),
                 metrics.horizontalAdvance(QString(2 * kScanColumns, QLatin1Char(' '))));
        QVERIFY(metrics.horizontalAdvance(QString(2 * kScanColumns, QLatin1Char(' '))) <= 600);
        // Even sizes keep the grid; the one taken is within a pixel of the desktop's, or the
        // largest that fits 100 columns.
        QCOMPARE(font.pixelSize(), std::min(desktopPixels - desktopPixels % 2, 12));
    }

    void twoColumnUnitsLineUpWithBlankCells_data() {
        QTest::addColumn<QString>("unit"); // empty: the hint stays and ink cells are "* "
        QTest::addColumn<QString>("inkCell");
        QTest::newRow("hint, asterisk") << ""
                                        << "* ";
        QTest::newRow("two ascii characters") << "##"
                                              << "##";
        QTest::newRow("chinese") << "中"
                                 << "中";
        QTest::newRow("hiragana") << "あ"
                                  << "あ";
        QTest::newRow("hangul") << "한"
                                << "한";
        QTest::newRow("full-width letter") << "Ｗ"
                                           << "Ｗ";
        QTest::newRow("simplified chinese") << "输"
                                            << "输";
        QTest::newRow("chinese punctuation") << "，"
                                             << "，";
    }
    void twoColumnUnitsLineUpWithBlankCells() {
        QFETCH(QString, unit);
        QFETCH(QString, inkCell);
        auto window = startedWindow();
        convertWithUnit(*window, unit, "Hi中");
        ui::MultiLineBox& box = window->outputBox();

        const QFontMetricsF metrics(box.font());
        const qreal blankCell = metrics.horizontalAdvance(QStringLiteral("  "));
        const qreal dpr = box.devicePixelRatioF();
        QVERIFY2(isWholePixel(blankCell) && isWholePixel(blankCell * dpr / 2),
                 qPrintable(QString("a blank cell is %1 px").arg(blankCell)));
        const qreal fiftyBlankCells = metrics.horizontalAdvance(QString(100, QLatin1Char(' ')));
        QCOMPARE(fiftyBlankCells, kScanColumns * blankCell);

        int mixedLines = 0;
        const std::vector<PictureLine> lines = pictureLines(box, inkCell);
        QCOMPARE(int(lines.size()), kScanRows);
        for (const PictureLine& line : lines) {
            QVERIFY(line.wellFormed); // nothing padded, cut or changed
            QCOMPARE(int(line.ink.size()), kScanColumns);
            if (!line.mixesInkAndWhite()) {
                continue;
            }
            ++mixedLines;
            const QTextLayout& layout = *line.block.layout();
            QCOMPARE(layout.lineCount(), 1); // 100 columns fit the box without wrapping
            const QTextLine row = layout.lineAt(0);
            for (std::size_t cell = 0; cell < line.cellStarts.size(); ++cell) {
                const qreal x = row.cursorToX(line.cellStarts[cell]) - row.x();
                QVERIFY2(x == qreal(cell) * blankCell,
                         qPrintable(QString("line %1, cell %2 starts at %3 px, not %4")
                                        .arg(line.block.blockNumber() + 1)
                                        .arg(cell)
                                        .arg(x)
                                        .arg(qreal(cell) * blankCell)));
            }
            QCOMPARE(row.cursorToX(line.cellStarts.back()) - row.x(), fiftyBlankCells);
            // No glyph of the line falls back to another face.
            for (const QGlyphRun& run : layout.glyphRuns()) {
                QCOMPARE(run.rawFont().familyName(), QFontInfo(box.font()).family());
            }
        }
        QVERIFY(mixedLines > 0);
    }

    // Where the picture face is missing, the stand-in may draw Hangul narrower than two of its
    // columns: DejaVu Sans Mono takes Hangul from a CJK face, a whole em against columns of
    // 0.6 em. Hangul is widened to two columns however it comes into the box.
    void hangulIsWidenedToTwoColumnsWhereTheFaceDrawsItNarrow_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("converted") << "convert";
        QTest::newRow("written as the box's text") << "write";
        QTest::newRow("typed") << "type";
        QTest::newRow("pasted") << "paste";
    }
    void hangulIsWidenedToTwoColumnsWhereTheFaceDrawsItNarrow() {
        QFETCH(QString, way);
        auto window = startedWindow();
        ui::MultiLineBox& box = window->outputBox();
        QFont narrowHangul(QStringLiteral("DejaVu Sans Mono"));
        narrowHangul.setPixelSize(14);
        narrowHangul.setHintingPreference(QFont::PreferFullHinting);
        box.setFont(narrowHangul);
        const QChar hangul(0xD55C); // 한
        const QFontMetricsF metrics(narrowHangul);
        const qreal twoColumns = 2 * metrics.horizontalAdvance(QLatin1Char(' '));
        QVERIFY2(metrics.horizontalAdvance(hangul) < twoColumns, "the face draws Hangul narrow");

        // Written whole, the text is a picture row of two cells: every cell is widened, not the
        // first alone.
        const QString brought =
            way == "write" ? QString(hangul) + "  " + hangul + "\r\n" : QString(hangul);
        bringIntoOutputBox(*window, brought, way);

        int widened = 0;
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
            box.document()->documentLayout()->blockBoundingRect(block); // lays the block out
            const QString text = block.text();
            for (int at = 0; at < text.size(); ++at) {
                if (text[at] != hangul) {
                    continue;
                }
                const QTextLine row = block.layout()->lineForTextPosition(at);
                QCOMPARE(row.cursorToX(at + 1) - row.cursorToX(at), twoColumns);
                ++widened;
            }
        }
        QVERIFY(widened > 0);
    }

    // The box lays out text that needs no shaping without the shaper, and shapes the rest:
    // Arabic letters join however they come into the box, into the sample picture, a picture of
    // asterisks or text being composed, and again after a picture of asterisks replaced them.
    void textThatNeedsShapingIsShapedHoweverItComesIn_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("converted") << "convert";
        QTest::newRow("written as the box's text") << "write";
        QTest::newRow("typed into the sample") << "type";
        QTest::newRow("pasted into the sample") << "paste";
        QTest::newRow("composed by an input method") << "compose";
        QTest::newRow("typed after a picture of asterisks replaced it") << "again";
    }
    void textThatNeedsShapingIsShapedHoweverItComesIn() {
        QFETCH(QString, way);
        auto window = startedWindow();
        ui::MultiLineBox& box = window->outputBox();
        const QString arabic = QString::fromUtf8("سلام");
        // The glyphs only the joined word has, and those only its letters drawn apart have.
        const auto glyphsOf = [&arabic](const QFont& font) {
            QTextLayout layout(arabic, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            std::set<quint32> glyphs;
            for (const QGlyphRun& run : layout.glyphRuns()) {
                const QList<quint32> indexes = run.glyphIndexes();
                glyphs.insert(indexes.begin(), indexes.end());
            }
            return glyphs;
        };
        const QFont shapedFont = shapedAsAnyText(box.font());
        QFont apartFont = shapedFont;
        apartFont.setStyleStrategy(QFont::PreferNoShaping);
        const std::set<quint32> shaped = glyphsOf(shapedFont);
        const std::set<quint32> apart = glyphsOf(apartFont);
        std::set<quint32> joinedOnly, apartOnly;
        std::set_difference(shaped.begin(), shaped.end(), apart.begin(), apart.end(),
                            std::inserter(joinedOnly, joinedOnly.end()));
        std::set_difference(apart.begin(), apart.end(), shaped.begin(), shaped.end(),
                            std::inserter(apartOnly, apartOnly.end()));
        QVERIFY2(!joinedOnly.empty() && !apartOnly.empty(), "the word is drawn apart unshaped");

        if (way == "again") {
            convertWithUnit(*window, arabic, "Hi");
            convertWithUnit(*window, QString(), "Hi"); // the default unit, asterisks
            way = "type";
        }
        bringIntoOutputBox(*window, arabic, way);

        int joined = 0;
        for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
            box.document()->documentLayout()->blockBoundingRect(block); // lays the block out
            // A block's own layout holds no text of its own: its lines know their part.
            for (int row = 0; row < block.layout()->lineCount(); ++row) {
                for (const QGlyphRun& run : block.layout()->lineAt(row).glyphRuns()) {
                    for (const quint32 glyph : run.glyphIndexes()) {
                        QVERIFY2(!apartOnly.contains(glyph), "an Arabic letter is drawn apart");
                        joined += joinedOnly.contains(glyph) ? 1 : 0;
                    }
                }
            }
        }
        QVERIFY(joined > 0);
    }

    // Whatever the box lays out without the shaper, it draws as the shaper would: the same glyphs
    // at the same places, row by row. Texts that need shaping are shaped.
    void textIsDrawnAsTheShaperDrawsIt_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("asterisks") << "* *   * * Hi";
        QTest::newRow("Latin-1") << "café Ñandú ÆØÅ ¿¡ «» ×÷";
        QTest::newRow("CJK and punctuation") << "中国文字，。「」、：！";
        QTest::newRow("kana and Hangul") << "ひらがなカタカナ한국어ｱｲｳﾞﾟ";
        QTest::newRow("box drawing and blocks") << "━┃┏┓█▓▒░■□▲●…‰※";
        QTest::newRow("kana voicing mark") << "か\u3099";
        QTest::newRow("Hebrew points") << "שָׁלוֹם";
        QTest::newRow("Arabic") << "سلام عليكم";
        QTest::newRow("Arabic amid long runs of ASCII")
            << QString(100, u'x') + "سلام" + QString(100, u'x');
        QTest::newRow("emoji sequence") << "👍🏽👨\u200d👩\u200d👧❤\ufe0f";
    }
    void textIsDrawnAsTheShaperDrawsIt() {
        QFETCH(QString, text);
        auto window = startedWindow();
        ui::MultiLineBox& box = window->outputBox();
        box.writeText(text.toStdString());
        const QFont shaped = shapedAsAnyText(box.font());

        const QTextBlock block = box.document()->begin();
        box.document()->documentLayout()->blockBoundingRect(block); // lays the block out
        const QTextLayout& drawn = *block.layout();
        QTextLayout reference(block.text(), shaped);
        reference.setTextOption(drawn.textOption());
        reference.beginLayout();
        for (int row = 0; row < drawn.lineCount(); ++row) {
            QTextLine line = reference.createLine();
            line.setLineWidth(drawn.lineAt(row).width());
            line.setPosition(drawn.lineAt(row).position());
        }
        reference.endLayout();
        QCOMPARE(reference.lineCount(), drawn.lineCount());
        for (int row = 0; row < drawn.lineCount(); ++row) {
            const QList<QGlyphRun> drawnRuns = drawn.lineAt(row).glyphRuns();
            const QList<QGlyphRun> referenceRuns = reference.lineAt(row).glyphRuns();
            QCOMPARE(drawnRuns.size(), referenceRuns.size());
            for (qsizetype run = 0; run < drawnRuns.size(); ++run) {
                QCOMPARE(drawnRuns[run].glyphIndexes(), referenceRuns[run].glyphIndexes());
                QCOMPARE(drawnRuns[run].positions(), referenceRuns[run].positions());
            }
        }
    }

    // The hint and the kana, Hangul and punctuation a unit may hold: drawn in the picture's own
    // face, never a desktop fallback, and each exactly as wide as its columns. Half-width
    // katakana are not in the face; wherever they come from, they keep to one column.
    void theHintIsDrawnInThePictureFace() {
        auto window = startedWindow();
        const QFont font = window->outputBox().font();
        const QString fullWidth = ui::toQString(kHintText) + "あア한字，。";
        const QString halfWidth = "ｱﾟ";
        QTextLayout layout(fullWidth, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // Both names as the font asked for them, in any locale (QFontInfo's is the desktop's).
        const QString pictureFace = QRawFont::fromFont(font).familyName();
        for (const QGlyphRun& run : layout.glyphRuns()) {
            QCOMPARE(run.rawFont().familyName(), pictureFace);
        }
        const QFontMetricsF metrics(font);
        for (const QChar character : fullWidth) {
            QCOMPARE(metrics.horizontalAdvance(character), metrics.horizontalAdvance("  "));
        }
        for (const QChar character : halfWidth) {
            QCOMPARE(metrics.horizontalAdvance(character), metrics.horizontalAdvance(" "));
        }
    }

    // A grid is read left to right whatever its units: a right-to-left unit must not turn the
    // cells of a line around. What is drawn, the caret, a click and a copied selection all put
    // cell c at column c.
    void cellsStandInTheirColumnsInAnyScript_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("hebrew") << "א";
        QTest::newRow("arabic") << "ب";
        QTest::newRow("two hebrew letters") << "אב";
        QTest::newRow("two ascii characters, left to right") << "##";
        QTest::newRow("chinese, left to right") << "中";
    }
    void cellsStandInTheirColumnsInAnyScript() {
        QFETCH(QString, unit);
        auto window = startedWindow();
        convertWithUnit(*window, unit, "Hi");
        ui::MultiLineBox& box = window->outputBox();
        const std::string converted = textOf(box.readText());
        box.setFocus();

        int linesChecked = 0;
        // A cell that would reorder stands in the document between two invisible isolate marks.
        for (const PictureLine& line : pictureLines(box, ui::isolatedCell(unit))) {
            if (!line.mixesInkAndWhite()) {
                continue;
            }
            ++linesChecked;
            QVERIFY(line.wellFormed);
            const QString text = line.block.text();
            const int blockStart = line.block.position();
            const std::vector<CellSpan> spans = cellSpans(box, line);
            const QRect band = box.cursorRect(QTextCursor(line.block)).adjusted(0, 1, 0, -1);
            const QString where = QString("line %1").arg(line.block.blockNumber() + 1);

            // Drawn: ink in the middle of every ink cell, none in the middle of a blank one.
            box.setTextCursor(QTextCursor(box.document()));
            const QImage shown = box.viewport()->grab().toImage();
            QString drawn;
            QString expected;
            for (std::size_t cell = 0; cell < spans.size(); ++cell) {
                const qreal quarter = (spans[cell].right - spans[cell].left) / 4;
                drawn +=
                    hasInk(shown, spans[cell].left + quarter, spans[cell].right - quarter, band)
                        ? '#'
                        : '.';
                expected += line.ink[cell] ? '#' : '.';
            }
            QVERIFY2(drawn == expected, qPrintable(where + ": drawn   " + drawn + "\n" + where +
                                                   ": in text " + expected));

            // The caret at every cell boundary stands at that boundary's x.
            const qreal lineLeft = caretRect(box, blockStart).x();
            QVERIFY(text.startsWith(QLatin1Char(' ')));
            for (std::size_t cell = 0; cell < spans.size(); ++cell) {
                const qreal x = caretRect(box, blockStart + line.cellStarts[cell]).x();
                QVERIFY2(std::abs(x - lineLeft - (spans[cell].left - spans[0].left)) < 0.5,
                         qPrintable(QString("%1: the caret before cell %2 is at %3 px, not %4")
                                        .arg(where)
                                        .arg(cell)
                                        .arg(x - lineLeft)
                                        .arg(spans[cell].left - spans[0].left)));
            }

            // Within a right-to-left cell Qt places the caret and reads clicks by the letters'
            // own direction, as in any such text; the cells themselves stand in order above.
            if (ui::reordersAnything(unit)) {
                continue;
            }
            // A click in the left quarter of a cell puts the caret at the cell's left edge.
            const int middle = band.center().y();
            for (std::size_t cell = 0; cell < spans.size(); ++cell) {
                const qreal quarter = (spans[cell].right - spans[cell].left) / 4;
                QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(int(spans[cell].left + quarter), middle));
                const qreal x = box.inputMethodQuery(Qt::ImCursorRectangle).toRectF().x() -
                                box.viewport()->pos().x();
                QVERIFY2(std::abs(x - lineLeft - (spans[cell].left - spans[0].left)) < 0.5,
                         qPrintable(QString("%1: a click in cell %2 puts the caret at %3 px, "
                                            "not %4")
                                        .arg(where)
                                        .arg(cell)
                                        .arg(x - lineLeft)
                                        .arg(spans[cell].left - spans[0].left)));
            }

            // A selection from the first ink cell to past the last one, by click and shift-click,
            // copies exactly those cells and is highlighted exactly over them.
            const auto firstInk =
                std::size_t(std::find(line.ink.begin(), line.ink.end(), true) - line.ink.begin());
            const auto pastInk = std::size_t(
                std::find(line.ink.rbegin(), line.ink.rend(), true).base() - line.ink.begin());
            QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(int(spans[firstInk].left + 1), middle));
            const qreal pastLeft =
                pastInk < spans.size() ? spans[pastInk].left : spans.back().right;
            QTest::mouseClick(box.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              QPoint(int(pastLeft + 1), middle));
            box.copy();
            const int from = line.cellStarts[firstInk];
            const int to = line.cellStarts[pastInk];
            QCOMPARE(QApplication::clipboard()->text(), text.mid(from, to - from)
                                                            .remove(ui::kFirstStrongIsolate)
                                                            .remove(ui::kPopDirectionalIsolate));
            const QImage selected = box.viewport()->grab().toImage();
            const QColor highlight = box.palette().color(QPalette::Highlight);
            QString highlighted;
            QString selectedCells;
            for (std::size_t cell = 0; cell < spans.size(); ++cell) {
                const qreal centre = (spans[cell].left + spans[cell].right) / 2;
                const qreal scale = selected.devicePixelRatio();
                highlighted +=
                    selected.pixelColor(int(centre * scale), int(band.top() * scale)) == highlight
                        ? 'S'
                        : '.';
                selectedCells += cell >= firstInk && cell < pastInk ? 'S' : '.';
            }
            QVERIFY2(highlighted == selectedCells,
                     qPrintable(where + ": highlighted " + highlighted + "\n" + where +
                                ": selected    " + selectedCells));
        }
        QVERIFY(linesChecked > 0);
        QCOMPARE(textOf(box.readText()), converted); // nothing of it changed
        // The whole picture copies exactly as it was converted.
        box.selectAll();
        box.copy();
        QCOMPARE(QApplication::clipboard()->text(),
                 ui::toQString(converted).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    // Inside its cell a right-to-left unit reads in its own direction: its first letter stands
    // rightmost, as anywhere else the word is written.
    void aUnitsLettersKeepTheirOwnOrderInItsCell_data() {
        QTest::addColumn<QString>("unit");
        QTest::newRow("hebrew") << "אבג";
        QTest::newRow("arabic") << "سلام";
    }
    void aUnitsLettersKeepTheirOwnOrderInItsCell() {
        QFETCH(QString, unit);
        auto window = startedWindow();
        convertWithUnit(*window, unit, "Hi");
        ui::MultiLineBox& box = window->outputBox();
        box.setTextCursor(QTextCursor(box.document()));
        const QImage shown = box.viewport()->grab().toImage();
        const qreal scale = shown.devicePixelRatio();

        int cellsChecked = 0;
        for (const PictureLine& line : pictureLines(box, ui::isolatedCell(unit))) {
            const auto ink = std::find(line.ink.begin(), line.ink.end(), true);
            if (ink == line.ink.end()) {
                continue;
            }
            const CellSpan span = cellSpans(box, line)[std::size_t(ink - line.ink.begin())];
            const QRect band = box.cursorRect(QTextCursor(line.block));
            const QRect cell(int(std::round(span.left * scale)), int(band.top() * scale),
                             int(std::round((span.right - span.left) * scale)),
                             int(band.height() * scale));
            // The unit written alone, once as it reads and once forced left to right.
            const auto drawn = [&](const QString& text) {
                QImage image(cell.size(), QImage::Format_RGB32);
                image.setDevicePixelRatio(scale);
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setFont(box.font());
                painter.setPen(Qt::black);
                const qreal baseline =
                    line.block.layout()->lineAt(0).ascent() +
                    (band.height() - line.block.layout()->lineAt(0).height()) / 2;
                painter.drawText(QPointF(0, baseline), text);
                return image;
            };
            const auto differences = [&](const QImage& reference) {
                int count = 0;
                for (int y = 0; y < cell.height(); ++y) {
                    for (int x = 0; x < cell.width(); ++x) {
                        const bool shownInk = qGray(shown.pixel(cell.x() + x, cell.y() + y)) < 128;
                        count += shownInk != (qGray(reference.pixel(x, y)) < 128) ? 1 : 0;
                    }
                }
                return count;
            };
            const int asWritten = differences(drawn(unit));
            const int reversed = differences(drawn(QChar(0x202D) + unit));
            QVERIFY2(asWritten < reversed,
                     qPrintable(QString("line %1: %2 pixels off the unit as written, %3 off it "
                                        "reversed")
                                    .arg(line.block.blockNumber() + 1)
                                    .arg(asWritten)
                                    .arg(reversed)));
            ++cellsChecked;
        }
        QVERIFY(cellsChecked > 0);
    }

    // A row of long right-to-left cells wraps; each of its lines is drawn once, where the box's
    // own layout puts it, and nothing else is drawn there.
    void everyWrappedLineOfARightToLeftPictureIsDrawnInItsPlace() {
        auto window = startedWindow();
        convertWithUnit(*window, "سلام", QString(10, QChar(0x2588)));
        ui::MultiLineBox& box = window->outputBox();
        box.setTextCursor(QTextCursor(box.document()));
        const QImage shown = box.viewport()->grab().toImage();
        const qreal scale = shown.devicePixelRatio();
        const QTextBlock first = box.document()->begin();
        const QTextLayout& layout = *first.layout();
        QVERIFY2(layout.lineCount() > 1, "the first row does not wrap");
        const QPointF offset =
            box.cursorRect(QTextCursor(first)).topLeft() - layout.lineAt(0).rect().topLeft();
        int linesInView = 0;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const QRectF place = line.rect().translated(offset);
            if (place.bottom() > box.viewport()->height()) {
                break;
            }
            ++linesInView;
            // The line alone, drawn by its own layout line into an image of its band.
            QImage alone((place.size() * scale).toSize(), QImage::Format_RGB32);
            alone.setDevicePixelRatio(scale);
            alone.fill(Qt::white);
            {
                QPainter painter(&alone);
                painter.setPen(Qt::black);
                line.draw(&painter, -line.rect().topLeft());
            }
            int differing = 0;
            int ink = 0;
            for (int y = 0; y < alone.height(); ++y) {
                for (int x = 0; x < alone.width(); ++x) {
                    const bool expected = qGray(alone.pixel(x, y)) < 128;
                    const bool drawn = qGray(shown.pixel(int(place.x() * scale) + x,
                                                         int(place.y() * scale) + y)) < 128;
                    differing += expected != drawn ? 1 : 0;
                    ink += expected ? 1 : 0;
                }
            }
            QVERIFY(ink > 0);
            QVERIFY2(differing == 0, qPrintable(QString("wrapped line %1 of the first row: %2 of "
                                                        "%3 ink pixels not where its layout has "
                                                        "them")
                                                    .arg(i + 1)
                                                    .arg(differing)
                                                    .arg(ink)));
        }
        QVERIFY(linesInView > 1);
    }

    void everyLineRunsLeftToRightFromTheLeftEdge_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("userLine"); // typed on a new line after the conversion
        QTest::newRow("hebrew unit") << "א"
                                     << "";
        QTest::newRow("arabic unit") << "ب"
                                     << "";
        QTest::newRow("hebrew typed by the user") << "א"
                                                  << "שלום abc";
        QTest::newRow("hebrew pasted by the user") << ""
                                                   << "paste:אבג  ד";
    }
    void everyLineRunsLeftToRightFromTheLeftEdge() {
        QFETCH(QString, unit);
        QFETCH(QString, userLine);
        auto window = startedWindow();
        convertWithUnit(*window, unit, "Hi");
        ui::MultiLineBox& box = window->outputBox();
        const std::string converted = textOf(box.readText());
        if (!userLine.isEmpty()) {
            box.setFocus();
            QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
            if (userLine.startsWith("paste:")) {
                QApplication::clipboard()->setText(userLine.mid(6));
                QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            } else {
                kelmora::testing::typeText(box, userLine);
            }
            QCOMPARE(textOf(box.readText()),
                     converted + ui::toText(userLine.remove("paste:")).value_or(""));
        }

        int linesChecked = 0;
        const QTextBlock first = box.document()->begin();
        const int leftEdge = box.cursorRect(QTextCursor(first)).x();
        const qreal blankColumn = QFontMetricsF(box.font()).horizontalAdvance(QLatin1Char(' '));
        for (QTextBlock block = first; block.isValid(); block = block.next()) {
            if (block.text().trimmed().isEmpty()) {
                continue;
            }
            ++linesChecked;
            const QTextLine row = block.layout()->lineAt(0);
            // Whatever its first strong character, the line's leftmost glyph after the leading
            // blanks stands right after them, at the left edge, not at the right edge.
            const int firstInk = int(block.text().indexOf(QRegularExpression("\\S")));
            qreal leftmost = row.x() + row.naturalTextWidth();
            for (const QGlyphRun& run :
                 block.layout()->glyphRuns(firstInk, block.length() - 1 - firstInk)) {
                for (const QPointF& glyph : run.positions()) {
                    leftmost = std::min(leftmost, glyph.x());
                }
            }
            QVERIFY2(
                leftmost - row.x() == firstInk * blankColumn,
                qPrintable(QString("line %1: the first glyph after %2 blank columns is at %3 px")
                               .arg(block.blockNumber() + 1)
                               .arg(firstInk)
                               .arg(leftmost - row.x())));
            // On screen too: the first cell of the line is drawn left of the middle.
            QTextCursor start(block);
            QVERIFY(box.cursorRect(start).x() - leftEdge < box.viewport()->width() / 2);
        }
        QVERIFY(linesChecked > 0);
    }
};

QTEST_MAIN(OutputBoxGridTest)
#include "output_box_grid_test.moc"

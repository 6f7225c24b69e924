// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/conversion.h"
#include "tests/ui/widget_helpers.h"
#include "ui/form/form.h"
#include "ui/form_controls.h"
#include "ui/widgets/preview_canvas.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <memory>

using namespace kelmora;
using kelmora::testing::inkPixels;

namespace {

// The canvas as the form builds it, in a shown window.
struct CanvasFixture {
    // The canvas is built from the form's own entry for the canvas name, so its size and face are
    // the ones the tool shows. The window member is declared before canvas, so it already exists
    // when the initializer list passes it to makeControl.
    CanvasFixture()
        : canvas(qobject_cast<ui::PreviewCanvas*>(
              ui::makeControl(ui::formEntry(ui::kCanvasName), window))) {
        window.resize(640, 100);
        // Showing the window gives the tests that wait for exposure or grab the screen a real
        // paint. The tests that only read pixels never wait for it.
        window.show();
    }
    QWidget window;
    ui::PreviewCanvas* canvas;
};

// Rebuilds the drawing area from readPixel alone, so comparisons go through the reads the tool
// uses and not through the screen. Colour keeps red in its low byte, green in the next and blue in
// the third; for example, 0x0000FF becomes qRgb(255, 0, 0).
QImage snapshot(const ui::PreviewCanvas& canvas) {
    const QSize size = canvas.drawingAreaSize();
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const Colour c = canvas.readPixel(x, y);
            image.setPixel(x, y, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        }
    }
    return image;
}

// The scan area as rows of '#' (any other colour than white) and '.' (white).
QStringList scanArea(const ui::PreviewCanvas& canvas) {
    // The scan starts at (1, 1), the cell where the tests draw, and skips row and column 0. The
    // pictures below have 15 rows of 50 characters, so they only compare equal while kScanRows and
    // kScanColumns give those counts.
    QStringList rows;
    for (int y = 1; y <= kScanRows; ++y) {
        QString row;
        for (int x = 1; x <= kScanColumns; ++x) {
            row += canvas.readPixel(x, y) == kWhite ? QLatin1Char('.') : QLatin1Char('#');
        }
        rows << row;
    }
    return rows;
}

// The preview's face at its size, one-pixel strokes, as every desktop must show it.
// clang-format off
const QStringList kHiZhongguo = {
    "..................................................",
    "..................#...............................",
    "..................#.......###########.............",
    ".#.....#..#..###########..#.........#.............",
    ".#.....#.....#....#....#..#.#######.#.............",
    ".#.....#..#..#....#....#..#....#....#.............",
    ".#.....#..#..#....#....#..#.#######.#.............",
    ".#######..#..#....#....#..#....#....#.............",
    ".#.....#..#..###########..#....#.#..#.............",
    ".#.....#..#..#....#....#..#....#....#.............",
    ".#.....#..#.......#.......#.###.###.#.............",
    ".#.....#..#.......#.......###########.............",
    "..................#.......#.........#.............",
    "..................................................",
    "..................................................",
};
// Like kHiZhongguo, this has one string per scanned row with '#' for each non-white pixel. Its
// last rows hold ink, which shows that descenders fall inside the scanned rows.
const QStringList kAbcdefgKelmora = {
    "..................................................",
    "..................................................",
    "........#..................#..........###.........",
    "........#..................#.........#............",
    "........#..................#.........#............",
    ".####...#.###....###...###.#...###..####..#####...",
    ".....#..##..##..##....##..##..##..#..#...#...#....",
    ".....#..#....#..#.....#....#..#...#..#...#...#....",
    "..####..#....#..#.....#....#..#####..#...#...#....",
    ".#...#..#....#..#.....#....#..#......#....###.....",
    ".#..##..##..##..##....##..##..##.....#....#.......",
    ".###.#..#.###....###...###.#...####..#....#####...",
    ".........................................#....#...",
    ".........................................#....#...",
    "..........................................####....",
};
// clang-format on

} // namespace

// Each slot builds its own fixture, so no test sees another test's drawing or window state.
class PreviewCanvasTest : public QObject {
    Q_OBJECT

private slots:
    // The area needs one column and one row more than the scan because the scan starts at (1, 1).
    // For example, 50 scanned columns need a width of at least 51.
    void drawingAreaHoldsTheScanArea() {
        CanvasFixture f;
        const QSize area = f.canvas->drawingAreaSize();
        QVERIFY2(area.width() >= kScanColumns + 1 && area.height() >= kScanRows + 1,
                 qPrintable(QString("%1x%2").arg(area.width()).arg(area.height())));
        // The frame is inside the form's outer size.
        QCOMPARE(f.canvas->size(), QSize(88, 50));
    }

    void theFrameIsNotPaintedOver() {
        CanvasFixture f;
        // The window must be exposed before the canvas can be grabbed, or the grab would not show
        // a painted frame.
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        const QRect area = f.canvas->drawingArea();
        const int frame = f.canvas->frameWidth();
        // The drawing area must lie strictly inside the frame on all four sides, so that drawing
        // cannot cover any of the frame's pixels.
        QVERIFY(area.left() > frame && area.top() > frame);
        QVERIFY(area.right() < f.canvas->width() - 1 - frame);
        QVERIFY(area.bottom() < f.canvas->height() - 1 - frame);
        // The raised frame's shadow edge along the bottom and right is dark, not drawing area.
        const QImage whole = f.canvas->grab().toImage();
        // grab returns an image at the device pixel ratio, so widget coordinates are scaled. At a
        // ratio of 2, the bottom-right pixel of an 88 by 50 canvas is (174, 98).
        const qreal ratio = whole.devicePixelRatio();
        const QPoint bottomRight(int((f.canvas->width() - 1) * ratio),
                                 int((f.canvas->height() - 1) * ratio));
        // A grey level under 200 counts as the dark shadow edge and not as white drawing area.
        QVERIFY(qGray(whole.pixel(bottomRight)) < 200);
    }

    void readsOutsideTheDrawingAreaAreUnreadable_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("readable");
        CanvasFixture f;
        // The rows are built from a fresh fixture's area size, so they follow whatever size the
        // form gives the canvas.
        const QSize area = f.canvas->drawingAreaSize();
        QTest::newRow("origin") << 0 << 0 << true;
        QTest::newRow("scan start") << 1 << 1 << true;
        QTest::newRow("last pixel") << area.width() - 1 << area.height() - 1 << true;
        // Each of these four rows lies one pixel beyond one edge of the drawing area.
        QTest::newRow("left of it") << -1 << 0 << false;
        QTest::newRow("above it") << 0 << -1 << false;
        QTest::newRow("right of it") << area.width() << 0 << false;
        QTest::newRow("below it") << 0 << area.height() << false;
    }
    void readsOutsideTheDrawingAreaAreUnreadable() {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, readable);
        CanvasFixture f;
        // The canvas is drawn on and then cleared, so the expected white must come from clear and
        // not from a canvas that was never drawn on.
        f.canvas->drawTextAt(0, 0, "WWWWWWWWWWWWWWWWWWWW");
        f.canvas->clear();
        // A read inside the area answers white after clearing. A read outside answers
        // kUnreadablePixel, never a colour.
        QCOMPARE(f.canvas->readPixel(x, y), readable ? kWhite : kUnreadablePixel);
    }

    void textStartsAtItsCellAndStaysInTheScannedRows_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin with descenders") << "Hgjy|";
        QTest::newRow("chinese") << "中国";
        QTest::newRow("mixed") << "Hi中国";
    }
    void textStartsAtItsCellAndStaysInTheScannedRows() {
        QFETCH(QString, text);
        CanvasFixture f;
        f.canvas->clear();
        f.canvas->drawTextAt(1, 1, text.toStdString());

        const QSize area = f.canvas->drawingAreaSize();
        // Some ink must fall inside the cell area. After that, row 0, every row below kScanRows
        // and column 0 must stay white, so descenders and tall glyphs fit within rows 1 to
        // kScanRows.
        QVERIFY(inkPixels(*f.canvas, kScanColumns + 1, kScanRows + 1) > 0);
        for (int x = 0; x < area.width(); ++x) {
            QCOMPARE(f.canvas->readPixel(x, 0), kWhite); // row 0 lies above the cell
            for (int y = kScanRows + 1; y < area.height(); ++y) {
                QCOMPARE(f.canvas->readPixel(x, y), kWhite);
            }
        }
        for (int y = 0; y < area.height(); ++y) {
            QCOMPARE(f.canvas->readPixel(0, y), kWhite);
        }
    }

    // The preview is the whole typed text drawn once with a plain painter in the canvas's face,
    // however long it is and whichever of its characters reorder.
    void thePreviewIsTheWholeTextDrawnPlainly_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin and chinese") << "Hi中国";
        QTest::newRow("a sentence") << "abcdefg Kelmora";
        QString digits;
        // Each ASCII digit of n is replaced by U+0660 plus its value, so 12 becomes U+0661 U+0662.
        // The numbers are joined by single spaces and the trailing space is trimmed.
        for (int n = 1; n <= 30; ++n) {
            // Arabic-Indic digits: they reorder without a right-to-left letter among them.
            QString number = QString::number(n);
            for (QChar& digit : number) {
                digit = QChar(0x0660 + digit.digitValue());
            }
            digits += number + ' ';
        }
        QTest::newRow("arabic-indic digits") << digits.trimmed();
        // These texts run far past the area's width, so the comparison also covers how the canvas
        // clips text that reorders beyond the visible edge.
        QTest::newRow("hebrew after a long latin start") << QString(40, 'x') + "שלום";
        QTest::newRow("hebrew first") << "שלום world " + QString(60, 'y');
        QTest::newRow("an explicit override late") << QString(30, 'a') + QChar(0x202E) + "abc";
        QTest::newRow("long latin") << QString(300, 'W');
    }
    void thePreviewIsTheWholeTextDrawnPlainly() {
        QFETCH(QString, text);
        CanvasFixture f;
        f.canvas->clear();
        f.canvas->drawTextAt(1, 1, text.toStdString());

        // The expected image starts white and is drawn in one call with the canvas's own font. The
        // baseline sits at 1 plus the ascent, so the top of the line is on row 1, the same cell
        // the canvas was given.
        QImage expected(f.canvas->drawingAreaSize(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setFont(f.canvas->canvasFont());
            painter.setPen(Qt::black);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.drawText(QPoint(1, 1 + QFontMetrics(f.canvas->canvasFont()).ascent()), text);
        }
        const QImage shown = snapshot(*f.canvas);
        // Every differing pixel is counted rather than stopping at the first, so a failure shows
        // how far apart the two images are.
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                differing += shown.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
            }
        }
        QCOMPARE(differing, 0);
    }

    void glyphsAreDrawnWithoutGreyFringes() {
        CanvasFixture f;
        f.canvas->clear();
        f.canvas->drawTextAt(1, 1, "Hi中国@&");
        const QImage shown = snapshot(*f.canvas);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y);
                // Only pure white or pure black may appear. Any grey means that smoothing reached
                // the canvas.
                QVERIFY2(pixel == qRgb(255, 255, 255) || pixel == qRgb(0, 0, 0),
                         qPrintable(QString("grey at %1,%2").arg(x).arg(y)));
            }
        }
    }

    void fontLineFitsTheScannedRows() {
        // The font's line height must equal kScanRows exactly, for example 15, so one line of text
        // neither overflows the scanned rows nor leaves any of them unused.
        CanvasFixture f;
        // The line is the scanned rows exactly: a block glyph inks every one of them.
        QCOMPARE(QFontMetrics(f.canvas->canvasFont()).height(), kScanRows);
    }

    void drawingKeepsWhatIsBehindTheGlyphs() {
        CanvasFixture f;
        f.canvas->clear();
        f.canvas->drawTextAt(1, 1, "l");
        // This is the ink of one 'l' inside 60 by 20 pixels from the origin. The second 'l' at
        // column 20 does not overlap it, so the total must exactly double.
        const int first = inkPixels(*f.canvas, 60, 20);
        const QImage before = snapshot(*f.canvas);
        f.canvas->drawTextAt(20, 1, "l");

        QCOMPARE(inkPixels(*f.canvas, 60, 20), 2 * first);
        const QImage after = snapshot(*f.canvas);
        // Every pixel that was inked before the second draw keeps its colour. This shows that
        // drawTextAt paints only glyph pixels and does not fill its cell with white.
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) != qRgb(255, 255, 255)) {
                    QCOMPARE(after.pixel(x, y), before.pixel(x, y));
                }
            }
        }
    }

    void longTextIsCutAtTheEdgeOnOneLine() {
        CanvasFixture f;
        f.canvas->clear();
        // 36 W's already run past the area, so 5000 W's must give the identical image: the text is
        // cut at the edge, not wrapped, shrunk or dropped.
        f.canvas->drawTextAt(1, 1, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
        const QImage shortText = snapshot(*f.canvas);
        f.canvas->clear();
        f.canvas->drawTextAt(1, 1, std::string(5000, 'W'));

        QCOMPARE(snapshot(*f.canvas), shortText);
        const QSize area = f.canvas->drawingAreaSize();
        // Ink in one of the three columns just before the last one, on row 8, shows that the text
        // reaches the edge instead of stopping short of it.
        QVERIFY(f.canvas->readPixel(area.width() - 2, 8) != kWhite ||
                f.canvas->readPixel(area.width() - 3, 8) != kWhite ||
                f.canvas->readPixel(area.width() - 4, 8) != kWhite);
    }

    void clearingAndEmptyTextLeaveItWhite() {
        CanvasFixture f;
        f.canvas->drawTextAt(1, 1, "Hi");
        f.canvas->clear();
        // An empty text draws nothing, so the whole area must stay as white as clear left it.
        f.canvas->drawTextAt(1, 1, "");
        QCOMPARE(inkPixels(*f.canvas, f.canvas->drawingAreaSize().width(),
                           f.canvas->drawingAreaSize().height()),
                 0);
    }

    void theDrawingSurvivesRepaintsAndHiding() {
        CanvasFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.canvas->clear();
        f.canvas->drawTextAt(1, 1, "Hi中");
        const QImage drawn = snapshot(*f.canvas);

        // The canvas is repainted, minimized, hidden and shown again. The reads must stay
        // identical each time, so the pixels do not depend on the widget being shown or painted.
        f.canvas->repaint();
        f.window.showMinimized();
        QTest::qWait(10);
        QCOMPARE(snapshot(*f.canvas), drawn);
        f.window.hide();
        QCOMPARE(snapshot(*f.canvas), drawn);
        f.window.showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.canvas->update();
        QCoreApplication::processEvents();
        QCOMPARE(snapshot(*f.canvas), drawn);
    }

    // The picture is the typed text's alone: no desktop font, size or alias changes a pixel.
    // The hidpi run repeats this at a scale of 2, where Qt would otherwise turn hinting off.
    void thePictureIsTheSameOnEveryDesktop_data() {
        QTest::addColumn<QString>("desktopFamily");
        QTest::addColumn<int>("desktopPoints");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("picture");
        // An empty family keeps the application's own font unchanged. The other pairs vary the
        // family and the size, up to a large 24 points.
        const QList<std::pair<QString, int>> desktops = {
            {QString(), 0},
            {QStringLiteral("Sans"), 10},
            {QStringLiteral("Sans Serif"), 9},
            {QStringLiteral("DejaVu Sans"), 10},
            {QStringLiteral("Noto Sans CJK SC"), 10},
            {QStringLiteral("DejaVu Sans"), 24},
        };
        for (const auto& [family, points] : desktops) {
            // Each desktop gets two rows, so every font is checked against both pictures.
            const QString name = family.isEmpty() ? QStringLiteral("default")
                                                  : QStringLiteral("%1 %2").arg(family).arg(points);
            QTest::newRow(qPrintable(name + " Hi中国"))
                << family << points << QStringLiteral("Hi中国") << kHiZhongguo;
            QTest::newRow(qPrintable(name + " abcdefg Kelmora"))
                << family << points << QStringLiteral("abcdefg Kelmora") << kAbcdefgKelmora;
        }
    }

    void thePictureIsTheSameOnEveryDesktop() {
        QFETCH(QString, desktopFamily);
        QFETCH(int, desktopPoints);
        QFETCH(QString, text);
        QFETCH(QStringList, picture);
        QFont desktop = QApplication::font();
        if (!desktopFamily.isEmpty()) {
            desktop = QFont(desktopFamily, desktopPoints);
        }
        // The desktop font is set up before the fixture, so whatever it changes is already in
        // place when the form builds the canvas.
        const kelmora::testing::DesktopFont desktopFont(desktop);
        CanvasFixture f;
        f.canvas->clear();
        f.canvas->drawTextAt(1, 1, text.toStdString());
        QCOMPARE(scanArea(*f.canvas), picture);
    }

    void theFaceIsNamedHintedAndOfFixedPixelSize() {
        const QFont font = ui::previewFont();
        // The face's own name: QFontInfo names it in the desktop's language.
        QCOMPARE(QRawFont::fromFont(font).familyName(), QStringLiteral("WenQuanYi Micro Hei"));
        // A pixel size is used instead of points, so the glyphs do not grow or shrink with the
        // screen's dots per inch.
        QCOMPARE(font.pixelSize(), 13);
        QCOMPARE(font.hintingPreference(), QFont::PreferFullHinting);
        QVERIFY(font.styleStrategy() & QFont::NoAntialias);
    }

    void theScreenShowsWhatTheReadsAnswer() {
        CanvasFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.canvas->clear();
        f.canvas->drawTextAt(1, 1, "Hi");
        // Only the drawing area is grabbed, so grabbed pixel (0, 0) corresponds to canvas read (0,
        // 0).
        const QImage grabbed = f.canvas->grab(f.canvas->drawingArea()).toImage();
        const qreal ratio = grabbed.devicePixelRatio();
        const QSize area = f.canvas->drawingAreaSize();
        QCOMPARE(grabbed.size(), area * ratio);
        for (int y = 0; y < area.height(); ++y) {
            for (int x = 0; x < area.width(); ++x) {
                // Each canvas pixel is sampled in the middle of its block of device pixels. At a
                // ratio of 2, canvas pixel (3, 4) is read at (7, 9).
                const QRgb onScreen =
                    grabbed.pixel(int(x * ratio + ratio / 2), int(y * ratio + ratio / 2));
                const bool white = f.canvas->readPixel(x, y) == kWhite;
                // A grey level above 128 on screen must match exactly the reads that answer white.
                QCOMPARE(qGray(onScreen) > 128, white);
            }
        }
    }
};

// QTEST_MAIN creates the application object before any slot runs. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PreviewCanvasTest)
#include "preview_canvas_test.moc"

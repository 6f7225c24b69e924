// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The HTML a copy of the picture offers, from the text a selection holds: what stands between
// the tags, and the style that keeps its columns where it is pasted.
#include "ui/rendering/picture_html.h"

#include <QFontDatabase>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>

using kelmora::ui::pictureHtml;
using kelmora::ui::pictureHtmlFamilies;

namespace {

// The one <pre> element of the HTML: its attributes and its content.
struct Pre {
    QString attributes;
    QString content;
};

// Matches the whole string, from the charset meta tag to the last closing pre tag with nothing
// after it, and lets the content span lines. Any other shape gives an empty Pre, so both fields
// then compare as empty.
Pre preOf(const QString& html) {
    static const QRegularExpression pre(
        QStringLiteral("^<meta charset=\"utf-8\"><pre ([^>]*)>(.*)</pre>$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pre.match(html);
    return match.hasMatch() ? Pre{match.captured(1), match.captured(2)} : Pre{};
}

// A selection's text marks each block break with U+2029, and every case below expects each one to
// come out as LF.
const QString kPar(QChar::ParagraphSeparator);
// U+2068 (first strong isolate) and U+2069 (pop directional isolate) wrap each right-to-left cell
// in the selected text.
const QString kOpen(QChar(0x2068));
const QString kClose(QChar(0x2069));

} // namespace

class PictureHtmlTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a selection's text with what must stand between the pre tags. A cell's width
    // is counted in letters, or in two columns for a wide character, never in UTF-16 units.
    void theTextStandsInThePreAsTheColumnsNeedIt_data() {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("content");
        QTest::newRow("runs of spaces and the hint's cells")
            << QStringLiteral("  * *     * ") << QStringLiteral("  * *     * ");
        QTest::newRow("lines") << "ab" + kPar + "  " + kPar + "cd" << QStringLiteral("ab\n  \ncd");
        QTest::newRow("a lone LF of the box")
            << QStringLiteral("a") + QChar::LineSeparator + "b" << QStringLiteral("a\nb");
        // An HTML parser drops one newline that directly follows the opening pre tag, so a leading
        // break must come out as two LFs to survive as one.
        QTest::newRow("a leading line break survives the parser's dropping one")
            << kPar + "ab" << QStringLiteral("\n\nab");
        // Markup characters are escaped, and an ampersand that is already an entity is escaped
        // again, so the pasted text reads exactly as selected.
        QTest::newRow("markup characters") << QStringLiteral("<b>&amp;") << "&lt;b&gt;&amp;amp;";
        QTest::newRow("Chinese and full-width keep their columns by the face")
            << QStringLiteral("中  国Ｗ。") << QStringLiteral("中  国Ｗ。");
        QTest::newRow("an isolated right-to-left cell")
            << "  " + kOpen + QStringLiteral("שלום") + kClose + "  "
            << QStringLiteral("  <span style=\"display: inline-block; width: "
                              "4ch\"><bdi>\u2068שלום\u2069</bdi></span>  ");
        // The selection starts after the cell's opening isolate, yet the piece is still wrapped
        // and both marks are supplied. Its three letters give 3ch.
        QTest::newRow("a selection that starts inside a cell")
            << QStringLiteral("לום") + kClose + "  " + kOpen + QStringLiteral("ש") + kClose
            << QStringLiteral(
                   "<span style=\"display: inline-block; width: 3ch\"><bdi>\u2068לום\u2069</bdi>"
                   "</span>  <span style=\"display: inline-block; width: 1ch\"><bdi>\u2068ש\u2069"
                   "</bdi></span>");
        QTest::newRow("a selection that ends inside a cell")
            << "  " + kOpen + QStringLiteral("של")
            << QStringLiteral("  <span style=\"display: inline-block; width: "
                              "2ch\"><bdi>\u2068של\u2069</bdi></span>");
        // The cell has no closing isolate before the break, so the mark is closed before the LF
        // and the next line starts outside the span.
        QTest::newRow("a cell cut by the line's end is closed there")
            << kOpen + QStringLiteral("ب") + kPar + "  "
            << QStringLiteral(
                   "<span style=\"display: inline-block; width: 1ch\"><bdi>\u2068ب\u2069</bdi>"
                   "</span>\n  ");
        // Emoji get a span two columns wide but no bdi, because they are not right-to-left.
        QTest::newRow("an emoji takes two columns")
            << QStringLiteral("\U0001F600  ")
            << QStringLiteral(
                   "<span style=\"display: inline-block; width: 2ch\">\U0001F600</span>  ");
        QTest::newRow("a transport emoji takes two columns")
            << QStringLiteral("\U0001F680")
            << QStringLiteral(
                   "<span style=\"display: inline-block; width: 2ch\">\U0001F680</span>");
        QTest::newRow("Hangul takes two columns")
            << QStringLiteral("한 ")
            << QStringLiteral("<span style=\"display: inline-block; width: 2ch\">한</span> ");
        // e plus U+0301 is two code units but one letter, so it gets 1ch.
        QTest::newRow("a letter with a combining accent takes one")
            << QStringLiteral("e\u0301#")
            << QStringLiteral("<span style=\"display: inline-block; width: 1ch\">e\u0301</span>#");
        QTest::newRow("nothing") << QString() << QString();
    }
    void theTextStandsInThePreAsTheColumnsNeedIt() {
        QFETCH(QString, selection);
        QFETCH(QString, content);
        const QString html = pictureHtml(selection);
        // Only the content is compared here; the pre's attributes are checked by the next test.
        QCOMPARE(preOf(html).content, content);
    }

    // One unwrapped left-to-right block, without margins, in the named faces.
    void theBlockKeepsLinesWholeInTheColumnFaces() {
        const QString attributes = preOf(pictureHtml(QStringLiteral("* "))).attributes;
        QVERIFY2(attributes.startsWith(QStringLiteral("dir=\"ltr\" style=\"")),
                 qPrintable(attributes));
        QVERIFY(attributes.contains(
            QStringLiteral("font-family: 'WenQuanYi Zen Hei Mono', 'Noto Sans Mono CJK SC', "
                           "'IPAGothic', 'VL Gothic', 'NSimSun', 'MS Gothic', 'Osaka-Mono', "
                           "monospace;")));
        for (const QString property : {"white-space: pre;", "margin: 0;", "padding: 0;",
                                       "letter-spacing: 0;", "word-spacing: 0;"}) {
            QVERIFY2(attributes.contains(property), qPrintable(property));
        }
        // The block sets no font size of its own.
        QVERIFY(!attributes.contains(QStringLiteral("font-size")));
    }

    // Each face of the list that this machine has draws a wide character exactly as wide as two
    // narrow ones, in its design: advances read in font units.
    void everyNamedFaceInstalledHereIsDualWidth() {
        int measured = 0;
        for (const QString& family : pictureHtmlFamilies()) {
            // monospace is a generic family, not a face the database can report, so it is skipped,
            // along with any named face this machine lacks.
            if (family == QLatin1String("monospace") || !QFontDatabase::hasFamily(family)) {
                continue;
            }
            QRawFont face = QRawFont::fromFont(QFont(family));
            // fromFont can fall back to another face, and this comparison catches that instead of
            // measuring the wrong face.
            QCOMPARE(face.familyName(), family);
            // With the pixel size equal to units per em, design advances come out in font units,
            // which makes the comparisons exact. For example, a space of 500 units on a 1000-unit
            // em requires each wide character to be 1000.
            face.setPixelSize(face.unitsPerEm());
            const auto advanceOf = [&face](const QString& character) {
                const QList<quint32> glyphs = face.glyphIndexesForString(character);
                return face.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics)
                    .value(0)
                    .x();
            };
            // The space sets the column width: every narrow character must match it, and every
            // wide one must be exactly twice it.
            const qreal column = advanceOf(QStringLiteral(" "));
            QVERIFY(column > 0);
            for (const QString narrow : {"*", "#", "A", "b"}) {
                QCOMPARE(advanceOf(narrow), column);
            }
            for (const QString wide : {"中", "国", "あ", "ア", "。", "Ｗ"}) {
                QCOMPARE(advanceOf(wide), 2 * column);
            }
            ++measured;
        }
        // If no listed face is installed, nothing was measured, and the test fails instead of
        // passing empty.
        QVERIFY2(measured > 0, "none of the faces is installed here");
    }
};

QTEST_MAIN(PictureHtmlTest)
#include "picture_html_test.moc"

// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/rendering/picture_html.h"

#include "ui/rendering/text_direction.h"

#include <QStringView>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace kelmora::ui {

namespace {

bool isLineBreak(QChar character) {
    return character == QChar::ParagraphSeparator || character == QChar::LineSeparator ||
           character == QLatin1Char('\n');
}

// East Asian wide and full-width characters: two columns, as a terminal gives them.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F680 && c <= 0x1F6FF) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x1FA70 && c <= 0x1FAFF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

int columnsOf(QStringView text) {
    int columns = 0;
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing &&
            category != QChar::Other_Format) {
            columns += isWide(c) ? 2 : 1;
        }
    }
    return columns;
}

// Characters that every face of the list draws one or two columns wide: ASCII, and the CJK
// ideographs, kana, CJK punctuation and full-width forms. Hangul is not among them: one of the
// faces draws it a little narrower.
bool keepsItsColumns(char32_t c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF01 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

QString escaped(QStringView text) {
    return text.toString().toHtmlEscaped();
}

// Text the faces may draw wider or narrower than its columns, in a box exactly that wide, so
// that what follows stays in its columns. The box's own direction is the line's, so a wider
// text runs over its right edge, never into the cell before it.
QString inColumns(const QString& html, int columns) {
    return QStringLiteral("<span style=\"display: inline-block; width: %1ch\">").arg(columns) +
           html + QStringLiteral("</span>");
}

// A cell the box holds between isolate marks: in an isolate element, for browsers, with the marks
// kept inside it, for destinations that drop the element (a word processor's HTML import).
void appendCell(QString& html, QStringView cell) {
    if (!cell.isEmpty()) {
        html += inColumns(QStringLiteral("<bdi>") + kFirstStrongIsolate + escaped(cell) +
                              kPopDirectionalIsolate + QStringLiteral("</bdi>"),
                          columnsOf(cell));
    }
}

void appendUnmarked(QString& html, QStringView text) {
    const QString owned = text.toString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, owned);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        const QStringView grapheme = QStringView(owned).mid(start, end - start);
        const QList<uint> codePoints = grapheme.toUcs4();
        const bool keeps = std::all_of(codePoints.begin(), codePoints.end(),
                                       [](uint c) { return keepsItsColumns(c); });
        const int columns = columnsOf(grapheme);
        html += keeps || columns == 0 ? escaped(grapheme) : inColumns(escaped(grapheme), columns);
        start = end;
    }
}

// One line: the cells the box holds between isolate marks, and the text around them. A line
// may start after an opening mark or end before a closing one, when a selection cuts a cell.
void appendLine(QString& html, QStringView line) {
    qsizetype at = 0;
    const qsizetype firstClose = line.indexOf(kPopDirectionalIsolate);
    const qsizetype firstOpen = line.indexOf(kFirstStrongIsolate);
    if (firstClose >= 0 && (firstOpen < 0 || firstClose < firstOpen)) {
        appendCell(html, line.left(firstClose));
        at = firstClose + 1;
    }
    while (at < line.size()) {
        const qsizetype open = line.indexOf(kFirstStrongIsolate, at);
        appendUnmarked(html, line.mid(at, (open < 0 ? line.size() : open) - at));
        if (open < 0) {
            break;
        }
        const qsizetype close = line.indexOf(kPopDirectionalIsolate, open + 1);
        const qsizetype end = close < 0 ? line.size() : close;
        appendCell(html, line.mid(open + 1, end - open - 1));
        at = end + 1;
    }
}

QString familyList() {
    QStringList quoted;
    for (const QString& family : pictureHtmlFamilies()) {
        quoted << (family == QLatin1String("monospace")
                       ? family
                       : QLatin1Char('\'') + family + QLatin1Char('\''));
    }
    return quoted.join(QStringLiteral(", "));
}

} // namespace

const QStringList& pictureHtmlFamilies() {
    static const QStringList families{
        // The output box's face (Debian's fonts-wqy-zenhei): half an em and a whole em.
        QStringLiteral("WenQuanYi Zen Hei Mono"),
        // The CJK monospace face of most Linux desktops (fonts-noto-cjk), 500 and 1000 units.
        QStringLiteral("Noto Sans Mono CJK SC"),
        // Japanese Linux desktops (fonts-ipafont-gothic, fonts-vlgothic): 2:1 throughout.
        QStringLiteral("IPAGothic"),
        QStringLiteral("VL Gothic"),
        // Windows: the fixed-pitch Song face of Chinese Windows, and the Japanese Gothic one.
        QStringLiteral("NSimSun"),
        QStringLiteral("MS Gothic"),
        // macOS: the fixed-pitch Osaka.
        QStringLiteral("Osaka-Mono"),
        QStringLiteral("monospace"),
    };
    return families;
}

QString pictureHtml(const QString& selection) {
    // No font size: the picture takes the destination's, and the columns hold at any size. A
    // <pre> is what word processors keep as preformatted lines; dir keeps every line left to right.
    QString html =
        QStringLiteral("<meta charset=\"utf-8\"><pre dir=\"ltr\" style=\"font-family: ") +
        familyList() +
        QStringLiteral("; white-space: pre; margin: 0; padding: 0; text-align: left; "
                       "letter-spacing: 0; word-spacing: 0; font-kerning: none; "
                       "font-variant-ligatures: none; tab-size: 8\">");
    // A parser drops one line break right after <pre>; a selection that starts with one keeps it.
    if (!selection.isEmpty() && isLineBreak(selection.front())) {
        html += QLatin1Char('\n');
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i <= selection.size(); ++i) {
        if (i == selection.size() || isLineBreak(selection.at(i))) {
            appendLine(html, QStringView(selection).mid(start, i - start));
            if (i < selection.size()) {
                html += QLatin1Char('\n');
            }
            start = i + 1;
        }
    }
    return html + QStringLiteral("</pre>");
}

} // namespace kelmora::ui

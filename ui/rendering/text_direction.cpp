// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/rendering/text_direction.h"

namespace kelmora::ui {

namespace {

bool reorders(char32_t character) {
    switch (QChar::direction(character)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

} // namespace

bool reordersAnything(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text.at(i).unicode();
        if (QChar::isHighSurrogate(character) && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        // Below the Hebrew block only the explicit marks (U+202A..U+202E, U+2066..U+2069) can
        // reorder, and those are far above it: Latin text is settled by one comparison each.
        if (character >= 0x590 && reorders(character)) {
            return true;
        }
    }
    return false;
}

QString isolatedCell(const QString& cell) {
    // An isolate ends with its paragraph: a cell with a line break in it is left as it is.
    if (!reordersAnything(cell) || cell.contains(kFirstStrongIsolate) ||
        cell.contains(kPopDirectionalIsolate) || cell.contains(QChar::ParagraphSeparator)) {
        return cell;
    }
    return kFirstStrongIsolate + cell + kPopDirectionalIsolate;
}

} // namespace kelmora::ui

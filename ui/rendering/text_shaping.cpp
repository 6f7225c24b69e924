// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/rendering/text_shaping.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace kelmora::ui {

namespace {

bool drawnAsItself(char16_t c) {
    if (c < 0x300) { // ASCII, Latin-1 and the Latin extensions: no combining marks below U+0300
        return (c >= 0x20 && c < 0x7F) || c == u'\t' ||
               (c >= 0xA0 && c != 0xAD); // not soft hyphens
    }
    if (c >= 0x4E00) {
        return c <= 0x9FFF ||                  // CJK ideographs
               (c >= 0xAC00 && c <= 0xD7A3) || // Hangul syllables
               (c >= 0xFF01 && c <= 0xFFEE);   // full- and half-width forms
    }
    if (c >= 0x3000) {
        return !(c >= 0x302A && c <= 0x302F) && // ideographic tone marks combine
               !(c >= 0x3099 && c <= 0x309A) && // so do the kana voicing marks
               (c <= 0x30FF || c >= 0x3400);    // punctuation, kana, extension A
    }
    return (c >= 0x2010 && c <= 0x2027) || // dashes, quotes, bullets, ellipsis; no joiners
           (c >= 0x2030 && c <= 0x205E) || // per mille to punctuation; no isolates
           (c >= 0x2500 && c <= 0x25FF);   // box drawing, blocks, geometric shapes
}

} // namespace

bool needsShaping(QStringView text) {
    // A picture of a long unit is millions of characters, nearly all printable ASCII: runs of
    // those are passed over in fixed-length, branch-free sweeps that the compiler vectorises.
    constexpr qsizetype kRun = 64;
    const char16_t* characters = text.utf16();
    const auto drawnAsThemselves = [](const char16_t* from, const char16_t* to) {
        return std::all_of(from, to, drawnAsItself);
    };
    qsizetype start = 0;
    for (; start + kRun <= text.size(); start += kRun) {
        unsigned outsideAscii = 0;
        for (qsizetype i = 0; i < kRun; ++i) {
            outsideAscii |= unsigned(char16_t(characters[start + i] - 0x20) >= 0x5F);
        }
        if (outsideAscii != 0 &&
            !drawnAsThemselves(characters + start, characters + start + kRun)) {
            return true;
        }
    }
    return !drawnAsThemselves(characters + start, characters + text.size());
}

bool needsShaping(const QTextDocument& document, int from, int to) {
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const QString text = block.text();
        const qsizetype start = std::max(from - block.position(), 0);
        const qsizetype end = std::min<qsizetype>(to - block.position(), text.size());
        if (start < end && needsShaping(QStringView(text).sliced(start, end - start))) {
            return true;
        }
    }
    return false;
}

QFont withoutShaping(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    font.setKerning(false);
    return font;
}

QFont withShaping(QFont font) {
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    font.setKerning(true);
    return font;
}

} // namespace kelmora::ui

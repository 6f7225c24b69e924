// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/adapters/box_text.h"

#include "ui/adapters/qt_text.h"

#include <algorithm>
#include <array>

namespace kelmora::ui {

namespace {

// What the document cannot hold as itself: it makes a lone CR, U+2029 and its frame marks U+FDD0
// and U+FDD1 into paragraph breaks, and U+2028 is how it holds a lone LF. Each is held as a lone
// low surrogate, which no text decoded from UTF-8 holds, and given back when the text is read.
struct HeldApart {
    char16_t character;
    char16_t heldAs;
};
constexpr std::array<HeldApart, 5> kHeldApart{{{u'\r', 0xDC0D},
                                               {QChar::LineSeparator, 0xDC28},
                                               {QChar::ParagraphSeparator, 0xDC29},
                                               {0xFDD0, 0xDCD0},
                                               {0xFDD1, 0xDCD1}}};

// What a character becomes in the document: itself, or the low surrogate that holds it apart.
QChar heldFor(QChar c) {
    if (c != u'\r' && c.unicode() < QChar::LineSeparator) {
        return c; // nearly every character: none held apart lies below U+2028 but CR
    }
    for (const HeldApart& held : kHeldApart) {
        if (c == held.character) {
            return QChar(held.heldAs);
        }
    }
    return c;
}

bool needsHolding(QChar c) {
    return c == u'\n' || heldFor(c) != c;
}

// A character held apart is a low surrogate without its high one: a pair is a character of
// its own (U+1F40D ends in 0xDC0D).
bool isHeldApart(const QString& text, qsizetype at) {
    return text[at].isLowSurrogate() && (at == 0 || !text[at - 1].isHighSurrogate());
}

} // namespace

QString toBoxText(std::string_view text) {
    const QString converted = toQString(text);
    if (std::none_of(converted.begin(), converted.end(), needsHolding)) {
        return converted;
    }
    // Written in place: one character in, at most one out.
    QString held(converted.size(), Qt::Uninitialized);
    QChar* out = held.data();
    for (qsizetype at = 0; at < converted.size(); ++at) {
        const QChar c = converted[at];
        if (c == u'\r' && at + 1 < converted.size() && converted[at + 1] == u'\n') {
            *out++ = QChar::ParagraphSeparator;
            ++at;
        } else if (c == u'\n') {
            *out++ = QChar::LineSeparator;
        } else {
            *out++ = heldFor(c);
        }
    }
    held.truncate(out - held.constData());
    return held;
}

QString withHeldApartGivenBack(QString text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isHeldApart(text, at)) {
            continue;
        }
        for (const HeldApart& held : kHeldApart) {
            if (text[at] == QChar(held.heldAs)) {
                text[at] = QChar(held.character);
            }
        }
    }
    return text;
}

Text fromBoxText(const QString& rawText) {
    QString converted = rawText;
    converted.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    converted.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return toText(withHeldApartGivenBack(std::move(converted)));
}

} // namespace kelmora::ui

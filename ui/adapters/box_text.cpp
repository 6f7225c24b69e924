// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/adapters/box_text.h"

#include "ui/adapters/qt_text.h"

namespace kelmora::ui {

QString toBoxText(std::string_view text) {
    QString converted = toQString(text);
    if (text.find('\n') != std::string_view::npos) {
        converted.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
        converted.replace(QLatin1Char('\n'), QChar::LineSeparator);
    }
    return converted;
}

Text fromBoxText(const QString& rawText) {
    QString converted = rawText;
    converted.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    converted.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return toText(converted);
}

} // namespace kelmora::ui

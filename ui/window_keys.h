// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace kelmora::ui {

// The window's own keys, whichever of its controls has the focus: Esc without Ctrl, Shift or Alt
// closes the window (where escapeCloses), F1 does nothing (there is no help), and Shift+F10 opens
// the focused box's context menu at the caret, as the Menu key does.
void addWindowKeys(QWidget& window, bool escapeCloses);

} // namespace kelmora::ui

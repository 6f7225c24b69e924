// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kelmora::ui {

// From now on Qt asks for the accessible interfaces of the tool's own widgets here: the window as
// a frame named by its title, the preview as an image, and the boxes as text whose characters are
// reported where they are drawn. For the rest of the program: the answers depend on the widgets
// alone.
void installAccessibleInterfaces();

} // namespace kelmora::ui

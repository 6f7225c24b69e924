// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace kelmora::ui {

// While one lives, Qt asks it for the accessible interfaces of the tool's own widgets: the
// window as a frame named by its title, the preview as an image, and the boxes as text whose
// characters are reported where they are drawn.
class AccessibleInterfaces {
public:
    AccessibleInterfaces();
    ~AccessibleInterfaces();
    AccessibleInterfaces(const AccessibleInterfaces&) = delete;
    AccessibleInterfaces& operator=(const AccessibleInterfaces&) = delete;
};

} // namespace kelmora::ui

// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/form/form.h"

class QWidget;

namespace kelmora::ui {

// Makes the control that one of the form's control rows describes, configured as the row says,
// as a child of parent: a single- or multi-line box, the preview canvas, or a push button.
[[nodiscard]] QWidget* makeControl(const FormEntry& entry, QWidget& parent);

} // namespace kelmora::ui

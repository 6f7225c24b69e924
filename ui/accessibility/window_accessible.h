// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

namespace kelmora::ui {

class PreviewCanvas;

// The tool's window as a screen reader meets it: a frame named by its title, whose children are
// its controls and then what it tells without showing.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget& window);

    [[nodiscard]] int childCount() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;

private:
    [[nodiscard]] QList<QObject*> notices() const;
};

// The preview as a screen reader meets it: an image, described with what it shows now.
class PreviewAccessible final : public QAccessibleWidget {
public:
    explicit PreviewAccessible(PreviewCanvas& canvas);

    [[nodiscard]] QString text(QAccessible::Text t) const override;

private:
    [[nodiscard]] PreviewCanvas& canvas() const;
};

} // namespace kelmora::ui

// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleObject>
#include <QObject>
#include <QString>

namespace kelmora::ui {

// Something the tool tells a screen-reader user that no control shows, such as a picture written
// into a box the reader is not presenting. It stands in the window's accessibility tree as a
// notification that shows itself each time it is told something, which screen readers speak at
// once; nothing changes on screen.
class SpokenNotice final : public QObject {
    Q_OBJECT

public:
    explicit SpokenNotice(QObject& window);

    void tell(const QString& message);

    [[nodiscard]] const QString& message() const { return message_; }
    [[nodiscard]] bool isShowing() const { return showing_; }

private:
    QString message_;
    bool showing_ = false;
};

class SpokenNoticeAccessible final : public QAccessibleObject {
public:
    explicit SpokenNoticeAccessible(SpokenNotice& notice);

    [[nodiscard]] QAccessibleInterface* parent() const override;
    [[nodiscard]] QAccessibleInterface* child(int index) const override;
    [[nodiscard]] int childCount() const override;
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
    [[nodiscard]] QString text(QAccessible::Text t) const override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;
    // The window's: the notice speaks of the window. A place is what makes the accessibility bus
    // offer it as a component, as the tools that walk the tree expect of every child.
    [[nodiscard]] QRect rect() const override;

private:
    [[nodiscard]] SpokenNotice& notice() const;
};

} // namespace kelmora::ui

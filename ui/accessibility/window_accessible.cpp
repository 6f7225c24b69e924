// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/accessibility/window_accessible.h"

#include "ui/accessibility/spoken_notice.h"
#include "ui/widgets/preview_canvas.h"

namespace kelmora::ui {

WindowAccessible::WindowAccessible(QWidget& window)
    : QAccessibleWidget(&window, QAccessible::Window) {}

// Only direct children count, in the order findChildren gives them; a notice nested deeper is not
// listed.
QList<QObject*> WindowAccessible::notices() const {
    QList<QObject*> found;
    for (SpokenNotice* notice :
         widget()->findChildren<SpokenNotice*>(QString(), Qt::FindDirectChildrenOnly)) {
        found.append(notice);
    }
    return found;
}

int WindowAccessible::childCount() const {
    return QAccessibleWidget::childCount() + int(notices().size());
}

// Indices run over the widget's own children first, then the notices: with 3 controls and 2
// notices, 3 gives the first notice, 4 the second and 5 nullptr.
QAccessibleInterface* WindowAccessible::child(int index) const {
    const int controls = QAccessibleWidget::childCount();
    if (index < controls) {
        return QAccessibleWidget::child(index);
    }
    const QList<QObject*> told = notices();
    return index - controls < told.size()
               ? QAccessible::queryAccessibleInterface(told.at(index - controls))
               : nullptr;
}

int WindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // A null child, or one that is not a notice, falls through to the base lookup; a notice at
    // position 1 with 3 controls gives 4.
    const int index = child ? int(notices().indexOf(child->object())) : -1;
    return index >= 0 ? QAccessibleWidget::childCount() + index
                      : QAccessibleWidget::indexOfChild(child);
}

PreviewAccessible::PreviewAccessible(PreviewCanvas& canvas)
    : QAccessibleWidget(&canvas, QAccessible::Graphic) {}

PreviewCanvas& PreviewAccessible::canvas() const {
    return *static_cast<PreviewCanvas*>(widget());
}

QString PreviewAccessible::text(QAccessible::Text t) const {
    const QString base = QAccessibleWidget::text(t);
    // Only the description is extended; the name and other texts come from the base unchanged.
    if (t != QAccessible::Description) {
        return base;
    }
    const QString shown = canvas().shownText();
    // An empty preview is reported as blank rather than adding nothing, so the description states
    // what is shown.
    if (shown.isEmpty()) {
        return base + QStringLiteral("。现在是空白");
    }
    return base + QStringLiteral("。现在显示：") + shown;
}

} // namespace kelmora::ui

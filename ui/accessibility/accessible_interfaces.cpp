// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/accessibility/accessible_interfaces.h"

#include "ui/accessibility/line_box_accessible.h"
#include "ui/accessibility/output_box_accessible.h"
#include "ui/accessibility/spoken_notice.h"
#include "ui/accessibility/window_accessible.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kelmora::ui {

namespace {

// Qt asks for each class of an object from the most derived one up; only the most derived one
// is answered here, so a class of Qt's own further up keeps Qt's interface.
QAccessibleInterface* toolInterface(const QString& className, QObject* object) {
    if (!object || className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    if (auto* notice = qobject_cast<SpokenNotice*>(object)) {
        return new SpokenNoticeAccessible(*notice);
    }
    if (!object->isWidgetType()) {
        return nullptr;
    }
    if (auto* box = qobject_cast<SingleLineBox*>(object)) {
        return new LineBoxAccessible(*box);
    }
    if (auto* box = qobject_cast<MultiLineBox*>(object)) {
        return new OutputBoxAccessible(*box);
    }
    if (auto* canvas = qobject_cast<PreviewCanvas*>(object)) {
        return new PreviewAccessible(*canvas);
    }
    // A window built right on QWidget, as the tool's is: Qt takes it for a plain pane (a
    // filler), which a screen reader neither names nor reads the title of.
    auto* widget = static_cast<QWidget*>(object);
    if (widget->isWindow() && object->metaObject()->superClass() == &QWidget::staticMetaObject) {
        return new WindowAccessible(*widget);
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces() {
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(&toolInterface);
}

} // namespace kelmora::ui

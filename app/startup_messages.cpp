// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup_messages.h"

#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace kelmora::app {

namespace {

struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};

// The message handler is a plain function, so what it holds lives here for the few
// milliseconds between installing and releasing it.
std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> messages;
    return messages;
}

// What failed, read from what Qt said before it gave up. A display that cannot be reached also
// makes its plugin fail to load, so the display is asked first.
QString startFailureCause(const QStringList& said) {
    const QString all = said.join(QLatin1Char('\n'));
    // xcb: "could not connect to display :1"; wayland: "Failed to create wl_display (...)".
    if (all.contains(QLatin1String("could not connect to display"), Qt::CaseInsensitive) ||
        all.contains(QLatin1String("Failed to create wl_display"))) {
        return QStringLiteral("no usable display was found (is DISPLAY or WAYLAND_DISPLAY set?)");
    }
    static const QRegularExpression missing(
        QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    if (const QRegularExpressionMatch match = missing.match(all); match.hasMatch()) {
        return QStringLiteral("the Qt platform plugin \"%1\" is not installed (is "
                              "QT_QPA_PLATFORM set to a platform this machine has?)")
            .arg(match.captured(1));
    }
    static const QRegularExpression broken(
        QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    if (const QRegularExpressionMatch match = broken.match(all); match.hasMatch()) {
        return QStringLiteral("the Qt platform plugin \"%1\" is installed but could not be loaded "
                              "(QT_DEBUG_PLUGINS=1 shows why)")
            .arg(match.captured(1));
    }
    return QStringLiteral("Qt could not start");
}

} // namespace

void reportStartFailure(const QString& cause) {
    const QByteArray line =
        (QStringLiteral("kelmora: cannot open the main window: ") + cause.simplified())
            .toLocal8Bit() +
        '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

StartupMessages::StartupMessages() : previous_(qInstallMessageHandler(&StartupMessages::handle)) {}

StartupMessages::~StartupMessages() {
    release();
}

void StartupMessages::release() {
    if (released_) {
        return;
    }
    released_ = true;
    qInstallMessageHandler(previous_);
    for (const HeldMessage& held : heldMessages()) {
        const QByteArray category = held.category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages().clear();
}

void StartupMessages::handle(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type == QtFatalMsg) {
        // Everything Qt said on the way, its own explanation, kept on the one line.
        QStringList said;
        for (const HeldMessage& held : heldMessages()) {
            said << held.text.simplified();
        }
        said << message.simplified();
        reportStartFailure(QStringLiteral("%1; Qt says: %2")
                               .arg(startFailureCause(said), said.join(QLatin1String(" / "))));
        std::_Exit(255);
    }
    heldMessages().push_back({type, QString::fromUtf8(context.category), message});
}

} // namespace kelmora::app

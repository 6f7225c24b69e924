// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/text.h"
#include "tests/ui/picture_oracle.h"
#include "ui/adapters/qt_text.h"
#include "ui/main_window.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QMimeData>
#include <QPalette>
#include <QTest>
#include <QWindow>
#include <memory>
#include <optional>
#include <string>

namespace kelmora::testing {

// Sets the desktop's interface font for one test and puts the old one back.
struct DesktopFont {
    explicit DesktopFont(const QFont& font) : saved(QApplication::font()) {
        QApplication::setFont(font);
    }
    ~DesktopFont() { QApplication::setFont(saved); }
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;
    QFont saved;
};

// A press in the middle of a single-line box's text band, where it takes the focus.
inline void clickInTextBand(ui::SingleLineBox& box) {
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, box.textBand().center());
}

// Types any text, Chinese and emoji included, one key event per character (a surrogate pair
// stays one key) as a keyboard or an input method hands it over.
inline void typeText(QWidget& widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

inline std::string textOf(const Text& text) {
    return text ? *text : std::string();
}

// The colour every character of the box is drawn in, as a Colour.
inline Colour textColourOf(const QWidget& box) {
    const QColor c = box.palette().color(QPalette::Active, QPalette::Text);
    return Colour(c.red()) | Colour(c.green()) << 8 | Colour(c.blue()) << 16;
}

// Empty when the unit box is in one of the three states its hint rules know (editing: focused,
// black; hint shown: the hint in grey; unit held: text in black), else what is wrong.
inline QString hintTableBreach(const ui::SingleLineBox& unit) {
    const Colour colour = textColourOf(unit);
    const bool inState = unit.hasFocus()         ? colour == kBlack
                         : colour == kHintColour ? unit.text() == ui::toQString(kHintText)
                                                 : colour == kBlack && !unit.text().isEmpty();
    if (inState) {
        return {};
    }
    return QStringLiteral("unit box in no state of its rules: text \"%1\", colour %2, focus %3")
        .arg(unit.text())
        .arg(colour, 6, 16, QLatin1Char('0'))
        .arg(unit.hasFocus());
}

// The hint as the unit box shows it.
inline QString hintText() {
    return ui::toQString(kHintText);
}

// One of the window's boxes by the name the tests' rows give it: "input", "unit" or "output".
inline QWidget& boxNamed(const ui::MainWindow& window, const QString& name) {
    if (name == QLatin1String("input")) {
        return window.inputBox();
    }
    if (name == QLatin1String("unit")) {
        return window.unitBox();
    }
    return window.outputBox();
}

// The whole text of the named box, the output box's as the tool reads it.
inline QString boxText(const ui::MainWindow& window, const QString& name) {
    if (name == QLatin1String("output")) {
        return ui::toQString(textOf(window.outputBox().readText()));
    }
    return static_cast<ui::SingleLineBox&>(boxNamed(window, name)).text();
}

// Qt's drag manager: the widget under the pointer is entered once, then moved over at the enter
// point and at the drop point; a widget that turns the enter or the last move away gets no
// drop. Returns whether the drop was taken.
inline bool dragTextInto(QWidget& target, QPoint enterAt, QPoint dropAt, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(enterAt, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    Qt::DropAction action = enter.dropAction();
    bool accepted = true;
    for (const QPoint& at : {enterAt, dropAt}) {
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        move.setDropAction(action);
        QCoreApplication::sendEvent(&target, &move);
        accepted = move.isAccepted();
        action = move.dropAction();
    }
    if (!accepted) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&target, &leave);
        return false;
    }
    QDropEvent drop(dropAt, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(action);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

// The window's notices from the platform: a state asked for (a minimise, a restore) has reached
// the desktop once the platform's notice of it has come in.
class PlatformStateNotices final : public QObject {
public:
    explicit PlatformStateNotices(QWidget& window) : window_(*window.windowHandle()) {
        window_.installEventFilter(this);
    }
    ~PlatformStateNotices() override { window_.removeEventFilter(this); }
    PlatformStateNotices(const PlatformStateNotices&) = delete;
    PlatformStateNotices& operator=(const PlatformStateNotices&) = delete;

    // The state the platform last reported, or none before its first notice.
    [[nodiscard]] std::optional<Qt::WindowStates> last() const { return last_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::WindowStateChange &&
            event->spontaneous()) {
            last_ = window_.windowStates();
        }
        return false;
    }

private:
    QWindow& window_;
    std::optional<Qt::WindowStates> last_;
};

// The tool's window as the program starts it: shown, active, the input box focused.
inline std::unique_ptr<ui::MainWindow> startedWindow() {
    auto window = std::make_unique<ui::MainWindow>();
    window->start();
    if (!QTest::qWaitForWindowActive(window.get())) {
        qWarning("the main window did not become active");
    }
    return window;
}

} // namespace kelmora::testing

// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/text.h"
#include "tests/ui/picture_oracle.h"
#include "tests/ui/widget_helpers.h"
#include "ui/adapters/qt_text.h"
#include "ui/main_window.h"
#include "ui/picture_actions.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/single_line_box.h"

#include <QAccessible>
#include <QApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace kelmora;
using kelmora::testing::hintTableBreach;
using kelmora::testing::startedWindow;
using kelmora::testing::textColourOf;
using kelmora::testing::textOf;

// Edits that reach a box while it does not have the focus: a composition that the input method
// commits after the focus has gone, a screen reader's text edits, a screen reader's press of the
// convert button, and a drag that comes into a box through one of its strips. Whatever the way,
// the unit box ends in one of the states of its hint rules.

namespace {

const QString kHint = ui::toQString(kHintText);

enum class AccessibleEdit { SetValue, Replace, Insert, Delete };
enum class Leave { ByTab, ByOtherWindow };

// The picture the canvas gives now, with the given text in every ink cell.
std::string pictureWith(const ui::MainWindow& window, const QString& inkCell) {
    return kelmora::testing::expectedPicture(window.canvas(), inkCell.toStdString());
}

// A unit typed into the box and left there, or none: the box then shows the hint.
void holdUnit(ui::MainWindow& window, const QString& unit) {
    if (unit.isEmpty()) {
        return;
    }
    window.unitBox().setFocus(Qt::TabFocusReason);
    kelmora::testing::typeText(window.unitBox(), unit);
    window.inputBox().setFocus(Qt::TabFocusReason);
}

void giveInk(ui::MainWindow& window) {
    window.inputBox().setFocus(Qt::TabFocusReason);
    kelmora::testing::typeText(window.inputBox(), QStringLiteral("Hi"));
    QVERIFY(kelmora::testing::scanAreaInk(window.canvas()) > 0);
}

// Qt's drag manager: the widget under the pointer is entered once, then moved over; a widget
// that turns the enter away gets no moves and no drop. Returns whether the drop was taken.
bool dragInto(QWidget& box, QPoint enterAt, QPoint dropAt, const QString& text) {
    QMimeData mime;
    mime.setText(text);
    QDragEnterEvent enter(enterAt, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    Qt::DropAction action = enter.dropAction();
    bool accepted = true;
    for (const QPoint& at : {enterAt, dropAt}) {
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        move.setDropAction(action);
        QCoreApplication::sendEvent(&box, &move);
        accepted = move.isAccepted();
        action = move.dropAction();
    }
    if (!accepted) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&box, &leave);
        return false;
    }
    QDropEvent drop(dropAt, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(action);
    QCoreApplication::sendEvent(&box, &drop);
    return drop.isAccepted();
}

} // namespace

Q_DECLARE_METATYPE(AccessibleEdit)
Q_DECLARE_METATYPE(Leave)

class EditsWithoutFocusTest : public QObject {
    Q_OBJECT

private slots:
    // Some input methods commit a composition cut short only after the focus has gone, when the
    // focus-loss rule has already put the hint into the empty box. The commit is the user's text.
    void lateCommitLandsAsTheUsersText_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<Leave>("leave");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        QTest::newRow("empty box, left by Tab") << QString() << Leave::ByTab << "ren"
                                                << "ren" << uint(kBlack);
        QTest::newRow("empty box, another window taken")
            << QString() << Leave::ByOtherWindow << "ren"
            << "ren" << uint(kBlack);
        QTest::newRow("held unit, another window taken") << "ab" << Leave::ByOtherWindow << "人"
                                                         << "ab人" << uint(kBlack);
        QTest::newRow("composition dropped, nothing committed")
            << QString() << Leave::ByTab << "" << kHint << uint(kHintColour);
    }
    void lateCommitLandsAsTheUsersText() {
        QFETCH(QString, before);
        QFETCH(Leave, leave);
        QFETCH(QString, commit);
        QFETCH(QString, text);
        QFETCH(uint, colour);
        auto window = startedWindow();
        giveInk(*window);
        ui::SingleLineBox& unit = window->unitBox();
        unit.setFocus(Qt::TabFocusReason);
        kelmora::testing::typeText(unit, before);
        QInputMethodEvent composing(QStringLiteral("ren"), {});
        QCoreApplication::sendEvent(&unit, &composing);

        QWidget other;
        if (leave == Leave::ByTab) {
            window->convertButton().setFocus(Qt::TabFocusReason);
        } else {
            other.resize(100, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QVERIFY(!unit.hasFocus());
        QInputMethodEvent committed;
        committed.setCommitString(commit);
        QCoreApplication::sendEvent(&unit, &committed);

        QCOMPARE(unit.text(), text);
        QCOMPARE(textColourOf(unit), Colour(colour));
        const QString breach = hintTableBreach(unit);
        QVERIFY2(breach.isEmpty(), qPrintable(breach));
        window->pictureActions().convert();
        QCOMPARE(textOf(window->outputBox().readText()),
                 pictureWith(*window, text == kHint ? QStringLiteral("* ") : text));
    }

    // A screen reader edits a box through its accessible text without giving it the focus; the
    // unit box's rules run around the edit as for a visit of the focus, and the offsets the
    // reader gives count in what is left once the hint has gone.
    void accessibleEditsKeepTheHintRules_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<AccessibleEdit>("edit");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("colour");
        const auto black = uint(kBlack);
        const auto grey = uint(kHintColour);
        QTest::newRow("hint: value set") << QString() << AccessibleEdit::SetValue << 0 << 0 << "#"
                                         << "#" << black;
        QTest::newRow("hint: whole text replaced")
            << QString() << AccessibleEdit::Replace << 0 << 6 << "#"
            << "#" << black;
        QTest::newRow("hint: inserted before it")
            << QString() << AccessibleEdit::Insert << 0 << 0 << "X"
            << "X" << black;
        QTest::newRow("hint: inserted after it")
            << QString() << AccessibleEdit::Insert << 6 << 6 << "X"
            << "X" << black;
        QTest::newRow("hint: deleted")
            << QString() << AccessibleEdit::Delete << 0 << 6 << QString() << kHint << grey;
        QTest::newRow("hint: value set empty")
            << QString() << AccessibleEdit::SetValue << 0 << 0 << QString() << kHint << grey;
        QTest::newRow("unit: inserted inside") << "ab" << AccessibleEdit::Insert << 1 << 1 << "X"
                                               << "aXb" << black;
        QTest::newRow("unit: deleted")
            << "ab" << AccessibleEdit::Delete << 0 << 2 << QString() << kHint << grey;
        QTest::newRow("unit: replaced by nothing")
            << "ab" << AccessibleEdit::Replace << 0 << 2 << QString() << kHint << grey;
        QTest::newRow("unit: value set") << "ab" << AccessibleEdit::SetValue << 0 << 0 << "中"
                                         << "中" << black;
    }
    void accessibleEditsKeepTheHintRules() {
        QFETCH(QString, before);
        QFETCH(AccessibleEdit, edit);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, inserted);
        QFETCH(QString, text);
        QFETCH(uint, colour);
        auto window = startedWindow();
        giveInk(*window);
        holdUnit(*window, before);
        ui::SingleLineBox& unit = window->unitBox();
        QVERIFY(!unit.hasFocus());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&unit);
        QVERIFY(accessible);
        QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
        QVERIFY(editable);

        switch (edit) {
        case AccessibleEdit::SetValue:
            accessible->setText(QAccessible::Value, inserted);
            break;
        case AccessibleEdit::Replace:
            editable->replaceText(start, end, inserted);
            break;
        case AccessibleEdit::Insert:
            editable->insertText(start, inserted);
            break;
        case AccessibleEdit::Delete:
            editable->deleteText(start, end);
            break;
        }

        QCOMPARE(unit.text(), text);
        QCOMPARE(textColourOf(unit), Colour(colour));
        QVERIFY(!unit.hasFocus());
        QCOMPARE(QApplication::focusWidget(), &static_cast<QWidget&>(window->inputBox()));
        const QString breach = hintTableBreach(unit);
        QVERIFY2(breach.isEmpty(), qPrintable(breach));
        // What a screen reader reads back is what the box holds.
        QCOMPARE(
            accessible->textInterface()->text(0, accessible->textInterface()->characterCount()),
            text);
        window->pictureActions().convert();
        QCOMPARE(textOf(window->outputBox().readText()),
                 pictureWith(*window, text == kHint ? QStringLiteral("* ") : text));
    }

    // A screen reader's edit of the input box reaches the preview as typing does.
    void accessibleEditOfTheInputBoxIsPreviewed() {
        auto window = startedWindow();
        window->convertButton().setFocus(Qt::TabFocusReason);
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(&window->inputBox());
        QVERIFY(accessible && accessible->editableTextInterface());
        accessible->editableTextInterface()->insertText(0, QStringLiteral("Hi"));
        QCOMPARE(window->inputBox().text(), QStringLiteral("Hi"));
        QVERIFY(kelmora::testing::scanAreaInk(window->canvas()) > 0);
        QVERIFY(window->convertButton().hasFocus());
    }

    // The button's accessible press is a click: the focus goes to the button at the press, so
    // the unit box's focus-loss rule has run before the conversion, as for the mouse.
    void accessiblePressMovesTheFocusFirst_data() {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("inkCell");
        QTest::addColumn<uint>("colour");
        QTest::newRow("unit box emptied") << QString() << "* " << uint(kHintColour);
        QTest::newRow("unit box holding a unit") << "Q"
                                                 << "Q" << uint(kBlack);
    }
    void accessiblePressMovesTheFocusFirst() {
        QFETCH(QString, unit);
        QFETCH(QString, inkCell);
        QFETCH(uint, colour);
        auto window = startedWindow();
        giveInk(*window);
        window->outputBox().writeText("");
        ui::SingleLineBox& box = window->unitBox();
        box.setFocus(Qt::TabFocusReason);
        kelmora::testing::typeText(box, unit);
        QVERIFY(box.hasFocus());
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(&window->convertButton());
        QVERIFY(accessible && accessible->actionInterface());

        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

        QTRY_VERIFY(!textOf(window->outputBox().readText()).empty());
        QVERIFY(window->convertButton().hasFocus());
        QCOMPARE(textColourOf(box), Colour(colour));
        QCOMPARE(textOf(window->outputBox().readText()), pictureWith(*window, inkCell));
    }

    // A drop is taken wherever it ends in the text band, whichever way the drag came in; the
    // strips take none.
    void dropsTakenInTheBandFromEveryWay_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("enterFrom");
        QTest::addColumn<QString>("dropIn");
        QTest::addColumn<bool>("taken");
        for (const QString box : {"input", "unit"}) {
            for (const QString from : {"band", "top strip", "bottom strip"}) {
                QTest::addRow("%s: in by the %s, let go in the band", qPrintable(box),
                              qPrintable(from))
                    << box << from << "band" << true;
            }
            for (const QString in : {"top strip", "bottom strip"}) {
                QTest::addRow("%s: in by the band, let go in the %s", qPrintable(box),
                              qPrintable(in))
                    << box << "band" << in << false;
            }
        }
    }
    void dropsTakenInTheBandFromEveryWay() {
        QFETCH(QString, box);
        QFETCH(QString, enterFrom);
        QFETCH(QString, dropIn);
        QFETCH(bool, taken);
        auto window = startedWindow();
        ui::SingleLineBox& target = box == "unit" ? window->unitBox() : window->inputBox();
        window->convertButton().setFocus(Qt::TabFocusReason);
        const QString before = target.text();
        const QRect band = target.textBand();
        const auto pointIn = [&](const QString& where) {
            if (where == "top strip") {
                return QPoint(band.center().x(), band.top() / 2);
            }
            if (where == "bottom strip") {
                return QPoint(band.center().x(), (band.bottom() + target.height()) / 2);
            }
            return band.center();
        };

        QCOMPARE(dragInto(target, pointIn(enterFrom), pointIn(dropIn), QStringLiteral("DROP")),
                 taken);

        QCOMPARE(target.text(), taken ? QStringLiteral("DROP") : before);
        QCOMPARE(target.hasFocus(), taken);
        if (box == "unit") {
            const QString breach = hintTableBreach(window->unitBox());
            QVERIFY2(breach.isEmpty(), qPrintable(breach));
        }
    }
};

QTEST_MAIN(EditsWithoutFocusTest)
#include "edits_without_focus_test.moc"

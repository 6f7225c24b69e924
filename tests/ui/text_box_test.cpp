// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/widget_helpers.h"
#include "ui/adapters/qt_text.h"
#include "ui/bindings.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextDocument>
#include <memory>
#include <vector>

using namespace kelmora;
using kelmora::testing::textOf;

namespace {

// Three real boxes in a shown, active window; the line boxes log their signals.
class BoxesFixture {
public:
    BoxesFixture()
        : line(new ui::SingleLineBox(&window)), other(new ui::SingleLineBox(&window)),
          picture(new ui::MultiLineBox(&window)) {
        // The three boxes are stacked without overlap inside a 420 by 340 window: line at the top,
        // other below it, and the picture box below both.
        window.resize(420, 340);
        line->setGeometry(0, 0, 240, 50);
        line->setAlignment(Qt::AlignCenter);
        other->setGeometry(0, 60, 240, 50);
        picture->setGeometry(0, 120, 400, 200);
        for (ui::SingleLineBox* box : {line, other}) {
            box->setColours(kBlack, kWhite);
            box->setTabStop(true);
        }
        picture->setColours(kBlack, kWhite);
        picture->setTabStop(true);
        // The picture box starts with two lines of text, so every test that replaces it starts
        // from a box that is not empty.
        picture->writeText("old\r\ntext");
        // Only the line boxes are watched, so the log records their signals alone. The picture
        // box's writes never appear in it.
        watch(*line, "line");
        watch(*other, "other");
        window.show();
        window.activateWindow();
        // The window must be active before the tests run, or the focus changes they check would
        // not be delivered.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void watch(ui::SingleLineBox& box, const QString& name) {
        // Each entry starts with the box's name. The text is read when the signal arrives, so
        // "line changed:abc" also shows that the new text was already in place.
        QObject::connect(&box, &ui::SingleLineBox::contentChanged, &window, [this, &box, name] {
            log << name + " changed:" + ui::toQString(textOf(box.readText()));
        });
        QObject::connect(&box, &ui::SingleLineBox::focusGained, &window,
                         [this, name] { log << name + " got"; });
        QObject::connect(&box, &ui::SingleLineBox::focusLost, &window,
                         [this, name] { log << name + " lost"; });
    }

    QStringList log; // outlives the window, whose teardown still sends lost-focus
    QWidget window;
    ui::SingleLineBox* line;
    ui::SingleLineBox* other;
    ui::MultiLineBox* picture;
};

} // namespace

// Each slot builds its own fixture, so the log and the clipboard text are set up again for every
// test.
class TextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void readingAnEmptyBoxGivesAMissingText() {
        BoxesFixture f;
        // A box that was never written answers no value at all rather than an empty string.
        QVERIFY(!f.line->readText().has_value());
        f.line->writeText("   ");
        // Spaces count as text and are not treated as missing.
        QCOMPARE(textOf(f.line->readText()), std::string("   "));
        f.picture->writeText("");
        // Writing an empty text brings back the missing value, in the multi-line box as well.
        QVERIFY(!f.picture->readText().has_value());
    }

    void writeRaisesTextChangedOnceWithTheNewTextInPlace_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("written");
        QTest::newRow("single new text") << "a"
                                         << "输入基本单元";
        // Writing the same text again must still raise exactly one change.
        QTest::newRow("single same text") << "same"
                                          << "same";
        // An empty write logs "line changed:" with nothing after the colon.
        QTest::newRow("single empty") << "abc"
                                      << "";
    }
    void writeRaisesTextChangedOnceWithTheNewTextInPlace() {
        QFETCH(QString, before);
        QFETCH(QString, written);
        BoxesFixture f;
        f.line->writeText(before.toStdString());
        // The log is cleared after the first write, so only the write under test is counted.
        f.log.clear();

        f.line->writeText(written.toStdString());

        QCOMPARE(f.log, QStringList{"line changed:" + written});
    }

    void userChangesRaiseTextChangedOncePerChange_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("typing a letter") << "type";
        QTest::newRow("pasting a longer text") << "paste";
        QTest::newRow("cutting the selection") << "cut";
        QTest::newRow("deleting a character") << "backspace";
        QTest::newRow("undoing") << "undo";
    }
    void userChangesRaiseTextChangedOncePerChange() {
        QFETCH(QString, action);
        BoxesFixture f;
        f.line->setFocus();
        // The box first holds "ab" with the caret at its end, so each action below starts from a
        // known text.
        QTest::keyClicks(f.line, "ab");
        QApplication::clipboard()->setText("中国 text");
        f.log.clear();

        QString expected;
        if (action == "type") {
            QTest::keyClick(f.line, Qt::Key_C);
            expected = "abc";
        } else if (action == "paste") {
            QTest::keyClick(f.line, Qt::Key_V, Qt::ControlModifier);
            // The paste lands at the caret, after "ab".
            expected = "ab中国 text";
        } else if (action == "cut") {
            QTest::keyClick(f.line, Qt::Key_A, Qt::ControlModifier);
            // Select all followed by cut leaves the box empty.
            QTest::keyClick(f.line, Qt::Key_X, Qt::ControlModifier);
            expected = "";
        } else if (action == "backspace") {
            QTest::keyClick(f.line, Qt::Key_Backspace);
            expected = "a";
        } else {
            QTest::keyClick(f.line, Qt::Key_Z, Qt::ControlModifier);
            // The result of undo is taken from the box. It must differ from "ab" so that the undo
            // really changed something.
            expected = f.line->text();
            QVERIFY(expected != "ab");
        }

        // Exactly one entry is expected, so each user action raises the change once.
        QCOMPARE(f.log, QStringList{"line changed:" + expected});
    }

    void writingTheColourChangesNothingElse() {
        BoxesFixture f;
        f.line->setFocus();
        f.line->writeText("keep this");
        f.line->setSelection(1, 3);
        f.log.clear();

        f.line->writeTextColour(kHintColour);

        // kHintColour must show up as 0xC0 grey in the text role only. The background, the text,
        // the selection and the log must all stay as they were.
        QCOMPARE(f.line->palette().color(QPalette::Active, QPalette::Text),
                 QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(f.line->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
        QCOMPARE(textOf(f.line->readText()), std::string("keep this"));
        QCOMPARE(f.line->selectionStart(), 1);
        QCOMPARE(f.line->selectionLength(), 3);
        QVERIFY(f.log.isEmpty());
    }

    // A conversion's picture, given to the output box cell by cell as the conversion makes it.
    void aPictureReplacesTheTextWhateverIsSelected_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("appends");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("lines");
        // The six appends join into two lines that each end in CR LF. The document counts 3 blocks
        // because the final line break leaves an empty last block.
        QTest::newRow("cells and line ends")
            << "select me" << QStringList{"* ", "  ", "\r\n", "  ", "* ", "\r\n"}
            << "*   \r\n  * \r\n"
            << 3;
        QTest::newRow("chinese unit") << "中" << QStringList{"国", "国"} << "国国" << 1;
        // A lone line feed does not start a new block, so the box still holds one line.
        QTest::newRow("lone line feed in a unit") << "a" << QStringList{"\nb"} << "\nb" << 1;
        // With no appends the box ends empty, with one block.
        QTest::newRow("empty picture") << "same" << QStringList{} << "" << 1;
        QTest::newRow("into an empty box") << "" << QStringList{"* "} << "* " << 1;
        // Longer than one piece of the write: the pieces join without a gap or a repeat.
        const QString longCell = QString(999, QLatin1Char('x')) + QChar(0x4E2D);
        QTest::newRow("picture of many pieces")
            << "old" << QStringList(200, longCell) << longCell.repeated(200) << 1;
    }
    void aPictureReplacesTheTextWhateverIsSelected() {
        QFETCH(QString, before);
        QFETCH(QStringList, appends);
        QFETCH(QString, after);
        QFETCH(int, lines);
        BoxesFixture f;
        f.picture->setFocus();
        f.picture->writeText(before.toStdString());
        // The first character is selected before the picture is written, so the write must replace
        // the text whatever the selection is.
        QTextCursor selection = f.picture->textCursor();
        selection.setPosition(0);
        selection.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        f.picture->setTextCursor(selection);

        // The sink is used in a fixed order: clear, then each append, then finish.
        ui::BoxPictureSink picture(*f.picture);
        picture.clear();
        for (const QString& cell : appends) {
            picture.append(cell.toStdString());
        }
        picture.finish();

        QCOMPARE(textOf(f.picture->readText()), after.toStdString());
        QCOMPARE(f.picture->document()->blockCount(), lines);
        // After finish, the caret sits at the end with nothing selected.
        const QTextCursor caret = f.picture->textCursor();
        QVERIFY(!caret.hasSelection());
        QVERIFY(caret.atEnd());
    }

    // A conversion leaves nothing for the user's undo to take back, neither the picture nor what
    // was typed before it.
    void aPictureIsNotUndone() {
        BoxesFixture f;
        f.picture->setFocus();
        // Typing "!" at the end leaves an undo step from before the conversion.
        QTest::keyClick(f.picture, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(f.picture, "!");
        ui::BoxPictureSink picture(*f.picture);
        picture.clear();
        picture.append("ta");
        picture.append("il");
        picture.finish();

        // The undo must bring back neither the typed "!" nor the old text, so "tail" stays.
        QTest::keyClick(f.picture, Qt::Key_Z, Qt::ControlModifier);

        QCOMPARE(textOf(f.picture->readText()), std::string("tail"));
    }

    void enterInTheOutputBoxIsALineBreak() {
        BoxesFixture f;
        f.picture->setFocus();
        f.picture->writeText("ab");
        QTest::keyClick(f.picture, Qt::Key_End, Qt::ControlModifier);
        f.log.clear();

        QTest::keyClick(f.picture, Qt::Key_Return);

        // Return reads back as CR LF, giving "ab\r\n".
        QCOMPARE(textOf(f.picture->readText()), std::string("ab\r\n"));
    }

    void lostFocusIsHandledBeforeGotFocus_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click in the text band") << "click";
        QTest::newRow("programmatic move") << "setFocus";
    }
    void lostFocusIsHandledBeforeGotFocus() {
        QFETCH(QString, how);
        BoxesFixture f;
        f.line->setFocus();
        // QTRY_VERIFY waits for the focus to actually arrive before the log is cleared.
        QTRY_VERIFY(f.line->hasFocus());
        f.log.clear();

        if (how == "click") {
            kelmora::testing::clickInTextBand(*f.other);
        } else {
            f.other->setFocus(Qt::TabFocusReason);
        }

        // Whether the focus moves by a click or by setFocus, the old box must report its loss
        // before the new box reports its gain.
        QCOMPARE(f.log, (QStringList{"line lost", "other got"}));
    }

    void pressesOutsideTheTextBandDoNotTakeTheFocus_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("takesFocus");
        // y values of 3 and 46 lie inside the 50-pixel-high box but outside its text band, and 25
        // lies in the band's centre.
        QTest::newRow("top strip") << 3 << false;
        QTest::newRow("bottom strip") << 46 << false;
        QTest::newRow("band centre") << 25 << true;
    }
    void pressesOutsideTheTextBandDoNotTakeTheFocus() {
        QFETCH(int, y);
        QFETCH(bool, takesFocus);
        BoxesFixture f;
        f.other->setFocus();
        QTRY_VERIFY(f.other->hasFocus());
        f.log.clear();

        // The click is at x 120, the middle of the 240-pixel-wide box, so only y decides whether
        // it falls in the band.
        QTest::mouseClick(f.line, Qt::LeftButton, Qt::NoModifier, QPoint(120, y));

        QCOMPARE(f.line->hasFocus(), takesFocus);
        // When the focus does not move, neither box may log anything.
        QCOMPARE(f.log.isEmpty(), !takesFocus);
    }
};

// QTEST_MAIN creates the application object, which gives the tests their clipboard and focus
// handling.
QTEST_MAIN(TextBoxTest)
#include "text_box_test.moc"

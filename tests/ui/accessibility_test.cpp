// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/widget_helpers.h"
#include "ui/adapters/qt_text.h"
#include "ui/form/form.h"
#include "ui/main_window.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QAccessible>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <vector>

using namespace kelmora;
using testing::startedWindow;

namespace {

QAccessibleInterface* accessibleOf(QObject& object) {
    return QAccessible::queryAccessibleInterface(&object);
}

// A run of columns (or rows) holding ink, inclusive, as seen on the rendered widget.
struct InkRun {
    int first;
    int last;
};

// Black text and the unit box's grey hint alike; not the white box.
bool isInk(QRgb pixel) {
    return qGray(pixel) < 224;
}

// The runs of ink columns between two rows of an image, left to right, from a column on.
std::vector<InkRun> inkColumns(const QImage& image, int top, int bottom, int left = 0,
                               int right = -1) {
    std::vector<InkRun> runs;
    bool inRun = false;
    const int last = right < 0 ? image.width() - 1 : std::min(right, image.width() - 1);
    for (int x = std::max(left, 0); x <= last; ++x) {
        bool ink = false;
        for (int y = std::max(top, 0); y <= std::min(bottom, image.height() - 1) && !ink; ++y) {
            ink = isInk(image.pixel(x, y));
        }
        if (ink && !inRun) {
            runs.push_back({x, x});
        } else if (ink) {
            runs.back().last = x;
        }
        inRun = ink;
    }
    return runs;
}

// The rows that hold ink between two columns, inside the widget's frame.
InkRun inkRows(const QImage& image, int left, int right) {
    constexpr int kFrame = 2;
    InkRun rows{image.height(), -1};
    for (int y = kFrame; y < image.height() - kFrame; ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, image.width() - 1); ++x) {
            if (isInk(image.pixel(x, y))) {
                rows.first = std::min(rows.first, y);
                rows.last = std::max(rows.last, y);
            }
        }
    }
    return rows;
}

// What a magnifier or a screen reader's mouse review relies on: the rectangle reported for each
// character holds the ink drawn for it, within 2 px, and a point on that ink names the character.
// Characters are told apart by the spaces between them, so each run of ink is one character.
QString extentBreach(QWidget& box, const QString& text, const QRect& rows) {
    QAccessibleInterface* accessible = accessibleOf(box);
    QAccessibleTextInterface* textInterface = accessible->textInterface();
    const QImage shot = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<int> glyphs;
    for (int i = 0; i < text.size(); ++i) {
        if (!text.at(i).isSpace()) {
            glyphs.push_back(i);
        }
    }
    // Inside the frame only.
    const std::vector<InkRun> runs =
        inkColumns(shot, rows.top(), rows.bottom(), rows.left() + 1, rows.right() - 1);
    if (runs.size() != glyphs.size()) {
        return QStringLiteral("%1 runs of ink for %2 characters")
            .arg(runs.size())
            .arg(glyphs.size());
    }
    constexpr int kTolerance = 2;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const int offset = glyphs[k];
        const QRect global = textInterface->characterRect(offset);
        const QRect reported(box.mapFromGlobal(global.topLeft()), global.size());
        const InkRun columns = runs[k];
        const InkRun inkTopBottom = inkRows(shot, columns.first, columns.last);
        if (columns.first < reported.left() - kTolerance ||
            columns.last > reported.right() + kTolerance ||
            inkTopBottom.first < reported.top() - kTolerance ||
            inkTopBottom.last > reported.bottom() + kTolerance) {
            return QStringLiteral("'%1' drawn at x %2-%3, y %4-%5, reported at x %6-%7, y %8-%9")
                .arg(text.at(offset))
                .arg(columns.first)
                .arg(columns.last)
                .arg(inkTopBottom.first)
                .arg(inkTopBottom.last)
                .arg(reported.left())
                .arg(reported.right())
                .arg(reported.top())
                .arg(reported.bottom());
        }
        const QPoint onInk((columns.first + columns.last) / 2,
                           (inkTopBottom.first + inkTopBottom.last) / 2);
        const int named = textInterface->offsetAtPoint(box.mapToGlobal(onInk));
        if (named != offset) {
            return QStringLiteral("the point on '%1' names offset %2, not %3")
                .arg(text.at(offset))
                .arg(named)
                .arg(offset);
        }
    }
    return {};
}

} // namespace

// A screen reader learns what a control is only from its accessible name and description; it
// reads them through the accessibility interface, so that is where they are checked.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void everyControlIsNamedAndDescribed() {
        ui::MainWindow window;
        window.start();
        QSet<QString> names;
        int controls = 0;
        for (const ui::FormEntry& entry : ui::form()) {
            if (entry.kind == ui::ControlKind::MainWindow) {
                continue;
            }
            ++controls;
            const QString formName = ui::toQString(entry.formName);
            auto* widget = window.findChild<QWidget*>(formName, Qt::FindDirectChildrenOnly);
            QVERIFY2(widget, qPrintable(formName));
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY2(accessible, qPrintable(formName));
            const QString name = accessible->text(QAccessible::Name);
            const QString description = accessible->text(QAccessible::Description);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(formName + " has no accessible name"));
            QVERIFY2(!description.trimmed().isEmpty(),
                     qPrintable(formName + " has no accessible description"));
            QVERIFY2(description != name, qPrintable(formName + " is described by its name"));
            names.insert(name);
        }
        // Two controls announced alike could not be told apart.
        QCOMPARE(names.size(), controls);
    }

    // A screen reader names the window by its title, lists the controls in the order they are
    // read and tabbed through, and follows the button to what it changes.
    void theTreeSaysWhatTheWindowIs() {
        const auto window = startedWindow();
        QAccessibleInterface* frame = accessibleOf(*window);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Kelmora 1.0"));

        const QList<QWidget*> readingOrder{&window->inputBox(), &window->convertButton(),
                                           &window->unitBox(), &window->canvas(),
                                           &window->outputBox()};
        for (int i = 0; i < readingOrder.size(); ++i) {
            QAccessibleInterface* child = frame->child(i);
            QVERIFY2(child, qPrintable(QStringLiteral("no child %1").arg(i)));
            QCOMPARE(child->object(), readingOrder[i]);
            QCOMPARE(frame->indexOfChild(child), i);
        }

        QAccessibleInterface* button = accessibleOf(window->convertButton());
        QAccessibleInterface* output = accessibleOf(window->outputBox());
        const auto controlled = button->relations(QAccessible::Controlled);
        QCOMPARE(controlled.size(), 1);
        QCOMPARE(controlled.first().first->object(), &window->outputBox());
        QCOMPARE(output->role(), QAccessible::EditableText);
        QVERIFY(output->state().multiLine);
    }

    void thePreviewIsAnImageThatSaysWhatItShows() {
        const auto window = startedWindow();
        QAccessibleInterface* preview = accessibleOf(window->canvas());
        QCOMPARE(preview->role(), QAccessible::Graphic);
        QVERIFY(preview->text(QAccessible::Description).contains(QStringLiteral("空白")));
        testing::typeText(window->inputBox(), QStringLiteral("Hi中国"));
        const QString described = preview->text(QAccessible::Description);
        QVERIFY2(described.contains(QStringLiteral("Hi中国")), qPrintable(described));
        QVERIFY(!described.contains(QStringLiteral("空白")));
        window->inputBox().clear();
        QVERIFY(preview->text(QAccessible::Description).contains(QStringLiteral("空白")));
    }

    // Nothing on screen says that the picture was written; the window's tree holds a
    // notification that says it, shown each time.
    void aConversionIsToldAsANotification() {
        const auto window = startedWindow();
        QAccessibleInterface* frame = accessibleOf(*window);
        const auto notification = [frame]() -> QAccessibleInterface* {
            for (int i = 0; i < frame->childCount(); ++i) {
                if (frame->child(i)->role() == QAccessible::Notification) {
                    return frame->child(i);
                }
            }
            return nullptr;
        };
        QVERIFY(notification());
        QVERIFY(notification()->state().invisible);
        window->convertButton().click();
        QVERIFY(!notification()->state().invisible);
        QVERIFY2(notification()->text(QAccessible::Name).contains(QStringLiteral("15 行")),
                 qPrintable(notification()->text(QAccessible::Name)));
        QCOMPARE(notification()->parent()->object(), window.get());
    }

    void characterExtentsAreWhereTheGlyphsAre_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("input box, centred") << "input"
                                            << "i   W   中";
        QTest::newRow("input box, one letter") << "input"
                                               << "H";
        QTest::newRow("unit box, centred") << "unit"
                                           << "# 中";
        QTest::newRow("input box, scrolled")
            << "input" << (QString(60, QLatin1Char(' ')) + "i   W   中");
    }

    void characterExtentsAreWhereTheGlyphsAre() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        const auto window = startedWindow();
        ui::SingleLineBox& line = box == "input" ? window->inputBox() : window->unitBox();
        line.setText(text);
        line.setCursorPosition(int(text.size()));
        window->convertButton().setFocus(); // no caret in the picture
        const QString breach = extentBreach(line, text, line.textBand());
        QVERIFY2(breach.isEmpty(), qPrintable(breach));
    }

    // Every row of the output box, also after it scrolled down to the end of a long text.
    void outputBoxExtentsFollowEveryRow_data() {
        QTest::addColumn<int>("lines");
        QTest::newRow("the top rows") << 6;
        QTest::newRow("scrolled to the end") << 60;
    }

    void outputBoxExtentsFollowEveryRow() {
        QFETCH(int, lines);
        const auto window = startedWindow();
        ui::MultiLineBox& output = window->outputBox();
        QStringList picture;
        for (int i = 0; i < lines; ++i) {
            // Two marks in other columns on each row.
            picture << QString(2 * (i % 20), QLatin1Char(' ')) + QStringLiteral("#") +
                           QString(10, QLatin1Char(' ')) + QStringLiteral("中");
        }
        output.writeText(picture.join(QStringLiteral("\r\n")).toStdString());
        output.moveCursor(QTextCursor::End);
        output.ensureCursorVisible();
        QCoreApplication::processEvents();

        QAccessibleTextInterface* text = accessibleOf(output)->textInterface();
        const QImage shot = output.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto reported = [&](int offset) {
            const QRect global = text->characterRect(offset);
            return QRect(output.mapFromGlobal(global.topLeft()), global.size());
        };
        int rowsInView = 0;
        for (int line = 0, lineStart = 0; line < lines;
             lineStart += int(picture[line].size()) + 1, ++line) {
            const int marks[2] = {lineStart + int(picture[line].indexOf(QLatin1Char('#'))),
                                  lineStart + int(picture[line].indexOf(QStringLiteral("中")))};
            const QRect row = reported(marks[0]);
            if (!output.viewport()->geometry().contains(row)) {
                continue; // scrolled out of view
            }
            ++rowsInView;
            const QRect inside = output.viewport()->geometry();
            const std::vector<InkRun> runs =
                inkColumns(shot, row.top() + 1, row.bottom() - 1, inside.left(), inside.right());
            QVERIFY2(
                runs.size() == 2,
                qPrintable(QStringLiteral("row %1: %2 runs of ink").arg(line).arg(runs.size())));
            for (int k = 0; k < 2; ++k) {
                const InkRun ink = runs[std::size_t(k)];
                const QRect rect = reported(marks[k]);
                const QString where =
                    QStringLiteral("row %1 mark %2 drawn at x %3-%4, reported at x %5-%6, y %7")
                        .arg(line)
                        .arg(k)
                        .arg(ink.first)
                        .arg(ink.last)
                        .arg(rect.left())
                        .arg(rect.right())
                        .arg(rect.top());
                QVERIFY2(ink.first >= rect.left() - 2 && ink.last <= rect.right() + 2 &&
                             rect.top() == row.top(),
                         qPrintable(where));
                const QPoint onInk((ink.first + ink.last) / 2, rect.center().y());
                QCOMPARE(text->offsetAtPoint(output.mapToGlobal(onInk)), marks[k]);
            }
        }
        QVERIFY2(rowsInView >= 5, qPrintable(QStringLiteral("%1 rows in view").arg(rowsInView)));
    }

    // Lines as drawn, for a screen reader's Up and Down.
    void outputBoxLinesAreItsRows() {
        const auto window = startedWindow();
        ui::MultiLineBox& output = window->outputBox();
        output.writeText("ab\r\ncd\r\nef\r\n");
        QAccessibleTextInterface* text = accessibleOf(output)->textInterface();
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(4, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("cd\n"));
        QCOMPARE(start, 3);
        QCOMPARE(end, 6);
        QCOMPARE(text->textBeforeOffset(4, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("ab\n"));
        QCOMPARE(text->textAfterOffset(4, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("ef\n"));
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("ab\ncd\nef\n"));
    }

    // The focus shows on each control's frame, in a light, a dark and a high-contrast theme; the
    // inside of the output box, and so every cell of the picture, is drawn alike.
    void theFocusShowsBeyondTheCaret_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("theme");
        for (const char* control : {"input", "button", "unit", "output"}) {
            for (const char* theme : {"light", "dark", "high contrast"}) {
                QTest::addRow("%s, %s", control, theme) << control << theme;
            }
        }
    }

    void theFocusShowsBeyondTheCaret() {
        QFETCH(QString, control);
        QFETCH(QString, theme);
        const QPalette saved = QApplication::palette();
        QPalette palette = saved;
        if (theme == "dark") {
            palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
            palette.setColor(QPalette::Button, QColor(0x40, 0x40, 0x40));
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::ButtonText, Qt::white);
            palette.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        } else if (theme == "high contrast") {
            palette.setColor(QPalette::Window, Qt::black);
            palette.setColor(QPalette::Button, Qt::black);
            palette.setColor(QPalette::WindowText, Qt::white);
            palette.setColor(QPalette::ButtonText, Qt::white);
            palette.setColor(QPalette::Highlight, Qt::yellow);
        }
        QApplication::setPalette(palette);
        const auto window = startedWindow();
        QWidget* widget = control == "input"    ? static_cast<QWidget*>(&window->inputBox())
                          : control == "button" ? static_cast<QWidget*>(&window->convertButton())
                          : control == "unit"   ? static_cast<QWidget*>(&window->unitBox())
                                                : static_cast<QWidget*>(&window->outputBox());
        // No caret, which shows focus only where the user already looks.
        window->outputBox().setCursorWidth(0);
        // The focus arrives by the keyboard, as it does for a user who needs to see it.
        QTRY_VERIFY(window->inputBox().hasFocus());
        for (int tabs = 0; !widget->hasFocus() && tabs < 4; ++tabs) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QVERIFY(widget->hasFocus());
        const QImage focused = widget->grab().toImage();
        QTest::keyClick(widget, Qt::Key_Tab);
        QVERIFY(!widget->hasFocus());
        const QImage unfocused = widget->grab().toImage();
        QApplication::setPalette(saved);

        // The outermost two pixels all round: the frame.
        int changed = 0;
        int ring = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                const bool onFrame =
                    x < 2 || y < 2 || x >= focused.width() - 2 || y >= focused.height() - 2;
                if (!onFrame) {
                    continue;
                }
                ++ring;
                changed += focused.pixel(x, y) != unfocused.pixel(x, y) ? 1 : 0;
            }
        }
        QVERIFY2(changed * 2 > ring,
                 qPrintable(QStringLiteral("%1 of %2 frame pixels change with the focus")
                                .arg(changed)
                                .arg(ring)));
        if (widget == &window->outputBox()) {
            // Inside the ring, the document's margin and text: drawn alike.
            const QRect inside = window->outputBox().viewport()->geometry().adjusted(1, 1, -1, -1);
            QCOMPARE(focused.copy(inside), unfocused.copy(inside));
        }
    }

    // The menu key of every desktop: Shift+F10 opens the focused box's context menu.
    void shiftF10OpensTheContextMenu_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("input box") << "input";
        QTest::newRow("unit box") << "unit";
        QTest::newRow("output box") << "output";
    }

    void shiftF10OpensTheContextMenu() {
        QFETCH(QString, box);
        const auto window = startedWindow();
        QWidget* widget = box == "input"  ? static_cast<QWidget*>(&window->inputBox())
                          : box == "unit" ? static_cast<QWidget*>(&window->unitBox())
                                          : static_cast<QWidget*>(&window->outputBox());
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
        QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
        // The boxes pop their menus up without a loop of their own.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()), 2000);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(!menu->actions().isEmpty());
        menu->close();
        QVERIFY(window->isVisible()); // no key closed the window on the way
    }

    // A size no screen has, asked for by a script, is not painted.
    void theWindowHasALargestSize() {
        const auto window = startedWindow();
        const QSize largest = window->maximumSize();
        QVERIFY2(largest.width() <= 8192 && largest.height() <= 8192,
                 qPrintable(QStringLiteral("%1 x %2").arg(largest.width()).arg(largest.height())));
        QVERIFY(largest.width() >= 640 && largest.height() >= 480);
        window->resize(32767, 32767);
        QVERIFY(window->width() <= largest.width() && window->height() <= largest.height());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

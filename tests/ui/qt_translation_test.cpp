// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/adapters/qt_text.h"
#include "ui/form/form.h"
#include "ui/main_window.h"
#include "ui/platform/qt_translation.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/single_line_box.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace kelmora;

namespace {

// The entries of a text box's edit menu in Qt's order, without their shortcuts.
const QHash<QString, QStringList>& editMenus() {
    // These are the expected menu texts for each locale the tests use, including the two LANG
    // values CTest sets. The table is built once and shared by every test.
    static const QHash<QString, QStringList> menus{
        {QStringLiteral("zh_CN"),
         {"撤消(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}},
        {QStringLiteral("en_US"),
         {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}},
        {QStringLiteral("ar_EG"), {"&تراجع", "أ&عد", "&قصّ", "ا&نسخ", "أل&صق", "احذف", "حدّد الكلّ"}},
    };
    return menus;
}

// Separators are skipped, and the text after the first tab is cut off, so "&Copy\tCtrl+C" becomes
// "&Copy".
QStringList entriesOf(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            entries.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    return entries;
}

QStringList lineEditMenu(QLineEdit& box) {
    // The caller owns the menu that createStandardContextMenu returns. The unique_ptr deletes it
    // once its entries have been read.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    return entriesOf(*menu);
}

QStringList plainTextEditMenu(QPlainTextEdit& box) {
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    return entriesOf(*menu);
}

QString formText(std::string_view formName) {
    return ui::toQString(ui::formEntry(formName).text);
}

// A box with no text reads as an empty string, so it compares equal to an empty form text.
template <class Box> QString boxText(Box& box) {
    const Text text = box.readText();
    return ui::toQString(text ? *text : std::string());
}

} // namespace

// Qt's own strings follow the user's language; the tool's own strings are the form's, always.
class QtTranslationTest : public QObject {
    Q_OBJECT

private slots:
    void editMenusSpeakTheLocalesLanguage_data() {
        QTest::addColumn<QString>("locale");
        // Qt's English needs no translation: its English file holds none.
        QTest::addColumn<bool>("translated");
        QTest::newRow("zh_CN") << "zh_CN" << true;
        QTest::newRow("en_US") << "en_US" << false;
        QTest::newRow("ar_EG") << "ar_EG" << true;
    }

    void editMenusSpeakTheLocalesLanguage() {
        QFETCH(QString, locale);
        QFETCH(bool, translated);
        // The translation is made before the window, so Qt's strings are already in the chosen
        // language when the boxes create their menus. installed tells whether a translation was
        // actually loaded.
        const ui::QtTranslation translation{QLocale(locale)};
        QCOMPARE(translation.installed(), translated);
        ui::MainWindow window;
        window.start();
        const QStringList& expected = editMenus().value(locale);
        // The two single-line boxes and the output box must all show the same list for the locale.
        QCOMPARE(lineEditMenu(window.inputBox()), expected);
        QCOMPARE(lineEditMenu(window.unitBox()), expected);
        QCOMPARE(plainTextEditMenu(window.outputBox()), expected);
    }

    // No QtTranslation is made here, so Qt falls back to its built-in English.
    void withoutTranslationQtSpeaksEnglish() {
        ui::MainWindow window;
        window.start();
        QCOMPARE(lineEditMenu(window.inputBox()), editMenus().value("en_US"));
        QCOMPARE(plainTextEditMenu(window.outputBox()), editMenus().value("en_US"));
    }

    // The same three locales are used, but this test ignores the translated column.
    void formKeepsItsOwnTextsAndPlaces_data() { editMenusSpeakTheLocalesLanguage_data(); }

    void formKeepsItsOwnTextsAndPlaces() {
        QFETCH(QString, locale);
        const ui::QtTranslation translation{QLocale(locale)};
        ui::MainWindow window;
        window.start();
        // A right-to-left language would otherwise mirror the window and right-align the boxes.
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        // The application's direction and the window's own direction must both stay left-to-right.
        QCOMPARE(window.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(window.windowTitle(), ui::toQString(ui::mainWindowEntry().text));
        QCOMPARE(window.convertButton().text(), formText(ui::kConvertButtonName));
        QCOMPARE(boxText(window.inputBox()), formText(ui::kInputBoxName));
        QCOMPARE(boxText(window.unitBox()), formText(ui::kUnitBoxName));
        QCOMPARE(boxText(window.outputBox()), formText(ui::kOutputBoxName));
        // Every control except the main window is looked up by its form name. Its accessible name
        // and left edge are compared for every control, and its full geometry for every control
        // except the output box.
        for (const ui::FormEntry& entry : ui::form()) {
            if (entry.kind == ui::ControlKind::MainWindow) {
                continue;
            }
            auto* control = window.findChild<QWidget*>(ui::toQString(entry.formName));
            QVERIFY(control);
            QCOMPARE(control->accessibleName(), ui::toQString(entry.accessibleName));
            QCOMPARE(control->x(), entry.left);
            if (entry.formName != ui::kOutputBoxName) { // laid out by the window's size
                QCOMPARE(control->geometry(),
                         QRect(entry.left, entry.top, entry.width, entry.height));
            }
        }
    }

    // CTest runs this binary under LANG=zh_CN.UTF-8 and LANG=en_US.UTF-8, with LC_ALL,
    // LC_MESSAGES and LANGUAGE unset: the language comes from where the program reads it.
    void userLocaleChoosesTheLanguage() {
        const QString lang = qEnvironmentVariable("LANG");
        // A LANG of "zh_CN.UTF-8" gives the locale "zh_CN". QLocale::system must agree with it,
        // which shows that the locale really comes from the environment.
        const QString locale = lang.section(QLatin1Char('.'), 0, 0);
        QVERIFY2(editMenus().contains(locale), qPrintable("no menu known for LANG=" + lang));
        QCOMPARE(QLocale::system().name(), locale);
        // The translation is built without a locale, and the menus must still come out in LANG's
        // language.
        const ui::QtTranslation translation;
        ui::MainWindow window;
        window.start();
        QCOMPARE(lineEditMenu(window.inputBox()), editMenus().value(locale));
        QCOMPARE(plainTextEditMenu(window.outputBox()), editMenus().value(locale));
    }
};

// QTEST_MAIN creates the application object before the slots run.
QTEST_MAIN(QtTranslationTest)
#include "qt_translation_test.moc"

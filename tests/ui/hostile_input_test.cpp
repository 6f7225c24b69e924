// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts no one would type on purpose, put in through the real widgets: each case checks what the
// window made of them, not only that it survived.
#include "core/conversion.h"
#include "core/text.h"
#include "tests/ui/picture_oracle.h"
#include "tests/ui/widget_helpers.h"
#include "ui/bindings.h"
#include "ui/main_window.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>

using kelmora::kDefaultUnit;
using kelmora::kHintText;
using kelmora::kScanColumns;
using kelmora::kScanRows;
using kelmora::Text;
using kelmora::ui::MainWindow;

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

QString repeatedTo(const QString& pattern, qsizetype length) {
    QString text;
    while (text.size() < length) {
        text += pattern;
    }
    text.truncate(length);
    return text;
}

using kelmora::testing::typeText;

using kelmora::testing::canvasImage;
using kelmora::testing::canvasInk;
using kelmora::testing::pictureInk;
using kelmora::testing::scanAreaInk;

} // namespace

class HostileInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void longPasteShowsItsBeginning_data();
    void longPasteShowsItsBeginning();
    void longUnitFillsEveryInkCell();
    void unitTooLongForTheBoxIsRefusedWhole_data();
    void unitTooLongForTheBoxIsRefusedWhole();
    void unusualUnitsAreAppendedUnchanged_data();
    void unusualUnitsAreAppendedUnchanged();
    void rightToLeftInputLeavesInk_data();
    void rightToLeftInputLeavesInk();

private:
    void convertWith(const QString& input, const std::string& unit);

    std::unique_ptr<MainWindow> window_;
};

void HostileInputTest::init() {
    window_ = std::make_unique<MainWindow>();
    window_->start();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void HostileInputTest::cleanup() {
    window_.reset();
}

// Types the input as keys, puts the unit in as the tool would, and presses the button.
void HostileInputTest::convertWith(const QString& input, const std::string& unit) {
    window_->inputBox().setFocus(Qt::OtherFocusReason);
    typeText(window_->inputBox(), input);
    QCOMPARE(window_->inputBox().text(), input);
    window_->unitBox().writeText(unit);
    QCOMPARE(kelmora::testing::textOf(window_->unitBox().readText()), unit);
    QTest::mouseClick(&window_->convertButton(), Qt::LeftButton);
}

void HostileInputTest::longPasteShowsItsBeginning_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("latin") << QStringLiteral("Kelmora ");
    QTest::newRow("chinese") << QStringLiteral("开始转换输入基本单元");
    QTest::newRow("combining marks") << QStringLiteral("e\u0301a\u0308\u0323o\u0302\u0303");
    QTest::newRow("emoji") << QStringLiteral(
        "\U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467");
}

void HostileInputTest::longPasteShowsItsBeginning() {
    QFETCH(QString, pattern);
    const QString pasted = repeatedTo(pattern, 100'000);
    QGuiApplication::clipboard()->setText(pasted);
    window_->inputBox().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&window_->inputBox(), Qt::Key_V, Qt::ControlModifier);

    // Nothing of the paste is dropped, and the preview shows exactly its beginning.
    QCOMPARE(window_->inputBox().text().size(), pasted.size());
    QVERIFY(window_->inputBox().text() == pasted);
    QVERIFY(scanAreaInk(window_->canvas()) > 0);
    const QString difference = kelmora::testing::firstDifference(
        canvasImage(window_->canvas()),
        kelmora::testing::plainPreview(pasted.left(400), window_->canvas().drawingAreaSize()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void HostileInputTest::longUnitFillsEveryInkCell() {
    const std::string unit = utf8(repeatedTo(QStringLiteral("x中y"), 10'000));
    convertWith(QStringLiteral("Hi中国"), unit);

    const Text picture = window_->outputBox().readText();
    QVERIFY(picture.has_value());
    const int ink = scanAreaInk(window_->canvas());
    QVERIFY(ink > 0);
    QCOMPARE(picture->size(), 2 * (750 - static_cast<std::size_t>(ink)) +
                                  unit.size() * static_cast<std::size_t>(ink) + 15 * 2);
    QCOMPARE(pictureInk(*picture, unit), canvasInk(window_->canvas()));
}

// A picture the output box cannot hold is not attempted: the box says so in one line, and the
// unit the user typed stays in the unit box. Every cell ink, so the picture's length is known.
void HostileInputTest::unitTooLongForTheBoxIsRefusedWhole_data() {
    QTest::addColumn<qsizetype>("unitLength");
    QTest::addColumn<bool>("fits");
    constexpr qsizetype kCells = qsizetype{kScanColumns} * kScanRows;
    constexpr qsizetype kLongest =
        (kelmora::ui::BoxPictureSink::kCapacity - 2 * kScanRows) / kCells;
    QTest::newRow("longest that fits") << kLongest << true;
    QTest::newRow("one character more") << kLongest + 1 << false;
    QTest::newRow("a million characters") << qsizetype{1'000'000} << false;
}

void HostileInputTest::unitTooLongForTheBoxIsRefusedWhole() {
    QFETCH(qsizetype, unitLength);
    QFETCH(bool, fits);
    const std::string unit(static_cast<std::size_t>(unitLength), 'x');
    convertWith(QString(QStringLiteral("█")).repeated(10), unit);
    QCOMPARE(scanAreaInk(window_->canvas()), kScanColumns * kScanRows);

    const Text picture = window_->outputBox().readText();
    QVERIFY(picture.has_value());
    if (fits) {
        QCOMPARE(pictureInk(*picture, unit), canvasInk(window_->canvas()));
    } else {
        const std::string notice = kelmora::ui::BoxPictureSink::pictureTooLargeNotice();
        QCOMPARE(*picture, notice);
        QVERIFY(notice.find(std::to_string(kelmora::ui::BoxPictureSink::kCapacity)) !=
                std::string::npos);
        QVERIFY(notice.find('\n') == std::string::npos);
    }
    QVERIFY(kelmora::testing::textOf(window_->unitBox().readText()) == unit);
}

// Every unit comes back whole, whichever characters the box's document would take for a line
// break (CR alone, U+2028, U+2029, its frame marks U+FDD0 and U+FDD1), put in as the tool writes
// it and as a user pastes it; a copy out of the output box gives it too.
void HostileInputTest::unusualUnitsAreAppendedUnchanged_data() {
    QTest::addColumn<QString>("unit");
    QTest::addColumn<bool>("pasted");
    QString controls;
    for (char16_t code = 1; code < 0x20; ++code) {
        if (code != u'\r' && code != u'\n') {
            controls += QChar(code);
        }
    }
    const QList<std::pair<const char*, QString>> units = {
        {"CR LF", QStringLiteral("a\r\nb")},
        {"LF alone", QStringLiteral("a\nb")},
        {"CR alone", QStringLiteral("a\rb")},
        {"CR at the end", QStringLiteral("ab\r")},
        {"LF CR", QStringLiteral("a\n\rb")},
        {"tabs", QStringLiteral("\t*\t")},
        {"other C0 controls", controls},
        {"DEL and C1 controls", QStringLiteral("\u007f\u0085\u009b")},
        {"combining marks", QStringLiteral("e\u0301\u0323\u0308")},
        {"lone combining mark", QStringLiteral("\u0301")},
        {"emoji", QStringLiteral("\U0001F600")},
        // Its low surrogate is the one that holds a lone CR apart.
        {"emoji ending in DC0D", QStringLiteral("\U0001F40D")},
        {"emoji ZWJ sequence", QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")},
        {"flag and skin tone", QStringLiteral("\U0001F1E9\U0001F1EA\U0001F44D\U0001F3FD")},
        {"right to left", QStringLiteral("\u05E9\u05DC\u05D5\u05DD")},
        {"bidi controls", QStringLiteral("\u202E\u2066x\u2069\u202C")},
        {"line separator", QStringLiteral("a\u2028b")},
        {"paragraph separator", QStringLiteral("a\u2029b")},
        {"line separator and LF", QStringLiteral("\u2028\n\u2028")},
        {"noncharacters", QStringLiteral("\uFDD0\uFDD1\uFFFE")},
        {"object replacement", QStringLiteral("\uFFFC")},
    };
    for (const auto& [name, unit] : units) {
        QTest::addRow("%s, written", name) << unit << false;
        QTest::addRow("%s, pasted", name) << unit << true;
    }
}

void HostileInputTest::unusualUnitsAreAppendedUnchanged() {
    QFETCH(QString, unit);
    QFETCH(bool, pasted);
    const std::string unitBytes = utf8(unit);
    if (pasted) {
        QGuiApplication::clipboard()->setText(unit);
        window_->unitBox().setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&window_->unitBox(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(window_->unitBox().text() == unit);
        window_->inputBox().setFocus(Qt::OtherFocusReason);
        typeText(window_->inputBox(), QStringLiteral("Hi"));
        QTest::mouseClick(&window_->convertButton(), Qt::LeftButton);
    } else {
        convertWith(QStringLiteral("Hi"), unitBytes);
    }
    QVERIFY(scanAreaInk(window_->canvas()) > 0);
    QVERIFY(kelmora::testing::textOf(window_->unitBox().readText()) == unitBytes);

    const std::string picture = kelmora::testing::textOf(window_->outputBox().readText());
    QCOMPARE(pictureInk(picture, unitBytes), canvasInk(window_->canvas()));

    // A copy gives the picture as Qt gives plain text, CR LF as LF, and every other character
    // as the unit holds it.
    window_->outputBox().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&window_->outputBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&window_->outputBox(), Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    const QString expected =
        QString::fromStdString(picture).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qsizetype at = 0;
    while (at < copied.size() && at < expected.size() && copied[at] == expected[at]) {
        ++at;
    }
    QVERIFY2(copied == expected,
             qPrintable(QStringLiteral("the copy parts from the picture at %1: \"%2\"")
                            .arg(at)
                            .arg(kelmora::testing::escaped(copied.mid(at, 12).toStdString()))));
}

void HostileInputTest::rightToLeftInputLeavesInk_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("hebrew") << QStringLiteral("\u05E9\u05DC\u05D5\u05DD");
    QTest::newRow("arabic") << QStringLiteral("\u0645\u0631\u062D\u0628\u0627");
    QTest::newRow("mixed") << QStringLiteral("ab \u05E9\u05DC\u05D5\u05DD 12");
    QTest::newRow("long hebrew") << repeatedTo(QStringLiteral("\u05E9\u05DC\u05D5\u05DD "), 2'000);
}

void HostileInputTest::rightToLeftInputLeavesInk() {
    QFETCH(QString, input);
    convertWith(input, std::string(kHintText));

    // The preview is the whole text drawn at (1, 1), and the picture is its scan with "* ".
    const QString difference = kelmora::testing::firstDifference(
        canvasImage(window_->canvas()),
        kelmora::testing::plainPreview(input, window_->canvas().drawingAreaSize()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(scanAreaInk(window_->canvas()) > 0);
    const std::string picture = kelmora::testing::textOf(window_->outputBox().readText());
    QCOMPARE(pictureInk(picture, kDefaultUnit), canvasInk(window_->canvas()));
    QVERIFY(picture.find(kDefaultUnit) != std::string::npos);
}

QTEST_MAIN(HostileInputTest)
#include "hostile_input_test.moc"

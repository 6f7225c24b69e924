// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How a box holding a long text answers: a key press in each box, and the convert button,
// while a box holds 1 MB or 10 MB. Each box of the tool is set against the plain Qt widget it is
// made from, holding the same text in the same font and size: the difference is the tool's own
// share, the plain widget's time is Qt's.
#include "bench/bench_support.h"
#include "bench/ratio_reporter.h"
#include "ui/main_window.h"
#include "ui/picture_actions.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kelmora::bench::PaintCounter;
using kelmora::bench::paintNow;
using kelmora::ui::MainWindow;

constexpr qsizetype kMegabyte = 1'000'000;

// Mixed Latin and Chinese, as typed: UTF-8 bytes of the repeated pattern up to the size.
QString longText(qsizetype utf8Bytes) {
    const QString pattern = QStringLiteral("Hi中国 Kelmora ");
    const qsizetype patternBytes = pattern.toUtf8().size();
    return pattern.repeated(utf8Bytes / patternBytes);
}

std::string sizeLabel(qsizetype bytes) {
    return std::to_string(bytes / kMegabyte) + "MB";
}

// One key press and release delivered as the platform delivers it: to the focused widget.
void pressKey(QWidget& target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&target, &release);
}

// Types a letter at the end, then takes it back: the text has the same length after every pair.
void typeAndTakeBack(QWidget& target, int iteration) {
    if (iteration % 2 == 0) {
        pressKey(target, Qt::Key_A, QStringLiteral("a"));
    } else {
        pressKey(target, Qt::Key_Backspace, QString());
    }
}

// Paints what the operation left to paint, once, as the event loop does when it next turns: a
// forced repaint of a widget already painted would count Qt's line edit twice. Timers stay
// unserved: a caret's blink would repaint a line edit in whichever side it fell.
void paintPending() {
    QCoreApplication::sendPostedEvents();
}

class Sides {
public:
    explicit Sides(bool& anyVoid) : anyVoid_(anyVoid) {}

    // A timed side: run once per iteration; `painted` must each paint in every iteration, and
    // `check` must hold afterwards, or the figure is void.
    void add(const std::string& name, std::function<void()> setUp, std::function<void(int)> run,
             std::function<std::vector<QWidget*>()> painted, std::function<bool()> check) {
        benchmark::RegisterBenchmark(
            name.c_str(),
            [this, setUp, run, painted, check](benchmark::State& state) {
                setUp();
                // Whatever the set-up left to paint is painted before the clock runs.
                paintPending();
                std::vector<std::unique_ptr<PaintCounter>> counters;
                for (QWidget* widget : painted()) {
                    counters.push_back(std::make_unique<PaintCounter>(*widget));
                }
                int iteration = 0;
                for (auto _ : state) {
                    run(iteration++);
                    paintPending();
                }
                for (const auto& counter : counters) {
                    if (counter->count() < state.iterations()) {
                        void_(state, "a widget did not paint in every iteration");
                        return;
                    }
                }
                if (!check()) {
                    void_(state, "the side did not do what it is timed for");
                }
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(4);
    }

private:
    void void_(benchmark::State& state, const char* why) {
        anyVoid_ = true;
        state.SkipWithError(why);
    }

    bool& anyVoid_;
};

// A plain window holding the Qt widgets the boxes are made from, in the boxes' fonts and sizes.
struct PlainWidgets {
    explicit PlainWidgets(const MainWindow& tool) {
        window.resize(tool.size());
        lineEdit.setGeometry(tool.inputBox().geometry());
        lineEdit.setFont(tool.inputBox().font());
        lineEdit.setMaxLength(tool.inputBox().maxLength());
        plainText.setGeometry(tool.outputBox().geometry());
        plainText.setFont(tool.outputBox().font());
        plainText.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        plainText.setWordWrapMode(QTextOption::WrapAnywhere);
        button.setGeometry(tool.convertButton().geometry());
        button.setFont(tool.convertButton().font());
        QObject::connect(&button, &QPushButton::clicked, &button, [this] { ++clicks; });
    }
    QWidget window;
    QLineEdit lineEdit{&window};
    QPlainTextEdit plainText{&window};
    QPushButton button{&window};
    int clicks = 0;
};

void focus(QWidget& widget) {
    widget.activateWindow();
    widget.setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

void registerKeys(Sides& sides, MainWindow& tool, PlainWidgets& plain, qsizetype bytes) {
    const QString text = longText(bytes);
    const std::string size = sizeLabel(bytes);
    const auto lineLength = [text](QLineEdit& box) { return box.text().size() == text.size(); };

    sides.add(
        "key/box=input/" + size + "/tool",
        [&tool, text] {
            tool.inputBox().setText(text);
            focus(tool.inputBox());
            tool.inputBox().end(false);
        },
        [&tool](int i) { typeAndTakeBack(tool.inputBox(), i); },
        [&tool] {
            return std::vector<QWidget*>{&tool.inputBox(), &tool.canvas()};
        },
        [&tool, lineLength] { return lineLength(tool.inputBox()); });
    // The tool's own work after a key in the input box: the preview of the whole text.
    sides.add(
        "key/box=input/" + size + "/handler", [&tool, text] { tool.inputBox().setText(text); },
        [&tool](int) { tool.pictureActions().preview(); },
        [&tool] { return std::vector<QWidget*>{&tool.canvas()}; }, [] { return true; });
    sides.add(
        "key/box=unit/" + size + "/tool",
        [&tool, text] {
            focus(tool.unitBox());
            tool.unitBox().setText(text);
            tool.unitBox().end(false);
        },
        [&tool](int i) { typeAndTakeBack(tool.unitBox(), i); },
        [&tool] { return std::vector<QWidget*>{&tool.unitBox()}; },
        [&tool, lineLength] { return lineLength(tool.unitBox()); });
    sides.add(
        "key/box=line/" + size + "/qt",
        [&plain, text] {
            plain.lineEdit.setText(text);
            focus(plain.lineEdit);
            plain.lineEdit.end(false);
        },
        [&plain](int i) { typeAndTakeBack(plain.lineEdit, i); },
        [&plain] { return std::vector<QWidget*>{&plain.lineEdit}; },
        [&plain, lineLength] { return lineLength(plain.lineEdit); });

    // The output box in lines as a picture has them: 15 lines sharing the text.
    QString picture = text;
    for (qsizetype line = 1; line < 15; ++line) {
        picture[line * (text.size() / 15)] = QChar(u'\n');
    }
    const auto documentLength = [picture](QPlainTextEdit& box) {
        return box.document()->characterCount() - 1 == picture.size();
    };
    const auto atEnd = [](QPlainTextEdit& box) {
        box.moveCursor(QTextCursor::End);
        paintNow(*box.viewport());
    };
    sides.add(
        "key/box=output/" + size + "/tool",
        [&tool, picture, atEnd] {
            focus(tool.outputBox());
            tool.outputBox().setPlainText(picture);
            atEnd(tool.outputBox());
        },
        [&tool](int i) { typeAndTakeBack(tool.outputBox(), i); },
        [&tool] { return std::vector<QWidget*>{tool.outputBox().viewport()}; },
        [&tool, documentLength] { return documentLength(tool.outputBox()); });
    sides.add(
        "key/box=multi/" + size + "/qt",
        [&plain, picture, atEnd] {
            plain.plainText.setPlainText(picture);
            focus(plain.plainText);
            atEnd(plain.plainText);
        },
        [&plain](int i) { typeAndTakeBack(plain.plainText, i); },
        [&plain] { return std::vector<QWidget*>{plain.plainText.viewport()}; },
        [&plain, documentLength] { return documentLength(plain.plainText); });
}

// The convert button as the mouse presses it: the focus moves from the box to the button, the
// box that lost it repaints, and the conversion runs.
void click(QPushButton& button) {
    // A real press gives the focus on its way in; one sent from here does not.
    button.setFocus(Qt::MouseFocusReason);
    const QPointF centre = QRectF(button.rect()).center();
    const QPointF global = button.mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
}

void registerConvert(Sides& sides, MainWindow& tool, PlainWidgets& plain, qsizetype bytes) {
    const QString text = longText(bytes);
    const std::string size = sizeLabel(bytes);
    const QString unit = QStringLiteral("* ");
    // From the box the long text is in, as the user leaves it for the button.
    for (const bool longUnit : {false, true}) {
        kelmora::ui::SingleLineBox* box = longUnit ? &tool.unitBox() : &tool.inputBox();
        const std::string name = std::string("convert/long=") + (longUnit ? "unit/" : "input/");
        const auto setUp = [&tool, box, longUnit, text, unit] {
            tool.inputBox().setText(longUnit ? QStringLiteral("Hi中国") : text);
            tool.unitBox().setText(longUnit ? text : unit);
            focus(*box);
            tool.outputBox().clear();
        };
        // The click repaints the box the focus left; the handler alone leaves it as it was.
        const auto clickPainted = [&tool, box] {
            return std::vector<QWidget*>{box, tool.outputBox().viewport()};
        };
        const auto handlerPainted = [&tool] {
            return std::vector<QWidget*>{tool.outputBox().viewport()};
        };
        // The output box held the picture, or the notice that it is too large.
        const auto converted = [&tool] { return !tool.outputBox().document()->isEmpty(); };
        sides.add(
            name + size + "/click", setUp,
            [&tool, box](int) {
                focus(*box);
                click(tool.convertButton());
            },
            clickPainted, converted);
        sides.add(
            name + size + "/handler", setUp, [&tool](int) { tool.pictureActions().convert(); },
            handlerPainted, converted);
    }
    // The same click in Qt's plain widgets: the line edit the focus leaves repaints.
    sides.add(
        "convert/long=line/" + size + "/qt",
        [&plain, text] {
            plain.lineEdit.setText(text);
            plain.clicks = 0;
        },
        [&plain](int) {
            focus(plain.lineEdit);
            click(plain.button);
        },
        [&plain] { return std::vector<QWidget*>{&plain.lineEdit}; },
        [&plain] { return plain.clicks > 0; });
}

void printRatios(const kelmora::bench::RatioReporter& reporter,
                 const std::vector<qsizetype>& sizes) {
    const auto ms = [&reporter](const std::string& name) {
        return reporter.nanosecondsPerIteration(name) / 1e6;
    };
    for (const qsizetype bytes : sizes) {
        const std::string size = sizeLabel(bytes);
        for (const auto& [tool, qt] : {std::pair{"input", "line"}, std::pair{"unit", "line"},
                                       std::pair{"output", "multi"}}) {
            const double own = ms("key/box=" + std::string(tool) + "/" + size + "/tool");
            const double plain = ms("key/box=" + std::string(qt) + "/" + size + "/qt");
            if (own > 0 && plain > 0) {
                std::printf("latency key box=%s %s: %.1f ms, Qt's widget alone %.1f ms, the "
                            "tool's share %.1f ms (ratio %.2f)\n",
                            tool, size.c_str(), own, plain, own - plain, own / plain);
            }
        }
        const double preview = ms("key/box=input/" + size + "/handler");
        if (preview > 0) {
            std::printf("latency key box=input %s: of it the preview handler %.2f ms\n",
                        size.c_str(), preview);
        }
        for (const char* from : {"input", "unit"}) {
            const std::string name = "convert/long=" + std::string(from) + "/" + size;
            const double click = ms(name + "/click");
            const double handler = ms(name + "/handler");
            const double plainClick = ms("convert/long=line/" + size + "/qt");
            if (click > 0 && handler > 0 && plainClick > 0) {
                std::printf("latency convert long=%s %s: click %.1f ms, of it the conversion "
                            "%.1f ms; the same click on Qt's plain widgets %.1f ms\n",
                            from, size.c_str(), click, handler, plainClick);
            }
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    std::vector<char*> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=3";
    arguments.push_back(repetitions.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments.data())) {
        return 1;
    }

    MainWindow tool;
    tool.start();
    PlainWidgets plain(tool);
    if (!kelmora::bench::showExposed(tool) || !kelmora::bench::showExposed(plain.window)) {
        std::fprintf(stderr,
                     "kelmora_long_text: a window was never exposed; nothing would paint\n");
        return 1;
    }
    bool anyVoid = false;
    Sides sides(anyVoid);
    const std::vector<qsizetype> sizes{kMegabyte, 10 * kMegabyte};
    for (const qsizetype bytes : sizes) {
        registerKeys(sides, tool, plain, bytes);
        registerConvert(sides, tool, plain, bytes);
    }
    kelmora::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter, sizes);
    if (anyVoid) {
        std::fprintf(stderr, "kelmora_long_text: a timed side did not do its work; its figures "
                             "are void\n");
        return 1;
    }
    return 0;
}

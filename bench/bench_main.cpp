// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/bench_support.h"
#include "bench/ratio_reporter.h"
#include "core/colour.h"
#include "core/conversion.h"
#include "core/text.h"
#include "tests/ui/picture_oracle.h"
#include "ui/main_window.h"
#include "ui/picture_actions.h"
#include "ui/widgets/multi_line_box.h"
#include "ui/widgets/preview_canvas.h"
#include "ui/widgets/single_line_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using kelmora::bench::PaintCounter;
using kelmora::bench::paintNow;
using kelmora::ui::MainWindow;

// Fills the scan area with strokes of both scripts, so a good share of the cells are ink.
constexpr const char* kInputText = "Hi中国 Kelmora";
// Full blocks wider and taller than the scan area: every one of the 750 cells is ink.
constexpr const char* kFullBlock = "█";
constexpr int kFullBlocks = 10;
constexpr int kScanCells = kelmora::kScanColumns * kelmora::kScanRows;

struct UnitCase {
    std::string label;
    QString input;
    std::string unit;
};

QString fullInkInput() {
    return QString::fromUtf8(kFullBlock).repeated(kFullBlocks);
}

std::string repeatedTo(const std::string& pattern, std::size_t characters) {
    std::string text;
    for (std::size_t i = 0; i < characters; ++i) {
        text += pattern;
    }
    return text;
}

std::vector<UnitCase> unitCases() {
    const QString typed = QString::fromUtf8(kInputText);
    std::vector<UnitCase> cases;
    for (const std::size_t length : {1U, 2U, 100U, 1000U, 10000U}) {
        cases.push_back({std::to_string(length), typed, std::string(length, 'x')});
    }
    cases.push_back({"hint", typed, std::string(kelmora::kHintText)});
    cases.push_back({"zh", typed, "中"});
    // Right-to-left units: each cell is held in an isolate in the document.
    cases.push_back({"hebrew-1", typed, "א"});
    cases.push_back({"hebrew-1000", typed, repeatedTo("א", 1000)});
    for (const std::size_t length : {2U, 1000U, 10000U}) {
        cases.push_back(
            {"full-" + std::to_string(length), fullInkInput(), std::string(length, 'x')});
    }
    return cases;
}

// The window as a user leaves it before pressing the button: text typed, unit chosen, the output
// box's view at its top. Without the last, a box that held a picture of thousands of lines keeps
// its scroll position through the next, short picture while no event loop turns, and shows
// only its last line: a paint with nothing to lay out.
void prepare(MainWindow& window, const UnitCase& unitCase) {
    window.inputBox().setText(unitCase.input);
    window.unitBox().writeText(unitCase.unit);
    window.outputBox().verticalScrollBar()->setValue(0);
}

// Whether a picture stands in the box without scrolling: no more lines than the view holds, none
// of them wrapped.
bool fitsTheView(kelmora::ui::MultiLineBox& box) {
    const QFontMetrics metrics(box.font());
    if (box.document()->blockCount() > box.viewport()->height() / metrics.lineSpacing()) {
        return false;
    }
    // A longer line cannot fit: even right-to-left cells, with their two isolate marks, give
    // each third character a column.
    constexpr int kLongestFittingLine = 3 * kelmora::kScanColumns * 2;
    for (QTextBlock block = box.document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block.length() > kLongestFittingLine ||
            metrics.horizontalAdvance(block.text()) > box.viewport()->width()) {
            return false;
        }
    }
    return true;
}

// Whether the box shows what a side wrote: a picture that fits the view, from its first line.
bool showsItsPicture(kelmora::ui::MultiLineBox& box) {
    return !fitsTheView(box) || box.cursorForPosition(QPoint(0, 0)).blockNumber() == 0;
}

// What every timed side shares: it must paint each time it runs, or its time means nothing.
class PaintedSide {
public:
    PaintedSide(benchmark::State& state, kelmora::ui::MultiLineBox& box, bool& anyUnpainted,
                long paintsPerIteration = 1)
        : state_(state), box_(box), paints_(*box.viewport()), anyUnpainted_(anyUnpainted),
          paintsPerIteration_(paintsPerIteration) {}
    ~PaintedSide() {
        if (paints_.count() < paintsPerIteration_ * state_.iterations()) {
            anyUnpainted_ = true;
            state_.SkipWithError("the output box did not paint in every iteration");
        } else if (!showsItsPicture(box_)) {
            anyUnpainted_ = true;
            state_.SkipWithError("the output box did not show the picture it painted");
        }
        state_.counters["paints"] = double(paints_.count());
    }
    PaintedSide(const PaintedSide&) = delete;
    PaintedSide& operator=(const PaintedSide&) = delete;

private:
    benchmark::State& state_;
    kelmora::ui::MultiLineBox& box_;
    PaintCounter paints_;
    bool& anyUnpainted_;
    long paintsPerIteration_;
};

// The CPU time this process spends in one call of the operation, in milliseconds. The machine is
// shared: wall time would also count the time other work held the core.
template <class Operation> double cpuMilliseconds(Operation&& operation) {
    timespec before{}, after{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    operation();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    return double(after.tv_sec - before.tv_sec) * 1e3 +
           double(after.tv_nsec - before.tv_nsec) / 1e6;
}

// Picture length in bytes by case label, for the growth lines.
using PictureBytes = std::map<std::string, double>;

// Each repetition times this long at least: hundreds of conversions for the sub-millisecond
// cases, so that a burst of other load or a scheduling tick is a small part of any sample.
constexpr double kSecondsPerRepetition = 0.2;

void registerTimed(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Unit(benchmark::kMillisecond)
        ->MinTime(kSecondsPerRepetition)
        ->UseRealTime();
}

// The conversion and its floor, timed in turn inside every iteration: whatever slows the machine
// for a while (another process on the other core, the clock's speed) slows all three sides alike,
// so each repetition gives a ratio of its own. The floor is measured two ways on the document
// that conversion produced: one setPlainText, or one cursor insertion over the whole document.
// Each side's turn begins with one untimed run, so that its timed runs start from the box as that
// side itself leaves it (the conversion leaves the caret at the end and scrolls there, the bulk
// writes do not), as when one side is repeated alone.
constexpr int kTimedRunsPerSide = 2;

template <class Side> double timedInTurn(Side& side) {
    side();
    double milliseconds = 0;
    for (int run = 0; run < kTimedRunsPerSide; ++run) {
        milliseconds += cpuMilliseconds(side);
    }
    return milliseconds / kTimedRunsPerSide;
}

void timeConversionAndFloor(benchmark::State& state, MainWindow& window, const UnitCase& unitCase,
                            PictureBytes& bytes, bool& anyUnpainted) {
    kelmora::ui::MultiLineBox& box = window.outputBox();
    prepare(window, unitCase);
    if (unitCase.label.starts_with("full-") &&
        kelmora::testing::scanAreaInk(window.canvas()) != kScanCells) {
        state.SkipWithError("the input does not ink every cell");
        return;
    }
    window.pictureActions().convert();
    paintNow(*box.viewport());
    const QString document = box.document()->toRawText();
    const auto convert = [&] {
        window.pictureActions().convert();
        paintNow(*box.viewport());
    };
    const auto set = [&] {
        box.setPlainText(document);
        paintNow(*box.viewport());
    };
    const auto insert = [&] {
        QTextCursor whole(box.document());
        whole.select(QTextCursor::Document);
        whole.insertText(document);
        paintNow(*box.viewport());
    };
    double convertTime = 0, setTime = 0, insertTime = 0;
    {
        const PaintedSide painted(state, box, anyUnpainted, 3 * (1 + kTimedRunsPerSide));
        for (auto _ : state) {
            convertTime += timedInTurn(convert);
            setTime += timedInTurn(set);
            insertTime += timedInTurn(insert);
        }
    }
    if (box.document()->toRawText() != document) {
        state.SkipWithError("a side wrote another picture than the conversion");
    }
    using benchmark::Counter;
    state.counters["convert_ms"] = Counter(convertTime, Counter::kAvgIterations);
    state.counters["set_ms"] = Counter(setTime, Counter::kAvgIterations);
    state.counters["insert_ms"] = Counter(insertTime, Counter::kAvgIterations);
    bytes[unitCase.label] = static_cast<double>(document.toUtf8().size());
    state.counters["bytes"] = bytes[unitCase.label];
}

void registerConversion(MainWindow& window, const UnitCase& unitCase, PictureBytes& bytes,
                        bool& anyUnpainted) {
    registerTimed("conversion/unit=" + unitCase.label, [&, unitCase](benchmark::State& state) {
        timeConversionAndFloor(state, window, unitCase, bytes, anyUnpainted);
    });
}

// A repaint of the box holding a converted picture, nothing else: what the caret's blink and
// every scroll or expose cost.
void registerRepaint(MainWindow& window, const UnitCase& unitCase, bool& anyUnpainted) {
    kelmora::ui::MultiLineBox& box = window.outputBox();
    registerTimed("repaint/unit=" + unitCase.label, [&, unitCase](benchmark::State& state) {
        prepare(window, unitCase);
        window.pictureActions().convert();
        box.moveCursor(QTextCursor::Start); // the rows with ink in view, not the blank last ones
        paintNow(*box.viewport());
        const PaintedSide painted(state, box, anyUnpainted);
        for (auto _ : state) {
            box.viewport()->repaint();
        }
    });
}

void registerPreview(MainWindow& window, std::size_t length) {
    benchmark::RegisterBenchmark(("preview/chars=" + std::to_string(length)).c_str(),
                                 [&window, length](benchmark::State& state) {
                                     QString text;
                                     const QString pattern = QString::fromUtf8(kInputText);
                                     while (static_cast<std::size_t>(text.size()) < length) {
                                         text += pattern;
                                     }
                                     text.truncate(static_cast<qsizetype>(length));
                                     window.inputBox().setText(text);
                                     for (auto _ : state) {
                                         window.pictureActions().preview();
                                     }
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(kSecondsPerRepetition)
        ->UseRealTime();
}

void printRatios(const kelmora::bench::RatioReporter& reporter, const std::vector<UnitCase>& cases,
                 PictureBytes& bytes) {
    for (const UnitCase& unitCase : cases) {
        const std::string name = "conversion/unit=" + unitCase.label;
        const double set = reporter.counter(name, "set_ms");
        const double insert = reporter.counter(name, "insert_ms");
        const bool bySet = set <= insert;
        const kelmora::bench::Ratio ratio =
            reporter.pairedRatio(name, "convert_ms", bySet ? "set_ms" : "insert_ms");
        if (ratio.value > 0) {
            std::printf("ratio unit=%s %.2f ±%.2f (conversion %.3f ms, floor: %s %.3f ms)\n",
                        unitCase.label.c_str(), ratio.value, ratio.spread,
                        reporter.counter(name, "convert_ms"), bySet ? "set" : "insert",
                        bySet ? set : insert);
        }
    }
    const kelmora::bench::Ratio repaint =
        reporter.ratio("repaint/unit=hebrew-1000", "repaint/unit=1000");
    if (repaint.value > 0) {
        std::printf("ratio repaint unit=hebrew-1000/1000 %.2f ±%.2f (%.3f ms against %.3f ms)\n",
                    repaint.value, repaint.spread,
                    reporter.nanosecondsPerIteration("repaint/unit=hebrew-1000") / 1e6,
                    reporter.nanosecondsPerIteration("repaint/unit=1000") / 1e6);
    }
    // Linear growth: the conversion should grow no faster than the picture it writes.
    for (const std::string prefix : {"", "full-"}) {
        const std::string small = prefix + "1000", large = prefix + "10000";
        const double from = reporter.counter("conversion/unit=" + small, "convert_ms");
        const double to = reporter.counter("conversion/unit=" + large, "convert_ms");
        if (from > 0 && to > 0 && bytes.contains(small) && bytes.contains(large)) {
            std::printf("growth unit=%s..%s conversion %.2fx picture %.2fx\n", small.c_str(),
                        large.c_str(), to / from, bytes[large] / bytes[small]);
        }
    }
}

// glibc serves a large block from fresh pages of its own mapping until a block that large has
// been freed; from then on it serves blocks up to that size from memory it keeps, already
// touched. A picture of a long unit frees blocks of megabytes, so which side of a case ran first,
// and which case ran before it, decided whether a side paid for fresh pages: unit 10,000 moved
// from 0.80 to 0.90 between runs. One large block freed first puts every run in the state the
// tool reaches at its first long picture.
void settleAllocator() {
    constexpr std::size_t kLargestKeptBlock = std::size_t{32} << 20; // glibc's ceiling for it
    void* block = std::malloc(kLargestKeptBlock - 4096);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

} // namespace

int main(int argc, char* argv[]) {
    settleAllocator();
    // The same platform as the widget tests: no display needed, nothing shown on screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // Repetitions in random order, so that a burst of other load on the machine spreads over both
    // sides of a ratio instead of landing on one; the ratios use the medians, and a multiple of
    // three gives each third of the run as many for its spread. Flags given on the command line
    // come later and win.
    std::vector<char*> arguments{argv[0]};
    std::string repetitions = "--benchmark_repetitions=45";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(repetitions.data());
    arguments.push_back(interleaving.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments.data())) {
        return 1;
    }

    MainWindow window;
    window.start();
    if (!kelmora::bench::showExposed(window)) {
        std::fprintf(stderr, "kelmora_bench: the window was never exposed; nothing would paint\n");
        return 1;
    }
    bool anyUnpainted = false;
    const std::vector<UnitCase> cases = unitCases();
    PictureBytes bytes;
    for (const UnitCase& unitCase : cases) {
        registerConversion(window, unitCase, bytes, anyUnpainted);
        if (unitCase.label == "1000" || unitCase.label == "hebrew-1000") {
            registerRepaint(window, unitCase, anyUnpainted);
        }
    }
    for (const std::size_t length : {1U, 100U, 100000U}) {
        registerPreview(window, length);
    }

    kelmora::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter, cases, bytes);
    if (anyUnpainted) {
        std::fprintf(stderr, "kelmora_bench: a timed side did not paint or did not show its "
                             "picture; its figures are void\n");
        return 1;
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelmora::bench {

// A ratio of two benchmarks' medians, and how far from it the same ratio lies at most in each
// third of the repetitions (every third one, so that each third spans the whole run).
struct Ratio {
    double value = -1.0;
    double spread = 0.0;
};

// The console report (the aggregates, when there are repetitions), plus the time of every run
// kept by name so that ratios between two benchmarks of the same run can be printed at the end.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override;

    // The process's CPU time per iteration in nanoseconds of the benchmark registered under that
    // name, or a negative value if the run was not made. The machine is shared: wall time also
    // counts the time other work held the core, CPU time only this work.
    [[nodiscard]] double nanosecondsPerIteration(const std::string& name) const;

    // The ratio of two benchmarks' CPU times per iteration; a negative value if either is missing.
    [[nodiscard]] Ratio ratio(const std::string& numerator, const std::string& denominator) const;

    // A counter of the benchmark: its median over the repetitions, or its value in a single run;
    // a negative value if the run was not made.
    [[nodiscard]] double counter(const std::string& name, const std::string& counter) const;

    // Two counters of one benchmark set against each other in every repetition: the median of
    // those ratios, and how far that of each third of the repetitions lies from it.
    [[nodiscard]] Ratio pairedRatio(const std::string& name, const std::string& numerator,
                                    const std::string& denominator) const;

private:
    std::map<std::string, double> nanoseconds_;
    std::set<std::string> medians_;
    // CPU time per iteration of each repetition, by repetition index.
    std::map<std::string, std::map<long, double>> repetitions_;
    // Counters by benchmark and counter name: the representative value, and each repetition's.
    std::map<std::string, std::map<std::string, double>> counters_;
    std::map<std::string, std::map<std::string, std::map<long, double>>> repetitionCounters_;
};

} // namespace kelmora::bench

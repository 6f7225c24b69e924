// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bench/ratio_reporter.h"

#include <algorithm>
#include <cmath>

namespace kelmora::bench {

namespace {

// Takes the vector by value, so sorting leaves the caller's copy alone; callers pass only
// non-empty vectors. An even count averages the two middle values, e.g. {4, 1, 3, 2} sorts to {1,
// 2, 3, 4} and gives 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The times of the repetitions whose index leaves that remainder when divided by three.
std::vector<double> thirdOf(const std::map<long, double>& times, long third) {
    std::vector<double> kept;
    // The map iterates in index order, so with indices 0 to 6 and third 1 the result is the times
    // of repetitions 1 and 4, in that order.
    for (const auto& [index, nanoseconds] : times) {
        if (index % 3 == third) {
            kept.push_back(nanoseconds);
        }
    }
    return kept;
}

} // namespace

// Iteration runs of a repeated benchmark are kept per repetition and left off the console;
// aggregates, single runs and failures are passed on to the console report.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    std::vector<Run> shown;
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Iteration && run.repetitions > 1 && !run.error_occurred) {
            if (run.iterations > 0) {
                const std::string& name = run.run_name.function_name;
                // Dividing by the unit's multiplier turns the time into seconds, then 1e9 into
                // nanoseconds: 2500 in microseconds gives 2500 / 1e6 * 1e9 = 2.5e6.
                repetitions_[name][run.repetition_index] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                    1e9;
                for (const auto& [counter, value] : run.counters) {
                    repetitionCounters_[name][counter][run.repetition_index] = value.value;
                }
            }
        } else {
            // The repetitions' aggregates, a run without repetitions, or one that failed.
            shown.push_back(run);
        }
        // A failed or empty run never sets a representative value, so lookups for it return -1.
        if (run.error_occurred || run.iterations == 0) {
            continue;
        }
        // With repetitions the median stands for the benchmark; a single run stands for itself.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const std::string& name = run.run_name.function_name;
        // Repetitions arrive before their aggregates: each repetition overwrites the value until
        // the median aggregate replaces it. After that, medians_ stops any later iteration run of
        // that name from overwriting it.
        if (median || (run.run_type == Run::RT_Iteration && !medians_.contains(name))) {
            nanoseconds_[name] =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            for (const auto& [counter, value] : run.counters) {
                counters_[name][counter] = value.value;
            }
        }
        if (median) {
            medians_.insert(name);
        }
    }
    if (!shown.empty()) {
        ConsoleReporter::ReportRuns(shown);
    }
}

double RatioReporter::nanosecondsPerIteration(const std::string& name) const {
    const auto found = nanoseconds_.find(name);
    return found == nanoseconds_.end() ? -1.0 : found->second;
}

Ratio RatioReporter::ratio(const std::string& numerator, const std::string& denominator) const {
    const double top = nanosecondsPerIteration(numerator);
    const double bottom = nanosecondsPerIteration(denominator);
    // A missing benchmark reads as -1, so a missing or zero time on either side gives the default
    // value of -1.
    if (top <= 0 || bottom <= 0) {
        return {};
    }
    Ratio ratio{top / bottom, 0.0};
    const auto tops = repetitions_.find(numerator);
    const auto bottoms = repetitions_.find(denominator);
    if (tops == repetitions_.end() || bottoms == repetitions_.end()) {
        return ratio;
    }
    // Spread is the largest gap between the overall ratio and a third's ratio of medians, e.g. an
    // overall ratio of 2.0 and thirds of 1.9, 2.1 and 2.3 give a spread of 0.3.
    for (long third = 0; third < 3; ++third) {
        const std::vector<double> topThird = thirdOf(tops->second, third);
        const std::vector<double> bottomThird = thirdOf(bottoms->second, third);
        if (!topThird.empty() && !bottomThird.empty()) {
            ratio.spread = std::max(ratio.spread,
                                    std::abs(median(topThird) / median(bottomThird) - ratio.value));
        }
    }
    return ratio;
}

double RatioReporter::counter(const std::string& name, const std::string& counter) const {
    const auto benchmark = counters_.find(name);
    if (benchmark == counters_.end()) {
        return -1.0;
    }
    const auto found = benchmark->second.find(counter);
    return found == benchmark->second.end() ? -1.0 : found->second;
}

Ratio RatioReporter::pairedRatio(const std::string& name, const std::string& numerator,
                                 const std::string& denominator) const {
    const auto benchmark = repetitionCounters_.find(name);
    if (benchmark == repetitionCounters_.end()) {
        // Without per-repetition counters, the representative values are divided directly.
        const double top = counter(name, numerator), bottom = counter(name, denominator);
        return top > 0 && bottom > 0 ? Ratio{top / bottom, 0.0} : Ratio{};
    }
    const auto tops = benchmark->second.find(numerator);
    const auto bottoms = benchmark->second.find(denominator);
    if (tops == benchmark->second.end() || bottoms == benchmark->second.end()) {
        return {};
    }
    std::map<long, double> ratios;
    for (const auto& [index, top] : tops->second) {
        const auto bottom = bottoms->second.find(index);
        // Only repetitions that have both counters and a positive denominator contribute a ratio.
        if (bottom != bottoms->second.end() && bottom->second > 0) {
            ratios[index] = top / bottom->second;
        }
    }
    if (ratios.empty()) {
        return {};
    }
    std::vector<double> all;
    for (const auto& [index, value] : ratios) {
        all.push_back(value);
    }
    // This is the median of the per-repetition ratios, which pairs both counters within the same
    // repetition rather than dividing two medians.
    Ratio ratio{median(all), 0.0};
    for (long third = 0; third < 3; ++third) {
        const std::vector<double> kept = thirdOf(ratios, third);
        if (!kept.empty()) {
            ratio.spread = std::max(ratio.spread, std::abs(median(kept) - ratio.value));
        }
    }
    return ratio;
}

} // namespace kelmora::bench

// Runs the benchmarks of a program and then prints, for each pair named in the table, the
// ratio of our path to its plain reference measured in the same run, with the limit it must
// stay within. A check without a reference compares nanoseconds per iteration to its limit.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/Debug.h"

namespace iron::bench {

struct RatioCheck {
  std::string ours;
  std::string reference;
  double limit;
  std::string what;
  // When set, the check reads this counter of `ours` instead of its time; with a reference,
  // the counter must be the same on both sides (the same answers, not only the same speed).
  std::string counter = {};
};

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the median of each benchmark stands for it.
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.error_occurred) {
        skipped[name] = run.error_message;
        continue;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        Record(name, run);
        medians_.insert(name);
      } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "stddev") {
        stddev[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
        Record(name, run);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nsPerIteration;
  std::map<std::string, std::map<std::string, double>> counters;
  std::map<std::string, std::string> skipped;  // benchmarks that stopped with an error, and why
  std::map<std::string, double> stddev;         // with repetitions: the spread of each benchmark

 private:
  void Record(const std::string& name, const Run& run) {
    nsPerIteration[name] = run.GetAdjustedRealTime();
    for (const auto& [key, counter] : run.counters) counters[name][key] = counter.value;
  }
  std::set<std::string> medians_;
};

// With repetitions, how far each side of a check swung (standard deviation over median), so
// a ratio near its limit can be told apart from noise: "  spread 3.1% / 2.4%".
inline std::string Spread(const RecordingReporter& reporter, const RatioCheck& check) {
  if (!check.counter.empty()) return "";
  const auto of = [&](const std::string& name) {
    auto sd = reporter.stddev.find(name);
    auto median = reporter.nsPerIteration.find(name);
    if (sd == reporter.stddev.end() || median == reporter.nsPerIteration.end() ||
        median->second <= 0) {
      return std::string();
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * sd->second / median->second);
    return std::string(text);
  };
  const std::string ours = of(check.ours);
  if (ours.empty()) return "";
  const std::string theirs = check.reference.empty() ? "" : of(check.reference);
  return "  spread " + ours + (theirs.empty() ? "" : " / " + theirs);
}

enum class Repetitions { InOrder, Interleaved };

// Runs the program's benchmarks into `reporter`. Interleaved: the repetitions of the
// benchmarks take turns, so a busy machine or a drifting disk slows both sides of a ratio alike.
inline void RunBenchmarks(int argc, char** argv, RecordingReporter& reporter,
                          Repetitions repetitions = Repetitions::InOrder) {
  // The benchmarks feed bad input on purpose at times; only errors belong beside the figures.
  Debug::SetStderrLevel(LogLevel::Error);
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (repetitions == Repetitions::Interleaved) args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

// The header of every program's table; scripts/bench prints each log from this line on.
inline void PrintTableHeader() { std::printf("\n%-60s %8s %8s\n", "ratio", "value", "limit"); }

// Returns the process exit status: 0, or 1 when a ratio is over its limit or one of its
// benchmarks was skipped (a check that cannot be made is not a check that passed).
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioCheck>& checks,
                         Repetitions repetitions = Repetitions::InOrder) {
  RecordingReporter reporter;
  RunBenchmarks(argc, argv, reporter, repetitions);
  int status = 0;
  PrintTableHeader();
  for (const RatioCheck& check : checks) {
    const auto skip = [&](const std::string& name) {
      auto it = reporter.skipped.find(name);
      if (it == reporter.skipped.end()) return false;
      std::printf("%-60s %8s %8.2f SKIPPED: %s\n", check.what.c_str(), "-", check.limit,
                  it->second.c_str());
      status = 1;
      return true;
    };
    if (skip(check.ours) || (!check.reference.empty() && skip(check.reference))) continue;
    auto ours = reporter.nsPerIteration.find(check.ours);
    if (ours == reporter.nsPerIteration.end()) continue;  // filtered out on the command line
    double ratio = ours->second;
    if (!check.counter.empty()) {
      const auto& counters = reporter.counters[check.ours];
      auto counter = counters.find(check.counter);
      if (counter == counters.end()) continue;
      ratio = counter->second;
      if (!check.reference.empty()) {
        const auto& theirs = reporter.counters[check.reference];
        auto other = theirs.find(check.counter);
        const bool same = other != theirs.end() && other->second == counter->second;
        std::printf("%-60s %8s %8s %s\n", check.what.c_str(), same ? "same" : "differ", "",
                    same ? "ok" : "OVER");
        if (!same) status = 1;
        continue;
      }
    }
    if (!check.reference.empty()) {
      auto reference = reporter.nsPerIteration.find(check.reference);
      if (reference == reporter.nsPerIteration.end()) continue;
      ratio = ours->second / reference->second;
    }
    const bool within = ratio <= check.limit;
    std::printf("%-60s %8.3f %8.2f %s%s\n", check.what.c_str(), ratio, check.limit,
                within ? "ok" : "OVER", Spread(reporter, check).c_str());
    if (!within) status = 1;
  }
  return status;
}

}  // namespace iron::bench

// Runs a program that times the same scene twice, with the work it studies and without it,
// and prints the two frames and their difference under the table header scripts/bench reads,
// judging one of the three figures against its limit.
#pragma once

#include <cstdio>
#include <string>

#include "bench/support/RatioReporter.h"

namespace iron::bench {

struct PairFigures {
  // The two benchmarks' run names, as google-benchmark reports them.
  std::string with;
  std::string without;
  // What each of the three lines says: the frame with the work, the frame without it, and
  // what the work itself costs (the first less the second).
  std::string withLabel;
  std::string withoutLabel;
  std::string differenceLabel;
  double limit;  // in the benchmarks' unit
  enum class Judged { With, Difference } judged = Judged::Difference;
};

// Returns the process exit status: 1 when the judged figure is over its limit or either
// benchmark stopped with an error, 0 otherwise (also when a filter left one of them out).
inline int RunPairFigures(int argc, char** argv, const PairFigures& pair) {
  RecordingReporter reporter;
  RunBenchmarks(argc, argv, reporter);
  PrintTableHeader();
  for (const std::string* name : {&pair.with, &pair.without}) {
    auto skipped = reporter.skipped.find(*name);
    if (skipped == reporter.skipped.end()) continue;
    std::printf("%-60s %8s %8.2f SKIPPED: %s\n", name->c_str(), "-", pair.limit,
                skipped->second.c_str());
    return 1;
  }
  const auto& figures = reporter.nsPerIteration;
  const auto with = figures.find(pair.with);
  const auto without = figures.find(pair.without);
  if (with == figures.end() || without == figures.end()) return 0;
  const double difference = with->second - without->second;
  const bool judgeWith = pair.judged == PairFigures::Judged::With;
  const double judged = judgeWith ? with->second : difference;
  const bool within = judged <= pair.limit;
  const auto line = [&](const std::string& label, double value, bool isJudged) {
    if (!isJudged) {
      std::printf("%-60s %8.3f\n", label.c_str(), value);
      return;
    }
    std::printf("%-60s %8.3f %8.2f %s\n", label.c_str(), value, pair.limit,
                within ? "ok" : "OVER");
  };
  line(pair.withLabel, with->second, judgeWith);
  line(pair.withoutLabel, without->second, false);
  line(pair.differenceLabel, difference, !judgeWith);
  return within ? 0 : 1;
}

}  // namespace iron::bench

// The console report of a benchmark program that also keeps each benchmark's processor time per
// iteration, so that the program can print ratios of two benchmarks measured in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Processor time rather than wall-clock time: on a shared machine it varies less.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // By the benchmark's full name ("BM_Frame/240") and by its function's name ("BM_Frame").
    std::map<std::string, double> nanoseconds;

    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const std::string name = run.benchmark_name();
                const double perIteration =
                    run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
                nanoseconds[name] = perIteration;
                nanoseconds[name.substr(0, name.find('/'))] = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

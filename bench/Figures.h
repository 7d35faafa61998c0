// The figures a benchmark program measures against its targets. Each run of a benchmark adds one sample
// under a key; once every benchmark has run, one line per key goes to stdout,
//     figure <key> <median of the samples> <unit> <op> <target>
// which ./scripts/bench collects into its table (op is "<=" or ">=").
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace sb::bench {

// The median of a set of samples (the set is reordered).
inline double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class FigureBook {
public:
    static FigureBook& Instance() {
        static FigureBook book;
        return book;
    }

    void Add(const std::string& key, double value, const char* unit, const char* op, double target) {
        for (Entry& e : entries_)
            if (e.key == key) {
                e.samples.push_back(value);
                return;
            }
        entries_.push_back({key, unit, op, target, {value}});
    }

    void Print(std::FILE* out) const {
        for (const Entry& e : entries_) {
            std::vector<double> s = e.samples;
            const double median = Median(s);
            std::fprintf(out, "figure %s %.4g %s %s %.4g\n", e.key.c_str(), median, e.unit.c_str(),
                         e.op.c_str(), e.target);
        }
        std::fflush(out);
    }

private:
    struct Entry {
        std::string key, unit, op;
        double target;
        std::vector<double> samples;
    };
    std::vector<Entry> entries_;
};

// Adds a sample to a figure: AddFigure("level.frame_us", 5.7, "us", "<=", 33).
inline void AddFigure(const std::string& key, double value, const char* unit, const char* op, double target) {
    FigureBook::Instance().Add(key, value, unit, op, target);
}

}  // namespace sb::bench

// BENCHMARK_MAIN, then the figures.
#define SB_BENCHMARK_MAIN_WITH_FIGURES()                                    \
    int main(int argc, char** argv) {                                       \
        ::benchmark::Initialize(&argc, argv);                               \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        ::benchmark::RunSpecifiedBenchmarks();                              \
        ::benchmark::Shutdown();                                            \
        ::sb::bench::FigureBook::Instance().Print(stdout);                  \
        return 0;                                                           \
    }

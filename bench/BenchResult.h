#pragma once
// Shared figures of the benchmarks: the median of a set of timed runs with its spread, and
// the closing line every benchmark prints.

#include <algorithm>
#include <cstdio>
#include <vector>

struct TBenchFigure {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline TBenchFigure BenchFigure(std::vector<double> Times)
{
    TBenchFigure f;
    if (Times.empty())
        return f;
    std::sort(Times.begin(), Times.end());
    const size_t n = Times.size();
    f.median = n % 2 ? Times[n / 2] : (Times[n / 2 - 1] + Times[n / 2]) / 2;
    f.low = Times.front();
    f.high = Times.back();
    return f;
}

// "RESULT <name> ratio=<x.xx> aim=<y.yy> <pass|MISS>"; the benchmark passes when the ratio
// is within the aim and every other condition (Also) holds.
inline int BenchResult(const char *Name, double Ratio, double Aim, bool Also = true)
{
    const bool pass = Ratio <= Aim && Also;
    std::printf("RESULT %s ratio=%.2f aim=%.2f %s\n", Name, Ratio, Aim, pass ? "pass" : "MISS");
    return 0;
}

// The main every benchmark program shares: it registers the component types, runs the
// benchmarks, then prints each ratio its program lists on one line, "ratio A / B = x". A program
// with a main of its own (it registers benchmarks by hand) registers the types and prints its
// own ratio lines.
#pragma once

#include <vector>

namespace nutrun_bench {

struct Ratio {
    const char* benchmark;
    const char* baseline;
    /// The most the ratio may be; 0 states none (the ratio is reported only).
    double target = 0;
};

}  // namespace nutrun_bench

/// Defined once by each benchmark program: the ratios it reports, in order.
extern const std::vector<nutrun_bench::Ratio> kBenchRatios;

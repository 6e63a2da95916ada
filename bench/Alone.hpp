#pragma once
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

namespace bq::bench {

/// Runs a benchmark in a process of its own, so that what it measures (resident memory, a
/// display's driver) is not what the benchmarks before it left behind. True in that process: go
/// on and measure. False in the first one, after the other ran: its label and counters, or its
/// error, are copied into `state`. `env` is added to the other process's environment.
bool inOwnProcess(benchmark::State& state, const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& env = {});

/// Resident memory of this process in megabytes.
double residentMegabytes();

} // namespace bq::bench

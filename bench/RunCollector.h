#pragma once

// A benchmark reporter that collects the mean time per iteration of every
// run by name, and each run's counters ("copies" also on its own), and
// prints nothing itself: a benchmark prints its own table once all runs are
// done.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace vemlo {

class TCollector : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type == Run::RT_Aggregate) continue;  // own runs only
      Times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
      for (const auto& [counter, value] : r.counters)
        Counters[r.run_name.function_name][counter] = value.value;
      if (const auto it = r.counters.find("copies"); it != r.counters.end())
        Ratios[r.run_name.function_name] = it->second.value;
    }
  }
  double Mean(const std::string& name) const {
    const auto it = Times.find(name);
    if (it == Times.end() || it->second.empty()) return 0;
    double sum = 0;
    for (double t : it->second) sum += t;
    return sum / double(it->second.size());
  }
  // A run's counter, 0 when it has none.
  double Counter(const std::string& name, const std::string& counter) const {
    const auto run = Counters.find(name);
    if (run == Counters.end()) return 0;
    const auto it = run->second.find(counter);
    return it == run->second.end() ? 0 : it->second;
  }
  std::map<std::string, std::vector<double>> Times;
  std::map<std::string, std::map<std::string, double>> Counters;
  std::map<std::string, double> Ratios;
};

}  // namespace vemlo

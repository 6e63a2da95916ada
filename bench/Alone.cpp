/*
 * Runs one benchmark in a fresh copy of this program, so that its environment and process state
 * are its own. The parent starts the copy with a filter and a marker variable, waits, reads the
 * JSON it wrote and copies label and counters into its own state. In the copy, the marker makes
 * inOwnProcess return true, which tells the benchmark to do its work there.
 */
#include "Alone.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

extern char** environ;

namespace bq::bench {
namespace {
constexpr const char* kAloneVariable = "BONQUIL_BENCH_ALONE";

// The library writes user counters beside its own fields in a run's JSON object, so whatever is
// not one of these names is taken for a counter.
bool isCounter(const std::string& key) {
    static const char* const kStandard[] = {"name",           "run_name",
                                            "iterations",     "real_time",
                                            "cpu_time",       "time_unit",
                                            "family_index",   "per_family_instance_index",
                                            "repetitions",    "repetition_index",
                                            "threads",        "run_type",
                                            "aggregate_name", "label",
                                            "error_occurred", "error_message"};
    for (const char* s : kStandard)
        if (key == s) return false;
    return true;
}
} // namespace

bool inOwnProcess(benchmark::State& state, const std::string& name,
                  const std::vector<std::pair<std::string, std::string>>& env) {
    // The marker must equal this benchmark's name; it is also what stops the copy from starting a
    // copy of itself.
    if (const char* alone = std::getenv(kAloneVariable); alone && name == alone) return true;

    std::string stem = name;
    // A slash in the name would read as a directory in the file path: "Load/8" becomes "Load-8".
    std::replace(stem.begin(), stem.end(), '/', '-');
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("bonquil-bench-" + std::to_string(::getpid()) + "-" + stem + ".json");
    // The pattern takes the name whole or with arguments: "Load" matches "Load/8" but not
    // "LoadAll".
    std::vector<std::string> args = {"/proc/self/exe", "--benchmark_filter=^" + name + "(/|$)",
                                     "--benchmark_out=" + out.string(), "--benchmark_out_format=json"};
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // Inherited values of the variables set below are dropped, so the copy sees each of them
        // once, with the new value.
        bool replaced = v.rfind(std::string(kAloneVariable) + "=", 0) == 0;
        for (const auto& [k, _] : env)
            replaced = replaced || v.rfind(k + "=", 0) == 0;
        if (!replaced) vars.push_back(v);
    }
    vars.push_back(std::string(kAloneVariable) + "=" + name);
    for (const auto& [k, v] : env)
        vars.push_back(k + "=" + v);
    // These point into the strings of args and vars, which must not change or go away before the
    // spawn. Both arrays end in a null pointer, as posix_spawn requires.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0); // its sound driver's noise
    pid_t child = 0;
    const int rc = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        state.SkipWithError("could not start a process of its own");
        return false;
    }
    // The report is read only after the copy has exited. One that died early shows up below as
    // JSON that is missing or does not parse.
    int status = 0;
    ::waitpid(child, &status, 0);

    std::ifstream in(out);
    // With exceptions off, bad input gives a discarded value instead of a throw, so the file is
    // still removed before the check.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::error_code ec;
    std::filesystem::remove(out, ec);
    if (doc.is_discarded() || !doc.contains("benchmarks") || doc["benchmarks"].empty()) {
        state.SkipWithError("its own process reported nothing");
        return false;
    }
    // Only the first entry is carried over, even if the filter matched several.
    const nlohmann::json& run = doc["benchmarks"][0];
    if (run.value("error_occurred", false)) {
        static std::string message; // the library keeps the pointer
        message = run.value("error_message", std::string("failed"));
        state.SkipWithError(message.c_str());
        return false;
    }
    state.SetLabel(run.value("label", std::string()) + " (own process)");
    for (const auto& [key, value] : run.items())
        if (value.is_number() && isCounter(key)) state.counters[key] = value.get<double>();
    // False also on success: the results are already in state, and the caller has nothing to
    // measure here.
    return false;
}

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100. If
// the file cannot be read, the result is 0.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace bq::bench

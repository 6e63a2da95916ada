/*
 * Writes log lines to the terminal and a file, counts them by level and passes them to listeners.
 * All of it rests on one shared LogState, and the functions that touch it take its mutex.
 * Log::write does the work in order: count, format and output, then tell the listeners while still
 * holding the lock.
 */
#include "platform/core/Log.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>

namespace bq {
namespace {

struct LogState {
    // Service back ends log from their worker threads; a listener may log or unsubscribe while told.
    std::recursive_mutex mutex;
    std::ofstream file;
    bool echo = true;
    bool debug = false;
    // Indexed by the value of LogLevel, so a new level needs a longer array as well as a case in
    // tag.
    int counts[4] = {0, 0, 0, 0};
    std::map<int, Log::Listener> listeners;
    int nextListener = 1;
};

// Built on first use, so code that logs while other static objects are being constructed finds it
// ready.
LogState& state() {
    static LogState s;
    return s;
}

const char* tag(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Debug:
        return "debug";
    }
    return "?";
}

std::string stamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // Milliseconds within the current second, which time_t cannot hold.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // The _r form fills our own tm instead of a buffer shared by the whole process.
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

} // namespace

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    // Counted before the debug test, so hidden debug lines are in the count too.
    ++s.counts[static_cast<int>(level)];
    const bool shown = level != LogLevel::Debug || s.debug;
    // The stamp and the joined line are made only when there is somewhere to write them.
    if (shown && (s.echo || s.file.is_open())) {
        const std::string line = stamp() + " [" + tag(level) + "] " + std::string(message) + "\n";
        // What a player or tester reads on standard output; what went wrong on standard error, where
        // a tool that runs the game (a map editor's command) counts the issues.
        if (s.echo)
            (level == LogLevel::Warning || level == LogLevel::Error ? std::cerr : std::cout) << line << std::flush;
        // Flushed at each line, so that lines already written are not lost in the buffer if the
        // program crashes.
        if (s.file.is_open()) s.file << line << std::flush;
    }
    // Copy first: a listener may remove itself while being told.
    const auto listeners = s.listeners;
    // Works from the copy, so a listener removed during this loop by another one is still told
    // this line. A listener that logs is called again for its own line and has to end that
    // recursion itself.
    for (const auto& [id, listener] : listeners)
        listener(level, message);
}

void Log::openFile(const std::filesystem::path& file) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    // Closing first lets a second call switch files. A successful open clears the stream's error
    // state, so the test below reflects this open alone.
    s.file.close();
    s.file.open(file, std::ios::app);
    // Logs while the lock is held, which works because the mutex is recursive. The file is not
    // open at this point, so the line skips it.
    if (!s.file) warning("log: cannot open ", file.string(), " for writing; logging to the terminal only");
}

void Log::closeFile() {
    const std::lock_guard lock(state().mutex);
    state().file.close();
}

void Log::setEchoToStderr(bool echo) {
    const std::lock_guard lock(state().mutex);
    state().echo = echo;
}

void Log::setDebugEnabled(bool enabled) {
    const std::lock_guard lock(state().mutex);
    state().debug = enabled;
}

int Log::count(LogLevel level) {
    const std::lock_guard lock(state().mutex);
    return state().counts[static_cast<int>(level)];
}

void Log::resetCounts() {
    const std::lock_guard lock(state().mutex);
    for (int& c : state().counts)
        c = 0;
}

std::recursive_mutex& Log::mutex() { return state().mutex; }

int Log::addListener(Listener listener) {
    LogState& s = state();
    const std::lock_guard lock(s.mutex);
    // Ids count up and are not reused, so a late removeListener with an old id cannot hit a newer
    // listener; erasing an unknown id does nothing.
    const int id = s.nextListener++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Log::removeListener(int id) {
    const std::lock_guard lock(state().mutex);
    state().listeners.erase(id);
}

} // namespace bq

/*
 * Keeps the recent log lines in one process-wide deque and echoes those at or above a chosen level
 * to stderr. Writing, querying, clearing and setting the level take the same mutex, so threads can
 * do these at the same time.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <deque>
#include <iostream>

namespace lumora {
namespace {
std::deque<LogLine>& kept() {
    static std::deque<LogLine> lines;
    return lines;
}
LogLevel& echoLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}
} // namespace

std::mutex& Log::mutex() {
    static std::mutex m;
    return m;
}

void Log::write(LogLevel level, std::string_view text) {
    const std::scoped_lock lock(mutex());
    // The echo level mutes stderr only; a muted line is still stored, so count and contains find
    // it.
    if (level >= echoLevel()) {
        std::cerr << "[" << levelName(level) << "] " << text << '\n';
    }
    auto& lines = kept();
    if (lines.size() >= maxKeptLines) {
        lines.pop_front();
    }
    lines.push_back({level, std::string(text)});
}

std::vector<LogLine> Log::lines() {
    const std::scoped_lock lock(mutex());
    // Returns a copy, oldest line first, which the caller can walk without the lock.
    return {kept().begin(), kept().end()};
}

// Takes no lock itself, because count locks the mutex and that mutex is not recursive.
bool Log::contains(std::string_view fragment) { return count(fragment) > 0; }

std::size_t Log::count(std::string_view fragment) {
    const std::scoped_lock lock(mutex());
    return static_cast<std::size_t>(std::count_if(kept().begin(), kept().end(), [&](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

void Log::clear() {
    const std::scoped_lock lock(mutex());
    kept().clear();
}

void Log::setEchoLevel(LogLevel minimum) {
    const std::scoped_lock lock(mutex());
    echoLevel() = minimum;
}

} // namespace lumora

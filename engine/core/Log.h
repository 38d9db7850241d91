#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The app's log: every line goes to stderr (unless muted) and is kept in memory so tests
// and the player can look for the system's own diagnostic lines.
// Never pass a password or a URL that holds one.
class Log {
public:
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    static std::vector<LogLine> lines();
    static bool contains(std::string_view fragment);
    static std::size_t count(std::string_view fragment);
    static void clear();

    // Echoes to stderr only lines at or above `minimum` (tests mute the errors they expect).
    static void setEchoLevel(LogLevel minimum);
    // Bounded memory: the oldest lines go first once the limit is reached.
    static constexpr std::size_t maxKeptLines = 20000;

private:
    static std::mutex& mutex();
};

} // namespace lumora

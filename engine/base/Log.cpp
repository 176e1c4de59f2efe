/*
 * Formats printf-style messages and sends each line to stderr and to an optional sink, both
 * governed by one shared LogState. The variadic functions only pack their arguments for write.
 * Level and quiet flag hold back stderr alone; the sink gets every line.
 */
#include "engine/base/Log.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace cw {
namespace {

struct LogState {
    LogSink sink;
    bool quiet = false;
    LogLevel level = LogLevel::Warning;
};

// Built on first use, so logging also works while other globals are being constructed. The
// initializer must not log or call logState itself, as it would re-enter its own initialization.
LogState& logState() {
    static LogState s = [] {
        LogState first;
        // CELLWRIGHT_LOG=debug (info, warning, error) sets the first level of every program.
        if (const char* env = std::getenv("CELLWRIGHT_LOG"); env != nullptr) {
            // An unknown value leaves the default, Warning, in place.
            parseLogLevel(env, first.level);
        }
        return first;
    }();
    return s;
}

void write(LogLevel level, const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up a va_list, so it gets a copy and args stays fresh for the second
    // pass.
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (size > 0) {
        // One extra byte for the terminator: "abc" has size 3, needs 4, and the line keeps 3.
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(size));
    }
    LogState& s = logState();
    if (!s.quiet && level >= s.level) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.sink) {
        s.sink(line);
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Debug, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Error, format, args);
    va_end(args);
}

void setLogSink(LogSink sink) { logState().sink = std::move(sink); }

void setLogLevel(LogLevel level) { logState().level = level; }

LogLevel getLogLevel() { return logState().level; }

bool parseLogLevel(const std::string& text, LogLevel& out) {
    std::string t;
    for (const char c : text) {
        // The cast matters: tolower is undefined for negative char values other than EOF.
        t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (t == "debug") {
        out = LogLevel::Debug;
    } else if (t == "info") {
        out = LogLevel::Info;
    } else if (t == "warning" || t == "warn") {
        out = LogLevel::Warning;
    } else if (t == "error") {
        out = LogLevel::Error;
    } else {
        return false;
    }
    return true;
}

void setLogQuiet(bool quiet) { logState().quiet = quiet; }

}  // namespace cw

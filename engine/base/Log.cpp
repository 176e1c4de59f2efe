/*
 * Formats each line once, then passes the same text to stderr and to the sink, both governed by
 * one shared LogState.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace cw {
namespace {

struct LogState {
    LogSink sink;
    bool quiet = false;
};

LogState& logState() {
    static LogState s;
    return s;
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its va_list, so it gets a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (size > 0) {
        // One extra byte for the terminator vsnprintf writes.
        std::vector<char> buffer(static_cast<size_t>(size) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(size));
    }
    va_end(args);

    LogState& s = logState();
    if (!s.quiet) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.sink) {
        s.sink(line);
    }
}

void setLogSink(LogSink sink) { logState().sink = std::move(sink); }

void setLogQuiet(bool quiet) { logState().quiet = quiet; }

}  // namespace cw

// Engine log: printf-style lines to stderr, and to a sink that a host or a test can set.
#pragma once

#include <functional>
#include <string>

namespace cw {

// Writes one line (no trailing newline needed). Format as printf.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line after it is formatted. An empty function restores the default
// (stderr only). The sink is called on the main thread.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// Quiet mode drops the stderr copy (the sink still sees every line); tests use it for
// cases that log on purpose.
void setLogQuiet(bool quiet);

}  // namespace cw

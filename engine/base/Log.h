// Engine log: printf-style lines at a level, to stderr and to a sink that a host or a test
// can set. Standard error gets warnings and errors by default; setLogLevel (the game's
// --verbose, CELLWRIGHT_LOG=debug) lets the trace lines through too. The sink sees every line.
#pragma once

#include <functional>
#include <string>

namespace cw {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// A trace line (level Debug). Format as printf; no trailing newline needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Something went wrong and was handled (a damaged file, a failed write, a fallback).
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Something the player loses (a feature off, progress not saved) or a broken install.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every line after it is formatted, whatever its level. An empty function restores
// the default (stderr only). The sink is called on the main thread.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// The lowest level that reaches stderr: at first CELLWRIGHT_LOG's when it names one, else
// Warning.
void setLogLevel(LogLevel level);
[[nodiscard]] LogLevel getLogLevel();
// "debug", "info", "warning" (or "warn"), "error", any case; false for anything else.
bool parseLogLevel(const std::string& text, LogLevel& out);

// Quiet mode drops the stderr copy (the sink still sees every line); tests use it for
// cases that log on purpose.
void setLogQuiet(bool quiet);

}  // namespace cw

// The command line of the desktop binary.
#pragma once

#include <optional>
#include <ostream>
#include <string>

class AppOptions {
public:
    bool headless = false;
    bool software = false;
    bool opengl = false;
    std::string dataDir;
    std::string assetsDir;
    std::string lang;  // empty: the system's language
    // Window pixels; 0 x 0 lets the engine choose.
    int width = 0;
    int height = 0;
    bool notch = false;
    bool verbose = false;     // trace lines to stderr too
    bool desktopHost = true;  // --host desktop (default) or none
    std::string script;

    // Largest side accepted by --size.
    static constexpr int MAX_SIDE = 8192;

    // Fills `out` from argv. Returns std::nullopt to go on, or the exit code to leave
    // with: 0 after --help or --version (on `info`), 2 for a bad command line (the error and
    // the usage on `error`).
    static std::optional<int> parse(int argc, const char* const* argv, AppOptions& out,
                                    std::ostream& info, std::ostream& error);

    // "540x1170" -> 540, 1170; false for anything else, or a side outside 1..MAX_SIDE.
    static bool parseSize(const std::string& text, int& width, int& height);
};

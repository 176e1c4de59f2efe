/*
 * Turns argv into an AppOptions with CLI11. parse() binds most options straight to the fields of
 * `out`, while --size and --host go to local strings and are converted only once the whole line
 * has been accepted. The library reports help, version and errors by exception, and parse() maps
 * these to a stream and an exit code. parseSize() serves twice, as the check on --size and as its
 * conversion, so both follow the same rules.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <set>

#ifndef CW_VERSION
#define CW_VERSION "unknown"
#endif

namespace {

// The five character cap keeps the number within int: 99999 is the largest that reaches the range
// test. A minus sign parses but fails `side >= 1`, and from_chars takes no leading space or plus
// sign.
bool parseSide(const std::string& text, int& side) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, side);
    // Requiring `ptr == end` refuses trailing text: "540px" stops at the 'p' and fails.
    return ec == std::errc() && ptr == end && side >= 1 && side <= AppOptions::MAX_SIDE;
}

}  // namespace

bool AppOptions::parseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    int w = 0;
    int h = 0;
    // Splitting at the first 'x' leaves "1170x2" as the second half of "540x1170x2", which
    // parseSide() refuses. "540x" gives an empty half, refused too. The caller's values stay
    // untouched unless both sides are good.
    if (!parseSide(text.substr(0, x), w) || !parseSide(text.substr(x + 1), h)) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

std::optional<int> AppOptions::parse(int argc, const char* const* argv, AppOptions& out,
                                     std::ostream& info, std::ostream& error) {
    CLI::App app{"Cellwright, the Sudoku game, on the desktop.", "cellwright"};
    // Set before the options are added, because each new option copies these defaults.
    app.option_defaults()->always_capture_default(false);
    app.set_version_flag("--version", std::string("cellwright ") + CW_VERSION,
                         "Print the version and exit");

    std::string size;
    std::string host = "desktop";
    app.add_flag("--headless", out.headless, "No window: draw with the software renderer");
    auto* software = app.add_flag("--software", out.software,
                                  "A window drawn by the software renderer, without OpenGL "
                                  "(the default where OpenGL has no GPU)");
    // Giving both --opengl and --software is a parse error, so it ends with exit code 2.
    app.add_flag("--opengl", out.opengl, "A window drawn with OpenGL, even without a GPU")
        ->excludes(software);
    app.add_option("--data-dir", out.dataDir, "Folder of the player's data (settings.db)")
        ->type_name("DIR");
    // Emptying the description of the copied validator keeps the check but leaves its text out of
    // the help.
    app.add_option("--assets", out.assetsDir, "Folder of the game's assets")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    app.add_option("--lang", out.lang, "Language (default: the system's)")
        ->type_name("CODE")
        ->check(
            CLI::IsMember(std::set<std::string>{"en", "zh", "fr", "de", "ru", "ko", "ja", "it"}));
    app.add_flag("--verbose", out.verbose,
                 "Print the trace lines too (also CELLWRIGHT_LOG=debug); by default only "
                 "warnings and errors reach standard error");
    app.add_option("--size", size,
                   "Window pixels, e.g. 540x1170 (phone) or 768x1024 (3:4, tablet); headless "
                   "default 540x1170")
        ->type_name("WxH")
        ->check(
            [](const std::string& text) {
                int w = 0;
                int h = 0;
                return parseSize(text, w, h) ? std::string()
                                             : std::string("expected WxH, each side 1 to ") +
                                                   std::to_string(MAX_SIDE);
            },
            "");
    app.add_flag("--notch", out.notch, "The host reports a notched screen");
    app.add_option("--host", host, "Platform host: desktop (default) or none")
        ->type_name("desktop|none")
        ->check(CLI::IsMember(std::set<std::string>{"desktop", "none"}).description(""));
    app.add_option("--script", out.script, "Run the automation script FILE, then quit")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));

    // The help and version exceptions derive from ParseError, so they must be caught before it;
    // otherwise --help would end as an error with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        info << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        info << app.help();
        return 0;
    } catch (const CLI::CallForVersion& e) {
        info << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        error << "cellwright: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    // An absent --size leaves 0 x 0. The result needs no test here, as the option's check has
    // already accepted the same text.
    if (!size.empty()) {
        parseSize(size, out.width, out.height);
    }
    out.desktopHost = host == "desktop";
    return std::nullopt;
}

/*
 * Finds the asset folder in separate steps that share no state. current() collects the starting
 * points from the environment, the binary's folder and the build note; candidates() turns them
 * into an ordered list; firstWithAssets() probes the disk for the marker file; missingMessage()
 * words the failure from the same list.
 */
#include "app/AssetSearch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

// Set by the build for this file: the build folder, the source tree's assets and the data
// folder relative to the binaries' folder once installed.
#ifndef CW_BUILD_DIR
#define CW_BUILD_DIR ""
#endif
#ifndef CW_SOURCE_ASSETS_DIR
#define CW_SOURCE_ASSETS_DIR ""
#endif
#ifndef CW_INSTALL_ASSETS_RELATIVE
#define CW_INSTALL_ASSETS_RELATIVE ""
#endif

namespace {

// The closing slash makes equal folders compare equal as text, and makes isInside() stop at a
// folder boundary: "/src/build2/" does not start with "/src/build/".
std::string normal(const std::string& dir) {
    std::string out = fs::path(dir).lexically_normal().string();
    if (out.empty() || out.back() != '/') {
        out += '/';
    }
    return out;
}

// True when `dir` is `root` or inside it, both compared after resolving links.
bool isInside(const std::string& dir, const std::string& root) {
    std::error_code ec;
    const std::string d = normal(fs::weakly_canonical(dir, ec).string());
    if (ec) {
        return false;
    }
    const std::string r = normal(fs::weakly_canonical(root, ec).string());
    return !ec && d.compare(0, r.size(), r) == 0;
}

}  // namespace

AssetSearch::Origin AssetSearch::current() {
    Origin origin;
    if (const char* env = std::getenv("CELLWRIGHT_ASSETS"); env != nullptr) {
        origin.envDir = env;
    }
    origin.executableDir = cw::FileUtils::getExecutableDir();
    std::ifstream note(fs::path(origin.executableDir) / BUILD_NOTE);
    std::getline(note, origin.buildDir);
    std::getline(note, origin.sourceAssetsDir);
    // A missing note leaves both strings empty. A note without its second line is dropped whole,
    // as a build folder is no use without its source assets.
    if (origin.sourceAssetsDir.empty()) {
        origin.buildDir.clear();
    }
    origin.installRelative = CW_INSTALL_ASSETS_RELATIVE;
    return origin;
}

std::vector<std::string> AssetSearch::candidates(const Origin& origin) {
    std::vector<std::string> out;
    auto add = [&out](const std::string& dir) {
        if (dir.empty()) {
            return;
        }
        const std::string n = normal(dir);
        // The earliest place wins: envDir "/g/assets" and executableDir "/g" both give
        // "/g/assets/", which is listed once.
        if (std::find(out.begin(), out.end(), n) == out.end()) {
            out.push_back(n);
        }
    };
    add(origin.envDir);
    const std::string exe = normal(origin.executableDir);
    add(exe + "assets");
    // The note counts only while the binary really is under that build folder, so a copy moved
    // elsewhere with its note does not use the source tree.
    if (!origin.buildDir.empty() && isInside(exe, origin.buildDir)) {
        add(origin.sourceAssetsDir);
    }
    if (!origin.installRelative.empty()) {
        // normal() folds the "..": "/usr/bin/" with "../share/cellwright" gives
        // "/usr/share/cellwright/".
        add(exe + origin.installRelative);
    }
    return out;
}

std::string AssetSearch::firstWithAssets(const std::vector<std::string>& folders) {
    for (const std::string& dir : folders) {
        std::error_code ec;
        // With the error code overload, a folder that cannot be examined counts as having no
        // marker instead of throwing.
        if (fs::is_regular_file(fs::path(dir) / MARKER, ec)) {
            return dir;
        }
    }
    return "";
}

std::string AssetSearch::missingMessage(const std::vector<std::string>& tried) {
    std::string text =
        std::string("cellwright: no game assets found (a folder holding ") + MARKER + "); tried:\n";
    for (const std::string& dir : tried) {
        text += "  " + dir + "\n";
    }
    text += "Set CELLWRIGHT_ASSETS or pass --assets DIR.\n";
    return text;
}

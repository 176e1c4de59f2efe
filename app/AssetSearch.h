// Where the game's assets are when --assets does not say. The first of these folders that
// holds "res/common.plist":
//   $CELLWRIGHT_ASSETS
//   "assets" beside the binary
//   the source tree's "assets", while the binary runs from the build folder it was made in
//   the install prefix's data folder, relative to the binary (<prefix>/share/cellwright from
//   <prefix>/bin), so a moved install still finds its own
#pragma once

#include <string>
#include <vector>

class AssetSearch {
public:
    // The file whose presence marks an asset folder.
    static constexpr const char* MARKER = "res/common.plist";
    // Beside a binary in its build folder: that folder, then the source tree's assets, a line each.
    static constexpr const char* BUILD_NOTE = "cellwright-build-folder.txt";

    // What the search starts from; current() fills it for this binary.
    struct Origin {
        std::string envDir;           // $CELLWRIGHT_ASSETS, "" when unset
        std::string executableDir;    // the binary's folder
        std::string buildDir;         // the build folder the binary was made in, "" if none
        std::string sourceAssetsDir;  // that build's source tree assets
        std::string installRelative;  // data folder from the binary's folder, "" if none
    };
    [[nodiscard]] static Origin current();

    // The folders to try, in order, without duplicates.
    [[nodiscard]] static std::vector<std::string> candidates(const Origin& origin);
    // The first folder that holds MARKER, or "".
    [[nodiscard]] static std::string firstWithAssets(const std::vector<std::string>& folders);
    // "no game assets ... tried:" and one folder a line.
    [[nodiscard]] static std::string missingMessage(const std::vector<std::string>& tried);
};

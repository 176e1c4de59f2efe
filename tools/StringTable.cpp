/*
 * Finds the asset folder and loads one language's plist into a sorted map, keeping string values
 * only.
 */
#include "tools/StringTable.h"

#include <cstdlib>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

namespace tools {

std::string assetRoot() {
    const char* assets = std::getenv("CELLWRIGHT_ASSETS");
    // A variable set to empty text counts as unset.
    return assets != nullptr && *assets != '\0' ? assets : "assets";
}

std::map<std::string, std::string> readStringTable(const std::string& language) {
    std::map<std::string, std::string> table;
    for (const auto& [key, value] : cw::FileUtils::getInstance()->getValueMapFromFile(
             assetRoot() + "/strings/gameinfo_" + language + ".plist")) {
        if (!value.isString()) {
            continue;
        }
        std::string text = value.asString();
        // Swaps one character for one, so the length holds and the search resumes at + 1.
        for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
            text[at] = '\n';
        }
        table[key] = text;
    }
    return table;
}

}  // namespace tools

// The game's string tables as the developer commands read them.
#pragma once

#include <map>
#include <string>

namespace tools {

// The asset folder: $CELLWRIGHT_ASSETS, else "assets".
[[nodiscard]] std::string assetRoot();

// A language's table among the assets, key -> text, the stored line breaks ("\") made "\n";
// empty when it cannot be read.
[[nodiscard]] std::map<std::string, std::string> readStringTable(const std::string& language);

}  // namespace tools

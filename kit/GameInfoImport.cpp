#include "kit/GameInfoImport.h"

#include <array>
#include <string>
#include <vector>

#include "core/ZnTools.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "kit/ZnTextManager.h"

namespace {

constexpr std::size_t kLanguageCount = 7;

const std::array<const char*, kLanguageCount>& outputNames() {
    static const std::array<const char*, kLanguageCount> names = {
        "gameinfo_zh.plist", "gameinfo_ja.plist", "gameinfo_ko.plist", "gameinfo_de.plist",
        "gameinfo_fr.plist", "gameinfo_ru.plist", "gameinfo_it.plist"};
    return names;
}

// A text as the loaded table holds it: the stored form's backslash is a line break and "#"
// a tab, converted the same way the table was when it was loaded.
std::string loadedForm(std::string text) {
    ZnTextManager::replaceAll(text, "\\", "\n");
    ZnTextManager::replaceAll(text, "#", "\t");
    return text;
}

}  // namespace

void GameInfoImport::znGameInfoHandle(const std::string& fileName) {
    cw::FileUtils* files = cw::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    if (path.empty() || !files->isFileExist(path)) {
        cw::log("translation table %s not found", fileName.c_str());
        return;
    }

    std::string text = files->getStringFromFile(path);
    // A spreadsheet's UTF-8 export may start with a byte order mark.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    const std::vector<std::string> lines = ZnTools::znSplit(text, "\n");

    std::array<cw::ValueMap, kLanguageCount> maps;
    ZnTextManager* texts = ZnTextManager::getInstance();
    for (std::string line : lines) {
        // Lines ended with "\r\n" keep no carriage return in their last cell.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> cells = ZnTools::znSplit(line, ",");
        if (cells.empty() || cells[0].empty()) {
            continue;
        }
        const std::string key = texts->getStringKey(loadedForm(cells[0]));
        if (key.empty()) {
            cw::log("------>%s", cells[0].c_str());
            continue;
        }
        for (std::size_t j = 0; j < cells.size() && j < kLanguageCount; ++j) {
            maps[j][key] = cw::Value(cells[j]);
        }
    }

    const std::string dir = files->getWritablePath();
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        const std::string out = dir + outputNames()[i];
        if (!files->writeValueMapToFile(maps[i], out)) {
            cw::log("translation import: could not write %s", out.c_str());
        }
    }
}

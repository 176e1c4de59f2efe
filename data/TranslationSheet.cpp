/*
 * Splits a translation sheet into one key-to-text map per language and writes each map as a plist.
 * importFile locates and loads the sheet, read parses it in memory, and getOutputNames supplies
 * the file names. Column j, map j and name j belong to the same language, so their orders must
 * agree.
 */
#include "data/TranslationSheet.h"

#include <vector>

#include "core/ZnTools.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

const std::array<const char*, TranslationSheet::LANGUAGE_COUNT>&
TranslationSheet::getOutputNames() {
    static const std::array<const char*, LANGUAGE_COUNT> names = {
        "gameinfo_zh.plist", "gameinfo_ja.plist", "gameinfo_ko.plist", "gameinfo_de.plist",
        "gameinfo_fr.plist", "gameinfo_ru.plist", "gameinfo_it.plist"};
    return names;
}

std::array<cw::ValueMap, TranslationSheet::LANGUAGE_COUNT> TranslationSheet::read(
    std::string text, const KeyOf& keyOf) {
    // A spreadsheet's UTF-8 export may start with a byte order mark.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        // Left in place, the three bytes would become part of the first cell and spoil its lookup.
        text.erase(0, 3);
    }
    std::array<cw::ValueMap, LANGUAGE_COUNT> maps;
    for (std::string line : ZnTools::znSplit(text, "\n")) {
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
        const std::string key = keyOf(cells[0]);
        if (key.empty()) {
            cw::log("------>%s", cells[0].c_str());
            continue;
        }
        // Starts at 0 because the first cell is both the lookup text and the first language's
        // version. A line "A,B" fills maps 0 and 1 only, cells past the seventh are ignored, and a
        // later line with the same key wins.
        for (std::size_t j = 0; j < cells.size() && j < LANGUAGE_COUNT; ++j) {
            maps[j][key] = cw::Value(cells[j]);
        }
    }
    return maps;
}

bool TranslationSheet::importFile(const std::string& fileName, const KeyOf& keyOf) {
    cw::FileUtils* files = cw::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fileName);
    if (path.empty() || !files->isFileExist(path)) {
        cw::logWarning("translation table %s not found", fileName.c_str());
        return false;
    }
    const std::array<cw::ValueMap, LANGUAGE_COUNT> maps =
        read(files->getStringFromFile(path), keyOf);
    const std::string dir = files->getWritablePath();
    bool ok = true;
    for (std::size_t i = 0; i < LANGUAGE_COUNT; ++i) {
        const std::string out = dir + getOutputNames()[i];
        // One failed table does not stop the others from being written; it only turns the result
        // false.
        if (!files->writeValueMapToFile(maps[i], out)) {
            cw::logWarning("translation import: could not write %s", out.c_str());
            ok = false;
        }
    }
    return ok;
}

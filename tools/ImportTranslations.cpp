// import-translations: matches a translation sheet against a string table of the assets and
// writes the seven translated tables into a folder, as the game's translation import does.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/TranslationSheet.h"
#include "engine/platform/FileUtils.h"
#include "tools/Commands.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

int importUsage() {
    std::fprintf(stderr,
                 "usage: cellwright-tools import-translations [--language CODE] [--out DIR] FILE\n"
                 "  FILE      lines of up to seven cells \"text,ja,ko,de,fr,ru,it\"; the first\n"
                 "            cell is a text of the loaded table and becomes the zh text\n"
                 "  CODE      language of the table matched against (default en)\n"
                 "  DIR       where gameinfo_{zh,ja,ko,de,fr,ru,it}.plist are written\n"
                 "            (default: the game's writable folder)\n");
    return 2;
}

}  // namespace

int runImportTranslations(const Args& args) {
    std::string file;
    std::string out;
    std::string language = "en";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--out" || args[i] == "--language") && i + 1 < args.size()) {
            (args[i] == "--out" ? out : language) = args[i + 1];
            ++i;
        } else if (file.empty() && !args[i].empty() && args[i][0] != '-') {
            file = args[i];
        } else {
            return importUsage();
        }
    }
    if (file.empty()) {
        return importUsage();
    }

    // Names are resolved here, from the working folder; the file layer would otherwise look
    // for a relative name among the assets.
    const fs::path input = fs::absolute(file).lexically_normal();
    std::error_code ec;
    if (!fs::is_regular_file(input, ec)) {
        std::fprintf(stderr, "import-translations: no such file: %s\n", file.c_str());
        return 1;
    }
    cw::FileUtils* files = cw::FileUtils::getInstance();
    if (!out.empty()) {
        const fs::path dir = fs::absolute(out).lexically_normal();
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec)) {
            std::fprintf(stderr, "import-translations: cannot make folder %s\n", out.c_str());
            return 1;
        }
        files->setWritablePath(dir.string());
    }

    // The table as stored: the sheet's cells are in the same form.
    const std::string tableName = "strings/gameinfo_" + language + ".plist";
    const std::string tablePath = files->fullPathForFilename(tableName);
    const cw::ValueMap table =
        tablePath.empty() ? cw::ValueMap{} : files->getValueMapFromFile(tablePath);
    if (table.empty()) {
        std::fprintf(stderr, "import-translations: no string table %s\n", tableName.c_str());
        return 1;
    }
    // The first key in key order holding the text, as the text service answers.
    const auto keyOf = [&table](const std::string& cell) {
        for (const auto& [key, value] : table) {
            if (!value.isMap() && !value.isVector() && !value.isNull() &&
                value.asString() == cell) {
                return key;
            }
        }
        return std::string();
    };
    if (!TranslationSheet::importFile(input.string(), keyOf)) {
        std::fprintf(stderr, "import-translations: could not write the tables\n");
        return 1;
    }
    std::printf("wrote gameinfo_{zh,ja,ko,de,fr,ru,it}.plist to %s\n",
                files->getWritablePath().c_str());
    return 0;
}

}  // namespace tools

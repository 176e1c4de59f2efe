// import-translations: runs the translation import tool (GameInfoImport::znGameInfoHandle) with a
// string table loaded, and writes the seven translated tables into a folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "kit/GameInfoImport.h"
#include "kit/ZnTextManager.h"
#include "tools/Commands.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

int usage() {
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
            return usage();
        }
    }
    if (file.empty()) {
        return usage();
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

    cw::Device::getInstance()->setLanguageOverride(language);
    ZnTextManager::getInstance();  // loads the table of that language
    GameInfoImport::znGameInfoHandle(input.string());
    std::printf("wrote gameinfo_{zh,ja,ko,de,fr,ru,it}.plist to %s\n",
                files->getWritablePath().c_str());
    return 0;
}

}  // namespace tools

// The translation importer on arbitrary tables, with a small English string table loaded;
// the seven tables it writes must read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzSupport.h"
#include "kit/GameInfoImport.h"
#include "kit/ZnTextManager.h"

namespace {

// In this raw string the backslash in "Two\lines" stays a plain character, so the table holds a
// backslash and a '#' for the importer to meet.
constexpr char kTable[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>ok</key><string>OK</string>
  <key>title</key><string>Sudoku</string>
  <key>two</key><string>Two\lines</string>
  <key>tab</key><string>A#B</string>
</dict>
</plist>
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // Runs for the first input only. The English table has to lie under the asset root before the
    // manager is first fetched; the manager then stays for all later inputs, as only the imported
    // table changes.
    static const bool ready = [] {
        cw::Device::getInstance()->setLanguageOverride("en");
        cw::FileUtils* files = cw::FileUtils::getInstance();
        files->setAssetRoot(fuzz::scratchDir() + "assets");
        files->setWritablePath(fuzz::scratchDir() + "out");
        // The size leaves out the terminating NUL, which would otherwise end up in the file after
        // the closing tag.
        fuzz::writeScratch("assets/strings/gameinfo_en.plist",
                           reinterpret_cast<const uint8_t*>(kTable), sizeof kTable - 1);
        (void)ZnTextManager::getInstance();
        return true;
    }();
    (void)ready;
    const std::string path = fuzz::writeScratch("table.csv", data, size);
    GameInfoImport::znGameInfoHandle(path);
    cw::FileUtils* files = cw::FileUtils::getInstance();
    // The maps read are dropped: the check is that reading each table ends without a crash.
    for (const char* code : {"zh", "ja", "ko", "de", "fr", "ru", "it"}) {
        (void)files->getValueMapFromFile(files->getWritablePath() + "gameinfo_" + code + ".plist");
    }
    return 0;
}

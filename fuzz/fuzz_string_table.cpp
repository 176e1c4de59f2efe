// The string table loader: the input is the English table file the game starts with.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzSupport.h"
#include "kit/ZnTextManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // Language and asset root are set once, before the manager is first fetched.
    static const bool ready = [] {
        cw::Device::getInstance()->setLanguageOverride("en");
        cw::FileUtils::getInstance()->setAssetRoot(fuzz::scratchDir() + "assets");
        return true;
    }();
    (void)ready;
    // Each input overwrites the same file before the manager is fetched.
    fuzz::writeScratch("assets/strings/gameinfo_en.plist", data, size);
    ZnTextManager* texts = ZnTextManager::getInstance();
    const std::string text = texts->getStringByName("confirm");
    (void)texts->getStringKey(text);
    // Without the release the next input would meet the manager made for this one, and its own
    // table would go unread.
    ZnTextManager::releaseInstance();
    return 0;
}

/*
 * Takes a snapshot of the process's memory and of the sizes of the engine's and game's caches, as
 * JSON. now() gathers the figures from the system, the C library and the singletons, and
 * appendTo() writes one snapshot per line, so that successive ones can be compared for growth.
 */
#include "app/MemoryReport.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/action/ActionManager.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Director.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/detail/FontCache.h"
#include "engine/render/detail/LineBreak.h"
#include "engine/render/detail/TextAtlas.h"
#include "kit/ZnTextManager.h"
#include "kit/ZnTextureManager.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

long MemoryReport::residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The line looks like "VmRSS:    51200 kB". Skipping the six characters of the label,
        // strtol passes over the padding and stops at the unit, giving 51200. Where the file or
        // the line is absent, the result is -1.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

nlohmann::json MemoryReport::now() {
    nlohmann::json report;
    report["rssKiB"] = residentKiB();
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    // glibc counts mapped blocks apart from uordblks, so they are added here: 3145728 and 1048576
    // bytes give 4096 KiB in use. "mapped" is thus already part of "inUse" and must not be added
    // again.
    report["heapKiB"] = {{"inUse", (heap.uordblks + heap.hblkhd) / 1024},
                         {"free", heap.fordblks / 1024},
                         {"mapped", heap.hblkhd / 1024}};
#endif
    using cw::detail::atlasMemoryBytes;
    using cw::detail::atlasPageCount;
    cw::Director* director = cw::Director::getInstance();
    const cw::TextureCache* textures = cw::TextureCache::getInstance();
    // The double braces matter for single values too: {{"entries", n}} makes an object, while
    // {"entries", n} would make an array of two.
    report["caches"] = {
        {"textures",
         {{"entries", textures->getTextureCount()}, {"bytes", textures->getMemoryBytes()}}},
        {"liveTextures", {{"entries", cw::Texture::getLiveCount()}}},
        {"spriteFrames",
         {{"entries", cw::SpriteFrameCache::getInstance()->getFrameCount()},
          {"sheets", cw::SpriteFrameCache::getInstance()->getFileCount()}}},
        {"sheetCounts", {{"entries", ZnTextureManager::getInstance()->getEntryCount()}}},
        {"textAtlas", {{"entries", atlasPageCount()}, {"bytes", atlasMemoryBytes()}}},
        {"fontFaces", {{"entries", cw::detail::openFontCount()}}},
        {"fontFiles",
         {{"entries", cw::detail::fontFileLoads()}, {"bytes", cw::detail::fontFileBytes()}}},
        {"systemFonts", {{"entries", cw::detail::systemFontLookups()}}},
        {"lineBreakRules", {{"entries", cw::detail::lineBreakIteratorCount()}}},
        {"strings", {{"entries", ZnTextManager::getInstance()->getStringCount()}}},
        {"storeValues", {{"entries", cw::UserDefault::getInstance()->entryCount()}}},
        {"schedulerTargets", {{"entries", director->getScheduler()->getTargetCount()}}},
        {"actionTargets", {{"entries", director->getActionManager()->getTargetCount()}}},
        {"eventListeners", {{"entries", director->getEventDispatcher()->getListenerCount()}}},
        {"scenes", {{"entries", director->getSceneCount()}}},
    };
    return report;
}

bool MemoryReport::appendTo(const std::string& path, std::string& why) {
    // Append mode keeps earlier snapshots, and dump() without an indent puts no line breaks inside
    // one.
    std::ofstream out(path, std::ios::app);
    if (out) {
        out << now().dump() << '\n';
    }
    // Also reached when the file did not open, in which case no snapshot was taken. `why` is set
    // only on failure.
    if (!out) {
        why = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    return true;
}

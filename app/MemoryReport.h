// What the process holds in memory: its resident size and the sizes of the caches that
// live across screens, as one JSON object (for scripts that watch memory over time).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class MemoryReport {
public:
    // {"rssKiB", "caches": {NAME: {"entries", "bytes"?}}}; rssKiB is -1 where the system
    // does not say.
    static nlohmann::json now();
    // Appends now() as one line to `path`; false with the reason.
    static bool appendTo(const std::string& path, std::string& why);
    // The resident size from /proc/self/status, or -1.
    static long residentKiB();
};

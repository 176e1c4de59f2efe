/*
 * Gives the fuzz targets their process-wide set-up and their way to report a failure. Log muting
 * and the scratch folder hang on function-local statics, so the first call does the work and later
 * calls, one per input, skip it. writeScratch() builds on scratchDir(), whose folder is removed at
 * normal exit; finding() aborts, which skips that removal.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"

namespace fuzz {

void quietLog() {
    static const bool done = [] {
        cw::setLogQuiet(true);
        return true;
    }();
    (void)done;
}

const std::string& scratchDir() {
    static const std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        // An unset and an empty TMPDIR both fall back to /tmp; the process id keeps parallel jobs
        // apart, as in /tmp/cw_fuzz_4711/.
        std::string d = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/cw_fuzz_" +
                        std::to_string(getpid()) + "/";
        std::filesystem::create_directories(d);
        // The handler runs after the statics are gone: it keeps its own copy of the path.
        static char copy[4096];
        std::snprintf(copy, sizeof copy, "%s", d.c_str());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(copy, ec);
        });
        return d;
    }();
    return dir;
}

std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchDir() + name;
    // The name may hold folders, as in "assets/strings/x.plist", so the parents are made before
    // the file is opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void finding(const char* what) {
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what);
    std::abort();
}

}  // namespace fuzz

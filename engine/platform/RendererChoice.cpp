/*
 * Settles the renderer in a chain of checks where the first fact that says something wins, and
 * gives the reason along with the choice. probe() gathers the facts from the environment and the
 * device folders and leaves glRenderer empty. decide() reads only the facts it is given, so it can
 * be asked again once glRenderer is filled in.
 */
#include "engine/platform/RendererChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace cw {
namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

bool anyEntryStartingWith(const char* folder, const std::string& prefix) {
    std::error_code ec;
    // With the error code given, a folder that is missing or cannot be opened makes an empty
    // range, so the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// "0" and "false" in any letter case count as unset; "no" counts as set.
bool truthy(const std::string& v) { return !v.empty() && v != "0" && lower(v) != "false"; }

}  // namespace

bool RendererChoice::isSoftwareRasterizer(const std::string& glRenderer) {
    const std::string name = lower(glRenderer);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(soft) != std::string::npos) {
            return true;
        }
    }
    return false;
}

RendererChoice RendererChoice::decide(const Facts& facts) {
    if (facts.ask == Ask::Software) {
        return {true, "--software"};
    }
    if (facts.ask == Ask::OpenGL) {
        return {false, "--opengl"};
    }
    if (!facts.renderDriver.empty()) {
        // Any name but "software" leads to OpenGL here: "Software" gives true, "x11" gives false.
        const bool soft = lower(facts.renderDriver) == "software";
        return {soft, "SDL_RENDER_DRIVER=" + facts.renderDriver};
    }
    if (truthy(facts.alwaysSoftware)) {
        return {true, "LIBGL_ALWAYS_SOFTWARE is set"};
    }
    if (isSoftwareRasterizer(facts.galliumDriver)) {
        return {true, "GALLIUM_DRIVER=" + facts.galliumDriver};
    }
    if (!facts.glRenderer.empty()) {
        if (isSoftwareRasterizer(facts.glRenderer)) {
            return {true, "OpenGL is the software rasterizer " + facts.glRenderer};
        }
        return {false, "OpenGL on " + facts.glRenderer};
    }
    // Reached only while glRenderer is empty, so the device nodes are the last hint.
    if (!facts.gpuDevice) {
        return {true, "no GPU device, OpenGL would be a software rasterizer"};
    }
    return {false, "a GPU device"};
}

RendererChoice::Facts RendererChoice::probe(Ask ask) {
    Facts f;
    f.ask = ask;
    f.renderDriver = env("SDL_RENDER_DRIVER");
    f.alwaysSoftware = env("LIBGL_ALWAYS_SOFTWARE");
    f.galliumDriver = env("GALLIUM_DRIVER");
    f.gpuDevice = anyEntryStartingWith("/dev/dri", "renderD") ||
                  anyEntryStartingWith("/dev/dri", "card") ||
                  anyEntryStartingWith("/dev", "nvidia");
    return f;
}

}  // namespace cw

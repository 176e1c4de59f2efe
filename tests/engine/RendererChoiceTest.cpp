/*
 * Runs RendererChoice::decide over a table of facts about the machine and checks whether software
 * rendering is picked. facts() builds each row's input, and one loop compares the answer and
 * requires a non-empty reason either way.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/RendererChoice.h"

using cw::RendererChoice;
using Ask = RendererChoice::Ask;

namespace {

struct Case {
    const char* what;
    RendererChoice::Facts facts;
    bool software;
};

// The last two values default to empty, as for a variable that isn't set, so a row can stop after
// the OpenGL renderer name.
RendererChoice::Facts facts(Ask ask, std::string driver, bool gpu, std::string gl,
                            std::string always = "", std::string gallium = "") {
    RendererChoice::Facts f;
    f.ask = ask;
    f.renderDriver = std::move(driver);
    f.gpuDevice = gpu;
    f.glRenderer = std::move(gl);
    f.alwaysSoftware = std::move(always);
    f.galliumDriver = std::move(gallium);
    return f;
}

}  // namespace

TEST(RendererChoiceTest, SoftwareWhereOpenGLWouldBeASoftwareRasterizer) {
    // An explicit Ask beats the named driver, and a named driver beats the device and renderer:
    // with "opengl" named, no GPU and llvmpipe still yield false. With neither given, a missing
    // GPU, a software rasterizer's name or a variable asking for one yields true, while an empty
    // renderer name alone does not.
    const Case cases[] = {
        {"a GPU, not yet looked at", facts(Ask::Either, "", true, ""), false},
        {"a GPU's OpenGL", facts(Ask::Either, "", true, "AMD Radeon RX 6600 (radeonsi)"), false},
        {"no GPU device", facts(Ask::Either, "", false, ""), true},
        {"llvmpipe", facts(Ask::Either, "", true, "llvmpipe (LLVM 15.0.6, 256 bits)"), true},
        {"softpipe", facts(Ask::Either, "", true, "softpipe"), true},
        {"swrast", facts(Ask::Either, "", true, "Mesa DRI swrast"), true},
        {"LIBGL_ALWAYS_SOFTWARE", facts(Ask::Either, "", true, "", "1"), true},
        {"LIBGL_ALWAYS_SOFTWARE=0", facts(Ask::Either, "", true, "", "0"), false},
        {"GALLIUM_DRIVER", facts(Ask::Either, "", true, "", "", "llvmpipe"), true},
        // What is asked wins over every guess.
        {"--software on a GPU", facts(Ask::Software, "opengl", true, "NVIDIA GeForce"), true},
        {"--opengl on llvmpipe", facts(Ask::OpenGL, "software", false, "llvmpipe"), false},
        {"SDL_RENDER_DRIVER=software", facts(Ask::Either, "software", true, "Radeon"), true},
        {"SDL_RENDER_DRIVER=opengl", facts(Ask::Either, "opengl", false, "llvmpipe"), false},
        {"SDL_RENDER_DRIVER=opengles2", facts(Ask::Either, "opengles2", false, ""), false},
    };
    for (const Case& c : cases) {
        const RendererChoice choice = RendererChoice::decide(c.facts);
        EXPECT_EQ(choice.software, c.software) << c.what;
        EXPECT_FALSE(choice.reason.empty()) << c.what;
    }
}

// Which renderer a desktop window draws with. OpenGL on a real GPU; SDL's software renderer
// when OpenGL would be a software rasterizer (Mesa's llvmpipe, softpipe, swrast), which
// starts slower, holds far more memory and draws no faster than the software renderer.
// A command line choice or SDL_RENDER_DRIVER wins over the guess.
#pragma once

#include <string>

namespace cw {

struct RendererChoice {
    enum class Ask { Either, Software, OpenGL };

    struct Facts {
        Ask ask = Ask::Either;       // --software / --opengl
        std::string renderDriver;    // SDL_RENDER_DRIVER, empty when unset
        std::string alwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE
        std::string galliumDriver;   // GALLIUM_DRIVER
        bool gpuDevice = true;       // a GPU device node exists (/dev/dri/renderD*, nvidia)
        // OpenGL's GL_RENDERER once a context was made; empty before.
        std::string glRenderer;
    };

    bool software = false;
    std::string reason;  // for the log line

    // The choice from what is known; with glRenderer empty, OpenGL means "try it and look".
    [[nodiscard]] static RendererChoice decide(const Facts& facts);
    // True for the names of Mesa's software rasterizers.
    [[nodiscard]] static bool isSoftwareRasterizer(const std::string& glRenderer);
    // The facts of this machine and process (no OpenGL context is made).
    [[nodiscard]] static Facts probe(Ask ask);
};

}  // namespace cw

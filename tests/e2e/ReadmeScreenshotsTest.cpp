// The README's pictures are what docs/screenshots/render.sh draws with today's game: rendered
// into a scratch folder and compared with the committed ones, pixel by pixel.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface loadRgba(const fs::path& path) {
    Surface raw(IMG_Load(path.c_str()), &SDL_FreeSurface);
    if (!raw) {
        return Surface(nullptr, &SDL_FreeSurface);
    }
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0),
                   &SDL_FreeSurface);
}

// The share of pixels whose colour differs by more than `tolerance` in some channel; 1 when
// the sizes differ.
double differingShare(const SDL_Surface* a, const SDL_Surface* b, int tolerance) {
    if (a->w != b->w || a->h != b->h) {
        return 1.0;
    }
    long differing = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(ra[x + c] - rb[x + c]) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a->w) * a->h);
}

TEST(ReadmeScreenshotsTest, CommittedPicturesAreWhatTheScriptRenders) {
    const fs::path shots = fs::path(CW_SOURCE_DIR) / "docs" / "screenshots";
    const fs::path out =
        fs::path(::testing::TempDir()) / ("cellwright-readme-shots-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const std::string command = "sh " + (shots / "render.sh").string() +
                                " " CW_BINARY_DIR "/bin/cellwright " + out.string() +
                                " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(shots)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        const Surface committed = loadRgba(entry.path());
        const Surface rendered = loadRgba(out / entry.path().filename());
        ASSERT_TRUE(committed);
        ASSERT_TRUE(rendered) << "render.sh no longer draws this picture";
        // Fonts and anti-aliasing may move a few edge pixels; a changed screen moves many.
        EXPECT_LT(differingShare(committed.get(), rendered.get(), 8), 0.002)
            << "the README's picture is out of date: run docs/screenshots/render.sh";
        ++compared;
    }
    EXPECT_EQ(compared, 7);
    fs::remove_all(out);
}

}  // namespace

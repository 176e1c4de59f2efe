/*
 * Writes a tiny picture to a PNG file, loads it again with SDL_image and compares it byte by byte,
 * then checks that unusable targets and sizes are refused with no file left behind.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"

namespace {

// Every byte comes back as written: no gamma or colour change, alpha kept, the row pitch
// honoured.
TEST(PngWriterTest, PixelsReadBackExactlyAndBadTargetsAreRefused) {
    const int w = 3;
    const int h = 2;
    const int pitch = w * 4 + 4;  // padded rows
    // The four spare bytes of each row hold 0xEE, so a writer that ignored the pitch would pull
    // them into the second row and fail the comparison.
    std::vector<unsigned char> px(static_cast<size_t>(pitch * h), 0xEE);
    const unsigned char rows[2][12] = {{255, 0, 0, 255, 0, 128, 255, 0, 10, 20, 30, 40},
                                       {1, 2, 3, 4, 250, 251, 252, 253, 128, 128, 128, 128}};
    for (int y = 0; y < h; ++y) {
        std::copy(rows[y], rows[y] + 12, px.begin() + y * pitch);
    }
    // The process id keeps test runs at the same time from sharing a file.
    const std::string path = (std::filesystem::path(testing::TempDir()) /
                              ("cw_png_" + std::to_string(getpid()) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(cw::PngWriter::write(path, w, h, px.data(), pitch, error)) << error;

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks its own pixel format. RGBA32 fixes the byte order as red, green, blue,
    // alpha on any platform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, w);
    EXPECT_EQ(rgba->h, h);
    for (int y = 0; y < h; ++y) {
        // The surface has its own pitch, which need not match the one written.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        EXPECT_EQ(std::vector<unsigned char>(row, row + 12),
                  std::vector<unsigned char>(rows[y], rows[y] + 12))
            << "row " << y;
    }
    SDL_FreeSurface(rgba);
    // Deleted before the refused writes, so the last check can show that none of them created the
    // file.
    std::filesystem::remove(path);

    EXPECT_FALSE(cw::PngWriter::write("/nonexistent-dir/x.png", w, h, px.data(), pitch, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(cw::PngWriter::write(path, 0, h, px.data(), pitch, error));
    // A row of three pixels takes 12 bytes, so a pitch of 11 is one too short.
    EXPECT_FALSE(cw::PngWriter::write(path, w, h, px.data(), w * 4 - 1, error));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

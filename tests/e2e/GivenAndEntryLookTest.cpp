// A given and the player's entry of the same digit look different on the board: the given is
// bold in the theme's number colour, the entry thinner in a colour of its own.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BinaryRun.h"
#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

// Zero coverage with the colours equal to the background's means no digit was found in the cell.
struct Ink {
    double coverage = 0;         // glyph area in pixels, from each pixel's mix of ink and paper
    double r = 0, g = 0, b = 0;  // the ink: the pixel farthest from the background
};

// The digit in the cell's middle, against the background sampled near its left edge.
Ink inkOf(SDL_Surface* s, const nlohmann::json& node, float designWidth) {
    // The rect holds x, y, width and height in design units, with y counted up from the bottom,
    // while image rows count down from the top. So top subtracts the cell's upper edge from the
    // image height: with k = 2, y = 100, height 50 and a 2000-pixel-high image, top is 2000 - 300
    // = 1700. One factor, taken from the widths, serves both axes.
    const auto& rect = node["rect"];
    const float k = static_cast<float>(s->w) / designWidth;
    const int left = static_cast<int>(rect[0].get<float>() * k);
    const int width = static_cast<int>(rect[2].get<float>() * k);
    const int height = static_cast<int>(rect[3].get<float>() * k);
    const int top = s->h - static_cast<int>((rect[1].get<float>() + rect[3].get<float>()) * k);
    // Reads four bytes per pixel in the order red, green, blue, alpha, so the caller must pass an
    // RGBA32 surface. The pitch is in bytes and may exceed the width times four.
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<double, 3>{double(p[0]), double(p[1]), double(p[2])};
    };
    // A tenth of the way in at mid-height lies outside the area scanned below, which starts at a
    // fifth, so the sample stays clear of a centred digit.
    const auto bg = at(left + width / 10, top + height / 2);
    // Visits the middle three fifths of the cell both ways, which keeps the borders and
    // neighbouring cells out of the measurement.
    auto each = [&](auto&& fn) {
        for (int y = top + height / 5; y < top + height * 4 / 5; ++y) {
            for (int x = left + width / 5; x < left + width * 4 / 5; ++x) {
                fn(at(x, y));
            }
        }
    };
    auto dist2 = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
               (a[2] - b[2]) * (a[2] - b[2]);
    };
    // Starting from the background means a blank cell leaves ink equal to it, and the span below
    // is then zero.
    std::array<double, 3> ink = bg;
    each([&](const std::array<double, 3>& c) {
        if (dist2(c, bg) > dist2(ink, bg)) {
            ink = c;
        }
    });
    Ink out;
    out.r = ink[0];
    out.g = ink[1];
    out.b = ink[2];
    const double span = dist2(ink, bg);
    // The span divides the projection below, so a blank cell leaves here with zero coverage.
    if (span <= 0) {
        return out;
    }
    each([&](const std::array<double, 3>& c) {
        // Projects the pixel onto the line from background to ink, giving its share of ink. On a
        // background of 255 in each channel with ink at 55, an edge pixel of 155 gives 0.5, so
        // smoothed edges count in part.
        const double t = ((c[0] - bg[0]) * (ink[0] - bg[0]) + (c[1] - bg[1]) * (ink[1] - bg[1]) +
                          (c[2] - bg[2]) * (ink[2] - bg[2])) /
                         span;
        out.coverage += std::clamp(t, 0.0, 1.0);
    });
    return out;
}

}  // namespace

// Works out from the shipped level which cells to compare, runs the game once to learn where they
// are and once to play and take a picture, then measures both digits in that picture.
TEST(GivenAndEntryLookTest, AGivenAndAnEntryOfOneDigitAreDrawnDifferently) {
    BinaryRun run;
    // The writable path must be set before GameData is first used here, and both singletons are
    // dropped before it is reset, so this process keeps no store open on the probe folder.
    cw::FileUtils::getInstance()->setWritablePath(run.path("probe"));
    const auto fields =
        ZnTools::znSplit(GameData::getInstance()->getSudokuPuzzle(MODE_4X4, 0, 0), "#");
    GameData::releaseInstance();
    cw::UserDefault::destroyInstance();
    cw::FileUtils::getInstance()->setWritablePath("");
    ASSERT_GE(fields.size(), 3u);
    const std::string& grid = fields[1];
    const std::string& answer = fields[2];
    // An empty cell whose answer some given also shows, and another empty cell.
    int entry = -1;
    int given = -1;
    int other = -1;
    // Stops at the first empty cell whose answer also appears as a given. If cell 0 is empty with
    // answer 3 and cell 5 shows 3, entry becomes 0 and given 5. Comparing one digit with itself
    // makes the ink amounts comparable.
    for (int i = 0; i < 16 && given < 0; ++i) {
        if (grid[i] != '0') {
            continue;
        }
        for (int j = 0; j < 16; ++j) {
            if (grid[j] == answer[i]) {
                entry = i;
                given = j;
                break;
            }
        }
    }
    // Keeps the last empty cell that is not the entry.
    for (int i = 0; i < 16; ++i) {
        if (grid[i] == '0' && i != entry) {
            other = i;
        }
    }
    ASSERT_GE(given, 0);
    ASSERT_GE(other, 0);

    const std::string toGame =
        "waitfor scene MenuScene\ntap text \"4×4\"\nwaitfor scene LevelScene\ntap text \"1\"\n"
        "waitfor scene GameScene\n";
    ASSERT_EQ(run.runScript(toGame + "dump game.json\n"), 0) << run.output();
    std::vector<nlohmann::json> cells;
    const nlohmann::json game = run.readJson("game.json");
    // The cells are taken in dump order and indexed like the grid string, so the two orders must
    // agree.
    for (const auto& node : game["nodes"]) {
        if (node["class"] == "GridNode") {
            cells.push_back(node);
        }
    }
    ASSERT_EQ(cells.size(), 16u);
    auto tap = [&](int cell) {
        const auto& r = cells[static_cast<size_t>(cell)]["rect"];
        return "tap " + std::to_string(r[0].get<float>() + r[2].get<float>() / 2.f) + " " +
               std::to_string(r[1].get<float>() + r[3].get<float>() / 2.f) + "\n";
    };
    // The entry, then the selection moved to another empty cell.
    ASSERT_EQ(run.runScript(toGame + tap(entry) + "key " + std::string(1, answer[entry]) + "\n" +
                            tap(other) + "screenshot board.png\nquit\n"),
              0)
        << run.output();

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(
        IMG_Load(run.path("board.png").c_str()), &SDL_FreeSurface);
    ASSERT_TRUE(raw);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pic(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    ASSERT_TRUE(pic);
    // The first node dumped is the scene, whose width is the design width.
    const float designWidth = game["nodes"][0]["rect"][2].get<float>();
    const Ink g = inkOf(pic.get(), cells[static_cast<size_t>(given)], designWidth);
    const Ink e = inkOf(pic.get(), cells[static_cast<size_t>(entry)], designWidth);
    // With no ink in the entry, the comparison below would pass for nearly any given.
    ASSERT_GT(e.coverage, 0.0);
    // Bold: clearly more ink for the same digit; and another colour.
    EXPECT_GT(g.coverage, e.coverage * 1.1) << g.coverage << " vs " << e.coverage;
    // Sums the three channel differences, so 20 in each gives exactly 60 and still fails.
    const double apart = std::abs(g.r - e.r) + std::abs(g.g - e.g) + std::abs(g.b - e.b);
    EXPECT_GT(apart, 60.0) << "given " << g.r << "," << g.g << "," << g.b << " entry " << e.r << ","
                           << e.g << "," << e.b;
}

// The game's screens look the same whatever fonts the system has: every language is drawn
// from the bundled fonts, so a machine whose fontconfig knows only DejaVu gives the same
// pictures as one with every font installed. One script walks every screen and panel; each
// run of the binary takes all its pictures.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BinaryRun.h"
#include "core/SudokuDefines.h"
#include "core/SudokuSolver.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";
const char* const kLanguages[] = {"en", "zh", "fr", "it", "de", "ru", "ja", "ko"};

using Json = nlohmann::json;

std::string centreOf(const Json& node) {
    const auto& r = node["rect"];
    return std::to_string(r[0].get<float>() + r[2].get<float>() / 2.f) + " " +
           std::to_string(r[1].get<float>() + r[3].get<float>() / 2.f);
}

// The first label child of a node, or null.
const Json* labelOf(const Json& dump, const Json& node) {
    for (const auto& n : dump["nodes"]) {
        if (n["parent"] == node["id"] && n["class"] == "Label") {
            return &n;
        }
    }
    return nullptr;
}

// What the script needs of the play screen of level 1: where its cells and pause button are,
// and which numbers to write.
struct Board {
    std::vector<std::string> cells;  // "X Y" per cell, row by row
    std::string pause;
    int entryCell = -1;
    int entry = 0;
    int notesCell = -1;
    int wrongCell = -1;
    std::array<int, 2> wrong{};  // givens of wrongCell's row: wrong there, a mistake each
};

bool readBoard(const Json& game, Board& board) {
    std::string grid;
    float boardTop = 0.f;
    for (const auto& n : game["nodes"]) {
        if (n["class"] == "GridNode") {
            board.cells.push_back(centreOf(n));
            const Json* label = labelOf(game, n);
            const std::string text = label != nullptr ? label->value("text", "") : "";
            grid += text.empty() ? "0" : text;
            boardTop = std::max(boardTop, n["rect"][1].get<float>() + n["rect"][3].get<float>());
        }
    }
    // The pause button: the rightmost button of the top bar.
    float right = -1.f;
    for (const auto& n : game["nodes"]) {
        if (n["class"] == "MenuItemSprite" && n["rect"][1].get<float>() > boardTop &&
            n["rect"][0].get<float>() > right) {
            right = n["rect"][0].get<float>();
            board.pause = centreOf(n);
        }
    }
    if (grid.size() != 81 || board.pause.empty()) {
        return false;
    }
    const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(grid, MODE_9X9);
    if (answers.size() != 1) {
        return false;
    }
    std::vector<int> empty;
    for (int c = 0; c < 81; ++c) {
        if (grid[c] == '0') {
            empty.push_back(c);
        }
    }
    board.entryCell = empty.at(0);
    board.entry = answers[0][board.entryCell] - '0';
    board.notesCell = empty.at(1);
    for (size_t i = 2; i < empty.size() && board.wrongCell < 0; ++i) {
        std::vector<int> held;
        const int row = empty[i] / 9;
        for (int c = row * 9; c < row * 9 + 9; ++c) {
            if (grid[c] != '0') {
                held.push_back(grid[c] - '0');
            }
        }
        if (held.size() >= 2) {
            board.wrongCell = empty[i];
            board.wrong = {held[0], held[1]};
        }
    }
    return board.wrongCell >= 0;
}

// Every screen and panel, with a picture and a node dump of each; text taps go by string key,
// so the script is the same in every language.
std::string screensScript(const Board& b) {
    auto shot = [](const std::string& name) {
        return "screenshot " + name + ".png\ndump " + name + ".json\n";
    };
    auto cell = [&b](int c) { return "tap " + b.cells[static_cast<size_t>(c)] + "\n"; };
    auto key = [](int k) { return "key " + std::to_string(k) + "\n"; };
    std::string s = "open start\n" + shot("start") + "tap key btn_start\n" + shot("confirm") +
                    "tap key btn_cancel\nopen menu\n" + shot("menu") + "tap key btn_start\n" +
                    shot("mode") + "key back\ntap text \"9×9\"\nexpect scene LevelScene\n" +
                    shot("levels") + "key back\ntap key str_settings\nexpect scene SettingScene\n" +
                    shot("settings") + "tap key theme_name_0\n" + shot("chooser") +
                    "tap key create_theme\nexpect scene SimpleThemeDIYScene\n" + shot("editor") +
                    "tap key btn_adjust_color\n" + shot("colors") +
                    "key back\nkey back\nkey back\nexpect scene MenuScene\n"
                    "tap key str_help\nexpect scene HelpScene\n" +
                    shot("help") +
                    "key back\ntap key str_statistics\nexpect scene StatisticsScene\n" +
                    shot("statistics") + "key back\n";
    // The play screen: an entry, the hint's two rungs, notes, the pause panel, then six
    // mistakes and the game-over panel.
    s += "tap key btn_start\ntap text \"1\"\nwait 0.5\nexpect scene GameScene\n" +
         cell(b.entryCell) + key(b.entry) + "key h\nwait 0.4\n" + shot("hint") +
         "key h\nwait 0.4\n" + shot("hintstep") + "key space\n" + cell(b.notesCell) +
         "key n\nkey 1\nkey 4\nkey 8\nkey n\nwait 0.3\n" + shot("game") + "tap " + b.pause + "\n" +
         shot("pause") + "key back\n" + cell(b.wrongCell);
    for (int i = 0; i < 6; ++i) {
        s += key(b.wrong[static_cast<size_t>(i % 2)]);
    }
    s += "wait 1\n" + shot("gameover");
    // The solver with a few numbers typed.
    s += "open solver\nkey 5\nkey 3\nkey right\nkey 7\n" + shot("solver");
    return s;
}

struct Shot {
    const char* name;
    bool digit;  // a board digit is on show
    bool face;   // a text button stands out from what is around it
};

const Shot kShots[] = {
    {"start", false, true},    {"confirm", false, true},     {"menu", false, true},
    {"mode", false, false},    {"levels", false, false},     {"settings", false, false},
    {"chooser", false, false}, {"editor", false, false},     {"colors", false, true},
    {"help", false, false},    {"statistics", false, false}, {"hint", true, true},
    {"hintstep", true, true},  {"game", true, false},        {"pause", false, true},
    {"gameover", false, true}, {"solver", true, true},
};

struct Rgb {
    int r, g, b;
};

bool near(const Rgb& a, const Rgb& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 60;
}

class Picture {
public:
    explicit Picture(const std::string& file) : s_(nullptr, &SDL_FreeSurface) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_Load(file.c_str()),
                                                                     &SDL_FreeSurface);
        if (raw) {
            s_.reset(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
        }
    }
    [[nodiscard]] int width() const { return s_ ? s_->w : 0; }
    [[nodiscard]] int height() const { return s_ ? s_->h : 0; }
    // -1s outside the picture.
    [[nodiscard]] Rgb at(int x, int y) const {
        if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) {
            return {-1, -1, -1};
        }
        const auto* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s_;
};

// A node's rect (design units, y up) in the picture's pixels: left, top, width, height.
std::array<int, 4> pixelRect(const Json& node, const Json& dump, const Picture& pic) {
    const auto& r = node["rect"];
    const float k = static_cast<float>(pic.width()) / dump["nodes"][0]["rect"][2].get<float>();
    const int left = static_cast<int>(r[0].get<float>() * k);
    const int top = pic.height() - static_cast<int>((r[1].get<float>() + r[3].get<float>()) * k);
    return {left, top, static_cast<int>(r[2].get<float>() * k),
            static_cast<int>(r[3].get<float>() * k)};
}

bool onPicture(const std::array<int, 4>& r, const Picture& pic) {
    return r[2] > 4 && r[3] > 4 && r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= pic.width() &&
           r[1] + r[3] <= pic.height();
}

// The share of a rect's pixels that differ from `ground`.
double inkIn(const Picture& pic, const std::array<int, 4>& r, const Rgb& ground) {
    int ink = 0;
    for (int y = r[1]; y < r[1] + r[3]; ++y) {
        for (int x = r[0]; x < r[0] + r[2]; ++x) {
            ink += near(pic.at(x, y), ground) ? 0 : 1;
        }
    }
    return r[2] * r[3] > 0 ? static_cast<double>(ink) / (r[2] * r[3]) : 0.0;
}

// A few points of one picture, from the dump taken with it: the topmost text is drawn, a
// board digit is drawn in its cell, and the topmost text button's face differs from what
// lies beside it.
void checkPixels(const Shot& shot, const Picture& pic, const Json& dump) {
    SCOPED_TRACE(shot.name);
    ASSERT_GT(pic.width(), 0);
    std::map<int, const Json*> byId;
    for (const auto& n : dump["nodes"]) {
        byId[n["id"].get<int>()] = &n;
    }
    auto classOf = [&byId](const Json& n) -> std::string {
        const auto it = byId.find(n["parent"].get<int>());
        return it != byId.end() ? it->second->value("class", "") : "";
    };
    const Json* text = nullptr;
    const Json* digit = nullptr;
    const Json* face = nullptr;
    for (const auto& n : dump["nodes"]) {
        const auto r = pixelRect(n, dump, pic);
        if (!n.value("visible", false) || n.value("opacity", 255) == 0 || !onPicture(r, pic)) {
            continue;
        }
        if (n["class"] == "Label" && !n.value("text", "").empty()) {
            if (classOf(n) == "GridNode") {
                digit = digit != nullptr ? digit : &n;
            } else if (r[2] >= 12 && r[3] >= 8) {
                text = &n;
            }
        }
        if (n["class"] == "Scale9Sprite" && classOf(n) == "MenuItemSprite") {
            for (const auto& c : dump["nodes"]) {
                if (c["parent"] == n["parent"] && c["class"] == "Label" &&
                    !c.value("text", "").empty()) {
                    face = &n;
                }
            }
        }
    }
    ASSERT_NE(text, nullptr);
    const auto t = pixelRect(*text, dump, pic);
    EXPECT_GT(inkIn(pic, t, pic.at(t[0], t[1])), 0.02) << text->value("text", "");
    if (shot.digit) {
        ASSERT_NE(digit, nullptr);
        const auto d = pixelRect(*digit, dump, pic);
        const auto cell = pixelRect(*byId.at((*digit)["parent"].get<int>()), dump, pic);
        const Rgb ground = pic.at(cell[0] + cell[2] / 8, cell[1] + cell[3] / 2);
        EXPECT_GT(inkIn(pic, d, ground), 0.05) << "digit " << digit->value("text", "");
    }
    if (shot.face) {
        ASSERT_NE(face, nullptr);
        const auto f = pixelRect(*face, dump, pic);
        const int y = f[1] + f[3] / 2;
        EXPECT_FALSE(near(pic.at(f[0] + std::max(4, f[2] / 12), y), pic.at(f[0] - 3, y)))
            << "button face";
    }
}

}  // namespace

TEST(SystemFontsScreenshotTest, OnlyDejaVuGivesTheSamePicturesInEveryLanguage) {
    if (!std::filesystem::exists(kDejaVu)) {
        GTEST_SKIP() << "DejaVu fonts not installed";
    }
    for (const char* size : {"540x1170", "900x1200"}) {
        SCOPED_TRACE(size);
        BinaryRun layout(std::string("layout") + size);
        ASSERT_EQ(layout.runScript("tap key btn_start\ntap text \"1\"\nwait 0.5\ndump game.json\n",
                                   {"--size", size}),
                  0)
            << layout.output();
        Board board;
        ASSERT_TRUE(readBoard(layout.readJson("game.json"), board));
        const std::string script = screensScript(board);

        // fontconfig limited to DejaVu, with a cache of its own.
        BinaryRun conf(std::string("fc") + size);
        std::ofstream(conf.path("fonts.conf"))
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig><dir>"
            << kDejaVu << "</dir><cachedir>" << conf.path("cache") << "</cachedir></fontconfig>\n";

        std::vector<std::unique_ptr<BinaryRun>> runs;
        for (const char* lang : kLanguages) {
            for (bool dejaVu : {false, true}) {
                auto run = std::make_unique<BinaryRun>(std::string(lang) + size +
                                                       (dejaVu ? "dejavu" : "all"));
                std::ofstream(run->path("script.txt"), std::ios::binary) << script;
                run->start({"--headless", "--data-dir", run->path("data"), "--lang", lang, "--size",
                            size, "--script", run->path("script.txt")},
                           dejaVu
                               ? "env FONTCONFIG_FILE=" + BinaryRun::quote(conf.path("fonts.conf"))
                               : "");
                runs.push_back(std::move(run));
            }
        }
        for (size_t i = 0; i < runs.size(); i += 2) {
            const char* lang = kLanguages[i / 2];
            SCOPED_TRACE(lang);
            ASSERT_EQ(runs[i]->finish(), 0) << runs[i]->output();
            ASSERT_EQ(runs[i + 1]->finish(), 0) << runs[i + 1]->output();
            for (const Shot& shot : kShots) {
                const std::string name = std::string(shot.name) + ".png";
                const std::string all = runs[i]->readFile(name);
                ASSERT_GT(all.size(), 1000u) << name;
                EXPECT_TRUE(all == runs[i + 1]->readFile(name)) << name << " differs with DejaVu";
                checkPixels(shot, Picture(runs[i]->path(name)),
                            runs[i]->readJson(std::string(shot.name) + ".json"));
            }
        }
        // Captions differ between languages: the pictures are not all the same.
        EXPECT_NE(runs[0]->readFile("settings.png"), runs[12]->readFile("settings.png"));
        if (!HasFailure()) {
            for (const auto& run : runs) {
                std::filesystem::remove_all(run->path(""));
            }
            std::filesystem::remove_all(layout.path(""));
            std::filesystem::remove_all(conf.path(""));
        }
    }
}

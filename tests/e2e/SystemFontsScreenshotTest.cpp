// The game's screens look the same whatever fonts the system has: every language is drawn
// from the bundled fonts, so a machine whose fontconfig knows only DejaVu gives the same
// pictures as one with every font installed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BinaryRun.h"

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";
const char* const kLanguages[] = {"en", "zh", "fr", "it", "de", "ru", "ja", "ko"};
const char* const kScreens[] = {"menu", "mode", "levels", "settings", "help", "statistics"};

std::vector<nlohmann::json> nodesOfClass(const nlohmann::json& dump, const std::string& cls) {
    std::vector<nlohmann::json> out;
    for (const auto& node : dump["nodes"]) {
        if (node["class"] == cls) {
            out.push_back(node);
        }
    }
    return out;
}

std::string tapCentre(const nlohmann::json& node) {
    const auto& r = node["rect"];
    return "tap " + std::to_string(r[0].get<float>() + r[2].get<float>() / 2.f) + " " +
           std::to_string(r[1].get<float>() + r[3].get<float>() / 2.f) + "\n";
}

// One script over the main screens, with the menu's buttons found in an English dump: the
// six main buttons, then the settings, sound, help and statistics icons.
std::string screensScript(const nlohmann::json& menu) {
    const auto buttons = nodesOfClass(menu, "MenuItemSprite");
    if (buttons.size() < 10) {
        return "";
    }
    return "screenshot menu.png\n" + tapCentre(buttons[0]) +
           "screenshot mode.png\nkey back\n"
           "tap text \"9×9\"\nexpect scene LevelScene\nscreenshot levels.png\nkey back\n" +
           tapCentre(buttons[6]) +
           "expect scene SettingScene\nscreenshot settings.png\nkey back\n" +
           tapCentre(buttons[8]) + "expect scene HelpScene\nscreenshot help.png\nkey back\n" +
           tapCentre(buttons[9]) + "expect scene StatisticsScene\nscreenshot statistics.png\n";
}

struct Rgb {
    int r, g, b;
};

bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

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
std::array<int, 4> pixelRect(const nlohmann::json& node, const nlohmann::json& dump,
                             const Picture& pic) {
    const auto& r = node["rect"];
    const float design = dump["nodes"][0]["rect"][2].get<float>();
    const float k = static_cast<float>(pic.width()) / design;
    const int left = static_cast<int>(r[0].get<float>() * k);
    const int top = pic.height() - static_cast<int>((r[1].get<float>() + r[3].get<float>()) * k);
    return {left, top, static_cast<int>(r[2].get<float>() * k),
            static_cast<int>(r[3].get<float>() * k)};
}

}  // namespace

TEST(SystemFontsScreenshotTest, OnlyDejaVuGivesTheSamePicturesInEveryLanguage) {
    if (!std::filesystem::exists(kDejaVu)) {
        GTEST_SKIP() << "DejaVu fonts not installed";
    }
    for (const char* size : {"540x1170", "900x1200"}) {
        SCOPED_TRACE(size);
        BinaryRun layout(std::string("layout") + size);
        ASSERT_EQ(layout.runScript("dump menu.json\n", {"--size", size}), 0) << layout.output();
        const nlohmann::json menu = layout.readJson("menu.json");
        const std::string script = screensScript(menu);
        ASSERT_FALSE(script.empty());
        const nlohmann::json start = nodesOfClass(menu, "MenuItemSprite")[0];
        nlohmann::json caption;
        for (const auto& node : menu["nodes"]) {
            if (node["class"] == "Label" && node["parent"] == start["id"]) {
                caption = node;
            }
        }
        ASSERT_FALSE(caption.is_null());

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
            for (const char* screen : kScreens) {
                const std::string name = std::string(screen) + ".png";
                const std::string all = runs[i]->readFile(name);
                ASSERT_GT(all.size(), 1000u) << name;
                EXPECT_TRUE(all == runs[i + 1]->readFile(name)) << name << " differs with DejaVu";
            }
            // The start button: its face is not the background, and its caption is drawn on
            // it (pixels of another colour across the middle of the caption).
            const Picture pic(runs[i]->path("menu.png"));
            const auto b = pixelRect(start, menu, pic);
            const Rgb face = pic.at(b[0] + b[2] / 12, b[1] + b[3] / 2);
            EXPECT_FALSE(face == pic.at(2, 2));
            const auto c = pixelRect(caption, menu, pic);
            int inked = 0;
            for (int x = c[0]; x < c[0] + c[2]; ++x) {
                inked += pic.at(x, c[1] + c[3] / 2) == face ? 0 : 1;
            }
            EXPECT_GT(inked, c[2] / 8);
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

// The shipped pictures, font, sounds and particle definition: every picture a screen asks
// for is a frame of the common sheet, the sheet agrees with its image, and every file
// opens with the libraries the engine plays and draws it with.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"

namespace {

using cw::FileUtils;
using cw::Value;
using cw::ValueMap;

// Every picture name the screens and widgets use.
const std::vector<std::string>& screenPictures() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> names = {
        // shapes and frames
        "round_corner.png", "left_round_corner.png", "right_round_corner.png", "square.png",
        "area_select_border.png", "solid_line_border.png",
        // badges, radio, switch, slider
        "prop_count_bg.png", "num_count_bg.png", "radio_bg.png", "radio_icon.png", "switch_bg.png",
        "switch_point.png", "slide_bg.png", "slide_bar.png", "slide_icon.png",
        // icons
        "btn_close.png", "help_hand.png", "icon_ad.png", "icon_add.png", "icon_back.png",
        "icon_del.png", "icon_edit.png", "icon_erase.png", "icon_help.png", "icon_hints.png",
        "icon_home.png", "icon_jump_next.png", "icon_key.png", "icon_locked.png",
        "icon_unlocked.png", "icon_more.png", "icon_next.png", "icon_pause.png", "icon_pencil.png",
        "icon_play.png", "icon_pre.png", "icon_rate.png", "icon_reset.png", "icon_settings.png",
        "icon_share.png", "icon_statistics.png", "icon_subtract.png", "icon_undo.png",
        "sound_on.png", "sound_off.png"};
    return names;
}

// Pictures drawn in their own colours rather than tinted by the theme (the switch knob
// stays white and carries a soft shadow).
bool keepsOwnColours(const std::string& name) {
    // These names are exempt from the brightness check on the sheet's pixels; a picture that is
    // tinted must not be listed here, or dark pixels in it would go unnoticed.
    return name == "help_hand.png" || name == "switch_point.png";
}

const std::vector<std::string>& soundFiles() {
    static const std::vector<std::string> names = {
        "sounds/effect_button.wav", "sounds/effect_num.mp3",     "sounds/effect_right.wav",
        "sounds/effect_wrong.mp3",  "sounds/effect_success.mp3", "sounds/effect_failure.mp3"};
    return names;
}

// Position and size in image pixels, with y counted downwards from the top row, as the pixel loop
// reads it.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
};

bool parseRect(const std::string& s, FrameRect& r) {
    char end = 0;
    // The literal brace closes the size and %c takes the outer one, so a count of 5 proves that
    // the text did not stop early. "{{2,3},{40,50}}" gives x 2, y 3, w 40, h 50; an empty string
    // is refused.
    return std::sscanf(s.c_str(), "{{%d,%d},{%d,%d}%c", &r.x, &r.y, &r.w, &r.h, &end) == 5 &&
           end == '}';
}

bool parseSize(const std::string& s, int& w, int& h) {
    char end = 0;
    // Same approach as parseRect: "{40,50}" fills two numbers and the closing brace, which makes
    // 3. Without the brace the count is 2 and the text is refused.
    return std::sscanf(s.c_str(), "{%d,%d%c", &w, &h, &end) == 3 && end == '}';
}

// Code points of every string inside a property-list value.
void collectCodePoints(const Value& v, std::set<char32_t>& out) {
    // Strings are decoded from UTF-8 here, while maps and vectors are walked recursively. Only a
    // map's values count, not its keys, and numbers and booleans add nothing.
    if (v.isString()) {
        const std::string s = v.asString();
        for (size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            // The lead byte tells the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
            // three, otherwise four.
            const int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
            // three, 0x07 for four. For C3 A9 this leaves 3, and the next byte makes it (3 << 6) |
            // 0x29 = 0xE9.
            char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
            // The size check keeps a sequence cut off at the end of the string from being read
            // past it.
            for (int k = 1; k < len && i + k < s.size(); ++k) {
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
            }
            out.insert(cp);
            i += len;
        }
    } else if (v.isMap()) {
        for (const auto& [key, item] : v.asValueMap()) {
            collectCodePoints(item, out);
        }
    } else if (v.isVector()) {
        for (const Value& item : v.asValueVector()) {
            collectCodePoints(item, out);
        }
    }
}

// Points the shared FileUtils at the assets before each test, so that relative names such as
// "res/common.plist" resolve. The environment variable wins over the source tree, which lets the
// same tests run against another copy of the assets.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* env = std::getenv("CELLWRIGHT_ASSETS");
        FileUtils::getInstance()->setAssetRoot(env != nullptr ? env : CW_SOURCE_DIR "/assets");
    }

    // Gives the real path for libraries that open files themselves, such as SDL_image and SDL_ttf.
    static std::string path(const std::string& name) {
        return FileUtils::getInstance()->fullPathForFilename(name);
    }

    // Reads the property list without the frame cache, so tests can compare the raw file with what
    // the engine made of it. The map is returned by value: keep it in a variable while using
    // references into it.
    static ValueMap sheet() {
        return FileUtils::getInstance()->getValueMapFromFile("res/common.plist");
    }
};

TEST_F(AssetsTest, SheetHoldsEveryPictureAsAnUnrotatedFrame) {
    cw::SpriteFrameCache* cache = cw::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("res/common.plist"));
    const ValueMap root = sheet();
    ASSERT_TRUE(root.count("frames")) << "res/common.plist missing or without frames";
    const ValueMap& frames = root.at("frames").asValueMap();
    for (const std::string& name : screenPictures()) {
        SCOPED_TRACE(name);
        auto it = frames.find(name);
        // Has to be an ASSERT, as the next line dereferences the iterator.
        ASSERT_NE(it, frames.end()) << "no frame " << name;
        const ValueMap& f = it->second.asValueMap();
        FrameRect r;
        // A missing key becomes an empty string, which parseRect refuses, so the test fails with a
        // message instead of at() throwing.
        ASSERT_TRUE(parseRect(f.count("frame") ? f.at("frame").asString() : "", r));
        int sw = 0, sh = 0;
        ASSERT_TRUE(parseSize(f.count("sourceSize") ? f.at("sourceSize").asString() : "", sw, sh));
        // Source size equal to the frame size, together with a zero offset, means that the picture
        // was packed without trimming transparent borders.
        EXPECT_EQ(sw, r.w);
        EXPECT_EQ(sh, r.h);
        EXPECT_GT(r.w, 0);
        EXPECT_GT(r.h, 0);
        EXPECT_EQ(f.count("offset") ? f.at("offset").asString() : "", "{0,0}");
        ASSERT_TRUE(f.count("rotated"));
        // The type is checked apart from the value, so a string or number standing in for the
        // boolean does not pass.
        EXPECT_TRUE(f.at("rotated").isBool());
        EXPECT_FALSE(f.at("rotated").asBool());

        // The engine's own parse of the same entry must agree with the numbers read above.
        const cw::RefPtr<cw::SpriteFrame> frame = cache->getSpriteFrameByName(name);
        ASSERT_TRUE(frame) << "the engine's frame cache has no " << name;
        EXPECT_EQ(frame->getRect().size.width, static_cast<float>(r.w));
        EXPECT_EQ(frame->getRect().size.height, static_cast<float>(r.h));
    }
    // The cache is a singleton shared with other tests, so the frames loaded here are taken out
    // again.
    cache->removeSpriteFramesFromFile("res/common.plist");
}

// The image has the size the metadata states, frames lie inside it without overlapping,
// each frame has visible pixels, and tinted frames are white or light so that the tint
// gives the theme's colour.
TEST_F(AssetsTest, SheetImageAgreesWithItsFrames) {
    const ValueMap root = sheet();
    ASSERT_TRUE(root.count("metadata") && root.count("frames"));
    const ValueMap& meta = root.at("metadata").asValueMap();
    // Each key is confirmed before the at() calls below, which would throw on a missing one.
    ASSERT_TRUE(meta.count("format") && meta.count("textureFileName") && meta.count("size"));
    EXPECT_TRUE(meta.at("format").isInt());
    EXPECT_EQ(meta.at("format").asInt(), 2);
    EXPECT_EQ(meta.at("textureFileName").asString(), "common.png");
    int width = 0, height = 0;
    ASSERT_TRUE(parseSize(meta.at("size").asString(), width, height));

    const std::string png = path("res/common.png");
    ASSERT_FALSE(png.empty());
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in the order R, G, B, A on any byte order, four to a pixel, which the
    // pixel loop below relies on whatever format the file has.
    SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made its own copy, so the loaded surface can go now, even before the result
    // is checked.
    SDL_FreeSurface(loaded);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, width);
    EXPECT_EQ(image->h, height);

    // Frames already accepted. Each new frame is compared with these only, so every pair is tested
    // once.
    std::vector<std::pair<std::string, FrameRect>> rects;
    for (const auto& [name, value] : root.at("frames").asValueMap()) {
        SCOPED_TRACE(name);
        FrameRect r;
        ASSERT_TRUE(parseRect(value.asValueMap().at("frame").asString(), r));
        // This must stop the test on failure: the pixel loop below reads straight from memory
        // within these bounds.
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= image->w && r.y + r.h <= image->h)
            << "frame outside the image";
        for (const auto& [other, o] : rects) {
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. Touching edges are allowed: a frame covering x 0 to 9 (x 0, w 10) and one
            // starting at x 10 do not overlap.
            const bool apart =
                r.x + r.w <= o.x || o.x + o.w <= r.x || r.y + r.h <= o.y || o.y + o.h <= r.y;
            EXPECT_TRUE(apart) << "overlaps " << other;
        }
        rects.emplace_back(name, r);

        int visible = 0;
        int dark = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            // Rows are pitch bytes apart, which may be more than 4 x width because of padding.
            const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
            for (int x = r.x; x < r.x + r.w; ++x) {
                const Uint8* p = row + 4 * x;
                // Nearly transparent pixels, with alpha 32 or less, count neither as visible nor
                // as dark, so the colour left in faint edges does not matter.
                if (p[3] > 32) {
                    ++visible;
                    // One channel below 200 is enough: (255, 255, 199) counts as dark. Tinting
                    // multiplies, so a dark source could not reach the theme's colour.
                    if (p[0] < 200 || p[1] < 200 || p[2] < 200) {
                        ++dark;
                    }
                }
            }
        }
        EXPECT_GT(visible, 0) << "frame is empty";
        if (!keepsOwnColours(name)) {
            EXPECT_EQ(dark, 0) << "a tinted frame must be white or light";
        }
    }
    SDL_FreeSurface(image);
}

TEST_F(AssetsTest, EverySoundDecodes) {
    // Decoding needs an open device but no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The driver variable has to be set before the engine opens its device. It was set without
    // overwriting, so a driver chosen in the environment is kept.
    cw::AudioEngine* audio = cw::AudioEngine::getInstance();
    ASSERT_FALSE(audio->isSilent()) << "no audio device, not even the dummy one";
    for (const std::string& name : soundFiles()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(audio->preload(name));
    }
    // Closes the audio device, so later tests begin with a fresh engine.
    cw::AudioEngine::destroyInstance();
}

// Every table is drawn in its language's bundled font without a system font: that font has
// every character of the table, Latin-1 and the digits; the Chinese font, the fallback of
// the others, has every character of every table and common Chinese.
TEST_F(AssetsTest, BundledFontsCoverEveryCharacterOfEveryTable) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // Returns the missing characters as text, so an empty string means full coverage and a failed
    // comparison prints the code points. A font that cannot be opened also gives a non-empty text
    // and fails the same check.
    auto missingFrom = [](const std::string& font, const std::set<char32_t>& wanted) {
        TTF_Font* f = TTF_OpenFont(path(font).c_str(), 40);
        if (f == nullptr) {
            return "cannot open " + font;
        }
        std::string missing;
        for (char32_t c : wanted) {
            // Control characters such as line breaks occur in texts but are not drawn, so no glyph
            // is asked for.
            if (c >= 0x20 && TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) == 0) {
                char buf[16];
                std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
                missing += buf;
            }
        }
        TTF_CloseFont(f);
        return missing;
    };
    std::set<char32_t> latin;
    // Printable ASCII without the space, then the accented letters from 0xC0 to 0xFF.
    for (char32_t c = 0x21; c < 0x7F; ++c) latin.insert(c);
    for (char32_t c = 0xC0; c <= 0xFF; ++c) latin.insert(c);
    std::set<char32_t> every = latin;
    // The loop runs over the literal's whole array, including its terminating zero, which the
    // condition in the body leaves out.
    for (char32_t c :
         U"数独游戏开始设置帮助统计提示答案笔记撤销擦除简单中等困难专家关卡时间，。！？：")
        if (c != 0) every.insert(c);
    const struct {
        const char* language;
        const char* font;
    } tables[] = {
        {"en", "fonts/font_fzcyt.otf"}, {"zh", "fonts/font_fzcyt.otf"},
        {"fr", "fonts/font_fzcyt.otf"}, {"it", "fonts/font_fzcyt.otf"},
        {"de", "fonts/font_fzcyt.otf"}, {"ru", "fonts/font_fzcyt.otf"},
        {"ja", "fonts/font_jp.otf"},    {"ko", "fonts/font_kr.otf"},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.language);
        const std::string table = std::string("strings/gameinfo_") + t.language + ".plist";
        ASSERT_TRUE(FileUtils::getInstance()->isFileExist(table));
        const ValueMap texts = FileUtils::getInstance()->getValueMapFromFile(table);
        // Guards against a table that loads empty or nearly so, for which the coverage check would
        // pass without testing much.
        EXPECT_GT(texts.size(), 50u);
        // Starts from the Latin set for each table, so digits and accented letters are required
        // even where the table's own texts do not use them.
        std::set<char32_t> wanted = latin;
        collectCodePoints(Value(texts), wanted);
        EXPECT_EQ(missingFrom(t.font, wanted), "");
        // Gathers the characters of all tables for the check of the fallback font after the loop.
        every.insert(wanted.begin(), wanted.end());
    }
    EXPECT_EQ(missingFrom("fonts/font_fzcyt.otf", every), "");
    EXPECT_EQ(missingFrom("fonts/font_latin.ttf", latin), "");
    TTF_Quit();

    // The engine's own label draws with it, without falling back to a system font (after
    // our TTF_Quit, as the engine keeps its fonts open to the end).
    std::vector<std::string> lines;
    // Collects whatever the engine logs while it builds the label; a message about a missing font
    // or glyph would show up here.
    cw::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const cw::RefPtr<cw::Label> label =
        cw::Label::createWithTTF("数独 Sudoku", "fonts/font_fzcyt.otf", 40);
    ASSERT_TRUE(label);
    // Nine characters at size 40 must come out wider than this, so a label with an empty or
    // collapsed layout fails.
    EXPECT_GT(label->getContentSize().width, 100.f);
    // The sink refers to the local vector, so it is taken away before that vector is destroyed.
    cw::setLogSink(nullptr);
    // The message is evaluated only on failure, when lines has at least one entry, so front() is
    // valid.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

// The burst reads as a complete definition: every field present with its type, a
// texture that is a frame of the sheet, a finite run and self-removal.
TEST_F(AssetsTest, ParticleBurstIsComplete) {
    const ValueMap p =
        FileUtils::getInstance()->getValueMapFromFile("particles/explode_effect.plist");
    ASSERT_FALSE(p.empty());
    for (const char* key :
         {"duration", "emissionRate", "life", "lifeVariance", "speed", "speedVariance", "angle",
          "angleVariance", "gravityX", "gravityY", "startSize", "startSizeVariance", "endSize",
          "endSizeVariance", "startSpin", "endSpin"}) {
        SCOPED_TRACE(key);
        // The count comes first because at() throws on a missing key.
        ASSERT_TRUE(p.count(key));
        EXPECT_TRUE(p.at(key).isNumber());
    }
    for (const char* key : {"startColor", "startColorVariance", "endColor", "endColorVariance"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(p.count(key) && p.at(key).isVector());
        const auto& rgba = p.at(key).asValueVector();
        ASSERT_EQ(rgba.size(), 4u);
        for (const Value& c : rgba) {
            // Colour parts are fractions from 0 to 1, not bytes up to 255.
            EXPECT_GE(c.asDouble(), 0.0);
            EXPECT_LE(c.asDouble(), 1.0);
        }
    }
    ASSERT_TRUE(p.count("maxParticles") && p.at("maxParticles").isInt());
    EXPECT_GT(p.at("maxParticles").asInt(), 0);
    EXPECT_GT(p.at("duration").asDouble(), 0.0);
    // Even the shortest-lived particle must live for some time: life 0.5 with variance 0.5 could
    // give 0 and would fail.
    EXPECT_GT(p.at("life").asDouble() - p.at("lifeVariance").asDouble(), 0.0);
    ASSERT_TRUE(p.count("removeOnFinish") && p.count("blendAdditive") && p.count("texture"));
    EXPECT_TRUE(p.at("removeOnFinish").asBool());
    EXPECT_TRUE(p.at("blendAdditive").isBool());
    const ValueMap root = sheet();
    ASSERT_TRUE(root.count("frames"));
    EXPECT_TRUE(root.at("frames").asValueMap().count(p.at("texture").asString()))
        << "texture " << p.at("texture").asString() << " is not a frame of the sheet";

    // Played by the engine: one burst of every particle, then gone from its parent within
    // a couple of seconds, drawing with the sheet's frame.
    ASSERT_TRUE(cw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/common.plist"));
    std::vector<std::string> lines;
    cw::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const cw::RefPtr<cw::Node> cell = cw::Node::create();
    // This reference keeps the system alive after it leaves its parent, so that getParent can
    // still be asked afterwards.
    const cw::RefPtr<cw::ParticleSystem> burst =
        cw::ParticleSystem::create("particles/explode_effect.plist");
    ASSERT_TRUE(burst);
    // A fixed seed makes the random spread the same on every run, so the frame count below is
    // repeatable.
    burst->setSeed(7);
    cell->addChild(burst);
    burst->update(1.f / 60.f);
    // The whole burst has to come out in the first update, with none held back for later frames.
    EXPECT_EQ(burst->getParticleCount(), static_cast<size_t>(p.at("maxParticles").asInt()));
    // Starts at 1 for the update already made. The limit of 180 updates is 3 s at 60 per second,
    // and the bound of 90 below is 1.5 s.
    int frames = 1;
    while (burst->getParent() != nullptr && frames < 180) {
        burst->update(1.f / 60.f);
        ++frames;
    }
    cw::setLogSink(nullptr);
    EXPECT_EQ(burst->getParent(), nullptr) << "still on its cell after 3 s";
    EXPECT_LT(frames, 90) << "a burst should be over in about a second";
    EXPECT_TRUE(lines.empty()) << lines.front();
    cw::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("res/common.plist");
}

}  // namespace

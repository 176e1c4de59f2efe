/*
 * Checks how the text manager picks a string table, font and font scale from the device's locale,
 * what it falls back to when a table can't be used, and how stored texts are converted on loading.
 * The fixture writes one small table per language. Each case sets a locale and builds a new
 * manager, because the choice is tested on a fresh instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "DataTestEnv.h"
#include "engine/platform/Device.h"
#include "kit/ZnTextManager.h"

namespace {

class ZnTextManagerTest : public DataTestEnv {
protected:
    void SetUp() override {
        DataTestEnv::SetUp();
        // The "lang" entry holds the table's own code, so reading it back tells which table was
        // loaded, whatever the locale asked for.
        for (const char* piece : {"en", "zh", "fr", "de", "ru", "ko", "ja", "it"}) {
            writeStringTable(std::string("gameinfo_") + piece + ".plist",
                             {{"lang", piece}, {"title_game", std::string("Sudoku ") + piece}});
        }
    }
    void TearDown() override {
        // The override is kept by the Device singleton and would otherwise carry over into the
        // next test.
        cw::Device::getInstance()->setLanguageOverride("");
        DataTestEnv::TearDown();
    }
    // The order matters: the locale is set first, then the old manager is dropped, so that the new
    // one starts with it. Pointers from an earlier call are no longer valid afterwards.
    static ZnTextManager* startWith(const std::string& locale) {
        cw::Device::getInstance()->setLanguageOverride(locale);
        ZnTextManager::releaseInstance();
        return ZnTextManager::getInstance();
    }
};

TEST_F(ZnTextManagerTest, LanguageChoosesTableAndFont) {
    struct Case {
        const char* locale;
        const char* table;
        const char* font;
        float scale;
    };
    const char* sc = "fonts/font_fzcyt.otf";
    // Both full locales such as "zh_CN" and bare codes such as "fr" are accepted. Languages
    // without a table (es, nl, pt_BR) read the English texts at scale 1.0, while English itself
    // uses 0.95.
    const Case cases[] = {
        {"en_US", "en", sc, 0.95f},
        {"zh_CN", "zh", sc, 1.0f},
        {"fr", "fr", sc, 0.9f},
        {"it", "it", sc, 0.95f},
        {"de", "de", sc, 0.92f},
        {"es", "en", sc, 1.0f},
        {"nl", "en", sc, 1.0f},
        {"ru", "ru", sc, 0.9f},
        {"ko", "ko", "fonts/font_kr.otf", 1.0f},
        {"ja", "ja", "fonts/font_jp.otf", 0.95f},
        {"pt_BR", "en", sc, 1.0f},
    };
    for (const Case& c : cases) {
        ZnTextManager* text = startWith(c.locale);
        EXPECT_EQ(text->getStringByName("lang"), c.table) << c.locale;
        EXPECT_TRUE(text->isUseFontFile()) << c.locale;
        EXPECT_EQ(text->getFontFile(), c.font) << c.locale;
        EXPECT_FLOAT_EQ(text->getFontScaleRate(), c.scale) << c.locale;
    }
}

TEST_F(ZnTextManagerTest, MissingOrUnreadableTablesFallBackToEnglish) {
    std::filesystem::remove(assetDir() / "strings" / "gameinfo_ko.plist");
    ZnTextManager* text = startWith("ko");
    EXPECT_EQ(text->getStringByName("title_game"), "Sudoku en");
    // Font and scale fall back along with the texts: the Korean font is not kept for English
    // words, and the scale is 1.0 as for a language without a table.
    EXPECT_EQ(text->getFontFile(), "fonts/font_fzcyt.otf");
    EXPECT_FLOAT_EQ(text->getFontScaleRate(), 1.0f);
    EXPECT_EQ(countLog("gameinfo_ko.plist missing"), 1);

    // The XML breaks off inside a key, so the file exists but can't be parsed; this is logged
    // differently from a missing file.
    writeAsset("strings/gameinfo_ru.plist", "<?xml version=\"1.0\"?><plist><dict><key>a");
    text = startWith("ru");
    EXPECT_EQ(text->getStringByName("lang"), "en");
    EXPECT_EQ(countLog("gameinfo_ru.plist unreadable"), 1);

    std::filesystem::remove(assetDir() / "strings" / "gameinfo_en.plist");
    // The Korean table was removed above and now the English one is gone too, so lookups give
    // empty strings and nothing fails.
    text = startWith("ko");
    EXPECT_EQ(text->getStringByName("lang"), "");
    EXPECT_EQ(text->getStringByName("title_game"), "");
}

TEST_F(ZnTextManagerTest, StoredTextsAreConverted) {
    cw::ValueMap table;
    // The C++ literal holds a single backslash, which becomes a line break, and the "#" becomes a
    // tab.
    table.emplace("two_lines", cw::Value("first\\second#tabbed"));
    table.emplace("number", cw::Value(42));
    // Both keys have the same text. The reverse lookup below must return a_same, the first in
    // sorted order, although b_same was inserted first.
    table.emplace("b_same", cw::Value("twice"));
    table.emplace("a_same", cw::Value("twice"));
    table.emplace("nested", cw::Value(cw::ValueVector{cw::Value("x")}));
    // Overwrites the English table from the fixture, so "lang" and "title_game" are not available
    // in this test.
    ASSERT_TRUE(cw::FileUtils::getInstance()->writeValueMapToFile(
        table, (assetDir() / "strings" / "gameinfo_en.plist").string()));
    ZnTextManager* text = startWith("en");
    EXPECT_EQ(text->getStringByName("two_lines"), "first\nsecond\ttabbed");
    EXPECT_EQ(text->getStringByName("number"), "42");
    EXPECT_EQ(text->getStringByName("nested"), "");
    EXPECT_EQ(text->getStringByName("no_such_key"), "");
    EXPECT_EQ(text->getStringKey("twice"), "a_same");
    EXPECT_EQ(text->getStringKey("first\nsecond\ttabbed"), "two_lines");
    EXPECT_EQ(text->getStringKey("nothing"), "");
    // In English the language code goes in before the extension, while Chinese uses the plain file
    // name.
    EXPECT_EQ(text->getLocalImg("title.png"), "title_en.png");
    EXPECT_EQ(startWith("zh")->getLocalImg("title.png"), "title.png");
}

TEST_F(ZnTextManagerTest, ReplaceAll) {
    struct Case {
        const char *text, *from, *to, *expected;
    };
    // "aaa" with "a" to "aa" gives six letters, so inserted text is not searched again; otherwise
    // the replacement would never end. "aaaa" with "aa" to "b" gives "bb", so matches are taken
    // from the left without overlap.
    const Case cases[] = {{"aaa", "a", "aa", "aaaaaa"},
                          {"a\\b\\", "\\", "\n", "a\nb\n"},
                          {"abab", "ab", "", ""},
                          {"xyz", "q", "r", "xyz"},
                          {"aaaa", "aa", "b", "bb"}};
    for (const Case& c : cases) {
        std::string text = c.text;
        ZnTextManager::replaceAll(text, c.from, c.to);
        EXPECT_EQ(text, c.expected) << c.text;
    }
}

}  // namespace

// The shipped string tables: one key set in all eight languages, no empty text, the same
// printf arguments per key in every language, and the texts the screens format fit the
// buffers they are formatted into.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"

namespace {

// These codes are the suffixes of the gameinfo_*.plist files, and "en" is the table the others are
// compared with. A language added here is picked up by the tests below that loop over this list.
const std::vector<std::string>& languages() {
    static const std::vector<std::string> list = {"en", "zh", "fr", "de", "ru", "ko", "ja", "it"};
    return list;
}

using Table = std::map<std::string, std::string>;

// Reads the plist from the source tree through CW_SOURCE_DIR, so the committed file is tested and
// not a copy in some asset directory. A value that is not a string is reported but still
// converted, so one bad entry does not hide the rest. A file that yields nothing gives an empty
// table, which the size check or the key comparison then turns into a failure.
Table loadTable(const std::string& language) {
    const std::string path =
        std::string(CW_SOURCE_DIR) + "/assets/strings/gameinfo_" + language + ".plist";
    Table table;
    for (const auto& [key, value] : cw::FileUtils::getInstance()->getValueMapFromFile(path)) {
        EXPECT_TRUE(value.isString()) << language << ": " << key << " is not a string";
        table[key] = value.asString();
    }
    return table;
}

const std::map<std::string, Table>& tables() {
    // The lambda runs once, on the first call, and later tests share the result. A failure raised
    // inside loadTable is therefore reported under whichever test asked for the tables first.
    static const std::map<std::string, Table> all = [] {
        std::map<std::string, Table> loaded;
        for (const std::string& language : languages()) {
            // An entry is made even when a table came back empty, so the at() calls in the tests
            // find each listed language.
            loaded[language] = loadTable(language);
        }
        return loaded;
    }();
    return all;
}

// The printf conversions of a text in order, "%%" left out; "?" for a "%" that starts none.
std::string conversions(const std::string& text) {
    std::string out;
    // Traced on "Row %d: %-3s, 100%%": the scan keeps "%d", then "%-3s", passes over the doubled
    // percent sign and returns "%d%-3s".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            continue;
        }
        std::size_t j = i + 1;
        // Skips flags, width, precision and length letters. A space is a valid flag, so a stray
        // sign as in "100% done" is read as the conversion "% d", just as printf would read it.
        // Neither "$" nor "*" is in the list, so "%1$s" ends as "?".
        while (j < text.size() &&
               std::string("-+ 0#.0123456789hlzjt").find(text[j]) != std::string::npos) {
            ++j;
        }
        // The two signs must be adjacent to count as a literal percent; "%5%" goes on to the check
        // below and gives "?". Setting i to j lets the loop step past the second sign, which would
        // otherwise be taken for the start of a new conversion.
        if (j < text.size() && text[j] == '%' && j == i + 1) {
            i = j;
            continue;
        }
        // The text ended inside a conversion or the letter is unknown. The scan stops here because
        // what printf would consume after this point can't be told.
        if (j >= text.size() ||
            std::string("diouxXcsfFeEgGaAp").find(text[j]) == std::string::npos) {
            return out + "?";
        }
        // The whole specification is kept and not just its letter, so "%2d" and "%d" count as
        // different.
        out += text.substr(i, j - i + 1);
        i = j;
    }
    return out;
}

std::size_t codePoints(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. For "é", stored as
        // C3 A9, C3 adds one and A9 adds nothing, which makes one character from two bytes.
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

bool isBlank(const std::string& text) {
    // The backslash counts as blank because ZnTextManager turns it into a line break, so a text of
    // spaces and backslashes would show nothing. An empty string is blank too.
    return text.find_first_not_of(" \t\\") == std::string::npos;
}

}  // namespace

TEST(StringTablesTest, EveryLanguageHasTheSameKeysWithTextAndArguments) {
    const Table& english = tables().at("en");
    // Stops the test when the reference is nearly empty; if no table loaded at all, the
    // comparisons below would match nothing with nothing and pass.
    ASSERT_GT(english.size(), 100u);
    std::set<std::string> englishKeys;
    for (const auto& entry : english) {
        englishKeys.insert(entry.first);
    }
    for (const std::string& language : languages()) {
        const Table& table = tables().at(language);
        std::set<std::string> keys;
        for (const auto& [key, text] : table) {
            keys.insert(key);
            EXPECT_FALSE(isBlank(text)) << language << ": " << key << " has no text";
            // "#" turns into a tab when a table is loaded; no text means one.
            EXPECT_EQ(text.find('#'), std::string::npos) << language << ": " << key;
            // A key unknown to English has no arguments to compare with; the comparison of the key
            // sets after the loop reports it.
            auto it = english.find(key);
            if (it != english.end()) {
                // Order matters as well as number, since the callers pass their arguments in one
                // fixed order: a translation with "%d%s" for an English "%s%d" would make printf
                // read an integer as a pointer.
                EXPECT_EQ(conversions(text), conversions(it->second))
                    << language << ": " << key << " = " << text;
            }
        }
        EXPECT_EQ(keys, englishKeys) << language;
    }
}

// Every key the screens look up, with the arguments the screens pass.
TEST(StringTablesTest, HoldsEveryKeyTheScreensUseWithItsArguments) {
    // Maps each key to the string that conversions() must return for its text, so "%s%d" means a
    // string first and then an integer.
    const std::map<std::string, std::string> withArguments = {
        {"str_hints", "%s%s%s%d"},     {"str_hints_row", "%s"},        {"str_hints_line", "%s"},
        {"str_hints_group", "%s"},     {"str_hints_only", "%s%d"},     {"str_hints_only_row", "%d"},
        {"str_hints_only_line", "%d"}, {"str_hints_only_group", "%d"}, {"help_tips_0", "%s%s"},
    };
    // The texts of these keys must contain no conversion at all, though a literal "%%" is allowed.
    const std::vector<std::string> plain = {
        "btn_adjust_color", "btn_cancel", "btn_continue", "btn_hint", "btn_home", "btn_next_level",
        "btn_ok", "btn_reset_info", "btn_restart", "btn_second_chance", "btn_solver", "btn_start",
        "btn_sudoku4", "btn_sudoku6", "btn_sudoku9", "btn_sudoku12", "choose_mode_title",
        "create_theme", "diy_theme_name", "game_failed", "game_success", "help_tips_1",
        "help_tips_2", "help_tips_3", "help_tips_4", "mode_easy", "mode_medium", "mode_hard",
        "mode_evil", "show_ad_failed", "str_ad_unlock_level", "str_agreement", "str_auto_next",
        "str_bad_puzzle", "str_best_record", "str_confirm_unfinished_game", "str_difficulty",
        "str_error", "str_help", "str_info_unlock_count", "str_info_start_count",
        "str_info_win_count", "str_info_win_rate", "str_info_perfect_win_count",
        "str_info_perfect_win_rate", "str_info_total_time", "str_info_average_time",
        "str_info_best_record", "str_mistake", "str_more", "str_multiple_answer", "str_no_answer",
        "str_no_change", "str_no_erase", "str_no_undo", "str_privacy", "str_rate", "str_read_agree",
        "str_reset_confirm", "str_settings", "str_share", "str_show_answer", "str_solver_tips",
        "str_sound_off", "str_sound_on", "str_statistics", "str_theme_name", "str_time",
        "str_setting_theme", "str_setting_sound", "str_setting_shake", "str_setting_animation",
        "str_setting_intellisense", "str_setting_auto_check", "str_setting_hide_used",
        "str_setting_same_area", "str_setting_same_num", "str_setting_conflict_num",
        "str_setting_remove_note", "setting_theme_info", "setting_shake_info",
        "setting_animation_info", "setting_intellisense_info", "setting_auto_check_info",
        "setting_hide_used_info", "setting_same_area_info", "setting_same_num_info",
        "setting_conflict_num_info", "setting_remove_note_info", "theme_diy_title", "theme_name_0",
        "theme_name_1", "theme_name_2", "theme_name_3", "theme_name_4", "title_adjust_color",
        "title_choose_theme", "title_game", "title_help", "title_setting", "tool_answer",
        "tool_erase", "tool_hint", "tool_next", "tool_notes", "tool_reset", "tool_undo",
        // the 26 rows of the theme editor
        "layer_bg_color", "layer_title_color", "layer_title_outline_color", "layer_info_color",
        "panel_bg_color", "panel_title_color", "panel_title_outline_color", "panel_info_color",
        "btn_nor_color", "btn_dow_color", "btn_dis_color", "btn_str_color", "btn_str_outline_color",
        "level_node_unlock_color", "setting_item_bg_color", "setting_item_info_color",
        "grid_panel_bg_color", "grid_normal_color", "grid_select_color", "grid_same_num_color",
        "grid_same_area_color", "grid_conflict_color", "grid_error_color", "grid_num_font_color",
        "grid_num_outline_color", "grid_note_num_color"};
    // English alone is enough here, because the test above holds the other languages to the same
    // keys and conversions.
    const Table& english = tables().at("en");
    for (const auto& [key, expected] : withArguments) {
        // at() throws on a missing key, so the presence check has to be the fatal kind and come
        // first.
        ASSERT_TRUE(english.count(key)) << key;
        EXPECT_EQ(conversions(english.at(key)), expected) << key;
    }
    for (const std::string& key : plain) {
        ASSERT_TRUE(english.count(key)) << key;
        EXPECT_EQ(conversions(english.at(key)), "") << key;
    }
}

// The hint message is formatted into 128-byte parts and a 256-byte whole, the first help tip
// into 256 bytes, and a new theme's name goes into a field of 12 characters. Worst cases: the
// longest number lists a 12x12 board can give and its longest range text.
TEST(StringTablesTest, FormattedTextsFitTheirBuffers) {
    const char* rowList = " 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,";
    // The buffers are larger than the limits being checked so that an overlong part still goes
    // uncut into the whole, and the measured length of the whole stays true.
    char part[3][512];
    char whole[1024];
    for (const std::string& language : languages()) {
        const Table& t = tables().at(language);
        SCOPED_TRACE(language);

        int n = std::snprintf(part[0], sizeof part[0], t.at("str_hints_row").c_str(), rowList);
        // snprintf returns the length without the terminating zero, so 127 is the longest text
        // that fits in 128 bytes.
        EXPECT_LT(n, 128);
        n = std::snprintf(part[1], sizeof part[1], t.at("str_hints_line").c_str(), " 1,");
        EXPECT_LT(n, 128);
        n = std::snprintf(part[2], sizeof part[2], t.at("str_hints_group").c_str(), " 2,");
        EXPECT_LT(n, 128);
        // Uses the three parts just formatted, so the total for a language is its own worst case
        // and not a sum of guesses.
        n = std::snprintf(whole, sizeof whole, t.at("str_hints").c_str(), part[0], part[1], part[2],
                          12);
        EXPECT_LT(n, 256);

        for (const char* key :
             {"str_hints_only_row", "str_hints_only_line", "str_hints_only_group"}) {
            n = std::snprintf(part[0], sizeof part[0], t.at(key).c_str(), 12);
            EXPECT_LT(n, 128) << key;
            // Each of the three single-region parts is put into the same outer text in turn, as
            // any of them could be the longest in a given language.
            n = std::snprintf(whole, sizeof whole, t.at("str_hints_only").c_str(), part[0], 12);
            EXPECT_LT(n, 256) << key;
        }

        n = std::snprintf(whole, sizeof whole, t.at("help_tips_0").c_str(), "1~9, A, B, C",
                          "1~9, A, B, C");
        EXPECT_LT(n, 256);

        // Counted in characters and not bytes, because a Chinese or Russian name takes several
        // bytes per character but only one place in the field.
        EXPECT_LE(codePoints(t.at("diy_theme_name")), 12u);
    }
}

namespace {

// The tables, the launcher entry and the AppStream metadata are written from
// assets-src/strings/gameinfo.tsv; what is committed must be what the scripts write.
TEST(StringTablesTest, TablesAndLauncherTextsAreWrittenFromTheSource) {
    for (const char* script : {"assets-src/strings/build_strings.py", "dist/build_dist_texts.py"}) {
        // The script's output is thrown away and only its exit status is used. To see what
        // differs, run the same command by hand without the redirection.
        const std::string command =
            std::string("python3 " CW_SOURCE_DIR "/") + script + " --check >/dev/null 2>&1";
        // A shell that can't find python3 also returns a non-zero status, so the test needs the
        // interpreter on the path.
        EXPECT_EQ(std::system(command.c_str()), 0) << script << " --check";
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/detail/LineBreak.h"

using cw::detail::lineBreakPieces;

namespace {

std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const auto& p : pieces) {
        out += p;
    }
    return out;
}

bool startsWithAny(const std::string& piece, const std::vector<std::string>& marks) {
    for (const auto& m : marks) {
        if (piece.rfind(m, 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Korean is broken at spaces only: every piece but the last ends with a space.
TEST(LineBreakTest, KoreanBreaksAtSpacesNotInsideWords) {
    const std::string text =
        "선택한 칸의 가장 많이 찬 행, 열, 박스에 이미 있는 숫자도 비활성화합니다.";
    const auto pieces = lineBreakPieces(text, "ko");
    EXPECT_EQ(joined(pieces), text);
    ASSERT_EQ(pieces.size(), 12u);
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].back(), ' ') << pieces[i];
    }
    EXPECT_EQ(pieces.back(), "비활성화합니다.");
    // Other languages keep the default rules: CJK text breaks between characters.
    EXPECT_EQ(lineBreakPieces("비활성화", "en").size(), 4u);
}

// Chinese and Japanese break between characters, but never before closing punctuation,
// a long vowel mark or a small kana; Latin text breaks after spaces and hyphens only.
TEST(LineBreakTest, NoPieceStartsWithClosingPunctuation) {
    const std::vector<std::string> closing = {"。", "、", "，", "？", "”", "」", "）",
                                              "ー", "ッ", "ょ", "!",  ".", ",",  ")"};
    const struct {
        const char* language;
        const char* text;
        size_t minPieces;
    } cases[] = {
        {"ja",
         "メモをオンにすると、マスに小さな候補の数字を書き込めます。もう一度メモをタップすると数字"
         "の入力に戻ります。",
         30},
        {"ja", "行き詰まったら？ヒントが次の論理的な一手を見つけ、数字を入れて理由を説明します。",
         25},
        {"zh-cn", "打开“笔记”后，可以在格子里记下小的候选数字。再次点击“笔记”即可回到填数模式。",
         25},
        {"zh-cn", "卡住了？“提示”会找出下一步推理，填入数字并说明原因。", 15},
        {"en", "Tap a cell, then a number (1 to 9). Mistakes: 3!", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto pieces = lineBreakPieces(c.text, c.language);
        EXPECT_EQ(joined(pieces), c.text);
        EXPECT_GE(pieces.size(), c.minPieces);
        for (const auto& p : pieces) {
            EXPECT_FALSE(startsWithAny(p, closing)) << p;
        }
        // An opening quote stays with what follows it.
        for (const auto& p : pieces) {
            EXPECT_FALSE(p.size() > 3 && p.substr(p.size() - 3) == "“") << p;
        }
    }
    EXPECT_TRUE(lineBreakPieces("", "ja").empty());
}

// The exact pieces in each language of the game, the same wherever the game runs (the web
// build carries its own copy of the rules): pieces are joined by '|'.
TEST(LineBreakTest, PiecesInEveryLanguage) {
    const struct {
        const char* language;
        const char* pieces;
    } cases[] = {
        {"en", "Tap |a |cell, |then |a |number |(1-9). |Well-|known |rules: |3 |mistakes!"},
        {"fr", "Touchez |une |case, |puis |un |chiffre |« |5 |» : |c'est-|à-|dire |l'aide ?"},
        {"de", "Tippe |auf |ein |Feld, |dann |auf |eine |Zahl |(1–|9). |Spielstand-|Übersicht!"},
        {"it", "Tocca |una |casella, |poi |un |numero: |l'aiuto |è |sempre |lì."},
        {"ru", "Нажмите |на |клетку, |затем |на |цифру |(1–|9). |Кто-|то |«подсказка»."},
        {"zh", "打|开|“笔|记”|后，|可|以|在|格|子|里|记|下|小|的|候|选|数|字。"},
        {"ja",
         "メ|モ|を|オ|ン|に|す|る|と、|マ|ス|に|小|さ|な|候|補|の|数|字|を|書|き|込|め|ま|す。"},
        {"ko", "선택한 |칸의 |가장 |많이 |찬 |행, |열, |박스에 |(9x9) |있는 |숫자."},
    };
    for (const auto& c : cases) {
        std::string text;
        std::string expected = c.pieces;
        for (char ch : expected) {
            if (ch != '|') {
                text += ch;
            }
        }
        std::string actual;
        for (const auto& piece : lineBreakPieces(text, c.language)) {
            actual += (actual.empty() ? "" : "|") + piece;
        }
        EXPECT_EQ(actual, expected) << c.language;
    }
}

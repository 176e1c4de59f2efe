#include "core/KoreanParticles.h"

#include <utf8.h>

#include <array>
#include <vector>

namespace {

// 0 no final consonant, 1 a final consonant, 2 a final ㄹ, -1 unknown.
int finalOf(char32_t ch) {
    if (ch >= 0xAC00 && ch <= 0xD7A3) {
        const int jong = static_cast<int>((ch - 0xAC00) % 28);
        return jong == 0 ? 0 : jong == 8 ? 2 : 1;
    }
    if (ch >= U'0' && ch <= U'9') {
        // 영 일 이 삼 사 오 육 칠 팔 구
        static constexpr std::array<int, 10> digits = {1, 2, 0, 1, 0, 0, 1, 2, 2, 0};
        return digits[ch - U'0'];
    }
    if (ch >= U'A' && ch <= U'Z') {
        // 엘, 엠, 엔, 알 end in a consonant; the other letters do not.
        return ch == U'L' || ch == U'R' ? 2 : ch == U'M' || ch == U'N' ? 1 : 0;
    }
    return -1;
}

struct Form {
    std::u32string both;
    std::u32string afterConsonant;
    std::u32string afterVowel;
    bool rieulAsVowel;  // "(으)로": a final ㄹ takes the vowel form
};

}  // namespace

std::string KoreanParticles::attach(const std::string& text) {
    if (text.find('(') == std::string::npos || !utf8::is_valid(text.begin(), text.end())) {
        return text;
    }
    static const std::vector<Form> forms = {
        {U"을(를)", U"을", U"를", false},  {U"를(을)", U"을", U"를", false},
        {U"이(가)", U"이", U"가", false},  {U"가(이)", U"이", U"가", false},
        {U"은(는)", U"은", U"는", false},  {U"는(은)", U"은", U"는", false},
        {U"과(와)", U"과", U"와", false},  {U"와(과)", U"과", U"와", false},
        {U"(으)로", U"으로", U"로", true}, {U"(이)", U"이", U"", false},
    };
    std::u32string in;
    utf8::utf8to32(text.begin(), text.end(), std::back_inserter(in));
    std::u32string out;
    for (size_t i = 0; i < in.size();) {
        bool done = false;
        for (const Form& f : forms) {
            if (in.compare(i, f.both.size(), f.both) != 0 || out.empty()) {
                continue;
            }
            const int fin = finalOf(out.back());
            if (fin < 0) {
                break;
            }
            const bool consonant = fin == 1 || (fin == 2 && !f.rieulAsVowel);
            out += consonant ? f.afterConsonant : f.afterVowel;
            i += f.both.size();
            done = true;
            break;
        }
        if (!done) {
            out += in[i++];
        }
    }
    std::string back;
    utf8::utf32to8(out.begin(), out.end(), std::back_inserter(back));
    return back;
}

// Line-break opportunities from libunibreak (the Unicode line-breaking rules), with Korean
// kept to breaks at spaces.
#include "engine/render/detail/LineBreak.h"

#include <linebreak.h>
#include <utf8cpp/utf8.h>

#include <cstdint>

namespace cw::detail {
namespace {

// The first range holds the composed syllables, the other four the single letters (jamo) they are
// built from.
bool isHangul(uint32_t cp) {
    return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) ||
           (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) ||
           (cp >= 0xD7B0 && cp <= 0xD7FF);
}

// ASCII letters and digits, accented Latin letters and Hangul. 0xD7 and 0xF7 are the
// multiplication and division signs, which sit among the Latin letters.
bool isLetterOrDigit(uint32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') ||
           (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) || isHangul(cp);
}

// Small kana and the long vowel mark: "strict" Japanese keeps them off a line's start.
bool isSmallKana(uint32_t cp) {
    switch (cp) {
        case 0x3041:
        case 0x3043:
        case 0x3045:
        case 0x3047:
        case 0x3049:
        case 0x3063:
        case 0x3083:
        case 0x3085:
        case 0x3087:
        case 0x308E:
        case 0x3095:
        case 0x3096:
        case 0x30A1:
        case 0x30A3:
        case 0x30A5:
        case 0x30A7:
        case 0x30A9:
        case 0x30C3:
        case 0x30E3:
        case 0x30E5:
        case 0x30E7:
        case 0x30EE:
        case 0x30F5:
        case 0x30F6:
        case 0x30FC:
            return true;
        default:
            return cp >= 0x31F0 && cp <= 0x31FF;
    }
}

}  // namespace

// Joined together, the pieces give back the text unchanged: spaces and newlines stay at the end of
// the piece they close. The text must be valid UTF-8, as utf8::next throws on malformed input.
std::vector<std::string> lineBreakPieces(const std::string& text, const std::string& language) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    static const bool started = [] {
        init_linebreak();
        return true;
    }();
    (void)started;
    const std::string lang = language.substr(0, 2);
    // One entry per byte. The verdict for the place after a character stands at that character's
    // last byte, hence breaks[end - 1] below.
    std::vector<char> breaks(text.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), lang.c_str(),
                        breaks.data());
    const bool korean = lang == "ko";
    size_t start = 0;
    for (auto it = text.begin(); it != text.end();) {
        const uint32_t cp = utf8::next(it, text.end());
        const size_t end = static_cast<size_t>(it - text.begin());
        // The end of the text is no break between pieces; the rest is added after the loop.
        if (end == text.size()) {
            break;
        }
        if (breaks[end - 1] != LINEBREAK_ALLOWBREAK && breaks[end - 1] != LINEBREAK_MUSTBREAK) {
            continue;
        }
        auto peek = it;
        const uint32_t next = utf8::next(peek, text.end());
        if (isSmallKana(next)) {
            continue;
        }
        // Drops breaks inside Korean words and between Hangul and adjoining Latin letters or
        // digits. A space is neither, so "가나 다" still splits into "가나 " and "다".
        if (korean) {
            if ((isHangul(cp) || isHangul(next)) && isLetterOrDigit(cp) && isLetterOrDigit(next)) {
                continue;
            }
        }
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace cw::detail

// Line-break opportunities from ICU's line break iterator (the Unicode line-breaking rules),
// with Korean kept to breaks at spaces.
#include "engine/render/detail/LineBreak.h"

#include <unicode/brkiter.h>
#include <unicode/udata.h>
#include <unicode/utext.h>
#include <utf8cpp/utf8.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/base/Log.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/FileUtils.h"
#endif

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

#ifdef __EMSCRIPTEN__
constexpr const char* ICU_DATA_ASSET = "icu/linebreak.dat";

// The web build carries ICU without its data library: the trimmed data package of the
// assets (break rules only) is handed to ICU before its first use.
bool loadIcuData() {
    static const std::string bytes =
        cw::FileUtils::getInstance()->getStringFromFile(ICU_DATA_ASSET);
    if (bytes.empty()) {
        cw::log("LineBreak: no ICU data at %s", ICU_DATA_ASSET);
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    udata_setCommonData(bytes.data(), &status);
    if (U_FAILURE(status)) {
        cw::log("LineBreak: ICU data refused: %s", u_errorName(status));
        return false;
    }
    return true;
}
#endif

using Iterators = std::map<std::string, std::unique_ptr<icu::BreakIterator>>;

Iterators& lineIterators() {
    static Iterators iterators;
    return iterators;
}

// One iterator per language, made on first use; null (logged once) when ICU has no rules.
icu::BreakIterator* lineIterator(const std::string& lang) {
    Iterators& iterators = lineIterators();
#ifdef __EMSCRIPTEN__
    static const bool loaded = loadIcuData();
    (void)loaded;
#endif
    auto it = iterators.find(lang);
    if (it == iterators.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createLineInstance(icu::Locale(lang.c_str()), status));
        if (U_FAILURE(status)) {
            cw::log("LineBreak: no line rules for '%s': %s", lang.c_str(), u_errorName(status));
            made.reset();
        }
        it = iterators.emplace(lang, std::move(made)).first;
    }
    return it->second.get();
}

// Byte offsets after which a line may end (the text's end excluded); on no rules, after
// each space.
std::vector<bool> breakOpportunities(const std::string& text, const std::string& lang) {
    std::vector<bool> after(text.size(), false);
    icu::BreakIterator* iterator = lineIterator(lang);
    UErrorCode status = U_ZERO_ERROR;
    UText* utext = iterator == nullptr ? nullptr
                                       : utext_openUTF8(nullptr, text.data(),
                                                        static_cast<int64_t>(text.size()), &status);
    if (utext == nullptr || U_FAILURE(status)) {
        for (size_t i = 0; i < text.size(); ++i) {
            after[i] = text[i] == ' ';
        }
        return after;
    }
    iterator->setText(utext, status);
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE && U_SUCCESS(status);
         at = iterator->next()) {
        if (at > 0 && static_cast<size_t>(at) < text.size()) {
            after[static_cast<size_t>(at) - 1] = true;
        }
    }
    // The iterator keeps its own shallow copy of the text object; the text is the caller's
    // until the next call sets another.
    utext_close(utext);
    return after;
}

}  // namespace

size_t lineBreakIteratorCount() { return lineIterators().size(); }

std::vector<std::string> lineBreakPieces(const std::string& text, const std::string& language) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    const std::string lang = language.substr(0, 2);
    const std::vector<bool> breaks = breakOpportunities(text, lang);
    const bool korean = lang == "ko";
    size_t start = 0;
    for (auto it = text.begin(); it != text.end();) {
        const uint32_t cp = utf8::next(it, text.end());
        const size_t end = static_cast<size_t>(it - text.begin());
        if (end == text.size()) {
            break;
        }
        if (!breaks[end - 1]) {
            continue;
        }
        auto peek = it;
        const uint32_t next = utf8::next(peek, text.end());
        if (isSmallKana(next)) {
            continue;
        }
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

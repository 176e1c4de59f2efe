// Fonts for labels: each font file read into memory once, SDL_ttf faces opened from it per
// (index, size, outline), and system fonts looked up with fontconfig by family, language
// and needed character.
#include "engine/render/detail/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"

namespace cw::detail {
namespace {

// Open faces kept: every size and outline a screen draws with, in a few fonts.
constexpr size_t kMaxOpenFonts = 48;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

struct FileDeleter {
    void operator()(void* p) const { SDL_free(p); }
};

struct OpenFont {
    std::unique_ptr<TTF_Font, FontDeleter> font;
    unsigned long lastUse = 0;
};

// Null data marks a file that could not be read. The entry stays in the map, so the disk is not
// tried again for that path.
struct FontFile {
    std::unique_ptr<void, FileDeleter> data;
    size_t size = 0;
};

struct FontState {
    // SDL_ttf counts its starts: the cache holds one of its own, so that code which starts
    // and quits SDL_ttf around it never leaves cached fonts open on a stopped library.
    ~FontState() {
        // The order matters: open faces read their glyphs from the bytes in files, and
        // TTF_CloseFont needs SDL_ttf still running. Left to the member destructors, the faces
        // would close only after TTF_Quit.
        fonts.clear();
        files.clear();
        if (ttfStarted) {
            TTF_Quit();
        }
    }

    bool ttfStarted = false;
    std::map<std::tuple<std::string, int, int, int>, OpenFont> fonts;
    unsigned long uses = 0;
    std::map<std::tuple<std::string, std::string, unsigned>, FontFace> systemFonts;
    std::map<std::string, FontFile> files;
    int fileLoads = 0;
    std::vector<std::string> fallbacks;
    // Paths whose failure has been logged, so that a label asking again does not repeat the
    // message.
    std::set<std::string> failed;
    std::string language;
    bool languageSet = false;
};

FontState& fontState() {
    static FontState s;
    return s;
}

// "ja_JP.UTF-8" -> "ja", "zh_CN" / "zh-Hans" -> "zh-cn", "zh_TW" / "zh-Hant" -> "zh-tw".
std::string normaliseLanguage(std::string lang) {
    const size_t dot = lang.find('.');
    if (dot != std::string::npos) {
        lang.resize(dot);
    }
    std::replace(lang.begin(), lang.end(), '_', '-');
    std::transform(lang.begin(), lang.end(), lang.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Chinese is settled before the region is cut off, because the region or script decides
    // between the two results: "zh-hant-hk" gives "zh-tw", while plain "zh" or "zh-sg" gives
    // "zh-cn".
    if (lang.rfind("zh", 0) == 0) {
        if (lang.find("hant") != std::string::npos || lang.find("tw") != std::string::npos ||
            lang.find("hk") != std::string::npos) {
            return "zh-tw";
        }
        return "zh-cn";
    }
    const size_t dash = lang.find('-');
    if (dash != std::string::npos) {
        lang.resize(dash);
    }
    // The "C" and "POSIX" locales name no language; "C.UTF-8" arrives here as "c" and becomes
    // "en".
    if (lang.empty() || lang == "c" || lang == "posix") {
        return "en";
    }
    return lang;
}

}  // namespace

void setFontLanguage(const std::string& language) {
    FontState& s = fontState();
    s.language = normaliseLanguage(language);
    s.languageSet = true;
}

const std::string& fontLanguage() {
    FontState& s = fontState();
    // LANG is read once at most, and not at all if setFontLanguage ran first. An unset or empty
    // LANG gives "en".
    if (!s.languageSet) {
        const char* env = std::getenv("LANG");
        s.language = normaliseLanguage(env != nullptr ? env : "en");
        s.languageSet = true;
    }
    return s.language;
}

FontFace findSystemFont(const std::string& family, const std::string& language,
                        unsigned codepoint) {
    FontState& s = fontState();
    const auto key = std::make_tuple(family, language, codepoint);
    auto it = s.systemFonts.find(key);
    if (it != s.systemFonts.end()) {
        return it->second;
    }
    FontFace face;
#ifdef __EMSCRIPTEN__
    // The web has the bundled fonts only.
    (void)codepoint;
#else
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(
            pattern, FC_FAMILY,
            reinterpret_cast<const FcChar8*>(family.empty() ? "sans-serif" : family.c_str()));
        if (!language.empty()) {
            FcPatternAddString(pattern, FC_LANG,
                               reinterpret_cast<const FcChar8*>(language.c_str()));
        }
        FcCharSet* charset = nullptr;
        if (codepoint != 0) {
            charset = FcCharSetCreate();
            FcCharSetAddChar(charset, codepoint);
            FcPatternAddCharSet(pattern, FC_CHARSET, charset);
        }
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                face.path = reinterpret_cast<const char*>(file);
                int index = 0;
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) {
                    face.index = index;
                }
            }
            FcPatternDestroy(match);
        }
        if (charset != nullptr) {
            FcCharSetDestroy(charset);
        }
        FcPatternDestroy(pattern);
    }
#endif
    if (face.empty()) {
        log("Label: fontconfig found no font for family '%s', language '%s'", family.c_str(),
            language.c_str());
    }
    s.systemFonts[key] = face;
    return face;
}

TTF_Font* openFont(const FontFace& face, int pixelSize, int outline) {
    if (face.empty() || pixelSize <= 0) {
        return nullptr;
    }
    FontState& s = fontState();
    if (!s.ttfStarted) {
        if (TTF_Init() != 0) {
            logError("Label: SDL_ttf cannot start: %s", TTF_GetError());
            return nullptr;
        }
        s.ttfStarted = true;
    }
    const auto key = std::make_tuple(face.path, face.index, pixelSize, outline);
    auto it = s.fonts.find(key);
    if (it != s.fonts.end()) {
        it->second.lastUse = ++s.uses;
        return it->second.font.get();
    }
    // Sizes of past screens and window sizes go, least recently used first. A label's
    // render holds a few faces at a time, all just used, so none of them is closed here.
    while (s.fonts.size() >= kMaxOpenFonts) {
        auto oldest = std::min_element(
            s.fonts.begin(), s.fonts.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        s.fonts.erase(oldest);
    }
    auto file = s.files.find(face.path);
    if (file == s.files.end()) {
        FontFile loaded;
        loaded.data.reset(SDL_LoadFile(face.path.c_str(), &loaded.size));
        ++s.fileLoads;
        file = s.files.emplace(face.path, std::move(loaded)).first;
    }
    TTF_Font* font = nullptr;
    if (file->second.data) {
        // The bytes stay in the cache for the font's lifetime; SDL_ttf frees only the reader.
        SDL_RWops* rw =
            SDL_RWFromConstMem(file->second.data.get(), static_cast<int>(file->second.size));
        font = rw != nullptr ? TTF_OpenFontIndexRW(rw, 1, pixelSize, face.index) : nullptr;
    }
    if (font == nullptr) {
        if (s.failed.insert(face.path).second) {
            logWarning("Label: cannot open font '%s': %s", face.path.c_str(), TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    s.fonts.emplace(key, OpenFont{std::unique_ptr<TTF_Font, FontDeleter>(font), ++s.uses});
    return font;
}

int fontFileLoads() { return fontState().fileLoads; }

size_t openFontCount() { return fontState().fonts.size(); }

size_t fontFileBytes() {
    size_t bytes = 0;
    for (const auto& [path, file] : fontState().files) {
        bytes += file.size;
    }
    return bytes;
}

size_t systemFontLookups() { return fontState().systemFonts.size(); }

void setFallbackFonts(std::vector<std::string> fontFiles) {
    fontState().fallbacks = std::move(fontFiles);
}

const std::vector<std::string>& fallbackFonts() { return fontState().fallbacks; }

}  // namespace cw::detail

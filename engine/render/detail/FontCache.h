// Engine-internal: open TTF fonts by file, size and outline (each file read once and shared
// by every size), and system fonts found through fontconfig.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace cw::detail {

struct FontFace {
    std::string path;
    int index = 0;
    [[nodiscard]] bool empty() const { return path.empty(); }
};

// The system font for a family (empty: sans) in a language, that also holds
// `codepoint` when it is not 0. Empty when fontconfig finds nothing.
FontFace findSystemFont(const std::string& family, const std::string& language,
                        unsigned codepoint = 0);
// An open font at `pixelSize` with an outline of `outline` pixels (0: none); the cache
// owns it and may close it at a later call, once many other faces were asked for since.
// Null (logged once per face) when it cannot be opened.
TTF_Font* openFont(const FontFace& face, int pixelSize, int outline);
// Faces open now.
size_t openFontCount();

// How many font files have been read (each is read once), and the bytes they hold.
int fontFileLoads();
size_t fontFileBytes();
// System fonts looked up so far (by family, language and character).
size_t systemFontLookups();

// Font files (asset names) tried, in order, for characters a label's own font lacks,
// before the system fonts.
void setFallbackFonts(std::vector<std::string> fontFiles);
const std::vector<std::string>& fallbackFonts();

void setFontLanguage(const std::string& language);
// The language for system fonts, in fontconfig's form ("en", "ja", "zh-cn").
const std::string& fontLanguage();

}  // namespace cw::detail

// Text helpers used across the game: cutting the game's text formats and printing numbers
// and times.
#pragma once

#include <string>
#include <vector>

class ZnTools {
public:
    ZnTools() = delete;

    // Cuts the text at every occurrence of the separator (a whole string, not a set of
    // characters). Empty pieces are kept, except one trailing empty piece after a separator
    // that ends the text; an empty text gives no pieces.
    static std::vector<std::string> znSplit(const std::string& text, const std::string& separator);

    // "%d".
    static std::string znIntToStr(int value);

    // The value with exactly `digits` decimals ("%.<digits>f").
    static std::string znFloatToStr(float value, int digits);

    // "mm:ss" below one hour, "hh:mm:ss" from one hour on (hours not wrapped).
    static std::string znTimeToStr(int seconds);

    // The translation import tool: reads a translation table and writes the translated string
    // tables. Defined in the game library (kit/ZnToolsGameInfo.cpp) because it needs the text
    // manager and file access; the core library does not define it.
    static void znGameInfoHandle(const std::string& fileName);
};

// Text helpers used across the game: cutting the game's text formats, printing numbers and
// times, checking printf formats that come from the string tables, cutting UTF-8 text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"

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

    // True when the printf format's conversions are exactly `expected` in order ('s' a
    // string, 'd' an int, 'i' counted as 'd'), each with a width and precision of at most
    // kMaxFormatWidth; "%%" is allowed anywhere. Formats come from the string tables, so a
    // table with a wrong conversion is refused instead of being handed to printf.
    static constexpr int kMaxFormatWidth = 64;
    [[nodiscard]] static bool znFormatTakes(const std::string& format, const std::string& expected);

    // At most `maxBytes` bytes of the text, never ending inside a character. Invalid UTF-8
    // sequences become U+FFFD first.
    [[nodiscard]] static std::string znCutUtf8(const std::string& text, size_t maxBytes);

    // The format filled with `args` and cut to what a C buffer of `buffer` bytes holds; empty
    // (and logged) when the format does not take `expected`.
    template <typename... Args>
    [[nodiscard]] static std::string znFormat(const std::string& format, const char* expected,
                                              size_t buffer, Args... args) {
        if (!znFormatTakes(format, expected)) {
            cw::log("text format \"%s\" does not take %s", format.c_str(), expected);
            return {};
        }
        const int needed = std::snprintf(nullptr, 0, format.c_str(), args...);
        if (needed <= 0) {
            return {};
        }
        std::string out(static_cast<size_t>(needed) + 1, '\0');
        std::snprintf(out.data(), out.size(), format.c_str(), args...);
        out.resize(static_cast<size_t>(needed));
        // A C buffer of `buffer` bytes holds buffer - 1 of them.
        return znCutUtf8(out, buffer > 0 ? buffer - 1 : 0);
    }
};

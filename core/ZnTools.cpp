/*
 * Splits text, prints numbers and times, checks printf formats before they are used and shortens
 * UTF-8 text. The functions keep no state, so each result depends on the arguments alone. The last
 * two work as a pair for znFormat() in the header, which asks znFormatTakes() before it lets
 * printf see the format and passes the finished text through znCutUtf8().
 */
#include "core/ZnTools.h"

#include <utf8.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

std::vector<std::string> ZnTools::znSplit(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    // An empty separator would match everywhere; the whole text is then one piece.
    size_t found = separator.empty() ? std::string::npos : text.find(separator);
    // Cutting "a--b-" at "-" gives "a", "" and "b": two separators in a row leave an empty piece,
    // the one at the end leaves none.
    if (found == std::string::npos) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    while (found != std::string::npos) {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
        if (start >= text.size()) {
            return pieces;
        }
        found = text.find(separator, start);
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::string ZnTools::znIntToStr(int value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%d", value);
    return buffer;
}

std::string ZnTools::znFloatToStr(float value, int digits) {
    char buffer[64];
    // A negative precision counts as missing for printf, which would then print six decimals, so
    // it is raised to 0.
    std::snprintf(buffer, sizeof(buffer), "%.*f", digits < 0 ? 0 : digits,
                  static_cast<double>(value));
    return buffer;
}

std::string ZnTools::znTimeToStr(int seconds) {
    char buffer[32];
    // 3725 seconds leave 125 after the full hours, so 2 minutes and 5 seconds: "01:02:05".
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    if (seconds < 3600) {
        std::snprintf(buffer, sizeof(buffer), "%02d:%02d", minutes, secs);
    } else {
        std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", seconds / 3600, minutes, secs);
    }
    return buffer;
}

bool ZnTools::znFormatTakes(const std::string& format, const std::string& expected) {
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            continue;
        }
        while (i < format.size() && std::string("-+ 0#").find(format[i]) != std::string::npos) {
            ++i;
        }
        // Width and precision are bounded: "%999999999s" would make printf write a gigabyte.
        auto number = [&] {
            int value = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                // Stopping at kMaxFormatWidth + 1 on each digit keeps a long run of digits from
                // overflowing the int while still marking it as too large.
                value = std::min(value * 10 + (format[i] - '0'), kMaxFormatWidth + 1);
                ++i;
            }
            return value;
        };
        if (number() > kMaxFormatWidth) {
            return false;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (number() > kMaxFormatWidth) {
                return false;
            }
        }
        // A "%" with no conversion after it, or one conversion more than expected, fails here.
        if (i >= format.size() || next >= expected.size()) {
            return false;
        }
        // Length modifiers and "*" are not skipped, so "%ld" is compared as 'l' and refused where
        // 'd' is expected.
        const char c = format[i] == 'i' ? 'd' : format[i];
        if (c != expected[next]) {
            return false;
        }
        ++next;
    }
    return next == expected.size();
}

std::string ZnTools::znCutUtf8(const std::string& text, size_t maxBytes) {
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    // Measured after the replacement, because U+FFFD takes three bytes and can make the text
    // longer.
    if (valid.size() <= maxBytes) {
        return valid;
    }
    auto end = valid.begin();
    for (auto it = valid.begin(); it != valid.end();) {
        utf8::next(it, valid.end());
        if (static_cast<size_t>(it - valid.begin()) > maxBytes) {
            break;
        }
        // Moves only past whole characters that fit: "a" plus a two-byte character cut to 2 bytes
        // gives "a".
        end = it;
    }
    return {valid.begin(), end};
}

#include "core/ZnTools.h"

#include <cstdio>

std::vector<std::string> ZnTools::znSplit(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (text.empty()) {
        return pieces;
    }
    // An empty separator would match everywhere; the whole text is then one piece.
    size_t found = separator.empty() ? std::string::npos : text.find(separator);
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
    std::snprintf(buffer, sizeof(buffer), "%.*f", digits < 0 ? 0 : digits,
                  static_cast<double>(value));
    return buffer;
}

std::string ZnTools::znTimeToStr(int seconds) {
    char buffer[32];
    const int minutes = (seconds % 3600) / 60;
    const int secs = seconds % 60;
    if (seconds < 3600) {
        std::snprintf(buffer, sizeof(buffer), "%02d:%02d", minutes, secs);
    } else {
        std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d", seconds / 3600, minutes, secs);
    }
    return buffer;
}

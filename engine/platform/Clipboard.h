// The system clipboard's text. Without a video subsystem there is no clipboard: reads give
// an empty text and writes fail (logged).
#pragma once

#include <string>

namespace cw {

class Clipboard {
public:
    Clipboard() = delete;

    // UTF-8 text on the clipboard, or "" when there is none.
    [[nodiscard]] static std::string getText();
    static bool setText(const std::string& text);
    [[nodiscard]] static bool hasText();
};

}  // namespace cw

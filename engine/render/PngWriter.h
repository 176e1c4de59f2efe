// Writes RGBA pixels as a PNG file, favouring speed over size (screenshots are written often,
// by scripts and tests, and read back at once).
#pragma once

#include <string>

namespace cw {

class PngWriter {
public:
    // `rgba`: `height` rows of `width` pixels, 4 bytes each (R, G, B, A), `pitch` bytes
    // apart. False with the reason in `error` when the file cannot be written.
    static bool write(const std::string& path, int width, int height, const unsigned char* rgba,
                      int pitch, std::string& error);
};

}  // namespace cw

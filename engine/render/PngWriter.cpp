#include "engine/render/PngWriter.h"

#include <png.h>

namespace cw {

bool PngWriter::write(const std::string& path, int width, int height, const unsigned char* rgba,
                      int pitch, std::string& error) {
    if (width <= 0 || height <= 0 || rgba == nullptr || pitch < width * 4) {
        error = "no pixels";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // Quick deflate without row filters: a few times faster than the defaults, the file a
    // little larger.
    image.flags = PNG_IMAGE_FLAG_FAST;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba, pitch, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace cw

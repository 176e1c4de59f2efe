// An RGBA image in memory, uploaded to the window's renderer when first drawn (and again
// after the renderer is replaced). Pixel sizes; pixel (0,0) is the top-left corner.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace cw {

class Texture : public Ref {
public:
    // Decodes an image file (PNG, ...) at a full path; empty and logged on failure.
    static RefPtr<Texture> createWithFile(const std::string& fullPath);
    // Copies `width` x `height` RGBA pixels (rows top to bottom, 4 bytes per pixel).
    static RefPtr<Texture> createWithRGBA(const unsigned char* pixels, int width, int height);
    // Takes ownership of a surface (any format; converted to RGBA). Engine internal.
    static RefPtr<Texture> createWithSurface(SDL_Surface* surface);
    // A clear texture that keeps no pixels in memory: only the regions written since the
    // last upload wait for it. After its renderer is gone its pixels are lost (see
    // isContentLost). Engine internal.
    static RefPtr<Texture> createUploadOnly(int width, int height);

    [[nodiscard]] int getPixelsWide() const { return width_; }
    [[nodiscard]] int getPixelsHigh() const { return height_; }
    [[nodiscard]] Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    // The RGBA colour of one pixel; all zero outside the image.
    void getPixel(int x, int y, unsigned char rgba[4]) const;

    // The uploaded texture for `renderer`, made on first use. Engine internal.
    SDL_Texture* textureFor(SDL_Renderer* renderer);
    // Clears a rectangle and copies `src` (any format) into it at (x + 1, y + 1), for
    // textures shared by many small images; the upload follows at the next draw.
    // Engine internal.
    void replaceRegion(int x, int y, int w, int h, SDL_Surface* src);
    // An upload-only texture whose uploaded pixels went with their renderer.
    [[nodiscard]] bool isContentLost() const;
    // Bytes held in memory for this texture (its pixels or its waiting regions).
    [[nodiscard]] size_t getMemoryBytes() const;
    // Differs for every texture made in the process (addresses can repeat).
    [[nodiscard]] unsigned getSerial() const { return serial_; }
    // Textures alive now.
    static size_t getLiveCount();

    Texture();

protected:
    ~Texture() override;

private:
    SDL_Texture* uploadOnlyTexture(SDL_Renderer* renderer);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
    unsigned serial_ = 0;
};

}  // namespace cw

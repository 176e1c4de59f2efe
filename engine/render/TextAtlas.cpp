// Label text pages: shelf packing into 1024 x 1024 textures, one pixel of clear border
// around each image so that filtering never picks up a neighbour.
#include "engine/render/detail/TextAtlas.h"

#include <SDL.h>

#include <vector>

namespace cw::detail {
namespace {

constexpr int kPageSize = 1024;

struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
};

struct Page {
    RefPtr<Texture> texture;
    std::vector<Shelf> shelves;
    int live = 0;
};

// Kept for the whole process (never destroyed), so that a label released late in
// static destruction still finds its page.
struct Pages : Ref {
    std::vector<Page> list;
};

std::vector<Page>& pages() {
    static Pages* holder = makeRef<Pages>().detach();
    return holder->list;
}

bool place(Page& page, int w, int h, int& outX, int& outY) {
    for (Shelf& s : page.shelves) {
        if (h <= s.height && s.x + w <= kPageSize) {
            outX = s.x;
            outY = s.y;
            s.x += w;
            return true;
        }
    }
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    if (top + h > kPageSize) {
        return false;
    }
    page.shelves.push_back(Shelf{top, h, w});
    outX = 0;
    outY = top;
    return true;
}

}  // namespace

AtlasSlot atlasInsert(SDL_Surface* surface) {
    AtlasSlot slot;
    if (surface == nullptr) {
        return slot;
    }
    const int w = surface->w + 2;
    const int h = surface->h + 2;
    if (w > kPageSize || h > kPageSize / 4) {
        return slot;  // big texts get their own texture
    }
    auto& list = pages();
    int x = 0;
    int y = 0;
    int index = -1;
    for (size_t i = 0; i < list.size() && index < 0; ++i) {
        if (place(list[i], w, h, x, y)) {
            index = static_cast<int>(i);
        }
    }
    if (index < 0) {
        std::vector<unsigned char> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
        Page page;
        page.texture = Texture::createWithRGBA(clear.data(), kPageSize, kPageSize);
        if (!page.texture) {
            return slot;
        }
        list.push_back(std::move(page));
        index = static_cast<int>(list.size() - 1);
        place(list.back(), w, h, x, y);
    }
    Page& page = list[static_cast<size_t>(index)];
    page.texture->replaceRegion(x, y, w, h, surface);
    ++page.live;
    slot.page = page.texture;
    slot.index = index;
    slot.rect = Rect(static_cast<float>(x + 1), static_cast<float>(y + 1),
                     static_cast<float>(surface->w), static_cast<float>(surface->h));
    return slot;
}

void atlasRelease(AtlasSlot& slot) {
    auto& list = pages();
    if (slot.index >= 0 && static_cast<size_t>(slot.index) < list.size()) {
        Page& page = list[static_cast<size_t>(slot.index)];
        if (page.texture == slot.page && --page.live <= 0) {
            page.live = 0;
            page.shelves.clear();
        }
    }
    slot = AtlasSlot();
}

}  // namespace cw::detail

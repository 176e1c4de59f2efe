// Label text pages: 1024 x 1024 upload-only textures packed in shelves, one pixel of clear
// border around each image so that filtering never picks up a neighbour.
//
// A released image leaves a free span on its shelf that the next image of that height
// takes, so texts that keep changing (a clock, counts) reuse their space. A shelf with
// nothing left on it is free for any lower image; a page with nothing left is released,
// and a page that is mostly empty takes new images only when no other page has room, so
// that it empties and goes.
#include "engine/render/detail/TextAtlas.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace cw::detail {
namespace {

constexpr int kPageSize = 1024;
constexpr int kWidthStep = 4;  // widths rounded up, so that a slightly wider text still fits
// A page below this share of its area in use is emptied rather than filled.
constexpr int kMostlyEmptyShare = 8;

struct Span {
    int x = 0;
    int w = 0;
};

struct Shelf {
    int y = 0;
    int height = 0;
    int tail = 0;             // first x never used
    std::vector<Span> freed;  // released spans left of the tail, sorted by x
    int live = 0;
};

struct Page {
    RefPtr<Texture> texture;
    std::vector<Shelf> shelves;
    int live = 0;
    long area = 0;  // pixels of the live images' slots
    bool retiring = false;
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

int slotWidth(int imageWidth) {
    const int w = imageWidth + 2;
    return std::min(kPageSize, (w + kWidthStep - 1) / kWidthStep * kWidthStep);
}

bool fitsHeight(const Shelf& s, int h) {
    if (s.live == 0) {
        return h <= s.height && h * 2 >= s.height;
    }
    return h <= s.height && s.height <= h + std::max(4, h / 4);
}

bool takeSpan(Shelf& s, int w, int& outX) {
    for (size_t i = 0; i < s.freed.size(); ++i) {
        Span& span = s.freed[i];
        if (span.w >= w) {
            outX = span.x;
            span.x += w;
            span.w -= w;
            if (span.w == 0) {
                s.freed.erase(s.freed.begin() + static_cast<long>(i));
            }
            return true;
        }
    }
    if (s.tail + w <= kPageSize) {
        outX = s.tail;
        s.tail += w;
        return true;
    }
    return false;
}

// Takes a w x h slot; its place, and the whole height it holds on its shelf.
bool place(Page& page, int w, int h, int& outX, int& outY) {
    for (Shelf& s : page.shelves) {
        if (fitsHeight(s, h) && takeSpan(s, w, outX)) {
            outY = s.y;
            ++s.live;
            page.area += static_cast<long>(w) * s.height;
            return true;
        }
    }
    const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    if (top + h > kPageSize) {
        return false;
    }
    page.shelves.push_back(Shelf{top, h, w, {}, 1});
    page.area += static_cast<long>(w) * h;
    outX = 0;
    outY = top;
    return true;
}

void freeSpan(Page& page, int x, int y, int w) {
    auto shelf = std::find_if(page.shelves.begin(), page.shelves.end(),
                              [y](const Shelf& s) { return s.y == y; });
    if (shelf == page.shelves.end() || shelf->live <= 0) {
        return;
    }
    Shelf& s = *shelf;
    page.area -= static_cast<long>(w) * s.height;
    if (--s.live == 0) {
        s.tail = 0;
        s.freed.clear();
    } else if (x + w == s.tail) {
        s.tail = x;
        // A freed span now at the tail joins it.
        if (!s.freed.empty() && s.freed.back().x + s.freed.back().w == s.tail) {
            s.tail = s.freed.back().x;
            s.freed.pop_back();
        }
    } else {
        auto at = std::lower_bound(s.freed.begin(), s.freed.end(), x,
                                   [](const Span& a, int v) { return a.x < v; });
        at = s.freed.insert(at, Span{x, w});
        // Joined with its neighbours.
        if (at + 1 != s.freed.end() && at->x + at->w == (at + 1)->x) {
            at->w += (at + 1)->w;
            s.freed.erase(at + 1);
        }
        if (at != s.freed.begin() && (at - 1)->x + (at - 1)->w == at->x) {
            (at - 1)->w += at->w;
            s.freed.erase(at);
        }
    }
    // Empty shelves at the top give their height back to the page.
    while (!page.shelves.empty() && page.shelves.back().live == 0) {
        page.shelves.pop_back();
    }
}

bool usable(const Page& page) { return page.texture && !page.texture->isContentLost(); }

}  // namespace

AtlasSlot atlasInsert(SDL_Surface* surface) {
    AtlasSlot slot;
    if (surface == nullptr) {
        return slot;
    }
    const int w = slotWidth(surface->w);
    const int h = surface->h + 2;
    if (surface->w + 2 > kPageSize || h > kPageSize / 4) {
        return slot;  // big texts get their own texture
    }
    auto& list = pages();
    int x = 0;
    int y = 0;
    int index = -1;
    // Pages in use first, then mostly empty ones, then a new page.
    for (int pass = 0; pass < 2 && index < 0; ++pass) {
        for (size_t i = 0; i < list.size() && index < 0; ++i) {
            Page& page = list[i];
            if (usable(page) && page.retiring == (pass == 1) && place(page, w, h, x, y)) {
                index = static_cast<int>(i);
                page.retiring = false;
            }
        }
    }
    if (index < 0) {
        Page page;
        page.texture = Texture::createUploadOnly(kPageSize, kPageSize);
        if (!page.texture) {
            return slot;
        }
        auto spare =
            std::find_if(list.begin(), list.end(), [](const Page& p) { return !p.texture; });
        if (spare == list.end()) {
            list.push_back(std::move(page));
            spare = list.end() - 1;
        } else {
            *spare = std::move(page);
        }
        index = static_cast<int>(spare - list.begin());
        place(*spare, w, h, x, y);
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
        if (page.texture && page.texture == slot.page && page.live > 0) {
            const int x = static_cast<int>(slot.rect.getMinX()) - 1;
            const int y = static_cast<int>(slot.rect.getMinY()) - 1;
            freeSpan(page, x, y, slotWidth(static_cast<int>(slot.rect.size.width)));
            if (--page.live <= 0) {
                page = Page();  // its texture goes with the last label drawing from it
            } else {
                const long pageArea = static_cast<long>(kPageSize) * kPageSize;
                page.retiring = atlasPageCount() > 1 && page.area * kMostlyEmptyShare < pageArea;
            }
        }
    }
    slot = AtlasSlot();
}

int atlasPageCount() {
    const auto& list = pages();
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [](const Page& p) { return p.texture != nullptr; }));
}

size_t atlasMemoryBytes() {
    size_t bytes = 0;
    for (const Page& p : pages()) {
        if (p.texture) {
            bytes += p.texture->getMemoryBytes();
        }
    }
    return bytes;
}

}  // namespace cw::detail

// Engine-internal: shared pages for rendered label texts, so that many labels draw with
// one texture (and one draw call). Released space is reused; a page whose texts are all
// released is freed.
#pragma once

#include <cstddef>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

struct SDL_Surface;

namespace cw::detail {

struct AtlasSlot {
    RefPtr<Texture> page;
    int index = -1;  // page number; -1 when the slot holds nothing
    Rect rect;       // the image's own pixels inside the page (top-left origin)
};

// Copies `surface` into a page; an empty slot when it does not fit in a page.
AtlasSlot atlasInsert(SDL_Surface* surface);
void atlasRelease(AtlasSlot& slot);
// Pages in use, and the bytes they hold in memory (pixels waiting for their upload).
int atlasPageCount();
size_t atlasMemoryBytes();

}  // namespace cw::detail

// Engine-internal: tells textures when the SDL renderer they were uploaded to is gone
// (SDL frees a renderer's textures with it).
#pragma once

namespace cw::detail {

// Grows by one each time an SDL renderer is destroyed.
unsigned rendererGeneration();
void rendererDestroyed();

}  // namespace cw::detail

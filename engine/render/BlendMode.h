// How a quad mixes with what is already drawn.
#pragma once

namespace cw {

enum class BlendMode {
    Alpha,     // ordinary transparency
    Additive,  // light adds up (particles, glows)
    None,      // overwrite
};

}  // namespace cw

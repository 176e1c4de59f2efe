// A full-window container node (the visible area, anchor bottom-left).
#pragma once

#include "engine/scene/Node.h"

namespace cw {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
};

}  // namespace cw

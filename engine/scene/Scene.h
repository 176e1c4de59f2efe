// The root of a displayed tree; sized to the visible area, anchor bottom-left.
#pragma once

#include "engine/scene/Node.h"

namespace cw {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
};

}  // namespace cw

// A JSON picture of the running scene's node tree, for the automation driver:
//   {"scene": CLASS, "nodes": [{"id", "parent", "class", "tag", "name", "visible",
//                               "rect": [x, y, w, h], "z", ...}, ...]}
// Nodes come in drawing order (children below z 0, the node, the other children), ids
// counting from 0 in that order; the root's parent is -1. "visible" is the node's own flag and
// every ancestor's; "rect" is the world bounding box in design units (origin bottom-left).
// Only where they apply: "text" (labels, text fields), "enabled" (menu items),
// "selectedIndex" (toggles).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Vec2.h"

namespace cw {
class Node;
}

class NodeDump {
public:
    NodeDump() = delete;

    // {"scene": "", "nodes": []} for a null root.
    [[nodiscard]] static nlohmann::json dump(const cw::Node* root);
    // Writes the dump indented; false with the reason in `error` when the file cannot be
    // written.
    static bool writeFile(const nlohmann::json& dump, const std::string& path, std::string& error);
    // True when a visible node of the dump shows exactly `text`.
    [[nodiscard]] static bool hasVisibleText(const nlohmann::json& dump, const std::string& text);
    // The centre of the last such node in drawing order (the one on top); false if none.
    static bool findVisibleText(const nlohmann::json& dump, const std::string& text,
                                cw::Vec2& centre);
};

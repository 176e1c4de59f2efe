// A JSON picture of the running scene's node tree, for the automation driver:
//   {"scene": CLASS, "nodes": [{"id", "parent", "class", "tag", "name", "visible",
//                               "rect": [x, y, w, h], "z", ...}, ...]}
// Nodes come in drawing order (children below z 0, the node, the other children), ids
// counting from 0 in that order; the root's parent is -1. "visible" is the node's own flag and
// every ancestor's; "rect" is the world bounding box in design units (origin bottom-left).
// Only where they apply: "text" (labels, text fields), "enabled" (menu items),
// "selectedIndex" (toggles), "focus": true (the control with the keyboard focus). For the
// running scene, "focusRing" at the top says whether the focus ring shows.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Vec2.h"

namespace cw {
class Node;
}

// A picture of the tree taken when the dump is made; later changes to the tree do not show.
class NodeDump {
public:
    // {"scene": "", "nodes": []} for a null root.
    explicit NodeDump(const cw::Node* root);
    ~NodeDump();
    NodeDump(NodeDump&&) noexcept;
    NodeDump& operator=(NodeDump&&) noexcept;

    // The JSON text: on one line, or indented with tabs.
    [[nodiscard]] std::string json(bool indented = false) const;
    // Writes the dump indented; false with the reason in `error` when the file cannot be
    // written.
    bool writeFile(const std::string& path, std::string& error) const;
    // True when a visible node of the dump shows exactly `text`.
    [[nodiscard]] bool hasVisibleText(const std::string& text) const;
    // The centre of the last such node in drawing order (the one on top) whose centre lies
    // on the scene's rect; false if none.
    bool findVisibleText(const std::string& text, cw::Vec2& centre) const;

private:
    struct Tree;  // the JSON document, whose library stays out of this header
    std::unique_ptr<Tree> tree_;
};

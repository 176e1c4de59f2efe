/*
 * Flattens a node tree into a JSON document once, at construction, and answers text searches from
 * that document, not from the live tree. A recursive walk lists the nodes in drawing order, a
 * second pass turns list positions into ids and parent ids, and a third writes one JSON object per
 * node. The searches and the file output then read the finished JSON. Node pointers are used
 * during construction alone, so a dump stays usable after the tree changes.
 */
#include "app/NodeDump.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FocusManager.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/TextField.h"

namespace {

// Two decimals are plenty for design units and keep dumps readable.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// Borrowed pointers into the live tree, so a list of these must not outlive the describeTree call
// that fills it.
struct Entry {
    const cw::Node* node;
    const cw::Node* parent;
    bool visible;
};

// Drawing order, as Node::visit walks the tree (hidden subtrees included).
void collect(const cw::Node* node, const cw::Node* parent, bool parentVisible,
             std::vector<Entry>& out) {
    // Hidden is inherited: below a hidden parent a node is recorded as not visible even when its
    // own flag is set, and so is its whole subtree.
    const bool visible = parentVisible && node->isVisible();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by local z, as it stops at the first one that is not
    // negative. With z -1, 0, 2 the first child goes before the node and the other two after it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collect(children[i].get(), node, visible, out);
    }
    // The node comes after its negative-z children, so a child can have a smaller id than its
    // parent.
    out.push_back({node, parent, visible});
    for (; i < children.size(); ++i) {
        collect(children[i].get(), node, visible, out);
    }
}

nlohmann::json describe(const Entry& e, int id, int parent, const cw::Node* focused) {
    const cw::Node* node = e.node;
    const cw::Rect box = node->getWorldBoundingBox();
    nlohmann::json entry = {
        {"id", id},
        {"parent", parent},
        {"class", node->getClassName()},
        {"tag", node->getTag()},
        {"name", node->getName()},
        {"visible", e.visible},
        {"rect",
         {round2(box.origin.x), round2(box.origin.y), round2(box.size.width),
          round2(box.size.height)}},
        {"z", node->getLocalZOrder()},
        {"opacity", node->getOpacity()},
    };
    if (const auto* label = dynamic_cast<const cw::Label*>(node)) {
        entry["text"] = label->getString();
    } else if (const auto* field = dynamic_cast<const cw::TextField*>(node)) {
        entry["text"] = field->getString();
    }
    // Tested apart from the text above and the toggle below, not in one else chain, so a single
    // node can get several of these optional keys.
    if (const auto* item = dynamic_cast<const cw::MenuItem*>(node)) {
        entry["enabled"] = item->isEnabled();
    }
    if (const auto* toggle = dynamic_cast<const cw::MenuItemToggle*>(node)) {
        entry["selectedIndex"] = toggle->getSelectedIndex();
    }
    if (node == focused) {
        entry["focus"] = true;
    }
    return entry;
}

nlohmann::json describeTree(const cw::Node* root) {
    nlohmann::json out = {{"scene", root != nullptr ? root->getClassName() : std::string()},
                          {"nodes", nlohmann::json::array()}};
    if (root == nullptr) {
        return out;
    }
    // The keyboard focus belongs to the running scene.
    cw::Director* director = cw::Director::getInstance();
    cw::FocusManager* focus = director->getFocusManager();
    const cw::Node* focused = nullptr;
    // A dump of another root carries no "focusRing" key and marks no node as focused.
    if (root == director->getRunningScene()) {
        focused = focus->getFocused(director->getRunningScene());
        out["focusRing"] = focused != nullptr && focus->isRingShown();
    }
    std::vector<Entry> entries;
    collect(root, nullptr, true, entries);
    // All ids are assigned before any node is written, because a parent may stand later in the
    // list than its child. A root with children at z -1 and z 0 is listed as child, root, child:
    // ids 0, 1, 2 and parents 1, -1, 1.
    std::unordered_map<const cw::Node*, int> ids;
    for (size_t i = 0; i < entries.size(); ++i) {
        ids[entries[i].node] = static_cast<int>(i);
    }
    auto& nodes = out["nodes"];
    for (size_t i = 0; i < entries.size(); ++i) {
        const int parent = entries[i].parent != nullptr ? ids[entries[i].parent] : -1;
        nodes.push_back(describe(entries[i], static_cast<int>(i), parent, focused));
    }
    return out;
}

bool showsText(const nlohmann::json& node, const std::string& text) {
    // The "text" key is missing on nodes that show none, so it is tested before it is read. The
    // match is the whole string, case included.
    return node.value("visible", false) && node.contains("text") && node["text"] == text;
}

}  // namespace

struct NodeDump::Tree {
    nlohmann::json json;
};

NodeDump::NodeDump(const cw::Node* root)
    : tree_(std::make_unique<Tree>(Tree{describeTree(root)})) {}
// The destructor and the moves are defaulted here, where Tree is complete; unique_ptr could not
// delete it from the header.
NodeDump::~NodeDump() = default;
NodeDump::NodeDump(NodeDump&&) noexcept = default;
NodeDump& NodeDump::operator=(NodeDump&&) noexcept = default;

std::string NodeDump::json(bool indented) const {
    // Indent 1 with a tab as fill character gives one tab a level, and -1 puts everything on one
    // line. Text beyond ASCII is written as it is, and invalid UTF-8 is replaced instead of making
    // dump() throw.
    return tree_->json.dump(indented ? 1 : -1, '\t', false,
                            nlohmann::json::error_handler_t::replace);
}

bool NodeDump::writeFile(const std::string& path, std::string& error) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot open '" + path + "' for writing";
        return false;
    }
    file << json(true) << '\n';
    // Closing flushes the buffer, so a failure that shows only then, such as a full disk, is
    // caught by the check below.
    file.close();
    if (!file) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

bool NodeDump::hasVisibleText(const std::string& text) const {
    for (const auto& node : tree_->json.value("nodes", nlohmann::json::array())) {
        if (showsText(node, text)) {
            return true;
        }
    }
    return false;
}

bool NodeDump::findVisibleText(const std::string& text, cw::Vec2& centre) const {
    const auto nodes = tree_->json.value("nodes", nlohmann::json::array());
    if (nodes.empty()) {
        return false;
    }
    // A label scrolled off the window cannot be tapped.
    const auto& window = nodes[0]["rect"];
    const cw::Rect onWindow(window[0].get<float>(), window[1].get<float>(), window[2].get<float>(),
                            window[3].get<float>());
    // Backwards, because later nodes are drawn over earlier ones. A match whose centre fails the
    // test below does not end the search: one further down can still win. `centre` is written only
    // on success.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (showsText(*it, text)) {
            const auto& r = (*it)["rect"];
            // The rect is x, y, width, height: [100, 40, 60, 20] has its centre at (130, 50).
            const cw::Vec2 c(r[0].get<float>() + r[2].get<float>() / 2.f,
                             r[1].get<float>() + r[3].get<float>() / 2.f);
            if (onWindow.containsPoint(c)) {
                centre = c;
                return true;
            }
        }
    }
    return false;
}

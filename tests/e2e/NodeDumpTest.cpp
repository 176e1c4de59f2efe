/*
 * Builds a small node tree, dumps it to JSON and checks order, parents, geometry, visibility and
 * the fields particular to each kind of node. The tree is arranged so that drawing order differs
 * from both the order of adding and the parent-first order. The same dump object then answers
 * searches for visible text, and the last checks cover a file that can't be written and a null
 * scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/NodeDump.h"
#include "engine/EngineFixture.h"
#include "engine/scene/Label.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemToggle.h"

namespace {

class NodeDumpTest : public EngineFixture {};

TEST_F(NodeDumpTest, DrawingOrderParentsVisibilityAndKinds) {
    auto back = cw::Node::create();  // drawn before its parent
    auto panel = cw::Node::create();
    panel->setContentSize(cw::Size(200.f, 100.f));
    panel->setPosition(100.f, 50.f);
    panel->setScale(2.f);
    panel->setTag(7);
    panel->setName("panel");
    panel->addChild(back, -1);
    auto hidden = cw::Node::create();
    hidden->setVisible(false);
    auto label = cw::Label::createWithSystemFont("Hello", "", 40.f);
    hidden->addChild(label);
    // Added before the toggle but with a higher z, so it must come after the toggle in the dump.
    panel->addChild(hidden, 2);
    auto on = cw::MenuItemLabel::create(cw::Label::createWithSystemFont("on", "", 30.f));
    auto off = cw::MenuItemLabel::create(cw::Label::createWithSystemFont("off", "", 30.f));
    auto toggle = cw::MenuItemToggle::createWithCallback({}, {on, off});
    // Selects "off", so the "on" item and its label must be missing from the dump.
    toggle->setSelectedIndex(1);
    toggle->setEnabled(false);
    panel->addChild(toggle, 1);
    scene->addChild(panel);

    const NodeDump dump(scene.get());
    const nlohmann::json d = nlohmann::json::parse(dump.json());
    EXPECT_EQ(d["scene"], "Scene");
    const auto& n = d["nodes"];
    // scene, back, panel, toggle, its shown item, that item's label, hidden, label
    ASSERT_EQ(n.size(), 8u) << d.dump(1);
    const std::vector<std::string> classes = {"Scene",         "Node",  "Node", "MenuItemToggle",
                                              "MenuItemLabel", "Label", "Node", "Label"};
    // Parents are given as indices into the node list, and -1 marks the root. The node at 1 names
    // 2 as its parent, so a reader can't assume that a parent comes before its children.
    const std::vector<int> parents = {-1, 2, 0, 2, 3, 4, 2, 6};
    for (size_t i = 0; i < n.size(); ++i) {
        EXPECT_EQ(n[i]["id"], i);
        EXPECT_EQ(n[i]["class"], classes[i]) << i;
        EXPECT_EQ(n[i]["parent"], parents[i]) << i;
    }
    EXPECT_EQ(n[1]["z"], -1);
    EXPECT_EQ(n[2]["tag"], 7);
    EXPECT_EQ(n[2]["name"], "panel");
    // Anchor (0,0), scale 2 from the position.
    EXPECT_EQ(n[2]["rect"], nlohmann::json({100.0, 50.0, 400.0, 200.0}));
    EXPECT_EQ(n[3]["selectedIndex"], 1);
    EXPECT_EQ(n[3]["enabled"], false);
    EXPECT_EQ(n[5]["text"], "off");
    // Fields that don't apply to a kind of node are left out, not written as null or empty.
    EXPECT_FALSE(n[2].contains("text"));
    EXPECT_FALSE(n[2].contains("enabled"));
    EXPECT_FALSE(n[4].contains("selectedIndex"));
    EXPECT_TRUE(n[5]["visible"]);
    EXPECT_FALSE(n[6]["visible"]);
    EXPECT_FALSE(n[7]["visible"]);  // shown itself, hidden through its parent
    EXPECT_EQ(n[7]["text"], "Hello");

    // The search matches the whole text, so "of" doesn't find "off", and it skips labels hidden by
    // a parent.
    EXPECT_TRUE(dump.hasVisibleText("off"));
    EXPECT_FALSE(dump.hasVisibleText("Hello"));
    EXPECT_FALSE(dump.hasVisibleText("of"));
    cw::Vec2 centre;
    ASSERT_TRUE(dump.findVisibleText("off", centre));
    // Node 5 is the label reading "off", and the point returned must be the middle of its rect.
    const auto& r = n[5]["rect"];
    EXPECT_FLOAT_EQ(centre.x, r[0].get<float>() + r[2].get<float>() / 2.f);
    EXPECT_FLOAT_EQ(centre.y, r[1].get<float>() + r[3].get<float>() / 2.f);
    EXPECT_FALSE(dump.findVisibleText("Hello", centre));

    std::string error;
    // The folder doesn't exist, so writing must fail and the message must name the path.
    EXPECT_FALSE(dump.writeFile("/nonexistent-dir/dump.json", error));
    EXPECT_NE(error.find("/nonexistent-dir/dump.json"), std::string::npos);
    // A null scene still gives valid JSON, with an empty name and no nodes.
    EXPECT_EQ(nlohmann::json::parse(NodeDump(nullptr).json()),
              nlohmann::json::parse(R"({"scene":"","nodes":[]})"));
}

}  // namespace

/*
 * Exercises the scene graph node through small trees built by hand: child order and lookup,
 * coordinate conversion, cascading opacity and colour, enter and exit hooks, and changes that must
 * be refused. A tree counts as running only once it hangs under the fixture's scene, so tests of
 * hooks and drawing attach it there first. The two helper nodes act from inside callbacks: one
 * writes to a journal that the test reads afterwards, the other alters its parent while being
 * drawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

using cw::makeRef;
using cw::Node;
using cw::RefPtr;
using cw::Vec2;

namespace {

// Joins the names in child order, so a whole ordering can be compared as one string.
std::string names(const Node& parent) {
    std::string out;
    for (const auto& c : parent.getChildren()) {
        out += c->getName();
    }
    return out;
}

// Records enter/exit into a shared journal.
class ProbeNode : public Node {
public:
    // The journal is borrowed, not owned, so it has to outlive the node. The test declares it
    // before its nodes for that reason.
    explicit ProbeNode(std::vector<std::string>* journal) : journal_(journal) {}
    void onEnter() override {
        // The base call takes the children in before this node writes its entry, so a child's
        // "enter" comes ahead of its parent's.
        Node::onEnter();
        journal_->push_back("enter " + getName());
    }
    void onExit() override {
        // Written before the base call passes the exit on to the children, so the parent's "exit"
        // comes first, the reverse of entering.
        journal_->push_back("exit " + getName());
        Node::onExit();
    }

private:
    std::vector<std::string>* journal_;
};

// Tries to change its parent's children while the parent is drawing.
class MeddlingNode : public Node {
public:
    // Runs in the middle of the parent's walk over its children, when the list must not change.
    // Both calls have to be turned down.
    void draw(cw::Renderer&, const cw::AffineTransform&) override {
        getParent()->addChild(Node::create());
        getParent()->removeChild(this);
    }
};

using NodeTest = EngineFixture;

}  // namespace

TEST_F(NodeTest, ChildrenFollowZOrderThenOrderOfAdding) {
    auto parent = Node::create();
    const std::vector<std::pair<std::string, int>> adds = {{"a", 0}, {"b", -1}, {"c", 0},
                                                           {"d", 2}, {"e", -1}, {"f", 2}};
    // Tags follow the order of adding: a is 100, b 101, c 102, d 103, e 104 and f 105.
    int tag = 100;
    for (const auto& [name, z] : adds) {
        auto child = Node::create();
        parent->addChild(child, z, name);
        child->setTag(tag++);
    }
    // By z: b and e at -1, a and c at 0, d and f at 2, each pair in the order it was added.
    EXPECT_EQ(names(*parent), "beacdf");
    // A new z moves the node after the others of that z; equal z keeps adding order.
    parent->getChildByName("a")->setLocalZOrder(2);
    // The node a leaves the front of the z 0 group and lands behind d and f, which already had z
    // 2.
    EXPECT_EQ(names(*parent), "becdfa");
    parent->getChildByName("b")->setLocalZOrder(-1);  // unchanged z keeps its place
    EXPECT_EQ(names(*parent), "becdfa");

    EXPECT_EQ(parent->getChildByTag(102)->getName(), "c");
    EXPECT_EQ(parent->getChildByTag(999), nullptr);
    auto grandchild = Node::create();
    grandchild->setTag(7);
    grandchild->setName("deep");
    parent->getChildByName("d")->addChild(grandchild);
    // The getChild lookups see direct children alone, while the find lookups go down the subtree.
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(parent->findChildByName("deep"), grandchild.get());
    EXPECT_EQ(parent->findChildByTag(7), grandchild.get());

    parent->removeChildByName("c");
    parent->removeChildByTag(103);  // d, with its grandchild
    // Taking c and d out of "becdfa" leaves this. The local reference keeps the grandchild alive
    // after d goes, so its parent can still be asked for.
    EXPECT_EQ(names(*parent), "befa");
    EXPECT_EQ(grandchild->getParent(), nullptr);  // d is gone and let it go
    EXPECT_EQ(parent->findChildByTag(7), nullptr);
}

TEST_F(NodeTest, TransformsWithRotationScaleAndAnchor) {
    // The local point is measured from the node's lower left corner and world is where it must
    // land. In the -90 case with a middle anchor, (100, 50) lies (50, 25) from the anchor, a
    // quarter turn anticlockwise makes that (-25, 50), and adding the position (500, 1000) gives
    // (475, 1050).
    struct Case {
        float rotation;
        float scale;
        Vec2 anchor;
        Vec2 local;
        Vec2 world;
    };
    // Node of 100 x 50 at (500, 1000); rotation is clockwise in degrees.
    const Case cases[] = {
        {0.f, 1.f, {0.f, 0.f}, {0.f, 0.f}, {500.f, 1000.f}},
        {0.f, 1.f, {0.5f, 0.5f}, {0.f, 0.f}, {450.f, 975.f}},
        {0.f, 2.f, {0.5f, 0.5f}, {100.f, 50.f}, {600.f, 1050.f}},
        {90.f, 1.f, {0.f, 0.f}, {100.f, 0.f}, {500.f, 900.f}},
        {-90.f, 1.f, {0.f, 0.f}, {100.f, 0.f}, {500.f, 1100.f}},
        {-90.f, 1.f, {0.5f, 0.5f}, {100.f, 50.f}, {475.f, 1050.f}},
        {180.f, 0.5f, {0.5f, 0.5f}, {100.f, 50.f}, {475.f, 987.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " scale " << c.scale);
        auto node = Node::create();
        node->setContentSize(cw::Size(100.f, 50.f));
        node->setPosition(500.f, 1000.f);
        node->setAnchorPoint(c.anchor);
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        scene->addChild(node);
        const Vec2 w = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        // Going back must undo rotation, scale and anchor in full, so each case also tests the
        // inverse.
        const Vec2 back = node->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
        scene->removeChild(node.get());
    }

    // A bar turned by -90 degrees with a button on it: the button's world box is upright.
    auto bar = Node::create();
    bar->setContentSize(cw::Size(600.f, 100.f));
    bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    bar->setPosition(300.f, 800.f);
    bar->setRotation(-90.f);
    auto button = Node::create();
    button->setContentSize(cw::Size(80.f, 40.f));
    button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    button->setPosition(500.f, 50.f);  // near the bar's right end
    bar->addChild(button);
    scene->addChild(bar);
    // The button sits 200 to the right of the bar's centre (300, 50). After the turn that offset
    // points up, so its centre is at (300, 800 + 200), and its 80 x 40 box becomes 40 x 80.
    const cw::Rect box = button->getWorldBoundingBox();
    EXPECT_NEAR(box.getMidX(), 300.f, 1e-3f);
    EXPECT_NEAR(box.getMidY(), 1000.f, 1e-3f);
    EXPECT_NEAR(box.size.width, 40.f, 1e-3f);
    EXPECT_NEAR(box.size.height, 80.f, 1e-3f);
    // This box is in the parent's space and includes the bar's own turn, which swaps 600 and 100.
    const cw::Rect barBox = bar->getBoundingBox();
    EXPECT_NEAR(barBox.size.width, 100.f, 1e-3f);
    EXPECT_NEAR(barBox.size.height, 600.f, 1e-3f);
}

TEST_F(NodeTest, OpacityCascadesByDefaultColourOnlyWhenAsked) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    grandchild->setOpacity(128);
    // A node's own opacity is untouched by its parent; the displayed value is the product down the
    // chain. For the grandchild that is 128 * 128 / 255, about 64.
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setColor(cw::Color3B(255, 0, 0));
    // Opacity has already cascaded without any setting, but colour stays with its node until
    // cascading is switched on.
    EXPECT_EQ(child->getDisplayedColor(), cw::Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), cw::Color3B(255, 0, 0));
    EXPECT_EQ(grandchild->getDisplayedColor(), cw::Color3B::WHITE);  // child does not cascade
    child->setColor(cw::Color3B(128, 255, 255));
    // Channels multiply: red is 128 * 255 / 255, and green and blue are wiped out by the parent's
    // zeros.
    EXPECT_EQ(child->getDisplayedColor(), cw::Color3B(128, 0, 0));

    // A node added later picks up the parent's displayed values.
    auto late = Node::create();
    child->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> journal;
    auto a = makeRef<ProbeNode>(&journal);
    a->setName("a");
    auto b = makeRef<ProbeNode>(&journal);
    b->setName("b");
    a->addChild(b);
    EXPECT_TRUE(journal.empty());  // not on the display yet
    scene->addChild(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter b", "enter a"}));
    EXPECT_TRUE(b->isRunning());
    journal.clear();
    // An exit hook that removes a sibling is safe.
    auto c = makeRef<ProbeNode>(&journal);
    c->setName("c");
    a->addChild(c);
    // Fires while the exit of a is still going through its children, so the list shrinks under
    // that walk. The local reference keeps c itself alive.
    b->setOnExitCallback([&] { c->removeFromParent(); });
    // Drops whatever adding c has recorded, so that the first entry below belongs to the exit.
    journal.clear();
    a->removeFromParent();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(journal.front(), "exit a");
    // The name is that of the object's real class, without its namespace.
    EXPECT_EQ(a->getClassName(), "ProbeNode");
    EXPECT_EQ(scene->getClassName(), "Scene");
}

TEST_F(NodeTest, ChangingChildrenWhileDrawingIsRefusedWithAMessage) {
    cw::setLogQuiet(true);
    auto parent = Node::create();
    parent->setName("panel");
    auto meddler = makeRef<MeddlingNode>();
    parent->addChild(meddler);
    scene->addChild(parent);
    // Drawing one frame is what calls the meddler's draw.
    step(1);
    // One child would also remain if the add and the removal had both gone through, so the check
    // of the meddler's parent below is needed as well.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(meddler->getParent(), parent.get());
    EXPECT_TRUE(logged("'panel'"));
    EXPECT_TRUE(logged("from an update, a scheduled call or an action instead"));
}

TEST_F(NodeTest, BadAdditionsAreRefused) {
    cw::setLogQuiet(true);
    auto a = Node::create();
    auto b = Node::create();
    a->addChild(b);
    // At this point b is a child of a, so accepting this would leave each node above the other.
    b->addChild(a);  // a cycle
    EXPECT_EQ(a->getParent(), nullptr);
    auto other = Node::create();
    other->addChild(b);  // b already has a parent
    EXPECT_EQ(b->getParent(), a.get());
    a->addChild(a);
    a->addChild(nullptr);
    // Neither the node itself nor null was added; b is still the one child.
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/base/Clock.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"

using cw::makeRef;
using cw::RefPtr;

namespace {

class JournalScene : public cw::Scene {
public:
    JournalScene(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    void onEnter() override {
        cw::Scene::onEnter();
        journal_->push_back("enter " + name_);
    }
    void onExit() override {
        journal_->push_back("exit " + name_);
        cw::Scene::onExit();
    }
    void cleanup() override {
        journal_->push_back("cleanup " + name_);
        cw::Scene::cleanup();
    }

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

class TestApplication : public cw::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        cw::Application::applicationDidEnterBackground();
        events.push_back("background");
    }
    void applicationWillEnterForeground() override {
        cw::Application::applicationWillEnterForeground();
        events.push_back("foreground");
    }
    std::vector<std::string> events;
};

using DirectorTest = EngineFixture;

}  // namespace

TEST_F(DirectorTest, PushPopAndReplaceEnterAndExitInOrder) {
    std::vector<std::string> journal;
    auto make = [&](const char* name) {
        auto s = makeRef<JournalScene>(name, &journal);
        s->init();
        return s;
    };
    auto menu = make("menu");
    director->replaceScene(menu);
    EXPECT_EQ(director->getRunningScene(), scene.get());  // takes effect next frame
    step(1);
    EXPECT_EQ(director->getRunningScene(), menu.get());

    // A timer on the menu pauses under a pushed scene and resumes after the pop.
    auto ticker = cw::Node::create();
    menu->addChild(ticker);
    int ticks = 0;
    ticker->schedule([&](float) { ++ticks; }, "t");

    const struct {
        const char* op;
        const char* scene;
        std::vector<std::string> expected;
        size_t depth;
    } steps[] = {
        {"push", "settings", {"exit menu", "enter settings"}, 2},
        {"push", "help", {"exit settings", "enter help"}, 3},
        {"pop", "", {"exit help", "cleanup help", "enter settings"}, 2},
        {"pop", "", {"exit settings", "cleanup settings", "enter menu"}, 1},
        {"pop", "", {}, 1},  // the last scene stays
        {"replace", "level", {"exit menu", "cleanup menu", "enter level"}, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.op) + " " + s.scene);
        journal.clear();
        cw::setLogQuiet(true);
        const std::string op = s.op;
        if (op == "push") {
            director->pushScene(make(s.scene));
        } else if (op == "pop") {
            director->popScene();
        } else {
            director->replaceScene(make(s.scene));
        }
        const int before = ticks;
        step(3);
        EXPECT_EQ(journal, s.expected);
        EXPECT_EQ(director->getSceneCount(), s.depth);
        const bool menuOnTop = director->getRunningScene() == menu.get();
        EXPECT_EQ(ticks - before, menuOnTop ? 3 : 0);
    }
    EXPECT_TRUE(logged("nothing to pop"));
    EXPECT_FALSE(ticker->isScheduled("t"));  // the menu was cleaned up when replaced

    // Two changes in one frame: only the final top scene enters.
    journal.clear();
    director->pushScene(make("a"));
    director->replaceScene(make("b"));
    step(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"exit level", "enter b"}));
    director->end();  // the scenes write to this test's journal
}

TEST_F(DirectorTest, BackgroundStopsTheLoopThroughTheApplication) {
    TestApplication app;
    EXPECT_EQ(cw::Application::getInstance(), &app);
    director->enterBackground();
    EXPECT_FALSE(director->isAnimating());
    director->enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(DirectorTest, VisibleSizeKeepsTheDesignWidth) {
    const struct {
        int w, h;
        float visibleHeight;
    } cases[] = {
        {540, 1170, 2437.5f}, {1125, 2436, 2436.f}, {600, 800, 1500.f}, {1000, 1000, 1125.f}};
    for (const auto& c : cases) {
        director->setFrameSize(c.w, c.h);
        const cw::Size v = director->getVisibleSize();
        EXPECT_FLOAT_EQ(v.width, 1125.f);
        EXPECT_NEAR(v.height, c.visibleHeight, 1e-2f);
        EXPECT_FLOAT_EQ(director->getPixelsPerUnit(), c.w / 1125.f);
    }
    director->setFrameSize(540, 1170);
}

TEST_F(DirectorTest, LoopFramesAreDrawnOnlyWhenSomethingChanges) {
    // Advances one second of loop frames; the frames drawn in it.
    const auto second = [this] {
        const unsigned before = director->getDrawnFrames();
        for (int i = 0; i < 60; ++i) {
            director->advanceFrame(1.f / 60.f);
        }
        return director->getDrawnFrames() - before;
    };
    EXPECT_EQ(second(), 0u);

    // An action draws every frame it changes something (30 for half a second)...
    auto node = cw::LayerColor::create(cw::Color4B::WHITE, 100.f, 100.f);
    scene->addChild(node);
    node->runAction(cw::ScaleTo::create(0.5f, 2.f));
    EXPECT_EQ(second(), 30u);
    EXPECT_EQ(second(), 0u);
    // ...and only the pixels it changed.
    node->runAction(cw::MoveTo::create(0.5f, cw::Vec2(100.f, 0.f)));
    director->advanceFrame(1.f / 60.f);
    const cw::Size frame = director->getFrameSizeInPixels();
    EXPECT_GT(director->getRenderer()->getDrawnPixels(), 0);
    EXPECT_LT(director->getRenderer()->getDrawnPixels(), frame.width * frame.height / 10.f);
    second();

    // A call every second asks for a frame once a second; the loop may sleep until it is
    // due. A call that changes nothing draws nothing; one that changes a colour draws.
    node->schedule([](float) {}, 1.f, "clock");
    EXPECT_NEAR(director->getScheduler()->getSecondsToNextCall(), 1.0, 1e-6);
    EXPECT_EQ(second(), 0u);
    int ticks = 0;
    node->schedule([&ticks, n = node.get()](float) { n->setOpacity(++ticks % 2 ? 100 : 200); }, 1.f,
                   "clock");
    EXPECT_EQ(second(), 1u);
    EXPECT_EQ(second(), 1u);
    node->unschedule("clock");
    EXPECT_EQ(director->getScheduler()->getSecondsToNextCall(), -1.0);

    // A touch or a key that changes nothing draws nothing; a new scene draws; stepFrame
    // draws what changed.
    director->dispatchTouchBegan(1, cw::Vec2(10.f, 10.f));
    director->dispatchTouchEnded(1, cw::Vec2(10.f, 10.f));
    EXPECT_EQ(second(), 0u);
    director->dispatchKey(cw::KeyCode::Back, true);
    EXPECT_EQ(second(), 0u);
    auto next = cw::Scene::create();
    next->addChild(cw::LayerColor::create(cw::Color4B::WHITE, 50.f, 50.f));
    director->replaceScene(next);
    EXPECT_EQ(second(), 1u);
    const unsigned before = director->getDrawnFrames();
    step(3);
    EXPECT_EQ(director->getDrawnFrames() - before, 0u);
    // The window's pixels lost (exposed, resized): the next frame draws in full.
    director->invalidateFrame();
    step(1);
    EXPECT_EQ(director->getDrawnFrames() - before, 1u);
    EXPECT_EQ(director->getRenderer()->getDrawnPixels(),
              static_cast<long>(frame.width * frame.height));
    // A stepped frame nobody looks at moves time and runs its calls, undrawn.
    int calls = 0;
    director->getRunningScene()->scheduleOnce(
        [&calls, &next](float) {
            ++calls;
            next->addChild(cw::LayerColor::create(cw::Color4B::WHITE, 80.f, 80.f));
        },
        0.4f, "later");
    const double at = cw::Clock::nowSeconds();
    director->stepFrame(0.5f, false);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(cw::Clock::nowSeconds() - at, 0.5);
    EXPECT_EQ(director->getDrawnFrames() - before, 1u);

    // An every-frame call keeps the loop at full rate.
    director->getRunningScene()->schedule([](float) {}, "update");
    EXPECT_EQ(director->getScheduler()->getSecondsToNextCall(), 0.0);
}

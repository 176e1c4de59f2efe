// The window's loop draws only what changed: nothing on an idle menu or a paused game, the
// clock's few pixels once a second in a running game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameFixture.h"
#include "data/GameData.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Clock.h"
#include "engine/platform/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "play/GameLayer.h"
#include "screens/MenuScene.h"
#include "screens/ScreenRouter.h"

namespace {

class IdleFramesTest : public GameFixture {
protected:
    // Frames drawn by the loop over `seconds` with nothing done, and the pixels drawn.
    unsigned drawnOver(float seconds, long* pixels = nullptr) {
        const unsigned before = director->getDrawnFrames();
        long drawn = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            cw::Clock::advance(1.f / 60.f);
            if (director->advanceFrame(1.f / 60.f)) {
                drawn += director->getRenderer()->getDrawnPixels();
            }
        }
        if (pixels != nullptr) {
            *pixels = drawn;
        }
        return director->getDrawnFrames() - before;
    }

    std::string shot(const std::string& name) {
        const std::filesystem::path path = root / name;
        EXPECT_TRUE(director->saveScreenshot(path.string()));
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(IdleFramesTest, TheMenuDrawsNothingAndAGameOnlyItsClock) {
    director->runWithScene(MenuScene::create());
    stepSeconds(2.f);  // entrance animations
    EXPECT_EQ(drawnOver(3.f), 0u);
    // A tap on nothing changes nothing.
    tap(cw::Vec2(5.f, 5.f));
    EXPECT_EQ(drawnOver(2.f), 0u);

    ASSERT_NE(startGame(MODE_9X9), nullptr);
    stepSeconds(2.f);
    long pixels = 0;
    EXPECT_EQ(drawnOver(3.f, &pixels), 3u);
    const cw::Size frame = director->getFrameSizeInPixels();
    // Three clock texts: a small share of three whole frames.
    EXPECT_LT(pixels, static_cast<long>(frame.width * frame.height * 3.f / 20.f));
}

// What the loop shows after drawing only the changes is what a whole frame shows.
TEST_F(IdleFramesTest, DrawingOnlyTheChangesShowsTheWholeFrame) {
    ASSERT_NE(startGame(MODE_9X9), nullptr);
    stepSeconds(1.f);
    drawnOver(4.f);
    const std::string partial = (root / "partial.png").string();
    const std::string whole = (root / "whole.png").string();
    ASSERT_TRUE(director->saveFrame(partial));
    ASSERT_TRUE(director->saveScreenshot(whole));
    auto a = cw::Texture::createWithFile(partial);
    auto b = cw::Texture::createWithFile(whole);
    ASSERT_TRUE(a && b);
    int differ = 0;
    int x0 = 1 << 20;
    int y0 = 1 << 20;
    int x1 = -1;
    int y1 = -1;
    for (int y = 0; y < a->getPixelsHigh(); ++y) {
        for (int x = 0; x < a->getPixelsWide(); ++x) {
            unsigned char p[4];
            unsigned char q[4];
            a->getPixel(x, y, p);
            b->getPixel(x, y, q);
            if (std::memcmp(p, q, 4) != 0) {
                ++differ;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    EXPECT_EQ(differ, 0) << "in " << x0 << "," << y0 << " to " << x1 << "," << y1;
}

TEST_F(IdleFramesTest, APausedGameDrawsNoFrameOverTenSteppedSeconds) {
    GameLayer* layer = startGame(MODE_9X9);
    ASSERT_NE(layer, nullptr);
    stepSeconds(1.f);
    layer->showPausePanel();
    stepSeconds(2.f);  // the panel's entrance
    const int clock = layer->getCostTime();
    const unsigned before = director->getDrawnFrames();
    for (int i = 0; i < 600; ++i) {
        director->stepFrame(1.f / 60.f);  // each one drawn if anything changed
    }
    EXPECT_EQ(director->getDrawnFrames() - before, 0u);
    EXPECT_EQ(layer->getCostTime(), clock);
    // Nothing is due: the loop sleeps until an event.
    EXPECT_EQ(director->getScheduler()->getSecondsToNextCall(), -1.0);
}

// At rest no screen keeps a call or an action due every frame (the loop would wake 60 times a
// second for nothing); lists and pages move frame by frame only while touched or gliding.
TEST_F(IdleFramesTest, EveryScreenAtRestSleepsBetweenEvents) {
    GameData::getInstance()->unlockLevel(MODE_4X4, DIFFICULTY_EASY);
    const struct {
        const char* name;
        Screen screen;
        SUDOKU_MODE mode;
    } screens[] = {
        {"start", Screen::Start, MODE_9X9},
        {"menu", Screen::Menu, MODE_9X9},
        {"levels", Screen::Level, MODE_4X4},
        {"game", Screen::Game, MODE_9X9},
        {"help", Screen::Help, MODE_9X9},
        {"settings", Screen::Settings, MODE_9X9},
        {"theme editor", Screen::ThemeEditor, MODE_9X9},
        {"solver", Screen::Solver, MODE_6X6},
        {"statistics", Screen::Statistics, MODE_9X9},
    };
    for (const auto& entry : screens) {
        SCOPED_TRACE(entry.name);
        GameData::getInstance()->setSudokuMode(entry.mode);
        ScreenArgs args;
        args.mode = entry.mode;
        cw::RefPtr<BaseScene> scene = ScreenRouter::shared().build(entry.screen, args);
        ASSERT_TRUE(scene);
        showScene(scene, 2);
        stepSeconds(3.f);  // entrance animations
        EXPECT_NE(director->getScheduler()->getSecondsToNextCall(), 0.0);
        EXPECT_FALSE(director->getActionManager()->hasRunningActions());
        // A swipe and a wheel notch glide, then come to rest again.
        const cw::Size visible = director->getVisibleSize();
        const cw::Vec2 middle(visible.width / 2.f, visible.height / 2.f);
        director->dispatchTouchBegan(1, middle);
        for (int i = 1; i <= 6; ++i) {
            director->stepFrame(1.f / 60.f);
            director->dispatchTouchMoved(1, middle + cw::Vec2(-60.f * i, 60.f * i));
        }
        director->dispatchTouchEnded(1, middle + cw::Vec2(-360.f, 360.f));
        stepSeconds(3.f);
        EXPECT_NE(director->getScheduler()->getSecondsToNextCall(), 0.0);
        EXPECT_FALSE(director->getActionManager()->hasRunningActions());
    }
}

}  // namespace

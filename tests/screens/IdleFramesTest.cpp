// The window's loop draws a frame only when something asks for one: nothing on an idle menu,
// one a second in a game (its clock).
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/base/Clock.h"
#include "screens/MenuScene.h"

namespace {

class IdleFramesTest : public GameFixture {
protected:
    // Frames drawn by the loop over `seconds` with nothing done.
    unsigned drawnOver(float seconds) {
        const unsigned before = director->getDrawnFrames();
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            cw::Clock::advance(1.f / 60.f);
            director->advanceFrame(1.f / 60.f);
        }
        return director->getDrawnFrames() - before;
    }
};

TEST_F(IdleFramesTest, TheMenuDrawsNothingAndAGameOnceASecond) {
    director->runWithScene(MenuScene::create());
    stepSeconds(2.f);  // entrance animations
    EXPECT_EQ(drawnOver(3.f), 0u);
    // A tap draws, then the menu is still again.
    tap(cw::Vec2(5.f, 5.f));
    EXPECT_GE(drawnOver(1.f), 1u);
    EXPECT_EQ(drawnOver(2.f), 0u);

    ASSERT_NE(startGame(MODE_9X9), nullptr);
    stepSeconds(2.f);
    EXPECT_EQ(drawnOver(3.f), 3u);
}

}  // namespace

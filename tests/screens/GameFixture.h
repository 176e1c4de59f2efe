// Game screen tests: the play fixture with the game's own scene, whose router builds the
// screens the game opens.
#pragma once

#include "PlayFixture.h"
#include "screens/GameScene.h"

class GameFixture : public PlayFixture {
protected:
    cw::RefPtr<cw::Scene> newGameScene() override { return GameScene::create(); }
};

/*
 * Hosts the play layer and decides which game it starts with: the player's own puzzle, the game
 * carried across a theme change, or a fresh one in GameData's mode. On a theme change
 * takeLayerState() saves the old layer's game in carried_, buildLayer() sees it and skips the new
 * start, and the returned function puts the game into the new layer.
 */
#include "screens/GameScene.h"

#include "data/GameData.h"
#include "kit/ZnTextureManager.h"
#include "platform/PlatformHandler.h"
#include "play/GameLayer.h"
#include "screens/ScreenRouter.h"

cw::RefPtr<GameScene> GameScene::create() {
    auto scene = cw::makeRef<GameScene>();
    scene->setNavigator(&ScreenRouter::shared());
    return scene->init() ? scene : nullptr;
}

cw::RefPtr<GameScene> GameScene::create(SUDOKU_MODE mode, const std::string& puzzle,
                                        const std::string& moves) {
    auto scene = cw::makeRef<GameScene>();
    scene->setNavigator(&ScreenRouter::shared());
    // Set before init(), so the puzzle is in place when the layer is built.
    scene->ownMode_ = mode;
    scene->ownPuzzle_ = puzzle;
    scene->ownMoves_ = moves;
    return scene->init() ? scene : nullptr;
}

bool GameScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    ZnTextureManager::getInstance()->addTextureByPlistFile("res/common.plist", "res/common.png");
    return initLayer();
}

void GameScene::onEnter() {
    BaseListenerScene::onEnter();
    PlatformHandler::setBannerAdVisible(true);
}

GameLayer* GameScene::getGameLayer() const { return dynamic_cast<GameLayer*>(layer); }

cw::RefPtr<BaseLayer> GameScene::buildLayer(bool afterThemeChange) {
    if (!ownPuzzle_.empty()) {
        cw::RefPtr<GameLayer> own = GameLayer::create(ownMode_);
        if (own) {
            own->setOwnPuzzle(ownPuzzle_);
            // With a game carried over, carryOn() supplies the board, so neither the start moves
            // nor initGameData() are applied.
            if (!(afterThemeChange && carried_)) {
                own->setStartMoves(ownMoves_);
                own->initGameData();
                ownMoves_.clear();  // a rebuild carries the game on
            }
        }
        return own;
    }
    // The carried game's own mode counts here, as GameData's could differ.
    if (afterThemeChange && carried_) {
        return GameLayer::create(carried_->mode);
    }
    cw::RefPtr<GameLayer> fresh = GameLayer::create(GameData::getInstance()->getSudokuMode());
    if (fresh) {
        fresh->initGameData();
    }
    return fresh;
}

BaseListenerScene::LayerState GameScene::takeLayerState(BaseLayer* old) {
    auto* game = dynamic_cast<GameLayer*>(old);
    if (game == nullptr) {
        return {};
    }
    carried_ = game->carry();
    // The function holds its own copy of the record; carried_ stays set until the new layer has
    // been handled, then is cleared so a later build starts normally.
    return [this, record = *carried_](BaseLayer* fresh) {
        if (auto* next = dynamic_cast<GameLayer*>(fresh)) {
            next->carryOn(record);
        }
        carried_.reset();
    };
}

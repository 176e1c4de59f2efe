/*
 * Wraps the engine scene's entry and exit with music, started after the base entry and stopped
 * before the base exit.
 */
#include "shell/BaseScene.h"

#include "data/GameData.h"

BaseScene::BaseScene() {
    GameData* data = GameData::getInstance();
    themeId = data->getThemeId();
    themeChangeTime = data->getThemeChangeTime();
}

void BaseScene::onEnter() {
    cw::Scene::onEnter();
    ZnSoundEngine::getInstance()->playBgm(bgm, bgmLoop);
}

void BaseScene::onExit() {
    ZnSoundEngine::getInstance()->stopBgm(bgm);
    cw::Scene::onExit();
}

// What test_kit (and test_shell) links holds these singletons.
#include "GameSingletons.h"

#include "data/GameData.h"
#include "engine/platform/UserDefault.h"
#include "kit/ColorThemeManager.h"
#include "kit/ZnSoundEngine.h"
#include "kit/ZnTextManager.h"
#include "kit/ZnTextureManager.h"

// cw::UserDefault goes last, so no game singleton is released after the settings store is gone.
// Keep singletons added later above that line.
void releaseGameSingletons() {
    ColorThemeManager::releaseInstance();
    GameData::releaseInstance();
    ZnSoundEngine::releaseInstance();
    ZnTextManager::releaseInstance();
    ZnTextureManager::releaseInstance();
    cw::UserDefault::destroyInstance();
}

// What test_data links holds these singletons.
#include "GameSingletons.h"

#include "data/GameData.h"
#include "engine/platform/UserDefault.h"

void releaseGameSingletons() {
    GameData::releaseInstance();
    cw::UserDefault::destroyInstance();
}

// What test_platform links holds these singletons.
#include "GameSingletons.h"

#include "engine/platform/UserDefault.h"
#include "platform/RewardManager.h"

void releaseGameSingletons() {
    RewardManager::releaseInstance();
    cw::UserDefault::destroyInstance();
}

#include "platform/RewardManager.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"
#include "platform/PlatformHandler.h"

namespace {

cw::RefPtr<RewardManager>& rewardManagerSlot() {
    static cw::RefPtr<RewardManager> instance;
    return instance;
}

constexpr const char* kAdFailedKey = "show_ad_failed";

}  // namespace

RewardManager* RewardManager::getInstance() {
    auto& slot = rewardManagerSlot();
    if (!slot) {
        slot = cw::makeRef<RewardManager>();
        cw::JavaBridge::registerNativeMethod(PlatformHandler::CLASS_PATH, "rewardAdHandle", "(ZI)V",
                                             [](const cw::JavaArgs& args) {
                                                 RewardManager::getInstance()->rewardCallback(
                                                     args.at(0).asBool(), args.at(1).asInt());
                                             });
    }
    return slot.get();
}

void RewardManager::releaseInstance() { rewardManagerSlot().reset(); }

void RewardManager::setRewardCallback(RewardCallback callback) {
    pendingCallback_ = std::move(callback);
    hasOwner_ = false;
    owner_.reset();
}

void RewardManager::setRewardCallback(cw::Ref* owner, RewardCallback callback) {
    pendingCallback_ = std::move(callback);
    hasOwner_ = owner != nullptr;
    owner_ = cw::WeakRef<cw::Ref>(owner);
}

void RewardManager::clearRewardCallback(const cw::Ref* owner) {
    if (hasOwner_ && owner != nullptr && owner_.get() == owner) {
        setRewardCallback(RewardCallback());
    }
}

bool RewardManager::hasRewardCallback() const {
    return pendingCallback_ && !(hasOwner_ && owner_.expired());
}

void RewardManager::rewardCallback(bool success, int /*value*/) {
    // Take the handler out first: it may ask for the next ad from inside.
    RewardCallback callback = std::move(pendingCallback_);
    bool ownerGone = hasOwner_ && owner_.expired();
    setRewardCallback(RewardCallback());
    // Keep ourselves alive in case the handler releases the singleton.
    cw::RefPtr<RewardManager> self(this);
    if (callback && !ownerGone) {
        callback(success);
    } else if (ownerGone) {
        cw::log("reward ad answer dropped: the screen that asked is gone");
    }
    if (!success) {
        if (toastHandler_) {
            toastHandler_(kAdFailedKey);
        } else {
            cw::log("reward ad failed (%s)", kAdFailedKey);
        }
    }
}

// Called by the host's Java class org.cellwright.game.PlatformHandler:
//   static native void rewardAdHandle(boolean success, int value);
// The parameters are JNIEnv*, jclass, jboolean (unsigned 8-bit) and jint (signed 32-bit),
// spelled with their plain C types so that the game builds without the JDK's headers.
extern "C" __attribute__((visibility("default"))) void
Java_org_cellwright_game_PlatformHandler_rewardAdHandle(void* /*env*/, void* /*clazz*/,
                                                        std::uint8_t success, std::int32_t value) {
    RewardManager::getInstance()->rewardCallback(success != 0, value);
}

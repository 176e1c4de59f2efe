/*
 * Checks the life of a rewarded ad request: a handler is stored in RewardManager, an answer
 * arrives from the host, and the handler hears it at most once. The fixture records handler calls
 * in one list and toast keys in another, so a test can tell who was told what. Answers come in
 * three ways: directly through rewardCallback(), through the exported JNI function, and through
 * JavaBridge. A request can also end without an answer, when its screen is destroyed or withdraws
 * it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "DataTestEnv.h"
#include "engine/platform/JavaBridge.h"
#include "platform/RewardManager.h"

// Declared by hand in place of a header. With C linkage the linker compares no parameter types, so
// this has to be kept in line with the definition. The tests pass null for the first two
// arguments.
extern "C" void Java_org_cellwright_game_PlatformHandler_rewardAdHandle(void* env, void* clazz,
                                                                        std::uint8_t success,
                                                                        std::int32_t value);

namespace {

// Takes the place of a game screen as the owner of a request. It derives from cw::Ref so that its
// lifetime is counted, and it writes to a list it does not own, which must outlive it.
class Screen : public cw::Ref {
public:
    explicit Screen(std::vector<std::string>* calls, std::string name)
        : calls_(calls), name_(std::move(name)) {}
    void unlockLevelCallback(bool success) {
        calls_->push_back(name_ + (success ? ":ok" : ":failed"));
    }

private:
    std::vector<std::string>* calls_;
    std::string name_;
};

class RewardManagerTest : public DataTestEnv {
protected:
    void SetUp() override {
        DataTestEnv::SetUp();
        // The handler receives the key of the text, such as show_ad_failed, so the checks do not
        // depend on a language.
        RewardManager::getInstance()->setToastHandler(
            [this](const std::string& key) { toasts.push_back(key); });
    }
    std::vector<std::string> calls;
    std::vector<std::string> toasts;
};

TEST_F(RewardManagerTest, OneWaitingRequestAnsweredAtMostOnce) {
    RewardManager* rewards = RewardManager::getInstance();
    auto first = cw::makeRef<Screen>(&calls, "first");
    auto second = cw::makeRef<Screen>(&calls, "second");
    rewards->setRewardCallback(first.get(), &Screen::unlockLevelCallback);
    // A second request takes the place of the first, which is dropped without an answer; only
    // second:ok is recorded below.
    rewards->setRewardCallback(second.get(), &Screen::unlockLevelCallback);
    rewards->rewardCallback(true, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"second:ok"});
    EXPECT_FALSE(rewards->hasRewardCallback());

    // No request waiting: a success shows nothing, a failure only the toast.
    rewards->rewardCallback(true, 0);
    EXPECT_TRUE(toasts.empty());
    rewards->rewardCallback(false, 0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(toasts, std::vector<std::string>{"show_ad_failed"});

    // A failure with a waiting request: the handler hears it, and the toast shows.
    toasts.clear();
    rewards->setRewardCallback([&](bool ok) { calls.push_back(ok ? "fn:ok" : "fn:failed"); });
    rewards->rewardCallback(false, 3);
    EXPECT_EQ(calls.back(), "fn:failed");
    EXPECT_EQ(toasts, std::vector<std::string>{"show_ad_failed"});
    // The screens were not kept alive by the manager.
    EXPECT_EQ(first->getReferenceCount(), 1);
    EXPECT_EQ(second->getReferenceCount(), 1);
}

TEST_F(RewardManagerTest, AnswerNeverReachesAScreenThatIsGone) {
    RewardManager* rewards = RewardManager::getInstance();
    auto screen = cw::makeRef<Screen>(&calls, "level");
    rewards->setRewardCallback(screen.get(), &Screen::unlockLevelCallback);
    // This drops the last reference and destroys the screen while its request still waits. The
    // manager has to notice this by itself, as nobody calls clearRewardCallback().
    screen.reset();
    EXPECT_FALSE(rewards->hasRewardCallback());
    rewards->rewardCallback(true, 0);
    rewards->rewardCallback(false, 0);
    EXPECT_TRUE(calls.empty());
    // One toast, from the failed answer; the successful one had nobody to tell and showed nothing.
    EXPECT_EQ(toasts, std::vector<std::string>{"show_ad_failed"});

    // A screen leaving the display drops its own request, not another screen's.
    auto mine = cw::makeRef<Screen>(&calls, "mine");
    auto other = cw::makeRef<Screen>(&calls, "other");
    rewards->setRewardCallback(mine.get(), &Screen::unlockLevelCallback);
    // The argument says whose request to withdraw. It belongs to mine, so a call for other must
    // leave it waiting.
    rewards->clearRewardCallback(other.get());
    EXPECT_TRUE(rewards->hasRewardCallback());
    rewards->clearRewardCallback(mine.get());
    EXPECT_FALSE(rewards->hasRewardCallback());
    rewards->rewardCallback(true, 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RewardManagerTest, HostEntryPointAndRequestsMadeFromAHandler) {
    RewardManager* rewards = RewardManager::getInstance();
    auto screen = cw::makeRef<Screen>(&calls, "next");
    rewards->setRewardCallback([&](bool ok) {
        calls.push_back(ok ? "hint:ok" : "hint:failed");
        // The handler asks for the next ad at once; that request must survive.
        rewards->setRewardCallback(screen.get(), &Screen::unlockLevelCallback);
    });
    // Success arrives as a byte: 1 reaches the handler as true, and the 0 below as false. The
    // false one goes to the request made inside the first handler.
    Java_org_cellwright_game_PlatformHandler_rewardAdHandle(nullptr, nullptr, 1, 0);
    EXPECT_EQ(calls, std::vector<std::string>{"hint:ok"});
    EXPECT_TRUE(rewards->hasRewardCallback());
    Java_org_cellwright_game_PlatformHandler_rewardAdHandle(nullptr, nullptr, 0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"hint:ok", "next:failed"}));
    EXPECT_EQ(toasts, std::vector<std::string>{"show_ad_failed"});

    // A host without a JavaVM delivers the same answer through the bridge.
    rewards->setRewardCallback(screen.get(), &Screen::unlockLevelCallback);
    // The signature (ZI)V means a boolean and an int with no result, so the two arguments have to
    // be given in that order.
    EXPECT_TRUE(cw::JavaBridge::callNativeMethod("org/cellwright/game/PlatformHandler",
                                                 "rewardAdHandle", "(ZI)V",
                                                 {cw::JavaArg(true), cw::JavaArg(5)}));
    EXPECT_EQ(calls.back(), "next:ok");
}

}  // namespace

/*
 * Checks that the static platform calls reach the host's Java-style methods with the right name,
 * signature and arguments, and that they do nothing when no host has registered. The fixture
 * registers recording methods in JavaBridge, which append to one list of calls in the order they
 * arrive. Two tables pair each plain operation with its method name, so the tests with and without
 * a host cover the same set.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/JavaBridge.h"
#include "platform/PlatformHandler.h"

namespace {

// Class names are written with slashes, as JNI does, and must match the name PlatformHandler looks
// up.
constexpr const char* kClass = "org/cellwright/game/PlatformHandler";

struct Call {
    std::string method;
    cw::JavaArgs args;
    // The defaulted comparison lets a whole list of calls be compared at once, names and arguments
    // together.
    bool operator==(const Call&) const = default;
};

class PlatformHandlerTest : public ::testing::Test {
protected:
    // The registered lambdas hold a pointer to this fixture, so they have to go before it is
    // destroyed or a later call would write into freed memory.
    void TearDown() override { cw::JavaBridge::clearHostMethods(); }
    // Signatures use JNI notation: "()Z" takes nothing and returns a boolean, "(Z)V" takes a
    // boolean and returns nothing. The answer is returned for void methods too, where it has no
    // meaning.
    void host(const std::string& method, const std::string& signature, bool answer = true) {
        ASSERT_TRUE(cw::JavaBridge::registerHostMethod(
            kClass, method, signature, [this, method, answer](const cw::JavaArgs& args) {
                calls.push_back({method, args});
                return answer;
            }));
    }
    std::vector<Call> calls;
};

using Query = bool (*)();
struct QueryRow {
    const char* method;
    Query query;
};
// Operations that take nothing and return a yes or no. A new query belongs here so that both the
// no-host and the host test pick it up.
const QueryRow kQueries[] = {{"isShowRateGame", PlatformHandler::isShowRateGame},
                             {"isShowWebSite", PlatformHandler::isShowWebSite},
                             {"isShowShareBtn", PlatformHandler::isShowShareBtn},
                             {"isShowPrintBtn", PlatformHandler::isShowPrintBtn},
                             {"isBangsScreen", PlatformHandler::isBangsScreen},
                             {"isPad", PlatformHandler::isPad},
                             {"isNeedPrivacy", PlatformHandler::isNeedPrivacy}};

using Action = void (*)();
struct ActionRow {
    const char* method;
    Action action;
};
// Operations without arguments or result; those that take an argument are called one by one in the
// tests.
const ActionRow kActions[] = {{"loadRewardAd", PlatformHandler::loadRewardAd},
                              {"loadInterstitialAd", PlatformHandler::loadInterstitialAd},
                              {"showInterstitialAd", PlatformHandler::showInterstitialAd},
                              {"showRewardAd", PlatformHandler::showRewardAd},
                              {"showExitView", PlatformHandler::showExitView},
                              {"showVibrate", PlatformHandler::showVibrate},
                              {"rateGame", PlatformHandler::rateGame},
                              {"showPrivacy", PlatformHandler::showPrivacy},
                              {"showUserAgreement", PlatformHandler::showUserAgreement},
                              {"exitGame", PlatformHandler::exitGame}};

TEST_F(PlatformHandlerTest, WithoutHostEverythingIsANoOp) {
    for (const QueryRow& row : kQueries) {
        EXPECT_FALSE(row.query()) << row.method;
    }
    // There is nothing to compare here: the loop passes if the calls return without a host.
    for (const ActionRow& row : kActions) {
        row.action();
    }
    PlatformHandler::setBannerAdVisible(true);
    PlatformHandler::shareGame("text");
    PlatformHandler::copyToPasteboard("text");
    EXPECT_FALSE(PlatformHandler::isShowMoreGames());
}

TEST_F(PlatformHandlerTest, EveryOperationReachesItsHostMethod) {
    for (const QueryRow& row : kQueries) {
        host(row.method, "()Z");
    }
    for (const ActionRow& row : kActions) {
        host(row.method, "()V");
    }
    host("setBannerAdVisible", "(Z)V");
    host("shareGame", "(Ljava/lang/String;)V");
    host("copyToPasteboard", "(Ljava/lang/String;)V");
    host("isShowMoreGames", "()Z");
    host("showMoreGames", "()V");
    host("rateGameInApp", "()V");

    // Filled in the same order as the calls are made, because the final comparison checks the
    // order as well as the content.
    std::vector<Call> expected;
    for (const QueryRow& row : kQueries) {
        EXPECT_TRUE(row.query()) << row.method;
        expected.push_back({row.method, {}});
    }
    for (const ActionRow& row : kActions) {
        row.action();
        expected.push_back({row.method, {}});
    }
    PlatformHandler::setBannerAdVisible(false);
    expected.push_back({"setBannerAdVisible", {cw::JavaArg(false)}});
    // An empty text is not passed on, so neither this call nor the next adds an expected entry.
    PlatformHandler::shareGame("");
    PlatformHandler::copyToPasteboard("");
    // The text ends in a character of three UTF-8 bytes, which has to arrive unchanged.
    PlatformHandler::shareGame("Solved in 03:20 \xE2\x9C\x93");
    expected.push_back({"shareGame", {cw::JavaArg("Solved in 03:20 \xE2\x9C\x93")}});
    PlatformHandler::copyToPasteboard("x");
    expected.push_back({"copyToPasteboard", {cw::JavaArg("x")}});
    // These three never ask the host.
    EXPECT_FALSE(PlatformHandler::isShowMoreGames());
    PlatformHandler::showMoreGames();
    PlatformHandler::rateGameInApp();
    // isShowMoreGames, showMoreGames and rateGameInApp were registered above, so a call to any of
    // them would show up here as an extra entry.
    EXPECT_EQ(calls, expected);
}

TEST_F(PlatformHandlerTest, QueriesFollowTheHostsAnswerAndSignature) {
    host("isPad", "()Z", false);
    // The host method would answer true, but the query looks for "()Z", so it finds nothing and
    // returns false without a call.
    host("isBangsScreen", "()V");  // wrong shape: not the method asked for
    EXPECT_FALSE(PlatformHandler::isPad());
    EXPECT_FALSE(PlatformHandler::isBangsScreen());
    // The one recorded call is isPad: it was asked and answered false, which is different from not
    // being found.
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace

namespace {

// Copy code: the host's pasteboard when it has one; without it and without a clipboard (no
// video here) nothing took the text, which the caller tells the player.
TEST_F(PlatformHandlerTest, CopyTextGoesToTheHostsPasteboardWhenItHasOne) {
    // Unlike copyToPasteboard, this call reports whether the text was taken, and false is the
    // result when there is nowhere to put it.
    EXPECT_FALSE(PlatformHandler::copyText("9-0-1-0-0-0-123"));
    EXPECT_TRUE(calls.empty());
    host("copyToPasteboard", "(Ljava/lang/String;)V");
    EXPECT_TRUE(PlatformHandler::copyText("9-0-1-0-0-0-123"));
    EXPECT_FALSE(PlatformHandler::copyText(""));
    // The first attempt came before the method was registered and the empty text is refused, which
    // leaves one call.
    EXPECT_EQ(calls, (std::vector<Call>{{"copyToPasteboard", {cw::JavaArg("9-0-1-0-0-0-123")}}}));
}

}  // namespace

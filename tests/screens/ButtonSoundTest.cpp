// Every button of every screen and panel, found by walking the node tree: a tap plays the
// button sound once (whatever else it plays), a disabled one none, and none at all with the
// sound switched off. The back key sounds like the button it stands for. Frames are not
// drawn: only what they do is looked at.
#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/platform/AudioEngine.h"
#include "engine/ui/Menu.h"
#include "engine/ui/ScrollView.h"
#include "kit/ColorThemeData.h"
#include "kit/ColorThemeManager.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnSoundEngine.h"
#include "screens/ChooseModePanel.h"
#include "screens/LevelLayer.h"
#include "screens/LevelNode.h"
#include "screens/LevelPanel.h"
#include "screens/LevelScene.h"
#include "screens/ScreenRouter.h"
#include "screens/SettingScene.h"
#include "screens/SimpleThemeDIYScene.h"
#include "theme/ChooseThemePanel.h"
#include "theme/ColorAdjustPanel.h"
#include "theme/SettingLayer.h"
#include "theme/SimpleThemeDIYLayer.h"

namespace {

// The effect listener compares the reported file with this path exactly, so a different effect
// played by the same tap leaves the count alone.
constexpr const char* kClick = "sounds/effect_button.wav";

// One state of the game to tap in: `open` builds it afresh and gives the node whose
// buttons count (a panel swallows the touches of what lies under it); `extra` gives
// targets that are buttons without being menu items (level tiles, the hint box's buttons).
struct Place {
    const char* name;
    // Called again for every target, so it must rebuild the same state whatever the last tap
    // changed. A null result fails the assertion of the test that called it.
    std::function<cw::Node*()> open;
    // Clicks expected from one back key press right after `open`; 0 where the key works in
    // silence.
    int backKeyClicks;
    // Left empty for places whose buttons are menu items throughout, so tapEach tests it before
    // calling. It receives the node that `open` has just returned.
    std::function<std::vector<cw::Node*>(cw::Node*)> extra = {};
};

class ButtonSoundTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        for (const char* query : {"isShowRateGame", "isShowMoreGames", "isNeedPrivacy"}) {
            hostQuery(query, true);
        }
        for (const char* call :
             {"rateGame", "showMoreGames", "showExitView", "showPrivacy", "showUserAgreement"}) {
            // ()V is the JNI signature of a method without arguments or result; copyToPasteboard
            // below takes one string and so needs its own.
            hostVoid(call, "()V");
        }
        hostVoid("copyToPasteboard", "(Ljava/lang/String;)V");
        cw::AudioEngine::getInstance()->setEffectListener([this](const std::string& file) {
            if (file == kClick) {
                ++clicks;
            }
        });
    }
    void TearDown() override {
        // The engine is a singleton and the listener holds `this`, so it is replaced by an empty
        // one while the fixture still exists and before the base class takes the game down.
        cw::AudioEngine::getInstance()->setEffectListener({});
        GameFixture::TearDown();
    }

    // The screen alone, on a fresh stack; screens that open over another open over the menu.
    cw::Scene* openScreen(Screen screen, const ScreenArgs& args = {}) {
        // On the first call of a test nothing may be running yet. Later the stack is cut back to
        // its root, and the tick lets that take effect before the router opens anything.
        if (director->getRunningScene() != nullptr) {
            director->popToRootScene();
            tick();
        }
        ScreenRouter& router = ScreenRouter::shared();
        EXPECT_TRUE(router.open(Screen::Menu));
        tick();
        // A request for the menu is already met by now; opening it a second time would stack it on
        // itself.
        if (screen != Screen::Menu) {
            EXPECT_TRUE(router.open(screen, args));
            tick();
        }
        return director->getRunningScene();
    }
    template <typename P>
    cw::Node* showPanel(cw::RefPtr<P> panel) {
        EXPECT_TRUE(panel);
        // ASSERT needs a function returning void, so here the failure is recorded with EXPECT and
        // the null goes back to the caller, whose own ASSERT then stops.
        if (!panel) {
            return nullptr;
        }
        panel->showPanel();
        tick();
        // The local RefPtr ends here, so the pointer stays good only while the scene that shows
        // the panel holds it.
        return panel.get();
    }
    GameLayer* openGame() {
        // Mode, difficulty and level are set before the screen opens, as no ScreenArgs are passed
        // to tell it which game to start.
        GameData::getInstance()->setSudokuMode(MODE_4X4);
        GameData::getInstance()->setSudokuDifficulty(DIFFICULTY_EASY);
        GameData::getInstance()->setCurLevel(0);
        openScreen(Screen::Game);
        return game();
    }
    cw::Node* openGameOver(bool success) {
        GameLayer* layer = openGame();
        // The game underneath has just begun and is not played to its end: the result shown comes
        // from these arguments alone, with 0 as the last one for a win and 6 for a loss.
        auto panel = GameOverPanel::create(MODE_4X4, DIFFICULTY_EASY, success, 75, success ? 0 : 6);
        if (layer == nullptr || !panel) {
            return nullptr;
        }
        // The panel gets its game layer before it is shown, so its buttons have a game to act on
        // when tapped.
        panel->setGameLayer(layer);
        return showPanel(panel);
    }
    // Exactly one theme of the player's own, so that its edit and delete buttons are live
    // and the theme chooser has the same rows each time.
    static int ownTheme() {
        ColorThemeManager* catalogue = ColorThemeManager::getInstance();
        // With no theme of the player's one is added; with three, the loop below takes two off the
        // back. This counts on the player's themes standing after the built-in ones in the list.
        if (catalogue->getThemeDataCount() <= ColorThemeData::BUILTIN_THEME_COUNT) {
            catalogue->addATheme();
        }
        while (catalogue->getThemeDataCount() > ColorThemeData::BUILTIN_THEME_COUNT + 1) {
            catalogue->removeThemeById(catalogue->getAllThemeData().back()->getThemeId());
        }
        // The id is read from the list, not assumed, because the theme that is left may be an
        // older one.
        return catalogue->getAllThemeData().back()->getThemeId();
    }

    // Menu items that a finger can reach: shown, with a callback, in a shown menu.
    static void collect(cw::Node* node, std::vector<cw::MenuItem*>& items) {
        for (const auto& child : node->getChildren()) {
            auto* item = dynamic_cast<cw::MenuItem*>(child.get());
            // The direct parent has to be a Menu. A disabled item is still collected, since
            // tapEach must check that it stays silent.
            if (item != nullptr && dynamic_cast<cw::Menu*>(node) != nullptr &&
                item->hasCallback() && item->isVisibleInTree()) {
                items.push_back(item);
            }
            // Children are visited in order, each before its own descendants, so two openings of
            // the same tree give the same list and the i-th item is the same button in both.
            collect(child.get(), items);
        }
    }
    static std::vector<cw::MenuItem*> buttonsOf(cw::Node* root) {
        std::vector<cw::MenuItem*> items;
        if (root != nullptr) {
            collect(root, items);
        }
        return items;
    }
    static cw::Vec2 centreOf(const cw::Node* node) {
        const cw::Rect box = node->getWorldBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    // Scrolls the node's scroll view, if any, until the node's centre shows.
    void bringIntoView(const cw::Node* node) {
        cw::ScrollView* view = nullptr;
        // Goes up from the parent and stops at the nearest scroll view, which is the one that
        // moves the node directly.
        for (cw::Node* p = node->getParent(); p != nullptr && view == nullptr; p = p->getParent()) {
            view = dynamic_cast<cw::ScrollView*>(p);
        }
        if (view == nullptr) {
            return;
        }
        // Visibility is tested before each jump, so a node already in view causes no scrolling.
        // From there the view goes from 0 to 100 percent in steps of 2, with a tick for each. If
        // the centre never shows, nothing is reported here: for a live menu item, the selection
        // check in tapEach does that.
        for (float percent = 0.f; percent <= 100.f; percent += 2.f) {
            if (view->getWorldBoundingBox().containsPoint(centreOf(node))) {
                return;
            }
            view->jumpToPercentVertical(percent);
            tick();
        }
    }
    static std::string describe(const cw::Node* node, size_t index) {
        std::string what = node->getClassName() + " #" + std::to_string(index);
        // Buttons without a tagged label are told apart by class, index and position.
        if (auto* label = dynamic_cast<cw::Label*>(node->getChildByTag(BUTTON_LABEL_TAG))) {
            what += " \"" + label->getString() + "\"";
        }
        const cw::Vec2 at = centreOf(node);
        return what + " at " + std::to_string(static_cast<int>(at.x)) + "," +
               std::to_string(static_cast<int>(at.y));
    }

    // Taps the i-th button (then the i-th extra target) of a freshly opened place; the
    // count of each must stay the same from one opening to the next.
    void tapEach(const Place& place, bool soundOn) {
        ZnSoundEngine::getInstance()->setSoundEnable(soundOn);
        cw::Node* first = place.open();
        ASSERT_NE(first, nullptr);
        // This first opening is for counting. With 5 buttons and 2 extras the loop opens the place
        // 7 more times: i from 0 to 4 picks menu items, 5 and 6 pick extras 0 and 1.
        const size_t buttons = buttonsOf(first).size();
        const size_t extras = place.extra ? place.extra(first).size() : 0;
        EXPECT_GT(buttons + extras, 0u);
        for (size_t i = 0; i < buttons + extras; ++i) {
            // Set again before every opening, so that a tap which switched the sound cannot spoil
            // the next round.
            ZnSoundEngine::getInstance()->setSoundEnable(soundOn);
            cw::Node* root = place.open();
            ASSERT_NE(root, nullptr);
            const std::vector<cw::MenuItem*> items = buttonsOf(root);
            // A changed count would make index i mean another button, or run past the end of the
            // list.
            ASSERT_EQ(items.size(), buttons);
            cw::Node* target = nullptr;
            // Extra targets keep this value: each of them is expected to click, locked level tiles
            // included.
            bool live = true;
            if (i < buttons) {
                target = items[i];
                live = items[i]->isEnabled();
            } else {
                const std::vector<cw::Node*> more = place.extra(root);
                ASSERT_EQ(more.size(), extras);
                target = more[i - buttons];
            }
            bringIntoView(target);
            // Text and position are taken before the touch, because the tap may remove the target
            // along with its panel or screen.
            const std::string what = describe(target, i);
            const cw::Vec2 at = centreOf(target);
            clicks = 0;
            director->dispatchTouchBegan(1, at);
            // With the sound off, a tap that missed would also give 0 clicks and pass unnoticed;
            // the selected state between touch down and touch up proves the hit. Disabled items
            // and extras have no such state to check.
            if (i < buttons && live) {
                EXPECT_TRUE(items[i]->isSelected()) << what << ": the tap misses it";
            }
            director->dispatchTouchEnded(1, at);
            EXPECT_EQ(clicks, soundOn && live ? 1 : 0) << what;
            // Scene changes put off to the next frame are carried out here, before the place is
            // opened again.
            tick();
        }
    }

    std::vector<Place> places() {
        return {
            {"start", [this] { return openScreen(Screen::Start); }, 0},
            {"menu", [this] { return openScreen(Screen::Menu); }, 0},
            {"level list",
             [this] {
                 GameData::getInstance()->setSudokuMode(MODE_9X9);
                 return openScreen(Screen::Level);
             },
             1,
             [](cw::Node* scene) {
                 // A playable level, the one a reward ad opens and a locked one.
                 std::vector<cw::Node*> tiles;
                 auto* layer = dynamic_cast<LevelScene*>(scene)->getLevelLayer();
                 cw::Node* page = layer->getPageView()->getPageAt(0);
                 auto* panel = dynamic_cast<LevelPanel*>(page->getChildren().front().get());
                 for (const auto& tile : panel->getLevelNodes()) {
                     if (tile->getLevel() < 3) {
                         tiles.push_back(tile.get());
                     }
                 }
                 return tiles;
             }},
            {"help", [this] { return openScreen(Screen::Help); }, 1},
            {"statistics", [this] { return openScreen(Screen::Statistics); }, 1},
            {"settings", [this] { return openScreen(Screen::Settings); }, 1},
            {"theme editor",
             [this] {
                 // The construction colours: rows below the contrast minimum offer Fix.
                 ScreenArgs args;
                 args.themeId = ownTheme();
                 ColorThemeManager::getInstance()
                     ->getColorThemeDataById(args.themeId)
                     ->setColorArray(ColorThemeData::create(99)->getColorArray(),
                                     std::bitset<ColorThemeData::COLOR_COUNT>().set());
                 return openScreen(Screen::ThemeEditor, args);
             },
             1},
            {"solver",
             [this] {
                 ScreenArgs args;
                 args.mode = MODE_4X4;
                 return openScreen(Screen::Solver, args);
             },
             1},
            {"game",
             [this] { return openGame() != nullptr ? director->getRunningScene() : nullptr; }, 1},
            {"mode chooser",
             [this] {
                 openScreen(Screen::Menu);
                 return showPanel(ChooseModePanel::create());
             },
             1},
            {"confirm panel",
             [this] {
                 openScreen(Screen::Menu);
                 return showPanel(
                     CommonConfirmPanel::create(cw::Size(900.f, 675.f), "OK", "Cancel", true));
             },
             1},
            {"theme chooser",
             [this] {
                 ownTheme();
                 openScreen(Screen::Settings);
                 return showPanel(ChooseThemePanel::create());
             },
             0},
            {"colour panel",
             [this] {
                 ScreenArgs args;
                 args.themeId = ownTheme();
                 openScreen(Screen::ThemeEditor, args);
                 return showPanel(ColorAdjustPanel::create());
             },
             1},
            {"pause panel",
             [this]() -> cw::Node* {
                 GameLayer* layer = openGame();
                 if (layer == nullptr) {
                     return nullptr;
                 }
                 layer->showPausePanel();
                 tick();
                 auto panels = sceneChildren<PausePanel>();
                 return panels.empty() ? nullptr : panels.front();
             },
             1},
            {"win panel", [this] { return openGameOver(true); }, 1},
            {"loss panel", [this] { return openGameOver(false); }, 1},
            {"hint box",
             [this]() -> cw::Node* {
                 if (GameData::getInstance()->getHintCount() < 1) {
                     GameData::getInstance()->addHint(3);
                 }
                 GameLayer* layer = openGame();
                 if (layer == nullptr || layer->getHintButton() == nullptr) {
                     return nullptr;
                 }
                 tapItem(layer->getHintButton());
                 tick();
                 return layer->getTipsPanel();
             },
             0,
             [this](cw::Node* root) {
                 auto* tips = dynamic_cast<TipsPanel*>(root);
                 std::vector<cw::Node*> targets(tips->getButtons().begin(),
                                                tips->getButtons().end());
                 targets.push_back(game()->getHintButton());  // climbs the hint
                 return targets;
             }},
        };
    }

    // Reset after a place is open, because opening can click too: the hint box is reached by
    // tapping a button.
    int clicks = 0;
};

TEST_F(ButtonSoundTest, EveryButtonClicksOnce) {
    for (const Place& place : places()) {
        SCOPED_TRACE(place.name);
        // A failed ASSERT inside tapEach leaves that function only, so the remaining places are
        // still tested.
        tapEach(place, true);
    }
}

TEST_F(ButtonSoundTest, NoButtonClicksWithTheSoundOff) {
    for (const Place& place : places()) {
        SCOPED_TRACE(place.name);
        tapEach(place, false);
    }
}

TEST_F(ButtonSoundTest, TheBackKeySoundsLikeTheButtonItStandsFor) {
    for (const Place& place : places()) {
        SCOPED_TRACE(place.name);
        ZnSoundEngine::getInstance()->setSoundEnable(true);
        ASSERT_NE(place.open(), nullptr);
        // Clicks made while opening the place are dropped here; only the key press is measured.
        clicks = 0;
        backKey();
        EXPECT_EQ(clicks, place.backKeyClicks);
        tick();
    }
}

// The settings and theme editor screens leave on the next frame: a second back before then
// is a disabled button, with neither sound nor a second pop.
TEST_F(ButtonSoundTest, ASecondBackBeforeTheScreenIsGoneIsSilent) {
    for (Screen screen : {Screen::Settings, Screen::ThemeEditor}) {
        ScreenArgs args;
        args.themeId = ownTheme();
        cw::Scene* scene = openScreen(screen, args);
        cw::MenuItem* back = nullptr;
        if (auto* settings = dynamic_cast<SettingScene*>(scene)) {
            back = settings->getSettingLayer()->getBackButton();
        } else if (auto* editor = dynamic_cast<SimpleThemeDIYScene*>(scene)) {
            back = editor->getDIYLayer()->getBackButton();
        }
        ASSERT_NE(back, nullptr);
        // Taken as a difference, so the test need not know how many scenes lie below. Three back
        // actions in one frame must bring it down by 1, not 3.
        const size_t depth = director->getSceneCount();
        clicks = 0;
        tapItem(back);
        tapItem(back);
        backKey();
        EXPECT_EQ(clicks, 1) << static_cast<int>(screen);
        tick();
        EXPECT_EQ(director->getSceneCount(), depth - 1);
    }
}

// With the hint on display, H climbs it as the hint tool does; another key only closes it.
TEST_F(ButtonSoundTest, KeysOnTheOpenHintSoundLikeTheHintTool) {
    GameLayer* layer = openGame();
    ASSERT_NE(layer, nullptr);
    tapItem(layer->getHintButton());
    tick();
    ASSERT_NE(layer->getTipsPanel(), nullptr);
    auto press = [this](char c) {
        // Letter key codes follow each other from A, so 'h' becomes A + 7 and 'x' becomes A + 23.
        // Lower-case letters are required.
        const auto key = static_cast<cw::KeyCode>(static_cast<int>(cw::KeyCode::A) + (c - 'a'));
        director->dispatchKey(key, true);
        director->dispatchKey(key, false);
    };
    clicks = 0;
    press('h');
    EXPECT_EQ(clicks, 1);
    // The hint must still be open after H, or the next key would have nothing to close and its
    // check would prove nothing.
    ASSERT_NE(layer->getTipsPanel(), nullptr);
    clicks = 0;
    press('x');
    // The panel may go on the next frame; checking the count after the tick also catches a click
    // made while it closes.
    tick();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(layer->getTipsPanel(), nullptr);
}

}  // namespace

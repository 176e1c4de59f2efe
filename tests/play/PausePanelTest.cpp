/*
 * Checks the pause panel by pausing a running game, tapping the panel's buttons and answering the
 * confirm dialogs and reward ads that follow. Results are read from the game layer, the stored
 * data, the counts of host calls and the screen shown. The print test goes further: it points the
 * home folder at a temporary directory through environment variables, prints real PDF files and
 * reads their text back with the pdftotext command. Panels and dialogs come from the scene as raw
 * pointers, so a test fetches them again after a step that closes them.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "PlayFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "kit/CommonConfirmPanel.h"
#include "kit/MessageToast.h"
#include "kit/ZnButtonUtils.h"
#include "kit/ZnTextManager.h"

namespace {

// Sets an environment variable (or unsets it, for no value) until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // valid once setenv or unsetenv has run.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty old_ means the variable did not exist, which is different from one set to an
        // empty text; it is removed again and not left blank.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, at the end of its own scope, and could undo
    // a change made in between.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

// Returns the text of one page, counted from 1. If the command cannot be started or prints
// nothing, the result is an empty string, which then fails the checks on its content.
std::string pdfText(const std::filesystem::path& pdf, int page) {
    // Page 2 gives "-f 2 -l 2", first and last page alike. The lone dash sends the text to
    // standard output, and the quotes hold together file names with spaces.
    const std::string command = "pdftotext -layout -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf.string() + "' - 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t read = 0;
        // A read may return less than a full buffer, so exactly the bytes received are appended,
        // until a read returns none.
        while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            out.append(buffer, read);
        }
        pclose(pipe);
    }
    return out;
}

// The digits 1 to 4 of a text (a 4x4 board's numbers).
int boardDigits(const std::string& text) {
    // Digits anywhere in the text count, including those in a title, so callers have to add the
    // title's digits to the number they expect.
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '4'; }));
}

}  // namespace

class PausePanelTest : public PlayFixture {
protected:
    // Pauses through the real button and returns the panel, or null unless exactly one is in the
    // scene; callers check for null before using it.
    PausePanel* pause() {
        tapItem(game()->getPauseButton());
        auto panels = sceneChildren<PausePanel>();
        return panels.size() == 1 ? panels.front() : nullptr;
    }
    // The first label under `node`, depth first.
    static cw::Label* labelIn(cw::Node* node) {
        // The node itself is tried first, then the whole subtree of each child before the next
        // one. It must not be null, as its children are read next.
        if (auto* label = dynamic_cast<cw::Label*>(node)) {
            return label;
        }
        for (const auto& child : node->getChildren()) {
            if (cw::Label* label = labelIn(child.get())) {
                return label;
            }
        }
        return nullptr;
    }
    // The picture on a wide button.
    static bool showsPicture(cw::Node* button, const char* name) {
        cw::RefPtr<cw::SpriteFrame> frame =
            cw::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        for (const auto& child : button->getChildren()) {
            auto* sprite = dynamic_cast<cw::Sprite*>(child.get());
            // Frames are compared by identity, not by name. The check on frame matters when the
            // name is unknown: without it, a sprite that has no frame would count as a match.
            if (sprite != nullptr && frame && sprite->getSpriteFrame() == frame) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(PausePanelTest, WideButtonTextsStayRightOfTheirIcons) {
    for (const char* locale : {"de", "fr", "ru", "it", "en"}) {
        SCOPED_TRACE(locale);
        useLanguage(locale);
        startGame();
        PausePanel* panel = pause();
        ASSERT_NE(panel, nullptr);
        for (cw::MenuItemSprite* button :
             {panel->getContinueButton(), panel->getRestartButton(), panel->getNextLevelButton()}) {
            ASSERT_NE(button, nullptr);
            auto* label = dynamic_cast<cw::Label*>(button->getChildByTag(BUTTON_LABEL_TAG));
            ASSERT_NE(label, nullptr);
            float iconRight = 0.f;
            for (const auto& child : button->getChildren()) {
                // The images for the button's states are sprites among its children too. They are
                // skipped because they are the button's background, and their right edge would
                // otherwise be taken for that of the icon.
                if (dynamic_cast<cw::Sprite*>(child.get()) != nullptr &&
                    child.get() != button->getNormalImage() &&
                    child.get() != button->getSelectedImage() &&
                    child.get() != button->getDisabledImage()) {
                    iconRight = std::max(iconRight, child->getBoundingBox().getMaxX());
                }
            }
            const cw::Rect text = label->getBoundingBox();
            // Both rectangles are in the button's own coordinates, so they compare directly with
            // each other and with its content width.
            EXPECT_GE(text.getMinX(), iconRight) << label->getString();
            EXPECT_LE(text.getMaxX(), button->getContentSize().width) << label->getString();
        }
        backKey();
    }
    useLanguage("en");
}

TEST_F(PausePanelTest, LockedNextLevelComesFromARewardAd) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    PausePanel* panel = pause();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), KEY_BACK_PANEL_TAG);
    // Opening the pause panel asks the host for one interstitial ad, before any button is tapped.
    EXPECT_EQ(hostCalls["showInterstitialAd"], 1);
    EXPECT_TRUE(layer->getIsPaused());
    EXPECT_FALSE(panel->isNextLevelUnlocked());
    EXPECT_TRUE(showsPicture(panel->getNextLevelButton(), "icon_ad.png"));

    tapItem(panel->getNextLevelButton());
    EXPECT_EQ(hostCalls["showRewardAd"], 1);
    // An ad that was not watched to its reward changes nothing: the panel stays and level 0
    // remains the highest open one.
    rewardAnswer(false);
    ASSERT_EQ(sceneChildren<PausePanel>().size(), 1u);
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, 0), 0);

    tapItem(panel->getNextLevelButton());
    rewardAnswer(true);
    step();
    // The reward opens level 1 and also starts it at once, in the same layer, with the panel
    // closed and the pause lifted.
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, 0), 1);
    EXPECT_TRUE(sceneChildren<PausePanel>().empty());
    EXPECT_EQ(layer->getLevel(), 1);
    EXPECT_EQ(data->getCurLevel(), 1);
    EXPECT_FALSE(layer->getIsPaused());

    // Back on level 0 with level 1 open: no ad.
    data->setCurLevel(0);
    layer = startGame(MODE_4X4, 0);
    panel = pause();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(showsPicture(panel->getNextLevelButton(), "icon_next.png"));
    tapItem(panel->getNextLevelButton());
    // Still the two requests from above; the counter runs through the whole test, so a third ad
    // would make it 3.
    EXPECT_EQ(hostCalls["showRewardAd"], 2);
    EXPECT_EQ(layer->getLevel(), 1);
}

TEST_F(PausePanelTest, ButtonsContinueRestartGiveHintsAndGoHome) {
    GameData* data = GameData::getInstance();
    GameLayer* layer = startGame();
    // Lets the clock run and then makes one mistake, so that the zeros checked after the restart
    // show a real reset.
    advance(4.f);
    const int cell = emptyCells().front();
    enter(cell, wrongFor(cell));

    PausePanel* panel = pause();
    ASSERT_NE(panel, nullptr);
    tap(cw::Vec2(10.f, 10.f));  // taken by the panel
    EXPECT_EQ(sceneChildren<PausePanel>().size(), 1u);
    const int hints = data->getHintCount();
    tapItem(panel->getHintButton());
    rewardAnswer(true);
    // The hints are added while the panel stays open, so the game remains paused after the reward.
    EXPECT_EQ(data->getHintCount(), hints + PausePanel::REWARD_HINTS);
    EXPECT_EQ(sceneChildren<PausePanel>().size(), 1u);

    // Restart asks first: no keeps the game and the pause, yes starts over.
    tapItem(panel->getRestartButton());
    step();
    ASSERT_EQ(sceneChildren<CommonConfirmPanel>().size(), 1u);
    CommonConfirmPanel* question = sceneChildren<CommonConfirmPanel>().front();
    EXPECT_EQ(question->getMessageLabel()->getString(),
              ZnTextManager::getInstance()->getStringByName("str_restart_confirm"));
    tapItem(question->getCancelButton());
    step();
    EXPECT_EQ(sceneChildren<PausePanel>().size(), 1u);
    EXPECT_TRUE(layer->getIsPaused());
    // The wrong number is still in its cell, so declining the restart has left the board as it
    // was.
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), wrongFor(cell));
    tapItem(panel->getRestartButton());
    step();
    tapItem(sceneChildren<CommonConfirmPanel>().front()->getConfirmButton());
    step();
    EXPECT_TRUE(sceneChildren<PausePanel>().empty());
    EXPECT_FALSE(layer->getIsPaused());
    EXPECT_EQ(layer->getCostTime(), 0);
    EXPECT_EQ(layer->getRealErrCount(), 0);
    EXPECT_EQ(layer->getErrorLabel()->getString(), "0/5");
    EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), 0);
    EXPECT_TRUE(layer->getActionRecords().empty());

    // Home with nothing entered leaves at once.
    panel = pause();
    ASSERT_NE(panel, nullptr);
    tapItem(panel->getHomeButton());
    step();
    EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
    EXPECT_EQ(RecordingNavigator::shown(), Screen::Menu);
    // Nothing was entered since the restart, so there is no question and no saved game either.
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");
}

TEST_F(PausePanelTest, HomeAsksToKeepOrDiscardAGameWithWorkOnIt) {
    GameData* data = GameData::getInstance();
    // The dialog has three ways out: the close button stays in the game, confirm leaves and keeps
    // the game, cancel leaves and discards it.
    enum Answer { Close, Keep, Discard };
    for (Answer answer : {Close, Keep, Discard}) {
        SCOPED_TRACE(answer);
        // Clears what the Keep pass saved; otherwise the Discard pass could find that old game and
        // fail.
        data->removeUnfinishedGame(MODE_4X4);
        GameLayer* layer = startGame();
        ASSERT_NE(layer, nullptr);
        const int cell = emptyCells().front();
        enter(cell, answerOf(cell));
        tapItem(layer->getPauseButton());
        PausePanel* panel = sceneChildren<PausePanel>().front();
        tapItem(panel->getHomeButton());
        step();
        ASSERT_EQ(sceneChildren<CommonConfirmPanel>().size(), 1u);
        CommonConfirmPanel* question = sceneChildren<CommonConfirmPanel>().front();
        EXPECT_EQ(question->getMessageLabel()->getString(),
                  ZnTextManager::getInstance()->getStringByName("str_confirm_leave_game"));
        tapItem(answer == Close  ? question->getCloseButton()
                : answer == Keep ? question->getConfirmButton()
                                 : question->getCancelButton());
        step();
        if (answer == Close) {
            // Still in the game, paused, with the entry.
            EXPECT_EQ(game(), layer);
            EXPECT_EQ(sceneChildren<PausePanel>().size(), 1u);
            EXPECT_EQ(board()->getGridNode(cell)->getGridNum(), answerOf(cell));
            // The checks below are for the two answers that leave the game, so Close ends its pass
            // here.
            continue;
        }
        EXPECT_EQ(RecordingNavigator::shown(), Screen::Menu);
        const std::string saved = data->getUnfinishedGame(MODE_4X4);
        // One comparison covers both answers: Keep must leave a saved text and Discard must leave
        // none.
        EXPECT_EQ(saved.empty(), answer == Discard) << saved;
    }
}

TEST_F(PausePanelTest, NoNextLevelAfterTheLastOfAList) {
    const int last = GameData::getLevelCount(MODE_4X4, 0) - 1;
    // The list needs at least two levels, or the last level would also be the first.
    ASSERT_GT(last, 0);
    GameLayer* layer = startGame(MODE_4X4, last);
    PausePanel* panel = pause();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->getNextLevelButton()->isEnabled());
    // Called directly because a disabled button takes no tap; the handler itself must also refuse,
    // without asking for an ad.
    panel->onNextLevel();
    EXPECT_EQ(hostCalls["showRewardAd"], 0);
    EXPECT_EQ(layer->getLevel(), last);
    layer->nextLevelGame();  // refused without a puzzle
    EXPECT_EQ(GameData::getInstance()->getCurLevel(), last);
}

// Where the host can print, the share button asks first; Print writes the puzzle (its givens,
// not the numbers written) and its answer page into the documents folder of the player's
// home, next to earlier prints, and says where.
TEST_F(PausePanelTest, PrintWritesThePuzzleIntoTheDocumentsFolder) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders; leftovers under the same name are removed first.
    const fs::path home = fs::path(testing::TempDir()) / ("cw_print_" + std::to_string(getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const ScopedEnv homeEnv("HOME", home.string());
    // With both variables unset, neither the machine's own documents folder nor its configuration
    // can redirect the print, and the path comes from HOME alone.
    const ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", std::nullopt);
    const ScopedEnv configEnv("XDG_CONFIG_HOME", std::nullopt);
    hostQuery("isShowPrintBtn", true);

    GameLayer* layer = startGame();
    ASSERT_NE(layer, nullptr);
    // Counted before the entry below, which fills a cell. A board with ten empty cells has 6
    // givens, and the page is then expected to hold 9 digits; a printed entry would make it 10.
    const int givens = 16 - static_cast<int>(emptyCells().size());
    const int cell = emptyCells().front();
    enter(cell, answerOf(cell));

    // A failed ASSERT inside this lambda leaves only the lambda, not the test, so the checks after
    // each call still run.
    auto print = [&] {
        PausePanel* panel = pause();
        ASSERT_NE(panel, nullptr);
        cw::Label* caption = labelIn(panel->getCopyCodeButton());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->getString(), text("str_share"));
        tapItem(panel->getCopyCodeButton());
        const auto questions = sceneChildren<CommonConfirmPanel>();
        ASSERT_EQ(questions.size(), 1u);
        ASSERT_NE(questions.front()->getCancelButton(), nullptr);
        // Print is on the dialog's cancel button here, so that is the one to tap.
        EXPECT_EQ(labelIn(questions.front()->getCancelButton())->getString(), text("btn_print"));
        tapItem(questions.front()->getCancelButton());
        step();
        EXPECT_TRUE(sceneChildren<CommonConfirmPanel>().empty());
        EXPECT_EQ(sceneChildren<PausePanel>().size(), 1u);  // still paused
        tapItem(panel->getContinueButton());
        step();
    };
    auto lastToast = [&] {
        const auto toasts = sceneChildren<MessageToast>();
        // With no toast the text is empty, so a search in it fails as an ordinary check and
        // nothing is read from an empty list.
        return toasts.empty() ? std::string() : toasts.back()->getLabel()->getString();
    };

    // The folder is made when missing.
    print();
    const fs::path first = home / "Documents" / "4×4 · Level 1.pdf";
    ASSERT_TRUE(fs::exists(first));
    EXPECT_NE(lastToast().find("~/Documents/4×4 · Level 1.pdf"), std::string::npos) << lastToast();
    const std::string page = pdfText(first, 1);
    EXPECT_NE(page.find("4×4 · Level 1"), std::string::npos) << page;
    EXPECT_EQ(boardDigits(page), givens + 3) << page;  // the name holds 4, 4 and 1
    const std::string answers = pdfText(first, 2);
    EXPECT_NE(answers.find("Answers"), std::string::npos);
    // The answer page has all 16 cells filled, plus the three digits of the name, 19 in total.
    EXPECT_EQ(boardDigits(answers), 16 + 3) << answers;

    // A taken name is never written over.
    { std::ofstream(home / "Documents" / "4×4 · Level 1 (2).pdf") << "keep"; }
    print();
    EXPECT_TRUE(fs::exists(home / "Documents" / "4×4 · Level 1 (3).pdf"));
    std::ifstream kept(home / "Documents" / "4×4 · Level 1 (2).pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");

    // No folder to write into: said, and nothing else happens.
    const ScopedEnv elsewhere("XDG_DOCUMENTS_DIR",
                              (home / "Documents" / "4×4 · Level 1.pdf").string());
    print();
    EXPECT_EQ(lastToast(), text("str_print_failed"));
    // The one record is the entry made at the start; three prints, one of them failed, have added
    // nothing to the game's history.
    EXPECT_EQ(layer->getActionRecords().size(), 1u);
    fs::remove_all(home);
}

// The theme editor: a new theme's defaults, colours confirmed through the colour panel
// (stored at once, announced by row only for the current theme, the editor rebuilt with
// its theme and scroll position), the name field, and leaving with back.
#include <bitset>
#include <functional>
#include <set>

#include "ThemeScreenFixture.h"
#include "board/GridPanel.h"
#include "kit/ColorContrast.h"
#include "kit/GameLogic.h"
#include "play/GameLayer.h"
#include "screens/GameScene.h"
#include "screens/SettingScene.h"
#include "screens/SimpleThemeDIYScene.h"
#include "theme/ChooseThemePanel.h"
#include "theme/ColorAdjustPanel.h"
#include "theme/ThemePreviewBoard.h"

namespace {

// Drives the theme editor as a user would, by scrolling to a row, tapping its button, setting a
// colour on the adjust panel and confirming, then reads the result back from the swatches, the
// catalogue's theme and the stored string. The tests name editor rows, and one helper turns a row
// into its place in the colour array. Theme and options live in singletons shared by the screens,
// so a test imitates a restart by releasing them and fetching its objects again. Whether the
// edited theme is also the current one decides if the editor's layer is replaced, so layer
// pointers have to be fetched anew after such a change.
class SimpleThemeDIYSceneTest : public ThemeScreenFixture {
protected:
    // The theme id is set between creating and pushing, so the scene knows its theme before its
    // first frame. The local reference ends on return, which leaves the director's scene stack to
    // keep the scene alive: don't use the pointer after the scene is popped.
    SimpleThemeDIYScene* openEditor(int themeId) {
        cw::RefPtr<SimpleThemeDIYScene> scene = SimpleThemeDIYScene::create();
        EXPECT_TRUE(scene);
        scene->setEditThemeId(themeId);
        director->pushScene(scene);
        step(1);
        return scene.get();
    }

    // Scrolls row `row` (0..25) into the middle of the view.
    static void scrollToRow(SimpleThemeDIYLayer* layer, int row) {
        cw::ScrollView* view = layer->getScrollView();
        const cw::Node* button = layer->getAdjustButton(row);
        // Node positions count from the bottom of the scrolled content, so the distance from the
        // top is the content height less y. With content 3000 high, a view of 1000 and a button at
        // y 1500, this gives 1500, the scroll room is 2000, and the jump goes to 100 * (1500 -
        // 500) / 2000 = 50 percent. A row less than half a view from the top gives a negative
        // percentage.
        const float fromTop = view->getInnerContainerSize().height - button->getPositionY();
        const float room = view->getInnerContainerSize().height - view->getContentSize().height;
        view->jumpToPercentVertical(100.f * (fromTop - 0.5f * view->getContentSize().height) /
                                    room);
    }

    // Adjust, set the colour on the panel, OK.
    void changeColor(SimpleThemeDIYScene* scene, int row, const cw::Color3B& color) {
        // Fetched on each call because an earlier confirmed colour may have replaced the layer.
        // For the same reason a caller's own layer pointer may be stale once this helper returns.
        SimpleThemeDIYLayer* layer = scene->getDIYLayer();
        scrollToRow(layer, row);
        tap(layer->getAdjustButton(row));
        step(1);
        ColorAdjustPanel* panel = panelOnScene<ColorAdjustPanel>();
        // A failed ASSERT returns from this helper only, and the calling test goes on, so its
        // later checks would fail too. The helper must stay void for ASSERT to compile.
        ASSERT_NE(panel, nullptr);
        // This moves the panel and whatever previews it, while the theme keeps its old colour
        // until OK is tapped.
        panel->setColorData(color.r, color.g, color.b);
        tap(panel->getOkButton());
        step(1);
    }

    // Returns a copy, so a colour taken before a change can still be compared with the theme after
    // it.
    static cw::Color3B colorOfRow(const ColorThemeData& theme, int row) {
        return theme
            .getColorArray()[static_cast<size_t>(SimpleThemeDIYLayer::colorIndexOfRow(row))];
    }
};

TEST_F(SimpleThemeDIYSceneTest, ANewThemeShowsItsDefaultNameAndTheCurrentColours) {
    data()->setThemeId(2);
    step(1);
    const int id = catalogue()->addATheme();
    SimpleThemeDIYScene* scene = openEditor(id);
    SimpleThemeDIYLayer* layer = scene->getDIYLayer();
    EXPECT_EQ(layer->getNameField()->getString(), text("diy_theme_name"));
    cw::RefPtr<ColorThemeData> defaults = catalogue()->getColorThemeDataById(2);
    for (int row = 0; row < SimpleThemeDIYLayer::COLOR_ROW_COUNT; ++row) {
        if (SimpleThemeDIYLayer::isPaintedRow(row)) {
            EXPECT_EQ(layer->getSwatch(row)->getColor(), colorOfRow(*defaults, row)) << row;
        }
    }
    // The adjust panel opens at the swatch's colour.
    scrollToRow(layer, 16);
    tap(layer->getAdjustButton(16));
    step(1);
    ColorAdjustPanel* panel = panelOnScene<ColorAdjustPanel>();
    ASSERT_NE(panel, nullptr);
    const cw::Color3B grid = defaults->getGridPanelBgColor();
    EXPECT_EQ(panel->getValue(0), grid.r);
    EXPECT_EQ(panel->getValue(1), grid.g);
    EXPECT_EQ(panel->getValue(2), grid.b);
}

TEST_F(SimpleThemeDIYSceneTest, ConfirmedColoursAreStoredAndRepaintByRow) {
    struct Case {
        int row;
        bool current;
        bool repaints;
    };
    const Case cases[] = {
        {8, true, true},    // button face: the editor's own buttons
        {0, true, true},    // screen background
        {15, true, true},   // row text
        {7, true, false},   // panel text: shown after leaving
        {13, true, false},  // level cell
        {20, true, false},  // board
        {8, false, false},  // not the current theme: the swatch alone
        {0, false, false},
    };
    const int id = catalogue()->addATheme();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << (c.current ? " current" : ""));
        data()->setThemeId(c.current ? id : 0);
        step(1);
        SimpleThemeDIYScene* scene = openEditor(id);
        SimpleThemeDIYLayer* before = scene->getDIYLayer();
        cw::RefPtr<cw::Node> keep(before);
        const int64_t changeTime = data()->getThemeChangeTime();
        const cw::Color3B color(11, static_cast<uint8_t>(c.row), 33);

        changeColor(scene, c.row, color);
        const float percent = before->getScrolledPercent();

        ColorThemeData* theme = catalogue()->getColorThemeDataById(id).get();
        EXPECT_EQ(colorOfRow(*theme, c.row), color);
        EXPECT_EQ(storedTheme(id), theme->getThemeDataStr());
        SimpleThemeDIYLayer* now = scene->getDIYLayer();
        EXPECT_EQ(now != before, c.repaints);
        EXPECT_EQ(data()->getThemeChangeTime() != changeTime, c.repaints);
        EXPECT_EQ(now->getSwatch(c.row)->getColor(), color);
        EXPECT_EQ(now->getEditThemeId(), id);
        EXPECT_NEAR(now->getScrolledPercent(), percent, 0.01f);
        EXPECT_EQ(percent > 0.f, c.row > 7);  // rows further down are scrolled to
        if (c.repaints) {
            EXPECT_EQ(countOnScene<SimpleThemeDIYLayer>(), 1);
            const cw::Color4B bg = theme->getLayerBgColor();
            EXPECT_EQ(now->getBackgroundLayer()->getColor(), cw::Color3B(bg.r, bg.g, bg.b));
            EXPECT_EQ(now->getAdjustButton(0)->getNormalImage()->getColor(),
                      theme->getBtnNorColor());
        }
        if (c.row == 8) {
            // The selected toggle face follows the button face (the game screen's note
            // button is made from it).
            EXPECT_EQ(theme->getToggleBtnSelectColor(), color);
            if (c.current) {
                cw::RefPtr<cw::MenuItemToggle> note =
                    GameLogic::createNoteBtn("1", cw::Size(100.f, 100.f), 1.f);
                auto* on = dynamic_cast<cw::MenuItemSprite*>(note->getSubItems()[1].get());
                EXPECT_EQ(on->getNormalImage()->getColor(), color);
            }
        }
        director->popScene();
        step(1);
    }
}

TEST_F(SimpleThemeDIYSceneTest, BoardColoursShowAfterLeaving) {
    const int id = catalogue()->addATheme();
    data()->setThemeId(id);
    cw::RefPtr<SettingScene> settings = SettingScene::create();
    pushAndShow(settings);
    SettingLayer* settingsLayer = settings->getSettingLayer();
    // Keeps the address of the first settings layer from being reused, so the last comparison of
    // this test proves a real rebuild.
    cw::RefPtr<cw::Node> keep(settingsLayer);
    SimpleThemeDIYScene* scene = openEditor(id);
    SimpleThemeDIYLayer* editor = scene->getDIYLayer();
    const int64_t changeTime = data()->getThemeChangeTime();

    changeColor(scene, 17, cw::Color3B(1, 2, 3));  // grid cell
    // Row 17 colours the board cells, which the editor's own widgets don't use: the layer stays
    // and the change time stands still until the editor is left.
    EXPECT_EQ(scene->getDIYLayer(), editor);
    EXPECT_EQ(data()->getThemeChangeTime(), changeTime);

    // Leaving with the back key stores, announces and pops, like the back button.
    catalogue()->getColorThemeDataById(id)->setGridNormalColor(cw::Color3B(4, 5, 6));
    // The colour set just above went straight into the theme object, past the panel and its OK, so
    // the stored string can match below only if back writes the theme.
    int sounds = soundsDuring([&] { backKey(); });
    EXPECT_EQ(sounds, 1);
    EXPECT_NE(data()->getThemeChangeTime(), changeTime);
    EXPECT_EQ(scene->getDIYLayer(), editor);  // not rebuilt on its way out
    EXPECT_EQ(storedTheme(id), catalogue()->getColorThemeDataById(id)->getThemeDataStr());
    // The pop takes effect with the next frame, which is why the editor's layer could still be
    // checked before this step. The settings scene, shown again, then sees the new change time and
    // rebuilds.
    step(1);
    ASSERT_EQ(director->getRunningScene(), settings.get());
    EXPECT_NE(settings->getSettingLayer(), settingsLayer);
}

TEST_F(SimpleThemeDIYSceneTest, TheNameFieldTakesTwelveCharactersOfAnyLanguage) {
    struct Case {
        std::string typed;
        std::string name;
    };
    // The limit counts characters and not bytes: the Japanese text has 13 characters and loses its
    // last, though the 12 that remain take 36 bytes in UTF-8. The Korean one has 5 and passes
    // whole.
    const Case cases[] = {
        {"Sunset over the sea", "Sunset over "},
        {"夕焼けの海と空のテーマです", "夕焼けの海と空のテーマで"},
        {"Морской закат", "Морской зака"},
        {"노을 테마", "노을 테마"},
        {"Été #2", "Été _2"},  // a "#" would split the stored theme string
    };
    const int id = catalogue()->addATheme();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SimpleThemeDIYScene* scene = openEditor(id);
        cw::TextField* field = scene->getDIYLayer()->getNameField();
        tap(field);
        // Typed text is dispatched without naming a field, so it reaches this one only if the tap
        // has attached it.
        ASSERT_TRUE(field->isAttached());
        // Each pass takes one character away. The first case clears the default name and later
        // cases clear the name left by the case before, as they share one theme.
        while (field->getStringLength() > 0) {
            field->deleteBackward();
        }
        // The theme's name follows the field at each edit, before anything is stored.
        EXPECT_EQ(catalogue()->getColorThemeDataById(id)->getThemeName(), "");
        cw::TextField::dispatchTextInput(c.typed);
        EXPECT_EQ(field->getString(), c.name);
        EXPECT_EQ(catalogue()->getColorThemeDataById(id)->getThemeName(), c.name);
        // Only a full field can show that more input is refused; the names of 5 and 6 characters
        // skip this check.
        if (field->getStringLength() == SimpleThemeDIYLayer::NAME_MAX_LENGTH) {
            cw::TextField::dispatchTextInput("x");
            EXPECT_EQ(field->getString(), c.name);
        }
        tap(scene->getDIYLayer()->getBackButton());
        step(1);
        // Dropping the singletons discards the theme held in memory, so the next read has to come
        // from the store. Pointers into the old catalogue must not be used past this point.
        releaseSingletons();  // the name was stored on back
        EXPECT_EQ(catalogue()->getColorThemeDataById(id)->getThemeName(), c.name);
    }
    // An empty name is stored as such.
    SimpleThemeDIYScene* scene = openEditor(id);
    cw::TextField* field = scene->getDIYLayer()->getNameField();
    while (field->getStringLength() > 0) {
        field->deleteBackward();
    }
    scene->getDIYLayer()->onBack();
    step(1);
    releaseSingletons();
    EXPECT_EQ(catalogue()->getColorThemeDataById(id)->getThemeName(), "");
}

TEST_F(SimpleThemeDIYSceneTest, AThemeMadeAndChosenReachesTheGameAndOutlivesARestart) {
    cw::RefPtr<SettingScene> settings = SettingScene::create();
    pushAndShow(settings);
    tap(settings->getSettingLayer()->getThemeButton());
    step(1);
    tap(panelOnScene<ChooseThemePanel>()->getCreateButton());
    step(1);
    auto* editor = dynamic_cast<SimpleThemeDIYScene*>(director->getRunningScene());
    ASSERT_NE(editor, nullptr);
    // The catalogue picks the id when the theme is created, so it is read from the editor and used
    // later to find the theme's row in the chooser.
    const int id = editor->getDIYLayer()->getEditThemeId();
    const cw::Color3B background(250, 240, 200);
    const cw::Color3B buttons(120, 60, 30);
    const cw::Color3B lines(10, 80, 10);
    changeColor(editor, 0, background);
    changeColor(editor, 8, buttons);
    changeColor(editor, 16, lines);
    tap(editor->getDIYLayer()->getBackButton());
    step(1);
    ASSERT_EQ(director->getRunningScene(), settings.get());

    // The settings layer is asked for again at each use, because choosing a theme replaces it.
    tap(settings->getSettingLayer()->getThemeButton());
    step(1);
    tap(panelOnScene<ChooseThemePanel>()->getRow(id).button);
    step(1);
    EXPECT_EQ(data()->getThemeId(), id);
    EXPECT_EQ(settings->getSettingLayer()->getBackgroundLayer()->getColor(), background);
    backKey();
    step(1);

    // Run once before and once after the restart, so the same three colours are compared against
    // the live theme and then against the one loaded from the store.
    auto showGame = [&] {
        cw::RefPtr<GameScene> game = GameScene::create();
        ASSERT_TRUE(game);
        director->replaceScene(game);
        step(1);
        GameLayer* layer = game->getGameLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getBackgroundLayer()->getColor(), background);
        EXPECT_EQ(layer->getNotesButton()->getNormalImage()->getColor(), buttons);
        EXPECT_EQ(layer->getGridPanel()->getBackground()->getColor(), lines);
    };
    showGame();
    // The director is ended and given a frame first, so the running game scene is not left working
    // with singletons that are then released.
    director->end();
    step(1);
    releaseSingletons();  // a new start of the application
    EXPECT_EQ(data()->getThemeId(), id);
    showGame();
}

}  // namespace

// Each row writes its contrast ratio on the swatch; a row below its minimum warns and offers
// the nearest passing colour, and a change of one colour rechecks the rows drawn with it.
TEST_F(SimpleThemeDIYSceneTest, RowsWarnOfLowContrastAndFixIt) {
    const int id = catalogue()->addATheme();
    // The construction colours: white list text on a light cyan row.
    catalogue()->getColorThemeDataById(id)->setColorArray(
        ColorThemeData::create(99)->getColorArray(),
        std::bitset<ColorThemeData::COLOR_COUNT>().set());
    // The edited theme is deliberately not the current one: confirming colours then leaves the
    // editor's layer in place, and the layer pointer below stays good for the whole test.
    data()->setThemeId(0);
    step(1);
    SimpleThemeDIYScene* scene = openEditor(id);
    SimpleThemeDIYLayer* layer = scene->getDIYLayer();
    const int text = 15;  // list item text, white by default
    const int back = 14;  // list item background (52, 208, 206)
    const int info = 3;   // screen text, black on white
    // Contrast is (lighter + 0.05) / (darker + 0.05) on relative luminance: black on white is 1.05
    // / 0.05 = 21.
    EXPECT_EQ(layer->getRatioLabel(info)->getString(), "21.0:1");
    EXPECT_FALSE(layer->getFixButton(info)->isVisible());
    // White on (52, 208, 206), whose luminance is about 0.503, gives 1.05 / 0.553 = 1.9. The
    // leading mark shows that the row is below its minimum.
    EXPECT_EQ(layer->getRatioLabel(text)->getString(), "!1.9:1");
    EXPECT_TRUE(layer->getFixButton(text)->isVisible());
    // Written in the colour it is drawn on.
    EXPECT_EQ(layer->getRatioLabel(text)->getTextColor(), cw::Color4B(52, 208, 206, 255));

    scrollToRow(layer, text);
    tap(layer->getFixButton(text));
    step(1);
    ColorThemeData* theme = catalogue()->getColorThemeDataById(id).get();
    const cw::Color3B fixed = colorOfRow(*theme, text);
    // The fix moves the text's own colour and leaves the row behind it alone. It has to reach 4.5
    // and stop soon after, so the user's colour changes as little as possible.
    EXPECT_GE(ColorContrast::ratio(fixed, colorOfRow(*theme, back)), 4.5);
    EXPECT_LT(ColorContrast::ratio(fixed, colorOfRow(*theme, back)),
              5.5);  // no further than needed
    EXPECT_EQ(storedTheme(id), theme->getThemeDataStr());
    EXPECT_EQ(layer->getSwatch(text)->getColor(), fixed);
    EXPECT_FALSE(layer->getFixButton(text)->isVisible());
    // A leading 4 covers two things: the warning mark is gone and the shown ratio is still below
    // 5.
    EXPECT_EQ(layer->getRatioLabel(text)->getString().front(), '4');

    // A background as dark as the fixed text: both rows warn again.
    changeColor(scene, back, cw::Color3B(fixed.r, fixed.g, fixed.b));
    // Only the background row was edited, yet the text row must warn as well, since its ratio is
    // measured against that background. Two equal colours give the lowest possible ratio, 1.0.
    EXPECT_TRUE(layer->getFixButton(text)->isVisible());
    EXPECT_TRUE(layer->getFixButton(back)->isVisible());
    EXPECT_EQ(layer->getRatioLabel(back)->getString(), "!1.0:1");
}

TEST_F(SimpleThemeDIYSceneTest, PreviewBoardShowsTheEditedThemeAndFollowsItsColours) {
    data()->setThemeId(0);
    step(1);
    const int id = catalogue()->addATheme();
    // Edited: theme 1's colours, while theme 0 stays current.
    ColorThemeData* theme = catalogue()->getColorThemeDataById(id).get();
    theme->setColorArray(catalogue()->getColorThemeDataById(1)->getColorArray(),
                         std::bitset<ColorThemeData::COLOR_COUNT>().set());
    SimpleThemeDIYScene* scene = openEditor(id);
    // Theme 0 stays current, so the changes below don't replace the layer and this board can be
    // followed to the end of the test.
    ThemePreviewBoard* board = scene->getDIYLayer()->getPreviewBoard();
    ASSERT_NE(board, nullptr);

    auto expectBoardIn = [&](const ColorThemeData& t) {
        EXPECT_EQ(board->getBackground()->getColor(), t.getGridPanelBgColor());
        for (int i = 0; i < ThemePreviewBoard::CELL_COUNT; ++i) {
            SCOPED_TRACE(testing::Message() << "cell " << i);
            const ThemePreviewBoard::Cell& c = ThemePreviewBoard::cells()[static_cast<size_t>(i)];
            // A number of 0 marks a cell without a digit, which has no digit colour to compare.
            // Given digits and entries are drawn in different colours.
            if (c.num > 0) {
                EXPECT_EQ(board->getDigit(i)->getTextColor(),
                          c.given ? t.getGridNumFontColor() : t.getGridEntryFontColor());
            }
            for (int n = 1; n <= 9; ++n) {
                // A null here means that the cell has no such note, and it is passed over.
                if (cw::Label* note = board->getNote(i, n)) {
                    EXPECT_EQ(note->getTextColor(), t.getGridNoteNumColor());
                }
            }
        }
    };
    expectBoardIn(*theme);
    // Each look the board has, in the edited theme's colour.
    using L = ThemePreviewBoard::Look;
    auto firstCell = [](L look, bool given) {
        for (int i = 0; i < ThemePreviewBoard::CELL_COUNT; ++i) {
            const ThemePreviewBoard::Cell& c = ThemePreviewBoard::cells()[static_cast<size_t>(i)];
            if (c.look == look && c.given == given) {
                return i;
            }
        }
        return -1;
    };
    struct Look {
        L look;
        bool given;
        int row;  // the editor row of its colour
    };
    // Conflict appears twice because a given cell and an entry take their conflict colour from
    // different rows, 21 and 22.
    const Look looks[] = {{L::NORMAL, true, 17},    {L::SELECT, false, 18},
                          {L::SAME_NUM, false, 19}, {L::SAME_AREA, true, 20},
                          {L::CONFLICT, true, 21},  {L::CONFLICT, false, 22}};
    for (const Look& l : looks) {
        const int cell = firstCell(l.look, l.given);
        // Stops at -1, before it is used as an index. The later lookups of the selected cell have
        // no check of their own and rely on this loop having found one.
        ASSERT_GE(cell, 0) << l.row;
        EXPECT_EQ(board->getCellBackground(cell)->getColor(), colorOfRow(*theme, l.row)) << l.row;
    }

    // While the panel is open the board follows the sliders; nothing is stored, and
    // closing without OK puts the board back.
    const int selected = firstCell(L::SELECT, false);
    const std::string storedBefore = storedTheme(id);
    scrollToRow(scene->getDIYLayer(), 18);
    tap(scene->getDIYLayer()->getAdjustButton(18));
    step(1);
    ColorAdjustPanel* panel = panelOnScene<ColorAdjustPanel>();
    ASSERT_NE(panel, nullptr);
    tap(panel->getAddButton(0));
    // Read after the tap, yet still the original colour, because the panel's buttons don't write
    // to the theme.
    const cw::Color3B before = colorOfRow(*theme, 18);
    const cw::Color3B moved(static_cast<uint8_t>(before.r + 1), before.g, before.b);
    // At 255 the red could not rise, and adding 1 in eight bits would wrap to 0, so the expected
    // colour above would be wrong.
    ASSERT_NE(before.r, 255);
    EXPECT_EQ(board->getCellBackground(selected)->getColor(), moved);
    panel->setColorData(1, 2, 3);
    EXPECT_EQ(board->getCellBackground(selected)->getColor(), cw::Color3B(1, 2, 3));
    EXPECT_EQ(colorOfRow(*theme, 18), before);
    tap(panel->getCloseButton());
    step(1);
    // The board was showing (1, 2, 3) a moment ago; closing must bring back the theme's colour,
    // not the last one previewed.
    EXPECT_EQ(board->getCellBackground(selected)->getColor(), before);
    EXPECT_EQ(storedTheme(id), storedBefore);

    // Confirmed colours show at once; the entries' colour follows the selection's.
    const cw::Color4B entryBefore = theme->getGridEntryFontColor();
    changeColor(scene, 18, cw::Color3B(250, 240, 120));
    changeColor(scene, 23, cw::Color3B(10, 200, 30));
    changeColor(scene, 25, cw::Color3B(200, 0, 200));
    EXPECT_EQ(board->getCellBackground(firstCell(L::SELECT, false))->getColor(),
              cw::Color3B(250, 240, 120));
    // None of the three edited rows is the entries' own: their colour is worked out from the
    // others, so it is expected to differ from the copy taken before.
    EXPECT_NE(theme->getGridEntryFontColor(), entryBefore);
    EXPECT_EQ(theme->getGridNumFontColor(), cw::Color4B(10, 200, 30, 255));
    // Repeats the full comparison, so digits, entries and notes are checked against the theme as
    // it stands after the three changes.
    expectBoardIn(*theme);
    // The current theme is not what the board shows.
    EXPECT_NE(catalogue()->getColorThemeDataById(0)->getGridNumFontColor(),
              cw::Color4B(10, 200, 30, 255));
}

namespace {

// The editor offers a colour exactly when something paints it: titles are drawn in the text
// colour of what they stand on, so their four colours have no line; a theme string still
// keeps their fields as they were.
TEST_F(SimpleThemeDIYSceneTest, EditorRowsAreTheColoursThatArePainted) {
    const int id = catalogue()->addATheme();
    SimpleThemeDIYLayer* layer = openEditor(id)->getDIYLayer();
    const std::set<std::string> dead = {"layer_title_color", "layer_title_outline_color",
                                        "panel_title_color", "panel_title_outline_color"};
    std::set<std::string> shownTexts;
    std::function<void(cw::Node*)> walk = [&](cw::Node* node) {
        if (auto* label = dynamic_cast<cw::Label*>(node)) {
            shownTexts.insert(label->getString());
        }
        for (const auto& child : node->getChildren()) {
            walk(child.get());
        }
    };
    walk(layer);
    for (const std::string& key : dead) {
        EXPECT_EQ(shownTexts.count(text(key)), 0u) << key;
    }
    int painted = 0;
    for (int row = 0; row < SimpleThemeDIYLayer::COLOR_ROW_COUNT; ++row) {
        const bool has = layer->getSwatch(row) != nullptr && layer->getAdjustButton(row) != nullptr;
        EXPECT_EQ(has, SimpleThemeDIYLayer::isPaintedRow(row)) << row;
        painted += has ? 1 : 0;
    }
    EXPECT_EQ(painted, SimpleThemeDIYLayer::COLOR_ROW_COUNT - 4);

    // A theme's title fields go through the editor untouched.
    ColorThemeData* theme = catalogue()->getColorThemeDataById(id).get();
    const cw::Color4B title = theme->getLayerTitleFontColor();
    changeColor(openEditor(id), 0, cw::Color3B(1, 2, 3));
    EXPECT_EQ(catalogue()->getColorThemeDataById(id)->getLayerTitleFontColor(), title);
}

}  // namespace

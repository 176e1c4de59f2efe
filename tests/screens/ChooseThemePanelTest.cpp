// The theme chooser: its bands for a part-full and a full catalogue, choosing, deleting,
// creating and editing, and the back key. The panel is opened over the settings screen,
// as the game does.
#include "ThemeScreenFixture.h"
#include "screens/SettingScene.h"
#include "screens/SimpleThemeDIYScene.h"
#include "theme/ChooseThemePanel.h"

namespace {

// Each test starts on a pushed settings screen and reaches the chooser through that screen's own
// theme button. What a tap did is then read back from three sides: the panels on the scene, the
// theme catalogue and the stored game data. Theme-change announcements are counted on request by a
// listener.
class ChooseThemePanelTest : public ThemeScreenFixture {
protected:
    void SetUp() override {
        ThemeScreenFixture::SetUp();
        settings = SettingScene::create();
        pushAndShow(settings);
    }

    ChooseThemePanel* openChooser() {
        // The layer is asked for its button at each call, not remembered, since the settings
        // screen may replace its layer when the theme changes. The result is null if no panel
        // appeared, so callers assert on it.
        tap(settings->getSettingLayer()->getThemeButton());
        step(1);
        return panelOnScene<ChooseThemePanel>();
    }

    // Counts theme-change announcements.
    int themeChanges() const { return changes_; }
    // Starts from 0; announcements made before this call are not counted.
    void countThemeChanges() { watcher_ = Watcher::create(this); }

    cw::RefPtr<SettingScene> settings;

private:
    class Watcher : public cw::Node, public ZnDataChangeListener {
    public:
        static cw::RefPtr<Watcher> create(ChooseThemePanelTest* owner) {
            auto w = cw::makeRef<Watcher>();
            w->owner_ = owner;
            // Registered by plain pointer, so the fixture's watcher_ has to hold the object for as
            // long as data changes are sent.
            GameData::getInstance()->addAListener(w.get());
            owner->changes_ = 0;
            return w;
        }
        void dataChangedHandle(int code) override {
            // Other kinds of data change reach this handler too and add nothing.
            owner_->changes_ += code == DATA_CHANGE_CODE_THEME ? 1 : 0;
        }

    private:
        ChooseThemePanelTest* owner_ = nullptr;
    };
    cw::RefPtr<Watcher> watcher_;
    int changes_ = 0;
};

TEST_F(ChooseThemePanelTest, BandsRowsAndIconsFollowTheCatalogue) {
    struct Case {
        int playerThemes;
        float bands;  // without the create band, a quarter band of margin below the list
        bool createBand;
    };
    // Rows are the 5 built-in themes plus the player's. With the create band, two bands come on
    // top: 5 + 2 = 7 and 8 + 2 = 10. When full, one band and the quarter margin do: 10 + 1.25 =
    // 11.25.
    for (const Case& c : {Case{0, 7.f, true}, Case{3, 10.f, true}, Case{5, 11.25f, false}}) {
        SCOPED_TRACE(c.playerThemes);
        // Themes are only added, from 5 to 8 to 10, so the cases must stay in rising order.
        while (catalogue()->getThemeDataCount() < 5 + c.playerThemes) {
            catalogue()->addATheme();
        }
        ChooseThemePanel* panel = openChooser();
        ASSERT_NE(panel, nullptr);
        // A band is 12 percent of the visible width: 120 for a width of 1000.
        const float h = 0.12f * director->getVisibleSize().width;
        EXPECT_FLOAT_EQ(panel->getBandHeight(), h);
        EXPECT_NEAR(panel->getBox()->getContentSize().height, c.bands * h, 0.01f);
        EXPECT_EQ(panel->getCreateButton() != nullptr, c.createBand);

        std::vector<int> expectedIds = {0, 1, 2, 3, 4};
        for (int k = 0; k < c.playerThemes; ++k) {
            // Ids of the player's themes run on from 1005, so three of them are 1005, 1006 and
            // 1007.
            expectedIds.push_back(1005 + k);
        }
        EXPECT_EQ(panel->getRowThemeIds(), expectedIds);
        // Higher than any row, so the first comparison passes.
        float lastY = 1e9f;
        for (int id : expectedIds) {
            const ChooseThemePanel::Row row = panel->getRow(id);
            ASSERT_NE(row.button, nullptr);
            EXPECT_LT(row.button->getPositionY(), lastY);  // top to bottom in sort order
            lastY = row.button->getPositionY();
            // Ids 0 to 4 are built in: their edit and delete buttons are there but disabled.
            EXPECT_EQ(row.edit->isEnabled(), id > 4);
            EXPECT_EQ(row.remove->isEnabled(), id > 4);
            // Index 1 is the marked state; theme 0 is current throughout, so no other row may show
            // it.
            EXPECT_EQ(row.radio->getSelectedIndex(), id == 0 ? 1u : 0u);
        }
        // The panel must be gone before the next case, which taps the theme button beneath it.
        tap(panel->getCloseButton());
        step(1);
        EXPECT_EQ(countOnScene<ChooseThemePanel>(), 0);
    }
}

TEST_F(ChooseThemePanelTest, ChoosingATheme) {
    countThemeChanges();
    SettingLayer* before = settings->getSettingLayer();

    // The current theme: the panel closes and nothing is announced.
    ChooseThemePanel* panel = openChooser();
    ASSERT_NE(panel, nullptr);
    tap(panel->getRow(0).button);
    step(1);
    EXPECT_EQ(countOnScene<ChooseThemePanel>(), 0);
    EXPECT_EQ(themeChanges(), 0);
    // The same layer object as before shows that the settings screen was not rebuilt.
    EXPECT_EQ(settings->getSettingLayer(), before);

    // Another theme becomes current, is stored and announced once.
    panel = openChooser();
    ASSERT_NE(panel, nullptr);
    tap(panel->getRow(3).button);
    step(1);
    EXPECT_EQ(countOnScene<ChooseThemePanel>(), 0);
    EXPECT_EQ(data()->getThemeId(), 3);
    EXPECT_EQ(themeChanges(), 1);
    // With the singletons dropped, data() has to load the theme again, so the repeated check reads
    // the stored choice and not the one in memory.
    releaseSingletons();
    EXPECT_EQ(data()->getThemeId(), 3);
}

TEST_F(ChooseThemePanelTest, DeletingTheCurrentPlayerThemeMakesThemeZeroCurrent) {
    // Five player themes fill the catalogue, which is why the create button is missing below and
    // back after one deletion.
    for (int i = 0; i < 5; ++i) {
        catalogue()->addATheme();
    }
    data()->setThemeId(1007);
    step(1);
    ChooseThemePanel* panel = openChooser();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getCreateButton(), nullptr);
    tap(panel->getRow(1007).remove);
    step(1);

    EXPECT_EQ(data()->getThemeId(), 0);
    EXPECT_EQ(catalogue()->getColorThemeDataById(1007), nullptr);
    EXPECT_EQ(storedTheme(1007), "");
    // A fresh panel in place of the old one: theme 0 marked, the create band back.
    ASSERT_EQ(countOnScene<ChooseThemePanel>(), 1);
    ChooseThemePanel* fresh = panelOnScene<ChooseThemePanel>();
    // The old pointer serves for comparing addresses and must not be followed any more.
    EXPECT_NE(fresh, panel);
    // Ten themes less the deleted one.
    EXPECT_EQ(fresh->getRowThemeIds().size(), 9u);
    EXPECT_EQ(fresh->getRow(0).radio->getSelectedIndex(), 1u);
    EXPECT_NE(fresh->getCreateButton(), nullptr);

    // Deleting a theme that is not current leaves the current one alone.
    data()->setThemeId(1005);
    step(1);
    tap(fresh->getRow(1006).remove);
    step(1);
    EXPECT_EQ(data()->getThemeId(), 1005);
    // Deleting puts up another panel again, so it is looked up anew instead of going through
    // `fresh`; 9 rows less one leaves 8.
    EXPECT_EQ(panelOnScene<ChooseThemePanel>()->getRowThemeIds().size(), 8u);
}

TEST_F(ChooseThemePanelTest, CreateAndEditOpenTheEditor) {
    ChooseThemePanel* panel = openChooser();
    ASSERT_NE(panel, nullptr);
    tap(panel->getCreateButton());
    step(1);
    EXPECT_EQ(catalogue()->getThemeDataCount(), 6);
    // The new theme is in storage as soon as it is created, before anything is done in the editor.
    EXPECT_NE(storedTheme(1005), "");
    auto* editor = dynamic_cast<SimpleThemeDIYScene*>(director->getRunningScene());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getDIYLayer()->getEditThemeId(), 1005);
    EXPECT_EQ(data()->getThemeId(), 0);  // making a theme does not choose it

    // Back to the settings screen, so that the same theme can be opened a second time, now through
    // its edit button.
    director->popScene();
    step(1);
    panel = openChooser();
    ASSERT_NE(panel, nullptr);
    tap(panel->getRow(1005).edit);
    step(1);
    editor = dynamic_cast<SimpleThemeDIYScene*>(director->getRunningScene());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getDIYLayer()->getEditThemeId(), 1005);
    // The editor, the settings screen and the scene below it: editing adds one scene and replaces
    // none.
    EXPECT_EQ(director->getSceneCount(), 3u);
}

TEST_F(ChooseThemePanelTest, BackKeyClosesWithoutSoundOrChange) {
    countThemeChanges();
    ChooseThemePanel* panel = openChooser();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(soundsDuring([&] { backKey(); }), 0);
    step(1);
    EXPECT_EQ(countOnScene<ChooseThemePanel>(), 0);
    EXPECT_EQ(themeChanges(), 0);
    // The settings screen is still there: the key went to the panel only.
    EXPECT_EQ(director->getRunningScene(), settings.get());
}

TEST_F(ChooseThemePanelTest, TouchesOutsideTheBoxDoNothing) {
    ChooseThemePanel* panel = openChooser();
    ASSERT_NE(panel, nullptr);
    // The back button of the settings screen lies outside the box.
    tap(settings->getSettingLayer()->getBackButton());
    step(1);
    EXPECT_EQ(director->getRunningScene(), settings.get());
    // The same pointer means that the panel was neither closed nor built again by the tap.
    EXPECT_EQ(panelOnScene<ChooseThemePanel>(), panel);
}

TEST_F(ChooseThemePanelTest, ManyThemesStayOnTheWindowAndScroll) {
    struct Case {
        int width;
        int height;
        int playerThemes;
    };
    // A tall window and two 4:3 ones. At 900 by 1200 both forms are tried: 4 player themes keep
    // the create band, 5 do without it.
    const Case cases[] = {{540, 1170, 5}, {900, 1200, 4}, {900, 1200, 5}, {768, 1024, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " +" +
                     std::to_string(c.playerThemes));
        open(c.width, c.height);
        // Emptied to the built-in themes first, because the count can also fall from one case to
        // the next and the ids are expected to begin at 1005 again.
        while (catalogue()->getThemeDataCount() > 5) {
            catalogue()->removeThemeById(catalogue()->getAllThemeData().back()->getThemeId());
        }
        while (catalogue()->getThemeDataCount() < 5 + c.playerThemes) {
            catalogue()->addATheme();
        }
        // With 5 player themes the last id is 1009. Being the bottom row and the current theme, it
        // is in view only if the list opens scrolled to it.
        const int last = 1004 + c.playerThemes;
        data()->setThemeId(last);
        settings = SettingScene::create();
        pushAndShow(settings);
        ChooseThemePanel* panel = openChooser();
        ASSERT_NE(panel, nullptr);

        const cw::Rect window(cw::Vec2::ZERO, director->getVisibleSize());
        auto onWindow = [&](const cw::Node* node) {
            const cw::Rect r = node->getWorldBoundingBox();
            return r.getMinX() >= 0.f && r.getMinY() >= 0.f && r.getMaxX() <= window.getMaxX() &&
                   r.getMaxY() <= window.getMaxY();
        };
        EXPECT_TRUE(onWindow(panel->getBox()));
        EXPECT_TRUE(onWindow(panel->getCloseButton()));
        if (panel->getCreateButton() != nullptr) {
            EXPECT_TRUE(onWindow(panel->getCreateButton()));
        }
        // The current theme's row is in view, and after scrolling to the top so is the first.
        const cw::Rect view = panel->getListView()->getWorldBoundingBox();
        // The list's lower edge, where a row is cut, stays off the box's rounded bottom.
        EXPECT_GT(view.getMinY(),
                  panel->getBox()->getWorldBoundingBox().getMinY() + 0.02f * window.size.width);
        // The list's frame stays put while its rows move, so `view` is measured once and the row
        // at each call. The whole height of the row must fit, not just its centre.
        auto inView = [&](int id) {
            const cw::Rect r = panel->getRow(id).button->getWorldBoundingBox();
            return r.getMinY() >= view.getMinY() && r.getMaxY() <= view.getMaxY();
        };
        EXPECT_TRUE(inView(last));
        panel->getListView()->jumpToTop();
        EXPECT_TRUE(inView(0));
        // Tapped where scrolling has brought it, so touches must follow the moved rows.
        tap(panel->getRow(0).button);
        step(1);
        EXPECT_EQ(data()->getThemeId(), 0);
        EXPECT_EQ(countOnScene<ChooseThemePanel>(), 0);
        // Takes this case's settings screen off the stack before the next case makes its own.
        director->popScene();
        step(1);
    }
}

}  // namespace

/*
 * Checks how the theme manager fills itself from the store, hands out ids and sort indexes, and
 * writes themes back. Manager and game data are singletons, so a test that plants stored strings
 * must write and flush them before it first asks for the manager. A call to restart() stands for
 * closing and reopening the program: what was saved comes back, and the manager has to be fetched
 * again. Order is compared as a plain list of ids, because player themes, numbered from 1005, can
 * sort in between the built-in themes 0 to 4.
 */
#include <gtest/gtest.h>

#include "DataTestEnv.h"
#include "HeldLock.h"
#include "data/GameData.h"
#include "kit/ColorThemeManager.h"

namespace {

// Must match the key the manager itself uses, since tests plant strings under it and read back
// what the manager wrote. Id 1006 gives the prefix followed by 1006.
std::string themeKey(int id) { return "dajkhfdhjkfaeluehjthemresme_" + std::to_string(id); }

// Keeps the manager's own order and does no sorting, so one comparison checks both which themes
// exist and how they are listed.
std::vector<int> listedIds() {
    std::vector<int> ids;
    for (const auto& theme : ColorThemeManager::getInstance()->getAllThemeData()) {
        ids.push_back(theme->getThemeId());
    }
    return ids;
}

class ColorThemeManagerTest : public DataTestEnv {};

TEST_F(ColorThemeManagerTest, EmptyStoreHoldsTheBuiltinThemes) {
    ColorThemeManager* themes = ColorThemeManager::getInstance();
    EXPECT_EQ(themes->getThemeDataCount(), 5);
    EXPECT_EQ(listedIds(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (int id = 0; id < 5; ++id) {
        EXPECT_EQ(themes->getColorThemeDataById(id)->getSortIndex(), id);
    }
    EXPECT_EQ(themes->getCurThemeData()->getThemeId(), 0);
    EXPECT_FALSE(themes->getColorThemeDataById(1005));
}

TEST_F(ColorThemeManagerTest, AddRemoveAndReuseOfIds) {
    ColorThemeManager* themes = ColorThemeManager::getInstance();
    EXPECT_EQ(themes->addATheme(), 1005);
    EXPECT_EQ(themes->addATheme(), 1006);
    EXPECT_EQ(themes->addATheme(), 1007);
    // New themes count on from 5, so the three added here get sort indexes 6, 7 and 8.
    EXPECT_EQ(themes->getColorThemeDataById(1007)->getSortIndex(), 8);
    EXPECT_EQ(listedIds(), (std::vector<int>{0, 1, 2, 3, 4, 1005, 1006, 1007}));
    // A new theme copies the colours of the current one (theme 0 here).
    EXPECT_EQ(themes->getColorThemeDataById(1005)->getColorArray(),
              themes->getColorThemeDataById(0)->getColorArray());
    EXPECT_NE(store()->getStringForKey(themeKey(1006), ""), "");

    themes->removeThemeById(1006);
    // Removal overwrites the stored string with an empty one. The fallback "?" tells that apart
    // from a key that was never written.
    EXPECT_EQ(store()->getStringForKey(themeKey(1006), "?"), "");
    themes->removeThemeById(1006);  // not there any more
    EXPECT_EQ(themes->addATheme(), 1006);
    // The lowest free id is used again, but the sort index is not: the new 1006 takes 9 instead of
    // its former 7, and so lists after 1007, which holds 8.
    EXPECT_EQ(themes->getColorThemeDataById(1006)->getSortIndex(), 9);
    EXPECT_EQ(listedIds(), (std::vector<int>{0, 1, 2, 3, 4, 1005, 1007, 1006}));

    EXPECT_EQ(themes->addATheme(), 1008);
    EXPECT_EQ(themes->addATheme(), 1009);
    // The successful adds have already been written out. This has to hold before the probe, or the
    // count of 1 below would prove nothing.
    EXPECT_EQ(store()->pendingCount(), 0u);
    store()->setStringForKey("probe", "x");  // one pending change, to see that none is added
    // With five built-in and five player themes every slot from 1005 to 1009 is taken, so the add
    // is refused with -1. It neither queues a change nor flushes the probe.
    EXPECT_EQ(themes->addATheme(), -1);
    EXPECT_EQ(themes->getThemeDataCount(), 10);
    EXPECT_EQ(store()->pendingCount(), 1u);

    // After a restart: the stored themes come back, the removed and re-made one too, and
    // the next theme still sorts last.
    themes->removeThemeById(1008);
    restart();
    themes = ColorThemeManager::getInstance();
    EXPECT_EQ(listedIds(), (std::vector<int>{0, 1, 2, 3, 4, 1005, 1007, 1006, 1009}));
    EXPECT_EQ(themes->addATheme(), 1008);
    // The largest stored index after the restart is 11, held by 1009, so the next is 12. The gap
    // left by the removed 1008, which had 10, is not filled.
    EXPECT_EQ(themes->getColorThemeDataById(1008)->getSortIndex(), 12);
}

TEST_F(ColorThemeManagerTest, RemovingTheCurrentThemeFallsBackToTheme0) {
    ColorThemeManager* themes = ColorThemeManager::getInstance();
    int first = themes->addATheme();
    int second = themes->addATheme();
    GameData::getInstance()->setThemeId(second);
    EXPECT_EQ(themes->getCurThemeData()->getThemeId(), second);

    themes->removeThemeById(first);
    // Only removing the theme in use changes the selection; removing another one leaves it alone.
    EXPECT_EQ(GameData::getInstance()->getThemeId(), second);
    themes->removeThemeById(second);
    EXPECT_EQ(GameData::getInstance()->getThemeId(), 0);
    // The fallback reaches the store as well as memory, so a later start does not ask for the
    // removed theme.
    EXPECT_EQ(store()->getIntegerForKey("thedafmedinaddtedax32", -1), 0);
    EXPECT_EQ(themes->getCurThemeData()->getThemeId(), 0);

    // An id that names no theme: any listed theme serves, always the same one.
    GameData::getInstance()->setThemeId(77);
    EXPECT_EQ(themes->getCurThemeData()->getThemeId(), 0);
    for (int id = 0; id < 5; ++id) {
        themes->removeThemeById(id);
    }
    EXPECT_EQ(themes->getThemeDataCount(), 0);
    // Built-in themes can be removed too, but even with an empty list callers still get a theme
    // object and not null.
    EXPECT_TRUE(themes->getCurThemeData());
}

TEST_F(ColorThemeManagerTest, StoredStringsAreFiledByTheirOwnId) {
    auto edited = ColorThemeData::create(1006);
    edited->setThemeName("Mine");
    edited->setSortIndex(3);
    edited->setGridNormalColor(cw::Color3B(1, 2, 3));
    auto moved = ColorThemeData::create(2);
    moved->setSortIndex(40);
    moved->setPanelBgColor(cw::Color3B(9, 9, 9));

    // The id inside the string wins over the id in the key: this one is written under 1005 and
    // turns up as 1006, leaving 1005 free.
    store()->setStringForKey(themeKey(1005), edited->getThemeDataStr());  // filed as 1006
    store()->setStringForKey(themeKey(2), moved->getThemeDataStr());
    store()->setStringForKey(themeKey(3), "broken#1-2-3#4-5-6");  // damaged
    store()->setStringForKey(themeKey(1009), "x");                // damaged
    store()->flush();

    ColorThemeManager* themes = ColorThemeManager::getInstance();
    EXPECT_EQ(countLog("theme string under dajkhfdhjkfaeluehjthemresme_3 is damaged"), 1);
    EXPECT_EQ(countLog("theme string under dajkhfdhjkfaeluehjthemresme_1009 is damaged"), 1);
    // Theme 3 is missing for this run; a plain copy of theme 0 stands for theme 0.
    EXPECT_FALSE(themes->getColorThemeDataById(3));
    EXPECT_FALSE(themes->getColorThemeDataById(1005));
    auto mine = themes->getColorThemeDataById(1006);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->getThemeName(), "Mine");
    EXPECT_EQ(mine->getGridNormalColor(), cw::Color3B(1, 2, 3));
    EXPECT_EQ(themes->getColorThemeDataById(2)->getPanelBgColor(), cw::Color3B(9, 9, 9));
    EXPECT_EQ(themes->getColorThemeDataById(0)->getSortIndex(), 0);
    // Listed by sort index: 1006 carries 3, theme 2 now 40.
    EXPECT_EQ(listedIds(), (std::vector<int>{0, 1, 1006, 4, 2}));
    // The stored values are left as they were.
    EXPECT_EQ(store()->getStringForKey(themeKey(3), ""), "broken#1-2-3#4-5-6");
    // The largest sort index read is 3 from a player key, so 5 still leads.
    EXPECT_EQ(themes->addATheme(), 1005);
    // Theme 2 was read with index 40, but a built-in theme does not push the counter up. Counting
    // it would give 41 here.
    EXPECT_EQ(themes->getColorThemeDataById(1005)->getSortIndex(), 6);
}

TEST_F(ColorThemeManagerTest, EqualSortIndexesListById) {
    ColorThemeManager* themes = ColorThemeManager::getInstance();
    themes->addATheme();
    themes->addATheme();
    themes->getColorThemeDataById(1006)->setSortIndex(1);
    themes->getColorThemeDataById(1005)->setSortIndex(1);
    themes->getColorThemeDataById(3)->setSortIndex(1);
    // Themes 1, 3, 1005 and 1006 now share index 1 and are ordered by id, whatever order the
    // indexes were set in. Themes 2 and 4 follow with their own 2 and 4.
    EXPECT_EQ(listedIds(), (std::vector<int>{0, 1, 3, 1005, 1006, 2, 4}));
    themes->saveDIYTheme();
    restart();
    // saveDIYTheme wrote the player themes only, so 1005 and 1006 keep index 1 while theme 3 is
    // back at 3.
    EXPECT_EQ(listedIds(), (std::vector<int>{0, 1, 1005, 1006, 2, 3, 4}));
}

TEST_F(ColorThemeManagerTest, StoreReadLateKeepsStoredThemesAndAddsThisRunsOnes) {
    ColorThemeManager* themes = ColorThemeManager::getInstance();
    ASSERT_EQ(themes->addATheme(), 1005);
    themes->getColorThemeDataById(1005)->setThemeName("Stored");
    themes->saveColorThemeData(1005);
    const std::string path = store()->getDatabasePath();
    restart();

    // The lock has to be held before the manager is first asked for after the restart; otherwise
    // the stored theme would be read straight away.
    HeldLock lock(path);
    ASSERT_TRUE(lock.locked());
    themes = ColorThemeManager::getInstance();
    ASSERT_FALSE(GameData::getInstance()->isStoreRead());
    // Filled from defaults: the stored theme is not known, its slot looks free.
    EXPECT_EQ(themes->addATheme(), 1005);
    themes->getColorThemeDataById(1005)->setThemeName("Made now");
    GameData::getInstance()->setThemeId(1005);

    lock.release();
    // Catching up merges two themes that both claim 1005. The stored one keeps the id, this run's
    // one moves to 1006, and the selected theme id follows it there.
    ASSERT_TRUE(GameData::getInstance()->retryStore());
    themes = ColorThemeManager::getInstance();
    themes->saveDIYTheme();
    // The same checks run twice: first on the merged state in memory, then on what a fresh start
    // reads back.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "caught up" : "after a restart");
        themes = ColorThemeManager::getInstance();
        ASSERT_TRUE(themes->getColorThemeDataById(1005));
        EXPECT_EQ(themes->getColorThemeDataById(1005)->getThemeName(), "Stored");
        ASSERT_TRUE(themes->getColorThemeDataById(1006));
        EXPECT_EQ(themes->getColorThemeDataById(1006)->getThemeName(), "Made now");
        EXPECT_EQ(GameData::getInstance()->getThemeId(), 1006);
        EXPECT_EQ(listedIds(), (std::vector<int>{0, 1, 2, 3, 4, 1005, 1006}));
        restart();
    }
}

}  // namespace

TEST_F(ColorThemeManagerTest, NewThemeIsACopyOfTheCurrentOne) {
    ColorThemeManager* themes = ColorThemeManager::getInstance();
    GameData::getInstance()->setThemeId(3);
    const cw::RefPtr<ColorThemeData> current = themes->getColorThemeDataById(3);
    // Held by value, so it still shows the old colours if an edit to the copy were to reach the
    // current theme.
    const ColorThemeData::ColorArray before = current->getColorArray();
    const int id = themes->addATheme();
    ASSERT_EQ(id, 1005);
    cw::RefPtr<ColorThemeData> made = themes->getColorThemeDataById(id);
    EXPECT_EQ(made->getColorArray(), before);
    // Two colours that differ show that the copy carries separate values and is not filled with a
    // single one.
    EXPECT_NE(made->getLayerBgColor(), made->getLayerTitleFontColor());
    EXPECT_EQ(made->getThemeId(), 1005);
    EXPECT_EQ(made->getSortIndex(), 6);

    // A copy, not the same record: editing it leaves the current theme alone, and the
    // copied colours are what is stored.
    made->setGridNormalColor(cw::Color3B(1, 2, 3));
    EXPECT_EQ(current->getColorArray(), before);
    themes->saveColorThemeData(id);
    restart();
    EXPECT_EQ(ColorThemeManager::getInstance()->getColorThemeDataById(id)->getGridNormalColor(),
              cw::Color3B(1, 2, 3));
    // Entry 8 of the colour array is the normal button colour. It was not edited, so it must come
    // back as copied from theme 3.
    EXPECT_EQ(ColorThemeManager::getInstance()->getColorThemeDataById(id)->getBtnNorColor(),
              before[8]);
}

/*
 * Checks how GameData loads the player's progress and settings from the key-value store, changes
 * them and writes them back. A test usually seeds the store, restarts, takes a new GameData, acts
 * on it, and then looks at its getters, at the raw keys and at the values after another restart.
 * Raw keys are spelled out because players' stores already hold them. Some tests hold a lock on
 * the database or write to it through their own SQLite connection, to see how one run's progress
 * is merged with what is stored. Listeners share one call list, so the order of notifications
 * across them can be compared.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <utility>

#include "DataTestEnv.h"
#include "HeldLock.h"
#include "data/GameData.h"
#include "data/Setting.h"
#include "engine/base/Clock.h"

namespace {

using Calls = std::vector<std::pair<std::string, int>>;

// Appends its name and the received code to a list that several listeners can share. It is
// reference counted, and GameData keeps a reference while it is listed, so a listener can outlive
// the test's own handle. The list is not owned: a listener has to be removed, or GameData
// released, before that list goes away.
class RecordingListener : public cw::Ref, public ZnDataChangeListener {
public:
    RecordingListener(std::string name, Calls* calls) : name_(std::move(name)), calls_(calls) {}
    void dataChangedHandle(int code) override {
        // Recorded before the hook runs, so a notification sent from inside the hook appears after
        // the one that caused it.
        calls_->emplace_back(name_, code);
        // The hook is optional, and calling an empty std::function throws.
        if (onCall) {
            onCall(code);
        }
    }
    std::function<void(int)> onCall;

private:
    std::string name_;
    Calls* calls_;
};

class PlayerDataStoreTest : public DataTestEnv {
protected:
    // A store that has been written before, holding only the given integer keys.
    void seedStore(const std::map<std::string, int>& values) {
        // The marker tells the next start that the store has been written before, so missing keys
        // read their fallbacks and not the first-start values. Keys a test set before calling this
        // are not cleared; they are flushed together with the seed.
        store()->setBoolForKey("isHaveSavedFile_sudoku", true);
        for (const auto& [key, value] : values) {
            store()->setIntegerForKey(key, value);
        }
        store()->flush();
        restart();
    }
};

// The loaded state as one value, so a single comparison covers all of it. The initialisers in the
// tests go by position, so the order of the fields matters.
struct Snapshot {
    int mode, difficulty, hints, theme;
    // shake, animation, candidates, check, hide used, area, same number, conflicts, remove notes
    BoardOptions options;
    bool operator==(const Snapshot&) const = default;
};

// The getters are listed in the field order of Snapshot.
Snapshot snapshotOf(GameData* d) {
    return {d->getSudokuMode(), d->getSudokuDifficulty(), d->getHintCount(), d->getThemeId(),
            d->getBoardOptions()};
}

TEST_F(PlayerDataStoreTest, FirstAndSecondStart) {
    // Mode 2 is 9x9, with difficulty 0, three hints and theme 0.
    const Snapshot firstStart{
        2, 0, 3, 0, {false, true, false, true, false, true, true, true, false}};
    GameData* data = GameData::getInstance();
    EXPECT_EQ(snapshotOf(data), firstStart);
    EXPECT_EQ(data->getThemeChangeTime(), 0);
    EXPECT_EQ(data->getCurLevel(), 0);

    // Everything was written under its key.
    EXPECT_TRUE(store()->getBoolForKey("isHaveSavedFile_sudoku", false));
    // The default passed to each read differs from the expected value, so a key that was not
    // written fails the check instead of passing by chance.
    EXPECT_EQ(store()->getIntegerForKey("dajkhfeluehjresm", -1), 2);
    EXPECT_EQ(store()->getIntegerForKey("dauehdghjfgajlty12", -1), 0);
    EXPECT_EQ(store()->getIntegerForKey("daaajklhrteahint273h", -1), 3);
    EXPECT_EQ(store()->getIntegerForKey("thedafmedinaddtedax32", -1), 0);
    EXPECT_FALSE(store()->getBoolForKey("ne3dedin6dftellis8jaense31", true));
    EXPECT_TRUE(store()->getBoolForKey("che2sc4fhcka6ghnswykger35", false));
    // The position is written for 12x12 evil too, although that list has no levels. Times of
    // single levels, checked further down, get no key at the first start.
    EXPECT_TRUE(store()->hasKey("djakfedakjflddkli_3_3"));
    EXPECT_TRUE(store()->hasKey("totalhkpassyrtyleveleatime_0_2"));
    EXPECT_TRUE(store()->hasKey("lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x3"));
    EXPECT_FALSE(store()->hasKey("dltjdhaiehdjziasklezkke_2_0_0"));
    EXPECT_EQ(store()->pendingCount(), 0u);

    // Switches reach the store with saveData(), and a second start reads them back.
    cw::Clock::setManual(true);
    data->setSetting(Setting::SHAKE, true);
    data->setSetting(Setting::CANDIDATES, true);
    data->setSetting(Setting::SAME_AREA, false);
    data->setSudokuDifficulty(DIFFICULTY_HARD);
    data->saveData();
    restart();
    data = GameData::getInstance();
    Snapshot second = firstStart;
    // Only the values changed above differ from the first start; the rest must come back as they
    // were.
    second.difficulty = 2;
    second.options.shake = second.options.showCandidates = true;
    second.options.markArea = false;
    EXPECT_EQ(snapshotOf(data), second);
    // The first start left this time at 0 and the second stamps it. With the clock under manual
    // control it stands still, so the two readings can be compared exactly.
    EXPECT_EQ(data->getThemeChangeTime(), cw::Clock::nowMs());
    // The clock's mode is shared by the whole process, so it is put back for the tests that
    // follow.
    cw::Clock::setManual(false);
}

TEST_F(PlayerDataStoreTest, MissingKeysReadTheirFallbacks) {
    seedStore({});
    GameData* data = GameData::getInstance();
    // Two values differ from the first start: the difficulty is 1 and not 0, and candidates are on
    // and not off.
    EXPECT_EQ(snapshotOf(data),
              (Snapshot{2, 1, 3, 0, {false, true, true, true, false, true, true, true, false}}));
    EXPECT_EQ(data->getLevelIndex(MODE_9X9, DIFFICULTY_EASY), 0);
    EXPECT_EQ(data->getUnfinishedGame(MODE_9X9), "");
}

// The settings under the keys players' stores already hold, with their first-start values
// and the values read when the stored one is missing or unreadable.
struct StoredSetting {
    Setting::Id id;
    const char* key;
    bool firstStart;
    bool fallback;
};
// Candidates is the one row whose two values differ, so it alone shows whether a start took the
// first-start value or the fallback. These keys are a literal copy: a key renamed in the code
// would leave the players' values unread under the old name.
constexpr StoredSetting kStoredSettings[] = {
    {Setting::SHAKE, "enhatabldeashhfakhse33", false, false},
    {Setting::ANIMATION, "nehsfuyjednihjfmakti6yon34", true, true},
    {Setting::CANDIDATES, "ne3dedin6dftellis8jaense31", false, true},
    {Setting::CHECK_ANSWER, "che2sc4fhcka6ghnswykger35", true, true},
    {Setting::HIDE_USED, "fi2szflter4fgfdn6hkum36", false, false},
    {Setting::SAME_AREA, "ouehfststafshyujndarea37", true, true},
    {Setting::SAME_NUMBER, "outsd4ta6bhvndsame9fdnum38", true, true},
    {Setting::CONFLICTS, "ou3sdtstandco6gnfilc8ugtnum39", true, true},
    {Setting::REMOVE_NOTES, "redfaemovedghvno5hfu7te40", false, false},
};

TEST_F(PlayerDataStoreTest, SettingsTableKeepsTheStoredKeysAndValues) {
    // A setting added to the code without a row here stops the test at once.
    ASSERT_EQ(std::size(kStoredSettings), Setting::all().size());
    for (const StoredSetting& s : kStoredSettings) {
        const Setting* row = Setting::find(s.id);
        ASSERT_NE(row, nullptr) << s.key;
        EXPECT_STREQ(row->key, s.key);
        EXPECT_EQ(row->firstStart, s.firstStart) << s.key;
        EXPECT_EQ(row->fallback, s.fallback) << s.key;
        // The option is a pointer to a member of the board options. The arrow binds tighter than
        // .*, so row->option is read first and then picks the field.
        EXPECT_EQ(Setting::firstStartOptions().*row->option, s.firstStart) << s.key;
    }
    EXPECT_EQ(Setting::find(-1), nullptr);
    EXPECT_EQ(Setting::find(Setting::COUNT), nullptr);
    // Each row sets an option of its own.
    for (const Setting& a : Setting::all()) {
        for (const Setting& b : Setting::all()) {
            // Pointers to members are compared for each pair of rows: two settings that shared one
            // option would be equal here while their ids differ.
            EXPECT_EQ(a.option == b.option, a.id == b.id) << a.key << " " << b.key;
        }
    }
}

TEST_F(PlayerDataStoreTest, SettingsReadFromTheStoredKeysFallBackAndRoundTrip) {
    // A store written by an earlier version: each setting away from its fallback.
    for (const StoredSetting& s : kStoredSettings) {
        // The opposite of the fallback, so a key that is not found cannot pass. The seedStore({})
        // below adds the marker and flushes these values with it.
        store()->setBoolForKey(s.key, !s.fallback);
    }
    seedStore({});
    GameData* data = GameData::getInstance();
    for (const StoredSetting& s : kStoredSettings) {
        EXPECT_EQ(data->getSetting(s.id), !s.fallback) << s.key;
    }

    // Unreadable values (text that is no boolean) read as the fallback.
    restart();
    for (const StoredSetting& s : kStoredSettings) {
        // The key exists but its text is no boolean, a different path from a missing key with the
        // same expected result.
        store()->setStringForKey(s.key, "maybe");
    }
    store()->flush();
    restart();
    data = GameData::getInstance();
    for (const StoredSetting& s : kStoredSettings) {
        EXPECT_EQ(data->getSetting(s.id), s.fallback) << s.key;
    }

    // Written back under the same keys by saveData(), and read so at the next start.
    for (const StoredSetting& s : kStoredSettings) {
        data->setSetting(s.id, !s.firstStart);
    }
    data->setSetting(Setting::COUNT, true);  // no such setting: nothing changes
    data->saveData();
    restart();
    data = GameData::getInstance();
    for (const StoredSetting& s : kStoredSettings) {
        // The default is the opposite of what is expected, so an unwritten key would show.
        EXPECT_EQ(store()->getBoolForKey(s.key, s.firstStart), !s.firstStart) << s.key;
        EXPECT_EQ(data->getSetting(s.id), !s.firstStart) << s.key;
    }
    // An unknown id reads as false, even after the attempt above to set it to true.
    EXPECT_FALSE(data->getSetting(Setting::COUNT));
}

TEST_F(PlayerDataStoreTest, SettingsChangedWhileTheStoreWasLockedWinOverTheStoredOnes) {
    // Stored: the first-start values, but animation off.
    for (const StoredSetting& s : kStoredSettings) {
        // Animation is stored off although a first start has it on. That makes a stored value this
        // run has not touched distinguishable from the run's own starting value.
        store()->setBoolForKey(s.key, s.id == Setting::ANIMATION ? false : s.firstStart);
    }
    seedStore({});
    // The path is taken before the restart, and the lock before getInstance(), because the store
    // has to find the database locked when it is opened.
    const std::string path = store()->getDatabasePath();
    restart();

    HeldLock lock(path);
    ASSERT_TRUE(lock.locked());
    GameData* data = GameData::getInstance();
    ASSERT_FALSE(store()->isOpen());
    // This run starts from the first-start values (animation on) and changes two others.
    EXPECT_TRUE(data->getSetting(Setting::ANIMATION));
    data->setSetting(Setting::SHAKE, true);
    data->setSetting(Setting::CHECK_ANSWER, false);
    lock.release();
    // The store can be opened now, and the stored settings are merged with the two that this run
    // changed.
    ASSERT_TRUE(data->retryStore());
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "merged" : "after a restart");
        for (const StoredSetting& s : kStoredSettings) {
            // All three end up opposite to their first-start value, for two reasons: shake and
            // check answer were changed in this run, while animation takes the stored "off"
            // because this run left it alone.
            const bool changed = s.id == Setting::SHAKE || s.id == Setting::CHECK_ANSWER ||
                                 s.id == Setting::ANIMATION;
            EXPECT_EQ(GameData::getInstance()->getSetting(s.id),
                      changed ? !s.firstStart : s.firstStart)
                << s.key;
        }
        // The first pass checks the merged values in memory, the second the ones read back, which
        // proves that the merge was written.
        restart();
    }
}

TEST_F(PlayerDataStoreTest, OutOfRangeAndWrongTypeValuesGetSafeDefaults) {
    // Text under an integer key. The checks below ask only that the difficulty lies within 0 to 3,
    // not for a particular value.
    store()->setStringForKey("dauehdghjfgajlty12", "hard");
    store()->setStringForKey("ouehfststafshyujndarea37", "no");
    // Four fields separated by dashes, where at least seven are needed; the 1 at the end of the
    // key is the 6x6 board.
    store()->setStringForKey("lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x1", "1-0-4-60");
    seedStore({{"dajkhfeluehjresm", 17},
               {"daaajklhrteahint273h", -4},
               {"djakfedakjflddkli_0_0", 500},
               {"djakfedakjflddkli_0_1", 3},
               {"djakfedakjflddkli_1_2", -8}});
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getSudokuMode(), MODE_9X9);
    EXPECT_GE(data->getSudokuDifficulty(), 0);
    EXPECT_LE(data->getSudokuDifficulty(), 3);
    EXPECT_EQ(data->getHintCount(), 0);
    // 500 is cut to the last of 40 levels, 39. The 3 stored for 4x4 medium becomes 0 because that
    // list is empty, and the -8 is raised to 0.
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, DIFFICULTY_EASY), 39);
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, DIFFICULTY_MEDIUM), 0);
    EXPECT_EQ(data->getLevelIndex(MODE_6X6, DIFFICULTY_HARD), 0);
    // A saved game of fewer than seven fields is not offered.
    EXPECT_EQ(data->getUnfinishedGame(MODE_6X6), "");
    EXPECT_EQ(countLog("stored board size 17 out of range"), 1);
    EXPECT_EQ(countLog("saved game of board size 1 is damaged"), 1);
    EXPECT_EQ(countLog("stored unlocked level 500 of sudoku_4x4_0"), 1);
}

TEST_F(PlayerDataStoreTest, HintsAndUnlocking) {
    // One step before the last level, so a single unlock reaches the end of the list and the next
    // has nowhere to go. The hint count has no key and falls back to 3.
    seedStore({{"djakfedakjflddkli_0_0", 38}});
    GameData* data = GameData::getInstance();
    Calls calls;
    auto listener = cw::makeRef<RecordingListener>("a", &calls);
    data->addAListener(listener.get());
    // Adding a listener notifies it at once; those calls are dropped here.
    calls.clear();

    struct Case {
        const char* op;
        int n, hintsAfter;
        bool notified;
    };
    // The rows build on each other: 3 hints less 5 stop at 0 and not at -2, adding -1 or 0 changes
    // nothing, then 4 are added and 1 taken away. Listeners hear of a row only when the count
    // really changed.
    const Case cases[] = {{"reduce", 5, 0, true}, {"reduce", 0, 0, false}, {"add", -1, 0, false},
                          {"add", 0, 0, false},   {"add", 4, 4, true},     {"reduce", 1, 3, true}};
    for (const Case& c : cases) {
        calls.clear();
        if (std::string(c.op) == "reduce") {
            data->reduceHint(c.n);
        } else {
            data->addHint(c.n);
        }
        EXPECT_EQ(data->getHintCount(), c.hintsAfter) << c.op << " " << c.n;
        // The new count is in the store straight away, without saveData().
        EXPECT_EQ(store()->getIntegerForKey("daaajklhrteahint273h", -1), c.hintsAfter);
        EXPECT_EQ(calls.size(), c.notified ? 1u : 0u) << c.op << " " << c.n;
    }

    calls.clear();
    data->unlockLevel(MODE_4X4, DIFFICULTY_EASY);
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, DIFFICULTY_EASY), 39);
    EXPECT_EQ(store()->getIntegerForKey("djakfedakjflddkli_0_0", -1), 39);
    EXPECT_EQ(calls, (Calls{{"a", 65281}}));
    calls.clear();
    data->unlockLevel(MODE_4X4, DIFFICULTY_EASY);    // the last of 40 levels
    data->unlockLevel(MODE_4X4, DIFFICULTY_MEDIUM);  // a list with no levels
    data->unlockLevel(4, 0);
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, DIFFICULTY_EASY), 39);
    EXPECT_EQ(data->getLevelIndex(MODE_4X4, DIFFICULTY_MEDIUM), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(store()->pendingCount(), 0u);
    // GameData would otherwise keep the listener alive beyond this test, with a pointer to a call
    // list that is gone.
    data->removeAListener(listener.get());
}

TEST_F(PlayerDataStoreTest, SetSudokuModeChoosesHighestStartedDifficulty) {
    struct Case {
        // Unlocked positions from easy to evil.
        int indexes[4];
        SUDOKU_DIFFICULTY expected;
    };
    // The hardest difficulty with a position above 0 wins, however far an easier one has got: {5,
    // 0, 2, 0} gives hard, not easy. With no progress at all the choice is easy.
    const Case cases[] = {{{5, 0, 2, 0}, DIFFICULTY_HARD},
                          {{0, 0, 0, 0}, DIFFICULTY_EASY},
                          {{0, 0, 0, 7}, DIFFICULTY_EVIL},
                          {{3, 1, 0, 0}, DIFFICULTY_MEDIUM}};
    for (const Case& c : cases) {
        std::map<std::string, int> seed;
        for (int d = 0; d < 4; ++d) {
            // All four keys are written for each case, zeros included, so nothing is left over
            // from the case before. The 1 in the key is the 6x6 board.
            seed["djakfedakjflddkli_1_" + std::to_string(d)] = c.indexes[d];
        }
        seedStore(seed);
        GameData* data = GameData::getInstance();
        data->setSudokuMode(MODE_6X6);
        EXPECT_EQ(data->getSudokuMode(), MODE_6X6);
        EXPECT_EQ(data->getSudokuDifficulty(), c.expected);
        // Memory only until the next saveData().
        EXPECT_FALSE(store()->hasKey("dajkhfeluehjresm"));
    }
}

TEST_F(PlayerDataStoreTest, RecordGameData) {
    // An earlier best time of 150, and level 4 as the furthest unlocked one.
    seedStore({{"dajklfadlkadhfnabsetrecor_2_1", 150}, {"djakfedakjflddkli_2_1", 4}});
    GameData* data = GameData::getInstance();

    // Three calls that must leave no trace: a time of 0, a level past the end of the list, and an
    // unknown mode.
    data->recordGameData(MODE_9X9, DIFFICULTY_MEDIUM, 3, true, 0, 0);
    data->recordGameData(MODE_9X9, DIFFICULTY_MEDIUM, 2000, true, 50, 0);
    data->recordGameData(4, DIFFICULTY_MEDIUM, 3, true, 50, 0);
    EXPECT_EQ(data->getGameCount(MODE_9X9, DIFFICULTY_MEDIUM), 0);
    EXPECT_FALSE(store()->hasKey("dltjdhaiehdjziasklezkke_2_1_3"));

    // Level 3 is won in 120, lost after 300 and won again in 200, the last time with a final
    // argument of 1, which keeps it from counting as a perfect win.
    data->recordGameData(MODE_9X9, DIFFICULTY_MEDIUM, 3, true, 120, 0);
    data->recordGameData(MODE_9X9, DIFFICULTY_MEDIUM, 3, false, 300, 2);
    data->recordGameData(MODE_9X9, DIFFICULTY_MEDIUM, 3, true, 200, 1);
    // The level at the unlocked index and a level beyond it.
    data->recordGameData(MODE_9X9, DIFFICULTY_MEDIUM, 4, true, 90, 0);
    data->recordGameData(MODE_9X9, DIFFICULTY_MEDIUM, 5, true, 80, 0);

    auto check = [](GameData* d) {
        // The best time falls from 150 through 120 and 90 to 80. All five games add up to 120 +
        // 300 + 200 + 90 + 80 = 790; without the lost one the passed levels make 490. Level 3
        // keeps 120, since neither a defeat nor a slower win replaces it.
        EXPECT_EQ(d->getBestRecord(MODE_9X9, DIFFICULTY_MEDIUM), 80);
        EXPECT_EQ(d->getGameCount(MODE_9X9, DIFFICULTY_MEDIUM), 5);
        EXPECT_EQ(d->getWinCount(MODE_9X9, DIFFICULTY_MEDIUM), 4);
        EXPECT_EQ(d->getPerfectWinCount(MODE_9X9, DIFFICULTY_MEDIUM), 3);
        EXPECT_EQ(d->getTotalGameTime(MODE_9X9, DIFFICULTY_MEDIUM), 790);
        EXPECT_EQ(d->getTotalPassLevelTime(MODE_9X9, DIFFICULTY_MEDIUM), 490);
        EXPECT_EQ(d->getLevelTime(MODE_9X9, DIFFICULTY_MEDIUM, 3), 120);
        EXPECT_EQ(d->getLevelTime(MODE_9X9, DIFFICULTY_MEDIUM, 4), 90);
        EXPECT_EQ(d->getGameCount(MODE_9X9, DIFFICULTY_EASY), 0);
    };
    check(data);
    EXPECT_EQ(data->getLevelTime(MODE_9X9, DIFFICULTY_MEDIUM, 5), 80);
    EXPECT_EQ(store()->pendingCount(), 0u);

    restart();
    data = GameData::getInstance();
    // The same totals again, this time loaded from the store.
    check(data);
    // Beyond the unlocked level a best time is not kept across a start.
    EXPECT_EQ(data->getLevelTime(MODE_9X9, DIFFICULTY_MEDIUM, 5), 0);
}

TEST_F(PlayerDataStoreTest, ListenersInOrderOfRegistration) {
    cw::Clock::setManual(true);
    GameData* data = GameData::getInstance();
    Calls calls;
    auto a = cw::makeRef<RecordingListener>("a", &calls);
    auto b = cw::makeRef<RecordingListener>("b", &calls);
    auto c = cw::makeRef<RecordingListener>("c", &calls);
    data->addAListener(a.get());
    // One reference is held by the test and one by GameData.
    EXPECT_EQ(a->getReferenceCount(), 2);
    data->addAListener(b.get());
    // A newcomer is told before it is listed: a change sent from inside its first call
    // reaches only the others.
    bool sent = false;
    c->onCall = [&](int) {
        // The newcomer gets two calls, and the flag lets only the first of them send a change.
        if (!sent) {
            sent = true;
            data->dataChanged();
        }
    };
    data->addAListener(c.get());
    c->onCall = nullptr;
    // After the two calls each for a and b, c hears 65281 and sends a change from inside it. That
    // reaches a and b but not c, which is not listed yet; only then does c get its own 65283.
    EXPECT_EQ(calls, (Calls{{"a", 65281},
                            {"a", 65283},
                            {"b", 65281},
                            {"b", 65283},
                            {"c", 65281},
                            {"a", 65281},
                            {"b", 65281},
                            {"c", 65283}}));

    calls.clear();
    data->addHint(1);
    // The clock is moved so that the time stamped by the theme change differs from the one set
    // earlier.
    cw::Clock::advance(2.5);
    data->setThemeId(3);
    EXPECT_EQ(data->getThemeChangeTime(), cw::Clock::nowMs());
    EXPECT_EQ(store()->getIntegerForKey("thedafmedinaddtedax32", -1), 3);
    EXPECT_EQ(
        calls,
        (Calls{
            {"a", 65281}, {"b", 65281}, {"c", 65281}, {"a", 65283}, {"b", 65283}, {"c", 65283}}));

    // The current id again: nothing sent, nothing written.
    calls.clear();
    // Kept for comparison: the clock advances before the repeated call, so a new stamp would
    // differ from this one.
    int64_t changed = data->getThemeChangeTime();
    cw::Clock::advance(1.0);
    data->setThemeId(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(data->getThemeChangeTime(), changed);
    EXPECT_EQ(store()->pendingCount(), 0u);

    // A listener that drops another while being told; the dropped one hears nothing more.
    a->onCall = [&](int) { data->removeAListener(b.get()); };
    // While a is being told, it removes b, the next in line. The round has to skip b and still
    // reach c, so it cannot rely on the list staying as it was when the round began.
    data->themeDataChanged();
    EXPECT_EQ(calls, (Calls{{"a", 65283}, {"c", 65283}}));
    // The reference was given up although the removal happened in the middle of a round.
    EXPECT_EQ(b->getReferenceCount(), 1);
    a->onCall = nullptr;

    calls.clear();
    data->removeAListener(b.get());  // not listed any more: ignored
    data->removeAListener(a.get());
    data->dataChanged();
    EXPECT_EQ(calls, (Calls{{"c", 65281}}));
    EXPECT_EQ(a->getReferenceCount(), 1);
    cw::Clock::setManual(false);
    // c stays listed: releasing the store releases it.
    GameData::releaseInstance();
    // Just the test's own reference is left.
    EXPECT_EQ(c->getReferenceCount(), 1);
}

TEST_F(PlayerDataStoreTest, UnfinishedGames) {
    GameData* data = GameData::getInstance();
    // Seven fields, the fewest a saved game may have to be offered again, followed by three parts
    // of 16 characters, one for each cell of a 4x4 board.
    const std::string text = "0-0-3-75-1-1-0#4230030024030124#4231134224133124#1010010011010111";
    data->saveUnfinishedGame(MODE_4X4, text);
    // Modes outside the four boards are ignored on saving, and asking for such a game gives an
    // empty text.
    data->saveUnfinishedGame(4, "x");
    data->saveUnfinishedGame(-1, "x");
    EXPECT_EQ(store()->getStringForKey("lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x0", "?"), text);
    EXPECT_EQ(store()->pendingCount(), 0u);
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), text);
    EXPECT_EQ(data->getUnfinishedGame(4), "");

    restart();
    data = GameData::getInstance();
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), text);
    EXPECT_EQ(data->getUnfinishedGame(MODE_9X9), "");
    data->removeUnfinishedGame(MODE_4X4);
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "");
    // Removing a game stores an empty text and keeps the key: a missing key would have returned
    // the "?" default.
    EXPECT_EQ(store()->getStringForKey("lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x0", "?"), "");
}

TEST_F(PlayerDataStoreTest, GeneralWriters) {
    GameData* data = GameData::getInstance();
    data->saveIntData(7, "some_int");
    data->saveStrData("text", "some_str");
    data->saveBoolData(true, "some_bool");
    // Each of these writers flushes by itself, so the values survive the restart without
    // saveData().
    EXPECT_EQ(store()->pendingCount(), 0u);
    restart();
    EXPECT_EQ(store()->getIntegerForKey("some_int", 0), 7);
    EXPECT_EQ(store()->getStringForKey("some_str", ""), "text");
    EXPECT_TRUE(store()->getBoolForKey("some_bool", false));
}

// Again seven fields, then two parts of 81 characters for the 9x9 board. The merge tests look for
// this exact text, so it must pass the check for damaged games.
const std::string kSavedGame =
    "2-0-0-75-0-0-0#" + std::string(81, '0') + "#" + std::string(81, '1');

// Progress of an earlier run: 9x9 easy unlocked to 5 with one win of 100 s, 5 hints, a saved
// game.
void playEarlierRun() {
    GameData* data = GameData::getInstance();
    for (int i = 0; i < 5; ++i) {
        data->unlockLevel(MODE_9X9, DIFFICULTY_EASY);
    }
    data->recordGameData(MODE_9X9, DIFFICULTY_EASY, 0, true, 100, 0);
    // The first start gives 3 hints, so this makes 5.
    data->addHint(2);
    data->saveUnfinishedGame(MODE_9X9, kSavedGame);
}

TEST_F(PlayerDataStoreTest, StoreLockedAtTheStartKeepsTheStoredProgressAndAddsThisRun) {
    playEarlierRun();
    const std::string path = store()->getDatabasePath();
    restart();

    // Taken after the restart and before getInstance(), so this start cannot open the database and
    // goes on in memory.
    HeldLock lock(path);
    ASSERT_TRUE(lock.locked());
    clearLog();
    GameData* data = GameData::getInstance();
    EXPECT_FALSE(store()->isOpen());
    EXPECT_EQ(countLog("player data kept in memory"), 1);
    // This run plays from the first-start values and writes nothing.
    EXPECT_EQ(data->getLevelIndex(MODE_9X9, DIFFICULTY_EASY), 0);
    // This run's own progress: a win in 80 that is not perfect, one level unlocked and one hint
    // spent, counted from the first-start values.
    data->recordGameData(MODE_9X9, DIFFICULTY_EASY, 0, true, 80, 1);
    data->unlockLevel(MODE_9X9, DIFFICULTY_EASY);
    data->reduceHint(1);
    // A retry under the lock reports failure and leaves this run's changes in GameData; nothing is
    // queued in the store.
    EXPECT_FALSE(data->retryStore());
    EXPECT_EQ(store()->pendingCount(), 0u);

    lock.release();
    Calls calls;
    auto listener = cw::makeRef<RecordingListener>("screen", &calls);
    data->addAListener(listener.get());
    calls.clear();
    EXPECT_TRUE(data->retryStore());
    // The whole merge is announced by a single call, not by one for each value.
    EXPECT_EQ(calls, (Calls{{"screen", 65281}}));
    data->removeAListener(listener.get());

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "merged" : "after a restart");
        data = GameData::getInstance();
        // Counters are added up: wins 1 + 1 = 2, time 100 + 80 = 180. The unlocked level stays at
        // 5 over this run's 1, and the best time is the lower of 100 and 80. For hints the change
        // counts, not the total: 5 stored less 1 spent is 4, although this run itself showed 2.
        // The saved game stays, as this run saved none for 9x9.
        EXPECT_EQ(data->getLevelIndex(MODE_9X9, DIFFICULTY_EASY), 5);
        EXPECT_EQ(data->getWinCount(MODE_9X9, DIFFICULTY_EASY), 2);
        EXPECT_EQ(data->getPerfectWinCount(MODE_9X9, DIFFICULTY_EASY), 1);
        EXPECT_EQ(data->getGameCount(MODE_9X9, DIFFICULTY_EASY), 2);
        EXPECT_EQ(data->getTotalGameTime(MODE_9X9, DIFFICULTY_EASY), 180);
        EXPECT_EQ(data->getBestRecord(MODE_9X9, DIFFICULTY_EASY), 80);
        EXPECT_EQ(data->getLevelTime(MODE_9X9, DIFFICULTY_EASY, 0), 80);
        EXPECT_EQ(data->getHintCount(), 4);
        EXPECT_EQ(data->getUnfinishedGame(MODE_9X9), kSavedGame);
        restart();
    }
}

TEST_F(PlayerDataStoreTest, AGameSavedWhileTheStoreIsLockedKeepsItsUndoAndRedoLists) {
    playEarlierRun();
    const std::string path = store()->getDatabasePath();
    restart();
    HeldLock lock(path);
    ASSERT_TRUE(lock.locked());
    GameData* data = GameData::getInstance();
    // The longer form of the call also takes the notes, the undo list and the redo list. The
    // earlier run saved a 9x9 game, so this 4x4 game exists only in this run until the merge.
    data->saveUnfinishedGame(MODE_4X4, "0-0-0-5-0-0-0#4230030024030124#4231134224133124", "3:2",
                             "1.1.2.0", "2.3.1.1");
    // Kept in memory while locked, then written once the store opens.
    for (int phase = 0; phase < 3; ++phase) {
        SCOPED_TRACE(phase == 0 ? "locked" : phase == 1 ? "store read" : "after a restart");
        // The same three texts are checked in each phase; before the second the store is opened
        // and merged, before the third everything is loaded anew.
        if (phase == 1) {
            lock.release();
            ASSERT_TRUE(data->retryStore());
        } else if (phase == 2) {
            restart();
            data = GameData::getInstance();
        }
        EXPECT_EQ(data->getUnfinishedNotes(MODE_4X4), "3:2");
        EXPECT_EQ(data->getUnfinishedHistory(MODE_4X4), "1.1.2.0");
        EXPECT_EQ(data->getUnfinishedRedo(MODE_4X4), "2.3.1.1");
    }
}

TEST_F(PlayerDataStoreTest, LostMarkerIsRebuiltFromTheStoredProgress) {
    playEarlierRun();
    // Only the marker is lost. Taken at its word, it would make the next start a first one, with
    // the progress still in the store.
    store()->setBoolForKey("isHaveSavedFile_sudoku", false);
    store()->flush();
    restart();
    clearLog();
    GameData* data = GameData::getInstance();
    EXPECT_EQ(countLog("marker missing; rebuilt"), 1);
    EXPECT_EQ(data->getLevelIndex(MODE_9X9, DIFFICULTY_EASY), 5);
    EXPECT_EQ(data->getHintCount(), 5);
    EXPECT_EQ(data->getUnfinishedGame(MODE_9X9), kSavedGame);
    // The marker is written back, so the next start finds it set.
    EXPECT_TRUE(store()->getBoolForKey("isHaveSavedFile_sudoku", false));
}

TEST_F(PlayerDataStoreTest, TamperedValuesAreClampedAndCountersSaturate) {
    // Counters at or just under the largest int, so that one or two more games would pass it, and
    // a best time below zero.
    seedStore({{"dlafjdklafwinkdfjkldacountj_2_0", INT_MAX},
               {"dagadaklgjalueigamejdcount_2_0", INT_MAX - 1},
               {"dakdhtotalkedgameihtime_2_0", INT_MAX - 10},
               {"dajklfadlkadhfnabsetrecor_2_0", -7}});
    const std::string path = store()->getDatabasePath();
    restart();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Real numbers can't be put in through setIntegerForKey(), so they are written straight into
    // the table. The store is left unopened until this connection is closed.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO kv VALUES('daaajklhrteahint273h', 1e300), "
                           "('thedafmedinaddtedax32', 2.5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    GameData* data = GameData::getInstance();
    // 1e300 is far beyond an int and is cut to the largest one; 2.5 loses its fraction and reads
    // as 2.
    EXPECT_EQ(data->getHintCount(), INT_MAX);
    EXPECT_EQ(data->getThemeId(), 2);
    EXPECT_EQ(data->getBestRecord(MODE_9X9, DIFFICULTY_EASY), 0);
    EXPECT_EQ(countLog("below 0, using 0"), 1);
    data->addHint(5);
    // Adding has to stop at the limit, because overflow of a signed int is undefined.
    EXPECT_EQ(data->getHintCount(), INT_MAX);
    // The win brings the game count from INT_MAX - 1 to the limit, and the lost game leaves it
    // there. The total time, 10 below the limit, stops there with the first 60. Perfect wins start
    // at 0 and count normally.
    data->recordGameData(MODE_9X9, DIFFICULTY_EASY, 0, true, 60, 0);
    data->recordGameData(MODE_9X9, DIFFICULTY_EASY, 0, false, 60, 0);
    EXPECT_EQ(data->getWinCount(MODE_9X9, DIFFICULTY_EASY), INT_MAX);
    EXPECT_EQ(data->getGameCount(MODE_9X9, DIFFICULTY_EASY), INT_MAX);
    EXPECT_EQ(data->getTotalGameTime(MODE_9X9, DIFFICULTY_EASY), INT_MAX);
    EXPECT_EQ(data->getPerfectWinCount(MODE_9X9, DIFFICULTY_EASY), 1);
}

TEST_F(PlayerDataStoreTest, AnotherWritersProgressIsKeptByTheGameEndAndTheSavedGame) {
    // This copy loads one win and unlocked level 0, and goes on holding these in memory while the
    // database changes beneath it.
    seedStore({{"dlafjdklafwinkdfjkldacountj_2_0", 1}, {"djakfedakjflddkli_2_0", 0}});
    GameData* data = GameData::getInstance();
    data->saveUnfinishedGame(MODE_4X4, "0-0-0-5-0-0-board", "3:5", "1.3.2.0");
    // A second copy on the same folder wins two games, gets to level 6 with a best of 50
    // and saves its own 4x4 game.
    const std::string path = store()->getDatabasePath();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Changed behind the running GameData: 3 wins, unlocked level 6, a best time of 50, and other
    // notes for the 4x4 game.
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE kv SET value = 3 WHERE key = 'dlafjdklafwinkdfjkldacountj_2_0';"
                           "UPDATE kv SET value = 6 WHERE key = 'djakfedakjflddkli_2_0';"
                           "INSERT OR REPLACE INTO kv VALUES('dajklfadlkadhfnabsetrecor_2_0', 50);"
                           "UPDATE kv SET value = 'other' WHERE key = "
                           "'lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x0_notes'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // This copy's 4x4 game is saved whole, then it wins level 1 of 9x9 easy in 80 s.
    data->saveUnfinishedGame(MODE_4X4, "0-0-0-6-0-0-board", "3:5", "1.3.2.0");
    data->recordGameEnd(MODE_9X9, DIFFICULTY_EASY, 0, true, 80, 0, MODE_9X9);
    // The win is added to the stored 3, not to the 1 in memory, which would give 2 and lose the
    // other copy's games. The stored level 6 and best time 50 also stand against this win's level
    // 1 and 80.
    EXPECT_EQ(data->getWinCount(MODE_9X9, DIFFICULTY_EASY), 4);
    EXPECT_EQ(data->getLevelIndex(MODE_9X9, DIFFICULTY_EASY), 6);
    EXPECT_EQ(data->getBestRecord(MODE_9X9, DIFFICULTY_EASY), 50);
    // The other copy wrote a best time for the list but none for this level, so the level keeps
    // this win's 80.
    EXPECT_EQ(data->getLevelTime(MODE_9X9, DIFFICULTY_EASY, 0), 80);
    restart();
    data = GameData::getInstance();
    EXPECT_EQ(data->getWinCount(MODE_9X9, DIFFICULTY_EASY), 4);
    // The other copy raised the wins but not the number of games, so this counts one.
    EXPECT_EQ(data->getGameCount(MODE_9X9, DIFFICULTY_EASY), 1);
    EXPECT_EQ(data->getLevelIndex(MODE_9X9, DIFFICULTY_EASY), 6);
    EXPECT_EQ(data->getBestRecord(MODE_9X9, DIFFICULTY_EASY), 50);
    EXPECT_EQ(data->getUnfinishedGame(MODE_4X4), "0-0-0-6-0-0-board");
    // Notes and undo list are the same as in this copy's first save. If values unchanged in memory
    // were skipped on saving, the other copy's notes would now stand beside this copy's board.
    EXPECT_EQ(data->getUnfinishedNotes(MODE_4X4), "3:5");
    EXPECT_EQ(data->getUnfinishedHistory(MODE_4X4), "1.3.2.0");
}

}  // namespace

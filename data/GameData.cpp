/*
 * Keeps the player's progress, settings and unfinished games in memory and in the settings store,
 * and serves puzzles from the level files. While the store cannot be opened, storeRead_ stays
 * false, the run goes on in memory and retryStore later lays it over the stored data. Progress
 * goes to memory first and then to the store as merges (add, larger, smaller positive), after
 * which readList takes the merged numbers back. flushStore does nothing while batchDepth_ is above
 * 0, which lets recordGameEnd end several changes with one flush. Listeners hear of player and
 * theme changes through notify.
 */
#include "data/GameData.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/BoardSize.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "data/SavedGame.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Scheduler.h"
#include "engine/platform/UserDefault.h"

namespace {

// The slot is a function static, so it is made at the first call and does not depend on the order
// in which globals of other files are set up.
cw::RefPtr<GameData>& gameDataSlot() {
    static cw::RefPtr<GameData> instance;
    return instance;
}

cw::UserDefault* store() { return cw::UserDefault::getInstance(); }

// Persisted keys; the texts are opaque and must stay exactly as they are.
constexpr const char* kKeySavedMarker = "isHaveSavedFile_sudoku";
constexpr const char* kKeyMode = "dajkhfeluehjresm";
constexpr const char* kKeyDifficulty = "dauehdghjfgajlty12";
constexpr const char* kKeyHintCount = "daaajklhrteahint273h";
constexpr const char* kKeyThemeId = "thedafmedinaddtedax32";
constexpr const char* kFmtLevelIndex = "djakfedakjflddkli_%d_%d";
constexpr const char* kFmtBestRecord = "dajklfadlkadhfnabsetrecor_%d_%d";
constexpr const char* kFmtGameCount = "dagadaklgjalueigamejdcount_%d_%d";
constexpr const char* kFmtWinCount = "dlafjdklafwinkdfjkldacountj_%d_%d";
constexpr const char* kFmtPerfectWinCount = "dadffjperfectjgjwincount_%d_%d";
constexpr const char* kFmtTotalGameTime = "dakdhtotalkedgameihtime_%d_%d";
constexpr const char* kFmtTotalPassLevelTime = "totalhkpassyrtyleveleatime_%d_%d";
constexpr const char* kFmtLevelTime = "dltjdhaiehdjziasklezkke_%d_%d_%d";

// The buffer holds 63 characters and a longer key would be cut without an error, so a new format
// has to leave room for its numbers.
std::string listKey(const char* format, int mode, int difficulty) {
    char key[64];
    std::snprintf(key, sizeof key, format, mode, difficulty);
    return key;
}

std::string levelTimeKey(int mode, int difficulty, int level) {
    char key[64];
    std::snprintf(key, sizeof key, kFmtLevelTime, mode, difficulty, level);
    return key;
}

// The unfinished game key ends in the mode written in pointer notation ("0x2"). It is
// spelled out here rather than left to the C library's "%p", whose output for a number
// is not defined and differs between libraries (glibc prints "(nil)" for 0).
std::string unfinishedGameKey(int mode) {
    char key[64];
    std::snprintf(key, sizeof key, "lmgrcorzwvuhvqwonjgxnsknuicowdxm_0x%x",
                  static_cast<unsigned>(mode));
    return key;
}

// Checks a number from a caller or the store against the size table before it is used as an array
// index.
bool isMode(int mode) { return BoardSize::find(mode) != nullptr; }

// Runs at compile time. Level times lie in arrays of MAX_LEVEL_COUNT entries per list, so a longer
// list in the size table stops the build instead of running past the array.
constexpr bool listsFitTheStore() {
    for (const BoardSize& size : BoardSize::all()) {
        for (int count : size.levelCounts) {
            if (count > GameData::MAX_LEVEL_COUNT) {
                return false;
            }
        }
    }
    return BoardSize::DIFFICULTIES == GameData::DIFFICULTY_COUNT;
}
static_assert(listsFitTheStore(), "every list's best times fit the stored arrays");
bool isDifficulty(int difficulty) {
    return difficulty >= 0 && difficulty < GameData::DIFFICULTY_COUNT;
}

// A count, a time or a record: never below 0 (logged).
int readCount(cw::UserDefault* ud, const std::string& key) {
    const int value = ud->getIntegerForKey(key, 0);
    if (value < 0) {
        cw::log("stored value %d of %s below 0, using 0", value, key.c_str());
        return 0;
    }
    return value;
}

// Counters stop at the largest int instead of wrapping.
int addSaturated(int a, int b) {
    int sum = 0;
    // A sum can overflow only when both numbers have the same sign, so the sign of b tells which
    // end was passed: INT_MAX + 1 stays INT_MAX.
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? INT_MAX : INT_MIN;
    }
    return sum;
}

// The smaller of two best times, 0 meaning none.
int bestOf(int a, int b) {
    // bestOf(0, 75) and bestOf(90, 75) give 75, bestOf(90, 0) stays 90. Two plain minimums would
    // let the 0 of an unsolved level win.
    if (a <= 0) {
        return std::max(b, 0);
    }
    return b > 0 ? std::min(a, b) : a;
}

constexpr const char* kStoreRetryKey = "GameData.storeRetry";
// Used both as the wait before the first try and as the time between tries.
constexpr float kStoreRetrySeconds = 2.f;

// Keys of a saved game's notes and undo history: the game's key with these endings.
constexpr const char* kNotesSuffix = "_notes";
constexpr const char* kHistorySuffix = "_history";
constexpr const char* kRedoSuffix = "_redo";
// Marks the second saved game of a mode. The endings above are added after it, so its notes lie
// under the game's key plus "_own_notes".
constexpr const char* kOwnSuffix = "_own";

}  // namespace

GameData* GameData::getInstance() {
    auto& slot = gameDataSlot();
    if (!slot) {
        // The slot is filled before readData runs, so a getInstance call made while reading finds
        // this object instead of building another.
        slot = cw::makeRef<GameData>();
        slot->readData();
    }
    return slot.get();
}

// Drops the slot's reference; the next getInstance builds a new object and reads the store again.
void GameData::releaseInstance() { gameDataSlot().reset(); }

bool GameData::isValidList(int mode, int difficulty) {
    return isMode(mode) && isDifficulty(difficulty);
}

// Number of levels whose best time is read from the store: those up to the unlocked one. With
// level index 41 in a list of 200 that is 42. The count of 0 for an unknown list returns before
// the arrays are indexed, and levelIndex_ has to be set before this is called.
int GameData::persistedTimeCount(int mode, int difficulty) const {
    int count = getLevelCount(mode, difficulty);
    if (count == 0) {
        return 0;
    }
    return std::min({levelIndex_[mode][difficulty] + 1, count, MAX_LEVEL_COUNT});
}

void GameData::readData() {
    cw::UserDefault* ud = store();
    storeRead_ = ud->isOpen();
    if (storeRead_) {
        readStoredValues(ud);
    } else {
        // Nothing is written over a store that has not been read; it is tried again now
        // and then, and whatever this run does is added to it once it can be read.
        cw::log("player data kept in memory until the settings store can be read");
        // The callback holds a bare this, so the destructor has to take the timer off; retryStore
        // also removes it once the store is open.
        cw::Director::getInstance()->getScheduler()->schedule(
            [this](float) { retryStore(); }, this, kStoreRetrySeconds,
            cw::Scheduler::REPEAT_FOREVER, kStoreRetrySeconds, false, kStoreRetryKey);
    }

    // Level files are read when a list first asks for a puzzle, not at start.
}

// Tells a lost marker from a real first start by looking for keys that saved play leaves behind.
// One key is enough, and its value does not matter.
bool GameData::hasStoredProgress(cw::UserDefault* ud) {
    for (const char* key : {kKeyMode, kKeyDifficulty, kKeyHintCount, kKeyThemeId}) {
        if (ud->hasKey(key)) {
            return true;
        }
    }
    for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
        if (ud->hasKey(unfinishedGameKey(m))) {
            return true;
        }
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            for (const char* format : {kFmtLevelIndex, kFmtGameCount, kFmtWinCount}) {
                if (ud->hasKey(listKey(format, m, d))) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Fills the members from an open store. Numbers out of range are replaced or clamped and logged,
// because mode, difficulty and level index are later used as array indexes. readData calls it at
// start and retryStore when the store opens later; it overwrites members, so retryStore copies the
// run's values first.
void GameData::readStoredValues(cw::UserDefault* ud) {
    bool marker = ud->getBoolForKey(kKeySavedMarker, false);
    if (!marker && hasStoredProgress(ud)) {
        // The marker was lost (a damaged page) but the progress was not: no first start.
        cw::logWarning("settings store marker missing; rebuilt from the stored values");
        // Written back at once, so the next start finds the marker and does not have to search the
        // keys.
        ud->setBoolForKey(kKeySavedMarker, true);
        ud->flush();
        marker = true;
    }
    if (!marker) {
        ud->setBoolForKey(kKeySavedMarker, true);
        ud->flush();
        // The members are not read in this branch: what the object holds now is what gets written.
        writeFirstStart(ud);
    } else {
        int mode = ud->getIntegerForKey(kKeyMode, BoardSize::DEFAULT_MODE);
        if (!isMode(mode)) {
            cw::log("stored board size %d out of range, using %d", mode, BoardSize::DEFAULT_MODE);
            mode = BoardSize::DEFAULT_MODE;
        }
        sudokuMode_ = static_cast<SUDOKU_MODE>(mode);
        int difficulty = ud->getIntegerForKey(kKeyDifficulty, DIFFICULTY_MEDIUM);
        if (!isDifficulty(difficulty)) {
            cw::log("stored difficulty %d out of range, using %d", difficulty, DIFFICULTY_MEDIUM);
            difficulty = DIFFICULTY_MEDIUM;
        }
        sudokuDifficulty_ = static_cast<SUDOKU_DIFFICULTY>(difficulty);
        hintCount_ = ud->getIntegerForKey(kKeyHintCount, 3);
        if (hintCount_ < 0) {
            cw::log("stored hint count %d below 0, using 0", hintCount_);
            hintCount_ = 0;
        }
        themeId_ = ud->getIntegerForKey(kKeyThemeId, 0);
        themeChangeTime_ = cw::Clock::nowMs();

        // Each row of the settings table names its key and, as a member pointer, its field in
        // BoardOptions, so this loop needs no change for a new row. The fallback is for a store
        // that lacks the key.
        for (const Setting& setting : Setting::all()) {
            options_.*setting.option = ud->getBoolForKey(setting.key, setting.fallback);
        }

        for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
            for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
                int index = ud->getIntegerForKey(listKey(kFmtLevelIndex, m, d), 0);
                // A list without levels has a count of 0; max keeps the range at 0..0, since clamp
                // needs a lower bound that is not above the upper.
                int last = std::max(getLevelCount(m, d) - 1, 0);
                if (index < 0 || index > last) {
                    cw::log("stored unlocked level %d of %s out of range 0..%d", index,
                            getDataKey(m, d).c_str(), last);
                    index = std::clamp(index, 0, last);
                }
                levelIndex_[m][d] = index;
                bestRecord_[m][d] = readCount(ud, listKey(kFmtBestRecord, m, d));
                gameCount_[m][d] = readCount(ud, listKey(kFmtGameCount, m, d));
                winCount_[m][d] = readCount(ud, listKey(kFmtWinCount, m, d));
                perfectWinCount_[m][d] = readCount(ud, listKey(kFmtPerfectWinCount, m, d));
                totalGameTime_[m][d] = readCount(ud, listKey(kFmtTotalGameTime, m, d));
                totalPassLevelTime_[m][d] = readCount(ud, listKey(kFmtTotalPassLevelTime, m, d));
            }
        }
        // Needs the level indexes from the loop above, because persistedTimeCount takes the number
        // of times to read from them.
        for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
            for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
                int count = persistedTimeCount(m, d);
                for (int level = 0; level < count; ++level) {
                    levelTime_[m][d][level] = readCount(ud, levelTimeKey(m, d, level));
                }
            }
        }
    }

    // Runs after a first start too. A text that SavedGame cannot parse is dropped from memory, so
    // getUnfinishedGame gives an empty string and the notes, history and redo getters follow it;
    // the stored text itself is not touched here.
    for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
        std::string text = ud->getStringForKey(unfinishedGameKey(m), "");
        if (!text.empty() && !SavedGame::parse(text)) {
            cw::logWarning("saved game of board size %d is damaged, dropped: %s", m, text.c_str());
            text.clear();
        }
        unfinishedGame_[m] = text;
    }
}

// Asked before each write. With an unread store it tries to open it right away instead of waiting
// for the timer, so a write never goes over data that has not been read.
bool GameData::storeWritable() { return storeRead_ || retryStore(); }

// Opens the store late and joins two sets of data. The order is fixed: copy this run's values,
// read the stored ones over the members, merge both in memory, then send the run's share to the
// store. Gives true at once when the store has already been read, and false, with nothing changed,
// while it still cannot be opened.
bool GameData::retryStore() {
    if (storeRead_) {
        return true;
    }
    cw::UserDefault* ud = store();
    if (!ud->retryOpen()) {
        return false;
    }
    // Set before the merge, because saveData and saveUnfinishedGame below ask storeWritable and
    // would otherwise come back into this function.
    storeRead_ = true;
    cw::Director::getInstance()->getScheduler()->unschedule(kStoreRetryKey, this);

    // This run started from the first-start values: what it changed is laid over the
    // stored data (counts added, the better best time, the further unlocked level).
    cw::RefPtr<GameData> run = cw::makeRef<GameData>();
    // readStoredValues is about to overwrite the members, so the run needs a copy of its own.
    // Neither helper object calls readData; first keeps the values of a fresh object, against
    // which changes are measured.
    run->copyPlayerData(*this);
    const cw::RefPtr<GameData> first = cw::makeRef<GameData>();
    const GameData& fresh = *first;
    readStoredValues(ud);

    // Mode and difficulty move together, because setSudokuMode picks the difficulty for the mode
    // it sets.
    if (run->sudokuMode_ != fresh.sudokuMode_) {
        sudokuMode_ = run->sudokuMode_;
        sudokuDifficulty_ = run->sudokuDifficulty_;
    }
    // The difference is carried over, not the count: with 3 hints at the start and 1 left, a
    // stored 5 becomes 3. A stored 1 would give -1 and is held at 0.
    hintCount_ = std::max(0, addSaturated(hintCount_, run->hintCount_ - fresh.hintCount_));
    // Worked out before themeId_ takes the run's value, as it compares that value with the stored
    // theme. Listeners need a theme notice only if the two differ.
    const bool themeChanged = run->themeId_ != fresh.themeId_ && run->themeId_ != themeId_;
    if (run->themeId_ != fresh.themeId_) {
        themeId_ = run->themeId_;
    }
    // A setting this run changed wins over the stored one.
    for (const Setting& setting : Setting::all()) {
        if (run->options_.*setting.option != setting.firstStart) {
            options_.*setting.option = run->options_.*setting.option;
        }
    }
    for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            levelIndex_[m][d] = std::max(levelIndex_[m][d], run->levelIndex_[m][d]);
            bestRecord_[m][d] = bestOf(bestRecord_[m][d], run->bestRecord_[m][d]);
            gameCount_[m][d] = addSaturated(gameCount_[m][d], run->gameCount_[m][d]);
            winCount_[m][d] = addSaturated(winCount_[m][d], run->winCount_[m][d]);
            perfectWinCount_[m][d] =
                addSaturated(perfectWinCount_[m][d], run->perfectWinCount_[m][d]);
            totalGameTime_[m][d] = addSaturated(totalGameTime_[m][d], run->totalGameTime_[m][d]);
            totalPassLevelTime_[m][d] =
                addSaturated(totalPassLevelTime_[m][d], run->totalPassLevelTime_[m][d]);
            for (int level = 0; level < MAX_LEVEL_COUNT; ++level) {
                levelTime_[m][d][level] =
                    bestOf(levelTime_[m][d][level], run->levelTime_[m][d][level]);
            }
        }
    }
    cw::log("settings store read: this run's progress added to the stored one");
    // The run's part as merges, so that a writer in between keeps its own.
    if (run->hintCount_ != fresh.hintCount_) {
        ud->addIntegerForKey(kKeyHintCount, run->hintCount_ - fresh.hintCount_);
    }
    for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            ud->maxIntegerForKey(listKey(kFmtLevelIndex, m, d), levelIndex_[m][d]);
            ud->minPositiveIntegerForKey(listKey(kFmtBestRecord, m, d), run->bestRecord_[m][d]);
            ud->addIntegerForKey(listKey(kFmtGameCount, m, d), run->gameCount_[m][d]);
            ud->addIntegerForKey(listKey(kFmtWinCount, m, d), run->winCount_[m][d]);
            ud->addIntegerForKey(listKey(kFmtPerfectWinCount, m, d), run->perfectWinCount_[m][d]);
            ud->addIntegerForKey(listKey(kFmtTotalGameTime, m, d), run->totalGameTime_[m][d]);
            ud->addIntegerForKey(listKey(kFmtTotalPassLevelTime, m, d),
                                 run->totalPassLevelTime_[m][d]);
            for (int level = 0; level < MAX_LEVEL_COUNT; ++level) {
                ud->minPositiveIntegerForKey(levelTimeKey(m, d, level),
                                             run->levelTime_[m][d][level]);
            }
        }
    }
    // Comes after the merge so that it writes the joined settings, not those just read.
    saveData();
    for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
        // A game saved during this run replaces the stored one of that mode together with its
        // notes, history and redo texts. An empty one leaves the stored game alone.
        if (!run->unfinishedGame_[m].empty()) {
            saveUnfinishedGame(m, run->unfinishedGame_[m], unreadNotes_[m], unreadHistory_[m],
                               unreadRedo_[m]);
        }
        unreadNotes_[m].clear();
        unreadHistory_[m].clear();
        unreadRedo_[m].clear();
    }
    // Screens may have shown the values from before the merge, so they are told once all of it is
    // in place.
    dataChanged();
    if (themeChanged) {
        themeDataChanged();
    }
    return true;
}

// Copies the values that retryStore merges. The notes, history and redo texts waiting for the
// store are not part of it; retryStore takes those from the object itself.
void GameData::copyPlayerData(const GameData& from) {
    sudokuMode_ = from.sudokuMode_;
    sudokuDifficulty_ = from.sudokuDifficulty_;
    hintCount_ = from.hintCount_;
    themeId_ = from.themeId_;
    options_ = from.options_;
    // The arrays are copied as one run of ints: the size of the whole array divided by that of an
    // int is the number of entries over all dimensions.
    std::copy(&from.levelIndex_[0][0], &from.levelIndex_[0][0] + sizeof levelIndex_ / sizeof(int),
              &levelIndex_[0][0]);
    std::copy(&from.levelTime_[0][0][0],
              &from.levelTime_[0][0][0] + sizeof levelTime_ / sizeof(int), &levelTime_[0][0][0]);
    for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
        unfinishedGame_[m] = from.unfinishedGame_[m];
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            bestRecord_[m][d] = from.bestRecord_[m][d];
            gameCount_[m][d] = from.gameCount_[m][d];
            winCount_[m][d] = from.winCount_[m][d];
            perfectWinCount_[m][d] = from.perfectWinCount_[m][d];
            totalGameTime_[m][d] = from.totalGameTime_[m][d];
            totalPassLevelTime_[m][d] = from.totalPassLevelTime_[m][d];
        }
    }
}

GameData::~GameData() {
    // The timer's callback would otherwise run on a destroyed object. The helper objects in
    // retryStore come through here too and pass their own address as the target.
    cw::Director::getInstance()->getScheduler()->unschedule(kStoreRetryKey, this);
}

void GameData::saveData() {
    if (!storeWritable()) {
        return;
    }
    // The settings only: progress is written where it changes, merged with the file's.
    cw::UserDefault* ud = store();
    writeSettings(ud);
    // The hint count is written only when the store has none. Overwriting an existing one would
    // undo hints added or spent by another writer since it was last read.
    if (!ud->hasKey(kKeyHintCount)) {
        ud->setIntegerForKey(kKeyHintCount, hintCount_);
    }
    flushStore();
}

void GameData::writeSettings(cw::UserDefault* ud) const {
    ud->setIntegerForKey(kKeyMode, sudokuMode_);
    ud->setIntegerForKey(kKeyDifficulty, sudokuDifficulty_);
    ud->setIntegerForKey(kKeyThemeId, themeId_);

    for (const Setting& setting : Setting::all()) {
        ud->setBoolForKey(setting.key, options_.*setting.option);
    }
}

// Writes the values the object holds now as the first contents of the store, hint count included,
// which writeSettings leaves out.
void GameData::writeFirstStart(cw::UserDefault* ud) {
    writeSettings(ud);
    ud->setIntegerForKey(kKeyHintCount, hintCount_);
    for (int m = 0; m < SUDOKU_MODE_COUNT; ++m) {
        for (int d = 0; d < DIFFICULTY_COUNT; ++d) {
            for (const char* format :
                 {kFmtLevelIndex, kFmtBestRecord, kFmtGameCount, kFmtWinCount, kFmtPerfectWinCount,
                  kFmtTotalGameTime, kFmtTotalPassLevelTime}) {
                // A maximum with 0 creates a missing key but never lowers a number that is already
                // there, which a plain set would do.
                ud->maxIntegerForKey(listKey(format, m, d), 0);
            }
        }
        if (!ud->hasKey(unfinishedGameKey(m))) {
            ud->setStringForKey(unfinishedGameKey(m), "");
        }
    }
    flushStore();
}

// Takes one list's numbers back from the store after a merge, so that memory also shows what
// another writer has added. Expects a valid list, as the arrays are indexed unchecked.
void GameData::readList(cw::UserDefault* ud, int mode, int difficulty) {
    const int index = ud->getIntegerForKey(listKey(kFmtLevelIndex, mode, difficulty), 0);
    // The level in memory is the lower bound, so reading back never locks a level again: with 12
    // in memory, a stored 10 gives 12 and a stored 15 gives 15, up to the list's last level.
    levelIndex_[mode][difficulty] = std::clamp(index, levelIndex_[mode][difficulty],
                                               std::max(getLevelCount(mode, difficulty) - 1, 0));
    bestRecord_[mode][difficulty] = readCount(ud, listKey(kFmtBestRecord, mode, difficulty));
    gameCount_[mode][difficulty] = readCount(ud, listKey(kFmtGameCount, mode, difficulty));
    winCount_[mode][difficulty] = readCount(ud, listKey(kFmtWinCount, mode, difficulty));
    perfectWinCount_[mode][difficulty] =
        readCount(ud, listKey(kFmtPerfectWinCount, mode, difficulty));
    totalGameTime_[mode][difficulty] = readCount(ud, listKey(kFmtTotalGameTime, mode, difficulty));
    totalPassLevelTime_[mode][difficulty] =
        readCount(ud, listKey(kFmtTotalPassLevelTime, mode, difficulty));
    const int count = persistedTimeCount(mode, difficulty);
    for (int level = 0; level < count; ++level) {
        levelTime_[mode][difficulty][level] = readCount(ud, levelTimeKey(mode, difficulty, level));
    }
}

// Methods that write call this instead of the store's own flush, so that a batch stays one flush
// at its end.
void GameData::flushStore() {
    if (batchDepth_ == 0) {
        store()->flush();
    }
}

void GameData::recordGameEnd(int mode, int difficulty, int level, bool isWin, int costTime,
                             int errorCount, int savedMode) {
    // While the depth is above 0, the three calls below neither flush nor read the list back; both
    // are done once at the end. It is a counter, so batches can nest and the outermost one
    // flushes.
    ++batchDepth_;
    // Replaying an earlier level unlocks nothing: with level index 7, winning level 7 opens 8,
    // winning level 3 leaves it at 7. The test comes before recordGameData but does not depend on
    // it.
    if (isWin && level >= getLevelIndex(mode, difficulty)) {
        unlockLevel(mode, difficulty);
    }
    // A win inside the first second still counts, as one second.
    recordGameData(mode, difficulty, level, isWin, isWin ? std::max(costTime, 1) : costTime,
                   errorCount);
    // savedMode is passed apart from mode, and saveUnfinishedGame ignores a number that is no
    // mode, so such a value leaves the saved games as they are.
    removeUnfinishedGame(savedMode);
    --batchDepth_;
    flushStore();
    if (batchDepth_ == 0 && storeRead_ && isValidList(mode, difficulty)) {
        readList(store(), mode, difficulty);
    }
}

// Stores a value under the caller's own key. While the store cannot be written the value is
// dropped, not kept for a later try; the text and bool versions below do the same.
void GameData::saveIntData(int value, const std::string& key) {
    if (!storeWritable()) {
        return;
    }
    store()->setIntegerForKey(key, value);
    flushStore();
}

void GameData::saveStrData(const std::string& text, const std::string& key) {
    if (!storeWritable()) {
        return;
    }
    store()->setStringForKey(key, text);
    flushStore();
}

void GameData::saveBoolData(bool value, const std::string& key) {
    if (!storeWritable()) {
        return;
    }
    store()->setBoolForKey(key, value);
    flushStore();
}

void GameData::notify(int code) {
    listeners_.forEach([code](ZnDataChangeListener* l) { l->dataChangedHandle(code); });
}

void GameData::dataChanged() { notify(DATA_CHANGE_CODE_PLAYER); }

// The time is set before the listeners run, so one that asks for it during the call gets the new
// value.
void GameData::themeDataChanged() {
    themeChangeTime_ = cw::Clock::nowMs();
    notify(DATA_CHANGE_CODE_THEME);
}

// An unknown id reads as off.
bool GameData::getSetting(int id) const {
    const Setting* setting = Setting::find(id);
    return setting != nullptr && options_.*setting->option;
}

void GameData::setSetting(int id, bool on) {
    if (const Setting* setting = Setting::find(id)) {
        // Changes memory only; the option reaches the store with the next saveData. The same goes
        // for setSudokuMode and setSudokuDifficulty.
        options_.*setting->option = on;
    } else {
        cw::log("setSetting: no setting %d", id);
    }
}

void GameData::setSudokuDifficulty(SUDOKU_DIFFICULTY difficulty) {
    if (!isDifficulty(difficulty)) {
        cw::logWarning("setSudokuDifficulty: difficulty %d ignored", static_cast<int>(difficulty));
        return;
    }
    sudokuDifficulty_ = difficulty;
}

void GameData::setSudokuMode(SUDOKU_MODE mode) {
    if (!isMode(mode)) {
        cw::logWarning("setSudokuMode: board size %d ignored", static_cast<int>(mode));
        return;
    }
    sudokuMode_ = mode;
    sudokuDifficulty_ = DIFFICULTY_EASY;
    // Picks the hardest difficulty in which a level beyond the first has been unlocked. With
    // indexes 4, 2, 0, 0 from easy to evil it is the second; without progress it stays easy.
    for (int d = DIFFICULTY_EVIL; d > DIFFICULTY_EASY; --d) {
        if (levelIndex_[mode][d] > 0) {
            sudokuDifficulty_ = static_cast<SUDOKU_DIFFICULTY>(d);
            break;
        }
    }
}

void GameData::setThemeId(int themeId) {
    // Choosing the current theme again returns here, so listeners do not rebuild for nothing.
    if (themeId == themeId_) {
        return;
    }
    themeId_ = themeId;
    if (storeWritable()) {
        store()->setIntegerForKey(kKeyThemeId, themeId_);
        flushStore();
    }
    // Sent even when the store could not be written, since the theme has changed for this run
    // either way.
    themeDataChanged();
}

void GameData::reduceHint(int n) {
    if (n < 1) {
        return;
    }
    const int before = hintCount_;
    // Spending more than there is stops at 0. The store gets the difference really taken: with 2
    // hints and n = 5 that is -2, not -5.
    hintCount_ = std::max(0, hintCount_ - n);
    if (storeWritable() && hintCount_ != before) {
        store()->addIntegerForKey(kKeyHintCount, hintCount_ - before);
        flushStore();
        // Read back because the stored count may include changes by another writer. The count in
        // memory is the fallback for a missing key.
        hintCount_ = store()->getIntegerForKey(kKeyHintCount, hintCount_);
    }
    dataChanged();
}

void GameData::addHint(int n) {
    if (n < 1) {
        return;
    }
    const int before = hintCount_;
    // Stops at the largest int, and as in reduceHint the store gets the difference that was really
    // added.
    hintCount_ = addSaturated(hintCount_, n);
    if (storeWritable() && hintCount_ != before) {
        store()->addIntegerForKey(kKeyHintCount, hintCount_ - before);
        flushStore();
        hintCount_ = store()->getIntegerForKey(kKeyHintCount, hintCount_);
    }
    dataChanged();
}

// Gives 0 for an unknown mode, which callers use as their test for a list without levels.
int GameData::getLevelCount(int mode, int difficulty) {
    const BoardSize* size = BoardSize::find(mode);
    return size != nullptr ? size->getLevelCount(difficulty) : 0;
}

int GameData::getDifficultyCount(int mode) {
    const BoardSize* size = BoardSize::find(mode);
    return size != nullptr ? size->getDifficultyCount() : 0;
}

// Name of a list, used both as the cache key and as the start of its level files' names. Empty for
// an unknown mode; the difficulty is not checked here.
std::string GameData::getDataKey(int mode, int difficulty) {
    const BoardSize* size = BoardSize::find(mode);
    if (size == nullptr) {
        return {};
    }
    return size->levelPrefix + ZnTools::znIntToStr(difficulty);
}

// Extends a list's cache up to the file that holds the wanted level. The cache is always a run of
// whole files from level 0, so its size tells which files have been read, and files already in it
// are not read again.
void GameData::loadSudokuData(int mode, int difficulty, int level) {
    int levelCount = getLevelCount(mode, difficulty);
    if (levelCount == 0) {
        return;
    }
    std::string key = getDataKey(mode, difficulty);
    std::vector<std::string>& levels = levelCache_[key];
    int count = static_cast<int>(levels.size());
    if (count > level) {
        return;
    }
    // With 200 levels cached, (200 - 1) / 200 + 1 gives file 1. A short last file counts as read
    // as well: 450 cached levels give 449 / 200 + 1 = 3, past the last file, number 2.
    int first = count == 0 ? 0 : (count - 1) / LEVELS_PER_FILE + 1;
    // Files past the end of the list do not exist.
    int last = std::min(level, levelCount - 1) / LEVELS_PER_FILE;

    cw::FileUtils* files = cw::FileUtils::getInstance();
    for (int file = first; file <= last; ++file) {
        // Each file holds a fixed range of levels; keep every level at its own position
        // even when a file is missing or holds the wrong number of records.
        size_t expected =
            static_cast<size_t>(std::min(LEVELS_PER_FILE, levelCount - file * LEVELS_PER_FILE));
        // Position of the file's first level in the whole list, so file 2 starts at level 400.
        size_t start = static_cast<size_t>(file) * LEVELS_PER_FILE;
        char name[64];
        std::snprintf(name, sizeof name, "levels/%s_%d.kqdat", key.c_str(), file);
        std::string path = files->fullPathForFilename(name);
        if (!path.empty() && files->isFileExist(path)) {
            std::string text = files->getStringFromFile(path);
            cw::log("load sudoku =====>>> %s", path.c_str());
            std::vector<std::string> records = ZnTools::znSplit(text, "-");
            if (records.size() != expected) {
                cw::log("level file %s holds %zu levels, %zu expected", path.c_str(),
                        records.size(), expected);
                // Too many records are cut and missing ones become empty texts, since one record
                // more or less would shift every level of the files after it.
                records.resize(expected);
            }
            levels.resize(start);
            for (std::string& record : records) {
                levels.push_back(SudokuUtils::encodeString(record));
            }
        } else {
            cw::logError("level file %s missing: its %zu levels are empty", name, expected);
        }
        // Also fills the places of a missing file with empty texts. They count as cached, so the
        // file is not looked for again at each request.
        levels.resize(start + expected);
    }
}

std::string GameData::getSudokuPuzzle(int mode, int difficulty, int level) {
    std::string key = getDataKey(mode, difficulty);
    auto it = levelCache_.find(key);
    // Level files are read here on demand, when the list has no cache yet or the cache ends before
    // the wanted level.
    if (it == levelCache_.end() || level >= static_cast<int>(it->second.size())) {
        loadSudokuData(mode, difficulty, level);
        it = levelCache_.find(key);
    }
    // Checked again after loading: an unknown list has no entry, and a level below 0 or past the
    // end of the list is still not covered. All of these give an empty text.
    if (it == levelCache_.end() || level < 0 || level >= static_cast<int>(it->second.size())) {
        return {};
    }
    return it->second[static_cast<size_t>(level)];
}

int GameData::getLevelIndex(int mode, int difficulty) const {
    return isValidList(mode, difficulty) ? levelIndex_[mode][difficulty] : 0;
}

int GameData::getLevelTime(int mode, int difficulty, int level) const {
    if (!isValidList(mode, difficulty) || level < 0 || level >= MAX_LEVEL_COUNT) {
        return 0;
    }
    return levelTime_[mode][difficulty][level];
}

// Opens the level after the furthest one. At the last level it returns without a change, so the
// index stays a valid position in the list.
void GameData::unlockLevel(int mode, int difficulty) {
    if (!isValidList(mode, difficulty) ||
        levelIndex_[mode][difficulty] >= getLevelCount(mode, difficulty) - 1) {
        return;
    }
    ++levelIndex_[mode][difficulty];
    if (storeWritable()) {
        // The further of this run's and the file's.
        store()->maxIntegerForKey(listKey(kFmtLevelIndex, mode, difficulty),
                                  levelIndex_[mode][difficulty]);
        flushStore();
        // Inside a batch recordGameEnd reads the list back itself, after its flush.
        if (batchDepth_ == 0) {
            readList(store(), mode, difficulty);
        }
    }
    dataChanged();
}

// Makes one getter per statistic, each giving 0 for an unknown list, so callers need not check
// mode and difficulty before they ask.
#define CW_LIST_GETTER(name, field)                                         \
    int GameData::name(int mode, int difficulty) const {                    \
        return isValidList(mode, difficulty) ? field[mode][difficulty] : 0; \
    }
CW_LIST_GETTER(getBestRecord, bestRecord_)
CW_LIST_GETTER(getGameCount, gameCount_)
CW_LIST_GETTER(getWinCount, winCount_)
CW_LIST_GETTER(getPerfectWinCount, perfectWinCount_)
CW_LIST_GETTER(getTotalGameTime, totalGameTime_)
CW_LIST_GETTER(getTotalPassLevelTime, totalPassLevelTime_)
#undef CW_LIST_GETTER

void GameData::recordGameData(int mode, int difficulty, int level, bool isWin, int costTime,
                              int errorCount) {
    // A game without time is not counted at all. recordGameEnd raises a win to one second for this
    // reason, while a loss at 0 seconds is left out.
    if (!isValidList(mode, difficulty) || level < 0 || level >= MAX_LEVEL_COUNT || costTime <= 0) {
        return;
    }
    // Best times, pass time and win counts change only on a win; the game count and total time
    // below also take in lost games.
    if (isWin) {
        int& best = levelTime_[mode][difficulty][level];
        best = bestOf(best, costTime);
        bestRecord_[mode][difficulty] = bestOf(bestRecord_[mode][difficulty], costTime);
        int& passTime = totalPassLevelTime_[mode][difficulty];
        passTime = addSaturated(passTime, costTime);
        winCount_[mode][difficulty] = addSaturated(winCount_[mode][difficulty], 1);
        // A win without errors counts as perfect, in addition to the plain win above.
        if (errorCount <= 0) {
            perfectWinCount_[mode][difficulty] =
                addSaturated(perfectWinCount_[mode][difficulty], 1);
        }
    }
    gameCount_[mode][difficulty] = addSaturated(gameCount_[mode][difficulty], 1);
    totalGameTime_[mode][difficulty] = addSaturated(totalGameTime_[mode][difficulty], costTime);
    if (!storeWritable()) {
        return;
    }
    // Each count is added to the file's own, and a best time kept the smaller, in the
    // write's transaction: another copy's games in between are kept.
    cw::UserDefault* ud = store();
    if (isWin) {
        // The store gets this game's time, not the best from memory, and keeps the smaller of that
        // and its own.
        ud->minPositiveIntegerForKey(levelTimeKey(mode, difficulty, level), costTime);
        ud->minPositiveIntegerForKey(listKey(kFmtBestRecord, mode, difficulty), costTime);
        ud->addIntegerForKey(listKey(kFmtTotalPassLevelTime, mode, difficulty), costTime);
        ud->addIntegerForKey(listKey(kFmtWinCount, mode, difficulty), 1);
        if (errorCount <= 0) {
            ud->addIntegerForKey(listKey(kFmtPerfectWinCount, mode, difficulty), 1);
        }
    }
    ud->addIntegerForKey(listKey(kFmtGameCount, mode, difficulty), 1);
    ud->addIntegerForKey(listKey(kFmtTotalGameTime, mode, difficulty), costTime);
    flushStore();
    if (batchDepth_ == 0) {
        readList(ud, mode, difficulty);
    }
}

// Clears the list's statistics but keeps the unlocked level and the best time of each level. The
// zeros are set outright, as the merging writes used elsewhere would keep the old numbers.
void GameData::resetStatistics(int mode, int difficulty) {
    if (!isValidList(mode, difficulty)) {
        return;
    }
    bestRecord_[mode][difficulty] = 0;
    gameCount_[mode][difficulty] = 0;
    winCount_[mode][difficulty] = 0;
    perfectWinCount_[mode][difficulty] = 0;
    totalGameTime_[mode][difficulty] = 0;
    totalPassLevelTime_[mode][difficulty] = 0;
    if (!storeWritable()) {
        return;
    }
    for (const char* format : {kFmtBestRecord, kFmtGameCount, kFmtWinCount, kFmtPerfectWinCount,
                               kFmtTotalGameTime, kFmtTotalPassLevelTime}) {
        store()->setIntegerForKey(listKey(format, mode, difficulty), 0);
    }
    flushStore();
}

void GameData::saveUnfinishedGame(int mode, const std::string& text) {
    // Saves a game without notes or history; the empty texts also clear those of the game saved
    // before.
    saveUnfinishedGame(mode, text, "", "");
}

void GameData::saveUnfinishedGame(int mode, const std::string& text, const std::string& notes,
                                  const std::string& history, const std::string& redo) {
    if (!isMode(mode)) {
        return;
    }
    // Memory keeps the game's text only. Notes, history and redo are read from the store when
    // asked for, or from the unread copies while it is closed.
    unfinishedGame_[mode] = text;
    if (!storeWritable()) {
        // Kept here until the store has been read (the store's copy would lose to the file's).
        unreadNotes_[mode] = text.empty() ? "" : notes;
        unreadHistory_[mode] = text.empty() ? "" : history;
        unreadRedo_[mode] = text.empty() ? "" : redo;
        return;
    }
    // Every part in one transaction, also the unchanged ones: the stored game is always one
    // writer's whole game.
    const std::string key = unfinishedGameKey(mode);
    // The other parts are emptied along with an empty text, so the notes of a removed game cannot
    // turn up in the next one.
    store()->setStringsTogether({{key, text},
                                 {key + kNotesSuffix, text.empty() ? "" : notes},
                                 {key + kHistorySuffix, text.empty() ? "" : history},
                                 {key + kRedoSuffix, text.empty() ? "" : redo}});
    flushStore();
}

std::string GameData::getUnfinishedGame(int mode) const {
    return isMode(mode) ? unfinishedGame_[mode] : std::string();
}

std::string GameData::getUnfinishedNotes(int mode) const {
    // Without a game text there are no notes to give, even if the store still holds some, as it
    // may after a damaged game was dropped. The redo and history getters below follow the same
    // rule.
    if (!isMode(mode) || unfinishedGame_[mode].empty()) {
        return {};
    }
    if (!storeRead_) {
        return unreadNotes_[mode];
    }
    return store()->getStringForKey(unfinishedGameKey(mode) + kNotesSuffix, "");
}

std::string GameData::getUnfinishedRedo(int mode) const {
    if (!isMode(mode) || unfinishedGame_[mode].empty()) {
        return {};
    }
    if (!storeRead_) {
        return unreadRedo_[mode];
    }
    return store()->getStringForKey(unfinishedGameKey(mode) + kRedoSuffix, "");
}

std::string GameData::getUnfinishedHistory(int mode) const {
    if (!isMode(mode) || unfinishedGame_[mode].empty()) {
        return {};
    }
    if (!storeRead_) {
        return unreadHistory_[mode];
    }
    return store()->getStringForKey(unfinishedGameKey(mode) + kHistorySuffix, "");
}

// Removing is saving an empty text, which clears the notes, history and redo texts in the same
// transaction.
void GameData::removeUnfinishedGame(int mode) { saveUnfinishedGame(mode, ""); }

// Saves a second game per mode, under keys apart from the unfinished game's, so neither overwrites
// the other. All four parts are written in one transaction, as in saveUnfinishedGame.
void GameData::saveOwnGame(int mode, const OwnGame& game) {
    if (!isMode(mode)) {
        return;
    }
    // An empty text means no game, so notes or history passed with it are thrown away.
    const OwnGame kept = game.text.empty() ? OwnGame{} : game;
    if (!storeWritable()) {
        unreadOwn_[mode] = kept;
        return;
    }
    const std::string key = unfinishedGameKey(mode) + kOwnSuffix;
    store()->setStringsTogether({{key, kept.text},
                                 {key + kNotesSuffix, kept.notes},
                                 {key + kHistorySuffix, kept.history},
                                 {key + kRedoSuffix, kept.redo}});
    flushStore();
}

GameData::OwnGame GameData::getOwnGame(int mode) const {
    if (!isMode(mode)) {
        return {};
    }
    // While the store is unread, the game comes from the copy that saveOwnGame kept in memory.
    if (!storeRead_) {
        return unreadOwn_[mode];
    }
    cw::UserDefault* ud = store();
    const std::string key = unfinishedGameKey(mode) + kOwnSuffix;
    OwnGame game;
    game.text = ud->getStringForKey(key, "");
    // The other parts are read only when there is a game for them to belong to.
    if (!game.text.empty()) {
        game.notes = ud->getStringForKey(key + kNotesSuffix, "");
        game.history = ud->getStringForKey(key + kHistorySuffix, "");
        game.redo = ud->getStringForKey(key + kRedoSuffix, "");
    }
    return game;
}

void GameData::addAListener(ZnDataChangeListener* listener) {
    if (listener == nullptr) {
        return;
    }
    // A listener that is a Ref is held until the function ends, as its handler might release the
    // last other reference. For any other listener the cast gives null and nothing is held.
    cw::RefPtr<cw::Ref> hold(dynamic_cast<cw::Ref*>(listener));  // alive through the calls
    // A new listener gets both codes once before it is added, so it starts with the current player
    // data and theme and need not wait for the next change.
    listener->dataChangedHandle(DATA_CHANGE_CODE_PLAYER);
    listener->dataChangedHandle(DATA_CHANGE_CODE_THEME);
    listeners_.add(listener);
}

void GameData::removeAListener(ZnDataChangeListener* listener) { listeners_.remove(listener); }

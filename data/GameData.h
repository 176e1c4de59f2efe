// The player data store and the level catalogue.
//
// Everything the game remembers about the player lives here in memory and is mirrored into
// the engine's key-value store under fixed keys. Theme id, hint count, unlocked levels and
// unfinished games are written at once; everything else by saveData(). The store is also
// the hub of change notification (codes 65281 and 65283) and holds the lazily filled cache
// of level lists read from the level files.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/SudokuDefines.h"
#include "data/ListenerList.h"
#include "data/Setting.h"
#include "data/ZnDataChangeListener.h"
#include "engine/base/RefPtr.h"

namespace cw {
class UserDefault;
}

class GameData : public cw::Ref {
public:
    static constexpr int DIFFICULTY_COUNT = 4;
    static constexpr int MAX_LEVEL_COUNT = 2000;
    static constexpr int LEVELS_PER_FILE = 200;

    // Created on first use: first-start values, then readData() (which preloads levels).
    static GameData* getInstance();
    static void releaseInstance();

    void readData();
    // Writes the settings (the progress is written where it changes, merged with the store's).
    void saveData();
    // A settings store that could not be read at the start is tried again (also every two
    // seconds on its own); once read, this run's progress is added to the stored one and
    // written. True when the store has been read. Until then nothing is written to it.
    bool retryStore();
    // The settings store has been opened and read (this run's values are not defaults over it).
    [[nodiscard]] bool isStoreRead() const { return storeRead_; }

    // General-purpose writers: one value, then a flush.
    void saveIntData(int value, const std::string& key);
    void saveStrData(const std::string& text, const std::string& key);
    void saveBoolData(bool value, const std::string& key);

    virtual void dataChanged();
    virtual void themeDataChanged();
    virtual int64_t getThemeChangeTime() const { return themeChangeTime_; }
    virtual SUDOKU_MODE getSudokuMode() const { return sudokuMode_; }
    virtual SUDOKU_DIFFICULTY getSudokuDifficulty() const { return sudokuDifficulty_; }
    virtual void setSudokuDifficulty(SUDOKU_DIFFICULTY difficulty);
    virtual int getCurLevel() const { return curLevel_; }
    virtual void setCurLevel(int level) { curLevel_ = std::clamp(level, 0, MAX_LEVEL_COUNT - 1); }
    virtual int getHintCount() const { return hintCount_; }
    virtual int getThemeId() const { return themeId_; }
    // The on/off settings (rows of Setting), in memory; saveData() stores them.
    [[nodiscard]] const BoardOptions& getBoardOptions() const { return options_; }
    // False for an id with no row.
    [[nodiscard]] bool getSetting(int id) const;
    // An id with no row changes nothing.
    void setSetting(int id, bool on);

    // Stores the mode and picks its highest difficulty with an unlocked index above 0.
    void setSudokuMode(SUDOKU_MODE mode);
    // Stores, writes and announces a new theme id; the current id changes nothing.
    void setThemeId(int themeId);
    // n < 1 changes nothing; the count never drops below 0.
    void reduceHint(int n);
    void addHint(int n);

    // Level catalogue.
    static int getLevelCount(int mode, int difficulty);
    static int getDifficultyCount(int mode);
    static std::string getDataKey(int mode, int difficulty);
    // Makes sure the cache holds the list at least up to the file containing `level`.
    void loadSudokuData(int mode, int difficulty, int level);
    // The level's sudoku data string, or an empty string.
    std::string getSudokuPuzzle(int mode, int difficulty, int level);

    // Progress and statistics; out-of-range arguments give 0.
    [[nodiscard]] int getLevelIndex(int mode, int difficulty) const;
    [[nodiscard]] int getLevelTime(int mode, int difficulty, int level) const;
    // Moves the unlocked index on by one, never past the list's last level.
    void unlockLevel(int mode, int difficulty);
    [[nodiscard]] int getBestRecord(int mode, int difficulty) const;
    [[nodiscard]] int getGameCount(int mode, int difficulty) const;
    [[nodiscard]] int getWinCount(int mode, int difficulty) const;
    [[nodiscard]] int getPerfectWinCount(int mode, int difficulty) const;
    [[nodiscard]] int getTotalGameTime(int mode, int difficulty) const;
    [[nodiscard]] int getTotalPassLevelTime(int mode, int difficulty) const;
    // One finished game, won or lost; ends with saveData().
    void recordGameData(int mode, int difficulty, int level, bool isWin, int costTime,
                        int errorCount);
    // The end of a level's game at its deciding move, in one store transaction: the result
    // (recordGameData), the next level unlocked after a win of the furthest level, and the
    // saved game of board size `savedMode` removed.
    void recordGameEnd(int mode, int difficulty, int level, bool isWin, int costTime,
                       int errorCount, int savedMode);
    // Clears the list's game counts, times and best record; the unlocked level and the best
    // times of single levels stay. Ends with saveData().
    void resetStatistics(int mode, int difficulty);

    // One saved game text per board size (seven fields joined by "-").
    // The seven-field text alone; the notes and history beside it are cleared.
    void saveUnfinishedGame(int mode, const std::string& text);
    // The text with its notes and undo history (UnfinishedGameExtras), in one transaction.
    void saveUnfinishedGame(int mode, const std::string& text, const std::string& notes,
                            const std::string& history, const std::string& redo = "");
    [[nodiscard]] std::string getUnfinishedGame(int mode) const;
    [[nodiscard]] std::string getUnfinishedNotes(int mode) const;
    [[nodiscard]] std::string getUnfinishedHistory(int mode) const;
    // The moves taken back, in the history's form, newest taken back last.
    [[nodiscard]] std::string getUnfinishedRedo(int mode) const;
    void removeUnfinishedGame(int mode);

    // The game of a puzzle the player typed in: one per board size, apart from the levels'
    // games. An empty text removes it.
    struct OwnGame {
        std::string text;  // the seven-field text
        std::string notes;
        std::string history;
        std::string redo;
    };
    void saveOwnGame(int mode, const OwnGame& game);
    [[nodiscard]] OwnGame getOwnGame(int mode) const;
    void removeOwnGame(int mode) { saveOwnGame(mode, {}); }

    // Sends 65281 then 65283 to the listener, then keeps it (retained) until removed.
    void addAListener(ZnDataChangeListener* listener);
    // Removes the first occurrence; unknown listeners are ignored.
    void removeAListener(ZnDataChangeListener* listener);

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    GameData() = default;
    ~GameData() override;

private:
    static bool isValidList(int mode, int difficulty);
    // Levels whose best time is persisted: those up to and including the unlocked one.
    [[nodiscard]] int persistedTimeCount(int mode, int difficulty) const;
    void notify(int code);
    // The stored values, or the first-start values written when the store is new.
    void readStoredValues(cw::UserDefault* ud);
    static bool hasStoredProgress(cw::UserDefault* ud);
    void copyPlayerData(const GameData& from);
    void writeSettings(cw::UserDefault* ud) const;
    // Every key's first value (a new store).
    void writeFirstStart(cw::UserDefault* ud);
    // The list's progress as the store holds it after a merged write.
    void readList(cw::UserDefault* ud, int mode, int difficulty);
    // Commits the store's pending changes, unless inside recordGameEnd (which commits once).
    void flushStore();
    int batchDepth_ = 0;
    // Whether writes may reach the store: it has been read (tried again here if not).
    bool storeWritable();

    int64_t themeChangeTime_ = 0;
    SUDOKU_MODE sudokuMode_ = BoardSize::DEFAULT_MODE;
    SUDOKU_DIFFICULTY sudokuDifficulty_ = DIFFICULTY_EASY;
    int curLevel_ = 0;
    int hintCount_ = 3;
    int themeId_ = 0;
    BoardOptions options_ = Setting::firstStartOptions();
    int levelIndex_[SUDOKU_MODE_COUNT][DIFFICULTY_COUNT] = {};
    int levelTime_[SUDOKU_MODE_COUNT][DIFFICULTY_COUNT][MAX_LEVEL_COUNT] = {};
    int bestRecord_[SUDOKU_MODE_COUNT][DIFFICULTY_COUNT] = {};
    std::string unfinishedGame_[SUDOKU_MODE_COUNT];
    std::map<std::string, std::vector<std::string>> levelCache_;
    ListenerList<ZnDataChangeListener> listeners_;
    int gameCount_[SUDOKU_MODE_COUNT][DIFFICULTY_COUNT] = {};
    int winCount_[SUDOKU_MODE_COUNT][DIFFICULTY_COUNT] = {};
    int perfectWinCount_[SUDOKU_MODE_COUNT][DIFFICULTY_COUNT] = {};
    int totalGameTime_[SUDOKU_MODE_COUNT][DIFFICULTY_COUNT] = {};
    int totalPassLevelTime_[SUDOKU_MODE_COUNT][DIFFICULTY_COUNT] = {};
    bool storeRead_ = false;  // the settings store was opened and read
    // Notes, undo and redo lists of the unfinished games while the store is not read.
    std::string unreadNotes_[SUDOKU_MODE_COUNT];
    std::string unreadHistory_[SUDOKU_MODE_COUNT];
    std::string unreadRedo_[SUDOKU_MODE_COUNT];
    // Own games, kept here while the store is not read.
    OwnGame unreadOwn_[SUDOKU_MODE_COUNT];
};

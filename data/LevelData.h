// Snapshot of a running game, handed from one play screen to a fresh one.
//
// The undo records are shared with the play screens by reference, never copied.
#pragma once

#include <string>
#include <vector>

#include "core/SudokuDefines.h"
#include "data/ActionRecordData.h"
#include "engine/base/RefPtr.h"

class LevelData : public cw::Ref {
public:
    using ActionRecords = std::vector<cw::RefPtr<ActionRecordData>>;

    static cw::RefPtr<LevelData> create();

    virtual SUDOKU_MODE getSudokuMode() const { return sudokuMode_; }
    virtual void setSudokuMode(SUDOKU_MODE mode) { sudokuMode_ = mode; }
    virtual SUDOKU_DIFFICULTY getSudokuDifficulty() const { return sudokuDifficulty_; }
    virtual void setSudokuDifficulty(SUDOKU_DIFFICULTY difficulty) {
        sudokuDifficulty_ = difficulty;
    }
    virtual int getLevel() const { return level_; }
    virtual void setLevel(int level) { level_ = level; }
    virtual int getCostTime() const { return costTime_; }
    virtual void setCostTime(int seconds) { costTime_ = seconds; }
    virtual int getErrorCount() const { return errorCount_; }
    virtual void setErrorCount(int count) { errorCount_ = count; }
    virtual int getRealErrCount() const { return realErrCount_; }
    virtual void setRealErrCount(int count) { realErrCount_ = count; }
    virtual int getSelectGridIndex() const { return selectGridIndex_; }
    virtual void setSelectGridIndex(int index) { selectGridIndex_ = index; }
    virtual bool getIsEnableNote() const { return isEnableNote_; }
    virtual void setIsEnableNote(bool enable) { isEnableNote_ = enable; }
    virtual bool getIsPaused() const { return isPaused_; }
    virtual void setIsPaused(bool paused) { isPaused_ = paused; }
    virtual std::string getSudokuStr() const { return sudokuStr_; }
    virtual void setSudokuStr(const std::string& str) { sudokuStr_ = str; }
    // The pencil notes, as UnfinishedGameExtras writes them.
    [[nodiscard]] const std::string& getNotesStr() const { return notesStr_; }
    void setNotesStr(const std::string& str) { notesStr_ = str; }

    // A new list holding the same records, oldest first.
    [[nodiscard]] ActionRecords getActionRecords() const;
    // Drops the records held so far and takes the given ones, in order.
    void setActionRecords(const ActionRecords& records);
    // The moves taken back, newest taken back last.
    [[nodiscard]] const ActionRecords& getRedoRecords() const { return redoRecords_; }
    void setRedoRecords(const ActionRecords& records) { redoRecords_ = records; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    LevelData() = default;
    ~LevelData() override = default;

private:
    SUDOKU_MODE sudokuMode_ = MODE_9X9;
    // Always set by whoever fills the snapshot.
    SUDOKU_DIFFICULTY sudokuDifficulty_ = DIFFICULTY_EASY;
    int level_ = 1;
    int costTime_ = 0;
    int errorCount_ = 0;
    int realErrCount_ = 0;
    int selectGridIndex_ = -1;
    bool isEnableNote_ = false;
    bool isPaused_ = false;
    std::string sudokuStr_;
    std::string notesStr_;
    ActionRecords actionRecords_;
    ActionRecords redoRecords_;
};

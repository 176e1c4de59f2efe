/*
 * Checks the two records that carry a game's state: single actions and the level snapshot that
 * holds a list of them. The snapshot shares the action records by reference count, so the tests
 * follow the counts as lists are set, taken, replaced and dropped.
 */
#include <gtest/gtest.h>

#include "data/ActionRecordData.h"
#include "data/LevelData.h"

namespace {

TEST(GameRecordsTest, ActionRecordHoldsItsFourFields) {
    auto record = ActionRecordData::create();
    EXPECT_EQ(record->getActionType(), 0);
    EXPECT_EQ(record->getActionGridIndex(), 0);
    EXPECT_EQ(record->getActionNum(), 0);
    EXPECT_EQ(record->getOldNum(), 0);
    // Four different values, so that two swapped fields would show.
    record->setActionData(ACTION_TYPE_NOTE, 17, 3, 1);
    EXPECT_EQ(record->getActionType(), 2);
    EXPECT_EQ(record->getActionGridIndex(), 17);
    EXPECT_EQ(record->getActionNum(), 3);
    EXPECT_EQ(record->getOldNum(), 1);
}

TEST(GameRecordsTest, FreshSnapshot) {
    auto level = LevelData::create();
    EXPECT_EQ(level->getSudokuMode(), MODE_9X9);
    EXPECT_EQ(level->getLevel(), 1);
    EXPECT_EQ(level->getCostTime(), 0);
    EXPECT_EQ(level->getErrorCount(), 0);
    EXPECT_EQ(level->getRealErrCount(), 0);
    // -1 stands for no selected cell, since 0 is a valid cell index.
    EXPECT_EQ(level->getSelectGridIndex(), -1);
    EXPECT_FALSE(level->getIsEnableNote());
    EXPECT_FALSE(level->getIsPaused());
    EXPECT_EQ(level->getSudokuStr(), "");
    EXPECT_TRUE(level->getActionRecords().empty());
}

TEST(GameRecordsTest, SnapshotSharesRecordsByReference) {
    LevelData::ActionRecords history;
    for (int i = 0; i < 3; ++i) {
        auto record = ActionRecordData::create();
        record->setActionData(ACTION_TYPE_NUM, i, 5, 0);
        history.push_back(record);
    }
    auto level = LevelData::create();
    level->setActionRecords(history);
    // One reference is held by history and one by the snapshot; the local pointer of the loop is
    // already gone.
    EXPECT_EQ(history[0]->getReferenceCount(), 2);

    LevelData::ActionRecords taken = level->getActionRecords();
    ASSERT_EQ(taken.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(taken[i].get(), history[i].get()) << "the same record, not a copy";
    }
    EXPECT_EQ(history[1]->getReferenceCount(), 3);

    // A new list replaces the held one; the old records are let go.
    LevelData::ActionRecords shorter{history[2]};
    level->setActionRecords(shorter);
    EXPECT_EQ(history[0]->getReferenceCount(), 2);  // history and `taken`
    // Held by history, taken, shorter and the snapshot.
    EXPECT_EQ(history[2]->getReferenceCount(), 4);
    // Handing a snapshot its own list keeps it intact.
    level->setActionRecords(level->getActionRecords());
    ASSERT_EQ(level->getActionRecords().size(), 1u);

    taken.clear();
    level.reset();
    for (const auto& record : history) {
        // Only shorter still shares a record with history, the last one. The loop variable is a
        // reference and adds no count.
        EXPECT_EQ(record->getReferenceCount(), record == history[2] ? 2 : 1);
    }
}

}  // namespace

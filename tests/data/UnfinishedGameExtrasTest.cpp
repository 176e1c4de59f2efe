/*
 * Checks the compact texts for a game's notes and move history. Both are written, read back and
 * compared, and damaged texts must be refused without touching the caller's output.
 */
#include <gtest/gtest.h>

#include <array>

#include "data/UnfinishedGameExtras.h"

TEST(UnfinishedGameExtrasTest, NotesRoundTripAndDamagedTextsAreRefused) {
    // Written as cell:mask, leaving out cells without notes. 4095 has twelve bits set, one for
    // each number of a 12x12 board.
    const std::vector<uint32_t> masks = {0, 5, 0, 0, 4095, 0, 0, 0, 0, 0, 0, 1};
    const std::string text = UnfinishedGameExtras::formatNotes(masks);
    EXPECT_EQ(text, "1:5,4:4095,11:1");
    std::vector<uint32_t> read;
    ASSERT_TRUE(UnfinishedGameExtras::parseNotes(text, 12, 12, read));
    EXPECT_EQ(read, masks);
    // An empty text is valid and replaces the earlier content with 16 empty masks.
    ASSERT_TRUE(UnfinishedGameExtras::parseNotes("", 16, 4, read));
    EXPECT_EQ(read, std::vector<uint32_t>(16, 0));

    // With 16 cells and 4 numbers, the last cell is 15 and the largest mask 15, so "16:1" and
    // "1:16" are each one too high.
    for (const char* bad : {"1:5,", "1:0", "16:1", "-1:1", "1:16", "1:5:2", "a:1", "1: 5", ","}) {
        SCOPED_TRACE(bad);
        std::vector<uint32_t> untouched = {7};
        EXPECT_FALSE(UnfinishedGameExtras::parseNotes(bad, 16, 4, untouched));
        EXPECT_EQ(untouched, std::vector<uint32_t>{7});
    }
}

TEST(UnfinishedGameExtrasTest, HistoryRoundTripAndDamagedRecordsAreRefused) {
    UnfinishedGameExtras::Records records;
    for (auto [type, cell, num, old] : {std::array{1, 0, 4, 0}, std::array{2, 15, 3, 1},
                                        std::array{1, 15, 0, 2}, std::array{2, 3, 1, 0}}) {
        records.push_back(ActionRecordData::create());
        records.back()->setActionData(type, cell, num, old);
    }
    // A joined record gets a fifth field, ".1".
    records[2]->setIsJoined(true);  // undone with the record before it
    const std::string text = UnfinishedGameExtras::formatHistory(records);
    EXPECT_EQ(text, "1.0.4.0,2.15.3.1,1.15.0.2.1,2.3.1.0");
    UnfinishedGameExtras::Records read;
    ASSERT_TRUE(UnfinishedGameExtras::parseHistory(text, 16, 4, read));
    EXPECT_EQ(UnfinishedGameExtras::formatHistory(read), text);
    EXPECT_TRUE(read[2]->getIsJoined());
    EXPECT_FALSE(read[1]->getIsJoined());

    // Among these are an unknown type 3, cell 16 of 16 and number 5 of 4. The last text marks the
    // first record as joined, with no record before it.
    for (const char* bad : {"1.0.4", "3.0.1.0", "1.16.1.0", "1.0.5.0", "1.0.1.5", "2.0.0.0",
                            "2.0.1.2", "1.0.1.0,", "1.0.1.0.0", "1.0.x.0", "1.0.1.0.1"}) {
        SCOPED_TRACE(bad);
        UnfinishedGameExtras::Records untouched = records;
        EXPECT_FALSE(UnfinishedGameExtras::parseHistory(bad, 16, 4, untouched));
        EXPECT_EQ(untouched.size(), records.size());
    }
}

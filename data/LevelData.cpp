#include "data/LevelData.h"

cw::RefPtr<LevelData> LevelData::create() { return cw::makeRef<LevelData>(); }

LevelData::ActionRecords LevelData::getActionRecords() const { return actionRecords_; }

void LevelData::setActionRecords(const ActionRecords& records) {
    // Copy first: the argument may alias our own list.
    ActionRecords incoming = records;
    actionRecords_.clear();
    for (auto& record : incoming) {
        if (record) {
            actionRecords_.push_back(record);
        }
    }
}

/*
 * Creates undo records and fills their four values in one call, which leaves the joined flag
 * untouched.
 */
#include "data/ActionRecordData.h"

cw::RefPtr<ActionRecordData> ActionRecordData::create() { return cw::makeRef<ActionRecordData>(); }

void ActionRecordData::setActionData(int actionType, int gridIndex, int actionNum, int oldNum) {
    actionType_ = actionType;
    actionGridIndex_ = gridIndex;
    actionNum_ = actionNum;
    oldNum_ = oldNum;
}

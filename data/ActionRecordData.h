// One entry of the undo history: a change of a cell's number or of one of its notes.
#pragma once

#include "engine/base/RefPtr.h"

enum ACTION_TYPE {
    ACTION_TYPE_NUM = 1,   // a cell's number was set or cleared
    ACTION_TYPE_NOTE = 2,  // a pencil note was switched
};

class ActionRecordData : public cw::Ref {
public:
    static cw::RefPtr<ActionRecordData> create();

    // For ACTION_TYPE_NUM: the number written (0 = erase) and the number held before.
    // For ACTION_TYPE_NOTE: the note number and its new state (1 shown, 0 hidden).
    void setActionData(int actionType, int gridIndex, int actionNum, int oldNum);

    [[nodiscard]] int getActionType() const { return actionType_; }
    [[nodiscard]] int getActionGridIndex() const { return actionGridIndex_; }
    [[nodiscard]] int getActionNum() const { return actionNum_; }
    [[nodiscard]] int getOldNum() const { return oldNum_; }
    // Undone together with the record before it (the changes of one applied hint).
    void setIsJoined(bool joined) { joined_ = joined; }
    [[nodiscard]] bool getIsJoined() const { return joined_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ActionRecordData() = default;
    ~ActionRecordData() override = default;

private:
    int actionType_ = 0;
    int actionGridIndex_ = 0;
    int actionNum_ = 0;
    int oldNum_ = 0;
    bool joined_ = false;
};

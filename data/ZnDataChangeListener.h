// Receiver of the game's data-change codes.
//
// Implemented by engine-owned nodes and scenes; senders (`GameData`, the board) call it
// synchronously in the order of registration. No virtual destructor: the object is always
// owned and destroyed through its engine base.
#pragma once

// Player data changed (hints, unlocked levels).
constexpr int DATA_CHANGE_CODE_PLAYER = 65281;
// The board's selection or notes changed.
constexpr int DATA_CHANGE_CODE_BOARD = 65282;
// The colour theme changed.
constexpr int DATA_CHANGE_CODE_THEME = 65283;

class ZnDataChangeListener {
public:
    virtual void dataChangedHandle(int code) = 0;

protected:
    ~ZnDataChangeListener() = default;
};

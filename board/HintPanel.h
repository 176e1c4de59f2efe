// The hint on display on a board screen: a shade over the screen with the board kept above
// it, and the tips panel below the board holding the rung's title, message and buttons.
// The board controller owns one; the screen says where the panel goes and what climbing,
// applying and closing the hint mean there.
#pragma once

#include <functional>

#include "board/TipsPanel.h"
#include "core/HintLadder.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakRef.h"

class GridPanel;

class HintPanel {
public:
    static constexpr int MASK_TAG = 65297;
    static constexpr int MASK_Z_ORDER = 2;

    // Each runs only while the screen lives. climb: the next rung (Show, a tap on the
    // screen's hint tool); apply: Apply, Erase or Reveal; closed: the panel is closing
    // (a tap beside it, dismiss()).
    struct Actions {
        std::function<void()> climb, apply, closed;
    };

    // Shades `screen`, lifts `board` above the shade, and shows a panel of `size` centred
    // at `centre` on the running scene; taps on `hintTool` climb instead of closing.
    void open(cw::Node* screen, GridPanel* board, cw::Node* hintTool, const cw::Size& size,
              const cw::Vec2& centre, Actions actions);
    // Writes the rung in the panel: the title over the message, and the buttons its kind
    // offers.
    void write(const HintLadder& ladder) const;
    // Climbs as a tap on the hint tool does.
    void climb() const;
    // Closes as a tap beside the panel does: the closed action runs.
    void dismiss();
    // Takes the shade and the panel away without the closed action, the board back to its
    // place; nothing when not open.
    void close();

    [[nodiscard]] bool isOpen() const { return open_; }
    // The panel while it is on the scene, else null.
    [[nodiscard]] TipsPanel* getPanel() const;

private:
    // Runs `action` only while the screen lives.
    [[nodiscard]] std::function<void()> guarded(const std::function<void()>& action) const;

    cw::WeakRef<cw::Node> screen_;
    cw::WeakRef<TipsPanel> panel_;
    GridPanel* board_ = nullptr;  // child of the screen
    int boardZ_ = 0;
    Actions actions_;
    bool open_ = false;
};

// An invisible panel that takes every touch for `forbidTime` seconds after it is shown,
// then removes itself. Whenever it leaves the screen, its exit callback runs (once).
#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "kit/ModalPanel.h"

class ForbidTouchPanel : public cw::Node {
public:
    static constexpr float DEFAULT_FORBID_TIME = 0.5f;
    // Above the screen's layer, below the panels at 99 and 999.
    static constexpr int PANEL_Z_ORDER = 1;

    static cw::RefPtr<ForbidTouchPanel> create();
    bool init() override;

    [[nodiscard]] float getForbidTime() const { return forbidTime; }
    void setForbidTime(float seconds) { forbidTime = seconds; }
    void setExitCallback(std::function<void()> callback) { exitCallback = std::move(callback); }
    // Adds the panel to the running scene at z-order 1 (dropped, logged, without one).
    void showPanel();

    void onEnter() override;
    void onExit() override;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ForbidTouchPanel() = default;
    ~ForbidTouchPanel() override = default;

private:
    float forbidTime = DEFAULT_FORBID_TIME;
    std::function<void()> exitCallback;
    ModalPanel modal_;
    bool countdownStarted_ = false;
};

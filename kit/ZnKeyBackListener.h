// A pop-up panel that the back key closes. The back key finds such a panel on the running
// scene by its node tag KEY_BACK_PANEL_TAG. No virtual destructor: panels are engine-owned
// nodes, destroyed through their engine base.
#pragma once

constexpr int KEY_BACK_PANEL_TAG = 16716340;

class ZnKeyBackListener {
public:
    virtual void onKeyBackHandle() = 0;

protected:
    ~ZnKeyBackListener() = default;
};

// Routes the outcome of a reward ad to the screen that asked for it, at most once.
//
// One request waits at a time; a new one replaces it. A handler bound to a screen is held
// weakly: once the screen is destroyed the answer no longer reaches it, and a screen that
// leaves the display can drop its waiting handler with clearRewardCallback().
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

class RewardManager : public cw::Ref {
public:
    using RewardCallback = std::function<void(bool success)>;
    // Shows a localized toast by text key; installed by the UI once toasts exist.
    using ToastHandler = std::function<void(const std::string& key)>;

    // Created on first use, which also binds the host's native method rewardAdHandle in
    // the engine's bridge (for hosts that deliver it through the bridge).
    static RewardManager* getInstance();
    static void releaseInstance();

    // Stores the handler, replacing a waiting one.
    void setRewardCallback(RewardCallback callback);
    // The same, for a handler that belongs to `owner`: it is not called once the owner is
    // gone.
    void setRewardCallback(cw::Ref* owner, RewardCallback callback);
    // A member operation of `target`, bound weakly.
    template <typename T>
    void setRewardCallback(T* target, void (T::*handler)(bool)) {
        cw::WeakRef<T> weak(target);
        setRewardCallback(target, [weak, handler](bool success) {
            if (T* t = weak.get()) {
                (t->*handler)(success);
            }
        });
    }
    // Drops the waiting handler if it belongs to `owner` (for a screen leaving the display).
    void clearRewardCallback(const cw::Ref* owner);
    [[nodiscard]] bool hasRewardCallback() const;

    // The host's answer: calls the waiting handler once with `success` and forgets it; a
    // failure also shows the toast "show_ad_failed". `value` is not used.
    void rewardCallback(bool success, int value);

    void setToastHandler(ToastHandler handler) { toastHandler_ = std::move(handler); }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    RewardManager() = default;
    ~RewardManager() override = default;

private:
    RewardCallback pendingCallback_;
    // Set when the waiting handler belongs to an engine object.
    bool hasOwner_ = false;
    cw::WeakRef<cw::Ref> owner_;
    ToastHandler toastHandler_;
};

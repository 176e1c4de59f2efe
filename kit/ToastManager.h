// Shows toasts on the running scene at z-order 999. It keeps no list: toasts shown at the
// same time lie on top of each other. Without a running scene the toast is dropped.
#pragma once

#include <string>

#include "engine/base/Vec2.h"

class ToastManager {
public:
    ToastManager() = delete;

    static constexpr int TOAST_Z_ORDER = 999;

    // At the centre of the window.
    static void showToast(const std::string& text, float duration);
    // At `position` of the running scene.
    static void showToast(const std::string& text, const cw::Vec2& position, float duration);
    // The localized text of `key`.
    static void showToastWithPlist(const std::string& key, float duration);
    static void showToastWithPlist(const std::string& key, const cw::Vec2& position,
                                   float duration);
};

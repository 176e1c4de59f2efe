// Shows toasts on the running scene at z-order 999. It keeps no list: toasts shown at the
// same time lie on top of each other. Without a running scene the toast is dropped.
#pragma once

#include <string>

#include "engine/base/Vec2.h"

class ToastManager {
public:
    ToastManager() = delete;

    static constexpr int TOAST_Z_ORDER = 999;

    // In the first band a layer of the running scene offers (ToastBands) that is tall
    // enough, wrapped wider when none is, else in the tallest of them, kept on the window;
    // at the window's centre when no layer offers one.
    static void showToast(const std::string& text, float duration);
    // At `position` of the running scene.
    static void showToast(const std::string& text, const cw::Vec2& position, float duration);
    // The localized text of `key`.
    static void showToastWithPlist(const std::string& key, float duration);
    static void showToastWithPlist(const std::string& key, const cw::Vec2& position,
                                   float duration);
};

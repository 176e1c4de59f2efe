// A full-screen layer that tells where a toast may stand without covering its board:
// horizontal bands of the window (world coordinates), best first. ToastManager asks the
// layers of the running scene.
#pragma once

#include <vector>

class ToastBands {
public:
    struct Band {
        float bottom = 0.f;
        float top = 0.f;
    };
    [[nodiscard]] virtual std::vector<Band> getToastBands() const = 0;

protected:
    ~ToastBands() = default;
};

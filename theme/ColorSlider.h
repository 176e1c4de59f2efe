// A slider whose bar, progress bar and ball can be tinted; the colour adjust panel has one
// per channel.
#pragma once

#include <string>

#include "engine/base/Color3B.h"
#include "engine/ui/Slider.h"

class ColorSlider : public cw::Slider {
public:
    // Empty (and logged) when the bar or the normal ball picture is missing.
    static cw::RefPtr<ColorSlider> create(const std::string& bar, const std::string& ballNormal,
                                          const std::string& ballPressed,
                                          const std::string& ballDisabled,
                                          const std::string& progressBar);

    // Tints the bar, the progress bar and every look of the ball.
    void setSliderColor(const cw::Color3B& barColor, const cw::Color3B& progressColor,
                        const cw::Color3B& ballColor);

    // How far the ball reaches past either end of the bar (it stands centred on the end at
    // the minimum and the maximum): what lies beside the bar keeps this much room.
    [[nodiscard]] float getBallOverhang() const;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ColorSlider() = default;
    ~ColorSlider() override = default;
};

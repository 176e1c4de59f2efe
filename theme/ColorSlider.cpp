/*
 * Builds a slider from picture names and tints its parts through the renderers the base slider
 * holds. A slider leaves create only with its bar and ball loaded, so callers tint or measure it
 * afterwards.
 */
#include "theme/ColorSlider.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

cw::RefPtr<ColorSlider> ColorSlider::create(const std::string& bar, const std::string& ballNormal,
                                            const std::string& ballPressed,
                                            const std::string& ballDisabled,
                                            const std::string& progressBar) {
    auto slider = cw::makeRef<ColorSlider>();
    // The name checks come first, so no load is tried without a bar or normal ball name; the
    // pressed and disabled names are passed on even when empty.
    if (bar.empty() || ballNormal.empty() || !slider->loadBarTexture(bar) ||
        !slider->loadSlidBallTextures(ballNormal, ballPressed, ballDisabled)) {
        cw::log("ColorSlider: bar \"%s\" or ball \"%s\" not loaded", bar.c_str(),
                ballNormal.c_str());
        return {};
    }
    // The progress bar is optional: the result of its load does not affect the slider.
    if (!progressBar.empty()) {
        slider->loadProgressBarTexture(progressBar);
    }
    return slider;
}

void ColorSlider::setSliderColor(const cw::Color3B& barColor, const cw::Color3B& progressColor,
                                 const cw::Color3B& ballColor) {
    if (cw::Sprite* s = getBarRenderer()) {
        s->setColor(barColor);
    }
    if (cw::Sprite* s = getProgressBarRenderer()) {
        s->setColor(progressColor);
    }
    for (cw::Sprite* s : {getSlidBallNormalRenderer(), getSlidBallPressedRenderer(),
                          getSlidBallDisabledRenderer()}) {
        if (s != nullptr) {
            s->setColor(ballColor);
        }
    }
}

// Half the ball's scaled width: 60 wide at scale 0.5 gives 15.
float ColorSlider::getBallOverhang() const {
    const cw::Node* ball = getSlidBallRenderer();
    return ball != nullptr ? 0.5f * ball->getContentSize().width * ball->getScaleX() : 0.f;
}

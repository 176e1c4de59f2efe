// A short message over the running scene: white text on a black rounded backing, centred
// on the node's origin. It takes no touches and removes itself `duration` seconds after
// it is first shown, with no fade.
#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

class MessageToast : public cw::Node {
public:
    static constexpr float DEFAULT_DURATION = 3.0f;
    static constexpr float FONT_SIZE = 42.f;
    // Texts wider than this share of the window width wrap.
    static constexpr float MAX_WIDTH_SHARE = 0.6f;
    // Where a short band must hold it, a toast may take this share and fewer lines.
    static constexpr float WIDE_WIDTH_SHARE = 0.9f;
    static constexpr float BACKING_SCALE = 1.2f;

    static cw::RefPtr<MessageToast> create();

    // Builds the look; call once.
    void setData(const std::string& text, float duration, float maxWidthShare = MAX_WIDTH_SHARE);
    [[nodiscard]] float getDuration() const { return duration_; }
    [[nodiscard]] cw::Label* getLabel() const { return label_; }
    [[nodiscard]] cw::Scale9Sprite* getBacking() const { return backing_; }

    void onEnter() override;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    MessageToast() = default;
    ~MessageToast() override = default;

private:
    float duration_ = DEFAULT_DURATION;
    cw::Label* label_ = nullptr;           // child
    cw::Scale9Sprite* backing_ = nullptr;  // child
    bool countdownStarted_ = false;
};

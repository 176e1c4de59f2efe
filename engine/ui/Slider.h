// A horizontal slider: a bar picture, a progress picture shown from the bar's left end up
// to the ball, and a ball with normal, pressed and disabled looks. The value is a whole
// number from 0 to the maximum ("percent", 100 by default). A finger on the bar or the
// ball moves the ball to the finger and drags it; each change of the value while the
// finger is down sends ON_PERCENTAGE_CHANGED (setPercent from code sends nothing).
//
// Pictures are sprite-frame names, or image files when no frame has the name. The parts
// are Sprites (getBarRenderer ...) that the caller may tint. The slider's content size is
// the bar's; the anchor is the middle.
#pragma once

#include <functional>
#include <string>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

namespace cw {

class Touch;

class Slider : public Node {
public:
    enum class EventType {
        ON_PERCENTAGE_CHANGED,
        ON_SLIDEBALL_DOWN,
        ON_SLIDEBALL_UP,
        ON_SLIDEBALL_CANCEL,
    };
    using Callback = std::function<void(Slider* sender, EventType type)>;

    static RefPtr<Slider> create();
    // Empty (and logged) when the bar or the normal ball picture cannot be loaded; the
    // other pictures are optional (empty names are skipped).
    static RefPtr<Slider> create(const std::string& bar, const std::string& ballNormal,
                                 const std::string& ballPressed = "",
                                 const std::string& ballDisabled = "",
                                 const std::string& progressBar = "");

    // Each false (and logged) when the picture cannot be loaded; an empty name removes
    // the part.
    bool loadBarTexture(const std::string& name);
    bool loadProgressBarTexture(const std::string& name);
    bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");

    // At least 1; the value is clamped into the new range.
    void setMaxPercent(int max);
    [[nodiscard]] int getMaxPercent() const { return max_; }
    // Clamped to 0..max; sends no event.
    void setPercent(int percent);
    [[nodiscard]] int getPercent() const { return percent_; }

    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isBallPressed() const { return pressed_; }

    [[nodiscard]] Sprite* getBarRenderer() const { return bar_.get(); }
    [[nodiscard]] Sprite* getProgressBarRenderer() const { return progress_.get(); }
    [[nodiscard]] Sprite* getSlidBallNormalRenderer() const { return ballNormal_.get(); }
    [[nodiscard]] Sprite* getSlidBallPressedRenderer() const { return ballPressed_.get(); }
    [[nodiscard]] Sprite* getSlidBallDisabledRenderer() const { return ballDisabled_.get(); }
    // The node holding the ball looks, centred on the ball's position.
    [[nodiscard]] Node* getSlidBallRenderer() const { return ball_.get(); }

    // The touch area: the bar widened by half the ball on each side and as tall as the
    // taller of bar and ball, in the slider's space.
    [[nodiscard]] Rect getTouchRect() const;

    // Focused: Left and Right move the value by a twentieth, Home and End to the ends
    // (each change sends ON_PERCENTAGE_CHANGED).
    [[nodiscard]] bool canTakeFocus() const override { return isFocusable() && enabled_; }
    bool onFocusKey(KeyCode key) override;
    void onEnter() override;
    void onExit() override;

    Slider();

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch, EventType type);
    void setPercentFromWorld(const Vec2& worldPoint);
    void layout();
    void updateBallLook();
    void send(EventType type);
    void replacePart(RefPtr<Sprite>& slot, Node* parent, const std::string& name, bool& ok);

    RefPtr<Sprite> bar_;
    RefPtr<ClippingNode> progressClip_;
    RefPtr<Sprite> progress_;
    RefPtr<Node> ball_;
    RefPtr<Sprite> ballNormal_;
    RefPtr<Sprite> ballPressed_;
    RefPtr<Sprite> ballDisabled_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Callback callback_;
    int max_ = 100;
    int percent_ = 0;
    bool enabled_ = true;
    bool pressed_ = false;
    int touchId_ = -1;
};

}  // namespace cw

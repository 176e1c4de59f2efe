// A small on/off switch: a tinted track with a white knob that slides to its side in
// 0.1 s. It takes no touches; its owner calls setSwitchState.
#pragma once

#include "engine/scene/Sprite.h"

class SwitchNode : public cw::Node {
public:
    static constexpr float MOVE_TIME = 0.1f;
    static constexpr int MOVE_ACTION_TAG = 1;

    static cw::RefPtr<SwitchNode> create();
    bool init() override;

    // Recolours the track at once and slides the knob; the current state changes nothing.
    void setSwitchState(bool on);
    [[nodiscard]] bool isSwitchOn() const { return switchedOn_; }

    [[nodiscard]] cw::Sprite* getBackground() const { return background_.get(); }
    [[nodiscard]] cw::Sprite* getKnob() const { return knob_.get(); }
    // Knob positions in the track's space.
    [[nodiscard]] cw::Vec2 getOnPosition() const { return onPosition_; }
    [[nodiscard]] cw::Vec2 getOffPosition() const { return offPosition_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    SwitchNode() = default;
    ~SwitchNode() override = default;

private:
    cw::RefPtr<cw::Sprite> background_;
    cw::RefPtr<cw::Sprite> knob_;
    cw::Vec2 onPosition_;
    cw::Vec2 offPosition_;
    bool switchedOn_ = true;
};

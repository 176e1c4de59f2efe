// The box in which a hint explains itself: a rounded panel with a wrapped message and an
// optional row of buttons, shown on the running scene. While shown it takes every touch:
// lifting the finger on a button runs that button's action, anywhere else it runs the close
// callback and removes the panel.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/ModalPanel.h"

namespace cw {
class Touch;
}

class TipsPanel : public cw::Node {
public:
    static constexpr int PANEL_Z_ORDER = 99;

    // Not shown until showPanel(); the panel's position is the centre of its box.
    static cw::RefPtr<TipsPanel> create(const cw::Size& size);
    virtual bool initPanel(const cw::Size& size);

    // The message shrinks its font to fit above the buttons.
    void setMsg(const std::string& text);
    [[nodiscard]] std::string getMsg() const;
    // Buttons along the bottom of the box, left to right: (text, action). Replaces any
    // earlier ones; an empty list leaves none.
    void setButtons(const std::vector<std::pair<std::string, std::function<void()>>>& buttons);
    [[nodiscard]] const std::vector<cw::Node*>& getButtons() const { return buttons_; }
    // Runs the action of button i, as a tap on it does.
    void pressButton(size_t i);
    // A node outside the panel whose taps run `action` instead of closing the panel (the
    // screen's hint tool, which climbs the hint).
    void setTapTarget(cw::Node* node, std::function<void()> action);
    void setCloseCallback(std::function<void()> callback) { closeCallback = std::move(callback); }
    // Adds the panel to the running scene at z-order 99 (dropped, logged, without one).
    void showPanel();
    // Runs the close callback (once) and leaves the scene.
    void removePanel();

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] cw::Label* getMsgLabel() const { return msgLabel; }
    [[nodiscard]] cw::Scale9Sprite* getBackground() const { return background_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    TipsPanel() = default;
    ~TipsPanel() override = default;

private:
    void fitMessage();
    void onTap(const cw::Touch* touch);

    cw::Label* msgLabel = nullptr;    // child of the background
    std::vector<cw::Node*> buttons_;  // children of the background
    std::vector<std::function<void()>> actions_;
    cw::WeakRef<cw::Node> tapTarget_;
    std::function<void()> tapAction_;
    std::function<void()> closeCallback;
    cw::Scale9Sprite* background_ = nullptr;  // child
    ModalPanel modal_;
};

// The box in which a hint explains itself: a rounded panel with a wrapped message, shown
// on the running scene. While shown it takes every touch; lifting the finger anywhere runs
// the close callback and removes the panel.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Size.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "kit/ModalPanel.h"

class TipsPanel : public cw::Node {
public:
    static constexpr int PANEL_Z_ORDER = 99;

    // Not shown until showPanel(); the panel's position is the centre of its box.
    static cw::RefPtr<TipsPanel> create(const cw::Size& size);
    virtual bool initPanel(const cw::Size& size);

    void setMsg(const std::string& text);
    [[nodiscard]] std::string getMsg() const;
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
    cw::Label* msgLabel = nullptr;  // child of the background
    std::function<void()> closeCallback;
    cw::Scale9Sprite* background_ = nullptr;  // child
    ModalPanel modal_;
};

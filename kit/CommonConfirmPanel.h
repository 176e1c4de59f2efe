// A question over the running scene: a dimmed screen, a panel body with a message, one
// button (confirm) or two (confirm, cancel), and optionally a close button. While shown
// it takes every touch; the back key closes it like the close button.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "kit/ModalPanel.h"
#include "kit/ZnKeyBackListener.h"

class CommonConfirmPanel : public cw::Node, public ZnKeyBackListener {
public:
    static constexpr int PANEL_Z_ORDER = 999;

    // An empty cancel text makes a one-button panel. Not shown until showPanel().
    static cw::RefPtr<CommonConfirmPanel> create(const cw::Size& size,
                                                 const std::string& confirmText,
                                                 const std::string& cancelText,
                                                 bool showCloseButton);
    bool initPanel(const cw::Size& size, const std::string& confirmText,
                   const std::string& cancelText, bool showCloseButton);

    // What ask() puts to the player.
    struct Question {
        cw::Size size{};
        std::string message{};
        std::string confirmText{};
        std::string cancelText{};  // empty: no cancel button
        std::function<void()> onConfirm{};
        std::function<void()> onCancel{};
    };
    // Shows the question, with a close button, for `owner`: an answer runs only while the
    // owner lives. False when the panel could not be built.
    static bool ask(cw::Node* owner, Question question);

    void setMessage(const std::string& text);
    void setConfirmCallback(std::function<void()> callback) {
        confirmCallback = std::move(callback);
    }
    void setCancelCallback(std::function<void()> callback) { cancelCallback = std::move(callback); }
    // Adds the panel to the running scene at z-order 999 (dropped, logged, without one).
    void showPanel();

    void onKeyBackHandle() override;
    void onEnter() override;

    [[nodiscard]] cw::Label* getMessageLabel() const { return messageLabel; }
    [[nodiscard]] cw::Scale9Sprite* getBody() const { return body_; }
    [[nodiscard]] cw::MenuItemSprite* getConfirmButton() const { return confirmButton_; }
    // Null on a one-button panel.
    [[nodiscard]] cw::MenuItemSprite* getCancelButton() const { return cancelButton_; }
    // Null without the close flag.
    [[nodiscard]] cw::MenuItemSprite* getCloseButton() const { return closeButton_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    CommonConfirmPanel() = default;
    ~CommonConfirmPanel() override = default;

private:
    void onConfirm();
    void onCancel();
    void onClose();
    // Button sound, the callback (if any), then the panel leaves.
    void finish(const std::function<void()>& callback);
    // Places the message between the buttons and the top edge, growing the box or
    // shrinking the font where it is too long.
    void fitMessage();

    std::function<void()> confirmCallback;
    std::function<void()> cancelCallback;
    cw::Label* messageLabel = nullptr;
    float messageFontSize_ = 0.f;
    cw::Size baseSize_{};

    cw::Scale9Sprite* body_ = nullptr;
    cw::MenuItemSprite* confirmButton_ = nullptr;
    cw::MenuItemSprite* cancelButton_ = nullptr;
    cw::MenuItemSprite* closeButton_ = nullptr;
    ModalPanel modal_;
};

// The privacy notice: a dimmed screen, a titled panel with a rich-text body and an agree
// button. Agreeing (or the back key) only closes it; nothing is stored. It does not carry
// the back-key tag, so the screen below keeps the back key unless the owner routes it.
#pragma once

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/RichText.h"
#include "kit/ModalPanel.h"
#include "kit/ZnKeyBackListener.h"

class PrivacyPanel : public cw::Node, public ZnKeyBackListener {
public:
    static constexpr int PANEL_Z_ORDER = 999;

    // `body` is rich-text markup.
    static cw::RefPtr<PrivacyPanel> create(const std::string& title, const std::string& body);
    bool initPanel(const std::string& title, const std::string& body);

    // Adds the panel to the running scene at z-order 999 (dropped, logged, without one).
    void showPanel();

    void onKeyBackHandle() override;
    void onEnter() override;

    [[nodiscard]] cw::Scale9Sprite* getBody() const { return body_; }
    [[nodiscard]] cw::Label* getTitleLabel() const { return title_; }
    [[nodiscard]] cw::RichText* getRichText() const { return text_; }
    [[nodiscard]] cw::MenuItemSprite* getAgreeButton() const { return agree_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    PrivacyPanel() = default;
    ~PrivacyPanel() override = default;

private:
    void onAgree();

    cw::Scale9Sprite* body_ = nullptr;
    cw::Label* title_ = nullptr;
    cw::RichText* text_ = nullptr;
    cw::MenuItemSprite* agree_ = nullptr;
    ModalPanel modal_;
};

// A text menu item: a label (or any node) whose pressed look is the label grown to 1.2
// times its size around its centre, and whose disabled look is the label tinted grey.
// The item's content size follows the label's, also when the label's text changes.
#pragma once

#include <string>

#include "engine/base/Color3B.h"
#include "engine/ui/MenuItem.h"

namespace cw {

class MenuItemLabel : public MenuItem {
public:
    static constexpr float SELECTED_SCALE = 1.2f;

    // Empty (and logged) without a label.
    static RefPtr<MenuItemLabel> create(const RefPtr<Node>& label, Callback callback = {});

    void setLabel(const RefPtr<Node>& label);
    [[nodiscard]] Node* getLabel() const { return label_.get(); }
    // Sets the text when the label is a Label.
    void setString(const std::string& text);
    [[nodiscard]] std::string getString() const;

    void setDisabledColor(const Color3B& color);
    [[nodiscard]] const Color3B& getDisabledColor() const { return disabledColor_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    [[nodiscard]] const Size& getContentSize() const override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    MenuItemLabel() = default;

private:
    void placeLabel() const;

    RefPtr<Node> label_;
    Color3B enabledColor_;
    Color3B disabledColor_{126, 126, 126};
    float baseScale_ = 1.f;
    mutable Size size_;
};

}  // namespace cw

// Base of the menu items: a node that a Menu selects while a finger is on it and
// activates when the finger is lifted on it. Items have the anchor in the middle, so an
// item's position is its centre.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace cw {

class MenuItem : public Node {
public:
    // Runs on activation with the item that was activated.
    using Callback = std::function<void(MenuItem* sender)>;

    static RefPtr<MenuItem> create(Callback callback = {});

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    [[nodiscard]] bool hasCallback() const { return static_cast<bool>(callback_); }

    // A disabled item is never selected or activated.
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    [[nodiscard]] bool isSelected() const { return selected_; }

    // The pressed look on / off.
    virtual void selected();
    virtual void unselected();
    // Runs the callback (when enabled). The item stays alive while its callback runs,
    // even if the callback removes it.
    virtual void activate();

    // Focusable while enabled and in an enabled menu; Enter activates.
    [[nodiscard]] bool canTakeFocus() const override;
    void onFocusActivate() override;

    // The item's touch area, in its own space: its content rectangle, grown to cover
    // `extendTouchArea` rectangles (a caption under an icon).
    [[nodiscard]] Rect rect() const;
    void extendTouchArea(const Rect& area) {
        touchExtension_ = touchExtension_.unionWithRect(area);
    }
    // Replaces what extendTouchArea added (a caption that was made smaller).
    void setTouchExtension(const Rect& area) { touchExtension_ = area; }
    // Whether a world point lies on the item.
    [[nodiscard]] bool containsWorldPoint(const Vec2& worldPoint) const;

    MenuItem();

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;

private:
    Rect touchExtension_;
};

}  // namespace cw

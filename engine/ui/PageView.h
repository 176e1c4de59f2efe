// Horizontal pages that the finger swipes through, one page per view width. Letting go
// after dragging more than TURN_FRACTION of the width (or after a quick flick) turns to
// the neighbouring page in that direction; otherwise the view snaps back. The snap takes
// SNAP_SECONDS, easing out, on the view's update (stepped frames drive it exactly).
//
// A row of indicator dots, one per page, shows the current page: the dots in the index
// colour and opacity, the current one in the selected colour and opacity. The row is
// centred on the indicator position, given in view space or as a fraction of the view
// size (the default is (0.5, 0.1)). The view draws only inside its own rectangle.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace cw {

class Sprite;
class Touch;

class PageView : public Node {
public:
    static constexpr float DRAG_THRESHOLD = 20.f;
    static constexpr float TURN_FRACTION = 0.15f;
    static constexpr float FLICK_SPEED = 1200.f;  // units per second
    static constexpr float SNAP_SECONDS = 0.25f;

    enum class EventType {
        // The current page changed by a swipe or scrollToPage (not by setCurrentPageIndex).
        TURNING,
    };
    using Callback = std::function<void(PageView* sender, EventType type)>;

    static RefPtr<PageView> create(const Size& size);

    // --- pages (each placed at the bottom-left of its slot)
    void addPage(const RefPtr<Node>& page);
    // At `index` (clamped to the page count).
    void insertPage(const RefPtr<Node>& page, size_t index);
    void removePage(Node* page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    [[nodiscard]] size_t getPageCount() const { return pages_.size(); }
    [[nodiscard]] Node* getPageAt(size_t index) const;
    [[nodiscard]] const std::vector<RefPtr<Node>>& getPages() const { return pages_; }

    // --- current page
    [[nodiscard]] size_t getCurrentPageIndex() const { return current_; }
    // Jumps there (clamped); no event.
    void setCurrentPageIndex(size_t index);
    // Slides there (clamped); TURNING when the index changes.
    void scrollToPage(size_t index);

    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    // --- indicator
    void setIndicatorEnabled(bool enabled);
    [[nodiscard]] bool isIndicatorEnabled() const { return indicatorEnabled_; }
    void setIndicatorPositionAsAnchorPoint(const Vec2& fraction);
    [[nodiscard]] const Vec2& getIndicatorPositionAsAnchorPoint() const { return indicatorAnchor_; }
    void setIndicatorPosition(const Vec2& position);
    [[nodiscard]] Vec2 getIndicatorPosition() const;
    void setIndicatorIndexNodesColor(const Color3B& color);
    void setIndicatorSelectedIndexColor(const Color3B& color);
    void setIndicatorIndexNodesOpacity(uint8_t opacity);
    void setIndicatorSelectedIndexOpacity(uint8_t opacity);
    // Gap between neighbouring dots (design units).
    void setIndicatorSpaceBetweenIndexNodes(float space);
    // Dot diameter (design units).
    void setIndicatorIndexNodesSize(float diameter);
    [[nodiscard]] Node* getIndicatorNode() const { return indicator_.get(); }

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    [[nodiscard]] bool isDragging() const { return dragging_; }
    [[nodiscard]] bool isSnapping() const { return snapping_; }
    // The horizontal offset of the page strip (0 on the first page, -width on the second).
    [[nodiscard]] float getScrollOffset() const;

    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    PageView();

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void endTouch(bool allowTurn);
    void layoutPages();
    void rebuildIndicator();
    void refreshIndicator();
    void placeStrip(float x);
    void changeCurrent(size_t index, bool notify);
    void startSnap();

    RefPtr<Node> strip_;
    std::vector<RefPtr<Node>> pages_;
    RefPtr<Node> indicator_;
    std::vector<Sprite*> dots_;
    RefPtr<Texture> dotTexture_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<EventListenerCustom> wheelListener_;
    Callback callback_;
    size_t current_ = 0;

    bool indicatorEnabled_ = true;
    Vec2 indicatorAnchor_{0.5f, 0.1f};
    bool indicatorByAnchor_ = true;
    Vec2 indicatorPosition_;
    Color3B indexColor_{150, 150, 150};
    Color3B selectedColor_{255, 255, 255};
    uint8_t indexOpacity_ = 255;
    uint8_t selectedOpacity_ = 255;
    float dotSpace_ = 23.f;
    float dotSize_ = 26.f;

    bool touchEnabled_ = true;
    bool touching_ = false;
    bool dragging_ = false;
    int touchId_ = -1;
    float pendingDelta_ = 0.f;
    float velocity_ = 0.f;
    bool snapping_ = false;
    float snapFrom_ = 0.f;
    float snapElapsed_ = 0.f;
};

}  // namespace cw

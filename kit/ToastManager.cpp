#include "kit/ToastManager.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "kit/MessageToast.h"
#include "kit/ToastBands.h"
#include "kit/ZnTextManager.h"

namespace {

// The smallest a toast is drawn to fit a band.
constexpr float MIN_SCALE = 0.7f;
// Room kept between a toast and its band's edges, as a share of the window height.
constexpr float BAND_MARGIN = 0.005f;

// The bands of the scene's first layer that offers some, less their margins.
std::vector<ToastBands::Band> bandsOf(const cw::Scene* scene, float windowHeight) {
    for (const auto& child : scene->getChildren()) {
        const auto* layer = dynamic_cast<const ToastBands*>(child.get());
        if (layer != nullptr && child->isVisible()) {
            std::vector<ToastBands::Band> bands = layer->getToastBands();
            const float margin = BAND_MARGIN * windowHeight;
            for (ToastBands::Band& b : bands) {
                b.bottom += margin;
                b.top = std::max(b.bottom, b.top - margin);
            }
            return bands;
        }
    }
    return {};
}

float tallest(const std::vector<ToastBands::Band>& bands) {
    float h = 0.f;
    for (const ToastBands::Band& b : bands) {
        h = std::max(h, b.top - b.bottom);
    }
    return h;
}

float toastHeight(const MessageToast& toast) {
    if (const cw::Scale9Sprite* backing = toast.getBacking()) {
        return backing->getContentSize().height;
    }
    return toast.getLabel() != nullptr ? toast.getLabel()->getContentSize().height : 0.f;
}

// The centre of a toast `height` tall in the first band it fits, else in the tallest.
cw::Vec2 placeInBands(const std::vector<ToastBands::Band>& bands, float height,
                      const cw::Size& window) {
    const ToastBands::Band* chosen = nullptr;
    for (const ToastBands::Band& band : bands) {
        if (band.top - band.bottom >= height) {
            chosen = &band;
            break;
        }
        if (chosen == nullptr || band.top - band.bottom > chosen->top - chosen->bottom) {
            chosen = &band;
        }
    }
    if (chosen == nullptr) {
        return cw::Vec2(window.width / 2.f, window.height / 2.f);
    }
    // A toast taller than its band spills over evenly, but stays on the window.
    const float y = (chosen->bottom + chosen->top) / 2.f;
    const float half = std::min(height, window.height) / 2.f;
    return cw::Vec2(window.width / 2.f, std::clamp(y, half, window.height - half));
}

}  // namespace

void ToastManager::showToast(const std::string& text, float duration) {
    cw::Director* director = cw::Director::getInstance();
    cw::Scene* scene = director->getRunningScene();
    if (scene == nullptr) {
        cw::log("toast dropped, no running scene: %s", text.c_str());
        return;
    }
    const cw::Size window = director->getVisibleSize();
    const std::vector<ToastBands::Band> bands = bandsOf(scene, window.height);
    cw::RefPtr<MessageToast> toast = MessageToast::create();
    toast->setData(text, duration);
    float height = toastHeight(*toast);
    const float room = tallest(bands);
    if (!bands.empty() && height > room) {
        // Wider and so fewer lines; still too tall, a little smaller rather than over the
        // board.
        toast = MessageToast::create();
        toast->setData(text, duration, MessageToast::WIDE_WIDTH_SHARE);
        height = toastHeight(*toast);
        if (height > room) {
            const float scale = std::max(room / height, MIN_SCALE);
            toast->setScale(scale);
            height *= scale;
        }
    }
    toast->setPosition(placeInBands(bands, height, window));
    scene->addChild(toast, TOAST_Z_ORDER);
}

void ToastManager::showToast(const std::string& text, const cw::Vec2& position, float duration) {
    cw::RefPtr<MessageToast> toast = MessageToast::create();
    toast->setData(text, duration);
    cw::Scene* scene = cw::Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        cw::log("toast dropped, no running scene: %s", text.c_str());
        return;
    }
    toast->setPosition(position);
    scene->addChild(toast, TOAST_Z_ORDER);
}

void ToastManager::showToastWithPlist(const std::string& key, float duration) {
    showToast(ZnTextManager::getInstance()->getStringByName(key), duration);
}

void ToastManager::showToastWithPlist(const std::string& key, const cw::Vec2& position,
                                      float duration) {
    showToast(ZnTextManager::getInstance()->getStringByName(key), position, duration);
}

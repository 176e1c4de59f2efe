/*
 * Attaches the back button, the title and the scroll view to the given screen and returns plain
 * pointers to the button and the view, which the screen keeps alive. The button comes first, so
 * that a failure there leaves the screen untouched.
 */
#include "theme/TopBar.h"

#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnLabelUtils.h"
#include "platform/PlatformHandler.h"

namespace {

constexpr float kTitleFontSize = 68.f;

}  // namespace

TopBar::Parts TopBar::build(cw::Node* screen, const std::string& title,
                            std::function<void()> onBack) {
    const cw::Size win = ScreenLayout::columnSize();
    const float W = win.width;
    const float H = win.height;
    // Height of the title's centre as a share of the window: 945 or 965 of 1000.
    const float f = PlatformHandler::isBangsScreen() ? 0.945f : 0.965f;
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();

    cw::RefPtr<cw::Menu> topMenu = cw::Menu::create();
    cw::RefPtr<cw::MenuItemSprite> back = GameLogic::createBackBtn(win, onBack);
    if (!back) {
        return {};
    }
    topMenu->addItem(back);
    screen->addChild(topMenu, 1);

    float titleHeight = 0.f;
    // Without a label titleHeight stays 0 and the view reaches up to the title's centre line.
    if (cw::RefPtr<cw::Label> label = ZnLabelUtils::createLabelWithFontSizeAndColor(
            title, kTitleFontSize, theme->getLayerInfoFontColor())) {
        label->setPosition(0.5f * W, f * H);
        titleHeight = label->getContentSize().height;
        screen->addChild(label);
    }

    // Ends at the title's lower edge: with H = 1000, f = 0.965 and a title 80 high, 965 - 40 =
    // 925.
    const cw::Size viewSize(0.94f * W, f * H - 0.5f * titleHeight);
    cw::RefPtr<cw::ScrollView> view = cw::ScrollView::create(viewSize);
    view->setPosition(0.03f * W, 0.f);
    screen->addChild(view);
    return {back.get(), view.get()};
}

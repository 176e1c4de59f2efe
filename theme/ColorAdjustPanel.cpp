/*
 * Edits one colour through sliders, plus and minus buttons and a hex field that are kept in step.
 * Changes of colour go through setChannel(), which stores the clamped value, updates the widgets
 * and tells the change callback while the panel has a parent. A caller sets the starting colour
 * with setColorData() and then calls showPanel(), which keeps a copy. OK passes the current values
 * to the confirm callback; closing passes the kept copy to the change callback, so that a live
 * preview can go back. Either way the panel then removes itself.
 */
#include "theme/ColorAdjustPanel.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "kit/ColorThemeManager.h"
#include "kit/GameLogic.h"
#include "kit/ModalPanel.h"
#include "kit/ScreenLayout.h"
#include "kit/ZnLabelUtils.h"
#include "kit/ZnTextManager.h"

namespace {

constexpr cw::Color3B kSliderBarColor{20, 20, 20};
constexpr float kChannelFontSize = 48.f;

struct Channel {
    const char* text;
    cw::Color3B progress;
    float rowHeight;  // of the box height
};

// The index is the channel number that the widgets carry as their tag; it is not checked here, so
// it must be from 0 to CHANNEL_COUNT - 1.
const Channel& channelInfo(int channel) {
    static const Channel channels[ColorAdjustPanel::CHANNEL_COUNT] = {
        {"R:", {219, 50, 54}, 0.72f},
        {"G:", {60, 186, 84}, 0.52f},
        {"B:", {72, 133, 237}, 0.32f},
    };
    return channels[channel];
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// What could still become a colour as more is typed: an optional "#", then hex digits.
bool isHexPrefix(const std::string& text) {
    const size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
    // The field takes 7 characters, so seven digits without a "#" would fit; they are turned away
    // here. An empty text and a lone "#" pass.
    if (text.size() - start > 6) {
        return false;
    }
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), isHexDigit);
}

}  // namespace

// Takes exactly six hex digits, in capitals or not, with or without the "#". "#db3236" is read as
// 0xdb3236 and split into 219, 50 and 54.
std::optional<cw::Color3B> ColorAdjustPanel::parseHex(const std::string& text) {
    const size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
    if (text.size() - start != 6 || !isHexPrefix(text)) {
        return std::nullopt;
    }
    // The checks above leave six hex digits, so std::stoul neither throws nor goes beyond
    // 0xffffff.
    const unsigned long v = std::stoul(text.substr(start), nullptr, 16);
    return cw::Color3B(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>((v >> 8) & 0xff),
                       static_cast<uint8_t>(v & 0xff));
}

std::string ColorAdjustPanel::toHex(const cw::Color3B& color) {
    // Seven characters and the closing zero byte; a colour part is one byte, so two digits always
    // hold it.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color.r, color.g, color.b);
    return buf;
}

cw::RefPtr<ColorAdjustPanel> ColorAdjustPanel::create() {
    auto panel = cw::makeRef<ColorAdjustPanel>();
    if (!panel->init()) {
        return nullptr;
    }
    return panel;
}

// Fills the slider, label and button arrays at the same channel index, which setChannel() and the
// getters rely on. A missing box, button, preview part, slider or value label fails the build; the
// title, the channel names and the plates behind the hex field may be missing.
bool ColorAdjustPanel::init() {
    const cw::Size win = ScreenLayout::columnSize();
    cw::RefPtr<ColorThemeData> theme = ColorThemeManager::getInstance()->getCurThemeData();
    const cw::Size boxSize(0.86f * win.width, 0.76f * win.width);
    cw::Scale9Sprite* box = ModalPanel::addBox(this, boxSize);
    if (box == nullptr) {
        cw::logWarning("ColorAdjustPanel: panel picture missing");
        return false;
    }
    box_ = box;
    const float bw = boxSize.width;
    const float bh = boxSize.height;

    cw::RefPtr<cw::Menu> menu = cw::Menu::create();

    cw::RefPtr<cw::MenuItemSprite> close = GameLogic::createIconBtn("btn_close.png", "");
    cw::RefPtr<cw::MenuItemSprite> ok =
        GameLogic::createNormalBtn(ZnTextManager::getInstance()->getStringByName("btn_ok"),
                                   cw::Size(0.4f * bw, 0.12f * bw), 46.f);
    if (!close || !ok) {
        cw::logWarning("ColorAdjustPanel: button pictures missing");
        return false;
    }
    close->setPosition(bw, bh);
    GameLogic::setTapCallback(close.get(), [this](cw::MenuItem*) { onClose(); });
    menu->addItem(close);
    closeButton_ = close.get();
    ok->setPosition(0.72f * bw, 0.15f * bh);
    GameLogic::setTapCallback(ok.get(), [this](cw::MenuItem*) { onOk(); });
    menu->addItem(ok);
    okButton_ = ok.get();

    if (cw::RefPtr<cw::Label> title = ZnLabelUtils::createLabelWithFontSizeAndColor(
            ZnTextManager::getInstance()->getStringByName("title_adjust_color"), 62.f,
            theme->getPanelInfoFontColor())) {
        title->setPosition(0.5f * bw, 0.93f * bh);
        box->addChild(title);
    }

    // The colour as "#rrggbb", beside OK.
    const cw::Size hexSize(0.36f * bw, 0.12f * bw);
    const cw::Vec2 hexCentre(0.26f * bw, 0.15f * bh);
    const cw::Color4B rim = theme->getPanelInfoFontColor();
    // The larger plate goes in first, so the white one leaves a rim 3 wide showing on each side.
    for (const auto& [size, color] : {std::pair{cw::Size(hexSize.width + 6.f, hexSize.height + 6.f),
                                                cw::Color3B(rim.r, rim.g, rim.b)},
                                      std::pair{hexSize, cw::Color3B::WHITE}}) {
        if (cw::RefPtr<cw::Scale9Sprite> part =
                GameLogic::createScale9Spite("square.png", size, color)) {
            part->setPosition(hexCentre);
            box->addChild(part);
        }
    }
    ZnTextManager* texts = ZnTextManager::getInstance();
    cw::RefPtr<cw::TextField> hex =
        cw::TextField::create("#rrggbb", texts->getFontFile(), 46.f * texts->getFontScaleRate());
    hex->setTextColor(cw::Color4B::BLACK);
    hex->setPlaceHolderColor(cw::Color4B(120, 120, 120, 255));
    hex->setCursorEnabled(true);
    hex->setMaxLengthEnabled(true);
    hex->setMaxLength(7);
    hex->setContentSize(hexSize);
    hex->setPosition(hexCentre);
    hex->addEventListener(
        [this](cw::TextField* sender, cw::TextField::EventType type) { onHexEvent(sender, type); });
    box->addChild(hex);
    hexField_ = hex;

    const cw::Vec2 previewCentre(0.1f * bw, 0.9f * bh);
    cw::RefPtr<cw::Scale9Sprite> frame = GameLogic::createScale9Spite(
        GameLogic::BUTTON_PICTURE, cw::Size(0.12f * bw, 0.12f * bw), cw::Color3B::BLACK);
    cw::RefPtr<cw::Scale9Sprite> square = GameLogic::createScale9Spite(
        GameLogic::BUTTON_PICTURE, cw::Size(0.11f * bw, 0.11f * bw), cw::Color3B::WHITE);
    if (!frame || !square) {
        return false;
    }
    frame->setPosition(previewCentre);
    square->setPosition(previewCentre);
    box->addChild(frame);
    box->addChild(square);
    preview = square;

    // The icons stand this far above the slider's middle.
    cw::RefPtr<cw::Sprite> addIcon = cw::Sprite::createWithSpriteFrameName("icon_add.png");
    const float iconHeight = addIcon ? addIcon->getContentSize().height : 0.f;

    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        const Channel& info = channelInfo(c);
        const float y = info.rowHeight * bh;
        cw::RefPtr<ColorSlider> slider = ColorSlider::create("slide_bg.png", "slide_icon.png",
                                                             "slide_icon.png", "", "slide_bar.png");
        if (!slider) {
            return false;
        }
        slider->setMaxPercent(MAX_VALUE);
        slider->setSliderColor(kSliderBarColor, info.progress, theme->getBtnNorColor());
        slider->setTag(c);
        slider->setPosition(0.5f * bw, y);
        slider->addEventListener([this](cw::Slider* sender, cw::Slider::EventType type) {
            onSliderChanged(sender, type);
        });
        box->addChild(slider);
        sliders[static_cast<size_t>(c)] = slider;

        const cw::Size sliderSize = slider->getContentSize();
        const float left = 0.5f * bw - 0.5f * sliderSize.width;
        const float right = 0.5f * bw + 0.5f * sliderSize.width;
        // The name and the value stand clear of the ball at either end.
        const float clear = slider->getBallOverhang() + 0.015f * bw;

        if (cw::RefPtr<cw::Label> name = ZnLabelUtils::createLabelWithFontSizeAndColor(
                info.text, kChannelFontSize, theme->getPanelInfoFontColor())) {
            // Anchored at its right edge, so a wider name grows away from the slider; the value
            // below is anchored at its left edge for the same reason.
            name->setAnchorPoint(cw::Vec2(1.f, 0.5f));
            name->setPosition(left - clear, y);
            box->addChild(name);
        }
        cw::RefPtr<cw::Label> value = ZnLabelUtils::createLabelWithFontSizeAndColor(
            "0", kChannelFontSize, theme->getPanelInfoFontColor());
        if (!value) {
            return false;
        }
        value->setAnchorPoint(cw::Vec2(0.f, 0.5f));
        value->setPosition(right + clear, y);
        box->addChild(value);
        valueLabels[static_cast<size_t>(c)] = value;

        cw::RefPtr<cw::MenuItemSprite> minus = GameLogic::createIconBtn("icon_subtract.png", "");
        cw::RefPtr<cw::MenuItemSprite> plus = GameLogic::createIconBtn("icon_add.png", "");
        if (!minus || !plus) {
            return false;
        }
        // The icons are drawn at 0.8, so half their height is 0.4 of iconHeight, and the rest is a
        // small gap. A slider 40 high and an icon of 50 give 20.4 + 20.4 = 40.8: the icon's lower
        // edge is 20.8 above the slider's middle, 0.8 above its top.
        const float iconY = y + 0.51f * sliderSize.height + 0.408f * iconHeight;
        for (auto* item : {minus.get(), plus.get()}) {
            item->setScale(0.8f);
            item->setTag(c);
        }
        minus->setPosition(left, iconY);
        plus->setPosition(right, iconY);
        GameLogic::setTapCallback(minus.get(),
                                  [this](cw::MenuItem* sender) { onSubtract(sender); });
        GameLogic::setTapCallback(plus.get(), [this](cw::MenuItem* sender) { onAdd(sender); });
        menu->addItem(minus);
        menu->addItem(plus);
        subtractButtons_[static_cast<size_t>(c)] = minus.get();
        addButtons_[static_cast<size_t>(c)] = plus.get();
    }
    box->addChild(menu);

    updateColorNode();
    setTag(KEY_BACK_PANEL_TAG);
    return true;
}

// Sets the channels one by one, so a panel on the scene reports the steps between as well: from
// black to 10, 20, 30 the change callback gets (10, 0, 0), (10, 20, 0) and (10, 20, 30).
void ColorAdjustPanel::setColorData(int red, int green, int blue) {
    const int v[CHANNEL_COUNT] = {red, green, blue};
    for (int c = 0; c < CHANNEL_COUNT; ++c) {
        setChannel(c, v[c]);
    }
}

void ColorAdjustPanel::setChannel(int channel, int value) {
    const auto i = static_cast<size_t>(channel);
    values[i] = std::clamp(value, 0, MAX_VALUE);
    // When the change came from the slider itself it already stands at the value, so it is not set
    // again.
    if (sliders[i] && sliders[i]->getPercent() != values[i]) {
        sliders[i]->setPercent(values[i]);
    }
    if (valueLabels[i]) {
        valueLabels[i]->setString(std::to_string(values[i]));
    }
    updateColorNode();
    // Without a parent the panel is not shown yet, so setting the starting colour before
    // showPanel() is not reported as a change.
    if (changeCallback_ && getParent() != nullptr) {
        changeCallback_(values[0], values[1], values[2]);
    }
}

cw::Color3B ColorAdjustPanel::getColor() const {
    // The casts rely on the clamp in setChannel(), the place where values are changed.
    return cw::Color3B(static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]),
                       static_cast<uint8_t>(values[2]));
}

void ColorAdjustPanel::updateColorNode() {
    const cw::Color3B color = getColor();
    if (preview) {
        preview->setColor(color);
    }
    // What the player types stays as typed while it already names this colour.
    if (hexField_ && parseHex(hexField_->getString()) != color) {
        // A half-typed text is replaced too, since parseHex() gives no value for it and that never
        // equals a colour.
        hexField_->setString(toHex(color));
    }
    // Whatever the field shows now is what a refused key press goes back to.
    hexAccepted_ = hexField_ ? hexField_->getString() : std::string();
}

void ColorAdjustPanel::onHexEvent(cw::TextField* sender, cw::TextField::EventType type) {
    if (sender == nullptr) {
        return;
    }
    const std::string text = sender->getString();
    switch (type) {
        case cw::TextField::EventType::INSERT_TEXT:
        case cw::TextField::EventType::DELETE_BACKWARD:
            if (std::optional<cw::Color3B> color = parseHex(text)) {
                // Rewrites the field on the way: "DB3236" typed over black turns into "#db0000",
                // "#db3200" and "#db3236" as the channels follow one another, so the typed text
                // has to be put back afterwards.
                setColorData(color->r, color->g, color->b);
                sender->setString(text);  // as typed, not as the channels were set one by one
                hexAccepted_ = text;
            } else if (isHexPrefix(text)) {
                hexAccepted_ = text;  // on the way to a colour; the colour stays
            } else {
                // With "#12" accepted, typing "z" gives "#12z", which can never become a colour,
                // and the field returns to "#12".
                sender->setString(hexAccepted_);  // refused
            }
            break;
        case cw::TextField::EventType::DETACH_WITH_IME:
            // Left unfinished: back to the colour the sliders hold.
            if (!parseHex(text)) {
                // "#db3" or an empty field ends up here; a whole colour such as "DB3236" stays as
                // typed.
                sender->setString(toHex(getColor()));
                hexAccepted_ = sender->getString();
            }
            break;
        case cw::TextField::EventType::ATTACH_WITH_IME:
            // Typing starts afresh; the colour stays until a whole one is typed.
            sender->setString("");
            hexAccepted_.clear();
            break;
    }
}

void ColorAdjustPanel::showPanel() {
    // Taken before the panel goes on the scene, so it holds the colour from before the player's
    // first change. A colour set later is not what closing goes back to.
    shownWith_ = values;
    ModalPanel::show(this, PANEL_Z_ORDER, "ColorAdjustPanel");
}

void ColorAdjustPanel::onEnter() {
    cw::Node::onEnter();
    modal_.onEnter(this);
}

void ColorAdjustPanel::onSliderChanged(cw::Slider* sender, cw::Slider::EventType type) {
    // Other slider events are dropped, as is a sender whose tag is no channel.
    if (sender == nullptr || type != cw::Slider::EventType::ON_PERCENTAGE_CHANGED ||
        !isChannel(sender->getTag())) {
        return;
    }
    setChannel(sender->getTag(), sender->getPercent());
}

void ColorAdjustPanel::onSubtract(cw::MenuItem* sender) {
    const int c = sender != nullptr ? sender->getTag() : -1;
    // At 0 setChannel() is not called at all, so a press that changes nothing is not reported;
    // onAdd() does the same at MAX_VALUE.
    if (isChannel(c) && values[static_cast<size_t>(c)] > 0) {
        setChannel(c, values[static_cast<size_t>(c)] - 1);
    }
}

void ColorAdjustPanel::onAdd(cw::MenuItem* sender) {
    const int c = sender != nullptr ? sender->getTag() : -1;
    if (isChannel(c) && values[static_cast<size_t>(c)] < MAX_VALUE) {
        setChannel(c, values[static_cast<size_t>(c)] + 1);
    }
}

// The shared way out for OK and close. self keeps the panel alive through the callbacks, which may
// drop other references to it, and through its own removal.
void ColorAdjustPanel::finish(bool confirm) {
    cw::RefPtr<cw::Node> self(this);
    if (hexField_) {
        // Ends typing first. Leaving the field only tidies its text, so an unfinished entry does
        // not alter the values passed on below.
        hexField_->detachWithIME();
    }
    if (confirm && confirmCallback) {
        ConfirmCallback run = confirmCallback;  // the callback may replace the stored one
        run(values[0], values[1], values[2]);
    } else if (!confirm && changeCallback_) {
        // Runs on every close, even when no value was changed, so the listener must accept a
        // colour it already has.
        ConfirmCallback run = changeCallback_;
        run(shownWith_[0], shownWith_[1], shownWith_[2]);
    }
    removeFromParent();
}

void ColorAdjustPanel::onOk() { finish(true); }

void ColorAdjustPanel::onClose() { finish(false); }

void ColorAdjustPanel::onKeyBackHandle() {
    GameLogic::playButtonSound();  // as the close button
    // The back key counts as closing, not as OK: the change callback gets the opening colour
    // again.
    onClose();
}

int ColorAdjustPanel::getValue(int channel) const {
    // An unknown channel also gives 0, so the result alone does not tell it from a channel that
    // stands at 0.
    return isChannel(channel) ? values[static_cast<size_t>(channel)] : 0;
}

ColorSlider* ColorAdjustPanel::getSlider(int channel) const {
    // The panel keeps its own reference; like the label and button getters below, this lends a
    // plain pointer, null for an unknown channel.
    return isChannel(channel) ? sliders[static_cast<size_t>(channel)].get() : nullptr;
}

cw::Label* ColorAdjustPanel::getValueLabel(int channel) const {
    return isChannel(channel) ? valueLabels[static_cast<size_t>(channel)].get() : nullptr;
}

cw::MenuItemSprite* ColorAdjustPanel::getSubtractButton(int channel) const {
    return isChannel(channel) ? subtractButtons_[static_cast<size_t>(channel)] : nullptr;
}

cw::MenuItemSprite* ColorAdjustPanel::getAddButton(int channel) const {
    return isChannel(channel) ? addButtons_[static_cast<size_t>(channel)] : nullptr;
}

// The pop-up that sets one colour by its red, green and blue values (0 to 255): a slider,
// a minus and a plus button per channel, the values in decimal, a preview square and a
// text field holding the colour as "#rrggbb" (typing a colour there sets the sliders). OK
// hands the values to the opener's callback; the close button and the back key drop them.
// While shown it takes every touch.
//
// The opener builds the panel, sets the callback and the start colour, then shows it.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TextField.h"
#include "kit/ModalPanel.h"
#include "kit/ZnKeyBackListener.h"
#include "theme/ColorSlider.h"

class ColorAdjustPanel : public cw::Node, public ZnKeyBackListener {
public:
    static constexpr int PANEL_Z_ORDER = 99;
    static constexpr int CHANNEL_COUNT = 3;
    static constexpr int MAX_VALUE = 255;

    using ConfirmCallback = std::function<void(int red, int green, int blue)>;

    static cw::RefPtr<ColorAdjustPanel> create();
    bool init() override;

    void setConfirmCallback(ConfirmCallback callback) { confirmCallback = std::move(callback); }
    // Told the colour at every change while shown; closing without OK tells the colour the
    // panel was shown with.
    void setChangeCallback(ConfirmCallback callback) { changeCallback_ = std::move(callback); }
    // Values outside 0..255 are clamped.
    void setColorData(int red, int green, int blue);
    // Adds the panel to the running scene at z-order 99 (dropped, logged, without one).
    void showPanel();

    void onSliderChanged(cw::Slider* sender, cw::Slider::EventType type);
    void onSubtract(cw::MenuItem* sender);
    void onAdd(cw::MenuItem* sender);
    void onOk();
    void onClose();
    void onKeyBackHandle() override;
    // A full "#rrggbb" or "rrggbb" sets the colour; the start of one is kept and changes
    // nothing; anything else is refused (the field goes back to its last accepted text).
    void onHexEvent(cw::TextField* sender, cw::TextField::EventType type);

    // "#rrggbb" or "rrggbb" in either case; nothing for anything else.
    [[nodiscard]] static std::optional<cw::Color3B> parseHex(const std::string& text);
    // "#rrggbb", lower case.
    [[nodiscard]] static std::string toHex(const cw::Color3B& color);
    void onEnter() override;

    // Channel 0 red, 1 green, 2 blue; out-of-range channels give 0 / null.
    [[nodiscard]] int getValue(int channel) const;
    [[nodiscard]] ColorSlider* getSlider(int channel) const;
    [[nodiscard]] cw::Label* getValueLabel(int channel) const;
    [[nodiscard]] cw::MenuItemSprite* getSubtractButton(int channel) const;
    [[nodiscard]] cw::MenuItemSprite* getAddButton(int channel) const;
    [[nodiscard]] cw::Node* getPreview() const { return preview.get(); }
    [[nodiscard]] cw::TextField* getHexField() const { return hexField_.get(); }
    [[nodiscard]] cw::Color3B getColor() const;
    [[nodiscard]] cw::Scale9Sprite* getBox() const { return box_; }
    [[nodiscard]] cw::MenuItemSprite* getOkButton() const { return okButton_; }
    [[nodiscard]] cw::MenuItemSprite* getCloseButton() const { return closeButton_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ColorAdjustPanel() = default;
    ~ColorAdjustPanel() override = default;

private:
    // Stores the value, moves the slider there, shows it and tints the preview.
    void setChannel(int channel, int value);
    void updateColorNode();
    // Button sound, then the panel leaves; `confirm` runs the callback first.
    void finish(bool confirm);
    [[nodiscard]] static bool isChannel(int channel) {
        return channel >= 0 && channel < CHANNEL_COUNT;
    }

    ConfirmCallback confirmCallback;
    ConfirmCallback changeCallback_;
    std::array<int, CHANNEL_COUNT> shownWith_{0, 0, 0};
    cw::RefPtr<cw::Node> preview;
    cw::RefPtr<cw::TextField> hexField_;
    std::string hexAccepted_;
    std::array<cw::RefPtr<ColorSlider>, CHANNEL_COUNT> sliders;
    std::array<cw::RefPtr<cw::Label>, CHANNEL_COUNT> valueLabels;
    std::array<int, CHANNEL_COUNT> values{0, 0, 0};

    std::array<cw::MenuItemSprite*, CHANNEL_COUNT> subtractButtons_{};
    std::array<cw::MenuItemSprite*, CHANNEL_COUNT> addButtons_{};
    cw::Scale9Sprite* box_ = nullptr;
    cw::MenuItemSprite* okButton_ = nullptr;
    cw::MenuItemSprite* closeButton_ = nullptr;
    ModalPanel modal_;
};

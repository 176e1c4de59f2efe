// The settings screen's layer: the theme row (the current theme's name on a button that
// opens the theme chooser), the sound row and one on/off row per setting with their
// explanations, and the links to the
// user agreement and the privacy policy where the host asks for them. Switches change the
// options in memory; they are saved when the screen is left with back.
#pragma once

#include <vector>

#include "data/Setting.h"
#include "data/ZnDataChangeListener.h"
#include "engine/scene/Label.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/ScrollView.h"
#include "shell/BaseLayer.h"

class SettingLayer : public BaseLayer, public ZnDataChangeListener {
public:
    // Rows of the switches (also their tags): the sound, then setting k in row k + 1.
    static constexpr int ROW_SOUND = 0;
    static constexpr int SWITCH_COUNT = 1 + Setting::COUNT;
    [[nodiscard]] static constexpr int rowOf(Setting::Id id) { return 1 + id; }

    static cw::RefPtr<SettingLayer> create();
    bool init() override;

    void onBack();
    // The back key presses the back button.
    void onLayerKeyBack() override;
    void onTheme();
    void onSwitch(cw::MenuItem* sender);
    void onUserAgreement();
    void onPrivacy();
    // 65281: shows the current theme's name and every option's state.
    void dataChangedHandle(int code) override;

    void onEnter() override;
    void onExit() override;

    // The option of a row as stored in memory now; false outside.
    [[nodiscard]] static bool readOption(int row);
    static void writeOption(int row, bool on);

    [[nodiscard]] cw::Label* getThemeNameLabel() const { return themeNameLabel; }
    [[nodiscard]] cw::MenuItemSprite* getThemeButton() const { return themeButton_; }
    [[nodiscard]] const std::vector<cw::RefPtr<cw::MenuItemToggle>>& getSwitches() const {
        return switches;
    }
    [[nodiscard]] cw::MenuItemSprite* getBackButton() const { return backButton_; }
    [[nodiscard]] cw::ScrollView* getScrollView() const { return scrollView_; }
    // Null unless the host asks for the privacy links.
    [[nodiscard]] cw::MenuItemLabel* getAgreementLink() const { return agreementLink_; }
    [[nodiscard]] cw::MenuItemLabel* getPrivacyLink() const { return privacyLink_; }
    // Distance from the content's top to the end of the laid-out rows.
    [[nodiscard]] float getLaidOutHeight() const { return laidOutHeight_; }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    SettingLayer() = default;
    ~SettingLayer() override = default;

private:
    cw::Label* themeNameLabel = nullptr;  // on the theme button
    std::vector<cw::RefPtr<cw::MenuItemToggle>> switches;

    cw::MenuItemSprite* themeButton_ = nullptr;
    cw::MenuItemSprite* backButton_ = nullptr;
    cw::ScrollView* scrollView_ = nullptr;
    cw::MenuItemLabel* agreementLink_ = nullptr;
    cw::MenuItemLabel* privacyLink_ = nullptr;
    float laidOutHeight_ = 0.f;
    bool leaving_ = false;
};

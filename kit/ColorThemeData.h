// One colour theme: id, display name, place in the theme list and 45 named colours.
//
// A theme travels as text in two forms. The full theme string (48 fields joined by "#":
// name, the 45 colours, id, sort index) is how the catalogue stores a theme. The simple
// theme string (26 fields) holds only the colours the theme editor offers; the built-in
// themes are defined in it. A colour is written "r-g-b" in decimal; alpha is never written
// and always reads back as 255.
#pragma once

#include <array>
#include <bitset>
#include <string>

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/RefPtr.h"

// The 45 colours in field order: X(stem, kind, dr, dg, db), kind RGB or RGBA.
#define CW_THEME_COLORS(X)                           \
    X(LayerBgColor, RGBA, 255, 255, 255)             \
    X(LayerTitleFontColor, RGBA, 255, 255, 255)      \
    X(LayerTitleOutlineColor, RGBA, 0, 0, 0)         \
    X(LayerInfoFontColor, RGBA, 0, 0, 0)             \
    X(PanelBgColor, RGB, 255, 255, 255)              \
    X(PanelTitleFontColor, RGBA, 255, 255, 255)      \
    X(PanelTitleOutlineColor, RGBA, 0, 0, 0)         \
    X(PanelInfoFontColor, RGBA, 0, 0, 0)             \
    X(BtnNorColor, RGB, 45, 97, 200)                 \
    X(BtnDowColor, RGB, 78, 169, 255)                \
    X(BtnDisColor, RGB, 210, 210, 210)               \
    X(BtnStrFontColor, RGBA, 255, 255, 255)          \
    X(BtnStrOutlineColor, RGBA, 0, 0, 0)             \
    X(ToggleBtnNorColor, RGB, 210, 210, 210)         \
    X(ToggleBtnSelectColor, RGB, 45, 97, 200)        \
    X(ToggleBtnNorFontColor, RGBA, 0, 0, 0)          \
    X(ToggleBtnSelectFontColor, RGBA, 255, 255, 255) \
    X(SwitchBtnOnColor, RGB, 150, 240, 70)           \
    X(SwitchBtnOffColor, RGB, 142, 142, 142)         \
    X(BtnBgColor, RGB, 235, 235, 252)                \
    X(LevelNodeLockedBgColor, RGB, 133, 129, 129)    \
    X(LevelNodeUnlockBgColor, RGB, 93, 220, 210)     \
    X(LevelNodeLockedIconColor, RGB, 255, 255, 255)  \
    X(LevelNodeUnlockIconColor, RGB, 157, 210, 88)   \
    X(LevelNodeInfoFontColor, RGBA, 20, 20, 20)      \
    X(SettingItemBgColor, RGB, 52, 208, 206)         \
    X(SettingItemFontColor, RGBA, 255, 255, 255)     \
    X(PropNumBgNorColor, RGB, 24, 210, 104)          \
    X(PropNumBgWarnColor, RGB, 254, 183, 55)         \
    X(PropNumFontColor, RGBA, 0, 0, 0)               \
    X(LeftNumCountBgColor, RGB, 235, 235, 252)       \
    X(LeftNumCountFontColor, RGBA, 0, 0, 0)          \
    X(GridPanelBgColor, RGB, 103, 157, 200)          \
    X(GridSelectBorderColor, RGB, 19, 19, 255)       \
    X(GridNormalColor, RGB, 255, 255, 255)           \
    X(GridSelectColor, RGB, 43, 244, 255)            \
    X(GridSameNumColor, RGB, 107, 255, 170)          \
    X(GridSameAreaColor, RGB, 190, 231, 233)         \
    X(GridConflictColor, RGB, 250, 180, 36)          \
    X(GridErrorColor, RGB, 255, 25, 25)              \
    X(GridNumFontColor, RGBA, 255, 255, 255)         \
    X(GridNumOutlineColor, RGBA, 0, 0, 0)            \
    X(GridNoteNumColor, RGBA, 114, 152, 238)         \
    X(GridUneditColor, RGB, 166, 166, 166)           \
    X(GridEditColor, RGB, 120, 255, 255)

class ColorThemeData : public cw::Ref {
public:
    static constexpr int COLOR_COUNT = 45;
    static constexpr int FULL_FIELD_COUNT = 48;
    static constexpr int SIMPLE_FIELD_COUNT = 26;
    static constexpr int BUILTIN_THEME_COUNT = 5;

    // A new record with the construction defaults, then initById(themeId).
    static cw::RefPtr<ColorThemeData> create(int themeId);

    virtual int getThemeId() const { return themeId_; }
    virtual std::string getThemeName() const { return themeName_; }
    // A "#" would split the stored theme string; each one is stored as "_".
    virtual void setThemeName(const std::string& name);
    virtual int getSortIndex() const { return sortIndex_; }
    virtual void setSortIndex(int sortIndex) { sortIndex_ = sortIndex; }

#define CW_THEME_KIND_RGB cw::Color3B
#define CW_THEME_KIND_RGBA cw::Color4B
#define CW_THEME_ACCESSORS(stem, kind, dr, dg, db)                     \
    virtual CW_THEME_KIND_##kind get##stem() const { return stem##_; } \
    virtual void set##stem(CW_THEME_KIND_##kind color) { stem##_ = color; }
    CW_THEME_COLORS(CW_THEME_ACCESSORS)
#undef CW_THEME_ACCESSORS

    // The digits the player enters (givens use GridNumFontColor): the selection colour,
    // darkened on a light board or lightened on a dark one until it reads on a plain and on
    // a selected cell. Derived, never stored.
    [[nodiscard]] cw::Color4B getGridEntryFontColor() const;

    // Sets id and name and, for ids 0 to 4, the built-in colours.
    void initById(int themeId);

    [[nodiscard]] std::string getThemeDataStr() const;
    // Name, 45 colours, id and sort index; a text of fewer than 48 fields changes nothing.
    void setThemeDataStr(std::string text);
    [[nodiscard]] std::string getSimpleDataStr() const;
    // 26 colours (two of them also set the toggle faces); fewer than 26 fields change nothing.
    void setSimpleDataStr(std::string text);

    static std::string colorToStr(const cw::Color4B& color);
    static std::string colorToStr(const cw::Color3B& color);
    // "r-g-b" with atoi-like parts cut to 8 bits; empty or short texts give black.
    static cw::Color3B strToColor(const std::string& text);

    using ColorArray = std::array<cw::Color3B, COLOR_COUNT>;
    // All colours in table order, without alpha.
    [[nodiscard]] ColorArray getColorArray() const;
    // Sets the colours whose bit is set in `which`; RGBA colours get alpha 255.
    void setColorArray(const ColorArray& colors, const std::bitset<COLOR_COUNT>& which);

    // The built-in simple theme string of ids 0 to 4, else an empty string.
    static std::string getBuiltinThemeStr(int themeId);

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ColorThemeData() = default;
    ~ColorThemeData() override = default;

private:
    int themeId_ = -1;
    std::string themeName_ = "default theme";
    int sortIndex_ = 0;

#define CW_THEME_FIELD(stem, kind, dr, dg, db) \
    CW_THEME_KIND_##kind stem##_{dr, dg, db, CW_THEME_ALPHA_##kind};
#define CW_THEME_ALPHA_RGB
#define CW_THEME_ALPHA_RGBA 255
    CW_THEME_COLORS(CW_THEME_FIELD)
#undef CW_THEME_FIELD
};

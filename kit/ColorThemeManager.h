// The catalogue of colour themes: five built-in ones (ids 0 to 4) and up to five made by
// the player (ids 1005 to 1009), each stored as its full theme string under
// "dajkhfdhjkfaeluehjthemresme_<id>". Which theme is current is `GameData`'s business.
#pragma once

#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "kit/ColorThemeData.h"

class ColorThemeManager : public cw::Ref {
public:
    static constexpr int FIRST_DIY_THEME_ID = 1005;
    static constexpr int DIY_THEME_COUNT = 5;
    static constexpr int MAX_THEME_COUNT = 10;

    // Built and filled (built-in themes, then stored player themes) on first use.
    static ColorThemeManager* getInstance();
    static void releaseInstance();

    // The theme of `GameData::getThemeId()`, or any theme of the catalogue; never empty.
    cw::RefPtr<ColorThemeData> getCurThemeData();
    // The theme with that id, or empty.
    [[nodiscard]] cw::RefPtr<ColorThemeData> getColorThemeDataById(int themeId) const;
    [[nodiscard]] int getThemeDataCount() const { return static_cast<int>(themes_.size()); }
    // Every theme by ascending sort index; equal sort indexes by ascending id.
    [[nodiscard]] std::vector<cw::RefPtr<ColorThemeData>> getAllThemeData() const;

    // A new player theme with the current theme's colours, sorted last and stored; -1 when full.
    int addATheme();
    // Drops and unstores a theme; the current one falls back to theme 0.
    void removeThemeById(int themeId);
    void saveColorThemeData(int themeId);
    void saveDIYTheme();

    void initDefaultTheme();
    void readDIYTheme();
    // When the catalogue was filled before the store could be read and the store has been
    // read since: the stored themes are read in, and this run's themes laid over them (an
    // edited built-in theme wins, a new player theme takes a free slot). getInstance() calls
    // it, so no stale slot is ever written over a stored one.
    void catchUpWithStore();

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ColorThemeManager() = default;
    ~ColorThemeManager() override = default;

private:
    // Reads one stored theme string into a record (a damaged string leaves theme 0's
    // copy) and files it under the id it carries.
    cw::RefPtr<ColorThemeData> fileStoredTheme(const std::string& key, const std::string& value);

    bool filledFromStore_ = true;
    int largestSortIndex_ = 5;
    // Ordered by id, so that "any theme" is always the same one.
    std::map<int, cw::RefPtr<ColorThemeData>> themes_;
    cw::RefPtr<ColorThemeData> fallback_;
};

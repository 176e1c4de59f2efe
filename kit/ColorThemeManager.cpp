/*
 * Keeps the themes in a map by id and mirrors them to the user store as one string per id. The
 * first getInstance() fills the map, and each later call checks whether the store has become
 * readable since, in which case the map is filled again and merged. Changes go to the map first;
 * saving then writes what the map holds for an id, or an empty string when it holds nothing. The
 * loaders take an empty string as "nothing stored", so saving and removing share one path.
 */
#include "kit/ColorThemeManager.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <string>

#include "core/ZnTools.h"
#include "data/GameData.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

cw::RefPtr<ColorThemeManager>& themeManagerSlot() {
    static cw::RefPtr<ColorThemeManager> instance;
    return instance;
}

std::string themeKey(int themeId) {
    char key[64];
    std::snprintf(key, sizeof key, "dajkhfdhjkfaeluehjthemresme_%d", themeId);
    return key;
}

}  // namespace

ColorThemeManager* ColorThemeManager::getInstance() {
    auto& slot = themeManagerSlot();
    if (!slot) {
        slot = cw::makeRef<ColorThemeManager>();
        // Noted before the two loads below, so a catalogue filled too early is known as such and
        // catchUpWithStore() can redo it later.
        slot->filledFromStore_ = GameData::getInstance()->isStoreRead();
        slot->initDefaultTheme();
        slot->readDIYTheme();
    }
    slot->catchUpWithStore();
    return slot.get();
}

void ColorThemeManager::releaseInstance() { themeManagerSlot().reset(); }

void ColorThemeManager::catchUpWithStore() {
    if (filledFromStore_ || !GameData::getInstance()->isStoreRead()) {
        return;
    }
    filledFromStore_ = true;
    // The old records stay alive in `run` while the map is refilled from the store.
    // initDefaultTheme() starts by clearing `themes_`, so the state the move leaves behind does
    // not matter.
    const std::map<int, cw::RefPtr<ColorThemeData>> run = std::move(themes_);
    initDefaultTheme();
    readDIYTheme();
    for (const auto& [id, theme] : run) {
        const std::string text = theme->getThemeDataStr();
        if (id < ColorThemeData::BUILTIN_THEME_COUNT) {
            // Only a built-in theme whose string differs from a newly created one counts as edited
            // and replaces the stored version. An untouched one leaves what was just loaded.
            if (text != ColorThemeData::create(id)->getThemeDataStr()) {
                themes_[id] = theme;
                saveColorThemeData(id);
            }
            continue;
        }
        auto stored = themes_.find(id);
        // The same string under the same id is already in the store, so copying it would only make
        // a duplicate.
        if (stored != themes_.end() && stored->second->getThemeDataStr() == text) {
            continue;
        }
        // A free id is kept; a taken one gives -1, which starts the search below for the lowest
        // free player slot. With 1005 and 1006 already taken by other themes, a run theme 1005
        // goes to 1007.
        int slot = stored == themes_.end() ? id : -1;
        for (int free = FIRST_DIY_THEME_ID; slot < 0 && free < FIRST_DIY_THEME_ID + DIY_THEME_COUNT;
             ++free) {
            if (themes_.count(free) == 0) {
                slot = free;
            }
        }
        if (slot < 0 || getThemeDataCount() >= MAX_THEME_COUNT) {
            cw::logWarning(
                "theme %d made while the store could not be read finds no free slot: dropped", id);
            continue;
        }
        // The name and colours move; the id and sort index (the last two fields) are new.
        std::string moved = text.substr(0, text.rfind('#'));
        // The first cut took the sort index and this one takes the id: a string ending in
        // "#1005#6" loses "#6", then "#1005".
        moved = moved.substr(0, moved.rfind('#'));
        cw::RefPtr<ColorThemeData> copy = ColorThemeData::create(slot);
        // readDIYTheme() has already raised the largest sort index to cover the stored themes, so
        // the moved theme sorts after them.
        copy->setThemeDataStr(moved + '#' + ZnTools::znIntToStr(slot) + '#' +
                              ZnTools::znIntToStr(++largestSortIndex_));
        themes_[slot] = copy;
        saveColorThemeData(slot);
        if (GameData::getInstance()->getThemeId() == id && slot != id) {
            GameData::getInstance()->setThemeId(slot);
        }
    }
    cw::log("theme catalogue read from the store, this run's themes laid over it");
}

cw::RefPtr<ColorThemeData> ColorThemeManager::fileStoredTheme(const std::string& key,
                                                              const std::string& value) {
    cw::RefPtr<ColorThemeData> theme = ColorThemeData::create(0);
    // A short string is only logged here; setThemeDataStr() still receives it.
    if (ZnTools::znSplit(value, "#").size() <
        static_cast<size_t>(ColorThemeData::FULL_FIELD_COUNT)) {
        cw::logWarning("theme string under %s is damaged, read as theme 0: %s", key.c_str(),
                       value.c_str());
    }
    theme->setThemeDataStr(value);
    // The map key is the id inside the string, not the number in the store key.
    themes_[theme->getThemeId()] = theme;
    return theme;
}

// Clears the whole catalogue, player themes included, so readDIYTheme() has to run after it and
// never before.
void ColorThemeManager::initDefaultTheme() {
    themes_.clear();
    cw::UserDefault* store = cw::UserDefault::getInstance();
    for (int id = 0; id < ColorThemeData::BUILTIN_THEME_COUNT; ++id) {
        std::string key = themeKey(id);
        std::string value = store->getStringForKey(key.c_str(), "");
        if (!value.empty()) {
            fileStoredTheme(key, value);
        } else {
            cw::RefPtr<ColorThemeData> theme = ColorThemeData::create(id);
            theme->setSortIndex(id);
            themes_[id] = theme;
        }
    }
}

void ColorThemeManager::readDIYTheme() {
    cw::UserDefault* store = cw::UserDefault::getInstance();
    for (int id = FIRST_DIY_THEME_ID; id < FIRST_DIY_THEME_ID + DIY_THEME_COUNT; ++id) {
        std::string key = themeKey(id);
        std::string value = store->getStringForKey(key.c_str(), "");
        if (value.empty()) {
            continue;
        }
        cw::RefPtr<ColorThemeData> theme = fileStoredTheme(key, value);
        // Keeps the counter at or above every stored player theme, so that the next one added
        // sorts last.
        largestSortIndex_ = std::max(largestSortIndex_, theme->getSortIndex());
    }
}

cw::RefPtr<ColorThemeData> ColorThemeManager::getCurThemeData() {
    auto it = themes_.find(GameData::getInstance()->getThemeId());
    if (it != themes_.end()) {
        return it->second;
    }
    // The map is ordered, so this is the theme with the lowest id: if the current id is 1006 and
    // only 0 to 4 exist, theme 0 is returned.
    if (!themes_.empty()) {
        return themes_.begin()->second;
    }
    // Every theme was removed: hand out a built-in one that the catalogue does not list.
    if (!fallback_) {
        fallback_ = ColorThemeData::create(0);
    }
    return fallback_;
}

cw::RefPtr<ColorThemeData> ColorThemeManager::getColorThemeDataById(int themeId) const {
    auto it = themes_.find(themeId);
    return it == themes_.end() ? cw::RefPtr<ColorThemeData>() : it->second;
}

std::vector<cw::RefPtr<ColorThemeData>> ColorThemeManager::getAllThemeData() const {
    std::vector<cw::RefPtr<ColorThemeData>> all;
    all.reserve(themes_.size());
    for (const auto& entry : themes_) {
        all.push_back(entry.second);
    }
    // The map yields ascending ids, and the sort is stable.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        return a->getSortIndex() < b->getSortIndex();
    });
    return all;
}

int ColorThemeManager::addATheme() {
    if (getThemeDataCount() > MAX_THEME_COUNT - 1) {
        return -1;
    }
    int id = -1;
    for (int candidate = FIRST_DIY_THEME_ID; candidate < FIRST_DIY_THEME_ID + DIY_THEME_COUNT;
         ++candidate) {
        // The lowest free id wins, so a removed slot is used again: with 1005 and 1007 taken, the
        // new theme gets 1006.
        if (themes_.count(candidate) == 0) {
            id = candidate;
            break;
        }
    }
    if (id < 0) {
        // Ten themes of other ids fill no player slot; the count check above covers it.
        return -1;
    }
    // The counter starts at 5 and the built-in defaults sort at 0 to 4, so the first player theme
    // gets 6 when none is stored.
    ++largestSortIndex_;
    cw::RefPtr<ColorThemeData> theme = ColorThemeData::create(id);
    // A copy of the current theme's colours: the construction defaults put white on white.
    theme->setColorArray(getCurThemeData()->getColorArray(),
                         std::bitset<ColorThemeData::COLOR_COUNT>().set());
    theme->setSortIndex(largestSortIndex_);
    themes_[id] = theme;
    saveColorThemeData(id);
    return id;
}

// The erase has to come before the save: saveColorThemeData() then finds no entry and writes an
// empty string over the stored theme. For a built-in id, the next fill answers that empty string
// with a new default theme.
void ColorThemeManager::removeThemeById(int themeId) {
    auto it = themes_.find(themeId);
    if (it == themes_.end()) {
        return;
    }
    themes_.erase(it);
    saveColorThemeData(themeId);
    if (GameData::getInstance()->getThemeId() == themeId) {
        GameData::getInstance()->setThemeId(0);
    }
}

void ColorThemeManager::saveColorThemeData(int themeId) {
    cw::UserDefault* store = cw::UserDefault::getInstance();
    auto it = themes_.find(themeId);
    store->setStringForKey(themeKey(themeId).c_str(),
                           it == themes_.end() ? std::string() : it->second->getThemeDataStr());
    store->flush();
}

// Writes all player slots, empty ones too, and flushes once at the end instead of once per theme.
void ColorThemeManager::saveDIYTheme() {
    cw::UserDefault* store = cw::UserDefault::getInstance();
    for (int id = FIRST_DIY_THEME_ID; id < FIRST_DIY_THEME_ID + DIY_THEME_COUNT; ++id) {
        auto it = themes_.find(id);
        store->setStringForKey(themeKey(id).c_str(),
                               it == themes_.end() ? std::string() : it->second->getThemeDataStr());
    }
    store->flush();
}

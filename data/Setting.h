// The player's on/off settings, one row each: where a setting is stored, its value on a first
// start and when the stored one cannot be read, the texts of its row on the settings screen,
// and the option it sets. GameData reads, merges and saves them from this table, and the
// settings screen builds its rows from it; a new setting is its row and its BoardOptions
// field (and its texts).
#pragma once

#include <span>

#include "data/BoardOptions.h"

struct Setting {
    enum Id : int {
        SHAKE,
        ANIMATION,
        CANDIDATES,
        CHECK_ANSWER,
        HIDE_USED,
        SAME_AREA,
        SAME_NUMBER,
        CONFLICTS,
        REMOVE_NOTES,
    };

    Id id;
    // The settings store's key; players' stores hold it, so it never changes.
    const char* key;
    bool firstStart;  // the value of a new store
    bool fallback;    // the value when the store holds none under the key, or none readable
    const char* titleKey;
    const char* infoKey;  // null: no explanation
    bool BoardOptions::*option;

    static constexpr int COUNT = REMOVE_NOTES + 1;
    // Every row, in the order the settings screen shows them (that of `Id`).
    static std::span<const Setting> all();
    // The row of an id; null for any other value.
    static const Setting* find(int id);
    // Every option at its first-start value.
    static BoardOptions firstStartOptions();
};

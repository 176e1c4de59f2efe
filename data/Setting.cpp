/*
 * Keeps the settings table and gives access to it as a whole, by id, or as board options filled
 * with first-start values. find uses the id as an index, so each row's position must equal its id;
 * the static asserts stop the build when a row is missing or out of place.
 */
#include "data/Setting.h"

namespace {

// The keys are opaque and must stay exactly as they are.
constexpr Setting kRows[] = {
    {Setting::SHAKE, "enhatabldeashhfakhse33", false, false, "str_setting_shake",
     "setting_shake_info", &BoardOptions::shake},
    {Setting::ANIMATION, "nehsfuyjednihjfmakti6yon34", true, true, "str_setting_animation",
     "setting_animation_info", &BoardOptions::animation},
    {Setting::CANDIDATES, "ne3dedin6dftellis8jaense31", false, true, "str_setting_intellisense",
     "setting_intellisense_info", &BoardOptions::showCandidates},
    {Setting::CHECK_ANSWER, "che2sc4fhcka6ghnswykger35", true, true, "str_setting_auto_check",
     "setting_auto_check_info", &BoardOptions::checkAnswer},
    {Setting::HIDE_USED, "fi2szflter4fgfdn6hkum36", false, false, "str_setting_hide_used",
     "setting_hide_used_info", &BoardOptions::hideUsedNumbers},
    {Setting::SAME_AREA, "ouehfststafshyujndarea37", true, true, "str_setting_same_area",
     "setting_same_area_info", &BoardOptions::markArea},
    {Setting::SAME_NUMBER, "outsd4ta6bhvndsame9fdnum38", true, true, "str_setting_same_num",
     "setting_same_num_info", &BoardOptions::markSameNumber},
    {Setting::CONFLICTS, "ou3sdtstandco6gnfilc8ugtnum39", true, true, "str_setting_conflict_num",
     "setting_conflict_num_info", &BoardOptions::markConflicts},
    {Setting::REMOVE_NOTES, "redfaemovedghvno5hfu7te40", false, false, "str_setting_remove_note",
     "setting_remove_note_info", &BoardOptions::removeNotes},
};
// COUNT is derived from REMOVE_NOTES, so an id added after it must also become the new basis of
// COUNT.
static_assert(std::size(kRows) == Setting::COUNT, "one row per setting");

constexpr bool rowsInIdOrder() {
    for (int i = 0; i < Setting::COUNT; ++i) {
        if (kRows[i].id != i) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::span<const Setting> Setting::all() {
    static_assert(rowsInIdOrder(), "row i of the settings table has id i");
    // The span points into the static table, so it stays valid for the whole run.
    return kRows;
}

// find(2) gives the CANDIDATES row; find(-1) and find(9) give null.
const Setting* Setting::find(int id) { return id >= 0 && id < COUNT ? &kRows[id] : nullptr; }

BoardOptions Setting::firstStartOptions() {
    BoardOptions options;
    // Each row's member pointer selects the field to set. The value is firstStart, not fallback:
    // CANDIDATES starts off although its fallback is on.
    for (const Setting& row : kRows) {
        options.*row.option = row.firstStart;
    }
    return options;
}

// The translation import's work, without the text service: a sheet of translations matched
// against a string table and written out as the seven non-English tables. The sheet holds
// lines of at most seven cells separated by ","; cell 0 is a text of the table, cells 0 to 6
// its versions for zh, ja, ko, de, fr, ru and it. Cells are plain text: there is no quoting,
// so a text holding "," cannot be imported.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Value.h"

class TranslationSheet {
public:
    TranslationSheet() = delete;

    static constexpr std::size_t LANGUAGE_COUNT = 7;
    // The key of the table's text that a line's first cell names, or "" for none.
    using KeyOf = std::function<std::string(const std::string& firstCell)>;

    // gameinfo_zh.plist ... gameinfo_it.plist, in the order of the sheet's cells.
    static const std::array<const char*, LANGUAGE_COUNT>& getOutputNames();

    // The seven tables of the sheet's text. A byte order mark and carriage returns are
    // dropped; a line whose first cell names no text of the table is logged ("------>TEXT")
    // and skipped.
    static std::array<cw::ValueMap, LANGUAGE_COUNT> read(std::string text, const KeyOf& keyOf);

    // Reads the sheet file (a path the file layer resolves) and writes the seven tables into
    // the writable folder; false, logged, when the sheet is missing or a table cannot be
    // written.
    static bool importFile(const std::string& fileName, const KeyOf& keyOf);
};

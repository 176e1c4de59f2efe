// The translation import tool: reads a translation table and writes the seven non-English
// string tables into the writable folder. Run by hand with the English table loaded; the
// game itself never calls it.
//
// Table: lines of at most seven cells separated by ","; cell 0 is a text of the loaded table,
// cells 0 to 6 its versions for zh, ja, ko, de, fr, ru and it. Cells are plain text: there is
// no quoting, so a text holding "," cannot be imported.
#pragma once

#include <string>

class GameInfoImport {
public:
    GameInfoImport() = delete;

    static void znGameInfoHandle(const std::string& fileName);
};

// The translation import on arbitrary sheets, matched against a small string table; the
// seven tables it writes must read back.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "data/TranslationSheet.h"
#include "engine/platform/FileUtils.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Texts in their stored form, as the sheet's first cells name them.
const std::map<std::string, std::string> kTable = {
    {"ok", "OK"}, {"title", "Sudoku"}, {"two", "Two\\lines"}, {"tab", "A#B"}};

std::string keyOf(const std::string& cell) {
    for (const auto& [key, text] : kTable) {
        if (text == cell) {
            return key;
        }
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const bool ready = [] {
        cw::FileUtils::getInstance()->setWritablePath(fuzz::scratchDir() + "out");
        return true;
    }();
    (void)ready;
    const std::string path = fuzz::writeScratch("table.csv", data, size);
    TranslationSheet::importFile(path, keyOf);
    cw::FileUtils* files = cw::FileUtils::getInstance();
    for (const char* name : TranslationSheet::getOutputNames()) {
        (void)files->getValueMapFromFile(files->getWritablePath() + name);
    }
    return 0;
}

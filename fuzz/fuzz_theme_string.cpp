// Theme strings as the theme catalogue stores them: the full record, the simple colour list
// and single colours. A record that takes a text writes a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/ColorThemeData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);

    cw::RefPtr<ColorThemeData> full = ColorThemeData::create(0);
    full->setThemeDataStr(text);
    const std::string written = full->getThemeDataStr();
    cw::RefPtr<ColorThemeData> again = ColorThemeData::create(0);
    again->setThemeDataStr(written);
    if (again->getThemeDataStr() != written) {
        fuzz::finding("a theme string does not read back as written");
    }

    cw::RefPtr<ColorThemeData> simple = ColorThemeData::create(1);
    simple->setSimpleDataStr(text);
    const std::string simpleText = simple->getSimpleDataStr();
    cw::RefPtr<ColorThemeData> simpleAgain = ColorThemeData::create(1);
    simpleAgain->setSimpleDataStr(simpleText);
    if (simpleAgain->getSimpleDataStr() != simpleText) {
        fuzz::finding("a simple theme string does not read back as written");
    }

    (void)ColorThemeData::strToColor(text);
    return 0;
}

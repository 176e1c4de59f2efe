/*
 * Checks how locale names map to engine language codes, how the current language is read from the
 * environment, and that the millisecond clock follows the system clock. The environment test
 * changes process-wide state, so it saves four variables and puts them back at the end. Device
 * detects the language once per instance, so the test destroys the singleton whenever a new
 * environment has to be read.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>

#include "engine/platform/Device.h"

namespace {

using cw::Device;
using cw::LanguageType;

TEST(DeviceTest, LocaleNamesMapToEngineLanguageCodes) {
    struct Case {
        const char* locale;
        int code;
    };
    // Whatever follows the language part is ignored, whether it starts with an underscore, a
    // hyphen or an at sign. The match is on the whole language part: "english" does not count as
    // "en" and gets 10, as the empty name does.
    const Case cases[] = {
        {"en", 0},         {"en_US.UTF-8", 0},  {"C", 0},  {"POSIX", 0},      {"zh_CN.UTF-8", 1},
        {"zh-Hant-TW", 1}, {"fr_CA", 2},        {"it", 3}, {"de_AT@euro", 4}, {"es-419", 5},
        {"nl_BE", 6},      {"ru_RU.KOI8-R", 7}, {"KO", 8}, {"ja_JP", 9},      {"pt_BR", 10},
        {"", 10},          {"english", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(Device::languageFromLocale(c.locale)), c.code) << c.locale;
    }
}

TEST(DeviceTest, LanguageComesFromTheEnvironmentUnlessOverridden) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[4];
    bool had[4];
    for (int i = 0; i < 4; ++i) {
        const char* v = getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v != nullptr ? v : "";
        unsetenv(names[i]);
    }
    setenv("LANG", "de_DE.UTF-8", 1);
    Device::destroyInstance();
    Device* device = Device::getInstance();
    EXPECT_EQ(device->getCurrentLanguage(), LanguageType::GERMAN);
    EXPECT_EQ(device->getCurrentLanguageCode(), "de");

    setenv("LANG", "ja_JP.UTF-8", 1);  // detected once: a change shows at the next start
    EXPECT_EQ(device->getCurrentLanguage(), LanguageType::GERMAN);

    device->setLanguageOverride("ko-KR");
    EXPECT_EQ(device->getCurrentLanguage(), LanguageType::KOREAN);
    EXPECT_EQ(device->getCurrentLanguageCode(), "ko");
    device->setLanguageOverride("");
    EXPECT_EQ(device->getCurrentLanguage(), LanguageType::GERMAN);

    unsetenv("LANG");
    Device::destroyInstance();
    EXPECT_EQ(Device::getInstance()->getCurrentLanguage(), LanguageType::ENGLISH);
    EXPECT_EQ(Device::getInstance()->getCurrentLanguageCode(), "en");

    for (int i = 0; i < 4; ++i) {
        if (had[i]) {
            setenv(names[i], saved[i].c_str(), 1);
        } else {
            // A variable that was unset is unset again, not left as an empty string.
            unsetenv(names[i]);
        }
    }
    Device::destroyInstance();

    using namespace std::chrono;
    auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(Device::getCurrentTimeMillis()), static_cast<double>(now),
                1000.0);
}

}  // namespace

/*
 * Checks how the platform layer turns locale names and environment variables into one of the
 * engine's languages, and that its clock agrees with the system's. The first two tests are tables
 * of inputs and results that leave the process environment alone. The last one changes the real
 * variables, recreates the Device singleton to make it detect again, and puts everything back at
 * the end.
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
    // Only the language part counts, in either letter case: region, encoding and modifier are
    // dropped, so "de_AT@euro" is read as "de". The code must match as a whole, so "english" is
    // not taken for "en" and gives 10, as do an empty name and a language outside the list.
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

// LANGUAGE first (its first entry with a table of ours), then LC_ALL, LC_MESSAGES, LANG.
TEST(DeviceTest, LocaleFromEnvironmentFollowsGettextsOrder) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* locale;
        LanguageType shown;
    };
    // A null pointer stands for an unset variable, and an empty string must behave the same. In
    // "eo:pt_BR:ko" the first two have no table, so "ko" wins; in "es:nl" neither has one, so LANG
    // decides. Empty entries, as in "::zh_HK", are skipped.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8", LanguageType::FRENCH},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8", LanguageType::JAPANESE},
        {nullptr, "ru_RU.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", "ru_RU.UTF-8",
         LanguageType::RUSSIAN},
        {"de", "ru_RU.UTF-8", nullptr, "en_US.UTF-8", "de", LanguageType::GERMAN},
        {"eo:pt_BR:ko", nullptr, nullptr, "en_US.UTF-8", "ko", LanguageType::KOREAN},
        {"es:nl", nullptr, nullptr, "it_IT.UTF-8", "it_IT.UTF-8", LanguageType::ITALIAN},
        {"", nullptr, "", "zh_TW.UTF-8", "zh_TW.UTF-8", LanguageType::CHINESE},
        {"::zh_HK", nullptr, nullptr, nullptr, "zh_HK", LanguageType::CHINESE},
        {nullptr, nullptr, nullptr, nullptr, "", LanguageType::OTHER},
    };
    for (const Case& c : cases) {
        // The lookup is passed in as a function, so each row supplies its own variables without
        // touching the real ones.
        const std::string got =
            Device::localeFromEnvironment([&c](const char* name) -> const char* {
                const std::string n = name;
                return n == "LANGUAGE"      ? c.language
                       : n == "LC_ALL"      ? c.lcAll
                       : n == "LC_MESSAGES" ? c.lcMessages
                       : n == "LANG"        ? c.lang
                                            : nullptr;
            });
        // Streaming a null char pointer is not allowed, so unset variables are shown as a dash.
        EXPECT_EQ(got, c.locale) << (c.language ? c.language : "-") << " / "
                                 << (c.lang ? c.lang : "-");
        EXPECT_EQ(Device::languageFromLocale(got), c.shown) << got;
    }
    // Spanish and Dutch have no table of their own: they are not offered.
    EXPECT_FALSE(Device::hasStringTable(LanguageType::SPANISH));
    EXPECT_FALSE(Device::hasStringTable(LanguageType::DUTCH));
    EXPECT_TRUE(Device::hasStringTable(LanguageType::KOREAN));
}

TEST(DeviceTest, LanguageComesFromTheEnvironmentUnlessOverridden) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::string saved[4];
    bool had[4];
    // Saves and clears all four, since any of them left over from the user's session could outrank
    // the LANG set below. The flag keeps unset apart from set but empty.
    for (int i = 0; i < 4; ++i) {
        const char* v = getenv(names[i]);
        had[i] = v != nullptr;
        saved[i] = v != nullptr ? v : "";
        unsetenv(names[i]);
    }
    setenv("LANG", "de_DE.UTF-8", 1);
    // An instance from an earlier test may already have detected its language, so it is dropped
    // and the next getInstance starts afresh.
    Device::destroyInstance();
    Device* device = Device::getInstance();
    EXPECT_EQ(device->getCurrentLanguage(), LanguageType::GERMAN);
    EXPECT_EQ(device->getCurrentLanguageCode(), "de");

    setenv("LANG", "ja_JP.UTF-8", 1);  // detected once: a change shows at the next start
    EXPECT_EQ(device->getCurrentLanguage(), LanguageType::GERMAN);

    device->setLanguageOverride("ko-KR");
    EXPECT_EQ(device->getCurrentLanguage(), LanguageType::KOREAN);
    EXPECT_EQ(device->getCurrentLanguageCode(), "ko");
    // An empty override lifts the previous one and brings back the detected language, still
    // German, not the Japanese now in LANG.
    device->setLanguageOverride("");
    EXPECT_EQ(device->getCurrentLanguage(), LanguageType::GERMAN);

    // With all four variables unset the device settles on English, although an empty locale name
    // by itself maps to OTHER.
    unsetenv("LANG");
    Device::destroyInstance();
    EXPECT_EQ(Device::getInstance()->getCurrentLanguage(), LanguageType::ENGLISH);
    EXPECT_EQ(Device::getInstance()->getCurrentLanguageCode(), "en");

    for (int i = 0; i < 4; ++i) {
        if (had[i]) {
            setenv(names[i], saved[i].c_str(), 1);
        } else {
            unsetenv(names[i]);
        }
    }
    // Drops the instance that detected its language under the test's variables, so later users
    // detect from the restored ones.
    Device::destroyInstance();

    using namespace std::chrono;
    auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // One second of tolerance covers the time between the two readings. Milliseconds since 1970
    // fit exactly into a double, so the conversion loses nothing.
    EXPECT_NEAR(static_cast<double>(Device::getCurrentTimeMillis()), static_cast<double>(now),
                1000.0);
}

}  // namespace

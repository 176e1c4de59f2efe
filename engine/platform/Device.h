// Facts about the device: its language and the wall-clock time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cw {

// The engine's language codes.
enum class LanguageType : int {
    ENGLISH = 0,
    CHINESE = 1,
    FRENCH = 2,
    ITALIAN = 3,
    GERMAN = 4,
    SPANISH = 5,
    DUTCH = 6,
    RUSSIAN = 7,
    KOREAN = 8,
    JAPANESE = 9,
    OTHER = 10,
};

class Device {
public:
    static Device* getInstance();
    static void destroyInstance();

private:
    struct Key {
        explicit Key() = default;
    };

public:
    explicit Device(Key);  // through getInstance() only
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The override if one is set, else localeFromEnvironment(), else the first of SDL's
    // preferred locales. Detected once and remembered.
    [[nodiscard]] LanguageType getCurrentLanguage();
    // Two-letter (ISO 639-1) code of the language in use, lower case ("en" when unknown).
    [[nodiscard]] std::string getCurrentLanguageCode();
    // A locale or language name ("fr", "zh_CN.UTF-8", "pt-BR"); "" removes the override.
    void setLanguageOverride(const std::string& locale);

    // "zh_TW.UTF-8" -> CHINESE, "pt" -> OTHER. The C and POSIX locales count as English.
    [[nodiscard]] static LanguageType languageFromLocale(const std::string& locale);
    // The player's locale from the environment, as gettext reads it: the first entry of
    // LANGUAGE (a colon-separated list) that has a string table, else the first set of
    // LC_ALL, LC_MESSAGES and LANG; "" when none is set. `getenv` answers a variable's value
    // or null.
    [[nodiscard]] static std::string localeFromEnvironment(
        const std::function<const char*(const char*)>& getenv);
    // True for the languages with a string table of their own.
    [[nodiscard]] static bool hasStringTable(LanguageType language);
    // Milliseconds since 1970-01-01 UTC by the wall clock. Frame timing uses the Director's
    // clock instead, which a test can drive.
    [[nodiscard]] static std::int64_t getCurrentTimeMillis();

private:
    std::string detectLocale();

    std::string override_;
    std::string detected_;
    bool detectedOnce_ = false;
};

}  // namespace cw

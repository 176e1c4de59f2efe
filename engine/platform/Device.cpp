/*
 * Works out which language the player uses and reads the wall clock. A locale name comes from the
 * override, else from the environment or SDL's preferred locales. It is then cut down to its
 * language part and looked up in a small table. The detected locale is kept apart from the
 * override, so removing the override brings the detected language back without a new search.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace cw {

namespace {

std::unique_ptr<Device>& deviceSlot() {
    static std::unique_ptr<Device> instance;
    return instance;
}

// "zh_CN.UTF-8@x" -> "zh"
std::string languagePart(const std::string& locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') {
            break;
        }
        // tolower() is undefined for negative values other than EOF, so a plain char has to pass
        // through unsigned char first.
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return code;
}

}  // namespace

Device* Device::getInstance() {
    // A reference to the slot itself, so that the assignment below fills it. After
    // destroyInstance() the next call makes a fresh Device with no override, and pointers from
    // before dangle.
    auto& slot = deviceSlot();
    if (!slot) {
        slot = std::make_unique<Device>(Key{});
    }
    return slot.get();
}

void Device::destroyInstance() { deviceSlot().reset(); }

Device::Device(Key) {}

LanguageType Device::languageFromLocale(const std::string& locale) {
    struct Row {
        const char* code;
        LanguageType language;
    };
    static const Row kRows[] = {
        {"en", LanguageType::ENGLISH},    {"c", LanguageType::ENGLISH},
        {"posix", LanguageType::ENGLISH}, {"zh", LanguageType::CHINESE},
        {"fr", LanguageType::FRENCH},     {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH},
        {"nl", LanguageType::DUTCH},      {"ru", LanguageType::RUSSIAN},
        {"ko", LanguageType::KOREAN},     {"ja", LanguageType::JAPANESE},
    };
    std::string code = languagePart(locale);
    for (const auto& row : kRows) {
        if (code == row.code) {
            return row.language;
        }
    }
    return LanguageType::OTHER;
}

bool Device::hasStringTable(LanguageType language) {
    return language != LanguageType::SPANISH && language != LanguageType::DUTCH &&
           language != LanguageType::OTHER;
}

std::string Device::localeFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    if (const char* list = getenv("LANGUAGE"); list != nullptr) {
        std::string entries = list;
        std::string::size_type start = 0;
        // "pt:es:fr" gives "fr": pt maps to OTHER, and Spanish has no table. For the last entry
        // end is the size, so start becomes size + 1 and the loop ends.
        while (start <= entries.size()) {
            std::string::size_type end = entries.find(':', start);
            if (end == std::string::npos) {
                end = entries.size();
            }
            const std::string entry = entries.substr(start, end - start);
            if (!entry.empty() && hasStringTable(languageFromLocale(entry))) {
                return entry;
            }
            start = end + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty text counts as unset, and the next name is tried.
        if (const char* v = getenv(name); v != nullptr && *v != '\0') {
            return v;
        }
    }
    return "";
}

std::string Device::detectLocale() {
    std::string fromEnv = localeFromEnvironment([](const char* name) { return std::getenv(name); });
    if (!fromEnv.empty()) {
        return fromEnv;
    }
    // Hosts that keep the language elsewhere than in the environment.
    if (SDL_Locale* locales = SDL_GetPreferredLocales(); locales != nullptr) {
        std::string first = locales[0].language != nullptr ? locales[0].language : "";
        SDL_free(locales);
        return first;
    }
    return "";
}

LanguageType Device::getCurrentLanguage() {
    if (!override_.empty()) {
        return languageFromLocale(override_);
    }
    // A flag, not a test for an empty text, so that a search that found nothing is not repeated.
    if (!detectedOnce_) {
        detected_ = detectLocale();
        detectedOnce_ = true;
    }
    return detected_.empty() ? LanguageType::ENGLISH : languageFromLocale(detected_);
}

std::string Device::getCurrentLanguageCode() {
    (void)getCurrentLanguage();  // detects the locale on first use
    std::string code = languagePart(!override_.empty() ? override_ : detected_);
    // Covers an empty code too. A language outside the table keeps its own code: "pt_BR" gives
    // "pt" here but OTHER above.
    if (code.size() < 2 || code == "c" || code == "posix") {
        return "en";
    }
    return code;
}

void Device::setLanguageOverride(const std::string& locale) { override_ = locale; }

std::int64_t Device::getCurrentTimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace cw

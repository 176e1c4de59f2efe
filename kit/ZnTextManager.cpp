/*
 * Picks a string table and fonts by the device language, loads the table into a map and answers
 * lookups from it. The first getInstance() does the loading. When the chosen table is missing or
 * holds nothing, the English table is tried and the fonts are set again to match it. If that fails
 * too, the map gains no texts and lookups of unknown keys return empty strings.
 */
#include "kit/ZnTextManager.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"

namespace {

cw::RefPtr<ZnTextManager>& textManagerSlot() {
    static cw::RefPtr<ZnTextManager> instance;
    return instance;
}

constexpr const char* kBaseName = "strings/gameinfo.plist";
constexpr const char* kEnglishFile = "strings/gameinfo_en.plist";
constexpr int kLanguageChinese = 1;

// The bundled fonts: Chinese with Latin and Cyrillic, Japanese, Korean, and more Latin.
constexpr const char* kFontSc = "fonts/font_fzcyt.otf";
constexpr const char* kFontJa = "fonts/font_jp.otf";
constexpr const char* kFontKo = "fonts/font_kr.otf";
constexpr const char* kFontLatin = "fonts/font_latin.ttf";

struct LanguageChoice {
    const char* piece;
    const char* font;
    float scale;  // 0 keeps the current rate
};

// The case numbers are the engine's language values, cast to int by the caller. Values without a
// table of their own get the English one, at the rate already set rather than the 0.95 of case 0.
LanguageChoice chooseLanguage(int language) {
    switch (language) {
        case 0:
            return {"_en.", kFontSc, 0.95f};
        case 1:
            return {"_zh.", kFontSc, 0.0f};
        case 2:
            return {"_fr.", kFontSc, 0.9f};
        case 3:
            return {"_it.", kFontSc, 0.95f};
        case 4:
            return {"_de.", kFontSc, 0.92f};
        case 5:
        case 6:
            return {"_en.", kFontSc, 0.0f};
        case 7:
            return {"_ru.", kFontSc, 0.9f};
        case 8:
            return {"_ko.", kFontKo, 0.0f};
        case 9:
            return {"_ja.", kFontJa, 0.95f};
        default:
            return {"_en.", kFontSc, 0.0f};
    }
}

// "_ja." -> "ja"
std::string tableLanguage(const char* piece) {
    // Skips the leading underscore; the closing dot is dropped next, so a piece needs both.
    std::string code(piece + 1);
    code.pop_back();
    return code;
}

}  // namespace

ZnTextManager* ZnTextManager::getInstance() {
    auto& slot = textManagerSlot();
    if (!slot) {
        slot = cw::makeRef<ZnTextManager>();
        slot->loadKQStringData();
    }
    return slot.get();
}

void ZnTextManager::releaseInstance() { textManagerSlot().reset(); }

void ZnTextManager::loadKQStringData() {
    LanguageChoice choice =
        chooseLanguage(static_cast<int>(cw::Device::getInstance()->getCurrentLanguage()));
    if (choice.scale > 0.0f) {
        fontScaleRate_ = choice.scale;
    }
    useFonts(choice.font, tableLanguage(choice.piece));

    std::string name = kBaseName;
    std::string::size_type dot = name.rfind(".plist");
    // Only the dot is replaced, as the piece brings its own: "_fr." turns the name into
    // "strings/gameinfo_fr.plist".
    name.replace(dot, 1, choice.piece);

    cw::FileUtils* files = cw::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    if (path.empty() || !files->isFileExist(path)) {
        cw::logWarning("string table %s missing, using %s", name.c_str(), kEnglishFile);
        name = kEnglishFile;
        useFonts(kFontSc, "en");
    } else if (loadTable(path)) {
        return;
    } else if (name != kEnglishFile) {
        cw::logWarning("string table %s unreadable, using %s", name.c_str(), kEnglishFile);
        name = kEnglishFile;
        useFonts(kFontSc, "en");
    } else {
        // The English table itself held nothing, so there is no other table to turn to.
        return;
    }
    path = files->fullPathForFilename(name);
    if (path.empty() || !files->isFileExist(path) || !loadTable(path)) {
        cw::logError("string table %s missing or unreadable, texts stay empty", kEnglishFile);
    }
}

void ZnTextManager::useFonts(const char* fontFile, const std::string& language) {
    // Characters the language's font lacks come from the other bundled fonts, then from
    // the system fonts of the table's language.
    fontFile_ = fontFile;
    std::vector<std::string> fallbacks;
    for (const char* f : {kFontSc, kFontJa, kFontKo, kFontLatin}) {
        // Compares the text of the paths with fontFile_, which therefore has to be set first. With
        // the Japanese font chosen, the list is kFontSc, kFontKo, kFontLatin.
        if (fontFile_ != f) {
            fallbacks.emplace_back(f);
        }
    }
    cw::Label::setFallbackFonts(fallbacks);
    cw::Label::setSystemFontLanguage(language);
}

bool ZnTextManager::loadTable(const std::string& path) {
    cw::ValueMap table = cw::FileUtils::getInstance()->getValueMapFromFile(path);
    for (const auto& [key, value] : table) {
        if (value.isVector() || value.isMap() || value.isNull()) {
            cw::log("string table %s: key %s holds no text", path.c_str(), key.c_str());
            continue;
        }
        std::string text = value.asString();
        replaceAll(text, "\\", "\n");
        replaceAll(text, "#", "\t");
        // A key already present keeps its text, so loading again over a filled map only adds new
        // keys.
        strings_.emplace(key, std::move(text));
    }
    return !table.empty();
}

std::string ZnTextManager::getStringByName(const std::string& key) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? std::string() : it->second;
}

std::string ZnTextManager::getStringKey(const std::string& text) const {
    // Stored texts are already converted, so a search needs real line breaks and tabs, not the
    // backslash and "#" of the file.
    for (const auto& [key, value] : strings_) {
        if (value == text) {
            return key;
        }
    }
    return {};
}

void ZnTextManager::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` would be found at every position and the loop would not end.
    if (from.empty()) {
        return;
    }
    std::string::size_type pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Steps over the inserted text: replacing "a" by "aa" in "ba" stops at "baa" instead of
        // growing for ever.
        pos += to.size();
    }
}

std::string ZnTextManager::getLocalImg(const std::string& name) const {
    if (static_cast<int>(cw::Device::getInstance()->getCurrentLanguage()) == kLanguageChinese ||
        name.size() < 4) {
        return name;
    }
    std::string out = name;
    // Counts on an extension of a dot and three letters: in "title.png" the suffix goes in at 9 -
    // 4 = 5. Names under 4 characters were returned above, since the subtraction would wrap
    // around.
    out.insert(out.size() - 4, "_en");
    return out;
}

void ZnTextManager::printAllString() const {
    for (const auto& entry : strings_) {
        // The text is passed as an argument, so a percent sign in it is not read as a format.
        cw::log("%s", entry.second.c_str());
    }
}

// The localized string table of the device language, and the font choice for it.
//
// Tables are property-list dictionaries "strings/gameinfo_XX.plist" in the assets. In the
// stored texts a backslash stands for a line break and "#" for a tab; both are converted
// when the table is loaded.
#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"

class ZnTextManager : public cw::Ref {
public:
    static ZnTextManager* getInstance();
    static void releaseInstance();

    // Chooses the language, sets the font fields and loads the table.
    void loadKQStringData();

    // The text of a key, or an empty string.
    [[nodiscard]] std::string getStringByName(const std::string& key) const;
    // The first key (in key order) whose text equals `text` exactly, or an empty string.
    [[nodiscard]] std::string getStringKey(const std::string& text) const;
    // Replaces every occurrence of `from` (never empty) left to right, without rescanning.
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
    // "title.png" -> "title_en.png" unless the device language is Chinese.
    [[nodiscard]] std::string getLocalImg(const std::string& name) const;

    // Every language draws with a bundled font file; the system font only fills in
    // characters the bundled fonts lack.
    [[nodiscard]] bool isUseFontFile() const { return true; }
    // The bundled font of the language ("fonts/font_fzcyt.otf", "fonts/font_jp.otf" ...).
    [[nodiscard]] const std::string& getFontFile() const { return fontFile_; }
    [[nodiscard]] float getFontScaleRate() const { return fontScaleRate_; }
    void printAllString() const;

    [[nodiscard]] size_t getStringCount() const { return strings_.size(); }

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    ZnTextManager() = default;
    ~ZnTextManager() override = default;

private:
    // Adds the entries of one table file (first key wins); false when it holds none.
    bool loadTable(const std::string& path);
    // The language's font first, then the other bundled fonts, then system fonts.
    void useFonts(const char* fontFile, const std::string& language);

    std::string fontFile_ = "fonts/font_fzcyt.otf";
    float fontScaleRate_ = 1.0f;
    std::map<std::string, std::string> strings_;
};

// The text of a key in the current language (ZnTextManager::getStringByName).
[[nodiscard]] inline std::string text(const std::string& key) {
    return ZnTextManager::getInstance()->getStringByName(key);
}

#include "kit/GameInfoImport.h"

#include <string>

#include "data/TranslationSheet.h"
#include "kit/ZnTextManager.h"

namespace {

// A text as the loaded table holds it: the stored form's backslash is a line break and "#"
// a tab, converted the same way the table was when it was loaded.
std::string loadedForm(std::string text) {
    ZnTextManager::replaceAll(text, "\\", "\n");
    ZnTextManager::replaceAll(text, "#", "\t");
    return text;
}

}  // namespace

void GameInfoImport::znGameInfoHandle(const std::string& fileName) {
    ZnTextManager* texts = ZnTextManager::getInstance();
    TranslationSheet::importFile(fileName, [texts](const std::string& cell) {
        return texts->getStringKey(loadedForm(cell));
    });
}

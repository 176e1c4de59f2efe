// The player's documents folder on a desktop system, found as the desktop's own user-dirs
// lookup finds it: $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR line of user-dirs.dirs in
// $XDG_CONFIG_HOME (or ~/.config), else ~/Documents.
#pragma once

#include <string>

class DocumentsFolder {
public:
    DocumentsFolder() = delete;

    // The folder's path without touching it; empty when there is no home folder.
    [[nodiscard]] static std::string locate();
    // The folder, made (with its parents) when missing; empty, logged, when it cannot be.
    [[nodiscard]] static std::string prepare();

    // `path` as a player reads it: "~/..." under the home folder.
    [[nodiscard]] static std::string forDisplay(const std::string& path);

    // The value of a user-dirs.dirs line `KEY="$HOME/..."` or `KEY="/..."` for `key`, with
    // $HOME put in; empty when the text has no such line or its value is neither form.
    [[nodiscard]] static std::string readUserDirs(const std::string& text, const std::string& key,
                                                  const std::string& home);
};

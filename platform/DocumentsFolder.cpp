/*
 * Finds, creates and shortens the path of the documents folder. locate() tries the environment,
 * then the desktop's config text through readUserDirs(), then a fixed default under the home
 * folder; prepare() takes that answer and makes the folder. Nothing is cached, so each call reads
 * the environment afresh, and a failed lookup comes back as an empty string.
 */
#include "platform/DocumentsFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string homeFolder() {
    std::string home = env("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid())) {
            home = entry->pw_dir != nullptr ? entry->pw_dir : "";
        }
    }
    // Trailing slashes go so that later joins and the prefix test in forDisplay() see one form:
    // "/home/player/" becomes "/home/player". The size test keeps a bare "/".
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    return home;
}

}  // namespace

std::string DocumentsFolder::readUserDirs(const std::string& text, const std::string& key,
                                          const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // The two extra characters are the equals sign and the opening quote, so a line with a
        // space around the equals sign is skipped.
        if (start == std::string::npos || line[start] == '#' ||
            line.compare(start, key.size() + 2, key + "=\"") != 0) {
            continue;
        }
        // The quoted value, with backslash escapes.
        std::string value;
        bool closed = false;
        for (size_t i = start + key.size() + 2; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) {
            continue;
        }
        // The name must end after five characters: with home "/home/player", "$HOME/Docs" gives
        // "/home/player/Docs", while "$HOMER/Docs" is passed over. The last usable line wins.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            found = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    return found;
}

std::string DocumentsFolder::locate() {
    const std::string fromEnv = env("XDG_DOCUMENTS_DIR");
    if (!fromEnv.empty() && fromEnv[0] == '/') {
        return fromEnv;
    }
    const std::string home = homeFolder();
    if (home.empty()) {
        return {};
    }
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        const std::string found = readUserDirs(text.str(), "XDG_DOCUMENTS_DIR", home);
        if (!found.empty()) {
            return found;
        }
    }
    return home + "/Documents";
}

std::string DocumentsFolder::forDisplay(const std::string& path) {
    const std::string home = homeFolder();
    // The slash test keeps "/home/player2/x" whole when home is "/home/player"; the home folder
    // itself also stays whole.
    if (home.size() > 1 && path.size() > home.size() && path.compare(0, home.size(), home) == 0 &&
        path[home.size()] == '/') {
        return std::string("~").append(path, home.size());
    }
    return path;
}

std::string DocumentsFolder::prepare() {
    const std::string folder = locate();
    if (folder.empty()) {
        cw::log("documents folder: no home folder");
        return {};
    }
    std::error_code ec;
    // The error is not read here because the directory test below settles it, whether the folder
    // already existed, was just made or could not be.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        cw::logWarning("documents folder: cannot make %s", folder.c_str());
        return {};
    }
    return folder;
}

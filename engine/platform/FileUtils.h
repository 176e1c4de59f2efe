// File access for the game: asset lookup, whole-file reads and writes, property-list
// dictionaries, the writable directory and directory management.
//
// Paths. A relative name is resolved inside a root: reads look in the asset search paths
// (the asset root first), writes and directory operations work in the writable directory.
// An absolute path is taken as the caller's own. No path may contain a ".." component;
// such a path is refused and logged, so that a name built from outside input cannot leave
// the root it was meant for. Directory paths returned here end with '/'.
//
// Asset root, first that applies: setAssetRoot(), $CELLWRIGHT_ASSETS, "assets" beside the
// executable, then "../../assets" and "../../../assets" from the executable's folder (a build
// tree inside the source tree), else "assets" beside the executable.
// Writable directory: setWritablePath(), $CELLWRIGHT_DATA_DIR, $XDG_DATA_HOME/cellwright,
// ~/.local/share/cellwright; created on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace cw {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

private:
    struct Key {
        explicit Key() = default;
    };

public:
    explicit FileUtils(Key);  // through getInstance() only

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;
    ~FileUtils();

    // --- asset search paths
    void setAssetRoot(const std::string& dir);
    [[nodiscard]] std::string getAssetRoot() const;
    // The running program's folder (from /proc/self/exe; the working folder if unknown).
    [[nodiscard]] static std::string getExecutableDir();
    // Extra folders searched after the asset root, in the order added.
    void addSearchPath(const std::string& dir);
    [[nodiscard]] std::vector<std::string> getSearchPaths() const;

    // Full path of an existing file or folder: an absolute path as given, a relative name
    // in the first search path that has it. "" when not found or refused.
    [[nodiscard]] std::string fullPathForFilename(const std::string& filename) const;
    [[nodiscard]] bool isFileExist(const std::string& filename) const;
    [[nodiscard]] bool isDirectoryExist(const std::string& path) const;

    // root + relative, for a relative path from outside input. "" (and a log line) when
    // relative is absolute, empty, or has a ".." component.
    [[nodiscard]] static std::string resolveInside(const std::string& root,
                                                   const std::string& relative);

    // --- reading (names resolved through the search paths); "" / empty on failure
    [[nodiscard]] std::string getStringFromFile(const std::string& filename) const;
    [[nodiscard]] std::vector<std::uint8_t> getDataFromFile(const std::string& filename) const;
    // The top-level dictionary of an XML or binary property list; empty when the file is
    // missing, unreadable or not a dictionary.
    [[nodiscard]] ValueMap getValueMapFromFile(const std::string& filename) const;
    // Same, from bytes already in memory.
    [[nodiscard]] static ValueMap getValueMapFromData(const char* data, std::size_t size);

    // --- writing (relative paths inside the writable directory); false on failure.
    // The file is written to a temporary beside it and renamed, so a failed write never
    // leaves half a file in place of the old one.
    bool writeStringToFile(const std::string& text, const std::string& path);
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path);
    // Writes an XML property list.
    bool writeValueMapToFile(const ValueMap& map, const std::string& path);

    // --- writable directory
    [[nodiscard]] std::string getWritablePath();
    void setWritablePath(const std::string& dir);

    // --- directories (relative paths inside the writable directory)
    bool createDirectory(const std::string& path);  // with missing parents
    bool removeDirectory(const std::string& path);  // recursive; symlinks are not followed
    bool removeFile(const std::string& path);

private:
    // Absolute path for a write or directory operation, "" when refused.
    [[nodiscard]] std::string writeTarget(const std::string& path, const char* what);
    bool writeBytes(const char* data, std::size_t size, const std::string& path);

    std::string assetRoot_;
    std::vector<std::string> extraSearchPaths_;
    std::string writablePath_;
    bool writableReady_ = false;
};

}  // namespace cw

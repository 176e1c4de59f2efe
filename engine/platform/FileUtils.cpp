/*
 * Turns names into paths, moves whole files in and out of memory, and converts property lists to
 * and from Value trees. Reads go through fullPathForFilename, which tries the asset root and then
 * the extra folders; writes, folder creation and removal go through writeTarget, which puts
 * relative names under the writable directory. Plist input passes maskBinaryNuls, then libplist,
 * then valueFromNode and mapFromDict, which recurse into each other; output takes the way back
 * through nodeFromValue and dictFromMap. The asset root is settled at construction, the writable
 * directory when it is first needed.
 */
#include "engine/platform/FileUtils.h"

#include <plist/plist.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace cw {

namespace {

// The one owner of the instance, built on first use. getInstance fills it and destroyInstance
// empties it, after which it can be filled again.
std::unique_ptr<FileUtils>& fileUtilsSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

// An empty string stays empty; adding a slash would turn "no folder" into the filesystem root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

// Absolute, lexically normal folder path ending in '/'.
std::string normalDir(const std::string& dir) {
    std::error_code ec;
    // Puts the current working folder in front of a relative name, so the result is fixed now and
    // later changes of the working folder do not move it.
    fs::path p = fs::absolute(fs::path(dir), ec);
    if (ec) {
        p = fs::path(dir);
    }
    // Works on the text alone, so the folder need not exist and symlinks are not looked at:
    // "/opt/game/bin/../../assets" becomes "/opt/assets/".
    return withSlash(p.lexically_normal().string());
}

// Compares whole components, so "a..b/c" passes while "a/../b" is caught.
bool hasDotDot(const std::string& path) {
    for (const auto& part : fs::path(path)) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// The error_code overload turns a failure such as a forbidden parent folder into false instead of
// an exception.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::path(path), ec);
}

// An unset variable and one set to nothing both come back as "", so callers need a single test.
std::string envDir(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

std::string executableDir() {
    std::error_code ec;
    // The link names the running binary itself, whatever the working folder or the way the program
    // was started.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        // If this fails too, the path is empty and withSlash leaves it so.
        return withSlash(fs::current_path(ec).string());
    }
    return withSlash(exe.parent_path().string());
}

std::string defaultAssetRoot() {
    std::string fromEnv = envDir("CELLWRIGHT_ASSETS");
    // A folder from the environment is taken without checking that it exists, so a wrong value
    // does not fall back to the folders below.
    if (!fromEnv.empty()) {
        return normalDir(fromEnv);
    }
    std::string exeDir = executableDir();
    for (const char* rel : {"assets", "../../assets", "../../../assets"}) {
        // With the program in /src/build/bin/, the three turns try /src/build/bin/assets/,
        // /src/assets/ and /assets/.
        std::string candidate = normalDir(exeDir + rel);
        if (exists(candidate)) {
            return candidate;
        }
    }
    // Nothing was found, yet a path is still returned: the asset root then names a missing folder
    // and lookups there find nothing.
    return normalDir(exeDir + "assets");
}

std::string defaultWritablePath() {
    std::string dir = envDir("CELLWRIGHT_DATA_DIR");
    if (!dir.empty()) {
        return normalDir(dir);
    }
    // Relative values of XDG_DATA_HOME are invalid by its own rules and are ignored.
    dir = envDir("XDG_DATA_HOME");
    if (isAbsolute(dir)) {
        return normalDir(dir + "/cellwright");
    }
    std::string home = envDir("HOME");
    if (home.empty()) {
        // The user database stands in when HOME is unset or empty. The record belongs to the C
        // library, so the folder is copied into home at once.
        if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
            home = pw->pw_dir;
        }
    }
    if (home.empty()) {
        home = "/tmp";
    }
    return normalDir(home + "/.local/share/cellwright");
}

// --- property lists

constexpr int kMaxPlistDepth = 200;

// libplist asserts on a string of a binary list that holds a NUL. Before parsing, such NULs
// are replaced in the bytes by 0xFF (a UTF-16 NUL by U+FFFF), which no sound text holds, and
// a text holding either is skipped as damaged when read.
void maskBinaryNuls(std::string& bytes) {
    const size_t size = bytes.size();
    // The 8-byte header and the 32-byte trailer need 40 bytes together. An XML list fails the
    // header test and passes through unchanged.
    if (size < 40 || bytes.compare(0, 8, "bplist00") != 0) {
        return;
    }
    // Reads n bytes as one big-endian number, so 01 2C gives 300. Testing at before computing size
    // - at keeps the subtraction from wrapping; n beyond 8 would not fit the result.
    auto bigEndian = [&](uint64_t at, uint64_t n, uint64_t& value) {
        if (n == 0 || n > 8 || at > size || n > size - at) {
            return false;
        }
        value = 0;
        for (uint64_t i = 0; i < n; ++i) {
            value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
        }
        return true;
    };
    const size_t trailer = size - 32;
    // The trailer gives the width of an offset in byte 6, the object count in bytes 8 to 15 and
    // the start of the offset table in bytes 24 to 31.
    const uint64_t offsetSize = static_cast<uint8_t>(bytes[trailer + 6]);
    uint64_t count = 0;
    uint64_t table = 0;
    // Limiting count to the file size bounds the loop below and keeps i * offsetSize far from
    // overflow, even when the trailer holds nonsense.
    if (!bigEndian(trailer + 8, 8, count) || !bigEndian(trailer + 24, 8, table) || offsetSize < 1 ||
        offsetSize > 8 || count > size || table >= size) {
        return;
    }
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t at = 0;
        // An entry that runs past the end of the bytes means the later ones do too, so the scan
        // stops. Objects that are merely odd are skipped one by one.
        if (!bigEndian(table + i * offsetSize, offsetSize, at)) {
            return;
        }
        if (at >= size) {
            continue;
        }
        // The high four bits of an object's first byte give its type, the low four its length or a
        // sign that the length follows.
        const auto marker = static_cast<uint8_t>(bytes[at]);
        const int kind = marker >> 4;  // 5: ASCII, 6: UTF-16
        if (kind != 5 && kind != 6) {
            continue;
        }
        uint64_t length = marker & 0xF;
        ++at;
        // A length of 15 or more is stored as an integer object after the marker. For 5F 10 14, n
        // is 1 << 0 = 1, the length is 0x14 = 20, and the text starts three bytes after the
        // marker's position.
        if (length == 0xF) {
            if (at >= size || (static_cast<uint8_t>(bytes[at]) >> 4) != 1) {
                continue;
            }
            // The low bits can ask for up to 32768 bytes here; bigEndian refuses more than 8 and
            // the object is skipped.
            const uint64_t n = uint64_t{1} << (static_cast<uint8_t>(bytes[at]) & 0xF);
            if (!bigEndian(at + 1, n, length)) {
                continue;
            }
            at += 1 + n;
        }
        const uint64_t unit = kind == 5 ? 1 : 2;
        // Dividing the room left, rather than multiplying length by unit, keeps a huge length from
        // overflowing past the check.
        if (at > size || length > (size - at) / unit) {
            continue;
        }
        // Bytes are replaced one for one, so the offsets in the table stay right.
        for (uint64_t j = 0; j < length; ++j) {
            const uint64_t p = at + j * unit;
            if (kind == 5 && bytes[p] == '\0') {
                // A UTF-16 unit counts as NUL when both its bytes are zero. 'A' is stored as 00 41
                // and must be left alone.
                bytes[p] = '\xFF';
            } else if (kind == 6 && bytes[p] == '\0' && bytes[p + 1] == '\0') {
                bytes[p] = bytes[p + 1] = '\xFF';
            }
        }
    }
}

// A NUL, a 0xFF byte or U+FFFF: a text no sound list holds (see maskBinaryNuls).
bool isDamagedText(const char* text, size_t length) {
    // The view carries the length, so a NUL in the middle is found rather than taken for the end.
    // EF BF BF is U+FFFF in UTF-8, the form a masked UTF-16 NUL has by the time it is read.
    const std::string_view v(text, length);
    return v.find('\0') != v.npos || v.find('\xFF') != v.npos || v.find("\xEF\xBF\xBF") != v.npos;
}

// `where` names the value in log lines: its key, or its index in an array.
Value valueFromNode(plist_t node, int depth, const std::string& where);

// Values that valueFromNode gives back as null are left out together with their keys. The depth
// passed on is one more than the dictionary's own.
ValueMap mapFromDict(plist_t dict, int depth) {
    ValueMap out;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    if (it == nullptr) {
        return out;
    }
    for (;;) {
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(dict, it, &key, &item);
        // The iterator marks its end with a null key, so there is nothing to free on this way out.
        if (key == nullptr) {
            break;
        }
        if (isDamagedText(key, std::strlen(key))) {
            logWarning("plist key holding a NUL byte skipped");
        } else if (item != nullptr) {
            Value v = valueFromNode(item, depth + 1, key);
            if (!v.isNull()) {
                out.emplace(key, std::move(v));
            }
        }
        // The key is a copy handed to the caller and is freed on each turn, also when its entry
        // was skipped; item still belongs to dict and must not be freed.
        std::free(key);
    }
    std::free(it);
    return out;
}

// Converts one node and what lies below it. A null result means "skipped", and both containers
// drop it.
Value valueFromNode(plist_t node, int depth, const std::string& where) {
    // Bounds the recursion so that a deeply nested list cannot use up the stack. The root
    // dictionary is at depth 0 and its values at 1; a node at 200 is still read, one at 201 is
    // dropped.
    if (depth > kMaxPlistDepth) {
        logWarning("plist nested too deeply, ignoring the rest");
        return Value();
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return Value(b != 0);
        }
        case PLIST_UINT: {
            // Stored as 64 bits; negative integers come back in two's complement.
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            auto s = static_cast<int64_t>(u);
            // Numbers that fit an int stay integers, the others become doubles: -1 arrives as 2^64
            // - 1 and is cast back to -1, while 3000000000 is too large for an int and becomes
            // 3e9.
            if (s >= std::numeric_limits<int>::min() && s <= std::numeric_limits<int>::max()) {
                return Value(static_cast<int>(s));
            }
            return Value(static_cast<double>(s));
        }
        case PLIST_REAL: {
            double d = 0;
            plist_get_real_val(node, &d);
            return Value(d);
        }
        case PLIST_STRING: {
            // Read with its length: the library's own copy asserts on a NUL inside.
            uint64_t length = 0;
            // The pointer stays owned by the node, so the text is copied and not freed, unlike the
            // key below.
            const char* s = plist_get_string_ptr(node, &length);
            if (s == nullptr || isDamagedText(s, length)) {
                logWarning("plist text %s holds a NUL byte or cannot be read; skipped",
                           where.c_str());
                return Value();
            }
            return Value(std::string(s, length));
        }
        case PLIST_KEY: {
            char* s = nullptr;
            // This call allocates a copy, which has to be freed here.
            plist_get_key_val(node, &s);
            Value v(s != nullptr ? s : "");
            std::free(s);
            return v;
        }
        case PLIST_ARRAY: {
            ValueVector out;
            uint32_t n = plist_array_get_size(node);
            out.reserve(n);
            for (uint32_t i = 0; i < n; ++i) {
                Value v = valueFromNode(plist_array_get_item(node, i), depth + 1,
                                        where + "[" + std::to_string(i) + "]");
                // Skipped items leave no gap: an array of 1, a date and 3 becomes [1, 3], while
                // log lines use the index in the list as stored.
                if (!v.isNull()) {
                    out.push_back(std::move(v));
                }
            }
            return Value(std::move(out));
        }
        case PLIST_DICT:
            return Value(mapFromDict(node, depth));
        default:
            // Dates, data and UIDs have no use in the game.
            return Value();
    }
}

plist_t nodeFromValue(const Value& v);

// Builds a new dictionary that the caller must free. Each item set into it passes to its
// ownership, so freeing the root frees the tree.
plist_t dictFromMap(const ValueMap& map) {
    plist_t dict = plist_new_dict();
    for (const auto& [key, value] : map) {
        // A null value is left out with its key, as mapFromDict does on reading.
        if (plist_t item = nodeFromValue(value); item != nullptr) {
            plist_dict_set_item(dict, key.c_str(), item);
        }
    }
    return dict;
}

plist_t nodeFromValue(const Value& v) {
    switch (v.getType()) {
        case Value::Type::Bool:
            return plist_new_bool(v.asBool() ? 1 : 0);
        case Value::Type::Int:
            // A negative number is stored in two's complement, -5 as 2^64 - 5, and valueFromNode
            // casts it back to -5.
            return plist_new_uint(static_cast<uint64_t>(static_cast<int64_t>(v.asInt())));
        case Value::Type::Double:
            return plist_new_real(v.asDouble());
        case Value::Type::String:
            return plist_new_string(v.asString().c_str());
        case Value::Type::Vector: {
            plist_t array = plist_new_array();
            for (const auto& item : v.asValueVector()) {
                if (plist_t node = nodeFromValue(item); node != nullptr) {
                    plist_array_append_item(array, node);
                }
            }
            return array;
        }
        case Value::Type::Map:
            return dictFromMap(v.asValueMap());
        default:
            return nullptr;  // a property list has no null
    }
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& slot = fileUtilsSlot();
    if (!slot) {
        // The constructor is public so that make_unique can reach it, but asks for a Key, a
        // private type that outside code cannot name.
        slot = std::make_unique<FileUtils>(Key{});
    }
    return slot.get();
}

// Pointers from getInstance dangle after this. The next getInstance builds a fresh object without
// the added search paths or a set writable directory.
void FileUtils::destroyInstance() { fileUtilsSlot().reset(); }

// Environment and folders are probed once, here; a later change is picked up through setAssetRoot
// with an empty string.
FileUtils::FileUtils(Key) : assetRoot_(defaultAssetRoot()) {}

FileUtils::~FileUtils() = default;

// An empty dir brings back the default. Relative folders given to addSearchPath earlier keep the
// old root, since they were resolved when added.
void FileUtils::setAssetRoot(const std::string& dir) {
    if (dir.empty()) {
        assetRoot_ = defaultAssetRoot();
        return;
    }
    assetRoot_ = normalDir(dir);
    // A missing folder is logged but kept, so it may be created afterwards.
    if (!exists(assetRoot_)) {
        log("asset folder %s does not exist", assetRoot_.c_str());
    }
}

std::string FileUtils::getAssetRoot() const { return assetRoot_; }

std::string FileUtils::getExecutableDir() { return executableDir(); }

void FileUtils::addSearchPath(const std::string& dir) {
    if (dir.empty()) {
        return;
    }
    // A relative folder is joined to the asset root of this moment. Refusal comes back as "",
    // already logged by resolveInside.
    std::string normal = isAbsolute(dir) ? normalDir(dir) : resolveInside(assetRoot_, dir);
    if (normal.empty()) {
        return;
    }
    // resolveInside returns the name as it was given, perhaps without a slash, and
    // fullPathForFilename joins by plain concatenation.
    normal = withSlash(normal);
    // A folder already listed keeps its first place; the comparison is on text, so two spellings
    // of one folder can both be listed.
    for (const auto& p : extraSearchPaths_) {
        if (p == normal) {
            return;
        }
    }
    extraSearchPaths_.push_back(normal);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::vector<std::string> paths;
    paths.push_back(assetRoot_);
    paths.insert(paths.end(), extraSearchPaths_.begin(), extraSearchPaths_.end());
    return paths;
}

// Joins text only and does not look at the disk: "/data" and "a/b.png" give "/data/a/b.png",
// whether or not the file exists.
std::string FileUtils::resolveInside(const std::string& root, const std::string& relative) {
    if (relative.empty()) {
        return "";
    }
    if (isAbsolute(relative) || hasDotDot(relative)) {
        logWarning("refused path '%s': it would leave %s", relative.c_str(), root.c_str());
        return "";
    }
    return withSlash(root) + relative;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) {
        return "";
    }
    // Tested before the absolute case, so "/data/../x" is refused as well.
    if (hasDotDot(filename)) {
        logWarning("refused path '%s': '..' is not allowed", filename.c_str());
        return "";
    }
    if (isAbsolute(filename)) {
        return exists(filename) ? filename : "";
    }
    // The first hit wins, so a file in the asset root hides one of the same name in an added
    // folder.
    for (const auto& dir : getSearchPaths()) {
        std::string candidate = dir + filename;
        if (exists(candidate)) {
            return candidate;
        }
    }
    return "";
}

// The type is tested on the first match alone: a folder of this name in an earlier search path
// gives false even when a later path has a file.
bool FileUtils::isFileExist(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::string full = fullPathForFilename(path);
    std::error_code ec;
    return !full.empty() && fs::is_directory(full, ec);
}

// A missing file, a failed open and a file of no bytes all give an empty vector; callers cannot
// tell them apart from the result.
std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    if (full.empty()) {
        return {};
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) {
        logWarning("cannot open %s", full.c_str());
        return {};
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (in.bad()) {
        logWarning("cannot read %s", full.c_str());
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<std::uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

ValueMap FileUtils::getValueMapFromData(const char* data, std::size_t size) {
    // libplist takes the size as 32 bits; a larger one would be cut short by the cast below.
    if (data == nullptr || size == 0 || size > std::numeric_limits<uint32_t>::max()) {
        return {};
    }
    // Masking changes bytes in place, so it works on a copy of the caller's const data.
    std::string bytes(data, size);
    maskBinaryNuls(bytes);
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    // Success is judged by the root: input that could not be parsed leaves it null.
    if (root == nullptr) {
        return {};
    }
    ValueMap map;
    // A list whose top level is an array or a single value gives an empty map.
    if (plist_get_node_type(root) == PLIST_DICT) {
        map = mapFromDict(root, 0);
    }
    // Texts were copied into the map on the way, so the tree can go before the map is returned.
    plist_free(root);
    return map;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    std::vector<std::uint8_t> data = getDataFromFile(filename);
    if (data.empty()) {
        return {};
    }
    ValueMap map = getValueMapFromData(reinterpret_cast<const char*>(data.data()), data.size());
    if (map.empty()) {
        log("%s is not a property-list dictionary or is empty", filename.c_str());
    }
    return map;
}

// Turns the caller's path into the one to act on; `what` names the operation in log lines. A
// relative path calls getWritablePath and so may create the writable directory as a side effect.
std::string FileUtils::writeTarget(const std::string& path, const char* what) {
    if (path.empty()) {
        log("%s: empty path", what);
        return "";
    }
    if (hasDotDot(path)) {
        logWarning("%s: refused path '%s': '..' is not allowed", what, path.c_str());
        return "";
    }
    if (isAbsolute(path)) {
        return path;
    }
    return getWritablePath() + path;
}

bool FileUtils::writeBytes(const char* data, std::size_t size, const std::string& path) {
    std::string target = writeTarget(path, "write");
    if (target.empty()) {
        return false;
    }
    // Being in the same folder keeps the temporary on the same filesystem, which the rename needs
    // to replace the target in one step. That folder must exist already: for "saves/a.plist", call
    // createDirectory on "saves" first.
    std::string temp = target + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        logError("cannot write %s", target.c_str());
        return false;
    }
    // With size 0 data may be null, as for an empty vector, so fwrite is left out and an empty
    // file results.
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    // The calls stand before && ok so that they run after a failed write too; otherwise the file
    // would stay open. Buffered data can also fail to reach the disk here, so both results count.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        logError("cannot write %s", target.c_str());
        // Clears away the partial temporary; the old target is untouched, and an error of the
        // removal itself is ignored.
        fs::remove(temp, ec);
    }
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    return writeBytes(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) {
    return writeBytes(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) {
    plist_t dict = dictFromMap(map);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict, &xml, &length);
    // The XML is a buffer of its own, so the tree is no longer needed whether encoding worked or
    // not.
    plist_free(dict);
    if (xml == nullptr) {
        logError("cannot encode property list for %s", path.c_str());
        return false;
    }
    bool ok = writeBytes(xml, length, path);
    // The buffer came from libplist and goes back through its own function, after the write has
    // used it.
    plist_to_xml_free(xml);
    return ok;
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
    }
    // Folder creation waits until a path is asked for, so merely setting one leaves the disk
    // alone.
    if (!writableReady_) {
        std::error_code ec;
        fs::create_directories(writablePath_, ec);
        if (ec) {
            logError("cannot create the data folder %s: %s", writablePath_.c_str(),
                     ec.message().c_str());
        }
        // Marked ready either way: a failure is logged once, writes then fail on their own.
        writableReady_ = true;
    }
    return writablePath_;
}

// An empty dir means the default, worked out afresh from the environment at the next
// getWritablePath. Clearing the flag makes that call create the new folder.
void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = dir.empty() ? std::string() : normalDir(dir);
    writableReady_ = false;
}

bool FileUtils::createDirectory(const std::string& path) {
    std::string target = writeTarget(path, "create folder");
    if (target.empty()) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(target, ec);
    // A folder that was already there is no error and counts as success, so the final test is
    // whether a folder stands at the path.
    if (ec || !fs::is_directory(target, ec)) {
        logWarning("cannot create folder %s", target.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
    std::string target = writeTarget(path, "remove folder");
    if (target.empty()) {
        return false;
    }
    // Normalising first catches other spellings of the root, such as "/." or "//".
    if (fs::path(target).lexically_normal() == fs::path("/")) {
        logWarning("refused to remove /");
        return false;
    }
    std::error_code ec;
    fs::remove_all(target, ec);
    // Removing something that does not exist is no error, so the result is then true.
    if (ec) {
        logWarning("cannot remove folder %s: %s", target.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) {
    std::string target = writeTarget(path, "remove file");
    if (target.empty()) {
        return false;
    }
    std::error_code ec;
    // symlink_status looks at the link and not at its target, so a link to a folder passes and the
    // link itself is removed.
    if (fs::is_directory(fs::symlink_status(target, ec))) {
        log("remove file: %s is a folder", target.c_str());
        return false;
    }
    // A missing file sets no error and the method returns true: what counts is that the file is
    // gone.
    fs::remove(target, ec);
    if (ec) {
        logWarning("cannot remove %s: %s", target.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace cw

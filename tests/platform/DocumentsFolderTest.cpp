// The documents folder as the desktop names it: the environment, then user-dirs.dirs, then
// ~/Documents, made when missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "platform/DocumentsFolder.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a home folder of its own and an environment without the three variables in
// kNames, then puts the real environment back. The values in saved stand in the order of kNames,
// because TearDown() pairs them by index.
class DocumentsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        cw::setLogQuiet(true);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        home = fs::temp_directory_path() / ("cw_documents_" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // An empty optional marks a variable that was not set, which differs from one set to
            // an empty text. The value is copied before unsetenv(), after which the pointer from
            // getenv() may no longer be valid.
            saved.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        // HOME is set after the loop; set earlier, the loop would save the test folder as the real
        // home and then unset it.
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved[i]) {
                setenv(kNames[i], saved[i]->c_str(), 1);
            } else {
                unsetenv(kNames[i]);
            }
        }
        fs::remove_all(home);
        cw::setLogQuiet(false);
    }
    void writeUserDirs(const fs::path& config, const std::string& text) {
        fs::create_directories(config);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before locate() reads it.
        std::ofstream(config / "user-dirs.dirs") << text;
    }

    static constexpr const char* kNames[] = {"HOME", "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved;
    fs::path home;
};

TEST_F(DocumentsFolderTest, UserDirsLines) {
    // The last argument of readUserDirs() replaces $HOME, so $HOME/Dokumente becomes /h/Dokumente.
    // Escaped quotes lose their backslash, and of two valid lines the later one wins. An empty
    // result means that no usable line was found.
    const struct {
        const char* text;
        const char* found;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", "/h/Dokumente"},
        {"# comment\n  XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"", "/h/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/h"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", ""},
        {"#XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n", ""},
        {"XDG_DOCUMENTS_DIR=\"docs\"\n", ""},          // neither $HOME nor absolute
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/docs\"\n", ""},   // not $HOME
        {"XDG_DOCUMENTS_DIR=\"$HOME/unclosed\n", ""},  // no closing quote
        {"XDG_DOCUMENTS_DIR=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"\n", "/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DocumentsFolder::readUserDirs(c.text, "XDG_DOCUMENTS_DIR", "/h"), c.found);
    }
}

TEST_F(DocumentsFolderTest, EnvironmentThenUserDirsThenDocumentsInHome) {
    // Each step adds a source of higher rank and leaves the lower ones in place, so a result shows
    // the order of precedence and not just the one source present.
    EXPECT_EQ(DocumentsFolder::locate(), (home / "Documents").string());

    writeUserDirs(home / ".config", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ(DocumentsFolder::locate(), (home / "Papers").string());

    writeUserDirs(home / "cfg", "XDG_DOCUMENTS_DIR=\"$HOME/Other\"\n");
    setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
    EXPECT_EQ(DocumentsFolder::locate(), (home / "Other").string());

    setenv("XDG_DOCUMENTS_DIR", "/srv/documents", 1);
    EXPECT_EQ(DocumentsFolder::locate(), "/srv/documents");
    // The variable is still set here, but a relative path is passed over and the search goes on to
    // the file in cfg.
    setenv("XDG_DOCUMENTS_DIR", "relative", 1);  // not a folder to trust
    EXPECT_EQ(DocumentsFolder::locate(), (home / "Other").string());
}

TEST_F(DocumentsFolderTest, PrepareMakesTheFolderAndDisplayUsesTheTilde) {
    // Neither a nor b exists yet, so prepare() has to create both levels.
    setenv("XDG_DOCUMENTS_DIR", (home / "a" / "b").c_str(), 1);
    EXPECT_EQ(DocumentsFolder::prepare(), (home / "a" / "b").string());
    EXPECT_TRUE(fs::is_directory(home / "a" / "b"));
    EXPECT_EQ(DocumentsFolder::forDisplay((home / "a" / "b" / "x.pdf").string()), "~/a/b/x.pdf");
    EXPECT_EQ(DocumentsFolder::forDisplay("/elsewhere/x.pdf"), "/elsewhere/x.pdf");
    // This path begins with the same characters as the home folder but lies beside it. The tilde
    // may replace the home folder only where a path component ends.
    EXPECT_EQ(DocumentsFolder::forDisplay(home.string() + "x/y.pdf"), home.string() + "x/y.pdf");

    // A file where the folder should be.
    std::ofstream(home / "file") << "x";
    // The path exists as a regular file, so no folder can be made there, and prepare() reports
    // that with an empty text.
    setenv("XDG_DOCUMENTS_DIR", (home / "file").c_str(), 1);
    EXPECT_EQ(DocumentsFolder::prepare(), "");
}

}  // namespace

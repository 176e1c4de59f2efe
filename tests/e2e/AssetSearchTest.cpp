// Where the desktop binary finds its assets: the order of the places, the marker file that
// makes a folder count, and a relocated install that finds its data relative to itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BinaryRun.h"
#include "app/AssetSearch.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path freshDir(const std::string& name) {
    // Per process: two builds may run these tests at the same time.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("cw_assets_" + name + "_" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since stray files would
    // change which folders count.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void makeAssets(const fs::path& dir) {
    // ofstream does not create folders, so res has to exist before the marker is written.
    fs::create_directories(dir / "res");
    std::ofstream(dir / AssetSearch::MARKER) << "<plist/>";
}

TEST(AssetSearchTest, PlacesComeInOrderAndTheSourceTreeOnlyFromItsBuild) {
    const fs::path root = freshDir("order");
    const fs::path build = root / "build";
    fs::create_directories(build / "bin");
    fs::create_directories(root / "prefix/bin");
    const std::string inBuild = (build / "bin").string();
    const std::string outside = (root / "prefix/bin").string();
    // Joining an empty name adds the trailing slash.
    const std::string buildDir = (build / "").string();  // a trailing slash changes nothing
    const std::string source = "/src/cellwright/assets";

    struct Case {
        const char* what;
        AssetSearch::Origin origin;
        std::vector<std::string> expected;
    };
    // Origin takes, in this order, the environment's folder, the binary's folder, the build
    // folder, the source assets and the data folder relative to the binary. An empty entry adds no
    // place. Results are normalised and end in a slash: build/bin with ../share/cellwright gives
    // build/share/cellwright/. The build2 row guards against a plain text prefix test, as
    // "build2/bin" also starts with "build". In the last row the environment and the binary's
    // folder lead to the same place, which is listed once.
    const Case cases[] = {
        {"in its build folder",
         {"", inBuild, buildDir, source, "../share/cellwright"},
         {inBuild + "/assets/", source + "/", (build / "share/cellwright/").string()}},
        {"beside a build folder of a similar name",
         {"", (root / "build2/bin").string(), buildDir, source, ""},
         {(root / "build2/bin/assets/").string()}},
        {"installed elsewhere",
         {"", outside, buildDir, source, "../share/cellwright"},
         {outside + "/assets/", (root / "prefix/share/cellwright/").string()}},
        {"the environment first",
         {"/opt/cw/assets", outside, "", "", "../share/cellwright"},
         {"/opt/cw/assets/", outside + "/assets/", (root / "prefix/share/cellwright/").string()}},
        {"no duplicates", {inBuild + "/assets", inBuild, "", "", ""}, {inBuild + "/assets/"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetSearch::candidates(c.origin), c.expected) << c.what;
    }
    fs::remove_all(root);
}

TEST(AssetSearchTest, TheFirstFolderWithTheMarkerWinsAndAMissOnesAllPlaces) {
    const fs::path root = freshDir("first");
    fs::create_directories(root / "empty");  // exists, but holds no assets
    makeAssets(root / "second");
    makeAssets(root / "third");
    // The places cover a folder that does not exist, one without the marker, and two that qualify,
    // so both the skipping and the order are tested.
    const std::vector<std::string> places = {
        (root / "missing/").string(), (root / "empty/").string(), (root / "second/").string(),
        (root / "third/").string()};
    EXPECT_EQ(AssetSearch::firstWithAssets(places), places[2]);
    // An empty string is the answer when no place qualifies.
    EXPECT_EQ(AssetSearch::firstWithAssets({places[0], places[1]}), "");

    const std::string message = AssetSearch::missingMessage({places[0], places[1]});
    EXPECT_NE(message.find(places[0]), std::string::npos) << message;
    EXPECT_NE(message.find(places[1]), std::string::npos) << message;
    EXPECT_NE(message.find("res/common.plist"), std::string::npos) << message;
    fs::remove_all(root);
}

// The binary copied into <prefix>/bin, run from another folder with no CELLWRIGHT_ASSETS.
int runCopied(const fs::path& prefix, const std::vector<std::string>& args, std::string& output) {
    // Running from / keeps the current folder from helping the search, and the variable is removed
    // because it would come first. With exec the binary replaces the shell, so the status is its
    // own.
    std::string command = "cd / && exec env -u CELLWRIGHT_ASSETS " +
                          BinaryRun::quote((prefix / "bin/cellwright").string());
    for (const std::string& arg : args) {
        command += " " + BinaryRun::quote(arg);
    }
    const fs::path out = prefix / "output.txt";
    // The 2>&1 has to follow the file redirection, otherwise errors would not reach the file.
    command += " > " + BinaryRun::quote(out.string()) + " 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    output = readAll(out);
    // Death by a signal gives -1, which no expected exit code matches.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AssetSearchTest, AMovedInstallFindsItsDataAndNoAssetsIsExitTwo) {
    const fs::path prefix = freshDir("prefix");
    fs::create_directories(prefix / "bin");
    // A copy rather than a link, so the binary's real path lies inside the prefix.
    fs::copy_file(BinaryRun::binary(), prefix / "bin/cellwright");
    const fs::path script = prefix / "script.txt";
    std::ofstream(script) << "expect scene MenuScene\n";
    const std::vector<std::string> args = {
        "--headless", "--lang",       "en", "--data-dir", (prefix / "data").string(),
        "--script",   script.string()};

    std::string output;
    // The prefix holds no assets yet, so the run must fail and name both places derived from the
    // binary's new folder.
    EXPECT_EQ(runCopied(prefix, args, output), 2);
    EXPECT_NE(output.find("no game assets found"), std::string::npos) << output;
    EXPECT_NE(output.find((prefix / "bin/assets/").string()), std::string::npos) << output;
    EXPECT_NE(output.find((prefix / "share/cellwright/").string()), std::string::npos) << output;
    EXPECT_EQ(output.find("launching failed"), std::string::npos) << output;

    // --assets names one folder; one without the game's files is the same error.
    std::vector<std::string> wrong = args;
    wrong.insert(wrong.begin(), {"--assets", (prefix / "bin").string()});
    EXPECT_EQ(runCopied(prefix, wrong, output), 2);
    // The closing newline in the searched text means the folder is shown as given, with no slash
    // added.
    EXPECT_NE(output.find("tried:\n  " + (prefix / "bin").string() + "\n"), std::string::npos)
        << output;

    fs::create_directories(prefix / "share");
    // From prefix/bin, ../share/cellwright now leads to the real assets, so the same arguments
    // that failed above succeed and the script reaches the menu.
    fs::create_directory_symlink(fs::path(CW_SOURCE_DIR) / "assets", prefix / "share/cellwright");
    EXPECT_EQ(runCopied(prefix, args, output), 0) << output;
    // remove_all deletes the link itself and does not follow it, so the source assets stay.
    fs::remove_all(prefix);
}

}  // namespace

// The pack-sheet subcommand of the built cellwright-tools binary, on the desktop icons, and
// what the binary links.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ToolsRun.h"

namespace {

namespace fs = std::filesystem;

// Width and height from a PNG's header; 0 when it is not one.
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& bytes) {
    // The length is tested first, so both words lie inside the data and compare cannot throw for a
    // start position past the end.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    // Reads four bytes with the highest first, so 00 00 01 00 gives 256.
    const auto word = [&](size_t at) {
        std::uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) {
            // Without the cast a byte of 0x80 or more could be widened as a negative number and
            // set all the higher bits.
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        return v;
    };
    return {word(16), word(20)};
}

TEST(PackSheetCommand, PacksTheFoldersPicturesIntoOneSheetAndItsFrameList) {
    const fs::path dir =
        fs::path(testing::TempDir()) / ("cw_pack_sheet_" + std::to_string(getpid()));
    fs::remove_all(dir);
    // Two folders show that pictures from several places end up in one sheet. The three sizes
    // differ, so each frame can be told by its size.
    fs::create_directories(dir / "one");
    fs::create_directories(dir / "two");
    const fs::path icons = fs::path(CW_SOURCE_DIR) / "dist/icons/hicolor";
    fs::copy_file(icons / "16x16/apps/org.cellwright.Cellwright.png", dir / "one/a.png");
    fs::copy_file(icons / "24x24/apps/org.cellwright.Cellwright.png", dir / "one/b.png");
    fs::copy_file(icons / "32x32/apps/org.cellwright.Cellwright.png", dir / "two/c.png");

    const fs::path plist = dir / "sheet.plist";
    ASSERT_EQ(runTools("pack-sheet " + plist.string() + " " + (dir / "one").string() + " " +
                       (dir / "two").string()),
              0);
    const std::string frames = readAll(plist);
    // The command names just the plist; the picture appears beside it under the same stem.
    const auto [w, h] = pngSize(readAll(dir / "sheet.png"));
    // The widest picture is 32 across, so the sheet has to be wider than any single one of them.
    EXPECT_GT(w, 32u);
    EXPECT_GT(h, 0u);
    for (const char* expected : {"<key>a.png</key>", "<string>{16,16}</string>", "<key>b.png</key>",
                                 "<string>{24,24}</string>", "<key>c.png</key>",
                                 "<string>{32,32}</string>", "<string>sheet.png</string>"}) {
        EXPECT_NE(frames.find(expected), std::string::npos) << expected;
    }
    // The size in the list must agree with the PNG's real header. The line break and tabs are part
    // of the match, so a change in the plist's layout fails here too.
    EXPECT_NE(frames.find("<key>size</key>\n\t\t<string>{" + std::to_string(w) + "," +
                          std::to_string(h) + "}</string>"),
              std::string::npos)
        << frames;

    // A picture that is not a PNG, or one name in two folders, fails and says so.
    std::ofstream(dir / "two/bad.png") << "not a picture";
    EXPECT_EQ(runTools("pack-sheet " + plist.string() + " " + (dir / "two").string()), 1);
    // Has to go before the next case, which would otherwise fail because of this file and not
    // because of the repeated name.
    fs::remove(dir / "two/bad.png");
    // Frames are keyed by file name without the folder, so a.png in both folders would give two
    // frames one key.
    fs::copy_file(dir / "one/a.png", dir / "two/a.png");
    EXPECT_EQ(runTools("pack-sheet " + plist.string() + " " + (dir / "one").string() + " " +
                       (dir / "two").string()),
              1);
    // An output without any folder is wrong usage and exits with 2.
    EXPECT_EQ(runTools("pack-sheet " + plist.string()), 2);
    fs::remove_all(dir);
}

// The command line needs no window: it loads none of SDL's libraries.
TEST(ToolsBinary, LinksNoSdl) {
    const ShellRun ldd = runShell("ldd " CW_BINARY_DIR "/bin/cellwright-tools");
    ASSERT_EQ(ldd.status, 0) << ldd.out;
    // Shows that ldd really listed libraries. Without it, the missing SDL below could just mean
    // empty output.
    EXPECT_NE(ldd.out.find("libc.so"), std::string::npos) << ldd.out;
    // ldd also lists libraries that come in through others, so an indirect link to SDL fails as
    // well.
    EXPECT_EQ(ldd.out.find("SDL"), std::string::npos) << ldd.out;
}

}  // namespace

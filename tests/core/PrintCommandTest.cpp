// The print subcommand of the built cellwright-tools binary, read back with poppler's tools.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/ToolsRun.h"

namespace {

// mkstemp rewrites the six X characters in place and creates the file, so the returned path
// already exists, empty, and the caller has to remove it.
std::string tempPath(const char* stem) {
    std::string path = testing::TempDir() + stem + "XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd >= 0) {
        close(fd);
    }
    return path;
}

// The variable is set for this one command. The arguments reach the shell unquoted, so it splits
// them at spaces. Error output is dropped, which leaves the exit status as the thing to check.
ShellRun printTool(const std::string& args) {
    return runShell("CELLWRIGHT_ASSETS=" CW_SOURCE_DIR "/assets " CW_BINARY_DIR
                    "/bin/cellwright-tools print " +
                    args + " 2>/dev/null");
}

TEST(PrintCommandTest, SixLevelsOnOnePageWithTheirNamesAndAnAnswerPage) {
    const std::string pdf = tempPath("cw_print_pdf");
    // List 2 with difficulty 0 is 9x9 Easy. Levels 7 to 12 are six puzzles, which fill one page at
    // six a page; the answer page makes it two.
    ASSERT_EQ(printTool("--per-page 6 -o " + pdf + " 2 0 7-12").status, 0);
    // Squeezing runs of spaces undoes the column padding of pdfinfo, so "Pages: 2" can be matched
    // as plain text.
    const ShellRun info = runShell("pdfinfo " + pdf + " | tr -s ' '");
    ASSERT_EQ(info.status, 0);
    EXPECT_NE(info.out.find("Pages: 2"), std::string::npos) << info.out;

    const ShellRun first = runShell("pdftotext -f 1 -l 1 " + pdf + " -");
    for (int level = 7; level <= 12; ++level) {
        EXPECT_NE(first.out.find("9×9 · Level " + std::to_string(level) + " · Easy"),
                  std::string::npos)
            << level << first.out;
    }
    EXPECT_EQ(first.out.find("Answers"), std::string::npos);
    EXPECT_NE(runShell("pdftotext -f 2 -l 2 " + pdf + " -").out.find("Answers"), std::string::npos);

    const std::string image = tempPath("cw_print_png");
    // With -singlefile, pdftoppm appends ".png" to the name without a page number. The picture is
    // thus a second file beside the one tempPath created, and both are removed below.
    ASSERT_EQ(runShell("pdftoppm -r 30 -png -f 1 -l 1 -singlefile " + pdf + " " + image).status, 0);
    std::ifstream png(image + ".png", std::ios::binary);
    // A PNG file has the letters PNG in its second to fourth bytes. The zeros make the comparison
    // fail if nothing could be read.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::remove((image + ".png").c_str());
    std::remove(image.c_str());
    std::remove(pdf.c_str());
}

TEST(PrintCommandTest, TypedPuzzlesAndRefusals) {
    const std::string pdf = tempPath("cw_print_pdf");
    // A 4x4 with one answer, letter paper, one a page.
    ASSERT_EQ(printTool("--size letter --per-page 1 -o " + pdf + " 1204340021404301").status, 0)
        << "unique 4x4";
    // Letter paper is 8.5 by 11 inches, at 72 points an inch 612 by 792.
    EXPECT_NE(runShell("pdfinfo " + pdf).out.find("612 x 792"), std::string::npos);
    EXPECT_NE(runShell("pdftotext " + pdf + " -").out.find("4×4 · Own puzzle 1"),
              std::string::npos);

    struct Case {
        const char* args;
        int status;
    };
    // Status 1 goes with a typed puzzle that is turned down, status 2 with an option, list or
    // level that is not offered.
    const Case cases[] = {
        {"0000000000000000", 1},    // many answers
        {"1100000000000000", 1},    // no answer
        {"12345", 1},               // not a grid
        {"--per-page 3 2 0 1", 2},  // layout not offered
        {"--size A5 2 0 1", 2},     // paper not offered
        {"2 0 0", 2},               // levels count from 1
        {"2 0 1999-2001", 2},       // past the list's end
        {"3 3 1", 2},               // no such list
        {"--lang es 2 0 1", 2},     // no such table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printTool(std::string("-o ") + pdf + " " + c.args).status, c.status) << c.args;
    }
    std::remove(pdf.c_str());
}

}  // namespace

namespace {

// In the game's language and with its font, and the board's digits: 10 to 12 are A to C.
TEST(PrintCommandTest, NamesInTheChosenLanguageAndDigitsAsTheBoardShowsThem) {
    const std::string pdf = tempPath("cw_print_pdf");
    struct Case {
        const char* args;
        const char* name;
        const char* answers;
    };
    // The third number of the German row picks the difficulty, where 0 is the easiest and 3 the
    // top one. Each row prints one level, so page 1 is the puzzle and page 2 its answer.
    const Case cases[] = {
        {"--lang de --per-page 1 2 3 1", "9×9 · Level 1 · Extrem", "Lösungen"},
        {"--lang ja --per-page 1 2 0 2", "9×9 · レベル2 · 初級", "解答"},
        {"--lang ko --per-page 1 0 0 1", "4×4 · 레벨 1", "정답"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(printTool(std::string("-o ") + pdf + " " + c.args).status, 0) << c.args;
        EXPECT_NE(runShell("pdftotext -f 1 -l 1 " + pdf + " -").out.find(c.name), std::string::npos)
            << c.args;
        EXPECT_NE(runShell("pdftotext -f 2 -l 2 " + pdf + " -").out.find(c.answers),
                  std::string::npos)
            << c.args;
    }
    // A 12x12 answer page holds letters, never a two-digit number.
    ASSERT_EQ(printTool("--per-page 1 -o " + pdf + " 3 0 1").status, 0);
    const std::string answers = runShell("pdftotext -f 2 -l 2 " + pdf + " -").out;
    EXPECT_NE(answers.find('B'), std::string::npos) << answers;
    // A bare 12 would also match a "12×12" in a heading, so it is looked for at the end of a line.
    for (const char* wide : {"10", "11", "12\n"}) {
        EXPECT_EQ(answers.find(wide), std::string::npos) << wide << "\n" << answers;
    }
    std::remove(pdf.c_str());
}

}  // namespace

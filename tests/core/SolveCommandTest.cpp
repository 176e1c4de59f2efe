// The solve and hint subcommands of the built cellwright-tools binary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/ToolsRun.h"

namespace {

// Feeds input to the binary through a temporary file and returns the run's result.
ShellRun runTools(const std::string& args, const std::string& input) {
    // Test cases run as parallel processes: each writes its own input file.
    std::string inputPath = testing::TempDir() + "cw_solve_command_XXXXXX";
    // mkstemp creates the file and writes its unique name over the X characters, so the string
    // must be writable.
    const int fd = mkstemp(inputPath.data());
    if (fd < 0) {
        return {};
    }
    // Only the name is needed from here on; the stream below opens the file again.
    close(fd);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(inputPath) << input;
    // Messages on stderr are dropped, so they cannot mix with the output that the tests compare.
    const std::string command = std::string(CW_BINARY_DIR "/bin/cellwright-tools ") + args + " < " +
                                inputPath + " 2>/dev/null";
    const ShellRun run = runShell(command);
    std::remove(inputPath.c_str());
    return run;
}

TEST(SolveCommand, SolvesEachLine) {
    // Each input line gets one output line: the number of solutions, then the boards. Two 4s in a
    // row, a short line and an empty line all give 0 without stopping the run, and a trailing
    // carriage return is accepted. An empty 4x4 board has 288 solutions, so the 8 shown is where
    // the listing stops.
    const ShellRun run = runTools("solve 0",
                                  "4030030024030124\n"
                                  "4430030024030124\n"
                                  "403\n"
                                  "\n"
                                  "0000000000000000\r\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "1 4231134224133124\n"
              "0\n"
              "0\n"
              "0\n"
              "8 1234341221434321 1234341223414123 1234341241232341 1234341243212143 "
              "1234342121434312 1234342143122143 1234431221433421 1234431234212143\n");
    // The adjacent literals join into a single line of 144 characters, with A, B and C as the
    // numbers 10 to 12.
    const ShellRun twelve =
        runTools("solve 3",
                 "00102C00A5707900040002C0C3007009000620046000C000009000003B0200000"
                 "3B00047410002A0000080B300000600000C0001200B5000100300BC0C70009000"
                 "210849002A0300\n");
    EXPECT_EQ(twelve.out,
              "1 B4162C38A57979A5B41682C3C3827A59B4162B346187C95A6791A5C43B82A5C893B26147416732AB"
              "5C9882B3597C16A49A5C4861273B562A174398BC3C7B86954A211849CB2A7365\n");
}

TEST(SolveCommand, HintsEachLine) {
    // The first answer puts 4 in cell 22 and lists the numbers that rule out the rest: 1, 2, 3 in
    // its row, 5 in its column and 6 in its box. A full board and a line of the wrong length both
    // answer -1 three times.
    const ShellRun run = runTools("hint 1",
                                  "060002000356200060010203004000000004\n"
                                  "300012421000003165516200000521150004\n"
                                  "365412421356243165516243634521152634\n"
                                  "0600\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "0 22 4| 1, 2, 3| 5| 6\n"
              "3 1 6|||\n"
              "-1 -1 -1|||\n"
              "-1 -1 -1|||\n");
}

TEST(SolveCommand, HintWalkPrintsStepsThenTheResult) {
    // Each line is a puzzle, optionally followed by the board as played. Here the player's 1 in
    // cell 1 clashes with the given in cell 13; both lie in column 1, which is unit 4 + 1 = 5. It
    // is erased first, then seven singles fill the seven empty cells, making 8 steps. The second
    // line reports an error, yet the exit status stays 0.
    const ShellRun run = runTools("hint-walk 0 --steps",
                                  "4030030024030124 4130030024030124\n"
                                  "0000000000000000\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        "{\"technique\": \"wrong-entry\", \"place\": [], \"eliminate\": [], \"erase\": [1], "
        "\"cells\": [1, 13], \"units\": [5], \"reason\": \"clash\"}\n"
        "{\"technique\": \"hidden-single\", \"place\": [[4, 1]], \"eliminate\": [], "
        "\"erase\": [], \"cells\": [4], \"units\": [8]}\n"
        "{\"technique\": \"hidden-single\", \"place\": [[1, 2]], \"eliminate\": [], "
        "\"erase\": [], \"cells\": [1], \"units\": [8]}\n"
        "{\"technique\": \"hidden-single\", \"place\": [[3, 1]], \"eliminate\": [], "
        "\"erase\": [], \"cells\": [3], \"units\": [9]}\n"
        "{\"technique\": \"hidden-single\", \"place\": [[7, 2]], \"eliminate\": [], "
        "\"erase\": [], \"cells\": [7], \"units\": [9]}\n"
        "{\"technique\": \"hidden-single\", \"place\": [[6, 4]], \"eliminate\": [], "
        "\"erase\": [], \"cells\": [6], \"units\": [9]}\n"
        "{\"technique\": \"hidden-single\", \"place\": [[12, 3]], \"eliminate\": [], "
        "\"erase\": [], \"cells\": [12], \"units\": [10]}\n"
        "{\"technique\": \"hidden-single\", \"place\": [[10, 1]], \"eliminate\": [], "
        "\"erase\": [], \"cells\": [10], \"units\": [11]}\n"
        "{\"solved\": true, \"board\": \"4231134224133124\", \"steps\": 8, "
        "\"hardest\": \"hidden-single\", \"counts\": {\"wrong-entry\": 1, \"hidden-single\": 7}}\n"
        "{\"error\": \"puzzle has several solutions\"}\n");
    // Without --steps only the summary is printed. The puzzle has 16 empty cells, so 16 singles
    // finish it.
    const ShellRun plain = runTools("hint-walk 1", "300012421000003165516200000521150004\n");
    EXPECT_EQ(
        plain.out,
        "{\"solved\": true, \"board\": \"365412421356243165516243634521152634\", \"steps\": 16, "
        "\"hardest\": \"hidden-single\", \"counts\": {\"hidden-single\": 16}}\n");
}

TEST(SolveCommand, BadArgumentsExitWithTwo) {
    // Covers a missing, unaccepted or non-numeric mode, an extra argument and an unknown option.
    // The input line is a good 4x4 puzzle, so the arguments alone cause the refusal.
    for (const char* args :
         {"solve", "solve 4", "solve 1 2", "hint x", "hint-walk", "hint-walk 2 --all"}) {
        const ShellRun run = runTools(args, "4030030024030124\n");
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_EQ(run.out, "") << args;
    }
}

}  // namespace

// With a language each step carries the game's texts: the wrong entry's one rung, then both
// rungs of each step; an unknown language is refused.
TEST(SolveCommand, HintWalkWordsEachStepInTheLanguage) {
    // Set in the test process so that the tool, started as its child, inherits it.
    setenv("CELLWRIGHT_ASSETS", CW_SOURCE_DIR "/assets", 1);
    const ShellRun en =
        runTools("hint-walk 0 --steps --lang en", "4030030024030124 4130030024030124\n");
    EXPECT_EQ(en.status, 0);
    // The doubled backslash looks for the JSON escape itself, so the line break inside the text
    // must not split the object over two lines. Texts count from 1: column 2 is the column of cell
    // 1.
    EXPECT_NE(en.out.find("\"reason\": \"clash\", \"text\": [\"This 1 is not right. Erase it "
                          "first.\\u000aThere is already a 1 in column 2.\"]}"),
              std::string::npos)
        << en.out;
    EXPECT_NE(
        en.out.find("\"text\": [\"Look at box 1: one number has only one place left there.\", "
                    "\"In box 1, 1 fits in no other cell, so it goes here.\"]}"),
        std::string::npos)
        << en.out;
    const ShellRun ko =
        runTools("hint-walk 0 --steps --lang ko", "4030030024030124 4130030024030124\n");
    EXPECT_EQ(ko.status, 0);
    EXPECT_NE(ko.out.find("\"text\": "), std::string::npos);
    // Korean particles change with the sound before them, and these brackets belong to the forms
    // that spell out both choices. Finding one would mean that no choice was made for the word or
    // number in front.
    for (const char* fallback : {"(를)", "(가)", "(는)", "(과)"}) {
        EXPECT_EQ(ko.out.find(fallback), std::string::npos) << fallback << "\n" << ko.out;
    }
    // The input is empty, so the language alone must cause the refusal.
    EXPECT_EQ(runTools("hint-walk 0 --lang xx", "").status, 2);
}

/*
 * Checks the sentences HintWording builds for wrong entries and for solving steps against the
 * shipped string tables. A table is parsed into a map, wrapped as a lookup function and given to a
 * HintWording together with the board mode. The findings to word are either filled in by hand or
 * come from a StepFinder loop, which finds a step, words it on the board as it stands and then
 * applies it. The lookup turns a missing key into "<key>" and an unfilled placeholder keeps its
 * percent sign, so the broad tests search the finished text for those two characters. The map has
 * to outlive the wording, because the lookup refers to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "core/HintWording.h"
#include "core/KoreanParticles.h"
#include "core/PuzzleGenerator.h"
#include "core/StepFinder.h"
#include "core/SudokuDefines.h"
#include "core/SudokuSolver.h"
#include "core/SudokuUtils.h"
#include "core/ZnTools.h"
#include "support/HardPuzzles.h"

namespace {

// The order is shared with the tables and wordings built further down, so the same index names the
// language in a failure message.
const char* const LANGUAGES[] = {"en", "zh", "fr", "de", "ru", "ko", "ja", "it"};

// A shipped string table as the game reads it: XML entities undone, "\" a line break.
std::map<std::string, std::string> readTable(const std::string& language) {
    // A file that cannot be opened leaves the text empty and so gives an empty map, not an error
    // here; the test over all languages asserts that its tables are not empty.
    std::ifstream in(std::string(CW_SOURCE_DIR) + "/assets/strings/gameinfo_" + language +
                     ".plist");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    std::map<std::string, std::string> table;
    // Takes a key followed directly by its string, with nothing but white space between. Neither
    // part may hold a raw "<", which is why such characters arrive as entities and are undone
    // below. Keys are stored as written.
    const std::regex pair("<key>([^<]*)</key>\\s*<string>([^<]*)</string>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), pair); it != std::sregex_iterator();
         ++it) {
        std::string value = (*it)[2];
        // The order matters: "&amp;" has to come after the other entities. "&amp;lt;" then ends as
        // the literal text "&lt;"; with "&amp;" undone first, the later "&lt;" pass would turn it
        // into "<".
        for (const auto& [from, to] :
             std::vector<std::pair<std::string, std::string>>{{"&lt;", "<"},
                                                              {"&gt;", ">"},
                                                              {"&quot;", "\""},
                                                              {"&apos;", "'"},
                                                              {"&amp;", "&"},
                                                              {"\\", "\n"}}) {
            // The search goes on behind the inserted text, so a replacement is not replaced again:
            // "&amp;amp;" becomes "&amp;" and stays that way.
            for (size_t at = value.find(from); at != std::string::npos;
                 at = value.find(from, at + to.size())) {
                value.replace(at, from.size(), to);
            }
        }
        // If a key appears twice, the later value wins.
        table[(*it)[1]] = value;
    }
    return table;
}

// The returned function keeps a reference, not a copy, so the map must live as long as the wording
// that uses it; a temporary passed here would dangle. A missing key comes back in angle brackets,
// which makes it visible in the finished sentence.
HintWording::Lookup lookupIn(const std::map<std::string, std::string>& table) {
    return [&table](const std::string& key) {
        const auto it = table.find(key);
        return it == table.end() ? "<" + key + ">" : it->second;
    };
}

// A 9x9 easy level the expectations below are written for.
const std::pair<std::string, std::string> kWordingLevel = {
    "004130006761084930200009000026007005080425060500600320000200003047950281300041600",
    "894132576761584932235769148426397815183425769579618324918276453647953281352841697"};

}  // namespace

TEST(HintWordingTest, FormatFillsEachPlaceholderInOrder) {
    struct Case {
        std::string pattern;
        std::vector<std::string> args;
        std::string out;
    };
    // An argument is used up by %s alone, and %% shrinks to one percent sign. "%d" and a percent
    // sign at the end pass through untouched, so with "%d stays" the argument "x" goes nowhere.
    const std::vector<Case> cases = {
        {"Look at %s: an X-wing on %s.", {"row 4", "5"}, "Look at row 4: an X-wing on 5."},
        {"100%% %s", {"sure"}, "100% sure"},
        {"%s and %s", {"one"}, "one and "},  // a missing argument reads as empty
        {"%s", {"a", "b"}, "a"},             // a spare one is dropped
        {"%d stays", {"x"}, "%d stays"},
        {"ends in %", {}, "ends in %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HintWording::format(c.pattern, c.args), c.out) << c.pattern;
    }
}

// The English wording of a mistake with its reason, of a single and of an X-wing, and 12x12
// numbers as the board writes them.
TEST(HintWordingTest, EnglishSentences) {
    // Kept in a named variable because both wordings of this test look their keys up in it by
    // reference.
    const auto en = readTable("en");
    const HintWording nine(MODE_9X9, lookupIn(en));

    const auto level = kWordingLevel;
    std::string board = level.first;
    // R1C1 is empty in the level and its answer is 8. Row 1, column 1 and box 1 hold no 9 yet, so
    // the entry clashes with nothing and the reason has to be a chain of forced numbers.
    board[0] = '9';
    const auto problem = EntryChecker::check(board, level.second, MODE_9X9);
    // An assertion, not an expectation, since the next statement dereferences the result.
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(nine.mistake(*problem),
              "This 9 is not right. Erase it first.\nWith a 9 here, R1C7 would be 8, R6C9 would "
              "be 8 and row 6 would have no place left for 4.");
    EntryProblem clash;
    clash.cell = 1;
    clash.number = 4;
    clash.clashCell = 0;
    // Units count rows first, then columns, then boxes. On 9x9 that makes 0 to 8 rows, 9 to 17
    // columns and 18 to 26 boxes, so 9 reads as column 1 and the 20 used further down as box 3.
    clash.clashUnit = 9;
    EXPECT_EQ(nine.mistake(clash),
              "This 4 is not right. Erase it first.\nThere is already a 4 in column 1.");
    EntryProblem notes;
    notes.cell = 3;
    notes.number = 7;
    // The flag switches to the sentence about notes, which names the cell (index 3 is R1C4) but
    // not the number 7.
    notes.isNote = true;
    EXPECT_EQ(nine.mistake(notes), "Your notes in R1C4 leave out a possible number.");
    EntryProblem eight;
    eight.number = 8;
    // The first link is the entry itself and is told as "With an 8 here"; the second, cell 5 with
    // number 3, becomes "R1C6 would be 3". The empty unit and number supply the closing clause.
    // The 8 also checks the article "an", where the 9 above took "a".
    eight.chain = {{0, 8}, {5, 3}};
    eight.emptyUnit = 20;
    eight.emptyNumber = 4;
    EXPECT_EQ(nine.mistake(eight),
              "This 8 is not right. Erase it first.\nWith an 8 here, R1C6 would be 3 and box 3 "
              "would have no place left for 4.");

    // A naked single whose other numbers earlier steps took away says so.
    PuzzleGrader row(MODE_9X9);
    // Row 1 holds 1, 2, 3 and 4 and the rest of the board is empty, so the board alone leaves 5 to
    // 9 for R1C1. The text has to split the excluded numbers: 1 to 4 are seen in the units, while
    // 6 to 9 can only have gone through earlier steps.
    ASSERT_TRUE(row.setPuzzle("012340000" + std::string(72, '0')));
    PuzzleFinding naked;
    naked.technique = PuzzleTechnique::NAKED_SINGLE;
    naked.cells = {0};
    naked.number = 5;
    EXPECT_EQ(nine.explain(naked, row),
              "The row, column and box of R1C1 already hold 1, 2, 3 and 4, and earlier steps "
              "ruled out 6, 7, 8 and 9, so it can only be 5.");

    PuzzleGrader grader(MODE_9X9);
    ASSERT_TRUE(grader.setPuzzle(level.first));
    // The region expected below is read from the finding itself, so the check does not depend on
    // which hidden single the grader meets first.
    const auto single = grader.findHiddenSingle();
    ASSERT_TRUE(single.has_value());
    // The first rung of a single names the region, neither the cell nor the number.
    EXPECT_EQ(nine.look(*single), "Look at " + nine.unitName(single->units[0]) +
                                      ": one number has only one place left there.");
    // This finding carries a cell but no unit; box 1 is worked out from cell 0.
    EXPECT_EQ(nine.look(naked), "Look at box 1: one of its cells can hold only one number.");
    // A hidden single whose other places earlier steps took away names them.
    PuzzleFinding lone;
    lone.technique = PuzzleTechnique::HIDDEN_SINGLE;
    lone.units = {0};
    lone.cells = {4};
    lone.number = 5;
    std::string fives(81, '0');
    // Row 1 becomes 1 2 _ _ _ _ _ 3 4. The 5 set at index 38, which is R5C3, rules out R1C3
    // through its column. Apart from the target R1C5 that leaves R1C4, R1C6 and R1C7, the three
    // cells the board does not explain and the text must therefore put down to earlier steps.
    fives[0] = '1';
    fives[1] = '2';
    fives[7] = '3';
    fives[8] = '4';
    fives[4 * 9 + 2] = '5';  // shuts R1C3 out
    PuzzleGrader five(MODE_9X9);
    ASSERT_TRUE(five.setPuzzle(fives));
    EXPECT_EQ(nine.explain(lone, five),
              "In row 1, 5 fits in no other cell (earlier steps ruled it out of R1C4, R1C6 and "
              "R1C7), so it goes here.");

    PuzzleFinding wing;
    wing.technique = PuzzleTechnique::X_WING;
    // The two base rows come first, then the two crossing columns: 3 and 6 are rows 4 and 7, 9 + 1
    // and 9 + 6 are columns 2 and 7. The first hint names just the rows, the explanation all four
    // lines.
    wing.units = {3, 6, 9 + 1, 9 + 6};
    wing.number = 5;
    EXPECT_EQ(nine.look(wing), "Look at row 4 and row 7: an X-wing on 5.");
    EXPECT_EQ(nine.explain(wing, grader),
              "In row 4 and row 7, 5 can only go where they cross column 2 and column 7. Those "
              "lines get their 5 there, so it can go nowhere else in them.");

    const HintWording twelve(MODE_12X12, lookupIn(en));
    PuzzleFinding hidden;
    hidden.technique = PuzzleTechnique::HIDDEN_SINGLE;
    // With side 12 the boxes begin at unit 24, so 24 + 11 is box 12. Cell 143 is 11 * 12 + 11, the
    // last cell, hence R12C12.
    hidden.units = {12 * 2 + 11};
    hidden.cells = {143};
    hidden.number = 11;
    EXPECT_EQ(twelve.look(hidden), "Look at box 12: one number has only one place left there.");
    EXPECT_EQ(twelve.cellName(143), "R12C12");
    EntryProblem wrongTen;
    // On 12x12 the number 10 is written A. As neither a clash nor a chain is set, the text ends
    // after its first sentence, without a line break.
    wrongTen.number = 10;
    EXPECT_EQ(twelve.mistake(wrongTen), "This A is not right. Erase it first.");
}

// Where no try fails by one split, a try whose split has a try failing by its own split: the
// net stays true, and its text tells the inner split whole before closing that try.
TEST(HintWordingTest, NestedNetIsToldWhole) {
    const std::string puzzle =
        "100000002090400050006000700050903000000070000000850040700000600030009080002000001";
    const std::vector<std::string> answers = SudokuSolver::solveSudokuPuzzle(puzzle, MODE_9X9);
    // One answer is what makes the uniqueness assumption below hold, and it is the yardstick for
    // every nested net's elimination.
    ASSERT_EQ(answers.size(), 1u);
    const auto en = readTable("en");
    const HintWording nine(MODE_9X9, lookupIn(en));
    StepFinder finder(MODE_9X9);
    ASSERT_TRUE(finder.setBoard(puzzle));
    finder.setAssumeUnique(true);
    int nested = 0;
    while (const auto step = finder.findNextStep()) {
        // A hole whose first two fields are both negative is what marks a net with a split inside
        // one of its tries.
        const bool inner = std::any_of(step->holes.begin(), step->holes.end(),
                                       [](const auto& h) { return h[0] < 0 && h[1] < 0; });
        if (step->technique == PuzzleTechnique::FORCING_NET && inner) {
            ++nested;
            // A net may rule out a wrong number but never the cell's answer, so the first
            // elimination is compared with the solved board.
            const auto [c, k] = step->eliminations.at(0);
            EXPECT_NE(SudokuUtils::convertSudokuCharToNum(answers[0][c]), k);
            // Worded before applyStep below, while the board is still the one the step was found
            // on.
            const std::string said = nine.explain(*step, finder.getBoard());
            // One line per try, per split and per conclusion: the inner try closed before
            // the last line closes the first.
            std::vector<std::string> lines;
            std::istringstream in(said);
            for (std::string l; std::getline(in, l);) {
                lines.push_back(l);
            }
            // Lines beginning with "So " are conclusions and lines with "and each of these fails:"
            // open a split. The two counts must match, and there must be at least two splits, the
            // outer one and the inner one.
            const auto closes = std::count_if(lines.begin(), lines.end(),
                                              [](const auto& l) { return l.rfind("So ", 0) == 0; });
            const auto splits = std::count_if(lines.begin(), lines.end(), [](const auto& l) {
                return l.find("and each of these fails:") != std::string::npos;
            });
            EXPECT_EQ(closes, splits) << said;
            EXPECT_GE(splits, 2) << said;
            // The last line has to close the outermost try, so it names the step's own first cell
            // and number. Plain digits are right here because the board is 9x9.
            EXPECT_EQ(lines.back(), "So " + nine.cellName(step->cells.at(0)) + " is not " +
                                        std::to_string(step->number) + ".");
            EXPECT_EQ(said.find("…"), std::string::npos);
            // One line for each hole, an opening and a closing line for each split, and one more.
            // Five holes and two splits would give 5 + 4 + 1 = 10 lines.
            EXPECT_EQ(lines.size(), step->holes.size() + 2 * static_cast<size_t>(splits) + 1);
            // Walked link by link, each branch still ends in its contradiction or its split.
            std::string walked;
            for (const std::string& rung : nine.secondRung(*step, finder.getBoard())) {
                walked += rung + "\n";
            }
            size_t walkedSplits = 0;
            // Counts the phrase in the joined text, moving one character past each hit so that the
            // search advances.
            for (size_t at = walked.find("each of these fails:"); at != std::string::npos;
                 at = walked.find("each of these fails:", at + 1)) {
                ++walkedSplits;
            }
            // The walked telling may show one split fewer than the full text: with two splits
            // there, one is enough here.
            EXPECT_GE(walkedSplits + 1, static_cast<size_t>(splits)) << walked;
            // A missing argument is filled in as empty text, which in mid-sentence leaves two
            // spaces side by side.
            EXPECT_EQ(walked.find("  "), std::string::npos) << walked;
        }
        finder.applyStep(*step);
        if (finder.isFull()) {
            break;
        }
    }
    // Without this the test would pass even if no nested net turned up and none of the checks in
    // the loop had run.
    EXPECT_GT(nested, 0);
    // The steps must also lead to the one answer, so a wrong elimination by another technique
    // shows up here.
    EXPECT_EQ(finder.getBoard().getGridStr(), answers[0]);
}

// Lists of numbers and cells join as each language writes them: the ideographic comma in
// Japanese and Chinese, a comma and space in Korean.
TEST(HintWordingTest, ListsJoinByTheLanguagesOwnPunctuation) {
    PuzzleFinding triple;
    triple.technique = PuzzleTechnique::NAKED_TRIPLE;
    triple.cells = {0, 1, 2};
    triple.units = {0};
    // Pairs of cell and number. Each cell gives one of the three numbers, so the text has to
    // gather 1, 4 and 7 across the cells.
    triple.keys = {{0, 1}, {1, 4}, {2, 7}};
    PuzzleGrader grader(MODE_9X9);
    ASSERT_TRUE(grader.setPuzzle(std::string(81, '0')));
    const struct {
        const char* language;
        const char* numbers;
        const char* cells;
    } cases[] = {
        {"en", "1, 4 and 7", "R1C1, R1C2 and R1C3"},
        {"ja", "1\u30014\u30687", "1行1列\u30011行2列\u30681行3列"},
        {"zh", "1\u30014\u548c7", "1行1列\u30011行2列\u548c1行3列"},
        {"ko", "1, 4, 7", "1행 1열, 1행 2열, 1행 3열"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const auto table = readTable(c.language);
        const HintWording wording(MODE_9X9, lookupIn(table));
        const std::string said = wording.explain(triple, grader);
        EXPECT_NE(said.find(c.numbers), std::string::npos) << said;
        EXPECT_NE(said.find(c.cells), std::string::npos) << said;
        // The English joining word must not slip into another language's list.
        if (std::string(c.language) != "en") {
            EXPECT_EQ(said.find(" and "), std::string::npos) << said;
        }
    }
}

// Every step of hard puzzles on every board, in every language: both presses word it with
// every placeholder filled and no key missing.
TEST(HintWordingTest, EveryStepIsWordedInEveryLanguage) {
    // Pairs of board mode and puzzle. The shapes are mixed, so the mode has to travel with each
    // grid.
    std::vector<std::pair<int, std::string>> puzzles = {
        {MODE_12X12,
         "70050600030B6A3000500000000000085200000080901540000400A00970035B00000080C090040000000600"
         "000720A0000A00020050A00078000C0001094C0000000006A0004890"}};
    for (const auto& [mode, count] :
         std::vector<std::pair<int, int>>{{MODE_6X6, 600}, {MODE_9X9, 120}}) {
        const PuzzleGenerator gen(mode);
        for (int seed = 1; seed <= count; ++seed) {
            const PuzzleLevel level = gen.makeCandidate(DIFFICULTY_EVIL, seed);
            // Keeps the candidates the grader cannot finish, as these push StepFinder beyond the
            // techniques the grader solves with.
            if (!PuzzleGrader::grade(level.puzzle, mode).solved) {
                puzzles.emplace_back(mode, level.puzzle);
            }
        }
    }
    // The fixtures of single techniques on every shape.
    std::ifstream steps(std::string(CW_SOURCE_DIR) + "/tests/fixtures/technique_steps.txt");
    for (std::string line; std::getline(steps, line);) {
        std::istringstream fields(line);
        int mode = 0;
        std::string id;
        std::string puzzle;
        // Lines starting with # are skipped. On an empty line, line[0] is the terminating zero and
        // the reads then fail, so it is skipped too. The id is read just to reach the puzzle
        // behind it.
        if (line[0] != '#' && fields >> mode >> id >> puzzle) {
            puzzles.emplace_back(mode, puzzle);
        }
    }
    // And the well-known hard ones, for the chains and sets.
    for (const HardPuzzle& p : readHardPuzzles()) {
        puzzles.emplace_back(MODE_9X9, p.puzzle);
    }
    // Filled completely before a lookup is made. The wordings hold references to the elements, and
    // a later push_back could move them.
    std::vector<std::map<std::string, std::string>> tables;
    for (const char* language : LANGUAGES) {
        tables.push_back(readTable(language));
        ASSERT_FALSE(tables.back().empty()) << language;
    }
    // Steps met so far for each technique, indexed by the value of its enum.
    std::array<int, PUZZLE_TECHNIQUE_COUNT> worded{};
    int walked = 0;
    for (const auto& [mode, puzzle] : puzzles) {
        // Built anew for each puzzle because a wording is tied to one board mode.
        std::vector<HintWording> wordings;
        for (const auto& table : tables) {
            wordings.emplace_back(mode, lookupIn(table));
        }
        StepFinder finder(mode);
        ASSERT_TRUE(finder.setBoard(puzzle));
        finder.setAssumeUnique(true);
        // Ends when the board is full or no further step is found. A puzzle the finder cannot
        // finish is no failure here; what counts is the wording of the steps it did find.
        while (const auto step = finder.findNextStep()) {
            // Serves as index into the counts. The counter rises for each step, worded or not, so
            // the first 30 of a simple technique get through, while those from X_CHAIN on are
            // worded each time.
            const int t = static_cast<int>(step->technique);
            // Each kind of step a few times is enough; chains vary more.
            if (worded[t]++ < 30 || t >= static_cast<int>(PuzzleTechnique::X_CHAIN)) {
                const auto links = HintChain::links(*step, SudokuShape::forMode(mode));
                walked += links.size() > HintWording::WALK_LINKS ? 1 : 0;
                for (size_t l = 0; l < wordings.size(); ++l) {
                    std::vector<std::string> texts = {wordings[l].look(*step),
                                                      wordings[l].explain(*step, finder.getBoard()),
                                                      wordings[l].techniqueName(step->technique)};
                    const auto rung = wordings[l].secondRung(*step, finder.getBoard());
                    // A chain longer than WALK_LINKS is told with one text per link, and a shorter
                    // one, or one of exactly that length, in a single text. The count must be the
                    // same in each language.
                    ASSERT_EQ(rung.size(),
                              links.size() > HintWording::WALK_LINKS ? links.size() : 1);
                    texts.insert(texts.end(), rung.begin(), rung.end());
                    for (const std::string& said : texts) {
                        ASSERT_FALSE(said.empty()) << LANGUAGES[l] << " " << t;
                        // A percent sign is a placeholder left unfilled and "<" is a key the table
                        // lacks. This also means that no translated hint may contain either
                        // character itself.
                        ASSERT_EQ(said.find('%'), std::string::npos) << LANGUAGES[l] << " " << said;
                        ASSERT_EQ(said.find('<'), std::string::npos) << LANGUAGES[l] << " " << said;
                    }
                }
            }
            // Comes after the wording, since the explanations are given the board on which the
            // step was found.
            finder.applyStep(*step);
            if (finder.isFull()) {
                break;
            }
        }
    }
    // These techniques must have come up at least once; otherwise their sentences could break
    // without the loop above noticing.
    for (PuzzleTechnique t :
         {PuzzleTechnique::POINTING, PuzzleTechnique::NAKED_PAIR, PuzzleTechnique::X_WING,
          PuzzleTechnique::W_WING, PuzzleTechnique::SKYSCRAPER, PuzzleTechnique::TWO_STRING_KITE,
          PuzzleTechnique::XY_CHAIN, PuzzleTechnique::ALS_XZ, PuzzleTechnique::AIC,
          PuzzleTechnique::FORCING_CHAIN, PuzzleTechnique::FORCING_NET,
          PuzzleTechnique::UNIQUE_RECTANGLE_2, PuzzleTechnique::UNIQUE_RECTANGLE_3,
          PuzzleTechnique::UNIQUE_RECTANGLE_4, PuzzleTechnique::HIDDEN_RECTANGLE,
          PuzzleTechnique::SUE_DE_COQ}) {
        EXPECT_GT(worded[static_cast<int>(t)], 0) << TechniqueTable::row(t).id;
    }
    EXPECT_GT(walked, 0);  // some chains are told link by link
    // Technique names and mistakes need no step.
    for (size_t l = 0; l < tables.size(); ++l) {
        const HintWording wording(MODE_9X9, lookupIn(tables[l]));
        for (const TechniqueRow& row : TechniqueTable::rows()) {
            for (const std::string& said : {wording.techniqueName(row.technique),
                                            wording.text(row.look), wording.text(row.why)}) {
                // Here the raw patterns are looked up without being filled, so percent signs are
                // expected and just the mark of a missing key is searched for.
                EXPECT_EQ(said.find('<'), std::string::npos) << LANGUAGES[l] << " " << row.id;
            }
        }
        EntryProblem p;
        p.number = 9;
        // The same kind of chain as in the English test, so that the reason sentences are reached
        // in each language and not just the opening one.
        p.chain = {{0, 9}, {5, 3}};
        p.emptyUnit = 20;
        p.emptyNumber = 4;
        const std::string said = wording.mistake(p);
        EXPECT_EQ(said.find('%'), std::string::npos) << said;
        EXPECT_EQ(said.find('<'), std::string::npos) << said;
    }
}

// Korean particles follow the last syllable as read: a final consonant takes 을/이/은/과/으로,
// none (or ㄹ before 로) the other form; digits and A to C by their Korean names.
TEST(HintWordingTest, KoreanParticlesFollowTheWordBefore) {
    // 5 is read 오, which ends in a vowel and takes 가; 6 is read 육, which ends in a consonant and
    // takes 이. 행 takes 으로, but 열 ends in ㄹ and takes 로. The pair may be written in either order,
    // as 와(과) or 과(와). With no word before it, or with brackets that hold no particle, the text
    // stays as it is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1행 1열을(를) 보세요.", "1행 1열을 보세요."},
        {"2번 박스을(를) 보세요.", "2번 박스를 보세요."},
        {"5이(가) 있습니다", "5가 있습니다"},
        {"6이(가) 있습니다", "6이 있습니다"},
        {"A이(가) 있습니다", "A가 있습니다"},
        {"8은(는) 아닙니다", "8은 아닙니다"},
        {"2와(과) 3", "2와 3"},
        {"3과(와) 4", "3과 4"},
        {"1열(으)로", "1열로"},
        {"3행(으)로", "3행으로"},
        {"2(이)라면", "2라면"},
        {"3(이)라면", "3이라면"},
        {"(이)가 앞에 없음", "(이)가 앞에 없음"},
        {"no particles (here)", "no particles (here)"},
        {"\xff(이)", "\xff(이)"},  // not UTF-8: left as it is
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(KoreanParticles::attach(in), out) << in;
    }
    // Through the table: both forms in one text.
    const auto table = readTable("ko");
    const HintWording ko(MODE_9X9, lookupIn(table));
    EntryProblem clash;
    clash.cell = 1;
    clash.number = 4;
    clash.clashCell = 0;
    clash.clashUnit = 9;
    const std::string said = ko.mistake(clash);
    // A bracketed form left in the sentence would mean the particles were not settled after the
    // arguments had been filled in.
    EXPECT_EQ(said.find("(를)"), std::string::npos) << said;
    EXPECT_EQ(said.find("(가)"), std::string::npos) << said;
}

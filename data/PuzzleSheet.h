// Puzzles as PDF pages: each board under its name, one to six a page, then answer pages
// (twenty a page, givens black, the rest grey), drawn with cairo in one TrueType font.
#pragma once

#include <string>
#include <utility>
#include <vector>

class PuzzleSheet {
public:
    struct Puzzle {
        std::string name;
        int mode = 0;
        // Row by row as the solver reads them: 1-9, A-C; 0 or . for an empty cell.
        std::string grid;
        std::string answer;
    };
    enum class Paper { A4, Letter };

    // `perPage` is 1, 2, 4 or 6 (anything else is taken as 6).
    PuzzleSheet(Paper paper, int perPage);

    void add(Puzzle puzzle) { puzzles_.push_back(std::move(puzzle)); }
    [[nodiscard]] const std::vector<Puzzle>& getPuzzles() const { return puzzles_; }

    // The document's bytes; false with `error` set when the font cannot be read or cairo
    // fails.
    bool render(const std::string& fontPath, std::vector<unsigned char>& pdf,
                std::string& error) const;
    // Renders into `path`, replacing what is there.
    bool writeTo(const std::string& path, const std::string& fontPath, std::string& error) const;
    // Renders into `folder` as "<stem>.pdf", or "<stem> (2).pdf" and so on when that name is
    // taken: a file there is never replaced. The path written; empty with `error` set.
    [[nodiscard]] std::string writeNew(const std::string& folder, const std::string& stem,
                                       const std::string& fontPath, std::string& error) const;

    // Names the print command gives: "9x9 Easy 12" (level numbers from 1), "4x4 Puzzle 2".
    [[nodiscard]] static std::string levelName(int mode, int difficulty, int number);
    [[nodiscard]] static std::string puzzleName(int mode, int number);

private:
    Paper paper_;
    int cols_ = 2;
    int rows_ = 3;
    std::vector<Puzzle> puzzles_;
};

// Puts a step and a mistake into words from the localized texts: the first press says where
// to look and what kind of step it is, the second why it holds. Numbers read as the board
// writes them (A, B, C on 12x12); rows, columns, boxes and cells count from 1.
//
// Texts come through a lookup (key -> text with "%s" for each argument, in order), so the
// wording works with any string table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/EntryChecker.h"
#include "core/HintChain.h"
#include "core/PuzzleGrader.h"
#include "core/PuzzleTypes.h"

class HintWording {
public:
    using Lookup = std::function<std::string(const std::string& key)>;

    HintWording(int mode, Lookup lookup);

    // Fills each "%s" of the pattern with the next argument ("%%" is a "%"); a missing
    // argument reads as empty, a spare one is dropped.
    static std::string format(const std::string& pattern, const std::vector<std::string>& args);

    [[nodiscard]] std::string number(int k) const;
    [[nodiscard]] std::string unitName(int unit) const;
    [[nodiscard]] std::string cellName(int cell) const;
    // "a, b and c"; `last` is the key of the joiner before the last item.
    [[nodiscard]] std::string list(const std::vector<std::string>& items,
                                   const char* last = "hint_list_and") const;
    [[nodiscard]] std::string techniqueName(PuzzleTechnique technique) const;

    // The first press: where to look and what kind of step.
    [[nodiscard]] std::string look(const PuzzleFinding& step) const;
    // The second press: why the step holds, on the board it was found on.
    [[nodiscard]] std::string explain(const PuzzleFinding& step, const PuzzleGrader& board) const;
    // A chain of more links than this is told one link a press.
    static constexpr size_t WALK_LINKS = 6;
    // What the second press shows, press by press: the explanation, or for a longer chain
    // one text per link (the last with what the chain proves).
    [[nodiscard]] std::vector<std::string> secondRung(const PuzzleFinding& step,
                                                      const PuzzleGrader& board) const;
    // One link: "R1C1 is not 5, so R1C4 is 5."
    [[nodiscard]] std::string link(const HintChain::Link& link) const;
    // "The numbers that can still go in R2C1: 3, 5 and 8."
    [[nodiscard]] std::string candidates(int cell, unsigned mask) const;
    // A wrong number or notes: what is wrong and, where there is one, why.
    [[nodiscard]] std::string mistake(const EntryProblem& problem) const;

    // The text of a key with its arguments.
    [[nodiscard]] std::string text(const std::string& key,
                                   const std::vector<std::string>& args = {}) const;

private:
    // English "a 8" -> "an 8", by the table's "hint_an_before".
    [[nodiscard]] std::string articles(std::string said) const;
    [[nodiscard]] std::string cells(const std::vector<int>& list) const;
    [[nodiscard]] std::string units(const std::vector<int>& list) const;
    [[nodiscard]] std::string numbers(unsigned mask, const char* last = "hint_list_and") const;
    // "If / With ...: a would be 1, b would be 2 and row 3 would have no place left for 4."
    [[nodiscard]] std::string chainSentence(const std::string& premise,
                                            const std::vector<std::pair<int, int>>& placements,
                                            int holeCell, int holeUnit, int holeNumber) const;
    [[nodiscard]] std::string explainForcing(const PuzzleFinding& step) const;
    [[nodiscard]] std::string explainNet(const PuzzleFinding& step) const;
    // "Then R1C1 could only be 3 or 5, ...": the split a net's tries cover.
    [[nodiscard]] std::string netSplit(const std::vector<std::pair<int, int>>& starts) const;
    // "Suppose R1C1 were 5." or "If R1C1 were 5, R2C2 would be 3, ...": a net's try.
    [[nodiscard]] std::string netPremise(int cell, int number,
                                         const std::vector<std::pair<int, int>>& placements) const;
    // "R1C1" or "R1C1 or R1C2": the places of a chain node.
    [[nodiscard]] std::string nodePlaces(const ChainNode& node) const;
    // "If a is not 5, b is 5, so c is not 5, so c is 2": every link of the chain.
    [[nodiscard]] std::string chainLinks(const std::vector<ChainNode>& nodes) const;
    // "a cannot be 5 and b cannot be 7".
    [[nodiscard]] std::string eliminations(const std::vector<std::pair<int, int>>& list) const;
    // What a chain told link by link proves, after its last link.
    [[nodiscard]] std::string chainEnd(const PuzzleFinding& step,
                                       const std::vector<HintChain::Link>& links) const;
    // The unit holding every cell, -1 when none does.
    [[nodiscard]] int commonUnit(const std::vector<int>& list) const;

    const SudokuShape& shape_;
    Lookup lookup_;
};

/*
 * Turns steps, chain links and wrong entries into sentences. Phrases are patterns fetched by key,
 * and text() is the path they take: it fills the pattern, then adjusts English articles and Korean
 * particles. Small builders name numbers, cells, units and lists; look(), explain(), mistake() and
 * secondRung() put the names into whole texts, the last one splitting a long chain into a text per
 * link. Arguments are filled in by position, so their order here and in the patterns has to change
 * together.
 */
#include "core/HintWording.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <functional>

#include "core/CandidateBits.h"
#include "core/KoreanParticles.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "core/TechniqueTable.h"

namespace {

using CandidateBits::bitOf;
using CandidateBits::lowestNumber;

// "x_wing": the technique's part of its text keys.
std::string keyPart(PuzzleTechnique technique) { return TechniqueTable::row(technique).key; }

}  // namespace

// An empty lookup is allowed: text() then formats the key itself, and articles() leaves the result
// alone.
HintWording::HintWording(int mode, Lookup lookup)
    : shape_(SudokuShape::forMode(mode)), lookup_(std::move(lookup)) {}

// Fills each %s with the next argument and turns %% into a single percent sign; a % before
// anything else stays. A %s without an argument left becomes nothing, and surplus arguments are
// dropped. Inserted text is not scanned again, so a % inside an argument survives. For example
// "%s: 5%%" with "x" gives "x: 5%".
std::string HintWording::format(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            if (next < args.size()) {
                out += args[next];
            }
            ++next;
            ++i;
        } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// The filling comes first, since articles and particles depend on the words put in. Texts are
// often arguments of other texts, so a phrase can pass through here more than once.
std::string HintWording::text(const std::string& key, const std::vector<std::string>& args) const {
    return KoreanParticles::attach(articles(format(lookup_ ? lookup_(key) : key, args)));
}

std::string HintWording::articles(std::string said) const {
    // "hint_an_before": the numbers that take "an" rather than "a" ("8 11 18 A" in English).
    if (!lookup_) {
        return said;
    }
    const std::string list = lookup_("hint_an_before");
    // With any of these values there is no list to apply, and the text stays as it is. The last
    // one covers a lookup that hands back the key.
    if (list.empty() || list == "-" || list.find('<') != std::string::npos ||
        list == "hint_an_before") {
        return said;
    }
    std::vector<std::string> words;
    for (size_t at = 0; at < list.size();) {
        // find() gives npos after the last word, and min() turns that into the length. The test
        // for end > at skips the empty words that double spaces would make.
        const size_t end = std::min(list.find(' ', at), list.size());
        if (end > at) {
            words.push_back(list.substr(at, end - at));
        }
        at = end + 1;
    }
    // The cast matters for bytes above 127, as in UTF-8 text: passing isalnum a negative value is
    // undefined.
    auto wordChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
    // Looks for an a or A that stands alone before a space. With 8 in the list "a 8" becomes "an
    // 8", while "a 80" stays, because a word character follows the 8. A letter or digit before the
    // a means it ends a longer word.
    for (size_t i = 0; i + 2 < said.size(); ++i) {
        if ((said[i] != 'a' && said[i] != 'A') || said[i + 1] != ' ' ||
            (i > 0 && wordChar(said[i - 1]))) {
            continue;
        }
        for (const std::string& w : words) {
            const size_t end = i + 2 + w.size();
            if (said.compare(i + 2, w.size(), w) == 0 &&
                (end >= said.size() || !wordChar(said[end]))) {
                // The a is then followed by n and no longer by a space, so a second pass over the
                // same phrase does not add another n.
                said.insert(i + 1, "n");
                break;
            }
        }
    }
    return said;
}

std::string HintWording::number(int k) const { return SudokuUtils::convertSudokuNumToStr(k); }

// Units are numbered straight through: n rows, n columns, n boxes. On side 9 unit 12 gives 12 / 9
// = 1, a column, and 12 % 9 + 1 = 4, so column 4. Anything out of range gives an empty name, which
// callers count on when they pass -1 for a unit the step lacks.
std::string HintWording::unitName(int unit) const {
    const int n = shape_.getSide();
    if (unit < 0 || unit >= 3 * n) {
        return {};
    }
    static const char* const keys[] = {"hint_row", "hint_col", "hint_box"};
    return text(keys[unit / n], {std::to_string(unit % n + 1)});
}

// The row comes first and then the column, both counted from 1. As with units, -1 gives an empty
// name.
std::string HintWording::cellName(int cell) const {
    if (cell < 0 || cell >= shape_.getCellCount()) {
        return {};
    }
    return text("hint_cell", {std::to_string(shape_.getCellY(cell) + 1),
                              std::to_string(shape_.getCellX(cell) + 1)});
}

// last is the text key of the joiner before the final item, such as "hint_list_or". Three items
// get the separator once and then last; two items get last alone; a single item stands as it is,
// and an empty list gives an empty text.
std::string HintWording::list(const std::vector<std::string>& items, const char* last) const {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            out += text(i + 1 == items.size() ? last : "hint_list_sep");
        }
        out += items[i];
    }
    return out;
}

std::string HintWording::cells(const std::vector<int>& list) const {
    std::vector<std::string> names;
    for (int c : list) {
        names.push_back(cellName(c));
    }
    // The parameter hides the method of the same name, hence this->.
    return this->list(names);
}

std::string HintWording::units(const std::vector<int>& list) const {
    std::vector<std::string> names;
    for (int u : list) {
        names.push_back(unitName(u));
    }
    return this->list(names);
}

// Bit k-1 stands for number k, so the names come out in rising order: a mask of binary 1001 gives
// 1 and 4. An empty mask gives an empty text.
std::string HintWording::numbers(unsigned mask, const char* last) const {
    std::vector<std::string> names;
    for (; mask != 0; mask &= mask - 1) {
        names.push_back(number(std::countr_zero(mask) + 1));
    }
    return list(names, last);
}

std::string HintWording::techniqueName(PuzzleTechnique technique) const {
    return text("tech_" + keyPart(technique));
}

// Tries row, column and box in that order and returns the first unit that holds all the cells, so
// two cells sharing both a row and a box give the row. Without cells or a shared unit the result
// is -1, which unitName() turns into an empty name.
int HintWording::commonUnit(const std::vector<int>& list) const {
    if (list.empty()) {
        return -1;
    }
    for (int kind = 0; kind < 3; ++kind) {
        const auto k = static_cast<SudokuShape::UnitKind>(kind);
        const int unit = shape_.getCellUnit(list[0], k);
        if (std::all_of(list.begin(), list.end(),
                        [&](int c) { return shape_.getCellUnit(c, k) == unit; })) {
            return unit;
        }
    }
    return -1;
}

// The technique's table row supplies the pattern key, and each case supplies the arguments in the
// order that pattern expects. Some cases fall back to an empty name when a part is absent. Others
// need the step to be complete: a W-wing needs two cells, a rectangle of the later types four, and
// a skyscraper or kite three units.
std::string HintWording::look(const PuzzleFinding& step) const {
    const std::string key = TechniqueTable::row(step.technique).look;
    const std::string num = number(step.number);
    switch (step.technique) {
        case PuzzleTechnique::POINTING:
        case PuzzleTechnique::CLAIMING:
            return text(key, {unitName(step.units.empty() ? -1 : step.units[0]), num});
        // Singles: the region only, neither the cell nor the number.
        case PuzzleTechnique::HIDDEN_SINGLE:
            return text(key, {unitName(step.units.empty() ? -1 : step.units[0])});
        case PuzzleTechnique::NAKED_SINGLE:
            return text(
                key, {unitName(step.cells.empty()
                                   ? -1
                                   : shape_.getCellUnit(step.cells[0], SudokuShape::UNIT_GROUP))});
        case PuzzleTechnique::NAKED_PAIR:
        case PuzzleTechnique::HIDDEN_PAIR:
        case PuzzleTechnique::NAKED_TRIPLE:
        case PuzzleTechnique::HIDDEN_TRIPLE:
        case PuzzleTechnique::NAKED_QUAD:
        case PuzzleTechnique::HIDDEN_QUAD:
            return text(key, {unitName(step.units.empty() ? -1 : step.units[0])});
        case PuzzleTechnique::SKYSCRAPER:
        case PuzzleTechnique::TWO_STRING_KITE:
            return text(key, {unitName(step.units.at(0)), unitName(step.units.at(1)), num,
                              unitName(step.units.at(2))});
        case PuzzleTechnique::BUG_PLUS_ONE:
            return text(key);
        case PuzzleTechnique::SIMPLE_COLOURING:
            return text(key, {num});
        case PuzzleTechnique::X_WING:
        case PuzzleTechnique::SWORDFISH:
        case PuzzleTechnique::JELLYFISH:
        case PuzzleTechnique::FINNED_X_WING:
        case PuzzleTechnique::FINNED_SWORDFISH:
        case PuzzleTechnique::FINNED_JELLYFISH: {
            // A fish keeps its lines in two equal halves of units, and this rung names the first
            // half. With four units those are units 0 and 1.
            const std::vector<int> bases(
                step.units.begin(),
                step.units.begin() + static_cast<std::ptrdiff_t>(step.units.size() / 2));
            return text(key, {units(bases), num});
        }
        case PuzzleTechnique::W_WING:
            return text(key, {cells({step.cells.begin(), step.cells.begin() + 2})});
        case PuzzleTechnique::X_CHAIN:
            return text(key, {num});
        case PuzzleTechnique::XY_CHAIN:
            return text(key, {cellName(step.cells.empty() ? -1 : step.cells[0])});
        case PuzzleTechnique::GROUPED_X_CHAIN:
            return text(key, {num});
        case PuzzleTechnique::AIC:
            return text(key, {nodePlaces(step.nodes.at(0)), nodePlaces(step.nodes.back())});
        case PuzzleTechnique::ALS_XZ:
        case PuzzleTechnique::ALS_XY_WING: {
            std::vector<std::string> args;
            for (const ChainNode& set : step.nodes) {
                args.push_back(cells(set.cells));
            }
            return text(key, args);
        }
        case PuzzleTechnique::FORCING_NET:
            return text(key, {cellName(step.cells.at(0)), num});
        case PuzzleTechnique::FORCING_CHAIN: {
            // The step's data picks the wording here, not the table's key. A hole means a single
            // try that fails. Otherwise the keys are the alternatives: the numbers of one cell, or
            // the places of one number in a unit.
            std::vector<int> premise;
            for (const auto& k : step.keys) {
                premise.push_back(k.first);
            }
            // With no keys all_of is true without calling the lambda, so front() is not reached on
            // an empty vector.
            const bool oneCell = std::all_of(premise.begin(), premise.end(),
                                             [&](int c) { return c == premise.front(); });
            if (step.holeCell >= 0 || step.holeUnit >= 0) {
                // One try that fails: say which.
                return text("hint_look_forcing_suppose",
                            {cellName(step.cells.at(0)), number(step.number)});
            }
            if (oneCell || step.keys.empty()) {
                return text("hint_look_forcing_cell", {cellName(step.cells.at(0))});
            }
            return text("hint_look_forcing_unit",
                        {number(step.keys[0].second), unitName(commonUnit(premise))});
        }
        case PuzzleTechnique::XY_WING:
        case PuzzleTechnique::XYZ_WING:
        case PuzzleTechnique::UNIQUE_RECTANGLE:
            return text(key, {cells(step.cells)});
        case PuzzleTechnique::UNIQUE_RECTANGLE_2:
        case PuzzleTechnique::UNIQUE_RECTANGLE_3:
        case PuzzleTechnique::UNIQUE_RECTANGLE_4:
        case PuzzleTechnique::HIDDEN_RECTANGLE:
            return text(key, {cells({step.cells.begin(), step.cells.begin() + 4})});
        case PuzzleTechnique::SUE_DE_COQ:
            return text(key, {unitName(step.units.at(0)), unitName(step.units.at(1))});
    }
    return {};
}

// Joins what follows from a premise into one sentence: three clauses become first,
// "hint_then_sep", second, "hint_then_last", third. The premise's own placement must not be among
// the placements, or it would be said twice. Pairs with a negative cell are skipped. The hole adds
// the closing clause, a unit before a cell, and with both negative the sentence ends at the last
// placement.
std::string HintWording::chainSentence(const std::string& premise,
                                       const std::vector<std::pair<int, int>>& placements,
                                       int holeCell, int holeUnit, int holeNumber) const {
    std::vector<std::string> clauses;
    for (const auto& [cell, k] : placements) {
        if (cell >= 0) {
            clauses.push_back(text("hint_would_be", {cellName(cell), number(k)}));
        }
    }
    if (holeUnit >= 0) {
        clauses.push_back(text("hint_no_place", {unitName(holeUnit), number(holeNumber)}));
    } else if (holeCell >= 0) {
        clauses.push_back(text("hint_no_number", {cellName(holeCell)}));
    }
    std::string joined;
    for (size_t i = 0; i < clauses.size(); ++i) {
        if (i > 0) {
            joined += text(i + 1 == clauses.size() ? "hint_then_last" : "hint_then_sep");
        }
        joined += clauses[i];
    }
    return text("hint_chain_sentence", {premise, joined});
}

// Tells either of two arguments. With a hole, one supposition runs into a contradiction and the
// cell cannot be that number. Without one, every alternative in keys leads to the same target.
std::string HintWording::explainForcing(const PuzzleFinding& step) const {
    if (step.holeCell >= 0 || step.holeUnit >= 0) {
        const int cell = step.cells.at(0);
        std::vector<std::pair<int, int>> placements;
        // chain[0] is the supposition itself and goes into the premise instead.
        for (size_t i = 1; i < step.chain.size(); ++i) {
            placements.push_back(step.chain[i]);
        }
        return chainSentence(text("hint_if_cell", {cellName(cell), number(step.number)}),
                             placements, step.holeCell, step.holeUnit, step.holeNumber) +
               "\n" + text("hint_so_not", {cellName(cell), number(step.number)});
    }
    const bool place = step.placement.first >= 0;
    // Without a placement the first elimination speaks for the step, so there has to be one; at(0)
    // throws otherwise.
    const std::pair<int, int> target = place ? step.placement : step.eliminations.at(0);
    std::vector<int> premise;
    unsigned options = 0;
    for (const auto& [cell, k] : step.keys) {
        premise.push_back(cell);
        options |= bitOf(k);
    }
    // Alternatives in one cell are told by their numbers, such as 2 or 5 from options.
    // Alternatives in several cells share one number, which is taken from the first key.
    if (std::all_of(premise.begin(), premise.end(), [&](int c) { return c == premise.at(0); })) {
        return text(place ? "hint_why_forcing_cell" : "hint_why_forcing_cell_not",
                    {cellName(premise.at(0)), numbers(options, "hint_list_or"),
                     cellName(target.first), number(target.second)});
    }
    return text(place ? "hint_why_forcing_unit" : "hint_why_forcing_unit_not",
                {number(step.keys.at(0).second), unitName(commonUnit(premise)),
                 cellName(target.first), number(target.second)});
}

std::string HintWording::explainNet(const PuzzleFinding& step) const {
    // The chain holds the try's placements, then each branch's, split by (-1, 0); a branch
    // whose hole is (-1, -1, n) is followed by the n branches of its own split.
    std::vector<std::vector<std::pair<int, int>>> parts(1);
    // A chain of (4,1) (9,2) (-1,0) (12,3) (-1,0) (12,4) gives three parts, with 2, 1 and 1 pairs:
    // the try on cell 4 and two branches on cell 12.
    for (const auto& link : step.chain) {
        if (link.first < 0) {
            parts.emplace_back();
        } else {
            parts.back().push_back(link);
        }
    }
    // parts[0] is the try, which has no hole of its own, so holes[i - 1] belongs to parts[i] from
    // here on. A split needs at least two branches, and front() below needs each of them to hold a
    // pair. A step that does not fit gives an empty text.
    if (parts.size() < 3 || parts.size() != step.holes.size() + 1 ||
        std::any_of(parts.begin() + 1, parts.end(), [](const auto& p) { return p.empty(); })) {
        return {};
    }
    const int cell = step.cells.at(0);
    std::string out = netPremise(cell, step.number, parts[0]);
    // How many parts the branch at parts[i] covers, with the splits nested in it.
    auto span = [&](size_t i) {
        // skip grows while the loop runs, so children with splits of their own are counted too. A
        // plain branch gives 1; a branch with hole (-1, -1, 2) and two plain children gives 3.
        size_t skip = 1;
        for (size_t j = i; j < i + skip && j < parts.size(); ++j) {
            const auto& h = step.holes[j - 1];
            if (h[0] < 0 && h[1] < 0) {
                skip += static_cast<size_t>(std::max(h[2], 0));
            }
        }
        return skip;
    };
    // Shared cursor over parts. Each branch told moves it on by one and a nested split moves it
    // past its own children, so after a nested call it stands at the next sibling.
    size_t next = 1;
    // The tries of one split from parts[next], each told whole; false when they run out.
    std::function<bool(size_t)> split = [&](size_t count) {
        if (count < 2 || next + count > parts.size()) {
            return false;
        }
        // Looks ahead to where each sibling starts, jumping over nested parts with span(), because
        // the sentence naming the choice comes before its branches are told.
        std::vector<std::pair<int, int>> starts;
        for (size_t i = next, b = 0; b < count && i < parts.size(); ++b) {
            starts.push_back(parts[i].front());
            i += span(i);
        }
        out += '\n';
        out += netSplit(starts);
        for (size_t b = 0; b < count; ++b) {
            if (next >= parts.size()) {
                return false;
            }
            const auto [start, k] = parts[next].front();
            const auto hole = step.holes[next - 1];
            out += '\n';
            // Such a branch has no contradiction of its own; it fails because all tries of its
            // split fail. So it is told as a premise, then the nested split, then the conclusion
            // that its start cannot hold.
            if (hole[0] < 0 && hole[1] < 0) {
                out += netPremise(start, k, parts[next]);
                // Has to come before the nested call, which begins reading at parts[next].
                ++next;
                if (!split(static_cast<size_t>(std::max(hole[2], 0)))) {
                    return false;
                }
                out += '\n';
                out += text("hint_so_not", {cellName(start), number(k)});
                continue;
            }
            // The first pair is left out of the placements, as the premise has already said it.
            out += chainSentence(text("hint_if_cell", {cellName(start), number(k)}),
                                 {parts[next].begin() + 1, parts[next].end()}, hole[0], hole[1],
                                 hole[2]);
            ++next;
        }
        return true;
    };
    // The top split: the branches not nested in another.
    size_t top = 0;
    // top counts the jumps. With branches 1 to 4, where branch 1 covers 2 and 3, i goes from 1 to
    // 4 to 5 and top is 2.
    for (size_t i = 1; i < parts.size(); ++top) {
        i += span(i);
    }
    // A split that broke off, or parts left over, means the holes and the chain disagree. The
    // half-built text is dropped then.
    if (!split(top) || next != parts.size()) {
        return {};
    }
    out += '\n';
    out += text("hint_so_not", {cellName(cell), number(step.number)});
    return out;
}

// Names the choice a split makes. The first two starts tell which sort it is: (10,2) and (10,7)
// share a cell, so the text says cell 10 is 2 or 7, while (10,4) and (13,4) ask where 4 goes in
// the unit both cells share. Fewer than two starts make no choice and give an empty text.
std::string HintWording::netSplit(const std::vector<std::pair<int, int>>& starts) const {
    if (starts.size() < 2) {
        return {};
    }
    std::vector<int> cells;
    unsigned options = 0;
    for (const auto& [c, k] : starts) {
        cells.push_back(c);
        options |= bitOf(k);
    }
    if (cells[0] == cells[1]) {
        return text("hint_net_cell", {cellName(cells[0]), numbers(options, "hint_list_or")});
    }
    const int k = starts[0].second;
    return text("hint_net_unit", {number(k), unitName(commonUnit(cells)), nodePlaces({cells, k})});
}

// placements includes the supposed pair as its first entry, so a size of 1 means nothing follows
// from it and the short form is used. Otherwise the rest is told as a chain without a hole, since
// the contradiction comes later, in the branches.
std::string HintWording::netPremise(int cell, int number,
                                    const std::vector<std::pair<int, int>>& placements) const {
    if (placements.size() <= 1) {
        return text("hint_net_suppose", {cellName(cell), this->number(number)});
    }
    return chainSentence(text("hint_if_cell", {cellName(cell), this->number(number)}),
                         {placements.begin() + 1, placements.end()}, -1, -1, 0);
}

// The board must be the position before the step is applied: the singles read the numbers round
// their cells from it, and SUE_DE_COQ reads candidates. Arguments follow the order of the
// technique's why pattern.
std::string HintWording::explain(const PuzzleFinding& step, const PuzzleGrader& board) const {
    const std::string num = number(step.number);
    const std::string why = TechniqueTable::row(step.technique).why;
    // An index the step does not have gives an empty name instead of a read past the end.
    auto unitAt = [&](size_t i) { return unitName(i < step.units.size() ? step.units[i] : -1); };
    auto cellAt = [&](size_t i) { return cellName(i < step.cells.size() ? step.cells[i] : -1); };
    unsigned keyNumbers = 0;
    for (const auto& k : step.keys) {
        keyNumbers |= bitOf(k.second);
    }
    switch (step.technique) {
        case PuzzleTechnique::HIDDEN_SINGLE: {
            // Places of the unit that no number on the board shuts out: earlier steps did.
            std::vector<int> ruled;
            if (!step.units.empty() && !step.cells.empty()) {
                // The same test as in HintLadder::setUpStep(), so the cells named here are the
                // ones marked on the board. Change both together.
                for (int c : shape_.getUnitCells(step.units[0])) {
                    if (c != step.cells[0] && board.getValue(c) == 0 &&
                        std::none_of(shape_.getPeers(c).begin(), shape_.getPeers(c).end(),
                                     [&](int p) { return board.getValue(p) == step.number; })) {
                        ruled.push_back(c);
                    }
                }
            }
            if (!ruled.empty()) {
                return text("hint_why_hidden_single_ruled", {unitAt(0), num, cells(ruled)});
            }
            return text(why, {unitAt(0), num});
        }
        case PuzzleTechnique::NAKED_SINGLE: {
            // With six numbers, 1, 2, 3 and 5 held and 6 to place, binary 111111 less 010111 less
            // 100000 leaves 001000. So 4 is named as taken away by earlier steps, and the longer
            // pattern is used.
            unsigned held = 0;
            for (int p : shape_.getPeers(step.cells.at(0))) {
                if (board.getValue(p) != 0) {
                    held |= bitOf(board.getValue(p));
                }
            }
            // What the units do not explain, earlier steps took away.
            const unsigned ruled =
                static_cast<unsigned>(shape_.getFullMask()) & ~held & ~bitOf(step.number);
            if (ruled != 0) {
                return text("hint_why_naked_single_ruled",
                            {cellAt(0), numbers(held), numbers(ruled), num});
            }
            return text(why, {cellAt(0), numbers(held), num});
        }
        case PuzzleTechnique::POINTING:
        case PuzzleTechnique::CLAIMING:
            // Patterns have no numbered places, so a name that occurs twice in the sentence is
            // passed twice. The repeated arguments in the cases below have the same reason.
            return text(why, {unitAt(0), num, unitAt(1), unitAt(1)});
        case PuzzleTechnique::NAKED_PAIR:
        case PuzzleTechnique::NAKED_TRIPLE:
        case PuzzleTechnique::NAKED_QUAD:
            return text(why, {cells(step.cells), numbers(keyNumbers), unitAt(0)});
        case PuzzleTechnique::HIDDEN_PAIR:
        case PuzzleTechnique::HIDDEN_TRIPLE:
        case PuzzleTechnique::HIDDEN_QUAD:
            return text(why, {unitAt(0), numbers(keyNumbers), cells(step.cells)});
        case PuzzleTechnique::X_WING:
        case PuzzleTechnique::SWORDFISH:
        case PuzzleTechnique::JELLYFISH: {
            const auto half = static_cast<std::ptrdiff_t>(step.units.size() / 2);
            return text(why, {units({step.units.begin(), step.units.begin() + half}), num,
                              units({step.units.begin() + half, step.units.end()}), num});
        }
        case PuzzleTechnique::SKYSCRAPER:
        case PuzzleTechnique::TWO_STRING_KITE:
            return text(why, {num, unitAt(0), unitAt(1), unitAt(2), cellAt(0), cellAt(3), num,
                              eliminations(step.eliminations)});
        case PuzzleTechnique::FINNED_X_WING:
        case PuzzleTechnique::FINNED_SWORDFISH:
        case PuzzleTechnique::FINNED_JELLYFISH: {
            const auto half = static_cast<std::ptrdiff_t>(step.units.size() / 2);
            std::vector<int> fin;
            // In a finned fish links holds the fin's cells, which the text names apart from both
            // halves of units.
            for (const auto& l : step.links) {
                fin.push_back(l.first);
            }
            return text(why, {units({step.units.begin(), step.units.begin() + half}), num,
                              units({step.units.begin() + half, step.units.end()}), cells(fin),
                              eliminations(step.eliminations)});
        }
        case PuzzleTechnique::BUG_PLUS_ONE:
            return text(why, {cellAt(0), cellAt(0), num, cellAt(0), num});
        case PuzzleTechnique::SIMPLE_COLOURING: {
            // keys holds one colour and links the other. A holeCell marks the case where a colour
            // contradicts itself, and the fourth argument then repeats the whole colour that cell
            // belongs to.
            std::vector<int> first;
            std::vector<int> second;
            for (const auto& k : step.keys) {
                first.push_back(k.first);
            }
            for (const auto& l : step.links) {
                second.push_back(l.first);
            }
            if (step.holeCell >= 0) {
                const bool inFirst =
                    std::find(first.begin(), first.end(), step.holeCell) != first.end();
                return text(
                    "hint_why_simple_colouring_wrap",
                    {num, cells(first), cells(second), cells(inFirst ? first : second), num});
            }
            return text(why, {num, cells(first), cells(second), eliminations(step.eliminations)});
        }
        case PuzzleTechnique::XY_WING:
            return text(why, {cellAt(0), cellAt(1), cellAt(2), num, num});
        case PuzzleTechnique::XYZ_WING:
            return text(why, {cellAt(0), cellAt(1), cellAt(2), num, num});
        case PuzzleTechnique::W_WING: {
            // The pair is named with the lower number first, whichever of the two is x. With x 7
            // and step.number 3 the text gets 3 and 7, then 7 alone for x.
            const int x = step.keys.empty() ? 0 : step.keys[0].second;
            const int lo = std::min(x, step.number);
            const int hi = std::max(x, step.number);
            return text(why, {cellAt(0), cellAt(1), number(lo), number(hi), number(x), unitAt(0),
                              num, num});
        }
        case PuzzleTechnique::UNIQUE_RECTANGLE: {
            // This type has its two numbers in the eliminations. If they are 3 and 8, bits 2 and 7
            // are set: the count of trailing zeros plus 1 gives 3, and 32 less the 24 leading
            // zeros gives 8.
            unsigned pair = 0;
            for (const auto& e : step.eliminations) {
                pair |= bitOf(e.second);
            }
            const int a = std::countr_zero(pair) + 1;
            const int b = 32 - std::countl_zero(pair);
            return text(why,
                        {cells(step.cells), number(a), number(b), cellAt(3), number(a), number(b)});
        }
        case PuzzleTechnique::UNIQUE_RECTANGLE_2:
        case PuzzleTechnique::UNIQUE_RECTANGLE_3:
        case PuzzleTechnique::UNIQUE_RECTANGLE_4:
        case PuzzleTechnique::HIDDEN_RECTANGLE: {
            // The first four cells are the rectangle's corners; a type 3 step appends the cells of
            // its subset after them.
            const std::string corners = cells({step.cells.begin(), step.cells.begin() + 4});
            const std::string a = number(std::countr_zero(keyNumbers) + 1);
            const std::string b = number(32 - std::countl_zero(keyNumbers));
            // Type 3 steps name no single number.
            const unsigned rest = step.number > 0 ? keyNumbers & ~bitOf(step.number) : 0u;
            // The number of the rectangle's pair that the step does not name: with keys of 2 and 6
            // and step.number 6 this is 2. When nothing is left the name stays empty.
            const std::string other = rest != 0 ? number(lowestNumber(rest)) : std::string();
            if (step.technique == PuzzleTechnique::UNIQUE_RECTANGLE_2) {
                return text(why, {corners, a, b, cellAt(2), cellAt(3), num,
                                  eliminations(step.eliminations)});
            }
            if (step.technique == PuzzleTechnique::UNIQUE_RECTANGLE_4) {
                return text(why, {corners, a, b, unitAt(0), num, cellAt(2), cellAt(3), num, other});
            }
            if (step.technique == PuzzleTechnique::HIDDEN_RECTANGLE) {
                return text(why, {cellAt(3), other, cellAt(1), num, unitAt(0), cellAt(2), unitAt(1),
                                  cellAt(0), other, corners, a, b, cellAt(3), other});
            }
            // Type 3: the roof's other numbers, then the subset's cells and all their numbers.
            unsigned extra = 0;
            unsigned held = 0;
            // Links in corner cells 2 and 3 go to extra, the others to held. With 4 and 5 in the
            // corners and 4 and 9 elsewhere, the text gets 4 or 5 first and then 4, 5 and 9 for
            // the whole subset.
            for (const auto& [c, k] : step.links) {
                (c == step.cells[2] || c == step.cells[3] ? extra : held) |= bitOf(k);
            }
            return text(why, {corners, a, b, cellAt(2), cellAt(3), numbers(extra, "hint_list_or"),
                              cells({step.cells.begin() + 4, step.cells.end()}),
                              numbers(extra | held), unitAt(0), eliminations(step.eliminations)});
        }
        case PuzzleTechnique::SUE_DE_COQ: {
            auto held = [&](const ChainNode& set) {
                unsigned m = 0;
                for (int c : set.cells) {
                    m |= static_cast<unsigned>(board.getCandidates(c));
                }
                return m;
            };
            // The order of the nodes carries their meaning: the shared cells, then the line's set,
            // then the box's. Each set's numbers are the union of its cells' candidates on the
            // board.
            const ChainNode& mid = step.nodes.at(0);
            const ChainNode& line = step.nodes.at(1);
            const ChainNode& box = step.nodes.at(2);
            return text(why, {cells(mid.cells), unitAt(0), unitAt(1), numbers(held(mid)),
                              cells(line.cells), numbers(held(line)), cells(box.cells),
                              numbers(held(box)), eliminations(step.eliminations)});
        }
        case PuzzleTechnique::X_CHAIN:
            // Only the two ends of the chain are named. Without cells, size() - 1 wraps to a huge
            // index, which cellAt() answers with an empty name.
            return text(why, {num, cellAt(0), cellAt(step.cells.size() - 1), num, num});
        case PuzzleTechnique::XY_CHAIN:
            return text(why, {cellAt(0), num, cellAt(step.cells.size() - 1), num, num});
        case PuzzleTechnique::GROUPED_X_CHAIN:
        case PuzzleTechnique::AIC: {
            const ChainNode& first = step.nodes.at(0);
            const ChainNode& last = step.nodes.back();
            return text(why, {chainLinks(step.nodes),
                              text("hint_node_is", {nodePlaces(first), number(first.number)}),
                              text("hint_node_is", {nodePlaces(last), number(last.number)}),
                              eliminations(step.eliminations)});
        }
        case PuzzleTechnique::ALS_XZ:
        case PuzzleTechnique::ALS_XY_WING: {
            std::vector<std::string> args;
            for (const ChainNode& set : step.nodes) {
                // The set's numbers as found (keys and links hold all its candidates).
                unsigned held = 0;
                for (const auto* marks : {&step.keys, &step.links}) {
                    for (const auto& [c, k] : *marks) {
                        if (std::find(set.cells.begin(), set.cells.end(), c) != set.cells.end()) {
                            held |= bitOf(k);
                        }
                    }
                }
                args.push_back(cells(set.cells));
                args.push_back(numbers(held));
            }
            // Each set has added two arguments, its cells and its numbers. Two sets then get one
            // linking number, three sets get three numbers, and both end with the struck number
            // and the eliminations: 4 + 1 + 2 = 7 arguments or 6 + 3 + 2 = 11.
            if (step.nodes.size() == 2) {
                args.push_back(number(step.nodes[0].number));
            } else {
                args.insert(args.end(), {num, number(step.nodes.at(0).number),
                                         number(step.nodes.at(1).number)});
            }
            args.push_back(num);
            args.push_back(eliminations(step.eliminations));
            return text(why, args);
        }
        case PuzzleTechnique::FORCING_CHAIN:
            return explainForcing(step);
        case PuzzleTechnique::FORCING_NET:
            return explainNet(step);
    }
    return {};
}

// Gives one text for a short chain and otherwise one for each link. The limit is compared just as
// in HintLadder::walkLength(), so the number of texts equals the number of presses. The result is
// not empty in either case.
std::vector<std::string> HintWording::secondRung(const PuzzleFinding& step,
                                                 const PuzzleGrader& board) const {
    const std::vector<HintChain::Link> links = HintChain::links(step, shape_);
    if (links.size() <= WALK_LINKS) {
        return {explain(step, board)};
    }
    std::vector<std::string> out;
    const std::string total = std::to_string(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        out.push_back(text("hint_walk_step", {std::to_string(i + 1), total, link(links[i])}));
    }
    if (step.technique == PuzzleTechnique::FORCING_NET) {
        // Each branch after the try ends where it runs out: said after its last link.
        size_t told = 0;
        // told counts the links passed so far, so out[told - 1] is the text that ends the current
        // branch. part counts the separators met, and inPart the pairs read since the last one.
        size_t part = 0;
        size_t inPart = 0;
        // Where each part starts, for a branch that ends in a split of its own.
        std::vector<std::pair<int, int>> firsts;
        bool fresh = true;
        // firsts[0] belongs to the try, so branch b, counted as in holes, starts at firsts[b + 1].
        for (const auto& link : step.chain) {
            if (link.first < 0) {
                fresh = true;
            } else if (fresh) {
                firsts.push_back(link);
                fresh = false;
            }
        }
        // The same count as in explainNet(), but indexed by branch as in holes, which is one less
        // than the index of the part.
        auto span = [&](size_t branch) {
            size_t skip = 1;
            for (size_t j = branch; j < branch + skip && j < step.holes.size(); ++j) {
                const auto& h = step.holes[j];
                if (h[0] < 0 && h[1] < 0) {
                    skip += static_cast<size_t>(std::max(h[2], 0));
                }
            }
            return skip;
        };
        // Adds to the last link told how the branch ended: the unit or cell that ran out, or,
        // where the branch splits again, the choice that follows.
        auto hole = [&](size_t branch) {
            if (branch >= step.holes.size() || told == 0) {
                return;
            }
            const auto& [cell, unit, k] = step.holes[branch];
            if (cell < 0 && unit < 0) {
                std::vector<std::pair<int, int>> starts;
                for (size_t b = branch + 1, n = 0;
                     n < static_cast<size_t>(std::max(k, 0)) && b + 1 < firsts.size(); ++n) {
                    starts.push_back(firsts[b + 1]);
                    b += span(b);
                }
                out[told - 1] += "\n" + netSplit(starts);
                return;
            }
            out[told - 1] +=
                "\n" + text("hint_walk_hole",
                            {unit >= 0 ? text("hint_no_place", {unitName(unit), number(k)})
                                       : text("hint_no_number", {cellName(cell)})});
        };
        // The first pair of a part is its premise and makes no link, so inPart is tested before it
        // is raised. With parts of 3 and 2 pairs told reaches 2 and then 3. This count has to
        // agree with the links HintChain::links() makes for the same chain.
        for (const auto& [cell, k] : step.chain) {
            if (cell < 0) {
                // A separator closes the part before it. Part 0 is the try and has no hole, so the
                // first separator adds nothing.
                if (part > 0) {
                    hole(part - 1);
                }
                ++part;
                inPart = 0;
            } else if (inPart++ > 0) {
                ++told;
            }
        }
        // No separator follows the last branch, so its ending is added here.
        if (part > 0) {
            hole(part - 1);
        }
    }
    // The conclusion goes onto the last link's text and does not cost another press.
    out.back() += "\n" + chainEnd(step, links);
    return out;
}

std::string HintWording::candidates(int cell, unsigned mask) const {
    return text("hint_notes_candidates", {cellName(cell), numbers(mask)});
}

// A node of several cells is told as this cell or that one, through nodePlaces().
std::string HintWording::link(const HintChain::Link& link) const {
    const std::string from = nodePlaces(link.from);
    const std::string to = nodePlaces(link.to);
    const char* key = link.kind == HintChain::Kind::STRONG ? "hint_link_strong"
                      : link.kind == HintChain::Kind::WEAK ? "hint_link_weak"
                                                           : "hint_link_then";
    return text(key, {from, number(link.from.number), to, number(link.to.number)});
}

// The closing words depend on what the chain proves. A net refutes its try; a chain of strong and
// weak links names its two ends and what they strike out; a forcing chain either names the hole
// its trial ran into or gives the full explanation. links must not be empty for front() and
// back(), which holds because secondRung() calls this for long chains only.
std::string HintWording::chainEnd(const PuzzleFinding& step,
                                  const std::vector<HintChain::Link>& links) const {
    if (step.technique == PuzzleTechnique::FORCING_NET) {
        return text("hint_so_not",
                    {cellName(step.cells.empty() ? -1 : step.cells[0]), number(step.number)});
    }
    if (step.technique != PuzzleTechnique::FORCING_CHAIN) {
        const ChainNode& first = links.front().from;
        const ChainNode& last = links.back().to;
        return text("hint_walk_end",
                    {text("hint_node_is", {nodePlaces(first), number(first.number)}),
                     text("hint_node_is", {nodePlaces(last), number(last.number)}),
                     eliminations(step.eliminations)});
    }
    if (step.holeCell < 0 && step.holeUnit < 0) {
        return explainForcing(step);
    }
    const std::string hole =
        step.holeUnit >= 0
            ? text("hint_no_place", {unitName(step.holeUnit), number(step.holeNumber)})
            : text("hint_no_number", {cellName(step.holeCell)});
    return text("hint_walk_end_trial",
                {hole, cellName(step.cells.empty() ? -1 : step.cells[0]), number(step.number)});
}

// Joined with "or", since a group of cells says its number is in one of them, not in each.
std::string HintWording::nodePlaces(const ChainNode& node) const {
    std::vector<std::string> names;
    for (int c : node.cells) {
        names.push_back(cellName(c));
    }
    return list(names, "hint_list_or");
}

// Nodes alternate between not holding and holding their number. Four nodes read: if the first is
// not, then the second is, so the third is not, so the fourth is. That is why the parity of i
// picks the node's wording and its position picks the joining word.
std::string HintWording::chainLinks(const std::vector<ChainNode>& nodes) const {
    std::string out;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const std::string said = text(i % 2 == 0 ? "hint_node_not" : "hint_node_is",
                                      {nodePlaces(nodes[i]), number(nodes[i].number)});
        out += text(i == 0   ? "hint_chain_if"
                    : i == 1 ? "hint_chain_then"
                             : "hint_chain_so",
                    {said});
    }
    return out;
}

// Each pair becomes a clause of its own, even when several share a cell or a number.
std::string HintWording::eliminations(const std::vector<std::pair<int, int>>& list) const {
    std::vector<std::string> clauses;
    for (const auto& [cell, k] : list) {
        clauses.push_back(text("hint_cannot_be", {cellName(cell), number(k)}));
    }
    return this->list(clauses);
}

// Notes are dealt with first, and a note that clashes before one that is missing. For a number, a
// clash in a unit is preferred to a chain as the simpler reason. With neither, the text just says
// that the number is wrong.
std::string HintWording::mistake(const EntryProblem& problem) const {
    if (problem.isNote && problem.clashCell >= 0) {
        return text("hint_note_held", {cellName(problem.cell), number(problem.number),
                                       unitName(problem.clashUnit), number(problem.number)});
    }
    if (problem.isNote) {
        return text("hint_notes_wrong", {cellName(problem.cell)});
    }
    std::string out = text("hint_wrong", {number(problem.number)});
    if (problem.clashCell >= 0) {
        out += '\n';
        out += text("hint_wrong_clash", {number(problem.number), unitName(problem.clashUnit)});
    } else if (!problem.chain.empty()) {
        // The chain is not empty in this branch, so begin() + 1 is valid. Its first entry is the
        // wrong number, which the premise names.
        const std::vector<std::pair<int, int>> placements(problem.chain.begin() + 1,
                                                          problem.chain.end());
        out += '\n';
        out += chainSentence(text("hint_with_here", {number(problem.number)}), placements,
                             problem.emptyCell, problem.emptyUnit, problem.emptyNumber);
    }
    return out;
}

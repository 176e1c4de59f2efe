/*
 * Builds the lookup tables of a board geometry: the cells of each unit, the three units of each
 * cell, and each cell's peers. Units are numbered rows first, then lines, then groups, n of each.
 * forMode shares shapes built once, and forGeometry searches those before building a new one.
 * Peers are gathered from the unit tables, so they have to be built last.
 */
#include "core/SudokuShape.h"

#include "core/BoardSize.h"
#include "core/SudokuDefines.h"

namespace {

// Checked at compile time, because the constructor would quietly leave such a size as an empty
// shape.
constexpr bool sizesFit() {
    for (const BoardSize& size : BoardSize::all()) {
        if (size.side > SudokuShape::MAX_SIDE || size.groupWidth * size.groupHeight != size.side) {
            return false;
        }
    }
    return true;
}
static_assert(sizesFit(), "every board size is a valid shape of at most MAX_SIDE");

}  // namespace

const SudokuShape& SudokuShape::forMode(int mode) {
    // One per row of the size table, then the empty shape.
    static const std::array<SudokuShape, SUDOKU_MODE_COUNT + 1> shapes = [] {
        std::array<SudokuShape, SUDOKU_MODE_COUNT + 1> out;
        for (const BoardSize& size : BoardSize::all()) {
            // Indexed by mode, so the order of the table's rows doesn't matter.
            out[size.mode] = SudokuShape(size.side, size.groupWidth, size.groupHeight);
        }
        return out;
    }();
    return BoardSize::find(mode) != nullptr ? shapes[mode] : shapes[SUDOKU_MODE_COUNT];
}

// The result may refer to scratch, so it is good only while scratch lives unchanged; on a match
// scratch stays untouched.
const SudokuShape& SudokuShape::forGeometry(int side, int groupWidth, int groupHeight,
                                            SudokuShape& scratch) {
    for (int mode = 0; mode < SUDOKU_MODE_COUNT; ++mode) {
        const SudokuShape& shape = forMode(mode);
        if (shape.side_ == side && shape.groupWidth_ == groupWidth &&
            shape.groupHeight_ == groupHeight) {
            return shape;
        }
    }
    scratch = SudokuShape(side, groupWidth, groupHeight);
    return scratch;
}

SudokuShape::SudokuShape(int side, int groupWidth, int groupHeight) {
    units_.fill(0);
    cellUnits_.fill(0);
    peers_.fill(0);
    if (side < 1 || side > MAX_SIDE || groupWidth < 1 || groupHeight < 1 ||
        groupWidth * groupHeight != side) {
        return;
    }
    side_ = side;
    groupWidth_ = groupWidth;
    groupHeight_ = groupHeight;
    groupsAcross_ = side / groupWidth;
    groupsDown_ = side / groupHeight;
    // One low bit per number: side 9 gives 511.
    fullMask_ = (1 << side) - 1;

    const int n = side;
    for (int u = 0; u < n; ++u) {
        for (int k = 0; k < n; ++k) {
            const int rowCell = u * n + k;
            const int lineCell = k * n + u;
            // For side 6 with groups 3 wide and 2 high, u = 3 and k = 4 give gx = 3 + 1 = 4 and gy
            // = 2 + 1 = 3, so cell 22.
            const int gx = (u % groupsAcross_) * groupWidth + k % groupWidth;
            const int gy = (u / groupsAcross_) * groupHeight + k / groupWidth;
            const int groupCell = gy * n + gx;
            units_[u * n + k] = static_cast<std::uint8_t>(rowCell);
            units_[(n + u) * n + k] = static_cast<std::uint8_t>(lineCell);
            units_[(2 * n + u) * n + k] = static_cast<std::uint8_t>(groupCell);
            cellUnits_[rowCell * 3 + UNIT_ROW] = static_cast<std::uint8_t>(u);
            cellUnits_[lineCell * 3 + UNIT_LINE] = static_cast<std::uint8_t>(n + u);
            cellUnits_[groupCell * 3 + UNIT_GROUP] = static_cast<std::uint8_t>(2 * n + u);
        }
    }

    // Peers: every other cell of the three units, ascending, without repeats.
    peerCount_ = 3 * (n - 1) - (groupWidth - 1) - (groupHeight - 1);
    for (int cell = 0; cell < n * n; ++cell) {
        std::array<bool, MAX_CELLS> seen{};
        for (int kind = 0; kind < 3; ++kind) {
            for (std::uint8_t other : getUnitCells(cellUnits_[cell * 3 + kind])) {
                if (other != cell) {
                    seen[other] = true;
                }
            }
        }
        int count = 0;
        for (int other = 0; other < n * n; ++other) {
            if (seen[other]) {
                // The stride is MAX_PEERS on every board. Unused slots stay 0, itself a cell
                // index, so reading has to stop at peerCount_.
                peers_[cell * MAX_PEERS + count++] = static_cast<std::uint8_t>(other);
            }
        }
    }
}

// Geometry of a square Sudoku board: side, box shape, and every row, line (column) and group
// (box) as a precomputed list of cell indices, so that solving code never needs the box shape.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class SudokuShape {
public:
    static constexpr int MAX_SIDE = 12;
    static constexpr int MAX_CELLS = MAX_SIDE * MAX_SIDE;
    // Cells sharing a row, line or group with a cell (28 on the 12x12 board).
    static constexpr int MAX_PEERS = 32;

    // Unit kinds, in the order that ties are broken in (row before line before group).
    enum UnitKind { UNIT_ROW = 0, UNIT_LINE = 1, UNIT_GROUP = 2 };

    // The shape of a `SUDOKU_MODE`; a mode with no row in BoardSize gives the empty shape.
    static const SudokuShape& forMode(int mode);

    // The shape for a side and a group width and height: one of the sizes' own when they
    // match, otherwise built into `scratch`. An impossible geometry (group width times height
    // not the side, or side above MAX_SIDE) gives the empty shape.
    static const SudokuShape& forGeometry(int side, int groupWidth, int groupHeight,
                                          SudokuShape& scratch);

    // The empty shape (side 0).
    SudokuShape() {}
    // Builds the shape; leaves it empty when the geometry is impossible.
    SudokuShape(int side, int groupWidth, int groupHeight);

    bool isValid() const { return side_ > 0; }
    int getSide() const { return side_; }
    int getCellCount() const { return side_ * side_; }
    int getGroupWidth() const { return groupWidth_; }
    int getGroupHeight() const { return groupHeight_; }
    int getGroupsAcross() const { return groupsAcross_; }
    int getGroupsDown() const { return groupsDown_; }
    // Bit k-1 set for every number k of the board.
    int getFullMask() const { return fullMask_; }

    int getCellX(int cell) const { return cell % side_; }
    int getCellY(int cell) const { return cell / side_; }
    int getCellIndex(int x, int y) const { return y * side_ + x; }
    int getGroupIndex(int cell) const { return cellUnits_[cell * 3 + UNIT_GROUP] - 2 * side_; }

    // The n cells of row r (left to right), line c (top to bottom) and group g (row-major
    // inside the box).
    std::span<const std::uint8_t> getRowCells(int row) const { return getUnitCells(row); }
    std::span<const std::uint8_t> getLineCells(int line) const {
        return getUnitCells(side_ + line);
    }
    std::span<const std::uint8_t> getGroupCells(int group) const {
        return getUnitCells(2 * side_ + group);
    }

    // All 3n units: rows 0..n-1, then lines n..2n-1, then groups 2n..3n-1.
    int getUnitCount() const { return 3 * side_; }
    std::span<const std::uint8_t> getUnitCells(int unit) const {
        return {units_.data() + unit * side_, static_cast<size_t>(side_)};
    }
    // The unit of the given kind that holds the cell, as an index into getUnitCells.
    int getCellUnit(int cell, UnitKind kind) const { return cellUnits_[cell * 3 + kind]; }

    // Every other cell sharing a row, line or group with the cell, each once, ascending.
    std::span<const std::uint8_t> getPeers(int cell) const {
        return {peers_.data() + cell * MAX_PEERS, static_cast<size_t>(peerCount_)};
    }

private:
    int side_ = 0;
    int groupWidth_ = 0;
    int groupHeight_ = 0;
    int groupsAcross_ = 0;
    int groupsDown_ = 0;
    int fullMask_ = 0;
    int peerCount_ = 0;
    // Filled by the building constructor only, so that an empty scratch shape costs nothing.
    std::array<std::uint8_t, 3 * MAX_CELLS> units_;
    std::array<std::uint8_t, 3 * MAX_CELLS> cellUnits_;
    std::array<std::uint8_t, MAX_CELLS * MAX_PEERS> peers_;
};

// The step finder and the rating on arbitrary boards of every size (first byte: the size,
// then one byte a cell, 0 to the side). Walking the steps to the end must end: every step
// places a number or takes a candidate away, so more steps than candidates is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/StepFinder.h"
#include "core/SudokuShape.h"
#include "core/SudokuUtils.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    if (size == 0) {
        return 0;
    }
    const int mode = data[0] % 4;
    const SudokuShape& shape = SudokuShape::forMode(mode);
    const auto cells = static_cast<size_t>(shape.getCellCount());
    std::string puzzle(cells, '0');
    for (size_t i = 0; i < cells && i + 1 < size; ++i) {
        puzzle[i] = SudokuUtils::convertSudokuNumToStr(data[i + 1] % (shape.getSide() + 1))[0];
    }

    StepFinder finder(mode);
    if (!finder.setBoard(puzzle)) {
        return 0;
    }
    const size_t budget = cells * static_cast<size_t>(shape.getSide() + 1);
    size_t steps = 0;
    while (!finder.isFull()) {
        const std::optional<PuzzleFinding> step = finder.findNextStep();
        if (!step) {
            break;
        }
        finder.applyStep(*step);
        if (++steps > budget) {
            fuzz::finding("the step finder does not come to an end");
        }
    }
    (void)StepFinder::rate(puzzle, mode);
    return 0;
}

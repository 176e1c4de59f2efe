// Candidate masks of a cell: bit k-1 stands for number k (1 to 12).
#pragma once

#include <bit>

namespace CandidateBits {

constexpr unsigned bitOf(int number) { return 1u << (number - 1); }

// The smallest number in a mask that is not empty.
constexpr int lowestNumber(unsigned mask) { return std::countr_zero(mask) + 1; }

constexpr bool isSingleBit(int mask) { return mask > 0 && (mask & (mask - 1)) == 0; }

// The number of a mask with one bit set.
constexpr int bitToNum(int bit) { return std::countr_zero(static_cast<unsigned>(bit)) + 1; }

}  // namespace CandidateBits

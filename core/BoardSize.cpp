/*
 * Sorts pointers to the size table's rows by display order once, on the first call, and hands out
 * a view of that static array.
 */
#include "core/BoardSize.h"

#include <algorithm>

std::span<const BoardSize* const> BoardSize::shown() {
    static const auto rows = [] {
        std::array<const BoardSize*, count()> out{};
        for (int i = 0; i < count(); ++i) {
            out[i] = &all()[i];
        }
        std::stable_sort(out.begin(), out.end(), [](const BoardSize* a, const BoardSize* b) {
            return a->displayOrder < b->displayOrder;
        });
        return out;
    }();
    return rows;
}

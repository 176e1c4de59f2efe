// The listeners of a sender, told in the order they were added. Each listener's engine
// object is retained while it is listed. A listener removed while the list is telling is
// not told any more, and one added meanwhile is told from the next time on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"

template <typename L>
class ListenerList {
public:
    // Null is ignored; a listener added twice is told twice.
    void add(L* listener) {
        if (listener != nullptr) {
            entries_.push_back(
                {listener, cw::RefPtr<cw::Ref>(dynamic_cast<cw::Ref*>(listener)), ++serial_});
        }
    }

    // Removes the first occurrence; false for a listener not listed.
    bool remove(L* listener) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.listener == listener; });
        if (it == entries_.end()) {
            return false;
        }
        // Erase first, release after: the release may destroy the listener.
        Entry removed = std::move(*it);
        entries_.erase(it);
        return true;
    }

    // Calls tell(listener) for every listener listed now that is still listed when its
    // turn comes.
    template <typename F>
    void forEach(F&& tell) {
        const std::vector<Entry> snapshot = entries_;  // keeps them alive meanwhile
        for (const Entry& entry : snapshot) {
            const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
                return e.serial == entry.serial;
            });
            if (listed) {
                tell(entry.listener);
            }
        }
    }

    [[nodiscard]] size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        L* listener;
        cw::RefPtr<cw::Ref> hold;
        std::uint64_t serial;  // tells a listener removed and added again from the old entry
    };

    std::vector<Entry> entries_;
    std::uint64_t serial_ = 0;
};

// Intrusive reference counting for every engine-owned object.
//
// A Ref starts with a count of 0; the first RefPtr that takes it raises the count to 1,
// and the object is deleted when the last RefPtr lets go. Objects are made only through
// makeRef<T>(...) (or a class's static create(), which calls it), never on the stack.
// WeakRef<T> observes a Ref without keeping it alive.
#pragma once

#include <cassert>
#include <utility>

namespace cw {

namespace detail {
// Shared between a Ref and its weak references; outlives the Ref while weak
// references to it remain.
struct WeakControl {
    bool alive = true;
    int weakCount = 0;
};
}  // namespace detail

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) {
            delete this;
        }
    }
    [[nodiscard]] int getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref() {
        if (weak_ != nullptr) {
            weak_->alive = false;
            if (weak_->weakCount == 0) {
                delete weak_;
            }
        }
    }

private:
    template <typename T>
    friend class WeakRef;

    detail::WeakControl* weakControl() {
        if (weak_ == nullptr) {
            weak_ = new detail::WeakControl();
        }
        return weak_;
    }

    int refCount_ = 0;
    detail::WeakControl* weak_ = nullptr;
};

}  // namespace cw

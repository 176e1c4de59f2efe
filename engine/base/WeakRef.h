// Weak reference to a Ref-derived object: answers empty once the object is gone.
#pragma once

#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace cw {

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* p) { assign(p); }
    WeakRef(const RefPtr<T>& p) { assign(p.get()); }  // NOLINT(google-explicit-constructor)
    WeakRef(const WeakRef& o) : p_(o.p_), control_(o.control_) { retainControl(); }
    WeakRef(WeakRef&& o) noexcept
        : p_(std::exchange(o.p_, nullptr)), control_(std::exchange(o.control_, nullptr)) {}
    ~WeakRef() { releaseControl(); }

    WeakRef& operator=(const WeakRef& o) {
        WeakRef(o).swap(*this);
        return *this;
    }
    WeakRef& operator=(WeakRef&& o) noexcept {
        WeakRef(std::move(o)).swap(*this);
        return *this;
    }

    void swap(WeakRef& o) noexcept {
        std::swap(p_, o.p_);
        std::swap(control_, o.control_);
    }
    void reset() { WeakRef().swap(*this); }

    [[nodiscard]] bool expired() const { return control_ == nullptr || !control_->alive; }
    // A strong reference while the object lives, else empty.
    [[nodiscard]] RefPtr<T> lock() const { return expired() ? RefPtr<T>() : RefPtr<T>(p_); }
    // The raw pointer while the object lives, else null; does not keep it alive.
    [[nodiscard]] T* get() const { return expired() ? nullptr : p_; }

private:
    void assign(T* p) {
        if (p == nullptr) {
            return;
        }
        p_ = p;
        control_ = static_cast<Ref*>(p)->weakControl();
        retainControl();
    }
    void retainControl() {
        if (control_ != nullptr) {
            ++control_->weakCount;
        }
    }
    void releaseControl() {
        if (control_ != nullptr && --control_->weakCount == 0 && !control_->alive) {
            delete control_;
        }
        control_ = nullptr;
        p_ = nullptr;
    }

    T* p_ = nullptr;
    detail::WeakControl* control_ = nullptr;
};

}  // namespace cw

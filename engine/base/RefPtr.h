// Strong, intrusive smart pointer over Ref-derived objects.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/base/Ref.h"

namespace cw {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    // Takes a reference to a live object (also `RefPtr<Node> self(this)` inside a member).
    explicit RefPtr(T* p) : p_(p) { retainP(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { retainP(); }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) {  // NOLINT(google-explicit-constructor)
        retainP();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.detach()) {}  // NOLINT(google-explicit-constructor)
    ~RefPtr() { releaseP(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

    [[nodiscard]] T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Gives up the reference without releasing it (for the converting move).
    T* detach() { return std::exchange(p_, nullptr); }

private:
    void retainP() {
        if (p_ != nullptr) {
            p_->retain();
        }
    }
    void releaseP() {
        if (p_ != nullptr) {
            p_->release();
        }
    }

    T* p_ = nullptr;
};

template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T>
bool operator==(const RefPtr<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}
template <typename T, typename U>
bool operator==(const RefPtr<T>& a, const U* b) {
    return a.get() == b;
}

// Makes a new object; the only place where engine objects are allocated.
template <typename T, typename... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

// Checked downcast; empty when the object is not a T.
template <typename T, typename U>
RefPtr<T> refCast(const RefPtr<U>& p) {
    return RefPtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace cw

template <typename T>
struct std::hash<cw::RefPtr<T>> {
    size_t operator()(const cw::RefPtr<T>& p) const noexcept { return std::hash<T*>()(p.get()); }
};

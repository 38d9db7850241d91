#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace lumora {

// Shared by a target and every handle to it; reset when the target is destroyed.
struct LifeToken {};

// A non-owning reference that reads as empty once its target is destroyed.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {} // NOLINT(google-explicit-constructor): handles read like pointers
    Handle(T* target, std::weak_ptr<LifeToken> token) : target_(target), token_(std::move(token)) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) // NOLINT(google-explicit-constructor)
        : target_(other.get()), token_(other.token()) {}

    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Handle(); }
    const std::weak_ptr<LifeToken>& token() const { return token_; }

private:
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

} // namespace lumora

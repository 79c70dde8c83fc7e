#pragma once
#include <cstring>
#include <stdexcept>
#include <type_traits>

#include "platform/framework/Trackable.h"

namespace hitch::platform {

template <class Signature>
class Delegate;

/// A handler that is a (target object, member function) pair, or a free function. Two
/// delegates are equal when they name the same target and the same method, so a handler
/// can be unsubscribed, tested for and refused as a duplicate. The target must be an
/// engine Object or a Trackable: the delegate watches it and reports `IsAlive() == false`
/// once it is gone, so a caller never calls into a deleted object.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    template <class T, class Method>
    Delegate(T* target, Method method) : target_(target), watch_(LifeWatch::For<T>(target)) {
        static_assert(std::is_member_function_pointer_v<Method>);
        static_assert(sizeof(Method) <= sizeof(method_), "member function pointer too large");
        if (!target) throw std::invalid_argument("A delegate needs a target");
        std::memcpy(method_, &method, sizeof(Method));
        invoke_ = [](void* t, const unsigned char* m, Args... args) -> R {
            Method fn;
            std::memcpy(&fn, m, sizeof(Method));
            return (static_cast<T*>(t)->*fn)(std::forward<Args>(args)...);
        };
    }

    /// A free function or a static method.
    Delegate(R (*function)(Args...)) {
        if (!function) return;
        std::memcpy(method_, &function, sizeof(function));
        invoke_ = [](void*, const unsigned char* m, Args... args) -> R {
            R (*fn)(Args...);
            std::memcpy(&fn, m, sizeof(fn));
            return fn(std::forward<Args>(args)...);
        };
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    bool IsAlive() const { return invoke_ && watch_.Alive(); }
    void* Target() const { return target_; }

    /// Calls the handler. Throws std::logic_error when the target is gone.
    R operator()(Args... args) const {
        if (!IsAlive()) throw std::logic_error("A delegate was called after its target was destroyed");
        return invoke_(target_, method_, std::forward<Args>(args)...);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target_ == b.target_ && a.invoke_ == b.invoke_ &&
               std::memcmp(a.method_, b.method_, sizeof(method_)) == 0;
    }

private:
    using Invoker = R (*)(void*, const unsigned char*, Args...);
    void* target_ = nullptr;
    Invoker invoke_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    LifeWatch watch_;
};

}  // namespace hitch::platform

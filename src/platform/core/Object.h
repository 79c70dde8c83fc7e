#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <string>

namespace hitch::platform {

class Object;

/// Shared life record of an object: `object` turns null the moment the object is destroyed.
struct ObjectLife {
    Object* object = nullptr;
};

/// Base of every engine object (game objects and components): an instance id and a name.
/// Objects are destroyed with `Destroy`, which takes effect at once for `Ref` tests and
/// updates, and releases the object at the end of the frame.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Game objects, transforms and components are made by the thousand at a scene load: they
    // come from the small-object pool (the global heap under the address sanitizer).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept;

    int GetInstanceID() const { return instanceId_; }
    const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    /// True from the moment Destroy was called.
    bool IsDestroyed() const { return destroyed_; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }

    /// Deferred destruction (a game object takes its children and components with it).
    /// Null and already destroyed objects are ignored.
    static void Destroy(Object* object);

protected:
    /// Called by Destroy; the object model implements the deferred release.
    virtual void OnDestroyRequested() = 0;
    void MarkDestroyed() {
        destroyed_ = true;
        life_->object = nullptr;
    }

private:
    int instanceId_;
    bool destroyed_ = false;  // the life record says the same; this saves a hot check a cache miss
    std::string name_;
    std::shared_ptr<ObjectLife> life_;
};

/// Weak handle to an engine object: reads null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object && !object->IsDestroyed())
            life_ = object->Life();
        else
            ptr_ = nullptr;
    }
    template <class U>
    Ref(const Ref<U>& other) : life_(other.LifeRecord()), ptr_(other.Get()) {}

    T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    const std::shared_ptr<ObjectLife>& LifeRecord() const { return life_; }

    /// Handles compare by the object they were made from, alive or not.
    friend bool operator==(const Ref& a, const Ref& b) { return a.ptr_ == b.ptr_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectLife> life_;
    T* ptr_ = nullptr;
};

}  // namespace hitch::platform

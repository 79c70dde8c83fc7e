#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace hitch::platform {

class ReferenceCollection;

/// An object that can live in the ReferencePool. `Clear` resets it when it goes back.
class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;

private:
    friend class ReferencePool;
    friend class ReferenceCollection;
    ReferenceCollection* collection_ = nullptr;  // set by Acquire, saves a type lookup on release
    bool inPool_ = false;                        // catches a second release of the same object
};

/// Free list of one type. Owns the objects that are in it.
class ReferenceCollection {
public:
    explicit ReferenceCollection(const std::type_info& type) : type_(type), info_(&type) {}
    ~ReferenceCollection();
    ReferenceCollection(const ReferenceCollection&) = delete;
    ReferenceCollection& operator=(const ReferenceCollection&) = delete;

    template <class T>
    T* Acquire() {
        ++usingCount_;
        ++acquireCount_;
        if (!free_.empty()) {
            IReference* r = free_.back();
            free_.pop_back();
            r->inPool_ = false;
            return static_cast<T*>(r);
        }
        ++addCount_;
        T* made = new T();
        made->collection_ = this;
        return made;
    }
    /// Calls Clear and keeps the object for the next Acquire. Throws on a second release.
    void Release(IReference* reference);
    /// Deletes every free object.
    void RemoveAll();

    std::type_index Type() const { return type_; }
    /// Demangled name of the pooled type, e.g. "hitch::OnCarCrashedEventArgs".
    std::string TypeName() const;
    int UnusedCount() const { return static_cast<int>(free_.size()); }
    int UsingCount() const { return usingCount_; }
    int AcquireCount() const { return acquireCount_; }
    int ReleaseCount() const { return releaseCount_; }
    int AddCount() const { return addCount_; }

private:
    std::type_index type_;
    const std::type_info* info_;
    std::vector<IReference*> free_;
    int usingCount_ = 0;
    int acquireCount_ = 0;
    int releaseCount_ = 0;
    int addCount_ = 0;
};

/// Per-type pools of reusable objects (event args, request records, pooled components).
/// An acquired object belongs to whoever acquired it until it is released; a released one
/// belongs to the pool. Main thread only.
class ReferencePool {
public:
    template <class T>
    static T* Acquire() {
        static_assert(std::is_base_of_v<IReference, T>, "pooled types derive from IReference");
        return Collection<T>().template Acquire<T>();
    }
    /// Clears the object and keeps it for reuse. Null is ignored. Releasing an object that
    /// is already in the pool throws std::logic_error naming its type.
    static void Release(IReference* reference);
    /// Deletes the free objects of every type (objects still in use are not touched).
    static void ClearAll();
    template <class T>
    static void RemoveAll() {
        Collection<T>().RemoveAll();
    }
    template <class T>
    static ReferenceCollection& Collection() {
        static ReferenceCollection& c = CollectionFor(typeid(T));
        return c;
    }
    static ReferenceCollection& CollectionFor(const std::type_info& type);
    static int Count();
    /// Every type's collection made so far, in no set order (for leak checks and diagnostics).
    static void GetAllCollections(std::vector<const ReferenceCollection*>& out);
};

}  // namespace hitch::platform

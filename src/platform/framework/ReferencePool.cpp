/*
 * Keeps one free list per run-time type and routes released objects to the right one. An object
 * remembers its collection, so the map is searched just when that link is missing. Collections
 * stay in the map once made, because objects and the static reference in Collection<T> hold on to
 * their addresses.
 */
#include "platform/framework/ReferencePool.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/TypeName.h"

namespace hitch::platform {

namespace {

std::unordered_map<std::type_index, std::unique_ptr<ReferenceCollection>>& Collections() {
    static std::unordered_map<std::type_index, std::unique_ptr<ReferenceCollection>> map;
    return map;
}

}  // namespace

ReferenceCollection::~ReferenceCollection() {
    RemoveAll();
}

void ReferenceCollection::Release(IReference* reference) {
    // Checked before Clear and the counters, so a second release changes nothing before it throws.
    if (reference->inPool_)
        throw std::logic_error("The reference of type " + DemangledName(*info_) +
                               " has been released already");
    reference->Clear();
    reference->inPool_ = true;
    free_.push_back(reference);
    ++releaseCount_;
    --usingCount_;
}

std::string ReferenceCollection::TypeName() const {
    return DemangledName(*info_);
}

void ReferenceCollection::RemoveAll() {
    // Deletes just the free objects; the usage counters stay as they were.
    for (IReference* r : free_) delete r;
    free_.clear();
}

void ReferencePool::Release(IReference* reference) {
    if (!reference) return;
    // An object that did not come from Acquire has no link yet. typeid of the dereferenced object
    // gives its most derived type, not IReference, and the link is kept for later releases.
    if (!reference->collection_) reference->collection_ = &CollectionFor(typeid(*reference));
    reference->collection_->Release(reference);
}

void ReferencePool::ClearAll() {
    for (auto& [type, c] : Collections()) c->RemoveAll();
}

ReferenceCollection& ReferencePool::CollectionFor(const std::type_info& type) {
    auto& map = Collections();
    auto it = map.find(type);
    // Makes the collection on first request, so asking for an unknown type adds to Count.
    if (it == map.end())
        it = map.emplace(std::type_index(type), std::make_unique<ReferenceCollection>(type)).first;
    return *it->second;
}

int ReferencePool::Count() {
    return static_cast<int>(Collections().size());
}

void ReferencePool::GetAllCollections(std::vector<const ReferenceCollection*>& out) {
    out.clear();
    for (const auto& [type, c] : Collections()) out.push_back(c.get());
}

}  // namespace hitch::platform

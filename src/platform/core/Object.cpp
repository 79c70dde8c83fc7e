/*
 * Gives each object its instance id and its shared life record, and takes memory for normally
 * aligned objects from the small-object pool.
 */
#include "platform/core/Object.h"

#include "platform/core/SmallObjectAllocator.h"

namespace hitch::platform {

namespace {
int nextInstanceId = 1;
}

Object::Object()
    : instanceId_(nextInstanceId++),
      life_(std::allocate_shared<ObjectLife>(SmallObjectAllocator<ObjectLife>())) {
    life_->object = this;
}

Object::~Object() {
    // Covers objects deleted without Destroy: a Ref that still holds the record reads null.
    life_->object = nullptr;
}

void* Object::operator new(std::size_t size) {
    return SmallObjectPool::Allocate(size);
}

void Object::operator delete(void* block, std::size_t size) noexcept {
    SmallObjectPool::Free(block, size);
}

// Over-aligned types bypass the pool, so the aligned delete below returns them to the global heap.
void* Object::operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
}

void Object::operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept {
    ::operator delete(block, size, alignment);
}

void Object::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) return;
    object->OnDestroyRequested();
}

}  // namespace hitch::platform

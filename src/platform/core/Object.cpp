#include "platform/core/Object.h"

namespace hitch::platform {

namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), life_(std::make_shared<ObjectLife>()) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
}

void Object::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) return;
    object->OnDestroyRequested();
}

}  // namespace hitch::platform

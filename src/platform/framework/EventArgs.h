#pragma once
#include "platform/framework/ReferencePool.h"

namespace hitch::platform {

/// Base of every event payload sent through an EventPool: a pooled object that names the
/// event it belongs to. The pool that delivers it releases it to the ReferencePool after
/// delivery, so a handler reads it during its call and keeps no pointer to it.
class EventArgs : public IReference {
public:
    virtual int Id() const = 0;
};

}  // namespace hitch::platform

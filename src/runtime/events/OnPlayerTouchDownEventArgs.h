#pragma once
#include <memory>

#include "runtime/events/GameEvent.h"

namespace hitch::platform {
class PointerEventData;
}

namespace hitch {

/// The steering wheel's touch area was pressed. The pointer record is shared, so it stays valid until the
/// handlers read it a frame later.
class OnPlayerTouchDownEventArgs final : public GameEvent<OnPlayerTouchDownEventArgs> {
public:
    static OnPlayerTouchDownEventArgs* Create(std::shared_ptr<const platform::PointerEventData> data) {
        auto* e = platform::ReferencePool::Acquire<OnPlayerTouchDownEventArgs>();
        e->pointerEventData_ = std::move(data);
        return e;
    }
    const platform::PointerEventData* PointerEventData() const { return pointerEventData_.get(); }
    void Clear() override { pointerEventData_.reset(); }

private:
    std::shared_ptr<const platform::PointerEventData> pointerEventData_;
};

}  // namespace hitch

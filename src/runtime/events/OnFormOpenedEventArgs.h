#pragma once
#include "platform/core/Object.h"
#include "runtime/events/GameEvent.h"

namespace hitch {

class GameUIFormLogic;

/// A form has opened. The form is held by Ref: a handler a frame later reads null if the
/// form was destroyed meanwhile.
class OnFormOpenedEventArgs final : public GameEvent<OnFormOpenedEventArgs> {
public:
    static OnFormOpenedEventArgs* Create(platform::Ref<GameUIFormLogic> openedForm, int openedFormType) {
        auto* e = platform::ReferencePool::Acquire<OnFormOpenedEventArgs>();
        e->openedForm_ = std::move(openedForm);
        e->openedFormType_ = openedFormType;
        return e;
    }
    GameUIFormLogic* OpenedForm() const { return openedForm_.Get(); }
    int OpenedFormType() const { return openedFormType_; }
    void Clear() override {
        openedForm_.Reset();
        openedFormType_ = 0;
    }

private:
    platform::Ref<GameUIFormLogic> openedForm_;
    int openedFormType_ = 0;
};

}  // namespace hitch

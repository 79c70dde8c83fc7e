/*
 * Builds the forms' shared motions on the tween library: a growth that a coroutine can wait for,
 * and an endless hand stroke that differs only in direction between the two guides.
 */
#include "ui/FormAnimation.h"

#include <memory>

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace hitch {

using namespace platform;

// Starts from whatever scale the transform has, so a caller wanting growth from nothing sets it to
// zero first, as FailForm does.
Routine FormAnimation::GrowToFullSize(Transform* transform, float duration) {
    if (!transform) co_return;
    auto done = std::make_shared<bool>(false);
    Tweens::Scale(transform, Vector3::one(), duration).SetEase(Ease::OutBack).OnComplete([done] {
        *done = true;
    });
    // A named wait: GCC 12 destroys braced temporaries in a co_yield twice.
    WaitWhileFalse untilDone{[done] { return *done; }};
    co_yield untilDone;
}

void FormAnimation::StartHandLoop(Transform* hand, Vector3 initialLocalPosition) {
    StartStroke(hand, initialLocalPosition, -HandDrop);
}

void FormAnimation::StartLiftLoop(Transform* hand, Vector3 initialLocalPosition) {
    StartStroke(hand, initialLocalPosition, HandDrop);
}

void FormAnimation::StartStroke(Transform* hand, Vector3 initialLocalPosition, float dy) {
    if (!hand) return;
    // Restarting from the resting place keeps repeated openings from drifting. With a resting y of
    // 100, the hand loop swings between 100 and 50, the lift loop between 100 and 150.
    hand->SetLocalPosition(initialLocalPosition);
    Tweens::MoveLocal(hand, initialLocalPosition + Vector3(0, dy, 0), HandStrokeDuration)
        .SetEase(Ease::OutQuint)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true);
}

}  // namespace hitch

/*
 * Runs each slide as a routine that starts a tween, waits for the tween's completion flag and then
 * reports back. MoveIn and MoveOut share isMoving and the same transform, so each stops the
 * panel's routines before starting its own. A slide that is cut short this way does not get to its
 * callback.
 */
#include "ui/MoveInAndOutPanel.h"

#include <memory>

#include "platform/async/RoutineRunner.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/RectTransform.h"

namespace hitch {

using namespace platform;

namespace {
// The tweens work in the panel's parent space, while a marker may sit under another parent, so its
// world position is converted. Without a parent, world and local are the same.
Vector3 ToParentLocal(const RectTransform& panel, const RectTransform& marker) {
    const Transform* parent = panel.Parent();
    return parent ? parent->InverseTransformPoint(marker.Position()) : marker.Position();
}
}  // namespace

void MoveInAndOutPanel::MoveIn(std::function<void()> onComplete) {
    RoutineRunner::StopAll(this);
    RoutineRunner::Start(SlideIn(std::move(onComplete)), this);
}

void MoveInAndOutPanel::MoveOut(std::function<void()> onComplete) {
    RoutineRunner::StopAll(this);
    RoutineRunner::Start(SlideOut(std::move(onComplete)), this);
}

Routine MoveInAndOutPanel::SlideIn(std::function<void()> onComplete) {
    isMoving = true;
    // With a reference missing the panel stays put, but the callback still runs, so a caller
    // waiting for it goes on.
    if (rootTransform && insidePoint && outsidePoint) {
        Tweens::Kill(rootTransform);
        const Vector3 outside = ToParentLocal(*rootTransform, *outsidePoint);
        const Vector3 inside = ToParentLocal(*rootTransform, *insidePoint);
        // Jumps to the outside marker first, wherever the panel was; SlideOut instead leaves from
        // the current place.
        rootTransform->SetLocalPosition(outside);
        // Shared, because the tween's callback may outlive this routine's frame if the routine is
        // stopped.
        auto done = std::make_shared<bool>(false);
        Tweens::MoveLocal(rootTransform, inside, moveInTime).SetEase(moveInEaseType).OnComplete([done] {
            *done = true;
        });
        // A named wait: GCC 12 destroys braced temporaries in a co_yield twice.
        WaitWhileFalse untilDone{[done] { return *done; }};
        co_yield untilDone;
    }
    // The callback runs while IsMoving still answers true.
    if (onComplete) onComplete();
    isMoving = false;
}

Routine MoveInAndOutPanel::SlideOut(std::function<void()> onComplete) {
    isMoving = true;
    if (rootTransform && outsidePoint) {
        Tweens::Kill(rootTransform);
        // Local x 40, outside x -600 and anchored x 10 give a move of -640 and a target of -630.
        const Vector3 outside = ToParentLocal(*rootTransform, *outsidePoint);
        // The anchored position moves by the same amount as the local position.
        const Vector2 target = rootTransform->AnchoredPosition() +
                               (Vector2(outside.x, outside.y) -
                                Vector2(rootTransform->LocalPosition().x, rootTransform->LocalPosition().y));
        auto done = std::make_shared<bool>(false);
        Tweens::MoveAnchored(rootTransform, target, moveOutTime).SetEase(moveOutEaseType).OnComplete([done] {
            *done = true;
        });
        // A named wait: GCC 12 destroys braced temporaries in a co_yield twice.
        WaitWhileFalse untilDone{[done] { return *done; }};
        co_yield untilDone;
    }
    if (onComplete) onComplete();
    isMoving = false;
}

}  // namespace hitch

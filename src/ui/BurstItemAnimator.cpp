/*
 * Spawns pooled copies of a template one by one and flies each along a random curve to a target
 * area. PlayAnimation starts the Burst routine, which launches the items at intervals, and each
 * item's tween returns it to the pool on landing. The end of the routine reports the whole burst,
 * while Complete stops it early and takes all items back.
 */
#include "ui/BurstItemAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/UIObjectCopier.h"
#include "runtime/CoroutineUtility.h"

namespace hitch {

using namespace platform;

namespace {
using Item = Ref<RectTransform>;

// Turns the up vector by a random angle about the forward axis, which gives a unit vector in the
// XY plane: 0 degrees is (0, 1, 0) and 180 is (0, -1, 0).
Vector3 RandomDirection() {
    return Quaternion::AngleAxis(Random::Range(0.0f, 360.0f), Vector3::forward()) * Vector3::up();
}
}  // namespace

// The pool gets four functions: create, take out, put back and destroy. They check their Ref
// first, because the form's objects can be destroyed while the pool still lists them. The create
// function reads the template when it runs and yields an empty item if the template is gone.
BurstItemAnimator::BurstItemAnimator(RectTransform* itemTemplateIn)
    : itemTemplate(itemTemplateIn),
      itemPool(
          [this]() -> Item {
              RectTransform* t = itemTemplate.Get();
              if (!t) return Item();
              // A copy of the whole template, children and all, under the template's parent.
              GameObject* copy = UIObjectCopier::Copy(*t->GetGameObject(), t->Parent(),
                                                      t->GetGameObject()->Name() + " (item)");
              auto* rt = static_cast<RectTransform*>(copy->GetTransform());
              // Flying items never take a touch meant for the form.
              std::vector<Graphic*> graphics;
              copy->GetComponentsInChildren(graphics, true);
              for (Graphic* g : graphics) g->SetRaycastTarget(false);
              return Item(rt);
          },
          [](Item item) {
              if (item) item->GetGameObject()->SetActive(true);
          },
          [](Item item) {
              if (!item) return;
              // Without this, an interrupted flight would keep moving an item that already waits
              // for reuse.
              Tweens::Kill(item.Get());
              item->GetGameObject()->SetActive(false);
          },
          [](Item item) {
              if (item) Object::Destroy(item->GetGameObject());
          }) {
    if (RectTransform* t = itemTemplate.Get()) t->GetGameObject()->SetActive(false);
}

// The routine and the item tweens hold this pointer, so they are stopped before the object goes;
// no completion callback is called.
BurstItemAnimator::~BurstItemAnimator() {
    Complete(false);
}

void BurstItemAnimator::PlayAnimation(int spawnCount, Vector3 startPosition, float randomStartRange,
                                      float startControlPointRange, Vector3 endPosition, float randomEndRange,
                                      float endControlPointRange, float eachBurstAnimTime,
                                      float burstInterval, std::function<void()> onComplete,
                                      std::function<void()> onEachItemMoveComplete) {
    if (!isAnimationComplete) Complete(false);
    cor = CoroutineUtility::StartCoroutine(Burst(spawnCount, startPosition, randomStartRange,
                                                 startControlPointRange, endPosition, randomEndRange,
                                                 endControlPointRange, eachBurstAnimTime, burstInterval,
                                                 std::move(onComplete), std::move(onEachItemMoveComplete)));
    // The routine uses this animator; the form's objects going away stops it.
    if (cor && itemTemplate) CoroutineUtility::BindTarget(cor, itemTemplate.Get());
}

Routine BurstItemAnimator::Burst(int spawnCount, Vector3 startPosition, float randomStartRange,
                                 float startControlPointRange, Vector3 endPosition, float randomEndRange,
                                 float endControlPointRange, float eachBurstAnimTime, float burstInterval,
                                 std::function<void()> onComplete,
                                 std::function<void()> onEachItemMoveComplete) {
    isAnimationComplete = false;
    onAnimationComplete = std::move(onComplete);
    for (int i = 0; i < spawnCount; ++i) {
        const Vector2 u = Random::InsideUnitCircle();
        // Start and end are scattered inside a circle of the given range, while each control point
        // lies its full range away from its own end of the curve.
        const Vector3 start = startPosition + Vector3(u.x, u.y, 0) * randomStartRange;
        const Vector3 c1 = start + RandomDirection() * startControlPointRange;
        const Vector2 v = Random::InsideUnitCircle();
        const Vector3 end = endPosition + Vector3(v.x, v.y, 0) * randomEndRange;
        const Vector3 c2 = end + RandomDirection() * endControlPointRange;
        Item item = itemPool.Spawn();
        if (item) {
            // The path runs from the item's present position, so the item has to be placed first.
            item->SetPosition(start);
            Tweens::Path(item.Get(), {c1, c2, end}, eachBurstAnimTime, 10)
                .SetEase(Ease::InOutCubic)
                .OnComplete([this, item, onEachItemMoveComplete] {
                    itemPool.Release(item);
                    if (onEachItemMoveComplete) onEachItemMoveComplete();
                });
        }
        if (i < spawnCount - 1) co_yield WaitForSeconds{burstInterval};
    }
    // This wait also runs when spawnCount is zero, so the callback then comes one flight time
    // later.
    co_yield WaitForSeconds{eachBurstAnimTime};
    isAnimationComplete = true;
    cor = RoutineHandle{};
    // Called from a copy, after the state is reset, because the callback may start a new burst
    // that overwrites onAnimationComplete.
    auto callback = onAnimationComplete;
    if (callback) callback();
}

void BurstItemAnimator::Complete(bool callCompleteCallback) {
    isAnimationComplete = true;
    if (cor) CoroutineUtility::StopCoroutine(cor);
    cor = RoutineHandle{};
    itemPool.ReleaseAllObtainedObjects();
    // Taken out and emptied before the call, so a callback that starts a new burst does not get
    // its fresh callback wiped.
    auto callback = std::move(onAnimationComplete);
    onAnimationComplete = nullptr;
    if (callCompleteCallback && callback) callback();
}

void BurstItemAnimator::Dispose() {
    Complete(false);
    itemPool.Dispose();
}

}  // namespace hitch

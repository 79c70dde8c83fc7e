#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace hitch {

class LightweightMonoBehaviour;

/// The one script component that the engine calls for all lightweight behaviours: once per
/// frame, once after all frame updates and once per physics step it walks the behaviours
/// that currently have work for that pass, in the order they joined. An object of the
/// start scene; it must exist before any component is attached.
class LightweightMonoManager final : public platform::Component {
public:
    static LightweightMonoManager* Current();

    /// Registers as Current; a second manager fails with "LightweightComponent只能存在一个".
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    void AddUpdateBehaviour(LightweightMonoBehaviour* b);
    void AddLateUpdateBehaviour(LightweightMonoBehaviour* b);
    void AddFixedUpdateBehaviour(LightweightMonoBehaviour* b);
    void AddComponentListDirtyBehaviour(LightweightMonoBehaviour* b);
    /// Takes a behaviour out of every list (it is being destroyed).
    void RemoveBehaviour(LightweightMonoBehaviour* b);

    int UpdateBehaviourCount() const { return passes_[kUpdate].count; }
    int LateUpdateBehaviourCount() const { return passes_[kLate].count; }
    int FixedUpdateBehaviourCount() const { return passes_[kFixed].count; }
    /// Runs the per-frame pass with the given times (the engine's Update uses Time).
    void RunUpdate(float elapseSeconds, float realElapseSeconds);
    void RunLateUpdate(float elapseSeconds, float realElapseSeconds);
    void RunFixedUpdate(float elapseSeconds, float realElapseSeconds);

private:
    enum Pass { kUpdate, kLate, kFixed, kPassCount };
    /// The behaviours of one pass in the order they joined, linked through the behaviours.
    struct PassList {
        LightweightMonoBehaviour* head = nullptr;
        LightweightMonoBehaviour* tail = nullptr;
        LightweightMonoBehaviour* walkNext = nullptr;  // the walk's next stop, kept valid by Unlink
        int count = 0;
    };
    void RefreshDirty();
    void Join(Pass pass, LightweightMonoBehaviour* b);
    void Unlink(Pass pass, LightweightMonoBehaviour* b);
    template <class EnabledFn, class CallFn>
    void Walk(Pass pass, EnabledFn&& enabled, CallFn&& call);

    // updateLightweightMonoBehaviours, lateUpdateLightweightMonoBehaviours and
    // fixedUpdateLightweightMonoBehaviours.
    PassList passes_[kPassCount];
    std::vector<LightweightMonoBehaviour*> componentListDirtyLightweightMonoBehaviours_;
};

}  // namespace hitch

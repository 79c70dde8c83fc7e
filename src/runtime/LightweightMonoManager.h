#pragma once
#include <list>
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

    int UpdateBehaviourCount() const { return static_cast<int>(updateLightweightMonoBehaviours_.size()); }
    int LateUpdateBehaviourCount() const { return static_cast<int>(lateUpdateLightweightMonoBehaviours_.size()); }
    int FixedUpdateBehaviourCount() const { return static_cast<int>(fixedUpdateLightweightMonoBehaviours_.size()); }
    /// Runs the per-frame pass with the given times (the engine's Update uses Time).
    void RunUpdate(float elapseSeconds, float realElapseSeconds);
    void RunLateUpdate(float elapseSeconds, float realElapseSeconds);
    void RunFixedUpdate(float elapseSeconds, float realElapseSeconds);

private:
    using BehaviourList = std::list<LightweightMonoBehaviour*>;
    void RefreshDirty();

    BehaviourList updateLightweightMonoBehaviours_;
    BehaviourList lateUpdateLightweightMonoBehaviours_;
    BehaviourList fixedUpdateLightweightMonoBehaviours_;
    std::vector<LightweightMonoBehaviour*> componentListDirtyLightweightMonoBehaviours_;
};

}  // namespace hitch

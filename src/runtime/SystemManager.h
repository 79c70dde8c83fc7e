#pragma once
#include "runtime/LightweightMonoBehaviour.h"

namespace hitch {

/// The behaviour whose lightweight components are the game systems; an object of the start
/// scene, created after the LightweightMonoManager.
class SystemManager final : public LightweightMonoBehaviour {
public:
    static SystemManager* Current();
    /// Registers as Current; a second manager fails with "SystemManager只能存在一个".
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace hitch

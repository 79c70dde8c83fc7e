#pragma once
#include "flow/ProcedureNodeBase.h"
#include "platform/async/Task.h"

namespace hitch {

/// Shared level unloading: behind the black mask, closes the coin counter and removes the four
/// per-level systems (which hide their entities). The level's scenes stay; the next load
/// resets or replaces them.
class UnloadLevelContentBaseNode : public ProcedureNodeBase {
public:
    using ProcedureNodeBase::ProcedureNodeBase;
    static constexpr float BlackMaskFadeDuration = 0.3f;  ///< seconds

    void OnEnter(NodeTransitionParameter* parameter) override;

protected:
    virtual platform::Task<void> UnloadAsync();
    void CloseCommonForms();
    /// LevelCarSystem, LevelCameraSystem, LevelTimerSystem, LevelPlayerOperationReportSystem.
    void RemoveCommonSystems();

private:
    static platform::Task<void> Run(std::shared_ptr<UnloadLevelContentBaseNode> self);
};

}  // namespace hitch

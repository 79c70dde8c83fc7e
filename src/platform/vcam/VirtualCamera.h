#pragma once
#include <array>

#include "platform/vcam/LensSettings.h"
#include "platform/vcam/VirtualCameraBase.h"
#include "platform/vcam/VirtualCameraStage.h"

namespace hitch::platform {

class FieldReader;

/// A virtual camera built from stages on its object: a body (OrbitalFollow, LookDownBody), an
/// aim (Composer), a noise (PerlinNoise) and extensions (ImpulseListener). Without a body the
/// camera stays where its transform is; without an aim it keeps the rotation the body or the
/// transform gives. Each update writes the unshaken pose back into the transform.
class VirtualCamera final : public VirtualCameraBase {
public:
    static void Read(VirtualCamera& component, FieldReader& reader);

    static constexpr int MaxExtensions = 4;

    LensSettings& Lens() { return lens_; }
    const LensSettings& Lens() const { return lens_; }
    void SetLens(const LensSettings& lens) { lens_ = lens; }
    float FieldOfView() const { return lens_.fieldOfView; }  ///< vertical, degrees
    void SetFieldOfView(float degrees) { lens_.fieldOfView = degrees; }

    VirtualCameraStage* Body() const;
    VirtualCameraStage* Aim() const;
    VirtualCameraStage* Noise() const;
    /// The body, aim, noise or extension stage of type T, or null.
    template <class T>
    T* GetStage() const {
        if (auto* s = dynamic_cast<T*>(Body())) return s;
        if (auto* s = dynamic_cast<T*>(Aim())) return s;
        if (auto* s = dynamic_cast<T*>(Noise())) return s;
        RefreshStages();
        for (int i = 0; i < extensionCount_; ++i)
            if (Usable(extensions_[i]))
                if (auto* s = dynamic_cast<T*>(extensions_[i])) return s;
        return nullptr;
    }
    /// Stages are found again on the next update (a stage was added, removed or toggled).
    void InvalidateStages() { stagesDirty_ = true; }

    void InternalUpdateCameraState(float deltaTime) override;
    void OnEnable() override;

private:
    static bool Usable(const VirtualCameraStage* s) { return s && !s->IsDestroyed() && s->Enabled(); }
    void RefreshStages() const;

    LensSettings lens_;
    mutable VirtualCameraStage* body_ = nullptr;
    mutable VirtualCameraStage* aim_ = nullptr;
    mutable VirtualCameraStage* noise_ = nullptr;
    mutable std::array<VirtualCameraStage*, MaxExtensions> extensions_{};
    mutable int extensionCount_ = 0;
    mutable bool stagesDirty_ = true;
};

}  // namespace hitch::platform

#pragma once
#include "ui/FormRegistration.h"
#include "ui/GameUIFormLogic.h"
#include "ui/UiDepth.h"

namespace hitch::platform {
class FieldReader;
class Text;
}  // namespace hitch::platform

namespace hitch {

class ShiftKnob;
class SteerWheel;

/// The driving screen: steering wheel, shift knob, heart bar and the level number. Every
/// frame it sends the controls' state as one OnSteerWheelParameterChanged.
class BattleForm final : public GameUIFormLogic {
public:
    static void Read(BattleForm& component, platform::FieldReader& reader);

    static int UniqueId() { return FormTypeOf<BattleForm>("BattleForm", UiDepth::Control); }
    int FormType() const override { return UniqueId(); }

    SteerWheel* steerWheel = nullptr;
    ShiftKnob* shiftKnob = nullptr;
    platform::Text* levelText = nullptr;

    /// "LEVEL {0}".
    static std::string LevelLabel(int virtualLevel);

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace hitch

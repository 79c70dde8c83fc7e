/*
 * Connects the UI components to form templates: the Read functions copy named template fields into
 * a component, and Register makes the component types, shaders and material loader available.
 * References to other objects go through ReadRef or ReadRefList, and plain values through Read.
 * The field names are strings that templates depend on, so renaming a C++ member must leave its
 * string alone unless the templates change too. Forms share ReadForm for their common list, and
 * sprite fields share ReadSprite. Register has to run before a template using these types is
 * loaded.
 */
#include "ui/UIComponents.h"

#include "camera/UICamera.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/uikit/Button.h"
#include "platform/uikit/Canvas.h"
#include "platform/uikit/Image.h"
#include "platform/uikit/RawImage.h"
#include "platform/uikit/RectTransform.h"
#include "platform/uikit/Text.h"
#include "platform/uikit/UIKit.h"
#include "platform/uikit/UIShaders.h"
#include "ui/BattleForm.h"
#include "ui/BlackForm.h"
#include "ui/ClickAudioPlayer.h"
#include "ui/CommonForm.h"
#include "ui/EmptyButton.h"
#include "ui/Heart.h"
#include "ui/HeartBar.h"
#include "ui/HomeForm.h"
#include "ui/ImageWithUV2.h"
#include "ui/LoadingForm.h"
#include "ui/MoveInAndOutPanel.h"
#include "ui/MultiClickInvoker.h"
#include "ui/RectTransformNotchAdapter.h"
#include "ui/ShiftKnob.h"
#include "ui/SteerWheel.h"
#include "ui/ToggleButton.h"
#include "ui/UIGrayHandler.h"
#include "ui/UIPerspectiveCamera.h"
#include "util/PropagateEventTrigger.h"

namespace hitch {

using namespace platform;

namespace {

// Elements in this list are the ones that follow the form's lifecycle, so a wheel or knob belongs
// here as well as in its own named field. A new form's Read should call this too, or its list
// stays unfilled.
void ReadForm(GameUIFormLogic& f, FieldReader& r) {
    r.ReadRefList("allStaticElements", f.allStaticElements);
}

std::shared_ptr<Sprite> ReadSprite(FieldReader& r, const char* field) {
    std::string name;
    // A missing field and an empty name both give null without an error, which callers take as
    // "leave the sprite as it is". Only a name that is present but unknown is reported, against
    // the field it came from.
    if (!r.Read(field, name) || name.empty()) return nullptr;
    auto s = Sprite::FromProceduralName(name);
    if (!s) r.Fail(field, "expected a procedural sprite name (circle, ring, roundedRect, heart, hand)");
    return *s;
}

}  // namespace

void BattleForm::Read(BattleForm& f, FieldReader& r) {
    ReadForm(f, r);
    r.ReadRef("steerWheel", f.steerWheel);
    r.ReadRef("shiftKnob", f.shiftKnob);
    r.ReadRef("levelText", f.levelText);
}

void BlackForm::Read(BlackForm& f, FieldReader& r) {
    ReadForm(f, r);
    r.ReadRef("blackImage", f.blackImage);
    r.ReadRef("block", f.block);
}

void LoadingForm::Read(LoadingForm& f, FieldReader& r) {
    ReadForm(f, r);
    r.ReadRef("progressText", f.progressText);
}

void HomeForm::Read(HomeForm& f, FieldReader& r) {
    ReadForm(f, r);
    r.ReadRef("soundToggle", f.soundToggle);
    r.ReadRef("keyHelpRoot", f.keyHelpRoot);
}

void CommonForm::Read(CommonForm& f, FieldReader& r) {
    ReadForm(f, r);
    r.ReadRef("coinCountText", f.coinCountText);
    r.Read("scaleDownWhenCoinCountChanged", f.scaleDownWhenCoinCountChanged);
    r.Read("scaleDurationWhenCoinCountChanged", f.scaleDurationWhenCoinCountChanged);
    r.ReadRef("burstCoinTemplate", f.burstCoinTemplate);
    r.ReadRef("burstCoinEndPoint", f.burstCoinEndPoint);
    r.Read("burstCoinCount", f.burstCoinCount);
    r.Read("burstCoinAnimTime", f.burstCoinAnimTime);
    r.Read("burstCoinSpawnInterval", f.burstCoinSpawnInterval);
    r.Read("burstCoinStartSpawnRange", f.burstCoinStartSpawnRange);
    r.Read("burstCoinStartControlPointRange", f.burstCoinStartControlPointRange);
    r.Read("burstCoinEndRange", f.burstCoinEndRange);
    r.Read("burstCoinEndControlPointRange", f.burstCoinEndControlPointRange);
}

// The key and stick speeds are not read from the template, so they keep the defaults in the class,
// 200 and 400 degrees per second. The limit read here also bounds them: it clamps key steering and
// scales the stick's target angle.
void SteerWheel::Read(SteerWheel& s, FieldReader& r) {
    r.ReadRef("touchArea", s.touchArea);
    r.ReadRef("wheelRectTransform", s.wheelRectTransform);
    r.Read("steerWheelResetRotateSpeed", s.steerWheelResetRotateSpeed);
    r.Read("steerWheelRotateAngleLimit", s.steerWheelRotateAngleLimit);
}

// The knob is moved by copying a slot's anchored position, so the knob and both slots need the
// same parent and anchors in the template for it to land on them.
void ShiftKnob::Read(ShiftKnob& k, FieldReader& r) {
    r.ReadRef("clickArea", k.clickArea);
    r.ReadRef("driveSlotTransform", k.driveSlotTransform);
    r.ReadRef("reverseSlotTransform", k.reverseSlotTransform);
    r.ReadRef("knobTransform", k.knobTransform);
    r.Read("shiftAnimationDuration", k.shiftAnimationDuration);
}

void HeartBar::Read(HeartBar& b, FieldReader& r) {
    r.ReadRefList("hearts", b.hearts);
}

void Heart::Read(Heart& h, FieldReader& r) {
    r.ReadRef("redHeartImage", h.redHeartImage);
    r.ReadRef("breakFx", h.breakFx);
}

void ToggleButton::Read(ToggleButton& t, FieldReader& r) {
    r.ReadRef("button", t.button);
    r.ReadRef("toggleIconImage", t.toggleIconImage);
    // A null result is not assigned, so a sprite the component already has survives a template
    // that leaves the field out. The two sprites are independent; a template may give just one.
    if (auto s = ReadSprite(r, "onSprite")) t.onSprite = s;
    if (auto s = ReadSprite(r, "offSprite")) t.offSprite = s;
}

// The texts must be in place before Awake, which records one colour for each. If they came later,
// no colours would be recorded and SetGray would pass over them.
void UIGrayHandler::Read(UIGrayHandler& g, FieldReader& r) {
    r.ReadRefList("images", g.images);
    r.ReadRefList("tmpTexts", g.tmpTexts);
}

void MultiClickInvoker::Read(MultiClickInvoker& m, FieldReader& r) {
    r.Read("validClickTimes", m.validClickTimes);
    r.Read("validClickInterval", m.validClickInterval);
}

void ClickAudioPlayer::Read(ClickAudioPlayer& c, FieldReader& r) {
    r.Read("soundId", c.soundId);
}

void MoveInAndOutPanel::Read(MoveInAndOutPanel& p, FieldReader& r) {
    r.ReadRef("rootTransform", p.rootTransform);
    r.ReadRef("insidePoint", p.insidePoint);
    r.ReadRef("outsidePoint", p.outsidePoint);
    r.Read("moveInTime", p.moveInTime);
    r.Read("moveOutTime", p.moveOutTime);
}

void PropagateEventTrigger::Read(PropagateEventTrigger& t, FieldReader& r) {
    r.Read("isStopAllEventPropagate", t.isStopAllEventPropagate);
}

void ImageWithUV2::Read(ImageWithUV2& img, FieldReader& r) {
    // Starting from the current colour gives Read a sensible value to fill, and SetColor is called
    // only when the field was read.
    Color c = img.GetColor();
    if (r.Read("color", c)) img.SetColor(c);
    if (auto s = ReadSprite(r, "sprite")) img.SetSprite(s);
}

void UIPerspectiveCamera::Read(UIPerspectiveCamera& c, FieldReader& r) {
    r.ReadRef("formCanvas", c.formCanvas);
    r.ReadRef("camera", c.camera);
    r.ReadRef("renderTargetImage", c.renderTargetImage);
}

void EmptyButton::Read(EmptyButton& b, FieldReader& r) {
    // This initial true is only a holder for Read; without the field, the button's own raycast
    // setting stays untouched.
    bool raycast = true;
    if (r.Read("raycastTarget", raycast)) b.SetRaycastTarget(raycast);
}

// A new component that templates should be able to name needs its own line in the list below.
void UIComponents::Register() {
    UIKit::RegisterComponents();
    RenderSystem::RegisterComponents();  // the hearts' particle effects
    UIShaders::Register();
    // The check leaves a Material loader that is already registered in place and makes a repeated
    // call skip this step.
    if (!AssetDatabase::IsRegistered(typeid(Material)))
        AssetDatabase::RegisterLoader(typeid(Material), "Material", [](const std::string& path) {
            // The lambda runs for each load, not at registration, so the asset root is looked up
            // at that time. The file's bytes are copied into a string by range, which needs no
            // terminating zero. The cast to Object gives the loader's result its general type
            // while still sharing ownership of the material.
            const std::vector<uint8_t> bytes = AssetDatabase::ReadBytes(path);
            return std::static_pointer_cast<Object>(
                Material::FromJson(std::string(bytes.begin(), bytes.end()), path, AssetDatabase::Root()));
        });
    ComponentRegistry::Register<UICamera>();
    ComponentRegistry::Register<BattleForm>();
    ComponentRegistry::Register<BlackForm>();
    ComponentRegistry::Register<LoadingForm>();
    ComponentRegistry::Register<HomeForm>();
    ComponentRegistry::Register<CommonForm>();
    ComponentRegistry::Register<SteerWheel>();
    ComponentRegistry::Register<ShiftKnob>();
    ComponentRegistry::Register<HeartBar>();
    ComponentRegistry::Register<Heart>();
    ComponentRegistry::Register<ToggleButton>();
    ComponentRegistry::Register<UIGrayHandler>();
    ComponentRegistry::Register<MultiClickInvoker>();
    ComponentRegistry::Register<ClickAudioPlayer>();
    ComponentRegistry::Register<MoveInAndOutPanel>();
    ComponentRegistry::Register<RectTransformNotchAdapter>();
    ComponentRegistry::Register<PropagateEventTrigger>();
    ComponentRegistry::Register<ImageWithUV2>();
    ComponentRegistry::Register<EmptyButton>();
    ComponentRegistry::Register<UIPerspectiveCamera>();
}

}  // namespace hitch

/*
 * Loads the fields of the virtual-camera components from serialized data and registers their
 * types. Each Read starts from the component's current values and overwrites only what the data
 * holds, so a missing field keeps its default. Values out of range are reported through the
 * reader's Fail with the name of the field. The helpers at the top hold the rules that several
 * components share: targets, non-negative numbers, damping and noise layers.
 */
#include "platform/vcam/VirtualCameraComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/Composer.h"
#include "platform/vcam/ImpulseListener.h"
#include "platform/vcam/ImpulseSource.h"
#include "platform/vcam/LookDownBody.h"
#include "platform/vcam/MixingCamera.h"
#include "platform/vcam/OrbitalFollow.h"
#include "platform/vcam/PerlinNoise.h"
#include "platform/vcam/VirtualCamera.h"

namespace hitch::platform {

namespace {

// A target may be written as a reference to the object or to any of its components.
void ReadTarget(FieldReader& r, const char* field, void (VirtualCameraBase::*set)(Transform*),
                VirtualCameraBase& camera) {
    // A missing field leaves the target alone, while a field that is present but resolves to no
    // object sets it to null, and the camera then falls back to its parent's target.
    if (!r.Has(field)) return;
    Object* o = r.ReadReference(field);
    Transform* t = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o))
        t = go->GetTransform();
    else if (auto* c = dynamic_cast<Component*>(o))
        t = c->GetTransform();
    else if (o)
        r.Fail(field, "must refer to an object or a component");
    (camera.*set)(t);
}

void ReadCameraBase(VirtualCameraBase& c, FieldReader& r) {
    int priority = c.Priority();
    if (r.Read("priority", priority)) c.SetPriority(priority);
    ReadTarget(r, "follow", &VirtualCameraBase::SetFollow, c);
    ReadTarget(r, "lookAt", &VirtualCameraBase::SetLookAt, c);
}

float ReadNonNegative(FieldReader& r, const char* field, float value) {
    // Written as !(value >= 0) so that NaN fails along with negative numbers; value < 0 would let
    // NaN through. A missing field is not checked and the caller's value comes back unchanged.
    if (r.Read(field, value) && !(value >= 0)) r.Fail(field, "must not be negative");
    return value;
}

Vector3 ReadDamping(FieldReader& r, Vector3 value) {
    // One bad axis is enough to fail: [1, -1, 1] is rejected although x and z are fine.
    if (r.Read("damping", value) && !(value.x >= 0 && value.y >= 0 && value.z >= 0))
        r.Fail("damping", "must not be negative");
    return value;
}

// The style field also takes the numbers 0 to 6, so these seven names must stay in the order of
// the enum's values.
const std::vector<std::string> kBlendStyles = {"Cut",    "EaseInOut", "EaseIn", "EaseOut",
                                               "HardIn", "HardOut",   "Linear"};

// The order must follow the values of ImpulseShape, as a name is matched by its place in the list.
const std::vector<std::string> kImpulseShapes = {"Custom", "Recoil", "Bump", "Explosion", "Rumble"};

void ReadNoiseLayers(FieldReader& r, const char* field, std::vector<NoiseChannel>& out) {
    if (!r.Has(field)) return;
    // The array replaces the existing layers instead of adding to them, so an empty array removes
    // them all.
    out.clear();
    r.ReadArray(field, [&out](FieldReader& lr, size_t) {
        NoiseChannel channel;
        auto axis = [&lr](const char* name, NoiseComponent& c) {
            lr.ReadObject(name, [&c](FieldReader& ar) {
                ar.Read("frequency", c.frequency);
                // Tested whether or not the field was given, so the frequency an axis ends up with
                // is the one checked.
                if (!(c.frequency >= 0)) ar.Fail("frequency", "must not be negative");
                ar.Read("amplitude", c.amplitude);
                ar.Read("constant", c.constant);
            });
        };
        axis("x", channel.x);
        axis("y", channel.y);
        axis("z", channel.z);
        out.push_back(channel);
    });
}

}  // namespace

void VirtualCamera::Read(VirtualCamera& c, FieldReader& r) {
    ReadCameraBase(c, r);
    r.ReadObject("lens", [&c](FieldReader& lr) {
        LensSettings lens = c.Lens();
        // Both ends are excluded: a perspective view of 0 degrees has no extent, and the tangent
        // of half of 180 degrees is unbounded.
        if (lr.Read("fieldOfView", lens.fieldOfView) && !(lens.fieldOfView > 0 && lens.fieldOfView < 180))
            lr.Fail("fieldOfView", "must be between 0 and 180 degrees");
        if (lr.Read("nearClipPlane", lens.nearClipPlane) && !(lens.nearClipPlane > 0))
            lr.Fail("nearClipPlane", "must be positive");
        lr.Read("farClipPlane", lens.farClipPlane);
        // Checked even when only the near plane was given, because moving it can break the order
        // too: a near plane of 50 against a far plane left at 20 must fail. The near plane has to
        // be read first for this.
        if (!(lens.farClipPlane > lens.nearClipPlane))
            lr.Fail("farClipPlane", "must be beyond the near clip plane");
        c.SetLens(lens);
    });
}

void MixingCamera::Read(MixingCamera& c, FieldReader& r) {
    ReadCameraBase(c, r);
    std::vector<float> weights;
    if (!r.Read("weights", weights)) return;
    if (weights.size() > static_cast<size_t>(MixingCamera::MaxCameras))
        r.Fail("weights", "at most " + std::to_string(MixingCamera::MaxCameras) + " weights");
    for (size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] >= 0)) r.Fail("weights", "weight " + std::to_string(i) + " must not be negative");
        // The index in the list is the child's index. Three numbers set weights 0 to 2 and leave
        // the rest as they were.
        c.SetWeight(static_cast<int>(i), weights[i]);
    }
}

void CameraBrain::Read(CameraBrain& b, FieldReader& r) {
    r.ReadObject("defaultBlend", [&b](FieldReader& br) {
        // The blend is edited as a copy, so a style given without a time keeps the current time,
        // and the other way round.
        BlendDefinition blend = b.DefaultBlend();
        br.ReadEnum("style", blend.style, kBlendStyles);
        blend.time = ReadNonNegative(br, "time", blend.time);
        b.SetDefaultBlend(blend);
    });
    bool ignore = b.IgnoreTimeScale();
    if (r.Read("ignoreTimeScale", ignore)) b.SetIgnoreTimeScale(ignore);
}

void OrbitalFollow::Read(OrbitalFollow& s, FieldReader& r) {
    Vector3 offset = s.FollowOffset();
    if (r.Read("followOffset", offset)) s.SetFollowOffset(offset);
    float bias = s.HeadingBias();
    if (r.Read("headingBias", bias)) s.SetHeadingBias(bias);
    // The setter runs even without a damping field; ReadDamping then returns the current value, so
    // nothing changes.
    s.SetDamping(ReadDamping(r, s.Damping()));
}

void Composer::Read(Composer& s, FieldReader& r) {
    Vector3 offset = s.TrackedObjectOffset();
    if (r.Read("trackedObjectOffset", offset)) s.SetTrackedObjectOffset(offset);
    s.SetHorizontalDamping(ReadNonNegative(r, "horizontalDamping", s.HorizontalDamping()));
    s.SetVerticalDamping(ReadNonNegative(r, "verticalDamping", s.VerticalDamping()));
}

void LookDownBody::Read(LookDownBody& s, FieldReader& r) {
    Vector3 offset = s.FollowOffset();
    if (r.Read("followOffset", offset)) s.SetFollowOffset(offset);
    Vector3 lookAt = s.LookAtOffset();
    if (r.Read("lookAtOffset", lookAt)) s.SetLookAtOffset(lookAt);
    bool bind = s.BindToTargetHeading();
    if (r.Read("bindToTargetHeading", bind)) s.SetBindToTargetHeading(bind);
    s.SetDamping(ReadDamping(r, s.Damping()));
}

void PerlinNoise::Read(PerlinNoise& s, FieldReader& r) {
    r.ReadObject("noiseProfile", [&s](FieldReader& pr) {
        // Works on a copy that starts as the current profile, so data with only positionNoise
        // keeps the orientation layers. It has to go back through SetProfile, which marks the
        // phases stale; otherwise their number could differ from the number of layers.
        NoiseProfile profile = s.Profile();
        ReadNoiseLayers(pr, "positionNoise", profile.positionNoise);
        ReadNoiseLayers(pr, "orientationNoise", profile.orientationNoise);
        s.SetProfile(std::move(profile));
    });
    float gain = s.AmplitudeGain();
    if (r.Read("amplitudeGain", gain)) s.SetAmplitudeGain(gain);
    gain = s.FrequencyGain();
    if (r.Read("frequencyGain", gain)) s.SetFrequencyGain(gain);
    unsigned seed = s.Seed();
    // Phases are built at the first sample, so it does not matter that the seed is set after the
    // profile.
    if (r.Read("seed", seed)) s.SetSeed(seed);
}

void ImpulseSource::Read(ImpulseSource& s, FieldReader& r) {
    Vector3 velocity = s.DefaultVelocity();
    if (r.Read("defaultVelocity", velocity)) s.SetDefaultVelocity(velocity);
    r.ReadObject("impulseDefinition", [&s](FieldReader& dr) {
        // A reference, unlike the copies used for the lens and the blend: each field read here
        // changes the source's definition at once.
        ImpulseDefinition& d = s.Definition();
        dr.ReadEnum("shape", d.shape, kImpulseShapes);
        AnimationCurve curve;
        if (dr.Read("customShape", curve))
            d.customShape = std::make_shared<const AnimationCurve>(std::move(curve));
        // Needs both shape and curve to be read already. A curve the definition held before also
        // satisfies it, so the data may name the Custom shape alone.
        if (d.shape == ImpulseShape::Custom && !d.customShape)
            dr.Fail("customShape", "is needed for the Custom shape");
        // Zero is refused here, whereas dissipationDistance below may be 0.
        if (dr.Read("duration", d.duration) && !(d.duration > 0)) dr.Fail("duration", "must be positive");
        dr.Read("channelMask", d.channelMask);
        d.dissipationDistance = ReadNonNegative(dr, "dissipationDistance", d.dissipationDistance);
    });
}

void ImpulseListener::Read(ImpulseListener& s, FieldReader& r) {
    unsigned mask = s.ChannelMask();
    if (r.Read("channelMask", mask)) s.SetChannelMask(mask);
    float gain = s.Gain();
    // Both gains are taken without a range check, so a negative gain is accepted.
    if (r.Read("gain", gain)) s.SetGain(gain);
    bool cameraSpace = s.UseCameraSpace();
    if (r.Read("useCameraSpace", cameraSpace)) s.SetUseCameraSpace(cameraSpace);
    gain = s.RotationGain();
    if (r.Read("rotationGain", gain)) s.SetRotationGain(gain);
}

// A new component class needs a line here as well as its Read above.
void RegisterVirtualCameraComponents() {
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<MixingCamera>();
    ComponentRegistry::Register<CameraBrain>();
    ComponentRegistry::Register<OrbitalFollow>();
    ComponentRegistry::Register<Composer>();
    ComponentRegistry::Register<LookDownBody>();
    ComponentRegistry::Register<PerlinNoise>();
    ComponentRegistry::Register<ImpulseSource>();
    ComponentRegistry::Register<ImpulseListener>();
}

}  // namespace hitch::platform

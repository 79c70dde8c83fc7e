/*
 * Simulates particles on the CPU and turns them into one mesh of camera-facing quads when drawn.
 * Update calls Step, which ages and moves the living particles and then emits new ones from the
 * rate and the bursts through Emit and EmitOne. Collect has BuildBillboards write the quads for
 * the given camera and queues them. Three flags steer this: emitting_ lets Step create particles,
 * playing_ outlasts it until the remaining particles are gone, and paused_ makes Update skip the
 * simulation. Play, Stop, Clear, Pause and Simulate apply their change to one system or to the
 * whole object tree.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueueBuilder.h"

namespace hitch::platform {

namespace {

constexpr float kGravity = 9.81f;  ///< m/s²

// Built on first use and shared by each system that has no material of its own, so a change to it
// shows in all of them.
std::shared_ptr<Material> DefaultParticleMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Shader::Find("Hitch/Particle"));
        m->SetName("Default-Particle");
        m->SetBlend(BlendMode::Alpha);
        m->SetCull(CullMode::Off);
        m->SetMainTexture(ParticleSystem::SoftRoundSprite());
        return m;
    }();
    return material;
}

// Counts the systems constructed, so that each one gets a different seed offset. Seeds therefore
// depend on the order of construction.
uint64_t nextSeed = 1;

}  // namespace

std::shared_ptr<Texture2D> ParticleSystem::SoftRoundSprite() {
    static const std::shared_ptr<Texture2D> sprite = [] {
        // Full in the middle, fading smoothly to nothing at the rim: reads as smoke, a spark or
        // a speck of confetti depending on colour, size and blending.
        const int n = 64;
        auto dot = std::make_shared<Texture2D>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to -1..1: column 0 lands at about -0.98 and column 63 at
                // about 0.98, which keeps the sprite symmetric.
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                // Outside the unit circle the difference turns negative and is clamped to zero, so
                // the corners are fully transparent. Halfway to the rim the squared distance is
                // 0.25, which gives 0.75 and, once squared, an alpha of about 0.56.
                const float falloff = Mathf::Clamp01(1.0f - (dx * dx + dy * dy));
                dot->SetPixel(x, y, Color(1, 1, 1, falloff * falloff));
            }
        dot->Apply();
        dot->SetName("Default-Particle");
        return dot;
    }();
    return sprite;
}

// Writes to the shared materials themselves, so other renderers using the same material get the
// sprite too.
void ParticleSystem::UseSoftSpriteWhereUntextured() {
    for (const std::shared_ptr<Material>& m : SharedMaterials())
        if (m && !m->MainTexture()) m->SetMainTexture(SoftRoundSprite());
}

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return Color::Lerp(keys[i - 1].color, keys[i].color,
                               span > 0 ? (t - keys[i - 1].time) / span : 1);
        }
    return keys.back().color;
}

ParticleSystem::ParticleSystem()
    : rng_(Random::DeriveSeed("ParticleSystem") + nextSeed++ * 0x9E3779B97F4A7C15ull) {
    SetName("ParticleSystem");
    SetShadowCasting(ShadowCastingMode::Off);
    SetReceiveShadows(false);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {}

// Leaves playing_ and the particles alone, so a system disabled in the middle of its run carries
// on from there.
void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Decided at the first update, so fields set right after creation still count.
    awakePlayed_ = false;
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    mesh_.reset();  // a pooled, hidden object keeps nothing on the device; the next draw rebuilds it
}

namespace {

// The systems of an object and its children, inactive ones included, in the order
// GetComponentsInChildren lists them; walked in place, since effects start and stop while
// driving. The visits change only the systems' own state, never the hierarchy.
template <class F>
void VisitSystems(const GameObject& go, F& f) {
    for (auto& c : go.Components())
        if (!c->IsDestroyed())
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) f(*p);
    for (Transform* child : go.GetTransform()->Children())
        if (!child->GetGameObject()->IsDestroyed()) VisitSystems(*child->GetGameObject(), f);
}

}  // namespace

// With children, the walk starts at the owning object and so covers this system and any others
// beside it. That path needs the system to be attached to an object.
template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F&& f) {
    if (!withChildren)
        f(*this);
    else
        VisitSystems(*GetGameObject(), f);
}

// A paused system only resumes, with its clock and particles untouched, and one that is still
// emitting is left alone. A system that was stopped starts a new cycle while its old particles
// live on.
void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) {
        if (p.paused_) {
            p.paused_ = false;
            return;
        }
        if (p.playing_ && p.emitting_) return;
        p.playing_ = true;
        p.emitting_ = true;
        p.time_ = 0;
        p.delayLeft_ = p.settings.startDelay;
        p.emitAccumulator_ = 0;
        p.burstCyclesDone_.assign(p.settings.bursts.size(), 0);
    });
}

// Lifting the pause lets the remaining particles age out, as Update does nothing while paused_ is
// set. While some are left playing_ stays true, and Step clears it when the last one dies.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachInTree(withChildren, [behavior](ParticleSystem& p) {
        p.emitting_ = false;
        p.paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
        if (p.particles_.empty()) p.playing_ = false;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) {
        p.particles_.clear();
        // An emitting system goes on playing and fills up again.
        if (!p.emitting_) p.playing_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& p) {
        if (p.playing_) p.paused_ = true;
    });
}

// Its own state is tested first, so the tree is walked only when this system is finished. The walk
// cannot stop early, hence the flag that stays true once set.
bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    bool alive = false;
    auto check = [this, &alive](const ParticleSystem& p) {
        alive = alive || (&p != this && (p.playing_ || !p.particles_.empty()));
    };
    VisitSystems(*GetGameObject(), check);
    return alive;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

// Calls Step directly, so it also advances systems that are paused. Without restart it continues
// from the current state.
void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    ForEachInTree(withChildren, [t, restart](ParticleSystem& p) {
        if (restart) {
            p.particles_.clear();
            p.playing_ = true;
            p.emitting_ = true;
            p.time_ = 0;
            p.delayLeft_ = p.settings.startDelay;
            p.emitAccumulator_ = 0;
            p.burstCyclesDone_.assign(p.settings.bursts.size(), 0);
        }
        // Fixed sub-steps so a long Simulate matches a run frame by frame closely.
        float left = t;
        // A t of 0.04 runs as two steps of 1/60 s and one of about 0.0067 s. The small threshold
        // keeps rounding leftovers from causing an extra step.
        while (left > 1e-6f) {
            const float dt = std::min(left, 1.0f / 60.0f);
            p.Step(dt);
            left -= dt;
        }
    });
}

void ParticleSystem::Update() {
    if (!awakePlayed_) {
        awakePlayed_ = true;
        // Play(false) starts this system only, as each child makes the same decision from its own
        // settings. A system already started by code is not restarted.
        if (settings.playOnAwake && !playing_) Play(false);
    }
    if (paused_) return;
    // Particles made by a direct Emit exist without playing_ being set, so both must be checked
    // for them to go on moving.
    if (!playing_ && particles_.empty()) {
        // A finished effect gives its billboards back: what stays on the device does not
        // depend on which effects a pooled object has ever shown. The streams' storage stays,
        // so starting again (smoke each time the engine pulls) allocates nothing.
        if (mesh_) mesh_->ReleaseDeviceMesh();
        return;
    }
    Step(Time::DeltaTime());
}

void ParticleSystem::EmitOne() {
    // At the cap a particle is dropped, not postponed: the rate and the burst counters in Step
    // move on all the same.
    if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
    Particle p;
    // Shapes work in the object's own space with forward as the axis. Point and Box keep this
    // direction.
    Vector3 pos, dir = Vector3::forward();
    switch (settings.shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Cone: {
            const Vector2 d = rng_.InsideUnitCircle();
            pos = Vector3(d.x, d.y, 0) * settings.shapeRadius;
            // The clamp keeps the tangent finite and not negative. At 25 degrees it is about 0.47,
            // so a particle on the rim leaves 25 degrees off the axis and one at the centre goes
            // straight ahead.
            const float spread = std::tan(Mathf::Clamp(settings.shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
            dir = Vector3(d.x * spread, d.y * spread, 1).normalized();
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            dir = rng_.OnUnitSphere();
            // Mirrors the backward half to the front, so no draw has to be repeated.
            if (settings.shape == ParticleShape::Hemisphere && dir.z < 0) dir.z = -dir.z;
            pos = dir * (settings.shapeRadius * rng_.Value());
            break;
        }
        case ParticleShape::Box:
            pos = Vector3((rng_.Value() - 0.5f) * settings.shapeBoxSize.x,
                          (rng_.Value() - 0.5f) * settings.shapeBoxSize.y,
                          (rng_.Value() - 0.5f) * settings.shapeBoxSize.z);
            break;
    }
    const float speed = settings.startSpeed.Pick(rng_);
    // In world space the transform is applied once, at birth, so particles already emitted do not
    // follow the object. In local space it is applied when drawing and measuring instead.
    if (settings.simulationSpace == ParticleSimulationSpace::World) {
        const Transform* t = GetTransform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The lower limit keeps the division of age by lifetime in BuildBillboards away from zero.
    p.lifetime = std::max(0.001f, settings.startLifetime.Pick(rng_));
    p.size = settings.startSize.Pick(rng_);
    p.color = Color::Lerp(settings.startColor, settings.startColorMax, rng_.Value());
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0) return;
    // Age, move and retire the living particles first so new ones start at age 0.
    Vector3 gravity = Vector3::down() * (kGravity * settings.gravityModifier * dt);
    // Gravity points down in the world, so for local particles it is turned into the object's
    // space; otherwise a tilted object would tilt the fall.
    if (settings.simulationSpace == ParticleSimulationSpace::Local)
        gravity = GetTransform()->InverseTransformDirection(gravity);
    // A drag of 2 over 0.1 s keeps 0.8 of the velocity. The limit at zero stops a long step from
    // reversing the motion.
    const float damp = std::max(0.0f, 1.0f - settings.drag * dt);
    // Packs the survivors to the front in place and in order. keep never passes i, so no unread
    // particle is overwritten.
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity) * damp;
        p.position += p.velocity * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    if (playing_ && emitting_) {
        float emitDt = dt;
        if (delayLeft_ > 0) {
            delayLeft_ -= dt;
            // Only the part of the step beyond the delay emits: with 0.01 s left and a step of
            // 0.016 s, 0.006 s remain.
            emitDt = delayLeft_ < 0 ? -delayLeft_ : 0;
            if (delayLeft_ < 0) delayLeft_ = 0;
        }
        // Splits the step at the end of each cycle, so a step that crosses it finishes one cycle,
        // bursts included, before starting the next.
        while (emitDt > 0 && emitting_) {
            const float duration = std::max(0.001f, settings.duration);
            const float slice = std::min(emitDt, duration - time_);
            time_ += slice;
            emitDt -= slice;
            emitAccumulator_ += settings.rateOverTime * slice;
            // Whole particles are emitted and the fraction is carried over. At 10 per second a
            // slice of 0.25 s gives 2.5, so 2 come out now and 3 after the next such slice.
            const int n = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(n);
            Emit(n);
            // The burst list is public and can change size during play; the counters must match it
            // before they are indexed below.
            if (burstCyclesDone_.size() != settings.bursts.size())
                burstCyclesDone_.assign(settings.bursts.size(), 0);
            for (size_t b = 0; b < settings.bursts.size(); ++b) {
                const Burst& burst = settings.bursts[b];
                const float interval = std::max(0.001f, burst.interval);
                // Catches up on all repeats that have come due. A burst at 0 with 3 cycles and an
                // interval of 0.1 fires at 0, 0.1 and 0.2 s; the lower limit on the interval keeps
                // an endless burst from looping forever here.
                while ((burst.cycles <= 0 || burstCyclesDone_[b] < burst.cycles) &&
                       burst.time + burstCyclesDone_[b] * interval <= time_ + 1e-6f) {
                    Emit(burst.count);
                    ++burstCyclesDone_[b];
                }
            }
            if (time_ >= duration - 1e-6f) {
                if (settings.looping) {
                    time_ = 0;
                    // Without this reset a burst would fire only in the first cycle.
                    burstCyclesDone_.assign(settings.bursts.size(), 0);
                } else {
                    emitting_ = false;
                }
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::WorldBounds() const {
    const Transform* t = GetTransform();
    if (particles_.empty()) return Bounds(t->Position(), Vector3::zero());
    const bool local = settings.simulationSpace == ParticleSimulationSpace::Local;
    // Starting values that the first particle replaces; the early return above guarantees there is
    // one.
    Vector3 mn(1e30f, 1e30f, 1e30f), mx(-1e30f, -1e30f, -1e30f);
    float maxSize = 0;
    for (const Particle& p : particles_) {
        const Vector3 w = local ? t->TransformPoint(p.position) : p.position;
        mn = Vector3::Min(mn, w);
        mx = Vector3::Max(mx, w);
        maxSize = std::max(maxSize, p.size);
    }
    // Size over life may grow a particle; allow for twice the start size.
    const Vector3 pad = Vector3::one() * maxSize;
    Bounds b;
    b.SetMinMax(mn - pad, mx + pad);
    return b;
}

void ParticleSystem::Collect(RenderQueueBuilder& builder, const Camera& camera) {
    // Systems drawn by a canvas are left out here, since the canvas draws them itself.
    if (builder.ShadowPass() || drawnByCanvas_) return;
    Mesh* mesh = BuildBillboards(camera);
    if (!mesh) return;
    // The identity matrix is right for both simulation spaces, as BuildBillboards has already
    // moved local particles into world space.
    builder.Add(mesh, 0, DrawMaterial(), Matrix4x4::identity(), *this);
    // The quads sit in world space; sort the system by its own position.
    if (!builder.Records().empty())
        builder.Records().back().distance =
            (GetTransform()->Position() - builder.CameraPosition()).sqrMagnitude();
}

Material* ParticleSystem::DrawMaterial() const {
    return SharedMaterials().empty() || !SharedMaterials()[0] ? DefaultParticleMaterial().get()
                                                              : SharedMaterials()[0].get();
}

int ParticleSystem::PeakParticles() const {
    // Alive at once: what the rate emits over the longest life, plus every burst that can
    // still be alive (all of them when lives outlast the cycle), never more than the cap.
    const float life = std::max(settings.startLifetime.min, settings.startLifetime.max);
    // With the default rate of 10 and a life of 5 s this gives 51. A looping 5 s cycle counts
    // bursts for 2 cycles, so a single burst of 10 adds 20, for a total of 71.
    double peak = settings.rateOverTime > 0 ? std::ceil(settings.rateOverTime * life) + 1 : 0;
    const double cyclesAlive =
        settings.looping && settings.duration > 0 ? std::ceil(life / settings.duration) + 1 : 1;
    for (const Burst& b : settings.bursts) {
        // An endless burst repeats as often as the interval fits the cycle, plus one: 5 s at 0.5 s
        // gives 11.
        const double repeats = b.cycles > 0     ? b.cycles
                               : b.interval > 0 ? std::ceil(settings.duration / b.interval) + 1
                                                : 1;
        peak += std::max(0, b.count) * repeats * cyclesAlive;
    }
    // The sum is kept in double so that large settings cannot overflow an int before the clamp. A
    // negative cap counts as zero, which keeps the clamp's limits in order.
    return static_cast<int>(std::clamp(peak, 0.0, static_cast<double>(std::max(0, settings.maxParticles))));
}

// The returned mesh belongs to the system: the next call overwrites its contents and OnDisable
// lets it go.
Mesh* ParticleSystem::BuildBillboards(const Camera& camera) {
    if (particles_.empty()) return nullptr;
    if (!mesh_) {
        mesh_ = std::make_shared<Mesh>("Particles");
        mesh_->MarkDynamic();
        // Room for the most particles the effect can show, so the draws never grow the streams.
        const size_t quads = static_cast<size_t>(PeakParticles());
        mesh_->EditVertices().reserve(quads * 4);
        mesh_->EditUV().reserve(quads * 4);
        mesh_->EditColors().reserve(quads * 4);
        mesh_->EditNormals().reserve(quads * 4);
        mesh_->EditIndices(0).reserve(quads * 6);
    }
    const Transform* ct = camera.GetTransform();
    const Vector3 right = ct->Right(), up = ct->Up();
    const bool local = settings.simulationSpace == ParticleSimulationSpace::Local;
    const Transform* t = GetTransform();
    auto& v = mesh_->EditVertices();
    auto& uv = mesh_->EditUV();
    auto& colors = mesh_->EditColors();
    auto& normals = mesh_->EditNormals();
    auto& idx = mesh_->EditIndices(0);
    // Clearing a vector keeps its capacity, so the room reserved above is used again at each draw.
    v.clear();
    uv.clear();
    colors.clear();
    normals.clear();
    idx.clear();
    const bool sizeCurve = settings.sizeOverLifetime.length() > 0;
    const bool colorCurve = !settings.colorOverLifetime.keys.empty();
    const Vector3 facing = -ct->Forward();
    for (const Particle& p : particles_) {
        const float life = p.age / p.lifetime;
        // Halved because the corners lie this far to either side of the centre.
        const float size = p.size * (sizeCurve ? settings.sizeOverLifetime.Evaluate(life) : 1.0f) * 0.5f;
        const Color c = colorCurve ? p.color * settings.colorOverLifetime.Evaluate(life) : p.color;
        const Vector3 centre = local ? t->TransformPoint(p.position) : p.position;
        const Vector3 r = right * size, u = up * size;
        // Taken before the corners are added, so the indices point at this quad. The second
        // particle has base 4 and gets 4, 5, 6 and 4, 6, 7.
        const uint32_t base = static_cast<uint32_t>(v.size());
        v.push_back(centre - r - u);
        v.push_back(centre - r + u);
        v.push_back(centre + r + u);
        v.push_back(centre + r - u);
        uv.push_back({0, 0});
        uv.push_back({0, 1});
        uv.push_back({1, 1});
        uv.push_back({1, 0});
        for (int k = 0; k < 4; ++k) {
            colors.push_back(c);
            normals.push_back(facing);
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
    }
    mesh_->MarkChanged();
    return mesh_.get();
}

}  // namespace hitch::platform

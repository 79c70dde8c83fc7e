#pragma once
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace hitch::platform {

class FieldReader;

class Mesh;
class Texture2D;

enum class ParticleSimulationSpace { Local, World };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleShape { Point, Cone, Sphere, Hemisphere, Box };

/// Colour keys over 0..1, interpolated linearly (alpha included).
struct ColorGradient {
    struct Key {
        float time;  ///< 0..1
        Color color;
    };
    std::vector<Key> keys;
    /// White for no keys.
    Color Evaluate(float t) const;
    static ColorGradient Constant(Color c) { return {{{0, c}}}; }
    static ColorGradient FadeOut(Color c) { return {{{0, c}, {1, Color(c.r, c.g, c.b, 0)}}}; }
};

/// A value picked uniformly between min and max for each particle.
struct RandomRange {
    float min = 0, max = 0;
    float Pick(RandomGenerator& rng) const { return min == max ? min : rng.Range(min, max); }
};

/// Billboard particles: emission by rate and bursts, lifetime, speed, size and colour over
/// life, gravity and drag, drawn as camera-facing quads in the transparent queue (sorting
/// order first, so effects can draw above UI forms). Simulated in Update on scaled time.
/// Play, Stop and Clear reach the child systems too unless told otherwise.
class ParticleSystem final : public Renderer {
public:
    static void Read(ParticleSystem& component, FieldReader& reader);

    struct Burst {
        float time = 0;  ///< seconds into the cycle
        int count = 10;
        int cycles = 1;         ///< 0 repeats for the whole cycle
        float interval = 0.1f;  ///< seconds between cycles
    };
    struct Settings {
        float duration = 5.0f;  ///< seconds per cycle
        bool looping = true;
        bool playOnAwake = true;          ///< starts at the first update after the object is enabled
        float startDelay = 0;             ///< seconds
        RandomRange startLifetime{5, 5};  ///< seconds
        RandomRange startSpeed{5, 5};     ///< m/s
        RandomRange startSize{1, 1};      ///< metres
        Color startColor = Color::white();
        Color startColorMax = Color::white();  ///< a random blend between the two
        float gravityModifier = 0;             ///< × world gravity (9.81 m/s² down)
        float drag = 0;                        ///< 1/s: velocity lost per second, as a fraction
        ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
        int maxParticles = 1000;
        float rateOverTime = 10;  ///< particles per second
        std::vector<Burst> bursts;
        ParticleShape shape = ParticleShape::Cone;
        float shapeAngle = 25;  ///< degrees (cone)
        float shapeRadius = 1;  ///< metres
        Vector3 shapeBoxSize = Vector3::one();
        /// Multiplies the start size over normalised age; empty keeps it.
        AnimationCurve sizeOverLifetime;
        /// Multiplies the start colour over normalised age; empty keeps it.
        ColorGradient colorOverLifetime;
    };

    struct Particle {
        Vector3 position;    ///< in the simulation space
        Vector3 velocity;    ///< m/s
        float age = 0;       ///< seconds
        float lifetime = 1;  ///< seconds
        float size = 1;      ///< metres
        Color color;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    /// The generated soft round sprite particles draw with unless their material names a texture.
    static std::shared_ptr<Texture2D> SoftRoundSprite();
    /// Gives every material of this system without a texture the soft round sprite.
    void UseSoftSpriteWhereUntextured();

    Settings settings;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    /// Emits count particles now.
    void Emit(int count);
    /// Advances by t seconds (restart resets first).
    void Simulate(float t, bool withChildren = true, bool restart = true);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emitting_; }
    bool IsPaused() const { return paused_; }
    /// Playing, or particles still alive (children included when asked).
    bool IsAlive(bool withChildren = true) const;
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    /// The most particles the settings can keep alive at once (at most maxParticles).
    int PeakParticles() const;
    const std::vector<Particle>& Particles() const { return particles_; }
    /// Seconds into the current cycle.
    float CurrentTime() const { return time_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Bounds WorldBounds() const override;
    void Collect(RenderQueueBuilder& builder, const Camera& camera) override;

    /// The camera-facing quads of the live particles as `camera` sees them, or null when there
    /// are none. The mesh is the system's own, rebuilt by each call.
    Mesh* BuildBillboards(const Camera& camera);
    /// The material the quads draw with: the first shared one, else the default soft sprite.
    Material* DrawMaterial() const;
    /// An effect inside a UI canvas is drawn with the canvas, above its graphics, and left out
    /// of the camera passes.
    void SetDrawnByCanvas(bool drawn) { drawnByCanvas_ = drawn; }
    bool DrawnByCanvas() const { return drawnByCanvas_; }

private:
    void Step(float dt);
    void EmitOne();
    template <class F>
    void ForEachInTree(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    RandomGenerator rng_;
    float time_ = 0;  ///< seconds in the cycle
    float delayLeft_ = 0;
    float emitAccumulator_ = 0;
    std::vector<int> burstCyclesDone_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool awakePlayed_ = true;  ///< false from OnEnable until the first update
    bool drawnByCanvas_ = false;
    std::shared_ptr<Mesh> mesh_;  ///< billboards, rebuilt per draw; released once the effect is over
};

}  // namespace hitch::platform

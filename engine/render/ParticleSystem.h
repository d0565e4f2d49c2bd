// A particle emitter: bursts and a steady rate (per second and per metre moved), random
// lifetime, speed, direction, size, colour and spin, gravity and drag, size and colour over
// life, billboards of a soft disc, a square or a font glyph (hearts, stars, skulls, notes),
// in world or local space. It simulates on the CPU, headless too, and draws its random values
// from its own seeded stream so runs repeat exactly. Optionally destroys its node when done.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Random.h"

#include <string>
#include <vector>

namespace encore {

struct ParticleBurst {
    float time = 0.0f; ///< seconds into the cycle
    int count = 10;
};

enum class ParticleSpace { Local, World };
/// The billboard's picture.
enum class ParticleShape { Circle, Square, Glyph };
/// What happens when the effect has stopped and its last particle died.
enum class ParticleStopAction { None, Disable, Destroy };

struct Particle {
    Vec3 position{0.0f}; ///< world space, or the node's local space when simulated locally
    Vec3 velocity{0.0f}; ///< units per second, same space
    float age = 0.0f;    ///< seconds
    float lifetime = 1.0f;
    float size = 0.1f;   ///< start size, world units
    float rotation = 0.0f;        ///< degrees about the view axis
    float angularVelocity = 0.0f; ///< degrees per second
    Color color = colors::kWhite; ///< start colour
};

class ParticleSystem : public Component {
public:
    std::string_view TypeName() const override { return "ParticleSystem"; }

    // --- main ------------------------------------------------------------------------------
    /// Length of one emission cycle, seconds.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    /// Random ranges (min, max).
    Vec2 startLifetime{1.0f, 1.0f};   ///< seconds
    Vec2 startSpeed{2.0f, 4.0f};      ///< units per second
    Vec2 startSize{0.1f, 0.2f};       ///< world units
    Vec2 startRotation{0.0f, 0.0f};   ///< degrees
    Vec2 angularVelocity{0.0f, 0.0f}; ///< degrees per second
    /// Start colour: a random blend between the two.
    Color startColorA = colors::kWhite;
    Color startColorB = colors::kWhite;
    /// Multiples of 9.81 units/s^2 downwards.
    float gravityModifier = 0.0f;
    /// Fraction of the velocity lost per second.
    float drag = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 500;
    ParticleStopAction stopAction = ParticleStopAction::None;
    /// Non-zero: every Play() restarts the effect's random stream from this seed. 0: the stream
    /// is seeded once from the engine's shared generator.
    std::uint32_t randomSeed = 0;

    // --- emission ----------------------------------------------------------------------------
    float rateOverTime = 10.0f;    ///< particles per second
    float rateOverDistance = 0.0f; ///< particles per unit the node moves (trails), over the frames it is above 0
    std::vector<ParticleBurst> bursts;

    // --- shape -------------------------------------------------------------------------------
    /// Main direction in the node's space and the cone's half-angle (degrees; 180 = all around).
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float spreadAngle = 25.0f;
    /// Particles start inside a sphere of this radius around the node.
    float shapeRadius = 0.0f;

    // --- over lifetime -----------------------------------------------------------------------
    /// Size multiplier at birth and at death (linear in between).
    Vec2 sizeOverLifetime{1.0f, 1.0f};
    /// Colour multiplier at birth and at death (fade by lowering the end alpha).
    Color colorOverLifetimeStart = colors::kWhite;
    Color colorOverLifetimeEnd = colors::kWhite;

    // --- look --------------------------------------------------------------------------------
    ParticleShape shape = ParticleShape::Circle;
    /// The glyph drawn for ParticleShape::Glyph (UTF-8, first code point; from the particle font).
    std::string glyph = "\u2605";
    /// Additive blending (sparks, glows) instead of alpha blending.
    bool additive = false;

    // --- control -----------------------------------------------------------------------------
    void Play();
    /// Stops emitting; live particles finish their lives (or vanish with `clear`).
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    /// Back to the state of a system just built: no particles, not playing, and no random
    /// stream (the next Play seeds one from the shared generator, as a fresh system's does).
    void Reset();
    /// Emitting (or waiting to emit) this cycle.
    bool IsPlaying() const { return _playing; }
    /// Playing or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    /// Emits `count` particles at once.
    void Emit(int count);
    /// Advances the effect by `dt` seconds (the component does this every frame).
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return _particles; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// The limit in force: maxParticles times the quality level's particle budget.
    int EffectiveMaxParticles() const;
    /// A particle's current size and colour (over-lifetime curves applied).
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    /// Seconds into the current cycle.
    float Time() const { return _time; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    /// After a sleep: simulates the last stretch of the time slept (see the definition).
    void OnCatchUp(double seconds) override;

private:
    /// Not playing, no particle alive and nothing left to do at the end: a step changes nothing
    /// (most effects of a course wait so for their moment).
    bool Idle() const;
    void EmitOne(const Mat4& toWorld);

    std::vector<Particle> _particles;
    RandomStream _random;
    bool _seeded = false;
    bool _playing = false;
    bool _finishHandled = false;
    float _time = 0.0f;
    float _rateAccumulator = 0.0f;
    float _distanceAccumulator = 0.0f;
    Vec3 _lastPosition{0.0f};
    bool _hasLastPosition = false;
};

} // namespace encore

#include "engine/render/ParticleSystem.h"

#include "engine/render/QualitySettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace encore {

namespace {
constexpr float kGravity = 9.81f;

// Blends the four channels, alpha included, without clamping t, so callers must pass 0 to 1 to
// stay between a and b.
Color Mix(const Color& a, const Color& b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

void ParticleSystem::OnCreate() {
    // The list is sized when the effect is built, not when it first plays in a running level.
    _particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
    if (playOnAwake) Play();
}

bool ParticleSystem::Idle() const {
    return !_playing && _particles.empty() && (stopAction == ParticleStopAction::None || _finishHandled);
}

void ParticleSystem::OnUpdate() {
    if (!Idle()) Simulate(Time::DeltaTime());
}

// Only the end of a long sleep shows: one cycle and one longest life after any moment, every
// particle from before it is gone and the emission has gone round once. So the cycle clock skips
// the earlier part and the effect is simulated, in short steps, through that last stretch only.
void ParticleSystem::OnCatchUp(double seconds) {
    if (!(seconds > 0.0) || Idle()) return;
    const double stretch = std::max(0.0f, duration) + std::max({0.0f, startLifetime.x, startLifetime.y});
    const double simulated = std::min(seconds, stretch);
    if (_playing && looping && duration > 0.0f && seconds > simulated) {
        _time = static_cast<float>(std::fmod(static_cast<double>(_time) + (seconds - simulated), static_cast<double>(duration)));
    }
    constexpr double kStep = 1.0 / 30.0;
    for (double left = simulated; left > 0.0; left -= kStep) Simulate(static_cast<float>(std::min(kStep, left)));
}

// Does nothing while already playing. Particles left over from an earlier Stop() stay alive beside
// the new ones. Seeding must come before the burst loop, because those bursts already draw from
// the stream.
void ParticleSystem::Play() {
    if (_playing) return;
    // A fixed seed replays the same effect on every play; otherwise the shared generator
    // (seeded per run) gives the stream its start once.
    if (randomSeed != 0) {
        _random.Seed(randomSeed);
        _seeded = true;
    } else if (!_seeded) {
        _random.Seed(Random::Next());
        _seeded = true;
    }
    _playing = true;
    _finishHandled = false;
    _time = 0.0f;
    _rateAccumulator = 0.0f;
    _distanceAccumulator = 0.0f;
    // The node may have moved far since the last play; forgetting the old position keeps that jump
    // from emitting a trail.
    _hasLastPosition = false;
    _particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0))); // no growth while playing
    // Bursts at time 0 fire at once, so a burst played this frame is visible this frame.
    for (const ParticleBurst& b : bursts) {
        if (b.time <= 0.0f) Emit(b.count);
    }
}

void ParticleSystem::Reset() {
    _particles.clear();
    _seeded = false;
    _playing = false;
    _finishHandled = false;
    _time = 0.0f;
    _rateAccumulator = 0.0f;
    _distanceAccumulator = 0.0f;
    _hasLastPosition = false;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) _particles.clear();
}

int ParticleSystem::EffectiveMaxParticles() const {
    float budget = 1.0f;
    if (Runtime* rt = Runtime::Current()) {
        if (const auto* q = rt->FindService<QualitySettings>()) budget = q->Current().particleBudget;
    }
    // Rounds up, so 10 particles at a budget of 0.35 allow 4. Any positive maxParticles allows at
    // least one particle even at budget 0, while a maximum of 0 allows none.
    return std::max(maxParticles > 0 ? 1 : 0, static_cast<int>(std::ceil(static_cast<float>(maxParticles) * budget)));
}

void ParticleSystem::Emit(int count) {
    // Emit() also works without Play(), so it seeds the stream itself when nothing has done so
    // yet.
    if (!_seeded) {
        _random.Seed(randomSeed != 0 ? randomSeed : Random::Next());
        _seeded = true;
    }
    const Node& node = GetNode();
    const Mat4 toWorld = node.LocalToWorld();
    for (int i = 0; i < count; ++i) EmitOne(toWorld);
}

void ParticleSystem::EmitOne(const Mat4& toWorld) {
    // At the limit the particle is dropped, not queued: Simulate() has already taken it off its
    // accumulators, so it is not made up for later.
    if (static_cast<int>(_particles.size()) >= EffectiveMaxParticles()) return;
    Particle p;
    // Direction: inside a cone of spreadAngle around `direction` (node space).
    const Vec3 axis = math::Normalized(direction) == Vec3{0.0f} ? math::kUp : math::Normalized(direction);
    const float cosMax = std::cos(math::Clamp(spreadAngle, 0.0f, 180.0f) * math::kDegToRad);
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's surface
    // instead of crowding them at the axis. With spreadAngle 90, cosMax is 0 and a draw of 0.5
    // gives a cosine of 0.5, which is 60 degrees off the axis.
    const float cosTheta = 1.0f - _random.Value() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = _random.Value() * 2.0f * math::kPi;
    const Quat toAxis = math::FromToRotation(math::kUp, axis);
    Vec3 dir = toAxis * Vec3{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    Vec3 offset{0.0f};
    if (shapeRadius > 0.0f) {
        // Uniform point in the sphere by rejection (few tries on average).
        for (int tries = 0; tries < 8; ++tries) {
            offset = Vec3{_random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f), _random.Range(-1.0f, 1.0f)};
            if (glm::dot(offset, offset) <= 1.0f) break;
        }
        offset *= shapeRadius;
    }
    // The order of the draws is part of a seeded effect's result; adding, removing or swapping one
    // changes how every effect with a fixed seed looks.
    const float speed = _random.Range(startSpeed.x, startSpeed.y);
    if (simulationSpace == ParticleSpace::World) {
        p.position = Vec3(toWorld * Vec4(offset, 1.0f));
        // With w = 0 the node's translation is left out, and normalizing removes its scale, so
        // speed stays in world units.
        dir = math::Normalized(Vec3(toWorld * Vec4(dir, 0.0f)));
    } else {
        p.position = offset;
    }
    p.velocity = dir * speed;
    // The floor keeps the age / lifetime division in CurrentSize() and CurrentColor() away from
    // zero.
    p.lifetime = std::max(_random.Range(startLifetime.x, startLifetime.y), 1e-3f);
    p.size = _random.Range(startSize.x, startSize.y);
    p.rotation = _random.Range(startRotation.x, startRotation.y);
    p.angularVelocity = _random.Range(angularVelocity.x, angularVelocity.y);
    p.color = Mix(startColorA, startColorB, _random.Value());
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const Node& node = GetNode();

    // Age and move the live particles. The node's place in the world is looked up only when
    // something needs it: a playing effect emits in few of its frames.
    if (!_particles.empty()) {
        Vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
        if (simulationSpace == ParticleSpace::Local) gravity = node.InverseTransformDirection(gravity);
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        for (Particle& p : _particles) {
            p.age += dt;
            p.velocity = p.velocity * keep + gravity * dt;
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
        }
        std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    }

    // Emit for this step.
    if (_playing) {
        const float before = _time;
        _time += dt;
        for (const ParticleBurst& b : bursts) {
            if (b.time > 0.0f && b.time > before && b.time <= _time) Emit(b.count);
        }
        _rateAccumulator += rateOverTime * dt;
        if (rateOverDistance > 0.0f) {
            const Vec3 here = node.Position();
            if (_hasLastPosition) _distanceAccumulator += math::Distance(here, _lastPosition) * rateOverDistance;
            _lastPosition = here;
            _hasLastPosition = true;
        } else {
            _hasLastPosition = false;
        }
        int count = static_cast<int>(_rateAccumulator) + static_cast<int>(_distanceAccumulator);
        _rateAccumulator -= std::floor(_rateAccumulator);
        _distanceAccumulator -= std::floor(_distanceAccumulator);
        if (count > 0) {
            const Mat4 toWorld = node.LocalToWorld();
            for (int i = 0; i < count; ++i) EmitOne(toWorld);
        }
        if (_time >= duration) {
            if (looping) {
                _time = std::fmod(_time, std::max(duration, 1e-3f));
                for (const ParticleBurst& b : bursts) {
                    if (b.time <= 0.0f) Emit(b.count);
                }
            } else {
                _playing = false;
            }
        }
    }

    if (!_playing && _particles.empty() && stopAction != ParticleStopAction::None && !_finishHandled) {
        _finishHandled = true;
        if (stopAction == ParticleStopAction::Destroy) Destroy(&GetNode());
        else GetNode().SetActive(false);
    }
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = math::Clamp01(p.age / p.lifetime);
    // A size of 0.2 with multipliers 1 to 0, a quarter through its life, gives 0.2 * 0.75 = 0.15.
    return p.size * math::LerpUnclamped(sizeOverLifetime.x, sizeOverLifetime.y, t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const float t = math::Clamp01(p.age / p.lifetime);
    return p.color * Mix(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

} // namespace encore

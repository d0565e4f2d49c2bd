/*
 * Drives particle systems through simulated time and compares their counts and particle fields
 * with values worked out from burst size, rate, duration and lifetime. MakeBurst gives most tests
 * a stopped, empty system with one burst at time 0; a test then adjusts fields and calls Play,
 * which emits that burst at once, before a frame has run. After that the runtime is stepped by
 * seconds or frames and the results are read back. Settings therefore have to be in place before
 * Play, or the first particles are born without them.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

// The node in t's scene owns the returned system, so the reference is good only while t and that
// node live. Stop(true) also removes particles, so the count starts at 0. Equal lifetime bounds
// make each particle live exactly 1 s. A seed of 0 means the shared Random generator supplies one.
ParticleSystem& MakeBurst(test::TestRuntime& t, int count, std::uint32_t seed = 7) {
    Node& node = t.scene().CreateNode("Fx");
    ParticleSystem& ps = node.AddComponent<ParticleSystem>();
    ps.Stop(true);
    ps.rateOverTime = 0.0f;
    ps.bursts = {{0.0f, count}};
    ps.randomSeed = seed;
    ps.startLifetime = {1.0f, 1.0f};
    return ps;
}

TEST(ParticleSystem, BurstThenEveryParticleDiesAtItsLifetime) {
    test::TestRuntime t;
    ParticleSystem& ps = MakeBurst(t, 25);
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 25); // a burst at time 0 shows in the frame it was played
    EXPECT_TRUE(ps.IsPlaying());
    // 0.5 s is inside the 1 s lifetime. The next step reaches 1.05 s, leaving 0.05 s of slack for
    // frame rounding.
    t.Seconds(0.5);
    EXPECT_EQ(ps.ParticleCount(), 25);
    // duration 1 s, not looping: emission ends, the particles die at 1 s of age.
    t.Seconds(0.55);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, RateEmitsPerSecondAndLoopsRepeatBursts) {
    test::TestRuntime t;
    Node& node = t.scene().CreateNode("Fx");
    ParticleSystem& ps = node.AddComponent<ParticleSystem>();
    ps.Stop(true);
    ps.rateOverTime = 30.0f;
    // A 10 s lifetime outlasts the 1 s run, so nothing dies and the count equals the total
    // emitted, about 40.
    ps.startLifetime = {10.0f, 10.0f};
    ps.looping = true;
    ps.duration = 0.5f;
    // With 0.5 s cycles this burst fires at 0.25 s and again at 0.75 s.
    ps.bursts = {{0.25f, 5}};
    ps.maxParticles = 1000;
    ps.Play();
    t.Seconds(1.0);
    // 30 per second for a second, plus the burst at 0.25 s of each of the two cycles.
    EXPECT_NEAR(ps.ParticleCount(), 30 + 2 * 5, 1);
    EXPECT_TRUE(ps.IsPlaying());
}

TEST(ParticleSystem, SameSeedSameParticlesAndGravityPullsDown) {
    auto run = [](std::uint32_t seed) {
        test::TestRuntime t;
        ParticleSystem& ps = MakeBurst(t, 10, seed);
        ps.gravityModifier = 1.0f;
        ps.startSpeed = {1.0f, 3.0f};
        ps.spreadAngle = 30.0f;
        ps.Play();
        t.Frames(30);
        // The deduced return type drops any reference, so the caller gets a copy that outlives the
        // local runtime.
        return ps.Particles();
    };
    const auto a = run(11), b = run(11), c = run(12);
    ASSERT_EQ(a.size(), 10u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        // Upward speed starts at 3 at most and gravity takes off 9.81 * 0.45 = 4.41, so y has to
        // be below -1.41. Using 0.45 instead of 0.5 leaves room for step rounding.
        EXPECT_LT(a[i].velocity.y, 3.0f - 9.81f * 0.45f); // half a second of gravity
    }
    EXPECT_NE(a[0].position, c[0].position);
}

TEST(ParticleSystem, DirectionStaysInsideTheCone) {
    test::TestRuntime t;
    ParticleSystem& ps = MakeBurst(t, 200);
    ps.direction = {1, 0, 0};
    ps.spreadAngle = 20.0f;
    ps.startSpeed = {2.0f, 2.0f};
    ps.GetNode().SetEulerAngles({0, 90, 0}); // node's +X is the world's -Z
    ps.Play();
    // No frame has run since Play, so these are the velocities given at emission. The extra 0.01
    // degree absorbs float error.
    for (const Particle& p : ps.Particles()) {
        EXPECT_LE(math::Angle(p.velocity, Vec3{0, 0, -1}), 20.01f);
        EXPECT_NEAR(math::Length(p.velocity), 2.0f, 1e-4f);
    }
}

TEST(ParticleSystem, LocalSpaceParticlesFollowTheNode) {
    test::TestRuntime t;
    ParticleSystem& ps = MakeBurst(t, 1);
    ps.simulationSpace = ParticleSpace::Local;
    ps.startSpeed = {0.0f, 0.0f};
    ps.Play();
    // The particle was already emitted at the origin. Both halves of the test expect zero for
    // different reasons: here the offset from the moved node, below the world position left
    // behind.
    ps.GetNode().SetPosition({5, 0, 0});
    t.Frames(1);
    EXPECT_EQ(ps.Particles()[0].position, Vec3(0.0f)); // stored relative to the node
    ParticleSystem& world = MakeBurst(t, 1);
    world.startSpeed = {0.0f, 0.0f};
    world.Play();
    world.GetNode().SetPosition({5, 0, 0});
    t.Frames(1);
    EXPECT_EQ(world.Particles()[0].position, Vec3(0.0f)); // stays where it was emitted
}

TEST(ParticleSystem, SizeAndColourOverLifetime) {
    test::TestRuntime t;
    ParticleSystem& ps = MakeBurst(t, 1);
    ps.startSize = {2.0f, 2.0f};
    // Halfway through the 1 s life the factor has gone from 1 to 0.5, so size 2 becomes 1.
    ps.sizeOverLifetime = {1.0f, 0.0f};
    ps.colorOverLifetimeEnd = Color{1, 1, 1, 0};
    ps.Play();
    t.Seconds(0.5);
    const Particle& p = ps.Particles()[0];
    EXPECT_NEAR(ps.CurrentSize(p), 1.0f, 0.05f);
    EXPECT_NEAR(ps.CurrentColor(p).a, 0.5f, 0.05f);
}

TEST(ParticleSystem, DestroysItsNodeWhenFinished) {
    test::TestRuntime t;
    ParticleSystem& ps = MakeBurst(t, 3);
    ps.stopAction = ParticleStopAction::Destroy;
    // The Ref turns false when the node is destroyed. The plain reference ps must not be used
    // after that point.
    Ref<Node> node(&ps.GetNode());
    ps.Play();
    t.Seconds(0.5);
    EXPECT_TRUE(node);
    t.Seconds(0.6);
    EXPECT_FALSE(node);
}

TEST(ParticleSystem, AResetSystemPlaysLikeAFreshOne) {
    test::TestRuntime t;
    ParticleSystem& used = MakeBurst(t, 6, 0); // no fixed seed: the shared generator seeds it
    used.stopAction = ParticleStopAction::Disable;
    used.Play();
    t.Seconds(1.2);
    EXPECT_FALSE(used.GetNode().ActiveSelf()); // finished and switched itself off

    // The same shared seed is set before each Play, so both systems start from the same place in
    // the sequence.
    Random::Seed(99);
    ParticleSystem& fresh = MakeBurst(t, 6, 0);
    fresh.Play();
    const std::vector<Particle> expected = fresh.Particles();
    // One extra draw shows how far the shared sequence has advanced. It has to be taken before the
    // generator is seeded again.
    const std::uint32_t nextAfterFresh = Random::Next();

    Random::Seed(99);
    used.GetNode().SetActive(true);
    // Reset empties and stops the system but keeps the configured burst, since the next Play must
    // emit the same six particles.
    used.Reset();
    EXPECT_EQ(used.ParticleCount(), 0);
    EXPECT_FALSE(used.IsPlaying());
    used.Play();
    ASSERT_EQ(used.ParticleCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(used.Particles()[i].velocity, expected[i].velocity) << i;
        EXPECT_EQ(used.Particles()[i].lifetime, expected[i].lifetime) << i;
    }
    // Both drew the same from the shared generator.
    EXPECT_EQ(Random::Next(), nextAfterFresh);
}

TEST(ParticleSystem, StopLetsParticlesLiveOutAndClearRemovesThem) {
    test::TestRuntime t;
    ParticleSystem& ps = MakeBurst(t, 4);
    ps.looping = true;
    ps.rateOverTime = 100.0f;
    ps.Play();
    t.Frames(6);
    ps.Stop();
    const int alive = ps.ParticleCount();
    // Seven frames are far less than the 1 s lifetime, so a changed count could only come from
    // further emission.
    t.Frames(1);
    EXPECT_EQ(ps.ParticleCount(), alive); // no new ones, none removed yet
    EXPECT_TRUE(ps.IsAlive());
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleSystem, TrailEmitsPerUnitMoved) {
    test::TestRuntime t;
    ParticleSystem& ps = MakeBurst(t, 0);
    ps.looping = true;
    ps.rateOverDistance = 5.0f;
    ps.startLifetime = {10.0f, 10.0f};
    ps.Play();
    t.Frames(1); // the first frame only records where the node is
    // 2 units in 20 frames, then standing still for 20 more.
    for (int i = 1; i <= 20; ++i) {
        // Each step is 0.1 units, or 0.5 particles at 5 per unit, so the fraction has to carry
        // over between frames to reach 10.
        ps.GetNode().SetPosition({0, 0, 0.1f * i});
        t.Frames(1);
    }
    EXPECT_NEAR(ps.ParticleCount(), 10, 1);
    t.Frames(20);
    EXPECT_NEAR(ps.ParticleCount(), 10, 1);
}

TEST(ParticleSystem, QualityBudgetCapsTheCount) {
    test::TestRuntime t;
    auto& quality = t.runtime.GetService<QualitySettings>();
    quality.SetQualityLevel(0);
    ParticleSystem& ps = MakeBurst(t, 1000);
    ps.maxParticles = 100;
    ps.Play();
    // The budget scales maxParticles and the result is rounded up; a budget of 0.25, for instance,
    // would allow 25.
    EXPECT_EQ(ps.ParticleCount(), static_cast<int>(std::ceil(100 * quality.Current().particleBudget)));
    EXPECT_LT(ps.ParticleCount(), 100);
}

} // namespace
} // namespace encore

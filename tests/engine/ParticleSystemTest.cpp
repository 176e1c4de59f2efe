/*
 * Checks particle effects from definition to finish: parsing and repairing a definition map,
 * emission, motion, blending over a particle's life, and repeatable randomness. A map is parsed
 * into a definition, a system is created from it, and it is added to the scene and stepped with
 * fixed time steps, so counts and positions can be worked out by hand. A particle does not age or
 * move on the step that creates it, and the step counts in these tests allow for that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "WidgetFixture.h"
#include "engine/scene/ParticleSystem.h"

using cw::ParticleSystem;
using cw::RefPtr;
using cw::Value;
using cw::ValueMap;
using cw::ValueVector;

namespace {

using ParticleSystemTest = WidgetFixture;

// An emission rate of 0 asks for all particles at once. An angle variance of 180 either way
// spreads them over the full circle.
ValueMap burst(int count, float life) {
    return {{"maxParticles", Value(count)},
            {"emissionRate", Value(0.0)},
            {"life", Value(static_cast<double>(life))},
            {"speed", Value(50.0)},
            {"angleVariance", Value(180.0)},
            {"startSize", Value(10.0)}};
}

// Goes from map to system. The seed is fixed before the first step, when particles are born, so
// each run draws the same random values.
RefPtr<ParticleSystem> make(const ValueMap& map) {
    ParticleSystem::Definition def;
    EXPECT_TRUE(ParticleSystem::parseDefinition(map, def));
    auto ps = ParticleSystem::createWithDefinition(def);
    ps->setSeed(7);
    return ps;
}

}  // namespace

TEST_F(ParticleSystemTest, TheShippedBurstPlaysOnceAndRemovesItself) {
    auto ps = ParticleSystem::create("particles/explode_effect.plist");
    ASSERT_TRUE(ps);
    const auto& def = ps->getDefinition();
    // Checks only loose facts about the shipped data, so the effect can be retuned as long as it
    // ends within the steps below.
    EXPECT_GT(def.maxParticles, 0);
    EXPECT_FALSE(def.texture.empty());
    auto cell = cw::Node::create();
    cell->setPosition(500.f, 1000.f);
    scene->addChild(cell);
    cell->addChild(ps);
    step(1);
    EXPECT_GT(ps->getParticleCount(), 0u);
    step(60 * 5);
    EXPECT_TRUE(ps->isFinished());
    // Removal depends on a flag in the file. The local reference keeps the system usable even
    // after the cell has let it go.
    if (def.removeOnFinish) {
        EXPECT_EQ(cell->getChildrenCount(), 0u);
    }
}

TEST_F(ParticleSystemTest, BadDefinitionsAreRefusedOrRepaired) {
    cw::setLogQuiet(true);
    ParticleSystem::Definition def;
    // A particle limit that is missing, zero, negative or not a number makes the whole definition
    // useless, so parsing fails instead of falling back to a default.
    for (const ValueMap& bad :
         {ValueMap{}, ValueMap{{"maxParticles", Value(0)}}, ValueMap{{"maxParticles", Value(-3)}},
          ValueMap{{"maxParticles", Value("many")}}}) {
        EXPECT_FALSE(ParticleSystem::parseDefinition(bad, def));
    }
    EXPECT_FALSE(ParticleSystem::create("particles/no_such_effect.plist"));
    EXPECT_TRUE(logged("particle definition not found"));

    ValueMap odd = burst(5, 1.f);
    odd["startColor"] = Value(ValueVector{Value(1.0), Value(0.0), Value(0.0)});
    odd["maxParticles"] = Value(1000000);
    odd["texture"] = Value("no_such_picture.png");
    ASSERT_TRUE(ParticleSystem::parseDefinition(odd, def));
    EXPECT_TRUE(logged("\"startColor\" needs 4 numbers"));
    // The map gave 0 for green, but the three-number colour is dropped as a whole and the default
    // of 1 stays.
    EXPECT_FLOAT_EQ(def.startColor.g, 1.f);
    // The limit is cut from 1000000 to the highest count allowed.
    EXPECT_EQ(def.maxParticles, 10000);
    // A missing picture is logged but does not stop the system from being created.
    auto ps = ParticleSystem::createWithDefinition(def);
    ASSERT_TRUE(ps);
    EXPECT_TRUE(logged("particle texture not found"));
    scene->addChild(ps);
    step(2);  // draws plain squares
    EXPECT_EQ(ps->getParticleCount(), 10000u);
}

TEST_F(ParticleSystemTest, BurstsAndSteadyEmissionFollowTheirDefinition) {
    // A burst: every particle at once, then nothing more; gone after its life.
    for (bool remove : {true, false}) {
        ValueMap map = burst(20, 0.5f);
        map["removeOnFinish"] = Value(remove);
        auto ps = make(map);
        scene->addChild(ps);
        step(1, 0.125f);
        EXPECT_EQ(ps->getParticleCount(), 20u);
        // Inactive means that emission is over; the 20 particles are still alive. The system is
        // finished only when they are gone too.
        EXPECT_FALSE(ps->isActive());
        step(3, 0.125f);
        // Born on the first step and three steps older now, the particles are 0.375 s into a life
        // of 0.5 s. The next step brings them to 0.5 s and ends them.
        EXPECT_EQ(ps->getParticleCount(), 20u);
        step(1, 0.125f);
        EXPECT_TRUE(ps->isFinished());
        EXPECT_EQ(ps->getParent() == nullptr, remove);
        if (!remove) {
            // Without the flag a finished system stays in its parent, so the test takes it out
            // itself.
            ps->removeFromParent();
        }
    }
    // Four a second for one second, each living ten seconds.
    ValueMap steady{{"maxParticles", Value(100)},
                    {"emissionRate", Value(4.0)},
                    {"duration", Value(1.0)},
                    {"life", Value(10.0)}};
    auto ps = make(steady);
    scene->addChild(ps);
    // A rate of 4 with steps of 0.25 s gives one particle a step. Emission ends after 1 s at four,
    // and none dies, because the eight steps cover only 2 s.
    const size_t counts[] = {1, 2, 3, 4, 4, 4, 4, 4};
    for (size_t expected : counts) {
        step(1, 0.25f);
        EXPECT_EQ(ps->getParticleCount(), expected);
    }
    EXPECT_FALSE(ps->isActive());
    // Forever, capped by maxParticles.
    steady["duration"] = Value(-1.0);
    // Each step would now give 10 particles, twice the limit. With lives of ten seconds none makes
    // room during the 5 s played, so the count stays at 5.
    steady["emissionRate"] = Value(40.0);
    steady["maxParticles"] = Value(5);
    auto capped = make(steady);
    scene->addChild(capped);
    step(20, 0.25f);
    EXPECT_EQ(capped->getParticleCount(), 5u);
    // A duration of -1 never runs out, so the system remains active even while the limit holds
    // emission back.
    EXPECT_TRUE(capped->isActive());
}

TEST_F(ParticleSystemTest, ParticlesMoveByAngleAndGravityAndBlendTheirLooks) {
    // Angles run anticlockwise from the right, with dx and dy as the unit direction. At 100 units
    // a second for 1 s the particle ends 100 units out.
    const struct {
        float angle;
        float dx, dy;
    } cases[] = {{0.f, 1.f, 0.f}, {90.f, 0.f, 1.f}, {180.f, -1.f, 0.f}, {270.f, 0.f, -1.f}};
    for (const auto& c : cases) {
        ValueMap map{{"maxParticles", Value(1)},
                     {"life", Value(2.0)},
                     {"speed", Value(100.0)},
                     {"angle", Value(static_cast<double>(c.angle))}};
        auto ps = make(map);
        scene->addChild(ps);
        step(5, 0.25f);  // born on the first step, then moving for 1 s
        ASSERT_EQ(ps->getParticleCount(), 1u);
        const cw::Vec2 p = ps->getParticles()[0].pos;
        EXPECT_NEAR(p.x, 100.f * c.dx, 0.01f) << c.angle;
        EXPECT_NEAR(p.y, 100.f * c.dy, 0.01f) << c.angle;
        ps->removeFromParent();
    }
    ValueMap map{{"maxParticles", Value(1)},
                 {"life", Value(1.0)},
                 {"speed", Value(100.0)},
                 {"gravityY", Value(-400.0)},
                 {"startSize", Value(10.0)},
                 {"endSize", Value(30.0)},
                 {"startSpin", Value(0.0)},
                 {"endSpin", Value(90.0)},
                 {"startColor", Value(ValueVector{Value(1.0), Value(0.0), Value(0.0), Value(1.0)})},
                 {"endColor", Value(ValueVector{Value(0.0), Value(0.0), Value(1.0), Value(0.0)})}};
    auto ps = make(map);
    scene->addChild(ps);
    // One step for the birth and two of 0.25 s make half of the 1 s life, so each blended value is
    // midway: size 10 to 30 gives 20, spin 0 to 90 gives 45.
    step(3, 0.25f);
    const auto& q = ps->getParticles()[0];
    EXPECT_LT(q.pos.y, 0.f) << "gravity pulls down";
    EXPECT_FLOAT_EQ(q.size, 20.f);
    EXPECT_FLOAT_EQ(q.spin, 45.f);
    EXPECT_FLOAT_EQ(q.color.r, 0.5f);
    EXPECT_FLOAT_EQ(q.color.b, 0.5f);
    EXPECT_FLOAT_EQ(q.color.a, 0.5f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Plays a fresh system for 20 steps and flattens its particles into plain numbers, so two runs
    // can be compared as vectors. The system is removed at the end, so runs do not share the
    // scene.
    auto run = [this](uint32_t seed) {
        ValueMap map = burst(30, 2.f);
        map["speedVariance"] = Value(40.0);
        map["lifeVariance"] = Value(0.5);
        map["startSizeVariance"] = Value(5.0);
        ParticleSystem::Definition def;
        ParticleSystem::parseDefinition(map, def);
        auto ps = ParticleSystem::createWithDefinition(def);
        ps->setSeed(seed);
        scene->addChild(ps);
        step(20);
        std::vector<float> out;
        for (const auto& p : ps->getParticles()) {
            out.insert(out.end(), {p.pos.x, p.pos.y, p.size, p.life});
        }
        ps->removeFromParent();
        return out;
    };
    const auto a = run(42);
    // All 30 particles are still alive, with four numbers each.
    EXPECT_EQ(a.size(), 120u);
    // Compared for exact equality, without tolerance: the same seed must repeat every float.
    EXPECT_EQ(run(42), a);
    EXPECT_NE(run(43), a);
}

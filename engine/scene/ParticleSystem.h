// A particle emitter read from a property-list definition.
//
// Definition (root dictionary; missing keys take the defaults of Definition):
//   "maxParticles" int, "duration" seconds (-1 = forever), "emissionRate" per second
//   (0 = all maxParticles at once as one burst), "life", "lifeVariance", "speed",
//   "speedVariance", "angle", "angleVariance" (degrees, 0 = right, counter-clockwise),
//   "gravityX", "gravityY" (units/s^2), "startSize", "startSizeVariance", "endSize",
//   "endSizeVariance", "startColor", "startColorVariance", "endColor", "endColorVariance"
//   (arrays of 4 reals 0..1), "startSpin", "endSpin" (degrees, clockwise like node
//   rotation), "texture" (sprite-frame name, else image file), "blendAdditive",
//   "removeOnFinish".
// A variance v gives a value uniformly in [base - v, base + v]. Particles live in the
// node's own space, so they move with it. Random numbers come from a generator seeded by
// setSeed(); the same seed and the same frame steps give the same particles.
//
// The system runs while the node runs (it schedules its own update on enter).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/render/BlendMode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace cw {

class ParticleSystem : public Node {
public:
    // Colour channels 0..1.
    struct ColorF {
        float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    };

    struct Definition {
        int maxParticles = 0;
        float duration = -1.f;
        float emissionRate = 0.f;
        float life = 1.f;
        float lifeVariance = 0.f;
        float speed = 0.f;
        float speedVariance = 0.f;
        float angle = 0.f;
        float angleVariance = 0.f;
        Vec2 gravity;
        float startSize = 0.f;
        float startSizeVariance = 0.f;
        float endSize = 0.f;
        float endSizeVariance = 0.f;
        ColorF startColor;
        ColorF startColorVariance{0.f, 0.f, 0.f, 0.f};
        ColorF endColor;
        ColorF endColorVariance{0.f, 0.f, 0.f, 0.f};
        float startSpin = 0.f;
        float endSpin = 0.f;
        std::string texture;
        bool blendAdditive = false;
        bool removeOnFinish = false;
    };

    // One live particle, in the system's space.
    struct Particle {
        Vec2 pos;
        Vec2 velocity;
        float age = 0.f;
        float life = 1.f;
        float startSize = 0.f, endSize = 0.f;
        ColorF startColor, endColor;
        float startSpin = 0.f, endSpin = 0.f;
        // Current values, refreshed every step.
        float size = 0.f;
        ColorF color;
        float spin = 0.f;
    };

    // From a property-list file (looked up through FileUtils); empty (and logged) when the
    // file is missing or holds no usable definition.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    static RefPtr<ParticleSystem> createWithDefinition(const Definition& definition);
    // Reads a definition from a dictionary. False (and logged) when it cannot make a
    // system: no "maxParticles" above 0.
    static bool parseDefinition(const ValueMap& map, Definition& out);

    bool initWithDefinition(const Definition& definition);

    [[nodiscard]] const Definition& getDefinition() const { return def_; }
    void setSeed(uint32_t seed) { rng_.seed(seed); }

    // Stops emitting; live particles play out.
    void stopSystem();
    // Forgets every particle and starts emitting again from time 0.
    void resetSystem();
    // Still emitting (a burst stops after its one emission).
    [[nodiscard]] bool isActive() const { return active_; }
    // Not emitting and no particle left.
    [[nodiscard]] bool isFinished() const { return !active_ && particles_.empty(); }
    [[nodiscard]] size_t getParticleCount() const { return particles_.size(); }
    [[nodiscard]] const std::vector<Particle>& getParticles() const { return particles_; }
    [[nodiscard]] float getElapsed() const { return elapsed_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ParticleSystem();

private:
    void emitOne();
    float randomMinus1To1();
    void loadTexture();

    Definition def_;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
    bool active_ = true;
    bool burstDone_ = false;
    RefPtr<SpriteFrame> frame_;
};

}  // namespace cw

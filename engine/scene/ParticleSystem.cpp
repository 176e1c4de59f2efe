/*
 * Builds a node that emits short-lived coloured quads and draws them. A definition, read from a
 * plist or handed in directly, is checked, capped and copied into def_, which every later step
 * reads. Once the node is shown, each update ages the live particles, removes the dead, emits new
 * ones and may take the node out of its parent; draw then turns what is left in particles_ into
 * quads. The active_ flag governs emission only, so particles already alive play out after it goes
 * false.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace cw {

namespace {

// Above this a definition is taken as a mistake: a few thousand quads per system are plenty.
constexpr int kMaxParticlesLimit = 10000;

float readFloat(const ValueMap& map, const char* key, float fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

// The array must hold exactly four numbers, in the order red, green, blue, alpha; any other length
// is logged and the fallback is used whole, never mixed channel by channel.
ParticleSystem::ColorF readColor(const ValueMap& map, const char* key,
                                 const ParticleSystem::ColorF& fallback) {
    auto it = map.find(key);
    if (it == map.end()) {
        return fallback;
    }
    const ValueVector& v = it->second.asValueVector();
    if (v.size() != 4) {
        log("particle definition: \"%s\" needs 4 numbers; default used", key);
        return fallback;
    }
    return {v[0].asFloat(), v[1].asFloat(), v[2].asFloat(), v[3].asFloat()};
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Clamps before scaling, so out-of-range input cannot wrap in the byte; 0.5 gives 127.5, which
// rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); }

}  // namespace

ParticleSystem::ParticleSystem() : rng_(std::random_device{}()) {}

// Returns an empty pointer when the file is missing or its definition is rejected, so callers must
// test the result.
RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(plistFile)) {
        logWarning("particle definition not found: %s", plistFile.c_str());
        return {};
    }
    Definition def;
    if (!parseDefinition(files->getValueMapFromFile(plistFile), def)) {
        log("particle definition unusable: %s", plistFile.c_str());
        return {};
    }
    return createWithDefinition(def);
}

RefPtr<ParticleSystem> ParticleSystem::createWithDefinition(const Definition& definition) {
    auto p = makeRef<ParticleSystem>();
    return p->initWithDefinition(definition) ? p : RefPtr<ParticleSystem>();
}

// Fills a local copy and assigns it to out only at the end, so a rejected map leaves out
// untouched. A missing maxParticles reads as 0 and is rejected, which makes it the one required
// key.
bool ParticleSystem::parseDefinition(const ValueMap& map, Definition& out) {
    Definition d;
    auto it = map.find("maxParticles");
    d.maxParticles = it == map.end() ? 0 : it->second.asInt();
    if (d.maxParticles <= 0) {
        log("particle definition: \"maxParticles\" must be above 0");
        return false;
    }
    if (d.maxParticles > kMaxParticlesLimit) {
        log("particle definition: \"maxParticles\" %d cut to %d", d.maxParticles,
            kMaxParticlesLimit);
        d.maxParticles = kMaxParticlesLimit;
    }
    // Left unclamped because a negative duration has a meaning: update then never stops emission
    // by time.
    d.duration = readFloat(map, "duration", d.duration);
    // A negative rate becomes 0, which update treats as a single burst.
    d.emissionRate = std::max(0.f, readFloat(map, "emissionRate", d.emissionRate));
    d.life = std::max(0.f, readFloat(map, "life", d.life));
    d.lifeVariance = readFloat(map, "lifeVariance", d.lifeVariance);
    d.speed = readFloat(map, "speed", d.speed);
    d.speedVariance = readFloat(map, "speedVariance", d.speedVariance);
    d.angle = readFloat(map, "angle", d.angle);
    d.angleVariance = readFloat(map, "angleVariance", d.angleVariance);
    d.gravity = {readFloat(map, "gravityX", 0.f), readFloat(map, "gravityY", 0.f)};
    d.startSize = readFloat(map, "startSize", d.startSize);
    d.startSizeVariance = readFloat(map, "startSizeVariance", d.startSizeVariance);
    d.endSize = readFloat(map, "endSize", d.endSize);
    d.endSizeVariance = readFloat(map, "endSizeVariance", d.endSizeVariance);
    d.startColor = readColor(map, "startColor", d.startColor);
    d.startColorVariance = readColor(map, "startColorVariance", d.startColorVariance);
    d.endColor = readColor(map, "endColor", d.endColor);
    d.endColorVariance = readColor(map, "endColorVariance", d.endColorVariance);
    d.startSpin = readFloat(map, "startSpin", d.startSpin);
    d.endSpin = readFloat(map, "endSpin", d.endSpin);
    if (auto t = map.find("texture"); t != map.end()) {
        d.texture = t->second.asString();
    }
    if (auto b = map.find("blendAdditive"); b != map.end()) {
        d.blendAdditive = b->second.asBool();
    }
    if (auto r = map.find("removeOnFinish"); r != map.end()) {
        d.removeOnFinish = r->second.asBool();
    }
    out = d;
    return true;
}

bool ParticleSystem::initWithDefinition(const Definition& definition) {
    if (definition.maxParticles <= 0) {
        log("particle system needs maxParticles above 0");
        return false;
    }
    def_ = definition;
    // The cap is repeated here because a definition passed straight to createWithDefinition skips
    // parseDefinition.
    def_.maxParticles = std::min(def_.maxParticles, kMaxParticlesLimit);
    // Emission never goes past maxParticles, so after this reserve the vector need not reallocate
    // while running.
    particles_.reserve(static_cast<size_t>(def_.maxParticles));
    loadTexture();
    resetSystem();
    return true;
}

// Tries a cached sprite frame first, then an image file wrapped in a frame covering the whole
// texture. When neither is found, frame_ stays null and draw passes a null texture.
void ParticleSystem::loadTexture() {
    frame_.reset();
    if (def_.texture.empty()) {
        return;
    }
    frame_ = SpriteFrameCache::getInstance()->getSpriteFrameByName(def_.texture);
    if (frame_) {
        return;
    }
    if (FileUtils::getInstance()->isFileExist(def_.texture)) {
        if (RefPtr<Texture> tex = TextureCache::getInstance()->addImage(def_.texture)) {
            frame_ =
                SpriteFrame::create(tex, Rect(0.f, 0.f, static_cast<float>(tex->getPixelsWide()),
                                              static_cast<float>(tex->getPixelsHigh())));
            return;
        }
    }
    logWarning("particle texture not found: %s; drawing plain squares", def_.texture.c_str());
}

void ParticleSystem::stopSystem() { active_ = false; }

// Drops live particles at once and re-arms the burst, unlike stopSystem, which lets them finish.
void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    active_ = true;
    burstDone_ = false;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

float ParticleSystem::randomMinus1To1() {
    // 24 random bits mapped to [-1, 1]; independent of the library's distributions so the
    // sequence is the same on every platform.
    const uint32_t bits = static_cast<uint32_t>(rng_()) >> 8;
    return static_cast<float>(bits) / static_cast<float>(0xFFFFFF) * 2.f - 1.f;
}

// Each value is base plus variance times a fresh random number, so life 1 with variance 0.5 gives
// 0.5 to 1.5. Every draw advances rng_, so adding or reordering one changes all later values for a
// given seed.
void ParticleSystem::emitOne() {
    Particle p;
    // The floor keeps life above zero, because update divides age by it.
    p.life = std::max(0.001f, def_.life + def_.lifeVariance * randomMinus1To1());
    const float speed = def_.speed + def_.speedVariance * randomMinus1To1();
    const float angle =
        (def_.angle + def_.angleVariance * randomMinus1To1()) * std::numbers::pi_v<float> / 180.f;
    // Angles run counter-clockwise from the x axis, so 90 degrees sends a particle up.
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.startSize = std::max(0.f, def_.startSize + def_.startSizeVariance * randomMinus1To1());
    p.endSize = std::max(0.f, def_.endSize + def_.endSizeVariance * randomMinus1To1());
    auto colorOf = [this](const ColorF& base, const ColorF& var) {
        ColorF c;
        c.r = clamp01(base.r + var.r * randomMinus1To1());
        c.g = clamp01(base.g + var.g * randomMinus1To1());
        c.b = clamp01(base.b + var.b * randomMinus1To1());
        c.a = clamp01(base.a + var.a * randomMinus1To1());
        return c;
    };
    p.startColor = colorOf(def_.startColor, def_.startColorVariance);
    p.endColor = colorOf(def_.endColor, def_.endColorVariance);
    p.startSpin = def_.startSpin;
    p.endSpin = def_.endSpin;
    p.size = p.startSize;
    p.color = p.startColor;
    p.spin = p.startSpin;
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt < 0.f) {
        dt = 0.f;
    }
    // Age what is alive, then emit: a particle born this frame starts at the origin.
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position: from rest, gravity -100 and dt 0.1 give velocity -10
        // and a move of -1 in the first step.
        p.velocity += def_.gravity * dt;
        p.pos += p.velocity * dt;
        const float t = clamp01(p.age / p.life);
        p.size = lerp(p.startSize, p.endSize, t);
        p.color = {lerp(p.startColor.r, p.endColor.r, t), lerp(p.startColor.g, p.endColor.g, t),
                   lerp(p.startColor.b, p.endColor.b, t), lerp(p.startColor.a, p.endColor.a, t)};
        p.spin = lerp(p.startSpin, p.endSpin, t);
    }
    // Runs before emission so that slots freed in this frame can be refilled in it.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    if (active_) {
        const auto maxCount = static_cast<size_t>(def_.maxParticles);
        // With no rate, one update fills the system to maxParticles and ends emission, whatever
        // the duration.
        if (def_.emissionRate <= 0.f) {
            if (!burstDone_) {
                while (particles_.size() < maxCount) {
                    emitOne();
                }
                burstDone_ = true;
                active_ = false;
            }
        } else {
            // The fraction carries over between frames: at rate 20 and dt 0.08 the counter reaches
            // 1.6, emits one and keeps 0.6; the next frame reaches 2.2 and emits two.
            emitCounter_ += dt * def_.emissionRate;
            while (emitCounter_ >= 1.f) {
                emitCounter_ -= 1.f;
                // The counter is spent even when the system is full, so missed births are dropped
                // rather than released together later.
                if (particles_.size() < maxCount) {
                    emitOne();
                }
            }
        }
        elapsed_ += dt;
        // Checked after emitting, so a duration of 0 still gets one update's worth of particles.
        if (def_.duration >= 0.f && elapsed_ >= def_.duration) {
            active_ = false;
        }
    }

    if (isFinished() && def_.removeOnFinish && getParent() != nullptr) {
        // The parent's reference may be the last one, so this keeps the object alive until removal
        // returns. Nothing after this block may touch members.
        RefPtr<Node> self(this);
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (particles_.empty()) {
        return;
    }
    Texture* texture = frame_ ? frame_->getTexture() : nullptr;
    Vec2 uv[4];
    if (frame_) {
        const float w = frame_->getRect().size.width;
        const float h = frame_->getRect().size.height;
        // The order is bottom-left, bottom-right, top-left, top-right and must match corners
        // below; frame coordinates count down from the top, hence h for the bottom pair.
        uv[0] = frame_->textureCoord(0.f, h);
        uv[1] = frame_->textureCoord(w, h);
        uv[2] = frame_->textureCoord(0.f, 0.f);
        uv[3] = frame_->textureCoord(w, 0.f);
    }
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    const BlendMode blend = def_.blendAdditive ? BlendMode::Additive : BlendMode::Alpha;
    static constexpr Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (const Particle& p : particles_) {
        if (p.size <= 0.f || p.color.a <= 0.f) {
            continue;
        }
        // Node rotation is clockwise; so is spin.
        const float rad = -p.spin * std::numbers::pi_v<float> / 180.f;
        // Size is folded into c and s, so the loop rotates and scales together. With size 10 and
        // spin 90, c is 0 and s is -10, which takes the top-right corner to (5, -5), a clockwise
        // quarter turn.
        const float c = std::cos(rad) * p.size;
        const float s = std::sin(rad) * p.size;
        Renderer::Quad quad;
        for (int k = 0; k < 4; ++k) {
            const Vec2 local{p.pos.x + corners[k].x * c - corners[k].y * s,
                             p.pos.y + corners[k].x * s + corners[k].y * c};
            // Particles are stored in node space, so moving the node carries those already emitted
            // along with it.
            quad.pos[k] = transform.apply(local);
            quad.uv[k] = uv[k];
        }
        const Color4B color(toByte(p.color.r * tint.r / 255.f), toByte(p.color.g * tint.g / 255.f),
                            toByte(p.color.b * tint.b / 255.f), toByte(p.color.a * opacity));
        renderer.drawQuad(texture, quad, color, blend);
    }
}

}  // namespace cw

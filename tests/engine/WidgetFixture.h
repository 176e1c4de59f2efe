// Helpers for widget tests on top of EngineFixture: plain-colour pictures and finger
// gestures injected through the Director, with frames stepped between moves.
#pragma once

#include <vector>

#include "EngineFixture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

class WidgetFixture : public EngineFixture {
protected:
    // A white picture of w x h design units (one texel per unit), tinted `color`.
    static cw::RefPtr<cw::Sprite> box(int w, int h, const cw::Color3B& color = cw::Color3B::WHITE) {
        std::vector<unsigned char> px(static_cast<size_t>(w * h * 4), 255);
        auto sprite = cw::Sprite::createWithTexture(cw::Texture::createWithRGBA(px.data(), w, h));
        sprite->setColor(color);
        return sprite;
    }

    void down(const cw::Vec2& p, int id = 1) { director->dispatchTouchBegan(id, p); }
    void move(const cw::Vec2& p, int id = 1) { director->dispatchTouchMoved(id, p); }
    void up(const cw::Vec2& p, int id = 1) { director->dispatchTouchEnded(id, p); }
    void tap(const cw::Vec2& p) {
        down(p);
        up(p);
    }
    // Finger from `from` to `to` in `moves` even steps, one frame of dt between moves,
    // then `holdFrames` frames standing still, then lifted.
    void drag(const cw::Vec2& from, const cw::Vec2& to, int moves, int holdFrames = 0,
              float dt = 1.f / 60.f) {
        down(from);
        step(1, dt);
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            move(from + (to - from) * t);
            step(1, dt);
        }
        step(holdFrames, dt);
        up(to);
    }
};

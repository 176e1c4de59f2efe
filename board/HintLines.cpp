#include "board/HintLines.h"

#include <cmath>
#include <numbers>

#include "engine/render/Renderer.h"

namespace {

// A bar of `width` from a to b.
void strokeBar(cw::Renderer& renderer, const cw::AffineTransform& t, cw::Vec2 a, cw::Vec2 b,
               float width, const cw::Color4B& color) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.f) {
        return;
    }
    const cw::Vec2 n(-dy / length * width / 2.f, dx / length * width / 2.f);
    cw::Renderer::Quad q;
    q.pos[0] = t.apply(cw::Vec2(a.x - n.x, a.y - n.y));
    q.pos[1] = t.apply(cw::Vec2(b.x - n.x, b.y - n.y));
    q.pos[2] = t.apply(cw::Vec2(a.x + n.x, a.y + n.y));
    q.pos[3] = t.apply(cw::Vec2(b.x + n.x, b.y + n.y));
    renderer.drawQuad(nullptr, q, color);
}

}  // namespace

cw::RefPtr<HintLines> HintLines::create() {
    auto node = cw::makeRef<HintLines>();
    return node->init() ? node : nullptr;
}

void HintLines::show(const std::vector<Line>& lines, const std::vector<Ring>& starts,
                     const std::vector<cw::Vec2>& crosses, float width, float mark,
                     const cw::Color4B& lineColor, const cw::Color4B& crossColor) {
    lines_ = lines;
    starts_ = starts;
    crosses_ = crosses;
    width_ = width;
    mark_ = mark;
    lineColor_ = lineColor;
    crossColor_ = crossColor;
}

void HintLines::clear() {
    lines_.clear();
    starts_.clear();
    crosses_.clear();
}

void HintLines::draw(cw::Renderer& renderer, const cw::AffineTransform& t) {
    const auto alpha = [&](cw::Color4B c) {
        c.a = static_cast<uint8_t>(c.a * getDisplayedOpacity() / 255);
        return c;
    };
    const cw::Color4B line = alpha(lineColor_);
    const cw::Color4B cross = alpha(crossColor_);
    for (const Line& l : lines_) {
        const float dx = l.to.x - l.from.x;
        const float dy = l.to.y - l.from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Short of the digits at both ends, so that they stay readable.
        const float gap = mark_ * 1.35f;
        const float fromGap = l.fromGap > 0.f ? l.fromGap : gap;
        const float toGap = l.toGap > 0.f ? l.toGap : gap;
        if (length <= 0.f) {
            continue;
        }
        const cw::Vec2 u(dx / length, dy / length);
        if (length <= fromGap + toGap + width_ * 2.f) {
            // Two digits side by side (a link inside one cell): a bracket beside them.
            const cw::Vec2 n(-u.y * mark_ * 1.4f, u.x * mark_ * 1.4f);
            const cw::Vec2 p0(l.from.x + n.x, l.from.y + n.y);
            const cw::Vec2 p1(l.to.x + n.x, l.to.y + n.y);
            const cw::Vec2 tick(n.x * 0.3f, n.y * 0.3f);
            strokeBar(renderer, t, cw::Vec2(p0.x - tick.x, p0.y - tick.y), p0, width_, line);
            strokeBar(renderer, t, cw::Vec2(p1.x - tick.x, p1.y - tick.y), p1, width_, line);
            if (l.dashed) {
                const cw::Vec2 m((p0.x + p1.x) / 2.f, (p0.y + p1.y) / 2.f);
                const float cut = std::min(width_, length / 6.f);
                strokeBar(renderer, t, p0, cw::Vec2(m.x - u.x * cut, m.y - u.y * cut), width_,
                          line);
                strokeBar(renderer, t, cw::Vec2(m.x + u.x * cut, m.y + u.y * cut), p1, width_,
                          line);
            } else {
                strokeBar(renderer, t, p0, p1, width_, line);
            }
            continue;
        }
        const cw::Vec2 a(l.from.x + u.x * fromGap, l.from.y + u.y * fromGap);
        const cw::Vec2 b(l.to.x - u.x * toGap, l.to.y - u.y * toGap);
        // An arrowhead only where the line is long enough to carry it.
        const bool arrow = l.arrow && length - fromGap - toGap > width_ * 7.f;
        const float head = arrow ? width_ * 3.5f : 0.f;
        const cw::Vec2 end(b.x - u.x * head, b.y - u.y * head);
        const float span = length - fromGap - toGap - head;
        if (!l.dashed) {
            strokeBar(renderer, t, a, end, width_, line);
        } else {
            const float dash = std::max(width_ * 3.f, mark_ * 0.9f);
            const float skip = dash * 0.7f;
            for (float at = 0.f; at < span; at += dash + skip) {
                const float stop = std::min(at + dash, span);
                strokeBar(renderer, t, cw::Vec2(a.x + u.x * at, a.y + u.y * at),
                          cw::Vec2(a.x + u.x * stop, a.y + u.y * stop), width_, line);
            }
        }
        if (arrow) {
            const cw::Vec2 n(-u.y * head * 0.6f, u.x * head * 0.6f);
            cw::Renderer::Quad q;
            q.pos[0] = t.apply(cw::Vec2(end.x - n.x, end.y - n.y));
            q.pos[1] = t.apply(b);
            q.pos[2] = t.apply(cw::Vec2(end.x + n.x, end.y + n.y));
            q.pos[3] = t.apply(b);
            renderer.drawQuad(nullptr, q, line);
        }
    }
    // A ring of short bars round each start.
    constexpr int kRingParts = 20;
    for (const Ring& ring : starts_) {
        const cw::Vec2& c = ring.centre;
        const float r = ring.radius > 0.f ? ring.radius : mark_ * 1.5f;
        for (int i = 0; i < kRingParts; ++i) {
            const float a0 = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kRingParts;
            const float a1 =
                2.f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kRingParts;
            strokeBar(renderer, t, cw::Vec2(c.x + r * std::cos(a0), c.y + r * std::sin(a0)),
                      cw::Vec2(c.x + r * std::cos(a1), c.y + r * std::sin(a1)), width_, line);
        }
    }
    for (const cw::Vec2& c : crosses_) {
        const float r = mark_ * 0.85f;
        strokeBar(renderer, t, cw::Vec2(c.x - r, c.y - r), cw::Vec2(c.x + r, c.y + r), width_,
                  cross);
        strokeBar(renderer, t, cw::Vec2(c.x - r, c.y + r), cw::Vec2(c.x + r, c.y - r), width_,
                  cross);
    }
}

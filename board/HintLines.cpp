/*
 * Turns a hint's links, starts and crosses into flat quads on each draw. show() stores the
 * geometry, sizes and colours, and draw() works from that stored copy until the next show() or
 * clear(). Links come first, then rings, then crosses, so later marks land on top where they
 * overlap. Bars, whether straight, bent, dashed or part of a ring, go through strokeBar, while
 * arrowheads build their own quad. getMiddle() repeats the gap and bow arithmetic of draw(), so
 * the two have to change together.
 */
#include "board/HintLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Renderer.h"

namespace {

// A bar of `width` from a to b.
void strokeBar(cw::Renderer& renderer, const cw::AffineTransform& t, cw::Vec2 a, cw::Vec2 b,
               float width, const cw::Color4B& color) {
    // The length divides below, so a bar whose ends coincide is dropped here; callers may pass
    // one, such as a last dash cut to nothing.
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.f) {
        return;
    }
    // Perpendicular to the bar and half the width long: from (0,0) to (10,0) at width 2 it is
    // (0,1). Offsetting before the transform lets the thickness scale and turn with the node.
    const cw::Vec2 n(-dy / length * width / 2.f, dx / length * width / 2.f);
    cw::Renderer::Quad q;
    // Corners go in pairs, 0 and 1 along one long side, 2 and 3 along the other; the arrowhead in
    // draw() uses the same order.
    q.pos[0] = t.apply(cw::Vec2(a.x - n.x, a.y - n.y));
    q.pos[1] = t.apply(cw::Vec2(b.x - n.x, b.y - n.y));
    q.pos[2] = t.apply(cw::Vec2(a.x + n.x, a.y + n.y));
    q.pos[3] = t.apply(cw::Vec2(b.x + n.x, b.y + n.y));
    renderer.drawQuad(nullptr, q, color);
}

}  // namespace

// Null when init() fails, so the caller has to check the result.
cw::RefPtr<HintLines> HintLines::create() {
    auto node = cw::makeRef<HintLines>();
    return node->init() ? node : nullptr;
}

void HintLines::show(const std::vector<Line>& lines, const std::vector<Ring>& starts,
                     const std::vector<cw::Vec2>& crosses, float width, float mark,
                     const cw::Color4B& lineColor, const cw::Color4B& crossColor) {
    // Colours are kept without the node's opacity, which draw() applies each time, so a later fade
    // needs no new show().
    lines_ = lines;
    starts_ = starts;
    crosses_ = crosses;
    width_ = width;
    mark_ = mark;
    lineColor_ = lineColor;
    crossColor_ = crossColor;
}

// Sizes and colours stay; with the three lists empty, draw() has nothing to stroke.
void HintLines::clear() {
    lines_.clear();
    starts_.clear();
    crosses_.clear();
}

// Walks from the start to the middle of the visible span, then steps left by the bow. With mark 8
// and default gaps of 10.8, a line from (0,0) to (121.6,0) has a span of 100 and a bow of 12,
// giving (60.8, 12). Unequal gaps shift the point towards the end with the smaller one.
cw::Vec2 HintLines::getMiddle(const Line& l) const {
    const float length = std::hypot(l.to.x - l.from.x, l.to.y - l.from.y);
    if (length <= 0.f) {
        return l.from;
    }
    const cw::Vec2 u((l.to.x - l.from.x) / length, (l.to.y - l.from.y) / length);
    const float gap = mark_ * 1.35f;
    const float fromGap = l.fromGap > 0.f ? l.fromGap : gap;
    const float toGap = l.toGap > 0.f ? l.toGap : gap;
    const float span = length - fromGap - toGap;
    const float bow = span > mark_ * 8.f ? std::min(span * 0.12f, mark_ * 2.2f) : 0.f;
    const float at = fromGap + span / 2.f;
    return {l.from.x + u.x * at - u.y * bow, l.from.y + u.y * at + u.x * bow};
}

void HintLines::draw(cw::Renderer& renderer, const cw::AffineTransform& t) {
    // Scales a colour's own alpha by the node's opacity: alpha 200 at opacity 128 becomes 100.
    const auto alpha = [&](cw::Color4B c) {
        c.a = static_cast<uint8_t>(c.a * getDisplayedOpacity() / 255);
        return c;
    };
    cw::Color4B line = alpha(lineColor_);
    const cw::Color4B cross = alpha(crossColor_);
    const cw::Color4B solid = line;
    cw::Color4B faint = line;
    // Two fifths of the already scaled alpha, so 255 becomes 102 and faint links fade along with
    // the node.
    faint.a = static_cast<uint8_t>(faint.a * 2 / 5);
    for (const Line& l : lines_) {
        line = l.faint ? faint : solid;
        const float dx = l.to.x - l.from.x;
        const float dy = l.to.y - l.from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Short of the digits at both ends, so that they stay readable.
        const float gap = mark_ * 1.35f;
        const float fromGap = l.fromGap > 0.f ? l.fromGap : gap;
        const float toGap = l.toGap > 0.f ? l.toGap : gap;
        // Must come before the division by length; a link whose ends coincide has no direction and
        // is skipped.
        if (length <= 0.f) {
            continue;
        }
        const cw::Vec2 u(dx / length, dy / length);
        // With width 2, mark 8 and default gaps the limit is 10.8 + 10.8 + 4 = 25.6. Past this
        // test the span is longer than two widths, so the shortened ends below cannot cross over.
        if (length <= fromGap + toGap + width_ * 2.f) {
            // Two digits side by side (a link inside one cell): a bracket beside them.
            const cw::Vec2 n(-u.y * mark_ * 1.4f, u.x * mark_ * 1.4f);
            const cw::Vec2 p0(l.from.x + n.x, l.from.y + n.y);
            const cw::Vec2 p1(l.to.x + n.x, l.to.y + n.y);
            // The ticks run from the bracket back towards the digits, by 0.3 of its offset.
            const cw::Vec2 tick(n.x * 0.3f, n.y * 0.3f);
            strokeBar(renderer, t, cw::Vec2(p0.x - tick.x, p0.y - tick.y), p0, width_, line);
            strokeBar(renderer, t, cw::Vec2(p1.x - tick.x, p1.y - tick.y), p1, width_, line);
            if (l.dashed) {
                const cw::Vec2 m((p0.x + p1.x) / 2.f, (p0.y + p1.y) / 2.f);
                // Half of the break that marks a dashed bracket. The cap at a sixth of the length
                // keeps the break within a third of it, leaving a bar on both sides.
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
        // A long line bows to its left, so that it passes beside the digits of the cells it
        // crosses rather than through them, and links that meet stay apart.
        const float span = length - fromGap - toGap;
        const float bow = span > mark_ * 8.f ? std::min(span * 0.12f, mark_ * 2.2f) : 0.f;
        // A quadratic curve passes its middle at half the control point's offset, hence twice the
        // bow here; the curve then peaks exactly at the bow that getMiddle() uses. With mark 8,
        // bowing starts above a span of 64 and is capped at 17.6.
        const cw::Vec2 control((a.x + b.x) / 2.f - u.y * bow * 2.f,
                               (a.y + b.y) / 2.f + u.x * bow * 2.f);
        constexpr int kParts = 16;
        std::vector<cw::Vec2> path;
        // A straight link needs just its two end points; a bowed one is sampled at 17.
        for (int i = 0; i <= (bow > 0.f ? kParts : 1); ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(bow > 0.f ? kParts : 1);
            const float p = 1.f - s;
            path.emplace_back(p * p * a.x + 2.f * p * s * control.x + s * s * b.x,
                              p * p * a.y + 2.f * p * s * control.y + s * s * b.y);
        }
        // An arrowhead only where the line is long enough to carry it: the path stops short
        // of the end by the head's length.
        const bool arrow = l.arrow && span > width_ * 7.f;
        const float head = arrow ? width_ * 3.5f : 0.f;
        cw::Vec2 tip = b;
        cw::Vec2 dir = u;
        if (arrow) {
            // Trims the head's length off the end, dropping whole segments and shortening the one
            // where it runs out. For a span of 100, bow 12 and head 7, the last segment of about
            // 6.85 goes and the next loses 0.15. That segment's direction then aims the head along
            // the curve. The path is longer than twice the head, so two points remain.
            float left = head;
            while (path.size() >= 2) {
                const cw::Vec2 q = path[path.size() - 2];
                const cw::Vec2 r = path.back();
                const float d = std::hypot(r.x - q.x, r.y - q.y);
                if (d > left) {
                    dir = cw::Vec2((r.x - q.x) / d, (r.y - q.y) / d);
                    path.back() = cw::Vec2(r.x - dir.x * left, r.y - dir.y * left);
                    break;
                }
                left -= d;
                path.pop_back();
            }
        }
        if (!l.dashed) {
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                const cw::Vec2 p0 = path[i];
                const cw::Vec2 p1 = path[i + 1];
                const float d = std::hypot(p1.x - p0.x, p1.y - p0.y);
                // Joined segments overlap by half a width so that the bend shows no gaps.
                const float ext = i + 2 < path.size() && d > 0.f ? width_ * 0.5f / d : 0.f;
                strokeBar(renderer, t, p0,
                          cw::Vec2(p1.x + (p1.x - p0.x) * ext, p1.y + (p1.y - p0.y) * ext), width_,
                          line);
            }
        } else {
            // Dashes at fixed distances along the path.
            std::vector<float> at = {0.f};
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                at.push_back(at.back() +
                             std::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y));
            }
            auto pointAt = [&](float d) {
                size_t i = 0;
                // Stops at the last segment at the latest, so i + 1 stays a valid index; this
                // relies on the path having two points or more.
                while (i + 2 < at.size() && at[i + 1] < d) {
                    ++i;
                }
                const float seg = at[i + 1] - at[i];
                const float s = seg > 0.f ? std::clamp((d - at[i]) / seg, 0.f, 1.f) : 0.f;
                return cw::Vec2(path[i].x + (path[i + 1].x - path[i].x) * s,
                                path[i].y + (path[i + 1].y - path[i].y) * s);
            };
            const float dash = std::max(width_ * 3.f, mark_ * 0.9f);
            const float total = at.back();
            // A dash and its gap take 1.7 dashes. With dash 7.2 and total 50 the step is 12.24 and
            // the count 5; the last dash starts at 48.96 and is cut off at 50.
            const int count = static_cast<int>(total / (dash * 1.7f)) + 1;
            for (int k = 0; k < count && path.size() >= 2; ++k) {
                const float d0 = static_cast<float>(k) * dash * 1.7f;
                const float d1 = std::min(d0 + dash, total);
                // A dash over a bend: its two halves.
                const float mid = (d0 + d1) / 2.f;
                strokeBar(renderer, t, pointAt(d0), pointAt(mid), width_, line);
                strokeBar(renderer, t, pointAt(mid), pointAt(d1), width_, line);
            }
        }
        if (arrow) {
            const cw::Vec2 end(tip.x - dir.x * head, tip.y - dir.y * head);
            const cw::Vec2 n(-dir.y * head * 0.6f, dir.x * head * 0.6f);
            cw::Renderer::Quad q;
            // Corners 1 and 3 both sit on the tip, which folds the quad into a triangle whose base
            // is 1.2 heads wide.
            q.pos[0] = t.apply(cw::Vec2(end.x - n.x, end.y - n.y));
            q.pos[1] = t.apply(tip);
            q.pos[2] = t.apply(cw::Vec2(end.x + n.x, end.y + n.y));
            q.pos[3] = t.apply(tip);
            renderer.drawQuad(nullptr, q, line);
        }
    }
    // The loop leaves the last link's shade in this variable; without the reset, a faint last link
    // would make the rings faint too.
    line = solid;
    // A ring of short bars round each start.
    constexpr int kRingParts = 20;
    for (const Ring& ring : starts_) {
        const cw::Vec2& c = ring.centre;
        // The default of 1.5 marks lies just outside the 1.35 marks where a default link begins,
        // so the link meets the ring.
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
        // Half the side of the cross's square; its arms reach about 1.2 marks from the centre
        // along the diagonals.
        const float r = mark_ * 0.85f;
        strokeBar(renderer, t, cw::Vec2(c.x - r, c.y - r), cw::Vec2(c.x + r, c.y + r), width_,
                  cross);
        strokeBar(renderer, t, cw::Vec2(c.x - r, c.y + r), cw::Vec2(c.x + r, c.y - r), width_,
                  cross);
    }
}

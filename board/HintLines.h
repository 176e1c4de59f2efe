// Lines drawn over the board for a hint: a chain's links between candidates (solid for a
// strong link or a trial's next placement, dashed for a weak one, an arrowhead where each
// ends), a ring round the candidate the chain starts from, and a cross over each candidate
// the step takes away. Points are in the node's space; it draws nothing else.
#pragma once

#include <vector>

#include "engine/base/Color4B.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

class HintLines : public cw::Node {
public:
    struct Line {
        cw::Vec2 from;
        cw::Vec2 to;
        bool dashed = false;
        bool arrow = true;
        // How far short of each end the line stops; 0: clear of a candidate's digit.
        float fromGap = 0.f;
        float toGap = 0.f;
        bool faint = false;  // drawn light: an older step of a long trial
    };
    struct Ring {
        cw::Vec2 centre;
        float radius = 0.f;  // 0: round a candidate's digit
    };

    static cw::RefPtr<HintLines> create();

    // Replaces everything drawn. `width` is the line width, `mark` the radius of a
    // candidate's digit (ring and cross size, and how far lines stop short of a digit).
    void show(const std::vector<Line>& lines, const std::vector<Ring>& starts,
              const std::vector<cw::Vec2>& crosses, float width, float mark,
              const cw::Color4B& lineColor, const cw::Color4B& crossColor);
    void clear();

    [[nodiscard]] const std::vector<Line>& getLines() const { return lines_; }
    [[nodiscard]] const std::vector<Ring>& getStarts() const { return starts_; }
    [[nodiscard]] const std::vector<cw::Vec2>& getCrosses() const { return crosses_; }
    [[nodiscard]] const cw::Color4B& getLineColor() const { return lineColor_; }
    // The point halfway along a line as drawn (bowed where it is long).
    [[nodiscard]] cw::Vec2 getMiddle(const Line& line) const;

    void draw(cw::Renderer& renderer, const cw::AffineTransform& transform) override;

protected:
    template <typename U, typename... A>
    friend cw::RefPtr<U> cw::makeRef(A&&...);
    HintLines() = default;
    ~HintLines() override = default;

private:
    std::vector<Line> lines_;
    std::vector<Ring> starts_;
    std::vector<cw::Vec2> crosses_;
    float width_ = 2.f;
    float mark_ = 8.f;
    cw::Color4B lineColor_;
    cw::Color4B crossColor_;
};

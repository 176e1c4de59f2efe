// Styled text from a small markup, laid out in lines of labels.
//
// Markup:
//   plain text              shown as it is (spaces kept, runs of text wrap at spaces)
//   <color=#rrggbb>..</color>  or #rrggbbaa: text colour
//   <size=N>..</size>       font size N (design units, 1..999)
//   <br> or <br/> or "\n"   line break
//   &lt; &gt; &amp;        < > &
// Tags nest. A tag that is not one of these (or has a bad value) is shown as text; a
// closing tag without its opening one is dropped. Chinese, Japanese and Korean characters
// may break anywhere; a word wider than the line is broken between characters.
//
// Size: by default the content size follows the text (no wrapping except at line breaks).
// After ignoreContentAdaptWithSize(false), the content size is fixed by setContentSize and
// the text wraps at its width, laid out from the top; lines below the bottom still draw.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/scene/Label.h"

namespace cw {

class RichText : public Node {
public:
    // The styles text starts with; markup changes colour and size.
    struct Style {
        std::string fontFile;  // a TTF file; empty: the system font `fontName`
        std::string fontName;  // system font family; empty: the default sans font
        float fontSize = 32.f;
        Color4B color = Color4B::WHITE;
    };
    // One piece of parsed markup: text in one colour and size, or a line break.
    struct Run {
        std::string text;
        Color4B color;
        float fontSize = 0.f;
        bool lineBreak = false;
    };

    static RefPtr<RichText> createWithMarkup(const std::string& markup);
    static RefPtr<RichText> createWithMarkup(const std::string& markup, const Style& defaults);
    [[nodiscard]] static std::vector<Run> parseMarkup(const std::string& markup,
                                                      const Style& defaults);

    void setMarkup(const std::string& markup);
    [[nodiscard]] const std::string& getMarkup() const { return markup_; }
    void setDefaults(const Style& defaults);
    [[nodiscard]] const Style& getDefaults() const { return defaults_; }
    void setHorizontalAlignment(TextHAlignment align);

    void ignoreContentAdaptWithSize(bool ignore);
    [[nodiscard]] bool isIgnoreContentAdaptWithSize() const { return adapt_; }
    void setContentSize(const Size& size) override;

    // Lines after layout, and the height they take.
    [[nodiscard]] size_t getLineCount() const { return lineCount_; }
    [[nodiscard]] float getTextHeight() const { return textHeight_; }
    // The labels of line `line`, left to right.
    [[nodiscard]] std::vector<Label*> getLineLabels(size_t line) const;

    RichText() = default;

private:
    void formatText();
    RefPtr<Label> makeLabel(const std::string& text, const Color4B& color, float size) const;

    std::string markup_;
    Style defaults_;
    TextHAlignment align_ = TextHAlignment::Left;
    bool adapt_ = true;
    bool formatting_ = false;
    size_t lineCount_ = 0;
    float textHeight_ = 0.f;
    std::vector<std::vector<Label*>> lines_;
};

}  // namespace cw

/*
 * Turns a small markup string into styled runs and lays them out as child labels, with
 * neighbouring pieces of equal style on a line joined into one label. parseMarkup cuts the markup
 * into runs, tokenize cuts a run into words and spaces, and formatText wraps these into lines,
 * builds the labels and places them from the top down. The setters store their value and then
 * rerun the whole layout, which replaces the labels. In adapting mode the text decides the content
 * size; otherwise the content width decides where lines wrap.
 */
#include "engine/ui/RichText.h"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/base/Log.h"

namespace cw {

namespace {

// Share of a line's height below the baseline, for fonts of ordinary proportions.
constexpr float kDescentShare = 0.22f;

// Takes six or eight hex digits after '#'. "#ff8000" gives 255, 128, 0 with the alpha left at 255,
// and "#ff800080" sets the alpha to 128. On failure `out` is untouched.
bool parseHexColor(const std::string& v, Color4B& out) {
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') {
        return false;
    }
    // strtoul alone would accept signs and stop quietly at a bad character, so the digits are
    // checked first.
    for (size_t i = 1; i < v.size(); ++i) {
        if (std::isxdigit(static_cast<unsigned char>(v[i])) == 0) {
            return false;
        }
    }
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t k = 0; 1 + k * 2 < v.size(); ++k) {
        c[k] = static_cast<uint8_t>(std::strtoul(v.substr(1 + k * 2, 2).c_str(), nullptr, 16));
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool parseSize(const std::string& v, float& out) {
    if (v.empty()) {
        return false;
    }
    char* end = nullptr;
    const float s = std::strtof(v.c_str(), &end);
    // The number must use up the whole string, so "32px" fails. The range test is written as a
    // negated "inside", which also rejects NaN, since comparisons with NaN are false.
    if (end == nullptr || *end != '\0' || !(s >= 1.f && s <= 999.f)) {
        return false;
    }
    out = s;
    return true;
}

// Characters of scripts written without spaces: a line may break before any of them.
bool breaksAnywhere(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

struct Token {
    std::string text;
    bool space = false;
};

// Splits a run into the units that line breaking works with: "ab  c" becomes "ab", " ", " ", "c".
// A tab counts as one space, and a character that breaks anywhere becomes a token of its own.
std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> tokens;
    std::string valid;
    // utf8::next throws on malformed input, so bad sequences are replaced before the walk. The
    // tokens are therefore valid UTF-8, which splitChars relies on.
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::string word;
    auto flushWord = [&] {
        if (!word.empty()) {
            tokens.push_back({word, false});
            word.clear();
        }
    };
    for (auto it = valid.begin(); it != valid.end();) {
        auto start = it;
        const uint32_t cp = utf8::next(it, valid.end());
        if (cp == ' ' || cp == '\t') {
            flushWord();
            tokens.push_back({" ", true});
        } else if (cp < 0x20) {
            // Other control characters vanish without ending the word: "a\rb" becomes the single
            // word "ab".
            continue;
        } else if (breaksAnywhere(cp)) {
            flushWord();
            tokens.push_back({std::string(start, it), false});
        } else {
            word.append(start, it);
        }
    }
    flushWord();
    return tokens;
}

// Gives one string per code point. The input must be valid UTF-8, because utf8::next throws
// otherwise.
std::vector<std::string> splitChars(const std::string& text) {
    std::vector<std::string> chars;
    for (auto it = text.begin(); it != text.end();) {
        auto start = it;
        utf8::next(it, text.end());
        chars.emplace_back(start, it);
    }
    return chars;
}

}  // namespace

std::vector<RichText::Run> RichText::parseMarkup(const std::string& markup, const Style& defaults) {
    std::vector<Run> runs;
    // Colour and size have separate stacks, so their tags may close in either order. The defaults
    // sit at the bottom and are not popped, which keeps back() valid.
    std::vector<Color4B> colors{defaults.color};
    std::vector<float> sizes{defaults.fontSize};
    std::string cur;
    // Ends the current run in the style now on top of the stacks. It has to run before a push or
    // pop, or text already collected would take the new style.
    auto flush = [&] {
        if (!cur.empty()) {
            runs.push_back({cur, colors.back(), sizes.back(), false});
            cur.clear();
        }
    };
    auto lineBreak = [&] {
        flush();
        // A break carries the current size because formatText needs it for the height of an empty
        // line.
        runs.push_back({"", colors.back(), sizes.back(), true});
    };
    static const struct {
        const char* text;
        char ch;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};

    size_t i = 0;
    while (i < markup.size()) {
        const char c = markup[i];
        if (c == '\n') {
            lineBreak();
            ++i;
            continue;
        }
        if (c == '&') {
            bool matched = false;
            for (const auto& e : kEntities) {
                const std::string ent(e.text);
                if (markup.compare(i, ent.size(), ent) == 0) {
                    cur += e.ch;
                    // Skipping the whole entity means its result is not read again: "&amp;lt;"
                    // shows as "&lt;".
                    i += ent.size();
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                cur += c;
                ++i;
            }
            continue;
        }
        if (c == '<') {
            // The tag reaches to the first '>', which may belong to a later tag. In "a < b<br>"
            // the first try reads " b<br", which is unknown, so only the '<' is taken as text and
            // the scan goes on one character later, where <br> is found.
            const size_t close = markup.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = markup.substr(i + 1, close - i - 1);
                bool known = true;
                Color4B color;
                float size = 0.f;
                if (tag == "br" || tag == "br/" || tag == "br /") {
                    lineBreak();
                } else if (tag.rfind("color=", 0) == 0 && parseHexColor(tag.substr(6), color)) {
                    flush();
                    colors.push_back(color);
                } else if (tag.rfind("size=", 0) == 0 && parseSize(tag.substr(5), size)) {
                    flush();
                    sizes.push_back(size);
                } else if (tag == "/color") {
                    // With only the default left there is nothing to close. The tag still counts
                    // as known, so it disappears from the text.
                    if (colors.size() > 1) {
                        flush();
                        colors.pop_back();
                    }
                } else if (tag == "/size") {
                    if (sizes.size() > 1) {
                        flush();
                        sizes.pop_back();
                    }
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
                logWarning("rich text: unknown tag <%s> shown as text", tag.c_str());
            }
        }
        cur += c;
        ++i;
    }
    flush();
    return runs;
}

RefPtr<RichText> RichText::createWithMarkup(const std::string& markup) {
    return createWithMarkup(markup, Style());
}

RefPtr<RichText> RichText::createWithMarkup(const std::string& markup, const Style& defaults) {
    auto text = makeRef<RichText>();
    text->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Set directly rather than through setDefaults, so that the layout runs once, in setMarkup.
    text->defaults_ = defaults;
    text->setMarkup(markup);
    return text;
}

void RichText::setMarkup(const std::string& markup) {
    markup_ = markup;
    formatText();
}

void RichText::setDefaults(const Style& defaults) {
    defaults_ = defaults;
    formatText();
}

void RichText::setHorizontalAlignment(TextHAlignment align) {
    align_ = align;
    formatText();
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    adapt_ = ignore;
    formatText();
}

void RichText::setContentSize(const Size& size) {
    Node::setContentSize(size);
    // A new size matters only when the text wraps inside it. In adapting mode the size comes from
    // the text, so there is nothing to lay out again.
    if (!adapt_ && !formatting_) {
        formatText();
    }
}

// A line past the end gives an empty list. The next layout removes these labels from the node, so
// the pointers should not be kept across a setter call.
std::vector<Label*> RichText::getLineLabels(size_t line) const {
    return line < lines_.size() ? lines_[line] : std::vector<Label*>();
}

// The result can be null when the label can't be created, and callers check for it. The
// bottom-left anchor is what formatText's x and bottom coordinates assume.
RefPtr<Label> RichText::makeLabel(const std::string& text, const Color4B& color, float size) const {
    RefPtr<Label> label = defaults_.fontFile.empty()
                              ? Label::createWithSystemFont(text, defaults_.fontName, size)
                              : Label::createWithTTF(text, defaults_.fontFile, size);
    if (label) {
        label->setTextColor(color);
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    }
    return label;
}

// Works in three passes: measure and wrap into pieces, build the labels and take their real sizes,
// then position them. Placement has to come last because adapting mode knows its box only after
// all lines are built.
void RichText::formatText() {
    removeAllChildren();
    // lines_ holds plain pointers to the children just removed, so both must be cleared together.
    lines_.clear();

    struct Piece {
        std::string text;
        Color4B color;
        float size;
        float width;
    };
    // Measures with one scratch label per font size; widths are cached per size and text.
    std::map<float, RefPtr<Label>> scratch;
    std::map<std::pair<float, std::string>, float> widths;
    auto scratchFor = [&](float size) -> Label* {
        auto it = scratch.find(size);
        if (it == scratch.end()) {
            it = scratch.emplace(size, makeLabel("", Color4B::WHITE, size)).first;
        }
        return it->second.get();
    };
    auto measure = [&](const std::string& text, float size) {
        // Colour is left out of the key because it does not change the width.
        auto key = std::make_pair(size, text);
        auto it = widths.find(key);
        if (it != widths.end()) {
            return it->second;
        }
        float w = 0.f;
        if (Label* l = scratchFor(size)) {
            l->setString(text);
            w = l->getContentSize().width;
        }
        widths.emplace(key, w);
        return w;
    };
    std::map<float, float> heights;
    auto lineHeightOf = [&](float size) {
        auto it = heights.find(size);
        if (it != heights.end()) {
            return it->second;
        }
        // "Ag" has both a tall letter and a descender, so it stands for a full line. Without a
        // label the font size serves as the height.
        auto probe = makeLabel("Ag", Color4B::WHITE, size);
        const float h = probe ? probe->getContentSize().height : size;
        heights.emplace(size, h);
        return h;
    };

    // Zero means no wrapping. This covers adapting mode and also a fixed size whose width is still
    // zero.
    const float maxWidth = adapt_ ? 0.f : getContentSize().width;
    // The three vectors run in parallel, one entry per line, so they must grow and shrink
    // together. They start with one empty line, which keeps back() valid during wrapping.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<float> lineWidths(1, 0.f);
    std::vector<float> lineHeights(1, 0.f);
    // Spaces wait here until a word follows on the same line. Those at the end of a line or next
    // to a break are dropped and add nothing to the width used for alignment.
    std::vector<Piece> pendingSpaces;
    auto newLine = [&] {
        lines.emplace_back();
        lineWidths.push_back(0.f);
        lineHeights.push_back(0.f);
        pendingSpaces.clear();
    };
    // Whether the line still fits with `word` (after the pending spaces) added. Summed
    // piece widths run a little short of a label of the whole text, so near the end of
    // the line the text is measured as it will be drawn.
    auto fits = [&](const std::vector<Piece>& line, const std::vector<Piece>& spaces,
                    const std::string& word, const Run& run, float extra) {
        const float estimate = lineWidths.back() + extra;
        if (estimate > maxWidth) {
            return false;
        }
        // With a width of 200, an estimate of 150 is accepted at once, 190 is measured exactly and
        // 201 is refused. This keeps the costly measuring to the last tenth of the line.
        if (estimate < maxWidth * 0.9f) {
            return true;
        }
        std::vector<Piece> all = line;
        all.insert(all.end(), spaces.begin(), spaces.end());
        all.push_back({word, run.color, run.fontSize, 0.f});
        float width = 0.f;
        for (size_t k = 0; k < all.size();) {
            std::string text;
            size_t j = k;
            // Groups pieces by style just as the label-building pass below does. If the two
            // differed, the width tested here would not be the width drawn.
            while (j < all.size() && all[j].color == all[k].color && all[j].size == all[k].size) {
                text += all[j].text;
                ++j;
            }
            width += measure(text, all[k].size);
            k = j;
        }
        return width <= maxWidth;
    };
    auto place = [&](const Piece& p) {
        lines.back().push_back(p);
        lineWidths.back() += p.width;
        lineHeights.back() = std::max(lineHeights.back(), lineHeightOf(p.size));
    };

    for (const Run& run : parseMarkup(markup_, defaults_)) {
        if (run.lineBreak) {
            // Zero height means that nothing was placed, so a blank line takes its height from the
            // size in force at the break.
            if (lineHeights.back() == 0.f) {
                lineHeights.back() = lineHeightOf(run.fontSize);
            }
            newLine();
            continue;
        }
        for (const Token& token : tokenize(run.text)) {
            const float w = measure(token.text, run.fontSize);
            if (token.space) {
                // Spaces at the start of a line are skipped, including those just after a break.
                if (!lines.back().empty()) {
                    pendingSpaces.push_back({token.text, run.color, run.fontSize, w});
                }
                continue;
            }
            float spaceW = 0.f;
            for (const Piece& s : pendingSpaces) {
                spaceW += s.width;
            }
            // An empty line takes the word without a test. Otherwise a word that fits nowhere
            // would keep opening new lines.
            if (maxWidth > 0.f && !lines.back().empty() &&
                !fits(lines.back(), pendingSpaces, token.text, run, spaceW + w)) {
                newLine();
            }
            // After newLine the list is empty, so the spaces at a wrap point disappear. If the
            // word stayed on the line, they go in before it.
            for (const Piece& s : pendingSpaces) {
                place(s);
            }
            pendingSpaces.clear();
            if (maxWidth > 0.f && w > maxWidth) {
                // Too wide for any line: break between characters.
                for (const std::string& ch : splitChars(token.text)) {
                    const float cw = measure(ch, run.fontSize);
                    // The first character on a line is placed even if it is wider than the line,
                    // so the loop moves on at any width.
                    if (!lines.back().empty() && !fits(lines.back(), {}, ch, run, cw)) {
                        newLine();
                    }
                    place({ch, run.color, run.fontSize, cw});
                }
                continue;
            }
            place({token.text, run.color, run.fontSize, w});
        }
    }
    // A break at the very end does not open another line: "a<br>" gives one line and "a<br><br>"
    // gives two.
    if (lines.back().empty() && lines.size() > 1) {
        lines.pop_back();
        lineWidths.pop_back();
        lineHeights.pop_back();
    }
    // Empty markup, only spaces or a lone break leave one line without pieces, which counts as no
    // lines at all.
    if (lines.size() == 1 && lines.back().empty()) {
        lines.clear();
        lineWidths.clear();
        lineHeights.clear();
    }

    // Labels per line; sizes as drawn (a label may be a little wider than its measured
    // pieces, and text in a fallback font may be taller).
    struct BuiltLine {
        std::vector<RefPtr<Label>> labels;
        float width = 0.f;
        float height = 0.f;
    };
    std::vector<BuiltLine> built;
    for (size_t i = 0; i < lines.size(); ++i) {
        BuiltLine line;
        line.height = lineHeights[i] > 0.f ? lineHeights[i] : lineHeightOf(defaults_.fontSize);
        const auto& pieces = lines[i];
        for (size_t k = 0; k < pieces.size();) {
            // One label per stretch of the same style.
            std::string text;
            size_t j = k;
            // Words and spaces of one style are joined again here, so a plain line becomes a
            // single label.
            while (j < pieces.size() && pieces[j].color == pieces[k].color &&
                   pieces[j].size == pieces[k].size) {
                text += pieces[j].text;
                ++j;
            }
            if (RefPtr<Label> label = makeLabel(text, pieces[k].color, pieces[k].size)) {
                line.width += label->getContentSize().width;
                line.height = std::max(line.height, label->getContentSize().height);
                line.labels.push_back(label);
            }
            k = j;
        }
        built.push_back(std::move(line));
    }

    float total = 0.f;
    float widest = 0.f;
    for (const BuiltLine& line : built) {
        total += line.height;
        widest = std::max(widest, line.width);
    }
    lineCount_ = built.size();
    textHeight_ = total;
    if (adapt_) {
        // Node::setContentSize is called directly, so this class's override, which could start
        // another layout, is passed by. The flag also blocks a layout if the override is reached
        // meanwhile.
        formatting_ = true;
        Node::setContentSize({widest, total});
        formatting_ = false;
    }
    const Size box = getContentSize();
    // y grows upwards, so lines are stacked down from the top edge. In a fixed box that is too
    // low, `bottom` goes below zero.
    float top = box.height;
    for (BuiltLine& line : built) {
        const float bottom = top - line.height;
        float x = 0.f;
        if (align_ == TextHAlignment::Center) {
            x = (box.width - line.width) * 0.5f;
        } else if (align_ == TextHAlignment::Right) {
            x = box.width - line.width;
        }
        std::vector<Label*> labels;
        for (const RefPtr<Label>& label : line.labels) {
            // Baselines line up: a smaller label sits higher by the difference of the
            // descents, taken as a fixed share of the line height.
            const float lift = (line.height - label->getContentSize().height) * kDescentShare;
            label->setPosition(x, bottom + lift);
            addChild(label);
            labels.push_back(label.get());
            x += label->getContentSize().width;
        }
        lines_.push_back(std::move(labels));
        top = bottom;
    }
}

}  // namespace cw

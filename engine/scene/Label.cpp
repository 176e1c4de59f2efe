/*
 * Lays out UTF-8 text, paints it into an RGBA surface and draws the result as one textured quad.
 * Setters compare, store and mark the label dirty; the work waits until getContentSize(),
 * getLines() or draw() calls renderIfNeeded(), which is why the rendering state is mutable.
 * renderText() then builds a FontChain, splits the text into lines, measures and paints them, and
 * puts the image on a shared atlas page or, failing that, in a texture of its own. Layout is done
 * in physical pixels, and the final size is divided by the scale to return to design units.
 */
#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <utf8cpp/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/FontCache.h"
#include "engine/render/detail/LineBreak.h"
#include "engine/render/detail/TextAtlas.h"

namespace cw {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// A transparent RGBA32 surface of at least 1x1 pixel, so zero-sized text still gets a surface. The
// holder is null when SDL cannot create it, which callers must check.
SurfacePtr makeSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s != nullptr) {
        SDL_FillRect(s, nullptr, 0);
    }
    return SurfacePtr(s, &SDL_FreeSurface);
}

// Straight-alpha "over" of src onto dst at (x, y); both RGBA32.
void compositeOver(SDL_Surface* dst, SDL_Surface* srcAny, int x, int y) {
    // Holds the converted copy, if one is needed, so that it is freed on every return path; srcAny
    // stays with the caller.
    SurfacePtr conv(nullptr, &SDL_FreeSurface);
    SDL_Surface* src = srcAny;
    // The loop below reads bytes as R, G, B, A with alpha at index 3, so another 32-bit layout
    // would swap channels. When the conversion fails, nothing is drawn.
    if (src->format->format != SDL_PIXELFORMAT_RGBA32) {
        conv.reset(SDL_ConvertSurfaceFormat(srcAny, SDL_PIXELFORMAT_RGBA32, 0));
        src = conv.get();
        if (src == nullptr) {
            return;
        }
    }
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        // Rows and columns outside the box are skipped, so a negative offset or text taller than
        // the box is cropped instead of writing out of bounds.
        if (dy < 0 || dy >= dst->h) {
            continue;
        }
        const auto* srow = static_cast<const uint8_t*>(src->pixels) + sy * src->pitch;
        auto* drow = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w) {
                continue;
            }
            const uint8_t* s = srow + sx * 4;
            uint8_t* d = drow + dx * 4;
            if (s[3] == 0) {
                continue;
            }
            // Opaque over anything, or anything over nothing: the source as it is.
            if (s[3] == 255 || d[3] == 0) {
                std::memcpy(d, s, 4);
                continue;
            }
            const float sa = s[3] / 255.f;
            const float da = d[3] / 255.f;
            // Colours are not premultiplied, so the weighted sum is divided by the resulting
            // alpha. White at alpha 128 over black at alpha 128 gives alpha 192 and colour 170.
            // The division cannot be by zero, because pixels with source alpha 0 were skipped
            // above.
            const float oa = sa + da * (1.f - sa);
            for (int c = 0; c < 3; ++c) {
                const float v = (s[c] * sa + d[c] * da * (1.f - sa)) / oa;
                d[c] = static_cast<uint8_t>(std::lround(std::min(255.f, v)));
            }
            d[3] = static_cast<uint8_t>(std::lround(oa * 255.f));
        }
    }
}

// The fonts a label draws with: its own first, then the bundled fallbacks, then system fonts
// found for characters none of those has. Each character takes the first font that has it.
class FontChain {
public:
    // Puts the label's own font at index 0, which primary() and the last resort of fontFor() rely
    // on. The chain holds plain pointers and closes no font, since the font cache owns them.
    FontChain(TTF_Font* primary, TTF_Font* primaryOutline, std::string family, int px, int outline)
        : family_(std::move(family)), px_(px), outline_(outline) {
        fonts_.push_back({primary, primaryOutline});
    }

    // Adds nothing when the plain font cannot be opened; fontFor() notices this by comparing
    // sizes. The outline entry may be null, and drawLine() then paints the glyphs alone.
    void add(const detail::FontFace& face) {
        if (TTF_Font* f = detail::openFont(face, px_, 0)) {
            fonts_.push_back({f, outline_ > 0 ? detail::openFont(face, px_, outline_) : nullptr});
        }
    }

    [[nodiscard]] TTF_Font* primary() const { return fonts_[0].font; }

    // The font is an index into fonts_, not a pointer, because looking up a later character may
    // append a font and move the entries.
    struct Run {
        size_t font;
        std::string text;
    };

    // The text cut into runs of one font each; spaces and marks stay with the run before.
    std::vector<Run> runs(const std::string& text) {
        std::vector<Run> out;
        for (auto it = text.begin(); it != text.end();) {
            auto start = it;
            const uint32_t cp = utf8::next(it, text.end());
            // Starts from the font of the previous run. With a first font that lacks Japanese, "Hi
            // 日本" becomes "Hi " in font 0 and "日本" in the font found for it.
            size_t f = out.empty() ? 0 : out.back().font;
            // Spaces, control characters, zero-width characters and direction marks skip the
            // lookup, so an invisible character neither splits a run nor causes a system font
            // search.
            if (cp > ' ' && !(cp >= 0x200B && cp <= 0x200F) && cp != 0xFEFF) {
                f = fontFor(cp, f);
            }
            if (out.empty() || out.back().font != f) {
                out.push_back({f, std::string()});
            }
            out.back().text.append(start, it);
        }
        return out;
    }

    // Sum of the run widths in pixels, without the outline; renderText() adds that once per line.
    // A run that cannot be measured counts as zero.
    int width(const std::string& text) {
        int total = 0;
        for (const Run& r : runs(text)) {
            int w = 0;
            int h = 0;
            if (TTF_SizeUTF8(fonts_[r.font].font, r.text.c_str(), &w, &h) == 0) {
                total += w;
            }
        }
        return total;
    }

    // Draws a line with its top left at (x, y) of the box; outlines under the glyphs.
    void drawLine(SDL_Surface* box, const std::string& line, int x, int y, SDL_Color fg,
                  SDL_Color oc) {
        // Fonts of different heights share one baseline: with a main ascent of 30 and a fallback
        // ascent of 26, the fallback run starts 4 pixels lower.
        const int ascent = TTF_FontAscent(primary());
        // The runs are made once, before the loop takes a reference into fonts_, so the vector
        // does not grow while that reference is in use.
        for (const Run& r : runs(line)) {
            const Entry& e = fonts_[r.font];
            const int dy = y + ascent - TTF_FontAscent(e.font);
            if (e.outline != nullptr) {
                SurfacePtr o(TTF_RenderUTF8_Blended(e.outline, r.text.c_str(), oc),
                             &SDL_FreeSurface);
                if (o) {
                    compositeOver(box, o.get(), x, dy);
                }
            }
            SurfacePtr t(TTF_RenderUTF8_Blended(e.font, r.text.c_str(), fg), &SDL_FreeSurface);
            if (t) {
                // An outlined glyph image extends by the outline width on its left and top, so the
                // fill is shifted by the same amount to sit in its middle.
                compositeOver(box, t.get(), x + outline_, dy + outline_);
            }
            int w = 0;
            int h = 0;
            // Advances by the same measure as width(), so the painted line matches the width used
            // for wrapping and alignment.
            if (TTF_SizeUTF8(e.font, r.text.c_str(), &w, &h) == 0) {
                x += w;
            }
        }
    }

private:
    struct Entry {
        TTF_Font* font;
        TTF_Font* outline;
    };

    // Index of a font that has the character. The font of the current run is tried first, so text
    // stays in one font where it can; then the chain in order; then a system font, which is
    // appended and so found directly next time.
    size_t fontFor(uint32_t cp, size_t current) {
        if (TTF_GlyphIsProvided32(fonts_[current].font, cp) != 0) {
            return current;
        }
        for (size_t i = 0; i < fonts_.size(); ++i) {
            if (TTF_GlyphIsProvided32(fonts_[i].font, cp) != 0) {
                return i;
            }
        }
        // Each character is searched for among system fonts once per chain. Wrapping measures the
        // same text many times, and without this set a character that no font has would repeat the
        // lookup at each measurement.
        if (triedSystem_.insert(cp).second) {
            const detail::FontFace face =
                detail::findSystemFont(family_, detail::fontLanguage(), cp);
            if (!face.empty()) {
                const size_t before = fonts_.size();
                add(face);
                // The face may fail to open or still lack the character, so both are checked
                // before its index is returned.
                if (fonts_.size() > before && TTF_GlyphIsProvided32(fonts_.back().font, cp) != 0) {
                    return fonts_.size() - 1;
                }
            }
        }
        // No font has the character: the label's own font draws whatever it shows for a missing
        // glyph.
        return 0;
    }

    std::vector<Entry> fonts_;
    std::string family_;
    int px_;
    int outline_;
    std::set<uint32_t> triedSystem_;
};

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// One paragraph wrapped at wrapPx; a piece longer than the width is cut between characters.
std::vector<std::string> wrapParagraph(FontChain& font, const std::vector<std::string>& pieces,
                                       int wrapPx) {
    // Fills a line greedily with pieces. Trailing spaces are left out of the measurement, so a
    // word is not pushed to the next line merely because of the space after it. An empty paragraph
    // still gives one empty line, which keeps blank lines in the text.
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : pieces) {
        if (font.width(trimRight(line + piece)) <= wrapPx || line.empty()) {
            line += piece;
            // A single piece wider than the line: cut it by characters.
            while (font.width(trimRight(line)) > wrapPx) {
                // Takes as many whole UTF-8 characters as fit. At a width of 100 with characters
                // 30 pixels wide, "ABCDE" gives the line "ABC", and "DE" stays open for the next
                // piece.
                std::string head;
                auto it = line.begin();
                while (it != line.end()) {
                    auto start = it;
                    utf8::next(it, line.end());
                    const std::string next = head + std::string(start, it);
                    // The first character is accepted even when it is too wide, so each pass
                    // consumes something and the loop ends at very small widths.
                    if (font.width(next) > wrapPx && !head.empty()) {
                        it = start;
                        break;
                    }
                    head = next;
                }
                // Reached when no cut is possible, as with a single character wider than the line;
                // it stays in the line as it is.
                if (it == line.end()) {
                    break;
                }
                lines.push_back(head);
                line = std::string(it, line.end());
            }
        } else {
            lines.push_back(trimRight(line));
            line = piece;
        }
    }
    lines.push_back(trimRight(line));
    return lines;
}

// A last line under a quarter of the width reads as a stray tail: the paragraph is wrapped
// at the narrowest width that keeps its number of lines (never cutting a piece), which
// evens the lines out.
std::vector<std::string> balanceTail(FontChain& font, const std::vector<std::string>& pieces,
                                     int wrapPx, std::vector<std::string> lines) {
    // At a width of 400, a last line of 90 pixels is evened out (360 is below 400), while one of
    // 100 is left alone.
    if (lines.size() < 2 || 4 * font.width(lines.back()) >= wrapPx) {
        return lines;
    }
    // The search starts at half the width, or at the widest piece if that is more, so that no
    // piece has to be cut. If a piece is already wider than wrapPx, low exceeds high and the lines
    // come back unchanged.
    int low = wrapPx / 2;
    for (const std::string& piece : pieces) {
        low = std::max(low, font.width(trimRight(piece)));
    }
    int high = wrapPx;
    // Binary search for a narrower width with no more lines than now. From a range of 200 to 400
    // the first try is 300; six halvings bring the range down to about 3 pixels, and `lines` holds
    // the last layout that was accepted.
    for (int i = 0; i < 6 && low < high; ++i) {
        const int mid = (low + high) / 2;
        std::vector<std::string> tried = wrapParagraph(font, pieces, mid);
        if (tried.size() <= lines.size()) {
            high = mid;
            lines = std::move(tried);
        } else {
            low = mid + 1;
        }
    }
    return lines;
}

// Lines of the text, wrapped at wrapPx (0: no wrapping).
std::vector<std::string> layoutLines(FontChain& font, const std::string& text, int wrapPx,
                                     const std::string& language) {
    // Cuts at newlines first and wraps each paragraph by itself. "a\n\nb" gives three lines and a
    // trailing newline gives an empty last one, so the result has at least one line.
    std::vector<std::string> lines;
    size_t pos = 0;
    while (true) {
        const size_t nl = text.find('\n', pos);
        // With no further newline, npos is passed as the length and substr takes the rest of the
        // text.
        const std::string para = text.substr(pos, nl == std::string::npos ? nl : nl - pos);
        if (wrapPx <= 0) {
            lines.push_back(para);
        } else {
            const std::vector<std::string> pieces = detail::lineBreakPieces(para, language);
            const std::vector<std::string> wrapped =
                balanceTail(font, pieces, wrapPx, wrapParagraph(font, pieces, wrapPx));
            lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        }
        if (nl == std::string::npos) {
            break;
        }
        pos = nl + 1;
    }
    return lines;
}

// Physical pixels per design unit, or 1 when there is no window, so that text can be measured
// without one.
float currentPixelsPerUnit() {
    Director* d = Director::getInstance();
    return d->hasWindow() ? d->getPixelsPerUnit() : 1.f;
}

}  // namespace

// Sets the fields directly: a new label starts dirty, so the first size query or draw renders it.
// Null when init() fails.
RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                   float fontSize, float maxLineWidth, TextHAlignment align) {
    auto label = makeRef<Label>();
    if (!label->init()) {
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->text_ = text;
    label->fontFile_ = fontFile;
    label->useSystemFont_ = false;
    label->fontSize_ = fontSize;
    label->maxLineWidth_ = maxLineWidth;
    label->align_ = align;
    return label;
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                          float fontSize, float maxLineWidth,
                                          TextHAlignment align) {
    auto label = makeRef<Label>();
    if (!label->init()) {
        return nullptr;
    }
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->text_ = text;
    label->systemFontName_ = fontName;
    label->useSystemFont_ = true;
    label->fontSize_ = fontSize;
    label->maxLineWidth_ = maxLineWidth;
    label->align_ = align;
    return label;
}

Label::~Label() { releaseTexture(); }

// Gives the atlas space back if the image lies on a shared page, and drops the texture reference.
// The slot is rebuilt from the page, index and rectangle stored by renderText(), so these three
// must change together. It is const because renderText() calls it.
void Label::releaseTexture() const {
    if (atlasPage_ >= 0) {
        detail::AtlasSlot slot{texture_, atlasPage_, textureRect_};
        detail::atlasRelease(slot);
    }
    atlasPage_ = -1;
    texture_.reset();
}

// The language affects system font choice and line breaking. Labels already rendered are not
// marked dirty; they pick it up at their next render.
void Label::setSystemFontLanguage(const std::string& language) {
    detail::setFontLanguage(language);
}

void Label::setFallbackFonts(const std::vector<std::string>& fontFiles) {
    detail::setFallbackFonts(fontFiles);
}

void Label::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    // The layout walks the text with utf8::next, which throws on malformed bytes, so bad sequences
    // are replaced before the text is stored.
    if (!utf8::is_valid(text.begin(), text.end())) {
        logWarning("Label::setString: text is not valid UTF-8; invalid bytes replaced");
        std::string fixed;
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(fixed));
        text_ = fixed;
    } else {
        text_ = text;
    }
    markDirty();
}

void Label::setFontSize(float size) {
    if (size != fontSize_) {
        fontSize_ = size;
        markDirty();
    }
}

void Label::setTTFFont(const std::string& fontFile) {
    // The file name alone is not enough: a label switched to a system font keeps its old
    // fontFile_, and going back to the same file must still render again.
    if (useSystemFont_ || fontFile != fontFile_) {
        fontFile_ = fontFile;
        useSystemFont_ = false;
        markDirty();
    }
}

void Label::setSystemFontName(const std::string& fontName) {
    if (!useSystemFont_ || fontName != systemFontName_) {
        systemFontName_ = fontName;
        useSystemFont_ = true;
        markDirty();
    }
}

void Label::setTextColor(const Color4B& color) {
    // This colour is painted into the pixels, so a change costs a render; the node colour is
    // applied at draw time and costs none.
    if (!(color == textColor_)) {
        textColor_ = color;
        markDirty();
    }
}

void Label::enableOutline(const Color4B& color, float width) {
    if (!(color == outlineColor_) || width != outlineWidth_) {
        outlineColor_ = color;
        outlineWidth_ = std::max(0.f, width);
        markDirty();
    }
}

void Label::disableOutline() {
    if (outlineWidth_ != 0.f) {
        outlineWidth_ = 0.f;
        markDirty();
    }
}

void Label::setMaxLineWidth(float width) {
    if (width != maxLineWidth_) {
        maxLineWidth_ = std::max(0.f, width);
        markDirty();
    }
}

void Label::setDimensions(float width, float height) {
    if (width != maxLineWidth_ || height != fixedHeight_) {
        maxLineWidth_ = std::max(0.f, width);
        fixedHeight_ = std::max(0.f, height);
        markDirty();
    }
}

void Label::setHorizontalAlignment(TextHAlignment align) {
    if (align != align_) {
        align_ = align;
        markDirty();
    }
}

// Renders first if needed, so the Node geometry code, which calls this getter, works with the size
// of the current text.
const Size& Label::getContentSize() const {
    renderIfNeeded();
    return labelSize_;
}

const std::vector<std::string>& Label::getLines() const {
    renderIfNeeded();
    return lines_;
}

void Label::renderIfNeeded() const {
    // A render is due after a change of text or style, when the pixel density differs from the
    // last render, or when the texture has lost its content.
    if (dirty_ || renderedScale_ != currentPixelsPerUnit() ||
        (texture_ && texture_->isContentLost())) {
        renderText();
    }
}

void Label::renderText() const {
    const float scale = currentPixelsPerUnit();
    // Cleared before the early returns below, so a label with empty text or no usable font is not
    // tried again on each draw. It then has zero size and no texture, and draw() skips it.
    dirty_ = false;
    renderedScale_ = scale;
    releaseTexture();
    labelSize_ = Size::ZERO;
    lines_.clear();
    if (text_.empty()) {
        return;
    }
    // Rounded to whole pixels, at least 1: size 12 at scale 2 opens the font at 24. A positive
    // outline also gets at least 1 pixel, so a thin one does not vanish at low density.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    const int outline =
        outlineWidth_ > 0.f ? std::max(1, static_cast<int>(std::lround(outlineWidth_ * scale))) : 0;

    detail::FontFace face;
    if (!useSystemFont_) {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile_);
        if (!path.empty()) {
            face.path = path;
        } else {
            // Shared by all labels, so a missing file is reported once and not at each render.
            static std::set<std::string> reported;
            if (reported.insert(fontFile_).second) {
                logWarning("Label: font '%s' not found; using the system font", fontFile_.c_str());
            }
        }
    }
    const std::string& lang = detail::fontLanguage();
    if (face.empty()) {
        face = detail::findSystemFont(systemFontName_, lang);
    }
    TTF_Font* font = detail::openFont(face, px, 0);
    // Second try, with the default sans font, when the chosen file or family cannot be opened.
    if (font == nullptr) {
        face = detail::findSystemFont(std::string(), lang);
        font = detail::openFont(face, px, 0);
    }
    if (font == nullptr) {
        log("Label: no font to draw \"%s\"", text_.c_str());
        return;
    }
    FontChain chain(font, outline > 0 ? detail::openFont(face, px, outline) : nullptr,
                    systemFontName_, px, outline);
    for (const std::string& file : detail::fallbackFonts()) {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        // The font already in use is skipped, as a second entry for it would add no characters.
        if (!path.empty() && path != face.path) {
            chain.add(detail::FontFace{path, 0});
        }
    }

    // The outline takes room on both sides of a line: a width of 200 at scale 2 with a 3-pixel
    // outline leaves 394 pixels for glyphs. The minimum of 1 matters because 0 means no wrapping.
    const int wrapPx = maxLineWidth_ > 0.f
                           ? std::max(1, static_cast<int>(maxLineWidth_ * scale) - 2 * outline)
                           : 0;
    lines_ = layoutLines(chain, text_, wrapPx, lang);
    const std::vector<std::string>& lines = lines_;
    const int skip = TTF_FontLineSkip(font);
    const int height = TTF_FontHeight(font);
    int widest = 0;
    std::vector<int> widths;
    for (const auto& line : lines) {
        widths.push_back(chain.width(line));
        widest = std::max(widest, widths.back());
    }
    int boxW = widest + 2 * outline;
    // With a maximum width set, the box is at least that wide even for short text, which gives
    // centre and right alignment their room.
    if (maxLineWidth_ > 0.f) {
        boxW = std::max(boxW, static_cast<int>(std::lround(maxLineWidth_ * scale)));
    }
    // The line skip counts between lines and the font height once: three lines with skip 30,
    // height 28 and outline 2 take 60 + 28 + 4 = 92 pixels.
    const int textH = skip * static_cast<int>(lines.size() - 1) + height + 2 * outline;
    const int boxH =
        fixedHeight_ > 0.f ? static_cast<int>(std::lround(fixedHeight_ * scale)) : textH;
    SurfacePtr box = makeSurface(boxW, boxH);
    if (!box) {
        logWarning("Label: cannot make a %dx%d surface: %s", boxW, boxH, SDL_GetError());
        return;
    }
    // Centres the block vertically. In a fixed height of 60, a text of 92 starts at -16 and loses
    // its top and bottom edges in compositeOver().
    const int top = (boxH - textH) / 2;
    const SDL_Color fg{textColor_.r, textColor_.g, textColor_.b, textColor_.a};
    const SDL_Color oc{outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a};
    for (size_t i = 0; i < lines.size(); ++i) {
        // A blank line has nothing to render but keeps its place, as the vertical position comes
        // from the index.
        if (lines[i].empty()) {
            continue;
        }
        const int lineW = widths[i] + 2 * outline;
        int x = 0;
        if (align_ == TextHAlignment::Center) {
            x = (boxW - lineW) / 2;
        } else if (align_ == TextHAlignment::Right) {
            x = boxW - lineW;
        }
        chain.drawLine(box.get(), lines[i], x, top + static_cast<int>(i) * skip, fg, oc);
    }
    detail::AtlasSlot slot = detail::atlasInsert(box.get());
    if (slot.index >= 0) {
        texture_ = slot.page;
        textureRect_ = slot.rect;
        atlasPage_ = slot.index;
    } else {
        // The image found no place on a page, so it gets its own texture, covered entirely by the
        // rectangle. release() gives up the surface pointer, so the box is not freed when this
        // method ends.
        textureRect_ = Rect(0.f, 0.f, static_cast<float>(boxW), static_cast<float>(boxH));
        texture_ = Texture::createWithSurface(box.release());
    }
    labelSize_ = Size(static_cast<float>(boxW) / scale, static_cast<float>(boxH) / scale);
    ++renderCount_;
    // Counts over all labels. A reused atlas place can leave the page and rectangle the same while
    // the pixels differ, and the new stamp passed to drawQuad() tells the two images apart.
    static unsigned stamps = 0;
    renderStamp_ = ++stamps;
}

void Label::draw(Renderer& renderer, const AffineTransform& t) {
    renderIfNeeded();
    if (!texture_) {
        return;
    }
    const Size& s = labelSize_;
    Renderer::Quad q;
    q.pos[0] = t.apply(Vec2(0.f, 0.f));
    q.pos[1] = t.apply(Vec2(s.width, 0.f));
    q.pos[2] = t.apply(Vec2(0.f, s.height));
    q.pos[3] = t.apply(Vec2(s.width, s.height));
    const float tw = static_cast<float>(texture_->getPixelsWide());
    const float th = static_cast<float>(texture_->getPixelsHigh());
    // Texture coordinates are fractions of the whole page: pixels 256 to 512 of a page 1024 wide
    // give 0.25 to 0.5.
    const float u0 = textureRect_.getMinX() / tw;
    const float u1 = textureRect_.getMaxX() / tw;
    const float v0 = textureRect_.getMinY() / th;
    const float v1 = textureRect_.getMaxY() / th;
    // Node space has y going up while the texture's rows go down, so the bottom corners take the
    // larger v; otherwise the text would be upside down.
    q.uv[0] = Vec2(u0, v1);
    q.uv[1] = Vec2(u1, v1);
    q.uv[2] = Vec2(u0, v0);
    q.uv[3] = Vec2(u1, v0);
    const Color3B& c = getDisplayedColor();
    renderer.drawQuad(texture_.get(), q, Color4B(c, getDisplayedOpacity()), BlendMode::Alpha,
                      renderStamp_);
}

}  // namespace cw

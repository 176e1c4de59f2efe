// A line or block of UTF-8 text, drawn from a TTF file or from a system font chosen by
// fontconfig. A character the font lacks is drawn from the fallback font files, else from a
// system font that has it.
//
// The text is rendered into a texture only when the text or the style changes (or the
// window's pixel density does), at the window's pixel density so it stays sharp. The
// content size is the rendered block in design units and is up to date as soon as it is
// asked for. Anchor defaults to the middle. The text colour is baked in; the node colour
// and opacity multiply it.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color4B.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace cw {

enum class TextHAlignment { Left, Center, Right };

class Label : public Node {
public:
    // `fontFile` is looked up through FileUtils; a font that cannot be opened falls back
    // to the system font (logged once).
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                       float fontSize, float maxLineWidth = 0.f,
                                       TextHAlignment align = TextHAlignment::Left);
    // `fontName` is a family name or empty for the default sans font.
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                              float fontSize, float maxLineWidth = 0.f,
                                              TextHAlignment align = TextHAlignment::Left);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    void setFontSize(float size);
    [[nodiscard]] float getFontSize() const { return fontSize_; }
    void setTTFFont(const std::string& fontFile);
    void setSystemFontName(const std::string& fontName);
    void setTextColor(const Color4B& color);
    [[nodiscard]] const Color4B& getTextColor() const { return textColor_; }
    // An outline `width` design units wide around every glyph.
    void enableOutline(const Color4B& color, float width);
    void disableOutline();
    [[nodiscard]] float getOutlineWidth() const { return outlineWidth_; }
    // Wraps at this width (design units); 0 keeps each paragraph on one line.
    void setMaxLineWidth(float width);
    [[nodiscard]] float getMaxLineWidth() const { return maxLineWidth_; }
    // Width 0 means no wrapping; a height, when given, is the content height.
    void setDimensions(float width, float height);
    void setHorizontalAlignment(TextHAlignment align);
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return align_; }

    [[nodiscard]] const Size& getContentSize() const override;
    // The lines the text is drawn in, as wrapped.
    [[nodiscard]] const std::vector<std::string>& getLines() const;
    // Number of times the text was rendered into a texture (tests and benchmarks).
    [[nodiscard]] int getRenderCount() const { return renderCount_; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

    // Language used to choose system fonts ("en", "ja", "ko", "ru", "zh-Hans" ...);
    // defaults to the LANG environment variable.
    static void setSystemFontLanguage(const std::string& language);
    // Font files (looked up through FileUtils) tried in order for characters a label's own
    // font lacks; labels made afterwards use them.
    static void setFallbackFonts(const std::vector<std::string>& fontFiles);

protected:
    ~Label() override;

private:
    void releaseTexture() const;

    void markDirty() { dirty_ = true; }
    void renderIfNeeded() const;
    void renderText() const;

    std::string text_;
    std::string fontFile_;
    std::string systemFontName_;
    bool useSystemFont_ = false;
    float fontSize_ = 12.f;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    float outlineWidth_ = 0.f;
    float maxLineWidth_ = 0.f;
    float fixedHeight_ = 0.f;
    TextHAlignment align_ = TextHAlignment::Left;

    // Rendering state, refreshed lazily from const getters.
    mutable bool dirty_ = true;
    mutable float renderedScale_ = 0.f;
    // The rendered text: its own texture, or a place on a shared text page.
    mutable RefPtr<Texture> texture_;
    mutable Rect textureRect_;
    mutable int atlasPage_ = -1;
    // Differs for every render in the process: its image changed in place.
    mutable unsigned renderStamp_ = 0;
    mutable Size labelSize_;
    mutable std::vector<std::string> lines_;
    mutable int renderCount_ = 0;
};

}  // namespace cw

/*
 * Creates TTF labels with the font file and size rate that ZnTextManager holds at the time of the
 * call; the outlined variant builds on the plain one and passes on an empty label.
 */
#include "kit/ZnLabelUtils.h"

#include "kit/ZnTextManager.h"

cw::RefPtr<cw::Label> ZnLabelUtils::createLabelWithFontSizeAndColor(const std::string& text,
                                                                    float fontSize,
                                                                    const cw::Color4B& color) {
    ZnTextManager* texts = ZnTextManager::getInstance();
    // A size of 40 at a rate of 0.95 gives 38.
    const float size = fontSize * texts->getFontScaleRate();
    cw::RefPtr<cw::Label> label =
        cw::Label::createWithTTF(text, texts->getFontFile(), size, 0.f, cw::TextHAlignment::Left);
    if (label) {
        label->setTextColor(color);
    }
    return label;
}

cw::RefPtr<cw::Label> ZnLabelUtils::createLabelWithSizeColorAndOutline(
    const std::string& text, float fontSize, const cw::Color4B& color, int outlineWidth,
    const cw::Color4B& outlineColor) {
    cw::RefPtr<cw::Label> label = createLabelWithFontSizeAndColor(text, fontSize, color);
    // The outline width is used as given, without the language's rate.
    if (label && outlineWidth > 0) {
        label->enableOutline(outlineColor, static_cast<float>(outlineWidth));
    }
    return label;
}

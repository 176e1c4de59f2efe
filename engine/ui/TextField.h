// A single-line text field. A tap on the field attaches it to the keyboard (SDL text input,
// with the platform's input method); a tap elsewhere, Enter or detachWithIME() lets it go.
// Typed text arrives as the Director's EVENT_TEXT_INPUT (user data: the NUL-terminated
// UTF-8 text) and input-method compositions as EVENT_TEXT_EDITING (same user data; an
// empty text ends the composition); tests send them with dispatchTextInput /
// dispatchTextEditing. Only the
// attached field takes them; attaching one field detaches any other. Backspace deletes the
// last character.
//
// Length limits count characters (code points), not bytes; text past the limit is cut at a
// character boundary. Control characters are dropped and invalid UTF-8 is replaced by
// U+FFFD. The placeholder shows, in its own colour, while the text is empty.
//
// The content size is the touch and text area (anchor in the middle); the text is drawn
// centred in it unless the alignment says otherwise.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Color4B.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/platform/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace cw {

class Touch;

class TextField : public Node {
public:
    static constexpr const char* EVENT_TEXT_INPUT = Director::EVENT_TEXT_INPUT;
    static constexpr const char* EVENT_TEXT_EDITING = Director::EVENT_TEXT_EDITING;
    // Sent by a field that attaches (user data: the field).
    static constexpr const char* EVENT_FIELD_ATTACHED = "cw_text_field_attached";
    static constexpr float CURSOR_BLINK_SECONDS = 0.5f;

    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using Callback = std::function<void(TextField* sender, EventType type)>;

    // `font` ending in ".ttf"/".otf" is a font file, anything else a system font family
    // ("" for the default). The area starts as one line of the font size.
    static RefPtr<TextField> create(const std::string& placeholder, const std::string& font,
                                    float fontSize);

    // Sets the text without events, cut to the maximum length.
    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    // Length of the text in characters.
    [[nodiscard]] size_t getStringLength() const;
    void setPlaceHolder(const std::string& text);
    [[nodiscard]] const std::string& getPlaceHolder() const { return placeholder_; }
    void setTextColor(const Color4B& color);
    void setPlaceHolderColor(const Color4B& color);
    void setMaxLengthEnabled(bool enabled);
    [[nodiscard]] bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // In characters; at least 1.
    void setMaxLength(size_t length);
    [[nodiscard]] size_t getMaxLength() const { return maxLength_; }
    void setCursorEnabled(bool enabled);
    [[nodiscard]] bool isCursorEnabled() const { return cursorEnabled_; }
    void setTextHorizontalAlignment(TextHAlignment align);
    // The touch and text area.
    void setContentSize(const Size& size) override;

    void attachWithIME();
    void detachWithIME();
    [[nodiscard]] bool isAttached() const { return attached_; }
    // Enter on the focused field attaches it.
    void onFocusActivate() override { attachWithIME(); }
    // Tab away from the field lets it go.
    void onFocusLeave() override { detachWithIME(); }
    // As if typed: cut to the room left, then INSERT_TEXT when anything was added.
    void insertText(const std::string& text);
    // Removes the last character, then DELETE_BACKWARD; nothing on an empty text.
    void deleteBackward();

    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    // What the label shows (text and composition, or the placeholder).
    [[nodiscard]] Label* getRenderLabel() const { return label_.get(); }
    [[nodiscard]] bool isCursorShown() const;

    // Sends typed text / a composition to the attached field through the Director's
    // event dispatcher.
    static void dispatchTextInput(const std::string& text);
    static void dispatchTextEditing(const std::string& composition);

    void onEnter() override;
    void onExit() override;

    TextField();

private:
    bool onTouchBegan(Touch* touch);
    void onTouchEnded(Touch* touch);
    void refreshLabel();
    void layoutCursor();
    void notify(EventType type);
    [[nodiscard]] static std::string cleanInput(const std::string& text);

    RefPtr<Label> label_;
    RefPtr<LayerColor> cursor_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    RefPtr<EventListenerKeyboard> keyListener_;
    RefPtr<EventListenerCustom> inputListener_;
    RefPtr<EventListenerCustom> editingListener_;
    RefPtr<EventListenerCustom> attachListener_;
    Callback callback_;
    std::string text_;
    std::string composition_;
    std::string placeholder_;
    Color4B textColor_ = Color4B::WHITE;
    Color4B placeholderColor_{127, 127, 127, 255};
    bool maxLengthEnabled_ = false;
    size_t maxLength_ = 0;
    bool cursorEnabled_ = false;
    bool cursorOn_ = false;
    bool attached_ = false;
    int touchId_ = -1;
    TextHAlignment align_ = TextHAlignment::Center;
};

}  // namespace cw

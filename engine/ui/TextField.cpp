/*
 * Edits a line of UTF-8 text and draws it with a caret. Typed text and compositions arrive as
 * custom events, pass through cleanInput() and end up in text_ or composition_; refreshLabel()
 * then rebuilds the label and places the caret. The listeners of a field that is not attached
 * ignore keys and text, so attached_ is the switch that attachWithIME() and detachWithIME() turn.
 * Changes through insertText() and deleteBackward() notify the callback last, when text and label
 * already agree.
 */
#include "engine/ui/TextField.h"

#include <SDL.h>
#include <utf8.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"

namespace cw {

namespace {

// Only all-lower or all-upper endings match; a name ending in ".Ttf" is taken as a system font
// family.
bool isFontFile(const std::string& font) {
    auto ends = [&font](const char* ext) {
        const std::string e(ext);
        return font.size() >= e.size() && font.compare(font.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".ttf") || ends(".otf") || ends(".TTF") || ends(".OTF");
}

constexpr float kCursorWidth = 3.f;
const char* const kBlinkKey = "cw_text_field_cursor";

}  // namespace

TextField::TextField() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setFocusable(true);
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    touchListener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    // A cancelled touch is forgotten, so it cannot attach the field.
    touchListener_->onTouchCancelled = [this](Touch*, Event*) { touchId_ = -1; };

    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](KeyCode key, Event*) {
        if (!attached_) {
            return;
        }
        if (key == KeyCode::Backspace) {
            deleteBackward();
        } else if (key == KeyCode::Enter) {
            detachWithIME();
        }
    };
    inputListener_ = EventListenerCustom::create(EVENT_TEXT_INPUT, [this](EventCustom* e) {
        if (attached_ && e->getUserData() != nullptr) {
            // The committed text takes the place of the composition; left in place, the
            // composition would be drawn behind the text it turned into.
            composition_.clear();
            insertText(static_cast<const char*>(e->getUserData()));
        }
    });
    editingListener_ = EventListenerCustom::create(EVENT_TEXT_EDITING, [this](EventCustom* e) {
        if (attached_) {
            // The composition is kept apart from text_: it is shown behind it but is not part of
            // getString() and does not count towards the maximum length.
            composition_ = e->getUserData() != nullptr
                               ? cleanInput(static_cast<const char*>(e->getUserData()))
                               : std::string();
            refreshLabel();
        }
    });
    attachListener_ = EventListenerCustom::create(EVENT_FIELD_ATTACHED, [this](EventCustom* e) {
        // The sender has already set attached_ when this event arrives, so it must recognise
        // itself by the user data or it would detach at once.
        if (attached_ && e->getUserData() != this) {
            detachWithIME();
        }
    });
}

RefPtr<TextField> TextField::create(const std::string& placeholder, const std::string& font,
                                    float fontSize) {
    auto field = makeRef<TextField>();
    field->label_ = isFontFile(font) ? Label::createWithTTF("", font, fontSize)
                                     : Label::createWithSystemFont("", font, fontSize);
    if (!field->label_) {
        log("TextField: no label for font \"%s\"", font.c_str());
        return {};
    }
    field->addChild(field->label_);
    field->cursor_ = LayerColor::create(Color4B::WHITE, kCursorWidth, fontSize);
    // The caret is optional: without it the field still works, and the functions that use cursor_
    // test it first.
    if (field->cursor_) {
        field->cursor_->setVisible(false);
        field->addChild(field->cursor_, 1);
    }
    field->placeholder_ = placeholder;
    // Needs label_ to be set, as the override lays the label out. A font size of 20 gives an area
    // of 160x24.
    field->setContentSize({fontSize * 8.f, fontSize * 1.2f});
    field->refreshLabel();
    return field;
}

std::string TextField::cleanInput(const std::string& text) {
    std::string valid;
    // Invalid bytes are replaced first because utf8::next throws on malformed input. The loop then
    // copies whole characters and skips those below 0x20 and 0x7F, so "a\tb" becomes "ab" and line
    // breaks vanish too.
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::string out;
    out.reserve(valid.size());
    for (auto it = valid.begin(); it != valid.end();) {
        auto start = it;
        const uint32_t cp = utf8::next(it, valid.end());
        if (cp < 0x20 || cp == 0x7F) {
            continue;
        }
        out.append(start, it);
    }
    return out;
}

size_t TextField::getStringLength() const {
    // Counting relies on text_ being valid UTF-8, which holds because text enters it through
    // cleanInput() and is cut only between characters.
    return static_cast<size_t>(utf8::distance(text_.begin(), text_.end()));
}

void TextField::setString(const std::string& text) {
    std::string clean = cleanInput(text);
    if (maxLengthEnabled_) {
        // Steps over at most maxLength_ whole characters and erases the rest. With a limit of 3,
        // "añbc" becomes "añb", which is 4 bytes.
        auto it = clean.begin();
        for (size_t n = 0; n < maxLength_ && it != clean.end(); ++n) {
            utf8::next(it, clean.end());
        }
        clean.erase(it, clean.end());
    }
    text_ = std::move(clean);
    refreshLabel();
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    if (cursor_) {
        cursor_->setColor(color.rgb());
    }
    refreshLabel();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    // The limit starts at 0, so enabling it before setMaxLength() uses 1.
    if (enabled && maxLength_ == 0) {
        maxLength_ = 1;
    }
    // Setting the text to itself applies the limit to what is already there. When the limit is
    // being disabled this cuts nothing.
    setString(text_);
}

void TextField::setMaxLength(size_t length) {
    maxLength_ = std::max<size_t>(1, length);
    // The length is stored even while the limit is disabled, but it cuts the text only when
    // enabled.
    setString(text_);
}

void TextField::setCursorEnabled(bool enabled) {
    cursorEnabled_ = enabled;
    refreshLabel();
}

void TextField::setTextHorizontalAlignment(TextHAlignment align) {
    align_ = align;
    refreshLabel();
}

void TextField::setContentSize(const Size& size) {
    Node::setContentSize(size);
    refreshLabel();
}

// Must follow any change of text, composition, colour, alignment or size. It does nothing until
// create() has made the label.
void TextField::refreshLabel() {
    if (!label_) {
        return;
    }
    const bool empty = text_.empty() && composition_.empty();
    label_->setString(empty ? placeholder_ : text_ + composition_);
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    const Size s = getContentSize();
    switch (align_) {
        case TextHAlignment::Left:
            label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
            label_->setPosition(0.f, s.height * 0.5f);
            break;
        case TextHAlignment::Right:
            label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
            label_->setPosition(s.width, s.height * 0.5f);
            break;
        case TextHAlignment::Center:
            label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            label_->setPosition(s.width * 0.5f, s.height * 0.5f);
            break;
    }
    // Comes last because the caret's position is computed from the label's new width.
    layoutCursor();
}

void TextField::layoutCursor() {
    if (!cursor_) {
        return;
    }
    cursor_->setVisible(isCursorShown());
    const Size s = getContentSize();
    const bool empty = text_.empty() && composition_.empty();
    // The caret stands behind the last character, or where typing starts.
    float x = 0.f;
    // An empty field shows the placeholder, whose width must not push the caret, so the width
    // counts as 0 then.
    const float w = empty ? 0.f : label_->getContentSize().width;
    switch (align_) {
        case TextHAlignment::Left:
            x = w;
            break;
        case TextHAlignment::Right:
            x = s.width;
            break;
        case TextHAlignment::Center:
            x = s.width * 0.5f + w * 0.5f;
            break;
    }
    const float h = cursor_->getContentSize().height;
    // In a 200 wide field, centred text 60 wide puts the caret at 100 + 30 + 1 = 131. Right
    // alignment gives 201, which is capped at 200 - 3 = 197, so the caret stays inside the right
    // edge; text wider than the field meets the same cap.
    cursor_->setPosition(std::min(x + 1.f, s.width - kCursorWidth), (s.height - h) * 0.5f);
}

bool TextField::isCursorShown() const { return cursorEnabled_ && attached_ && cursorOn_; }

void TextField::notify(EventType type) {
    if (callback_) {
        // Keeps the field alive while the callback runs, even if the callback releases it.
        RefPtr<TextField> self(this);
        callback_(this, type);
    }
}

void TextField::attachWithIME() {
    if (attached_) {
        return;
    }
    // Callbacks of this field and of the one being detached may run below, so the field holds a
    // reference to itself until the end.
    RefPtr<TextField> self(this);
    attached_ = true;
    cursorOn_ = true;
    // While typing, Enter (which lets the field go) and the arrows are the field's.
    setFocusKeepsKeys(true);
    if (EventDispatcher* d = getEventDispatcher()) {
        // Must come before startTextInput(): the field attached until now answers by calling
        // stopTextInput(), which would otherwise end the input just started for this one.
        d->dispatchCustomEvent(EVENT_FIELD_ATTACHED, this);
    }
    // Where the input method may put its candidate window (window pixels).
    if (Director* dir = Director::getInstance(); dir != nullptr && dir->hasWindow()) {
        const Rect world = getWorldBoundingBox();
        const float ppu = dir->getPixelsPerUnit();
        const float visibleH = dir->getVisibleSize().height;
        // The scene's y grows upwards and SDL's downwards, so the field's top edge is measured
        // from the top of the visible area. With a visible height of 640, a top edge at 100 and 2
        // pixels per unit, y is (640 - 100) * 2 = 1080.
        SDL_Rect r{static_cast<int>(world.getMinX() * ppu),
                   static_cast<int>((visibleH - world.getMaxY()) * ppu),
                   static_cast<int>(world.size.width * ppu),
                   static_cast<int>(world.size.height * ppu)};
        SDL_SetTextInputRect(&r);
    }
    if (Director* dir = Director::getInstance()) {
        dir->startTextInput();
    }
    if (isRunning()) {
        schedule(
            [this](float) {
                // Each tick flips only the blink phase; isCursorShown() also asks whether the
                // caret is enabled and the field attached.
                cursorOn_ = !cursorOn_;
                layoutCursor();
            },
            CURSOR_BLINK_SECONDS, kBlinkKey);
    }
    layoutCursor();
    notify(EventType::ATTACH_WITH_IME);
}

// Safe to call on a field that is not attached: it returns without an event. An unfinished
// composition is discarded, not added to the text.
void TextField::detachWithIME() {
    if (!attached_) {
        return;
    }
    RefPtr<TextField> self(this);
    // Cleared first, so a nested call returns early and refreshLabel() below hides the caret.
    attached_ = false;
    setFocusKeepsKeys(false);
    composition_.clear();
    if (Director* dir = Director::getInstance()) {
        dir->stopTextInput();
    }
    unschedule(kBlinkKey);
    refreshLabel();
    notify(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& text) {
    std::string clean = cleanInput(text);
    if (maxLengthEnabled_) {
        const size_t have = getStringLength();
        // The comparison guards the unsigned subtraction from wrapping when the text already fills
        // the limit. With a limit of 5 and 4 characters present the room is 1, so inserting "abc"
        // adds "a".
        const size_t room = have >= maxLength_ ? 0 : maxLength_ - have;
        auto it = clean.begin();
        for (size_t n = 0; n < room && it != clean.end(); ++n) {
            utf8::next(it, clean.end());
        }
        clean.erase(it, clean.end());
    }
    // Nothing is sent when cleaning or the limit leaves no characters.
    if (clean.empty()) {
        return;
    }
    text_ += clean;
    // Restarts the visible phase, so the caret shows right after a key press.
    cursorOn_ = true;
    refreshLabel();
    notify(EventType::INSERT_TEXT);
}

void TextField::deleteBackward() {
    if (text_.empty()) {
        return;
    }
    auto it = text_.end();
    // Steps back over all bytes of the last code point, so a three-byte "€" goes in one press. A
    // separate combining mark is removed before its base letter.
    utf8::prior(it, text_.begin());
    text_.erase(it, text_.end());
    cursorOn_ = true;
    refreshLabel();
    notify(EventType::DELETE_BACKWARD);
}

void TextField::dispatchTextInput(const std::string& text) {
    if (Director* dir = Director::getInstance()) {
        dir->dispatchTextInput(text);
    }
}

void TextField::dispatchTextEditing(const std::string& composition) {
    if (Director* dir = Director::getInstance()) {
        // The copy supplies a writable, NUL-terminated buffer to pass as user data. It lives only
        // until this function returns, so a listener must copy what it keeps, as the editing
        // listener does through cleanInput().
        std::string copy = composition;
        dir->getEventDispatcher()->dispatchCustomEvent(EVENT_TEXT_EDITING, copy.data());
    }
}

void TextField::onEnter() {
    Node::onEnter();
    // Inside a scrolling view the view must see the touch too, so a drag can start here.
    touchListener_->setSwallowTouches(!Menu::isInScrollingView(this));
    if (EventDispatcher* d = getEventDispatcher()) {
        for (const RefPtr<EventListener>& l :
             {RefPtr<EventListener>(touchListener_), RefPtr<EventListener>(keyListener_),
              RefPtr<EventListener>(inputListener_), RefPtr<EventListener>(editingListener_),
              RefPtr<EventListener>(attachListener_)}) {
            if (!l->isRegistered()) {
                d->addEventListenerWithSceneGraphPriority(l, this);
            }
        }
    }
}

void TextField::onExit() {
    // A field removed while typing must stop the Director's text input and its blink timer; the
    // callback gets DETACH_WITH_IME here too.
    detachWithIME();
    Node::onExit();
}

bool TextField::onTouchBegan(Touch* touch) {
    if (!isVisibleInTree()) {
        return false;
    }
    // A point within the field's area but hidden by a surrounding clipper counts as outside.
    const bool inside = Rect(Vec2::ZERO, getContentSize())
                            .containsPoint(convertToNodeSpace(touch->getLocation())) &&
                        Menu::isPointInsideClippers(this, touch->getLocation());
    if (!inside) {
        // A tap elsewhere lets the keyboard go; the touch is left to others.
        detachWithIME();
        return false;
    }
    // The touch is only remembered here; attaching waits for the release, when it is known whether
    // the finger was dragging.
    touchId_ = touch->getId();
    return true;
}

void TextField::onTouchEnded(Touch* touch) {
    if (touch->getId() != touchId_) {
        return;
    }
    touchId_ = -1;
    // A release that ends a drag of the surrounding scrolling view is not a tap. The finger must
    // also still be over the field, so sliding off it cancels the tap.
    if (Menu::isScrollingViewDragged(this)) {
        return;
    }
    if (Rect(Vec2::ZERO, getContentSize())
            .containsPoint(convertToNodeSpace(touch->getLocation()))) {
        attachWithIME();
    }
}

}  // namespace cw

/*
 * Checks a text field that holds at most 12 characters: what it keeps of typed text, how it
 * deletes, which field receives input, and what its label shows. Some tests call the field
 * directly, others go through taps, keys and the static dispatch functions, which reach a field
 * only while it is attached. Each field made by the fixture writes its events to one journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/TextField.h"

using cw::RefPtr;
using cw::TextField;
using FieldEvent = cw::TextField::EventType;

namespace {

// A 600 x 100 field centred at (500, 1000), at most 12 characters, events journaled.
class TextFieldTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        field = make("theme name");
        field->setPosition(500.f, 1000.f);
        scene->addChild(field);
        step(1);
    }
    // Fields made here share one journal, so a test with two fields sees their events in the order
    // they happened across both.
    RefPtr<TextField> make(const std::string& placeholder) {
        auto f = TextField::create(placeholder, "", 44.f);
        f->setContentSize({600.f, 100.f});
        f->setMaxLengthEnabled(true);
        f->setMaxLength(12);
        f->setCursorEnabled(true);
        f->addEventListener([this](TextField*, FieldEvent e) { events.push_back(e); });
        return f;
    }

    RefPtr<TextField> field;
    std::vector<FieldEvent> events;
};

}  // namespace

TEST_F(TextFieldTest, LengthIsCountedInCharactersAndCutAtCharacterBoundaries) {
    // The limit counts characters, not bytes: the four-byte case keeps 2 + 10 = 12 characters in
    // 42 bytes. The literal after \x7f is split because "d" is a hex digit and would join the
    // escape. A byte that is not valid UTF-8 becomes U+FFFD, the three bytes EF BF BD, and counts
    // as one character.
    const struct {
        const char* what;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"short ascii", "abc", "abc"},
        {"13 ascii", "abcdefghijklm", "abcdefghijkl"},
        {"three-byte characters", "一二三四五六七八九十百千万", "一二三四五六七八九十百千"},
        {"four-byte characters", "ab😀😀😀😀😀😀😀😀😀😀😀", "ab😀😀😀😀😀😀😀😀😀😀"},
        {"controls dropped",
         "a\nb\tc\x7f"
         "d",
         "abcd"},
        {"invalid bytes replaced",
         "x\xff"
         "y",
         "x\xEF\xBF\xBDy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied first, as leftover text would use up part of the limit; the journal is then
        // cleared so it holds just this insert.
        field->setString("");
        events.clear();
        field->insertText(c.typed);
        EXPECT_EQ(field->getString(), c.kept);
        EXPECT_LE(field->getStringLength(), 12u);
        // One insertText call sends one event, however many characters it adds or cuts.
        EXPECT_EQ(events, std::vector<FieldEvent>{FieldEvent::INSERT_TEXT});
    }
    // Full: nothing more goes in and no event is sent.
    field->setString("abcdefghijkl");
    events.clear();
    field->insertText("z");
    EXPECT_EQ(field->getString(), "abcdefghijkl");
    EXPECT_TRUE(events.empty());
    // setString cuts too, without events.
    field->setString("ÀÁÂÃÄÅÆÇÈÉÊËÌÍ");
    // 14 letters of two bytes each go in; 12 stay.
    EXPECT_EQ(field->getStringLength(), 12u);
    EXPECT_TRUE(events.empty());
}

TEST_F(TextFieldTest, DeleteBackwardRemovesOneCharacter) {
    field->insertText("aé😀");
    events.clear();
    // The characters take 4, 2 and 1 bytes, and each call must remove a whole one.
    const char* after[] = {"aé", "a", ""};
    for (const char* text : after) {
        field->deleteBackward();
        EXPECT_EQ(field->getString(), text);
    }
    // Deleting in an empty field does nothing and sends nothing, which is why three events are
    // expected after four calls.
    field->deleteBackward();
    EXPECT_EQ(events, std::vector<FieldEvent>(3, FieldEvent::DELETE_BACKWARD));
}

TEST_F(TextFieldTest, TapAttachesTypingReachesOnlyTheAttachedFieldAndTapElsewhereDetaches) {
    auto other = make("other");
    other->setPosition(500.f, 600.f);
    scene->addChild(other);
    step(1);

    TextField::dispatchTextInput("lost");  // nothing attached yet
    EXPECT_EQ(field->getString(), "");

    // Inside the field, which spans x 200 to 800 and y 950 to 1050.
    tap({300.f, 1020.f});
    EXPECT_TRUE(field->isAttached());
    TextField::dispatchTextInput("Héllo");
    // Press and release are both sent, yet two rounds take off two characters, so the release
    // deletes nothing.
    for (int i = 0; i < 2; ++i) {
        director->dispatchKey(cw::KeyCode::Backspace, true);
        director->dispatchKey(cw::KeyCode::Backspace, false);
    }
    EXPECT_EQ(field->getString(), "Hél");

    tap({500.f, 600.f});  // attaching the other field lets the first go
    EXPECT_FALSE(field->isAttached());
    EXPECT_TRUE(other->isAttached());
    TextField::dispatchTextInput("x");
    EXPECT_EQ(other->getString(), "x");
    EXPECT_EQ(field->getString(), "Hél");

    tap({1000.f, 2000.f});
    EXPECT_FALSE(other->isAttached());
    // When the focus moves, the old field's detach comes before the new field's attach.
    EXPECT_EQ(events,
              (std::vector<FieldEvent>{FieldEvent::ATTACH_WITH_IME, FieldEvent::INSERT_TEXT,
                                       FieldEvent::DELETE_BACKWARD, FieldEvent::DELETE_BACKWARD,
                                       FieldEvent::DETACH_WITH_IME, FieldEvent::ATTACH_WITH_IME,
                                       FieldEvent::INSERT_TEXT, FieldEvent::DETACH_WITH_IME}));
}

TEST_F(TextFieldTest, PlaceholderCompositionAndBlinkingCursor) {
    // Two different colours, so the label's colour tells whether it shows the placeholder or the
    // text.
    field->setTextColor(cw::Color4B::BLACK);
    field->setPlaceHolderColor({128, 128, 128, 255});
    cw::Label* label = field->getRenderLabel();
    EXPECT_EQ(label->getString(), "theme name");
    EXPECT_EQ(label->getTextColor(), cw::Color4B(128, 128, 128, 255));
    EXPECT_FALSE(field->isCursorShown());

    field->attachWithIME();
    // An input method composition shows after the text until the text is committed.
    TextField::dispatchTextEditing("ni");
    EXPECT_EQ(label->getString(), "ni");
    EXPECT_EQ(label->getTextColor(), cw::Color4B::BLACK);
    // The composition lives in the label only; the field's own string is still empty.
    EXPECT_EQ(field->getString(), "");
    TextField::dispatchTextInput("你");
    EXPECT_EQ(label->getString(), "你");

    // The cursor blinks every half second while attached.
    const bool expected[] = {true, false, true, false};
    for (bool shown : expected) {
        EXPECT_EQ(field->isCursorShown(), shown);
        step(30);
    }
    field->detachWithIME();
    EXPECT_FALSE(field->isCursorShown());
    step(30);
    EXPECT_FALSE(field->isCursorShown());
    // A direct call works on a detached field too. It removes the last character, so the
    // placeholder comes back.
    field->deleteBackward();
    EXPECT_EQ(label->getString(), "theme name");
}

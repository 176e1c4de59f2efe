// A key press or release. Escape and the system back button are KeyCode::Back (6).
#pragma once

#include "engine/event/Event.h"

namespace cw {

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Backspace = 7,
    Tab = 8,
    Delete = 9,
    Enter = 35,
    Space = 59,
    Left = 26,
    Right = 27,
    Up = 28,
    Down = 29,
    Control = 14,  // either Ctrl key
    Menu = 15,
    Home = 40,
    End = 41,
    PageUp = 42,
    PageDown = 43,
    F1 = 50,
    // Letters and digits: Digit0 + n, A + n.
    Digit0 = 76,
    A = 124,
    // Gamepad buttons without a keyboard meaning (the d-pad comes as the arrows, B as Back).
    PadA = 200,
    PadX = 201,
    PadY = 202,
    PadLeftShoulder = 203,
    PadRightShoulder = 204,
    PadStart = 205,
    Other = 1000,
};

// The modifier keys held when a key went down or up (either left or right key).
struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool operator==(const KeyModifiers&) const = default;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed, KeyModifiers modifiers = {})
        : Event(Type::Keyboard), key_(key), pressed_(pressed), modifiers_(modifiers) {}
    [[nodiscard]] KeyCode getKeyCode() const { return key_; }
    [[nodiscard]] bool isPressed() const { return pressed_; }
    [[nodiscard]] KeyModifiers getModifiers() const { return modifiers_; }

    // The modifiers of a keyboard event; none for any other event (or null).
    [[nodiscard]] static KeyModifiers modifiersOf(const Event* event) {
        if (event == nullptr || event->getType() != Type::Keyboard) {
            return {};
        }
        return static_cast<const EventKeyboard*>(event)->modifiers_;
    }

private:
    KeyCode key_;
    bool pressed_;
    KeyModifiers modifiers_;
};

}  // namespace cw

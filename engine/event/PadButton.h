// Gamepad buttons, in a game controller's layout (A the bottom of the four face buttons).
#pragma once

namespace cw {

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    Up,
    Down,
    Left,
    Right
};

}  // namespace cw

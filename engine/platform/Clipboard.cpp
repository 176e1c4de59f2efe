/*
 * Moves UTF-8 text between the program and the system clipboard through SDL, after checking that
 * the video subsystem is up.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace cw {

std::string Clipboard::getText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        return {};
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string out(text);
    // SDL allocated this buffer, so SDL_free releases it once the text is copied into out.
    SDL_free(text);
    return out;
}

bool Clipboard::setText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        log("clipboard: no video subsystem");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log("clipboard: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool Clipboard::hasText() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE;
}

}  // namespace cw

/* bare_sdl: the least an SDL program does to show a frame, as a floor for start-up figures.
 *
 *   bare_sdl software|opengl WIDTH HEIGHT
 *
 * Opens a window with the given renderer, clears it, draws a rectangle, presents once and
 * then sleeps on events until it is closed or sent SIGTERM. */
#include <SDL.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        SDL_Log("usage: bare_sdl software|opengl WIDTH HEIGHT");
        return 2;
    }
    const int software = strcmp(argv[1], "software") == 0;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "opengl");
    if (software) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL behind the window surface
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        SDL_Log("bare_sdl: %s", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, atoi(argv[2]), atoi(argv[3]),
                                          software ? 0 : SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window != NULL ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0)
                       : NULL;
    if (renderer == NULL) {
        SDL_Log("bare_sdl: %s", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 245, 245, 240, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 70, 110, 180, 255);
    const SDL_Rect box = {40, 40, 200, 80};
    SDL_RenderFillRect(renderer, &box);
    SDL_RenderPresent(renderer);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) {
            break;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

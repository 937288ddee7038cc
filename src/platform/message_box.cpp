// Warning boxes through SDL, which talks to the display on its own connection.
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>

void showWarningBox(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, nullptr);
}

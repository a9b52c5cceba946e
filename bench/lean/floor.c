/* The floor the menu is measured against: the least an SDL2 program does to show the menu's first
   picture. A borderless window over the primary screen, the 8-bit BMP drawn at the centred 640 x 480
   area, shown, then idle, waking every 20 ms as the menu's timer does; with a second argument that
   WAV loops through the audio device, as the menu's music does. Escape or a close ends it.
   Usage: lean_floor intro.bmp [music.wav] */
#include <SDL.h>
#include <stdio.h>

static Uint8* wav_data;
static Uint32 wav_length;
static Uint32 wav_at;

static void feed(void* user, Uint8* out, int length)
{
    (void)user;
    while (length > 0) {
        Uint32 n = wav_length - wav_at;
        if (n > (Uint32)length)
            n = (Uint32)length;
        SDL_memcpy(out, wav_data + wav_at, n);
        out += n;
        length -= (int)n;
        wav_at = (wav_at + n) % wav_length;
    }
}

static void start_music(const char* path)
{
    SDL_AudioSpec spec;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !SDL_LoadWAV(path, &spec, &wav_data, &wav_length) || wav_length == 0)
        return;
    spec.callback = feed;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(NULL, 0, &spec, NULL, 0);
    if (device)
        SDL_PauseAudioDevice(device, 0);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s intro.bmp [music.wav]\n", argv[0]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect screen;
    SDL_GetDisplayBounds(0, &screen);
    SDL_Window* window = SDL_CreateWindow("Floor", 0, 0, screen.w, screen.h, SDL_WINDOW_BORDERLESS);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : NULL;
    if (!surface) {
        fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(surface, NULL, 0);
    SDL_Surface* picture = SDL_LoadBMP(argv[1]);
    if (picture) {
        SDL_Rect at = {(screen.w - 640) / 2, (screen.h - 480) / 2, 0, 0};
        SDL_BlitSurface(picture, NULL, surface, &at);
    }
    SDL_UpdateWindowSurface(window);
    if (argc > 2)
        start_music(argv[2]);
    for (;;) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 20))
            continue;
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE))
            break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    }
    SDL_Quit();
    return 0;
}

// The least a program must do to show this game's first frame: SDL video and audio, a window
// of the screen's size on the software renderer, the mixer open with the General MIDI
// soundfont, a picture held at scale 1 and shown scaled to the whole window (the title's), one
// IPA font with one line of text, one presented frame. bench/run measures the game against
// it, so figures read as ratios to what SDL itself costs on the machine.
//
//   zor_reference --size WxH [--scale N] --font FILE [--soundfont FILE] [--hz N] [--once]
//
// Without --once it then idles as a screen with a timer of N Hz (default 20) would, until
// SIGTERM.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double monotonic_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const double started = monotonic_ms();
    int w = 420, h = 319, scale = 1, hz = 20;
    const char* font_file = nullptr;
    const char* soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    bool once = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2) return 2;
        } else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
            scale = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--hz") && i + 1 < argc) {
            hz = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--font") && i + 1 < argc) {
            font_file = argv[++i];
        } else if (!std::strcmp(argv[i], "--soundfont") && i + 1 < argc) {
            soundfont = argv[++i];
        } else if (!std::strcmp(argv[i], "--once")) {
            once = true;
        } else {
            std::fprintf(stderr,
                         "usage: zor_reference --size WxH [--scale N] --font FILE "
                         "[--soundfont FILE] [--hz N] [--once]\n");
            return 2;
        }
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    Mix_SetSoundFonts(soundfont);
    Mix_Init(MIX_INIT_MID);
    const bool audio = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    TTF_Init();
    TTF_Font* font = font_file ? TTF_OpenFont(font_file, 24) : nullptr;
    SDL_Texture* text = nullptr;
    if (font) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, "＊＊＊＊ゾルバトン＊＊＊＊",
                                                    SDL_Color{255, 255, 255, 255})) {
            text = SDL_CreateTextureFromSurface(renderer, s);
            SDL_FreeSurface(s);
        }
    }
    // The picture: made at scale 1, scaled into a window-sized texture of its own, nearest.
    const int pw = std::max(1, w / scale), ph = std::max(1, h / scale);
    std::vector<Uint32> picture(static_cast<size_t>(pw) * ph);
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x)
            picture[static_cast<size_t>(y) * pw + x] =
                0xFF000000u | static_cast<Uint32>((x * 255 / pw) << 16 | (y * 255 / ph) << 8);
    SDL_Texture* shown =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (shown && SDL_LockTexture(shown, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < h; ++y) {
            const Uint32* from =
                picture.data() + static_cast<size_t>(std::min(ph - 1, y / scale)) * pw;
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
            for (int x = 0; x < w; ++x) to[x] = from[std::min(pw - 1, x / scale)];
        }
        SDL_UnlockTexture(shown);
    }
    SDL_SetRenderDrawColor(renderer, 255, 224, 192, 255);
    SDL_RenderClear(renderer);
    if (shown) SDL_RenderCopy(renderer, shown, nullptr, nullptr);
    if (text) {
        int tw = 0, th = 0;
        SDL_QueryTexture(text, nullptr, nullptr, &tw, &th);
        const SDL_Rect dst{(w - tw) / 2, 8, tw, th};
        SDL_RenderCopy(renderer, text, nullptr, &dst);
    }
    SDL_RenderPresent(renderer);
    const double now = monotonic_ms();
    std::fprintf(stderr,
                 "reference: first frame presented %.3f ms after start, monotonic %.3f ms\n",
                 now - started, now);
    bool running = !once;
    while (running) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 1000 / hz) && e.type == SDL_QUIT) running = false;
    }
    if (shown) SDL_DestroyTexture(shown);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    if (audio) Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return 0;
}

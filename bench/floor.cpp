// The floor for a match's memory: the least program that shows such a scene as a match does,
// drawn whole 64 times a second on the software renderer at the game's scale (the background,
// six walkers, two balls, three labels whose text changes), with the game's tune looping
// through SDL2_mixer and FluidSynth on the same soundfont. bench/run measures a played and a
// watched match against it, side by side.
//
//   zor_floor --size WxH --scale N --font FILE --music FILE [--soundfont FILE]
//
// Runs until SIGTERM; reports its first frame as the reference program does.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Opens a software-rendered window, starts the tune and redraws a moving scene until a quit event
// ends the loop. Each pass drains the events, moves the scene, renders anew the labels whose text
// changed, draws from back to front, presents, and sleeps until the next deadline. Walkers and
// balls are kept in unscaled units and multiplied by the scale as their rectangles are built,
// while labels hold window pixels. The start time, the first-frame report and the pacing share one
// monotonic clock, so a change of the wall clock disturbs none of them.
double monotonic_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A sprite of the game's size at scale 1, drawn scaled as the game's pictures are.
SDL_Texture* sprite(SDL_Renderer* renderer, int w, int h, Uint32 a, Uint32 b) {
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    // Colour a fills every third diagonal of 4-pixel cells and all that lies outside a circle of
    // radius w / 2; b fills the rest. With w 40 and h 53, pixel (0, 4) is 884 in squared distance
    // from the centre (20, 26), over 400, so it gets a; the centre has 5 + 6 = 11, not a multiple
    // of 3, so it gets b.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] =
                ((x / 4 + y / 4) % 3 == 0 ||
                 (x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) > w * w / 4)
                    ? a
                    : b;
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    // The pitch is in bytes, four for each ARGB pixel.
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// The font and texture are released by main, not by a destructor, so copying a label would share
// both handles.
struct Label {
    TTF_Font* font = nullptr;
    SDL_Texture* texture = nullptr;
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;

    // Keeps the texture while the text is the same, so most frames render no text. The colour is
    // not compared: a new colour with the old text has no effect. After a failed render the
    // texture stays null, draw skips the label, and the next call tries again.
    void set(SDL_Renderer* renderer, const std::string& now, SDL_Color color) {
        if (now == text && texture) return;
        text = now;
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), color);
        if (!s) return;
        texture = SDL_CreateTextureFromSurface(renderer, s);
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
    }
    void draw(SDL_Renderer* renderer) const {
        if (!texture) return;
        const SDL_Rect dst{x, y, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const double started = monotonic_ms();
    int w = 479, h = 345, scale = 4;
    const char* font_file = nullptr;
    const char* music_file = nullptr;
    const char* soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2) return 2;
        } else if (!std::strcmp(argv[i], "--scale") && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--font") && i + 1 < argc) {
            font_file = argv[++i];
        } else if (!std::strcmp(argv[i], "--music") && i + 1 < argc) {
            music_file = argv[++i];
        } else if (!std::strcmp(argv[i], "--soundfont") && i + 1 < argc) {
            soundfont = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: zor_floor --size WxH --scale N --font FILE --music FILE "
                         "[--soundfont FILE]\n");
            return 2;
        }
    }
    // A scale that is not a number comes out of atoi as 0 and is refused here. Exit code 2 means
    // bad arguments, 1 a failed setup.
    if (!font_file || !music_file || scale < 1) return 2;
    // Must come before the window exists; it keeps SDL from showing the software-drawn surface
    // through an accelerated texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          w * scale, h * scale, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    // Set before the tune is loaded, since the synth takes its soundfont then.
    Mix_SetSoundFonts(soundfont);
    Mix_Init(MIX_INIT_MID);
    Mix_Music* music = nullptr;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
        Mix_VolumeMusic(64);
        music = Mix_LoadMUS(music_file);
        if (music) Mix_PlayMusic(music, -1);
    }
    // A missing tune is reported but not fatal: the scene runs on in silence.
    if (!music) std::fprintf(stderr, "floor: no tune: %s\n", Mix_GetError());
    TTF_Init();
    // The scoreboard's two captions and the level, at the game's point sizes.
    Label labels[3];
    const double points[3] = {11.25, 11.25, 9.75};
    const int places[3][2] = {{0, 0}, {184, 0}, {160, 0}};
    for (int i = 0; i < 3; ++i) {
        // Points become pixels at 96 dpi, then scale: 11.25 * 4 / 3 is 15, or 60 at scale 4.
        // SDL_ttf's default of 72 dpi makes its point size equal to pixels.
        labels[i].font =
            TTF_OpenFont(font_file, static_cast<int>(std::lround(points[i] * 4 / 3 * scale)));
        if (!labels[i].font) return 1;
        labels[i].x = places[i][0] * scale;
        labels[i].y = places[i][1] * scale + (i == 2 ? 0 : 17 * scale);
    }
    SDL_Texture* walker = sprite(renderer, 40, 53, 0xff204080, 0xfff0c060);
    SDL_Texture* ball = sprite(renderer, 40, 40, 0xffc02020, 0xfff0f0f0);
    double walker_x[6], ball_x[2] = {100, 380}, ball_y[2] = {160, 220}, ball_vy[2] = {3, -2};
    for (int k = 0; k < 6; ++k) walker_x[k] = 40 + 70 * k;
    const double period = 1000.0 / 64;
    double next = monotonic_ms();
    long frame = 0;
    bool running = true;
    while (running) {
        SDL_Event e;
        // SDL turns SIGTERM into SDL_QUIT, so a terminated run still reaches the cleanup below.
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) running = false;
        // The scene moves as a match's does; the captions change as the points do.
        for (int k = 0; k < 6; ++k) {
            // Odd walkers go right and even ones left, re-entering at the opposite edge. The tests
            // are strict, so one just placed at w or -40 is not moved back at once.
            walker_x[k] += (k % 2 ? 1.5 : -1.2);
            if (walker_x[k] < -40) walker_x[k] = w;
            if (walker_x[k] > w) walker_x[k] = -40;
        }
        for (int p = 0; p < 2; ++p) {
            // The first ball goes from 160 in steps of 3, reaches 241 on its 27th move, turns, and
            // is back at 238 on the next.
            ball_y[p] += ball_vy[p];
            if (ball_y[p] < 20 || ball_y[p] > 240) ball_vy[p] = -ball_vy[p];
            ball_x[p] += p ? -0.7 : 0.9;
            if (ball_x[p] < 0 || ball_x[p] > w - 40) ball_x[p] = w / 2.0;
        }
        // The integer division comes first, so the points step by 105 every seventh frame: frame
        // 20 gives 2 * 105 = 210, and 105 for the second caption. The labels therefore get new
        // textures about nine times a second.
        const long points_now = frame / 7 * 105;
        labels[0].set(renderer, "1ＰＬＡＹＥＲ " + std::to_string(points_now) + "pts",
                      SDL_Color{0, 0, 0, 255});
        labels[1].set(renderer, "2ＰＬＡＹＥＲ " + std::to_string(points_now / 2) + "pts",
                      SDL_Color{0, 0, 0, 255});
        labels[2].set(renderer, "ＬＶ：" + std::to_string(1 + frame / 640),
                      SDL_Color{0, 0, 0, 255});

        SDL_SetRenderDrawColor(renderer, 255, 224, 192, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, 96, 64, 32, 255);
        const SDL_Rect floor_rect{0, 320 * scale, w * scale, 25 * scale};
        SDL_RenderFillRect(renderer, &floor_rect);
        SDL_SetRenderDrawColor(renderer, 64, 160, 64, 255);
        // The bar grows by one unit a frame from 0 to 472, then starts again.
        const SDL_Rect bar{0, 56 * scale, static_cast<int>((frame % 473) * scale), 17 * scale};
        SDL_RenderFillRect(renderer, &bar);
        for (int k = 0; k < 6; ++k) {
            const SDL_Rect dst{static_cast<int>(walker_x[k] * scale), 280 * scale, 40 * scale,
                               53 * scale};
            SDL_RenderCopy(renderer, walker, nullptr, &dst);
        }
        for (int p = 0; p < 2; ++p) {
            const SDL_Rect dst{static_cast<int>(ball_x[p] * scale),
                               static_cast<int>(ball_y[p] * scale), 40 * scale, 40 * scale};
            SDL_RenderCopy(renderer, ball, nullptr, &dst);
        }
        for (const Label& l : labels) l.draw(renderer);
        SDL_RenderPresent(renderer);
        // Counted after the present, so the reported time includes showing the frame.
        if (++frame == 1) {
            const double now = monotonic_ms();
            std::fprintf(stderr,
                         "floor: first frame presented %.3f ms after start, monotonic %.3f ms\n",
                         now - started, now);
        }
        // The deadline moves by a fixed 15.625 ms, not from the present time, so the fraction
        // SDL_Delay drops does not add up. After a stall, frames follow without sleep until the
        // schedule is caught up.
        next += period;
        const double left = next - monotonic_ms();
        if (left > 0) SDL_Delay(static_cast<Uint32>(left));
    }
    // Textures go before their renderer, fonts before TTF_Quit, and the music before the audio
    // device closes.
    for (Label& l : labels) {
        if (l.texture) SDL_DestroyTexture(l.texture);
        TTF_CloseFont(l.font);
    }
    SDL_DestroyTexture(walker);
    SDL_DestroyTexture(ball);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    if (music) Mix_FreeMusic(music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return 0;
}

// The floor the game's window figures are set beside: a bare SDL program that opens the same window
// and renderer as the game and presents frames of one colour, nothing else.
//   bench_bare_window first          one frame, then prints "first frame shown at S s" (the wall clock)
//   bench_bare_window run SECONDS    a frame each refresh for that long
//   bench_bare_window run SECONDS N  N frames a second (an idle screen that changes N times a second)
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const bool first = argc > 1 && std::strcmp(argv[1], "first") == 0;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 20;
  const double rate = argc > 3 ? std::atof(argv[3]) : 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  const Uint64 start = SDL_GetTicks64();
  Uint64 next = start;
  bool shown = false;
  while (!shown || (!first && SDL_GetTicks64() - start < static_cast<Uint64>(seconds * 1000))) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (rate > 0) {
      const Uint64 now = SDL_GetTicks64();
      if (now < next) SDL_Delay(static_cast<Uint32>(next - now));
      next += static_cast<Uint64>(1000 / rate);
    }
    SDL_SetRenderDrawColor(renderer, 120, 190, 240, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (!shown && first) {
      const double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
      std::printf("first frame shown at %.6f s\n", epoch);
    }
    shown = true;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// The SDL2 screen. The virtual screen is composed into one texture whenever the display's change
// count has moved, at most once a frame, and copied over the whole window. A resized window gives
// the screen its new size, one pixel of the screen per point of the window, so that what is drawn
// stays sharp; only a HiDPI window scales it (DisplaySdlInput scales the input back). Nothing is
// redrawn while nothing changes: between changes the window is only refreshed from the texture when
// it is exposed.
#include "platform/display/DisplaySdlScreen.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/display/DisplayClipboard.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplayState.h"
#include "platform/display/DisplayWindow.h"

// The SDL2 screen's window and what it last showed; the display's record points to it while it runs.
struct SdlScreen {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  int descriptor = -1;
  bool visible = false;
  uint32_t shownChanges = 0;  // the screen's change count when it was last shown
  uint64_t lastShown = 0;     // and when, on the steady clock
  DisplayImage image;
  SDL_Cursor* cursor = nullptr;
  DisplayCursorImage cursorImage{};
};

namespace {

constexpr uint64_t kFrameNanoseconds = 16'666'667;  // changes are shown at most this often
constexpr uint64_t kPollNanoseconds = 10'000'000;   // the longest sleep when no descriptor wakes it

SdlScreen*& Sdl() { return CurrentDisplayState().started.sdl; }

uint64_t Now() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

bool ChangePending() { return Sdl()->shownChanges != DisplayScreenChangeCount(); }

uint64_t UntilDue() {
  uint64_t since = Now() - Sdl()->lastShown;
  return since >= kFrameNanoseconds ? 0 : kFrameNanoseconds - since;
}

void Render() {
  SDL_SetRenderDrawColor(Sdl()->renderer, 0, 0, 0, 255);
  SDL_RenderClear(Sdl()->renderer);
  if (Sdl()->texture) SDL_RenderCopy(Sdl()->renderer, Sdl()->texture, nullptr, nullptr);
  SDL_RenderPresent(Sdl()->renderer);
}

bool UploadScreen() {
  DisplayImage& image = Sdl()->image;
  DisplayComposeScreen(&image);
  if (image.width <= 0 || image.height <= 0) return false;
  if (!Sdl()->texture || image.width != Sdl()->textureWidth || image.height != Sdl()->textureHeight) {
    if (Sdl()->texture) SDL_DestroyTexture(Sdl()->texture);
    Sdl()->texture = SDL_CreateTexture(Sdl()->renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         image.width, image.height);
    Sdl()->textureWidth = image.width;
    Sdl()->textureHeight = image.height;
    if (!Sdl()->texture) return false;
  }
  return SDL_UpdateTexture(Sdl()->texture, nullptr, image.pixels.data(), image.width * 4) == 0;
}

// The window shows from the first pump until the screen stops, the desktop where no window lies:
// a program whose windows are all closed (a client between its dialogs and its frame) stays there
// to be seen and closed, and never sits on an unmapped window.
void ShowChanges() {
  Sdl()->shownChanges = DisplayScreenChangeCount();
  Sdl()->lastShown = Now();
  if (!UploadScreen()) return;
  if (!Sdl()->visible) SDL_ShowWindow(Sdl()->window);
  Sdl()->visible = true;
  Render();
}

// A new size of the window is input: the screen's new size for the porting layer.
bool TakeWindowEvent(const SDL_WindowEvent& event) {
  const int waiting = DisplayPendingInputCount();
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    int width = 0, height = 0;
    SDL_GetWindowSize(Sdl()->window, &width, &height);
    DisplayResizeScreen(int16_t(std::clamp(width, 1, int(INT16_MAX))), int16_t(std::clamp(height, 1, int(INT16_MAX))));
  }
  if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED) Render();
  return DisplayPendingInputCount() != waiting;
}

// The virtual screen at one native pixel per pixel, made smaller to fit the desktop when it must.
void InitialSize(int* width, int* height) {
  DisplayRect bounds = DisplayGetScreenBounds();
  *width = std::max(1, bounds.right - bounds.left);
  *height = std::max(1, bounds.bottom - bounds.top);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
  double scale = std::min({1.0, double(usable.w) / *width, double(usable.h) / *height});
  *width = std::max(1, int(*width * scale));
  *height = std::max(1, int(*height * scale));
}

void Close(SdlScreen* screen) {
  if (screen->cursor) SDL_FreeCursor(screen->cursor);
  if (screen->texture) SDL_DestroyTexture(screen->texture);
  if (screen->renderer) SDL_DestroyRenderer(screen->renderer);
  if (screen->window) SDL_DestroyWindow(screen->window);
  delete screen;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

bool DisplaySdlStart(const char* title, std::string* reason) {
  if (Sdl()) return true;
  // Ctrl-C and the signals that stop a daemon stay the program's own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the window is reported once, as the quit request, and not again as SDL's own quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The window's own frame buffer takes the software renderer's pixels as they are: without this,
  // SDL backs the frame buffer with a GL context and loads the GL drivers (and their compiler) into
  // the program, some 80 MB and 30 threads, for the same pixels.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *reason = SDL_GetError();
    return false;
  }
  // Drops of text from other programs are read here (DisplaySdlDrops): their protocol's messages come
  // as the window manager's events.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  auto* screen = new SdlScreen;
  int width, height;
  InitialSize(&width, &height);
  screen->window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // The picture changes only when the program draws, so the software renderer is enough, and it
  // behaves the same on every X server, Xvfb included.
  if (screen->window) screen->renderer = SDL_CreateRenderer(screen->window, -1, SDL_RENDERER_SOFTWARE);
  if (!screen->renderer) {
    *reason = SDL_GetError();
    Close(screen);
    return false;
  }
  screen->descriptor = DisplaySdlConnectionDescriptor(screen->window);
  DisplaySdlStopOnConnectionLoss(screen->window);
  screen->shownChanges = DisplayScreenChangeCount() - 1;  // shown at the first pump
  Sdl() = screen;
  DisplaySdlResetInput();
  DisplaySdlShowCursor(DisplayGetCursor());
  return true;
}

void DisplaySdlSetTitle(const char* title) {
  if (Sdl()) SDL_SetWindowTitle(Sdl()->window, title);
}

void DisplaySdlRestore() {
  if (Sdl() && (SDL_GetWindowFlags(Sdl()->window) & SDL_WINDOW_MINIMIZED)) SDL_RestoreWindow(Sdl()->window);
}

void DisplaySdlRaise() {
  if (!Sdl()) return;
  if (SDL_GetWindowFlags(Sdl()->window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(Sdl()->window);
  SDL_RaiseWindow(Sdl()->window);
}

void DisplaySdlStop() {
  if (!Sdl()) return;
  Close(Sdl());
  Sdl() = nullptr;
}

// Redrawing waits for the X server, and Xlib queues the events that arrive meanwhile where a poll
// of the descriptor does not see them: the pump goes on until SDL finds no more.
bool DisplaySdlPump() {
  if (!Sdl()) return false;
  if (ChangePending() && UntilDue() == 0) ShowChanges();
  bool input = false, more = true;
  while (more) {
    more = false;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      more = true;
      if (DisplaySplashTakeEvent(event)) continue;
      if (event.type == SDL_WINDOWEVENT) input = TakeWindowEvent(event.window) || input;
      if (event.type == SDL_CLIPBOARDUPDATE) DisplayNoteClipboardChange();
      input = DisplaySdlTakeInput(Sdl()->window, event) || input;
    }
  }
  DisplayPumpClipboard();
  return DisplaySdlEndOfEvents() || input;
}

SDL_Window* DisplaySdlWindow() { return Sdl() ? Sdl()->window : nullptr; }

int DisplaySdlDescriptor() { return Sdl() ? Sdl()->descriptor : -1; }

uint64_t DisplaySdlWaitLimit() {
  if (!Sdl()) return UINT64_MAX;
  uint64_t limit = Sdl()->descriptor >= 0 ? UINT64_MAX : kPollNanoseconds;
  return ChangePending() ? std::min(limit, UntilDue()) : limit;
}

void DisplaySdlShowCursor(const void* cursor) {
  if (!Sdl()) return;
  if (!cursor) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (Sdl()->cursor) SDL_FreeCursor(Sdl()->cursor);
    Sdl()->cursor = nullptr;
    return;
  }
  DisplayCursorImage image;
  std::memcpy(&image, cursor, sizeof image);
  if (Sdl()->cursor && std::memcmp(&image, &Sdl()->cursorImage, sizeof image) == 0) return;
  // SDL takes the same bits as the classic form (black, white, transparent, inverted), in bytes.
  uint8_t data[32], mask[32];
  for (int row = 0; row < 16; ++row) {
    data[2 * row] = uint8_t(image.data[row] >> 8);
    data[2 * row + 1] = uint8_t(image.data[row]);
    mask[2 * row] = uint8_t(image.mask[row] >> 8);
    mask[2 * row + 1] = uint8_t(image.mask[row]);
  }
  SDL_Cursor* made = SDL_CreateCursor(data, mask, 16, 16, std::clamp<int>(image.hotSpot.h, 0, 15),
                                      std::clamp<int>(image.hotSpot.v, 0, 15));
  if (!made) return;
  SDL_SetCursor(made);
  if (Sdl()->cursor) SDL_FreeCursor(Sdl()->cursor);
  Sdl()->cursor = made;
  Sdl()->cursorImage = image;
}

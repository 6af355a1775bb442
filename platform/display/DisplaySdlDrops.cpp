// Text that another program drops on the SDL2 window. SDL2 answers the drag-and-drop protocol
// itself, but it asks for plain text only and hands it over a line at a time, the line breaks lost.
// So a drop of text is also read here, through the display's own connection to the X server: the
// rich text (RTF) when the other program offers it, and the text in UTF-8, else in its 8-bit form,
// put in whole as one drop at the point the protocol gave. What SDL then hands over of the same drop
// is passed by. A drop of files (a list of addresses) is SDL's alone.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/display/DisplayState.h"
#include "platform/display/DisplayXSelection.h"

namespace {

constexpr long kOfferedLimit = 64;     // types read of an offer's list
constexpr uint32_t kPassingMs = 5000;  // SDL's reading of the same drop comes well within this
constexpr auto kSilent = std::chrono::milliseconds(1500);  // near the display's wait for an answer

// The types asked for, in order: rich text, then Unicode text, then 8-bit text.
constexpr const char* kRichTypes[] = {"text/rtf", "application/rtf", "text/richtext"};
constexpr const char* kUnicodeTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING"};
constexpr const char* kEightBitTypes[] = {"text/plain", "STRING", "TEXT"};

DisplayXdndDrag& Drag() { return CurrentDisplayState().input.drag; }

// Xlib keeps the atoms it interned: asked again, a name costs no round trip.
bool Named(Display* x, Atom atom, const char* name) { return atom == XInternAtom(x, name, False); }

// The first offered type among the names, in the names' order; None when none is offered.
template <size_t N>
Atom FirstOffered(Display* x, const char* const (&names)[N]) {
  for (const char* name : names) {
    const Atom atom = XInternAtom(x, name, True);
    if (atom == None) continue;
    if (std::find(Drag().offered.begin(), Drag().offered.end(), atom) != Drag().offered.end()) return atom;
  }
  return None;
}

void NoteEnter(Display* x, const XClientMessageEvent& message) {
  Drag() = DisplayXdndDrag{};
  Drag().source = static_cast<unsigned long>(message.data.l[0]);
  if (!(message.data.l[1] & 1)) {
    for (int i = 2; i <= 4; ++i)
      if (message.data.l[i]) Drag().offered.push_back(static_cast<unsigned long>(message.data.l[i]));
    return;
  }
  // More than three types: the source's list.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, Drag().source, XInternAtom(x, "XdndTypeList", False), 0, kOfferedLimit, False, XA_ATOM,
                         &type, &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32 && data) {
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    Drag().offered.assign(atoms, atoms + count);
  }
  if (data) XFree(data);
}

std::string Utf8OfLatin1(const std::vector<uint8_t>& bytes) {
  std::string out;
  for (uint8_t c : bytes) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool IsUtf8(const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const uint8_t c = bytes[i];
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((bytes[i + k] >> 6) != 2) return false;
    i += length;
  }
  return true;
}

// What the other program gives in the type, up to its first zero byte; empty when it gives nothing.
std::vector<uint8_t> Read(Atom selection, Atom target, Time time, Atom* type) {
  std::vector<uint8_t> data;
  if (target == None || !DisplayXConvert(selection, target, time, &data, type)) return {};
  data.erase(std::find(data.begin(), data.end(), uint8_t(0)), data.end());
  return data;
}

// The drop read whole: true when it went in.
bool TakeDrop(SDL_Window* window, Display* x, const XClientMessageEvent& message) {
  if (static_cast<unsigned long>(message.data.l[0]) != Drag().source) return false;
  if (std::find(Drag().offered.begin(), Drag().offered.end(), XInternAtom(x, "text/uri-list", True)) !=
      Drag().offered.end())
    return false;  // files
  const Atom selection = XInternAtom(x, "XdndSelection", False);
  const Time time = static_cast<Time>(message.data.l[2]);
  Atom type = None;
  const auto asked = std::chrono::steady_clock::now();
  const std::vector<uint8_t> rich = Read(selection, FirstOffered(x, kRichTypes), time, &type);
  // A program that let the first request wait out its time is not asked again: SDL's text serves.
  if (rich.empty() && std::chrono::steady_clock::now() - asked >= kSilent) return false;
  std::string text;
  if (const Atom unicode = FirstOffered(x, kUnicodeTypes); unicode != None) {
    const std::vector<uint8_t> bytes = Read(selection, unicode, time, &type);
    text.assign(bytes.begin(), bytes.end());
  } else if (const Atom eightBit = FirstOffered(x, kEightBitTypes); eightBit != None) {
    // STRING is Latin-1; plain text is often UTF-8 in fact, and taken so when it reads as such.
    const std::vector<uint8_t> bytes = Read(selection, eightBit, time, &type);
    text = eightBit != XA_STRING && IsUtf8(bytes) ? std::string(bytes.begin(), bytes.end()) : Utf8OfLatin1(bytes);
  }
  if (text.empty() && rich.empty()) return false;
  DisplayPoint where = DisplayGetMouse();
  DisplaySdlDragPoint(window, &where);
  DisplayInjectRichDrop(where, text, std::string(rich.begin(), rich.end()));
  Drag().passing = true;
  Drag().passingUntil = SDL_GetTicks() + kPassingMs;
  return true;
}

}  // namespace

bool DisplaySdlTakeDragMessage(SDL_Window* window, const SDL_Event& event) {
  const SDL_SysWMmsg* wm = event.syswm.msg;
  if (!wm || wm->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& xevent = wm->msg.x11.event;
  if (xevent.type != ClientMessage || xevent.xclient.format != 32) return false;
  Display* x = DisplayXConnection();
  if (!x) return false;
  const XClientMessageEvent& message = xevent.xclient;
  if (Named(x, message.message_type, "XdndEnter")) {
    NoteEnter(x, message);
  } else if (Named(x, message.message_type, "XdndPosition")) {
    Drag().placed = true;
    Drag().rootX = int((message.data.l[2] >> 16) & 0xFFFF);
    Drag().rootY = int(message.data.l[2] & 0xFFFF);
  } else if (Named(x, message.message_type, "XdndLeave")) {
    Drag() = DisplayXdndDrag{};
  } else if (Named(x, message.message_type, "XdndDrop")) {
    return TakeDrop(window, x, message);
  }
  return false;
}

bool DisplaySdlDragPoint(SDL_Window* window, DisplayPoint* where) {
  if (!Drag().placed || !window) return false;
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  *where = DisplaySdlScreenPoint(window, Drag().rootX - wx, Drag().rootY - wy);
  return true;
}

bool DisplaySdlPassesDropBy() {
  DisplayXdndDrag& drag = Drag();
  if (drag.passing && int32_t(SDL_GetTicks() - drag.passingUntil) >= 0) drag.passing = false;
  return drag.passing;
}

void DisplaySdlEndOfDrop() { Drag().passing = false; }

// The clipboard's other types on the SDL2 screen (pictures as PNG files, "image/png", rich text and
// the program's own types), which SDL2 does not carry: the CLIPBOARD selection is served and read
// here through a connection of our own to the X server and an unmapped window, beside SDL's, which
// keeps the text. While we own the selection we answer TARGETS, each item's target and, when the
// program gave one with them, its text in the desktop's text types (UTF-8 and Latin-1); SDL takes
// the selection back with the program's next text. Reading another owner's picture waits on
// the connection (not the CPU) for a bounded time, and takes the data in increments when the owner
// sends them so. A picture larger than one request can carry is not offered.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/DisplayClipboard.h"
#include "platform/display/DisplayNative.h"
#include "platform/display/DisplaySdlScreen.h"
#include "platform/display/DisplayState.h"
#include "platform/display/DisplayXSelection.h"

namespace {

constexpr int kReadLimitMs = 2000;  // the longest another owner may take to answer
constexpr size_t kLargestRead = 64u << 20;

struct XClipboard {
  Display* display = nullptr;
  Window window = 0;
  Atom clipboard = 0, targets = 0, utf8 = 0, plainUtf8 = 0, text = 0, incr = 0, property = 0;
  bool owned = false;
  std::vector<DisplayClipboardItem> items;  // what we serve while we own the selection
  std::vector<Atom> itemAtoms;
  std::string served;  // the text that goes with the items
};

}  // namespace

// Opened once on the desktop; kept by the display's reset, as the SDL2 screen is.
struct DisplayXClipboard : XClipboard {};

namespace {

XClipboard& X() {
  DisplayXClipboard*& x = CurrentDisplayState().started.xClipboard;
  if (!x) x = new DisplayXClipboard;
  return *x;
}

bool OnDesktop() { return DisplayScreenKind() == DisplayKind::kSdl; }

// Opened at the first use on the desktop; false when the X server cannot be reached.
bool Open() {
  XClipboard& x = X();
  if (x.display) return true;
  x.display = XOpenDisplay(nullptr);
  if (!x.display) return false;
  DisplayStopOnConnectionLoss(x.display);
  x.window = XCreateSimpleWindow(x.display, DefaultRootWindow(x.display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(x.display, x.window, PropertyChangeMask);
  x.clipboard = XInternAtom(x.display, "CLIPBOARD", False);
  x.targets = XInternAtom(x.display, "TARGETS", False);
  x.utf8 = XInternAtom(x.display, "UTF8_STRING", False);
  x.plainUtf8 = XInternAtom(x.display, "text/plain;charset=utf-8", False);
  x.text = XInternAtom(x.display, "TEXT", False);
  x.incr = XInternAtom(x.display, "INCR", False);
  x.property = XInternAtom(x.display, "Q9_CLIPBOARD", False);
  return true;
}

// STRING is Latin-1: what it cannot hold becomes '?'; a malformed sequence takes one '?' per byte.
std::string Latin1Of(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = uint8_t(utf8[i]);
    size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      out += '?';
      ++i;
      continue;
    }
    uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
    bool valid = true;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = uint8_t(utf8[i + k]);
      valid = valid && (next >> 6) == 2;
      code = code << 6 | (next & 0x3F);
    }
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    out += code <= 0xFF ? char(code) : '?';
    i += length;
  }
  return out;
}

size_t LargestServed() {
  const long units = XExtendedMaxRequestSize(X().display) > 0 ? XExtendedMaxRequestSize(X().display)
                                                                : XMaxRequestSize(X().display);
  return size_t(units) * 4 - 1024;  // room for the request's own head
}

void Answer(const XSelectionRequestEvent& request) {
  XClipboard& x = X();
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  // An old requestor names no property: the target's name is the one to use.
  const Atom property = request.property != None ? request.property : request.target;
  if (x.owned && request.selection == x.clipboard) {
    if (request.target == x.targets) {
      std::vector<Atom> offered{x.targets};
      for (size_t i = 0; i < x.items.size(); ++i)
        if (x.items[i].data.size() <= LargestServed()) offered.push_back(x.itemAtoms[i]);
      if (!x.served.empty()) offered.insert(offered.end(), {x.utf8, x.plainUtf8, x.text, XA_STRING});
      XChangeProperty(x.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered.data()), int(offered.size()));
      reply.xselection.property = property;
    } else if ((request.target == x.utf8 || request.target == x.plainUtf8 || request.target == x.text) &&
               !x.served.empty()) {
      const Atom type = request.target == x.plainUtf8 ? x.plainUtf8 : x.utf8;
      XChangeProperty(x.display, request.requestor, property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(x.served.data()), int(x.served.size()));
      reply.xselection.property = property;
    } else if (request.target == XA_STRING && !x.served.empty()) {
      const std::string latin1 = Latin1Of(x.served);
      XChangeProperty(x.display, request.requestor, property, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
      reply.xselection.property = property;
    } else {
      for (size_t i = 0; i < x.items.size(); ++i) {
        if (x.itemAtoms[i] != request.target || x.items[i].data.size() > LargestServed()) continue;
        XChangeProperty(x.display, request.requestor, property, request.target, 8, PropModeReplace,
                        x.items[i].data.data(), int(x.items[i].data.size()));
        reply.xselection.property = property;
        break;
      }
    }
  }
  XSendEvent(x.display, request.requestor, False, 0, &reply);
}

void Take(XEvent& event) {
  XClipboard& x = X();
  if (event.type == SelectionRequest) {
    Answer(event.xselectionrequest);
  } else if (event.type == SelectionClear && event.xselectionclear.selection == x.clipboard) {
    x.owned = false;
    x.items.clear();
    x.itemAtoms.clear();
    x.served.clear();
    // SDL's notice of the new owner comes on its own connection and may have been read while we
    // still took ourselves for the owner: the loss is a change of its own.
    DisplayNoteClipboardChange();
  }
}

// Waits for an event of our window that the test accepts, taking the others meanwhile; false when
// none came within the time left.
template <typename Accept>
bool WaitFor(XEvent* event, std::chrono::steady_clock::time_point until, Accept accept) {
  XClipboard& x = X();
  for (;;) {
    while (XPending(x.display) > 0) {
      XNextEvent(x.display, event);
      if (accept(*event)) return true;
      Take(*event);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(x.display), POLLIN, 0};
    poll(&fd, 1, int(left.count()));
  }
}

// The property's whole value, removed from the window; its type in *type.
bool ReadProperty(std::vector<uint8_t>* out, Atom* type) {
  XClipboard& x = X();
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.display, x.window, x.property, 0, long(kLargestRead / 4), True, AnyPropertyType, &actual,
                         &format, &count, &after, &data) != Success)
    return false;
  *type = actual;
  const size_t unit = format == 32 ? sizeof(long) : size_t(format) / 8;
  if (data && unit > 0) out->insert(out->end(), data, data + count * unit);
  if (data) XFree(data);
  return actual != None;
}

// The increments of an owner that sends its data so: each new value of the property, until an empty one.
bool ReadIncrements(std::vector<uint8_t>* out, std::chrono::steady_clock::time_point until) {
  XClipboard& x = X();
  out->clear();
  for (;;) {
    XEvent event;
    const bool arrived = WaitFor(&event, until, [&](const XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == x.window && e.xproperty.atom == x.property &&
             e.xproperty.state == PropertyNewValue;
    });
    if (!arrived) return false;
    std::vector<uint8_t> piece;
    Atom type = None;
    if (!ReadProperty(&piece, &type)) return false;
    if (piece.empty()) return true;
    if (out->size() + piece.size() > kLargestRead) return false;
    out->insert(out->end(), piece.begin(), piece.end());
  }
}

// Asks the owner of a selection for the target into our property and waits for its answer; the data
// and its type.
bool ConvertSelection(Atom selection, Atom target, Time time, std::vector<uint8_t>* data, Atom* type) {
  XClipboard& x = X();
  XConvertSelection(x.display, selection, target, x.property, x.window, time);
  XFlush(x.display);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadLimitMs);
  XEvent event;
  const bool answered = WaitFor(&event, until, [&](const XEvent& e) {
    return e.type == SelectionNotify && e.xselection.requestor == x.window && e.xselection.selection == selection;
  });
  if (!answered || event.xselection.property == None) return false;
  if (!ReadProperty(data, type)) return false;
  if (*type == x.incr && !ReadIncrements(data, until)) return false;
  return true;
}

bool Convert(Atom target, std::vector<uint8_t>* data, Atom* type) {
  return ConvertSelection(X().clipboard, target, CurrentTime, data, type);
}

const DisplayClipboardItem* Held(const std::vector<DisplayClipboardItem>& items, const std::string& target) {
  for (const DisplayClipboardItem& item : items)
    if (item.target == target) return &item;
  return nullptr;
}

}  // namespace

Display* DisplayXConnection() {
  if (!OnDesktop() || !Open()) return nullptr;
  return X().display;
}

bool DisplayXConvert(Atom selection, Atom target, Time time, std::vector<uint8_t>* data, Atom* type) {
  data->clear();
  *type = None;
  if (!DisplayXConnection()) return false;
  if (!ConvertSelection(selection, target, time, data, type)) {
    data->clear();
    return false;
  }
  return true;
}

void DisplayPutClipboardItems(const std::vector<DisplayClipboardItem>& items, const std::string& utf8) {
  ++CurrentDisplayState().clipboard.changes;
  if (!OnDesktop()) {
    CurrentDisplayState().clipboard.headlessItems = items;
    CurrentDisplayState().clipboard.headlessText = utf8;
    return;
  }
  if (!Open()) return;
  if (SDL_Window* window = DisplaySdlWindow()) DisplaySdlFlushConnection(window);
  XClipboard& x = X();
  x.items = items;
  x.itemAtoms.clear();
  for (const DisplayClipboardItem& item : items) x.itemAtoms.push_back(XInternAtom(x.display, item.target.c_str(), False));
  x.served = utf8;
  XSetSelectionOwner(x.display, x.clipboard, x.window, CurrentTime);
  x.owned = XGetSelectionOwner(x.display, x.clipboard) == x.window;
  XFlush(x.display);
}

bool DisplayGetClipboardItem(const std::string& target, std::vector<uint8_t>* data) {
  data->clear();
  if (!OnDesktop()) {
    if (const DisplayClipboardItem* item = Held(CurrentDisplayState().clipboard.headlessItems, target)) *data = item->data;
    return !data->empty();
  }
  if (!Open()) return false;
  XClipboard& x = X();
  DisplayPumpClipboard();
  if (x.owned) {
    if (const DisplayClipboardItem* item = Held(x.items, target)) *data = item->data;
    return !data->empty();
  }
  if (XGetSelectionOwner(x.display, x.clipboard) == None) return false;
  const Atom wanted = XInternAtom(x.display, target.c_str(), False);
  Atom type = None;
  if (!Convert(wanted, data, &type) || (type != x.incr && type != wanted)) {
    data->clear();
    return false;
  }
  return !data->empty();
}

std::vector<std::string> DisplayClipboardTargets() {
  std::vector<std::string> names;
  if (!OnDesktop()) {
    for (const DisplayClipboardItem& item : CurrentDisplayState().clipboard.headlessItems) names.push_back(item.target);
    return names;
  }
  if (!Open()) return names;
  XClipboard& x = X();
  DisplayPumpClipboard();
  if (x.owned) {
    for (const DisplayClipboardItem& item : x.items) names.push_back(item.target);
    return names;
  }
  if (XGetSelectionOwner(x.display, x.clipboard) == None) return names;
  std::vector<uint8_t> data;
  Atom type = None;
  if (!Convert(x.targets, &data, &type) || type != XA_ATOM) return names;
  // The property's atoms come as longs; a list longer than any owner offers is cut.
  const size_t count = std::min<size_t>(data.size() / sizeof(long), 256);
  for (size_t i = 0; i < count; ++i) {
    long atom = 0;
    std::memcpy(&atom, data.data() + i * sizeof(long), sizeof atom);
    if (atom == long(x.targets) || atom == long(x.utf8) || atom == long(XA_STRING)) continue;
    char* name = XGetAtomName(x.display, Atom(atom));
    if (!name) continue;
    const std::string text(name);
    XFree(name);
    // Text comes through SDL; the selection's own bookkeeping is no data.
    if (text == "TEXT" || text == "TIMESTAMP" || text == "MULTIPLE" || text == "SAVE_TARGETS" ||
        text.rfind("text/plain", 0) == 0 || text == "COMPOUND_TEXT")
      continue;
    names.push_back(text);
  }
  return names;
}

void DisplayPutClipboardImage(const std::vector<uint8_t>& png, const std::string& utf8) {
  DisplayPutClipboardItems({{"image/png", png}}, utf8);
}

bool DisplayGetClipboardImage(std::vector<uint8_t>* png) { return DisplayGetClipboardItem("image/png", png); }

bool DisplayClipboardHeldText(std::string* utf8) {
  if (DisplayClipboardDescriptor() < 0) return false;
  DisplayPumpClipboard();
  if (!X().owned) return false;
  *utf8 = X().served;
  return true;
}

int DisplayClipboardDescriptor() {
  const DisplayXClipboard* x = CurrentDisplayState().started.xClipboard;
  return x && x->display ? ConnectionNumber(x->display) : -1;
}

void DisplayPumpClipboard() {
  if (DisplayClipboardDescriptor() < 0) return;
  XClipboard& x = X();
  while (XPending(x.display) > 0) {
    XEvent event;
    XNextEvent(x.display, &event);
    Take(event);
  }
  XFlush(x.display);
}

void DisplayCloseClipboard() {
  DisplayXClipboard*& x = CurrentDisplayState().started.xClipboard;
  if (!x) return;
  if (x->display) {
    XDestroyWindow(x->display, x->window);
    XCloseDisplay(x->display);
  }
  delete x;
  x = nullptr;
}

// WebAreaPlugin: a plug-in whose areas take part in web pages as a server loads it. "Dial" answers a
// clickable picture until its picture is clicked, then a picture, then HTML left at an address that
// is no handle, then no form; its picture is such an address too. "Note" answers HTML and "Snap" a
// GIF picture, each in a handle made through the call-back entry the server hands the plug-in at its
// initialisation, and disposed of through it when the server gives it back. Each click and release
// is written as a line to the file Q9_TEST_AREA_LOG names. With Q9_TEST_REQUEST_FILTER set it gives
// the web server a request filter that adds a field to each head, and logs each replacement given back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "language/callback/AreaWebAnswer.h"
#include "language/callback/WebFilterHooks.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/EngineBlock.h"

namespace {

constexpr int32_t kInitialisation = -1;
constexpr int32_t kDial = 1, kNote = 2, kSnap = 3;
constexpr int16_t kSelHandleOperation = 434;
constexpr int16_t kSelSetWebHooks2 = 171;
constexpr char kFilteredField[] = "X-Filtered: yes\r\n";
constexpr int32_t kNewHandle = 1, kDisposeHandle = 2;

char gNotAHandle[16];
int32_t gClicks = 0;
using Entry = void (*)(int16_t selector, EngineBlock* block);
Entry gEntry = nullptr;

const char kNoteText[] = "<B>A note from the plug-in</B>";
// A one-pixel GIF.
const unsigned char kSnapBytes[] = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, '!', 0xF9, 4, 1, 0, 0, 0,
    0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 'D', 1, 0, ';'};

void Log(const char* kind, int32_t a, int32_t b) {
  const char* path = std::getenv("Q9_TEST_AREA_LOG");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s %d %d\n", kind, a, b);
    std::fclose(f);
  }
}

// A handle of the program's holding the bytes, null without the entry.
TbHandle MadeHandle(const void* bytes, int32_t size) {
  if (!gEntry) return nullptr;
  EngineBlock b{};
  b.first = kNewHandle;
  b.second = size;
  gEntry(kSelHandleOperation, &b);
  auto h = reinterpret_cast<TbHandle>(b.handle);
  if (h) std::memcpy(*h, bytes, size_t(size));
  return h;
}

void Dispose(TbHandle h, int32_t form) {
  EngineBlock b{};
  b.first = kDisposeHandle;
  b.handle = reinterpret_cast<intptr_t>(h);
  if (gEntry && h) gEntry(kSelHandleOperation, &b);
  Log("disposed", form, b.error);
}

// "Note" and "Snap": their answers in live handles.
void AnswerFromHandles(int32_t area, TbEventRecord* event, AreaWebAnswer* record) {
  switch (event->what) {
    case kAreaWebPublish:
      event->message = uint32_t(area == kNote ? kAreaWebHtml : kAreaWebImage);
      if (area == kNote) record->bytes = MadeHandle(kNoteText, int32_t(sizeof kNoteText - 1));
      break;
    case kAreaWebPicture:
      event->message = 1;
      record->bytes = MadeHandle(kSnapBytes, int32_t(sizeof kSnapBytes));
      break;
    case kAreaWebRelease: Dispose(record->bytes, int32_t(event->message)); break;
    default: break;
  }
}

// The head with one more field before its empty line.
void AddField(const char* data, int32_t length, char** replacement, int32_t* replacementLength) {
  const int32_t blank = length >= 2 ? length - 2 : length;
  const int32_t added = int32_t(sizeof kFilteredField - 1);
  char* out = static_cast<char*>(std::malloc(size_t(length + added)));
  if (!out) return;
  std::memcpy(out, data, size_t(blank));
  std::memcpy(out + blank, kFilteredField, size_t(added));
  std::memcpy(out + blank + added, data + blank, size_t(length - blank));
  *replacement = out;
  *replacementLength = length + added;
}

void GiveBack(char* replacement, int32_t length) {
  Log("filtered", length, 0);
  std::free(replacement);
}

void InstallRequestFilter() {
  if (!gEntry || !std::getenv("Q9_TEST_REQUEST_FILTER")) return;
  const WebRequestFilter filter = AddField;
  const WebFilterRelease release = GiveBack;
  EngineBlock b{};
  b.first = reinterpret_cast<intptr_t>(filter);
  b.third = reinterpret_cast<intptr_t>(release);
  b.fourth = 1;
  gEntry(kSelSetWebHooks2, &b);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t selector, void* parameters, int32_t*,
                                                              void* result) {
  *static_cast<int32_t*>(result) = 0;
  if (selector == kInitialisation) {
    gEntry = reinterpret_cast<Entry>(parameters);
    InstallRequestFilter();
  }
  if (!parameters || selector < kDial) return;
  auto** block = static_cast<void**>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  auto* record = static_cast<AreaWebAnswer*>(block[4]);
  if (!event) return;
  if (event->what == 16) *static_cast<int32_t*>(block[3]) = 7;
  if (!record) return;
  if (selector == kNote || selector == kSnap) return AnswerFromHandles(selector, event, record);
  switch (event->what) {
    case kAreaWebPublish: {
      const uint32_t forms[] = {kAreaWebClickableImage, kAreaWebImage, kAreaWebHtml};
      event->message = gClicks < 3 ? forms[gClicks] : uint32_t(kAreaWebNone);
      if (event->message == uint32_t(kAreaWebHtml)) record->bytes = reinterpret_cast<TbHandle>(gNotAHandle);
      break;
    }
    case kAreaWebPicture:
      event->message = 1;
      record->bytes = reinterpret_cast<TbHandle>(gNotAHandle);
      break;
    case kAreaWebRelease: Log("release", int32_t(event->message), record->bytes == reinterpret_cast<TbHandle>(gNotAHandle)); break;
    case kAreaWebClick:
      ++gClicks;
      Log("click", event->where.v, event->where.h);
      break;
    default: break;
  }
}

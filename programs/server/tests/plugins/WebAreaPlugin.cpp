// WebAreaPlugin: a plug-in whose area "Dial" takes part in web pages as a server loads it: it
// answers a clickable picture until its picture is clicked, then a picture, then HTML left at an
// address that is no handle, then no form; its picture is such an address too. Each click and
// release is written as a line to the file Q9_TEST_AREA_LOG names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "language/callback/AreaWebAnswer.h"
#include "platform/porting/TbTypes.h"

namespace {

char gNotAHandle[16];
int32_t gClicks = 0;

void Log(const char* kind, int32_t a, int32_t b) {
  const char* path = std::getenv("Q9_TEST_AREA_LOG");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s %d %d\n", kind, a, b);
    std::fclose(f);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t, void* parameters, int32_t*, void* result) {
  *static_cast<int32_t*>(result) = 0;
  if (!parameters) return;
  auto** block = static_cast<void**>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  auto* record = static_cast<AreaWebAnswer*>(block[4]);
  if (!event) return;
  if (event->what == 16) *static_cast<int32_t*>(block[3]) = 7;
  if (!record) return;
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

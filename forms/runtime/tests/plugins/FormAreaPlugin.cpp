// FormAreaPlugin: a plug-in whose one area writes down each event it gets (kind, point, message,
// the area rectangle's corner) and answers the opening with what the test set: 101 for clicks,
// with a second byte of 1 for the keyboard. The engine's call (kind 100) is written down with its
// sub-code as the message, and answered with its message plus its extra value and the area data.
// For a web page it answers the form and text the test set, its text in a handle of the program's
// (made and disposed of through the entry the test hands it), or an address that is no handle, and
// writes down what each release gave back.
#include <cstdint>
#include <cstring>

#include "language/callback/AreaEngineCall.h"
#include "language/callback/AreaWebAnswer.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/EngineBlock.h"

namespace {

constexpr int32_t kAreaData = 99;
constexpr int16_t kSelectionNotice = 70, kPageNotice = 71;
int16_t gKinds[64];
TbPoint gPoints[64];
uint32_t gMessages[64];
int32_t gCount = 0;
uint32_t gOpeningAnswer = 0;
uint32_t gLeaveAnswer = 0;
uint16_t gRecordAnswer = 0, gRefreshAnswer = 0;  // the modifiers answered to events 69 and 72
uint16_t gUpdateModifiers = 0;                   // what the last update came with
uint32_t gDragAnswer = 0;                        // the answer to a drag entering the area

using Entry = void (*)(int16_t selector, EngineBlock* block);
Entry gEntry = nullptr;
uint32_t gWebForm = 0, gPictureKind = 0;
const char* gWebText = nullptr;
bool gNoHandle = false;
char gNotAHandle[16];
intptr_t gMade = 0, gReleased = 0;
uint32_t gReleasedForm = 0;

intptr_t MadeHandle() {
  if (gNoHandle) return reinterpret_cast<intptr_t>(gNotAHandle);
  if (!gEntry || !gWebText) return 0;
  EngineBlock b{};
  b.first = 1;
  b.second = int32_t(std::strlen(gWebText));
  gEntry(434, &b);
  if (b.handle) std::memcpy(*reinterpret_cast<char**>(b.handle), gWebText, std::strlen(gWebText));
  return gMade = b.handle;
}

void Answer(TbEventRecord* event, AreaWebAnswer* record) {
  if (!record) return;
  if (event->what == kAreaWebPublish) {
    event->message = gWebForm;
    if (gWebForm == kAreaWebHtml) record->bytes = reinterpret_cast<TbHandle>(MadeHandle());
  } else if (event->what == kAreaWebPicture) {
    event->message = gPictureKind;
    record->bytes = reinterpret_cast<TbHandle>(MadeHandle());
  } else if (event->what == kAreaWebRelease) {
    gReleased = reinterpret_cast<intptr_t>(record->bytes);
    gReleasedForm = event->message;
    if (gEntry && !gNoHandle) {
      EngineBlock b{};
      b.first = 2;
      b.handle = gReleased;
      gEntry(434, &b);
    }
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t, void* parameters, int32_t*, void* result) {
  auto** block = static_cast<void**>(parameters);
  auto* event = static_cast<TbEventRecord*>(block[0]);
  auto* areaData = static_cast<int32_t*>(block[3]);
  auto* call = static_cast<AreaEngineCall*>(block[4]);
  if (gCount < 64) {
    gKinds[gCount] = event->what;
    gPoints[gCount] = event->where;
    // The engine call's sub-code and the start's and notices' times stand in for their messages.
    const bool timed = event->what == 16 || event->what == kSelectionNotice || event->what == kPageNotice;
    gMessages[gCount++] = event->what == kAreaEngineCall ? event->modifiers : timed ? event->when : event->message;
  }
  if (event->what == kAreaEngineCall && call) call->answer = call->message + call->extra + *areaData;
  if (event->what == 16) *areaData = kAreaData;
  if (event->what == 20) event->message = gOpeningAnswer;
  if (event->what == 22) event->message = gLeaveAnswer;
  if (event->what == 6) gUpdateModifiers = event->modifiers;
  if (event->what == 80) event->message = gDragAnswer;
  if (event->what == 81 || event->what == 83) event->message = 0;
  if (event->what == 69) event->modifiers = gRecordAnswer;
  if (event->what == 72) event->modifiers = gRefreshAnswer;
  if (event->what >= kAreaWebPublish && event->what <= kAreaWebClick) Answer(event, static_cast<AreaWebAnswer*>(block[4]));
  *static_cast<int32_t*>(result) = 0;
}

extern "C" __attribute__((visibility("default"))) int32_t AreaEvents(int16_t* kinds, TbPoint* points,
                                                                     uint32_t* messages) {
  for (int32_t i = 0; i < gCount; ++i) {
    kinds[i] = gKinds[i];
    points[i] = gPoints[i];
    messages[i] = gMessages[i];
  }
  const int32_t n = gCount;
  gCount = 0;
  return n;
}

extern "C" __attribute__((visibility("default"))) void SetOpeningAnswer(uint32_t answer) { gOpeningAnswer = answer; }

// What the area answers as a drag enters it: 'OK' takes it.
extern "C" __attribute__((visibility("default"))) void SetDragAnswer(uint32_t answer) { gDragAnswer = answer; }

// What the area answers when it is told it loses the selection: 103 refuses to let the focus go.
extern "C" __attribute__((visibility("default"))) void SetLeaveAnswer(uint32_t answer) { gLeaveAnswer = answer; }

// What the area answers to a record change (1 acknowledges it) and to the question whether it must be
// drawn again (1 asks for it); and the modifiers its last update came with.
extern "C" __attribute__((visibility("default"))) void SetRecordAnswers(uint32_t record, uint32_t refresh) {
  gRecordAnswer = uint16_t(record);
  gRefreshAnswer = uint16_t(refresh);
}
extern "C" __attribute__((visibility("default"))) uint32_t LastUpdateModifiers() { return gUpdateModifiers; }

extern "C" __attribute__((visibility("default"))) void SetWebAnswer(Entry entry, uint32_t form, const char* text,
                                                                    uint32_t kind, int32_t noHandle) {
  gEntry = entry;
  gWebForm = form;
  gWebText = text;
  gPictureKind = kind;
  gNoHandle = noHandle != 0;
  gMade = gReleased = 0;
  gReleasedForm = 0;
}

// The handle the last answer made, the one the last release gave back and that release's form.
extern "C" __attribute__((visibility("default"))) void WebReleases(intptr_t* made, intptr_t* released, uint32_t* form) {
  *made = gMade;
  *released = gReleased;
  *form = gReleasedForm;
}

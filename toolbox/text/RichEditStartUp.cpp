// RichEditStartUp: Windows initialised OLE for the rich-edit control here; there is no OLE on this
// system, so the library alone decides.
#include "toolbox/text/RichEditStartUp.h"

#include "platform/host/HostLibraries.h"
#include "platform/host/HostTextServices.h"

namespace {

struct RichEdit {
  bool started = false;
  HMODULE library = nullptr;
};

RichEdit gRichEdit;

}  // namespace

void StartRichEdit() {
  if (gRichEdit.started) return;
  gRichEdit.started = true;
  gRichEdit.library = LoadLibraryA("riched20.dll");
}

void StopRichEdit() {
  if (gRichEdit.library) FreeLibrary(gRichEdit.library);
  gRichEdit = RichEdit{};
}

bool IsRichEditAvailable() { return gRichEdit.library != nullptr; }

CreateTextServicesProc RichEditCreateTextServices() {
  if (!gRichEdit.library) return nullptr;
  return reinterpret_cast<CreateTextServicesProc>(GetProcAddress(gRichEdit.library, "CreateTextServices"));
}

// RichEditStartUp: Windows initialised OLE for the rich-edit control here; there is no OLE on this
// system, so the library alone decides.
#include "toolbox/text/RichEditStartUp.h"

#include "platform/host/HostLibraries.h"
#include "platform/host/HostTextServices.h"
#include "toolbox/text/TextState.h"

namespace {

RichEditState& RichEdit() { return CurrentTextState().richEdit; }

}  // namespace

void StartRichEdit() {
  if (RichEdit().started) return;
  RichEdit().started = true;
  RichEdit().library = LoadLibraryA("riched20.dll");
}

void StopRichEdit() {
  if (RichEdit().library) FreeLibrary(RichEdit().library);
  RichEdit() = RichEditState{};
}

bool IsRichEditAvailable() { return RichEdit().library != nullptr; }

CreateTextServicesProc RichEditCreateTextServices() {
  if (!RichEdit().library) return nullptr;
  return reinterpret_cast<CreateTextServicesProc>(GetProcAddress(RichEdit().library, "CreateTextServices"));
}

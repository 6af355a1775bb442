// A position is read and written with the preferences file open only for the time of the call, so that
// a crash while a dialog runs leaves the file closed. The file's own update keeps it whole.
#include "toolbox/dialogs/DialogPositions.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int32_t kPositionSize = 8;

int16_t NoPreferences() { return -1; }
void NoClose(int16_t) {}

// Runs the work with the preferences file open and current; false when there is none.
template <typename Work>
bool WithPreferences(Work work) {
  const int16_t refNum = Installed<DialogPreferenceServices>().openPreferences();
  if (refNum == -1) return false;
  const int16_t saved = TbCurResFile();
  TbUseResFile(refNum);
  work();
  TbUseResFile(saved);
  Installed<DialogPreferenceServices>().closePreferences(refNum);
  return true;
}

}  // namespace

template <>
const DialogPreferenceServices ServiceHook<DialogPreferenceServices>::kStandard = {
    .openPreferences = NoPreferences,
    .closePreferences = NoClose,
};

bool FindSavedDialogPosition(const unsigned char* formName, TbRect* rect) {
  bool found = false;
  if (!formName || formName[0] == 0) return false;
  WithPreferences([&] {
    TbHandle saved = TbGet1NamedResource(kDialogPositionType, formName);
    if (!saved) return;
    if (TbGetHandleSize(saved) >= kPositionSize) {
      int16_t sides[4];
      std::memcpy(sides, *saved, sizeof sides);
      *rect = TbRect{sides[0], sides[1], sides[2], sides[3]};
      found = true;
    }
    TbReleaseResource(saved);
  });
  return found;
}

void SaveDialogWindowPosition(DialogContext* context, const TbRect& rect) {
  if (!context || context->windowKind == kDialogModal || context->formName[0] == 0) return;
  const int16_t sides[4] = {rect.top, rect.left, rect.bottom, rect.right};
  WithPreferences([&] {
    TbHandle resource = TbGet1NamedResource(kDialogPositionType, context->formName);
    if (!resource) {
      TbHandle data = TbNewHandle(kPositionSize);
      if (!data) return;
      std::memcpy(*data, sides, sizeof sides);
      TbAddResource(data, kDialogPositionType, TbUnique1ID(kDialogPositionType), context->formName);
      if (TbResError() != 0) TbDisposeHandle(data);
      else TbWriteResource(data);
      return;
    }
    TbSetHandleSize(resource, kPositionSize);
    // Without memory for the new size the old position stays.
    if (TbMemError() != 0) return;
    std::memcpy(*resource, sides, sizeof sides);
    TbChangedResource(resource);
    TbWriteResource(resource);
  });
  UpdatePreferencesFile();
}

void UpdatePreferencesFile() {
  WithPreferences([] { TbUpdateResFile(TbCurResFile()); });
}

void SaveDialogWindowBounds(DialogContext* context, TbRect* bounds) {
  TbWindowPtr window = GetDialogWindow(context);
  if (!window) return;
  TbRect rect = window->port.portRect;
  TbPoint topLeft{rect.top, rect.left};
  TbPoint bottomRight{rect.bottom, rect.right};
  TbPortLocalToGlobal(&window->port, &topLeft);
  TbPortLocalToGlobal(&window->port, &bottomRight);
  rect = TbRect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  SaveDialogWindowPosition(context, rect);
  if (bounds) *bounds = rect;
}

// LocalPreferences: the file is open only between an opening and its closing, so that a crash while
// the program runs finds it closed and whole; the resource file's own update replaces it safely.
#include "app/shell/LocalPreferences.h"

#include "app/shell/AppShellState.h"
#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"

namespace {


LocalPreferencesState& Local() { return CurrentAppShellState().localPreferences; }

}  // namespace

int16_t OpenLocalPreferences() {
  if (Local().openings > 0) {
    ++Local().openings;
    TbUseResFile(Local().refNum);
    return Local().refNum;
  }
  if (!EnsurePreferencesFile()) return -1;
  const int16_t previous = TbCurResFile();
  const int16_t refNum = TbOpenResFileSpec(PreferencesFileSpec(), kTbFsRdWrPerm);
  if (refNum == -1) {
    TbUseResFile(previous);
    return -1;
  }
  TbUseResFile(refNum);
  Local() = LocalPreferencesState{1, refNum, previous};
  return refNum;
}

void CloseLocalPreferences() {
  if (Local().openings == 0 || --Local().openings > 0) return;
  TbUpdateResFile(Local().refNum);
  TbCloseResFile(Local().refNum);
  TbUseResFile(Local().previous);
  Local() = LocalPreferencesState{};
}

int32_t LocalPreferencesOpenCount() { return Local().openings; }

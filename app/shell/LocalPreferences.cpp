// LocalPreferences: the file is open only between an opening and its closing, so that a crash while
// the program runs finds it closed and whole; the resource file's own update replaces it safely.
#include "app/shell/LocalPreferences.h"

#include "language/core/RuntimeSupport.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"

namespace {

struct LocalPreferencesState {
  int32_t openings = 0;
  int16_t refNum = -1;
  int16_t previous = -1;  // the current file before the first opening
};

LocalPreferencesState gLocal;

}  // namespace

int16_t OpenLocalPreferences() {
  if (gLocal.openings > 0) {
    ++gLocal.openings;
    TbUseResFile(gLocal.refNum);
    return gLocal.refNum;
  }
  if (!EnsurePreferencesFile()) return -1;
  const int16_t previous = TbCurResFile();
  const int16_t refNum = TbOpenResFileSpec(PreferencesFileSpec(), kTbFsRdWrPerm);
  if (refNum == -1) {
    TbUseResFile(previous);
    return -1;
  }
  TbUseResFile(refNum);
  gLocal = LocalPreferencesState{1, refNum, previous};
  return refNum;
}

void CloseLocalPreferences() {
  if (gLocal.openings == 0 || --gLocal.openings > 0) return;
  TbUpdateResFile(gLocal.refNum);
  TbCloseResFile(gLocal.refNum);
  TbUseResFile(gLocal.previous);
  gLocal = LocalPreferencesState{};
}

int32_t LocalPreferencesOpenCount() { return gLocal.openings; }

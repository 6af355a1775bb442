// DataFileChoice: a file is matched by its folder and name only, so the checks follow the file the
// name designates, not the path the chooser showed.
#include "server/shell/DataFileChoice.h"

#include <cstring>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "server/shell/DatabaseFiles.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"

namespace {

constexpr int16_t kLinkAlertList = 169;
constexpr int16_t kLinkAlertItem = 1;
constexpr int16_t kChoiceErrorMessage = 1;
constexpr int16_t kErrorShownAsLinkAlert = 3;
constexpr int16_t kNotADataFile = -39;

// A name is one file's name: a separator in it would reach another folder.
bool HoldsSeparator(const unsigned char* name) {
  return std::memchr(name + 1, kTbPathSeparator, name[0]) != nullptr;
}

int16_t Check(const TbFileSpec& inFolder, const unsigned char* name, bool create, TbFileSpec* chosen) {
  if (HoldsSeparator(name)) return kTbBdNamErr;
  const TbOSErr made = TbMakeFileSpec(inFolder.vRefNum, inFolder.parID, name, chosen);
  if (create) return made == kTbFnfErr ? 0 : made == kTbNoErr ? kTbDupFNErr : made;
  if (made != kTbNoErr) return made;
  const SegmentInfo* current = Segment(1);
  if (current && SameSpec(*chosen, current->spec)) return 0;
  return FileTypeOf(*chosen) == kDataFileType ? 0 : kNotADataFile;
}

void Report(int16_t err, const unsigned char* name) {
  if (err == kErrorShownAsLinkAlert) {
    unsigned char text[256];
    TbGetIndString(text, kLinkAlertList, kLinkAlertItem);
    ShowAttentionAlert(text);
    return;
  }
  ReportErrorWithText(kChoiceErrorMessage, err, name);
}

}  // namespace

int16_t ChooseDataFile(const TbFileSpec& inFolder, const unsigned char* name, bool create, TbFileSpec* chosen) {
  *chosen = TbFileSpec{};
  if (!name || name[0] == 0) return 0;
  TbFileSpec spec{};
  const int16_t err = Check(inFolder, name, create, &spec);
  if (err != 0) {
    Report(err, name);
    return err;
  }
  *chosen = spec;
  return 0;
}

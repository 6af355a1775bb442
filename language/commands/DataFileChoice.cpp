// DataFileChoice: a file is matched by its folder and name only, so the checks follow the file the
// name designates, not the path the chooser showed.
#include "language/commands/DataFileChoice.h"

#include <cstring>
#include <string>

#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DataFileSegments.h"
#include "server/engine/EngineCodes.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/streams/ExtensionCodes.h"
#include "toolbox/streams/FileTypeServices.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int16_t kLinkAlertList = 169;
constexpr int16_t kLinkAlertItem = 1;
constexpr int16_t kChoiceErrorMessage = 1;
constexpr int16_t kErrorShownAsLinkAlert = 3;
constexpr int16_t kNotADataFile = -39;

// Names are Pascal strings with the length in byte 0. The lengths must agree before the bytes are
// compared, and the comparison is exact, so names that differ in case do not match.
bool SameFile(const TbFileSpec& a, const TbFileSpec& b) {
  return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name[0] == b.name[0] &&
         std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

// The type stored with the file wins; only when it is absent or zero does the name's extension
// decide. A spec without a path gives 0.
TbTypeCode TypeOf(const TbFileSpec& spec) {
  char path[1024];
  if (TbFileSpecToPath(&spec, path, sizeof path) != 0) return 0;
  TbTypeCode type = 0, creator = 0;
  if (TbReadTypeAndCreator(path, &type, &creator) && type != 0) return type;
  VStr<255> name;
  name.FromMacPString(spec.name);
  return Installed<FileTypeServices>().getTypeForExtension(ExtensionCodeOfName(name));
}

// A name is one file's name: a separator in it would reach another folder.
bool HoldsSeparator(const unsigned char* name) {
  return std::memchr(name + 1, kTbPathSeparator, name[0]) != nullptr;
}

// With create set the answers turn round: a missing file is the good case, an existing one gives
// kTbDupFNErr, and other errors pass through.
int16_t Check(const TbFileSpec& inFolder, const unsigned char* name, bool create, TbFileSpec* chosen) {
  if (HoldsSeparator(name)) return kTbBdNamErr;
  const TbOSErr made = TbMakeFileSpec(inFolder.vRefNum, inFolder.parID, name, chosen);
  if (create) return made == kTbFnfErr ? 0 : made == kTbNoErr ? kTbDupFNErr : made;
  if (made != kTbNoErr) return made;
  const SegmentInfo* current = Segment(1);
  // The data file now in use is accepted without a look at its type.
  if (current && SameFile(*chosen, current->spec)) return 0;
  return TypeOf(*chosen) == kDataFileType ? 0 : kNotADataFile;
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
  // No name is no error: the answer is 0 with an empty spec, so a caller must look at the spec to
  // tell this from a choice.
  if (!name || name[0] == 0) return 0;
  // Checked in a local spec, so that a refused file leaves the caller's one empty.
  TbFileSpec spec{};
  const int16_t err = Check(inFolder, name, create, &spec);
  if (err != 0) {
    Report(err, name);
    return err;
  }
  *chosen = spec;
  return 0;
}

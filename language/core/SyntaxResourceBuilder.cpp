// BuildSyntaxResources: a maintenance routine, started by hand. The resource file is made with the
// porting layer's name ("SYNT.RSR") and renamed to the name the program looks for.
#include <memory>

#include "language/core/ApplicationServices.h"
#include "language/core/SyntaxListAnalyser.h"
#include "platform/porting/TbDateTime.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileStream.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/VText.h"

namespace {
constexpr char kResourceFileName[] = "SYNT";
constexpr char kMadeFileName[] = "SYNT.RSR";
constexpr TbTypeCode kSyntaxFileType = TbFourCC("Q9RS");
constexpr TbTypeCode kSyntaxFileCreator = TbFourCC("Q9+6");
constexpr TbTypeCode kStringListType = TbFourCC("STR#");
constexpr int16_t kCommandNameList = 8;
// Files named as they are, whatever their extension.
constexpr TbTypeCode kAnyType = TbFourCC("????");
const unsigned char kCommandListName[] = "\x12" "Debug Command list";

VText Native(const char* name) {
  VText text;
  PathTextFromNative(text, name);
  return text;
}

// The date, a space and the time of now.
void StampName(VText& name) {
  uint32_t seconds = 0;
  TbGetDateTime(&seconds);
  TbDateTimeRec now{};
  TbSecondsToDate(seconds, &now);
  DateRec date{int16_t(now.day), int16_t(now.month), int16_t(now.year)};
  unsigned char day[256], time[256], both[256];
  FormatDate(date, day, 0);
  FormatTime(int32_t(now.hour * 3600 + now.minute * 60 + now.second), time, 0);
  ConcatPStrings(both, 256, day, ' ', time);
  name.FromMacPString(both);
}
}  // namespace

void BuildSyntaxResources() {
  std::unique_ptr<VPath> folder(Installed<ApplicationServices>().applicationFolder(kExtensionsFolderKind));
  if (folder && folder->IsFolder()) BuildSyntaxResourcesIn(static_cast<VFolder&>(*folder));
}

void BuildSyntaxResourcesIn(VFolder& extensions) {
  VFile list(extensions, Native(kSyntaxListName), kAnyType, 0, 0);
  if (!list.Exists()) return;
  VFileStream stream(&list, 0);
  if (stream.OpenReading() != 0) return;
  {
    VFile made(extensions, Native(kResourceFileName), kSyntaxFileType, kSyntaxFileCreator, 0);
    VMacResFile file(made, true);
    if (file.IsOpen()) {
      VText name;
      StampName(name);
      VMakeSYNT(&stream).Build(file, name);
      VMakeGRAM(&stream).Build(file, name);
      if (TbHandle names = TbGetResource(kStringListType, kCommandNameList)) {
        VText listName;
        listName.FromMacPString(kCommandListName);
        HandleStateSaver lock(names);
        file.AddResourceData(kStringListType, kCommandNameList, &listName, *names, TbGetHandleSize(names));
      }
      file.UpdateFile();
    }
  }
  stream.CloseReading();
  VFile empty(extensions, Native(kResourceFileName), kAnyType, 0, 0);
  if (empty.Exists()) empty.DeleteFile();
  VFile made(extensions, Native(kMadeFileName), kAnyType, 0, 0);
  VFile old(extensions, Native(kSyntaxFileName), kAnyType, 0, 0);
  if (old.Exists()) old.DeleteFile();
  made.Rename(Native(kSyntaxFileName));
}

// NextDataFile: the dialogs start in the data file's folder; what the chooser answers is checked as a
// name in the folder it was chosen in.
#include "server/shell/NextDataFile.h"

#include <filesystem>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "server/engine/EngineCodes.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DataFileChoice.h"
#include "server/shell/DatabaseFiles.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"

namespace {

// The chooser's answer as a file specification; false when cancelled or not a path of a file.
bool AskForFile(bool create, TbFileSpec* spec) {
  FileDialogRequest request;
  request.filters.push_back({"", "Q9D", kDataFileType, false});
  const std::filesystem::path current(NativePathOf(gDatabase.dataFileSpec));
  request.initialFolder = current.parent_path().string();
  if (create) request.proposedName = std::filesystem::path(NativePathOf(gDatabase.structureSpec)).stem().string() + " new.Q9D";
  FileDialogAnswer answer;
  const TbOSErr asked = create ? VSystem::SelectFileToSave(request, &answer) : VSystem::SelectFileToOpen(request, &answer);
  if (asked != 0 || answer.path.empty()) return false;
  const TbOSErr err = TbPathToFileSpec(answer.path.c_str(), spec);
  return err == kTbNoErr || (create && err == kTbFnfErr);
}

}  // namespace

bool AskForNextDataFile(bool create) {
  if (!gDatabase.databaseOpen) return false;
  TbFileSpec answered{};
  if (!AskForFile(create, &answered)) return false;
  TbFileSpec chosen{};
  if (ChooseDataFile(answered, answered.name, create, &chosen) != 0 || !SpecIsSet(chosen)) return false;
  RecordNextDataFile(chosen, create);
  return true;
}

void RecordNextDataFile(const TbFileSpec& chosen, bool create) {
  gNextOpening.pendingStructure = gDatabase.structureSpec;
  gNextOpening.pendingCreate = 0;
  ClearSpec(create ? gNextOpening.pendingDataFile : gNextOpening.pendingNewDataFile);
  (create ? gNextOpening.pendingNewDataFile : gNextOpening.pendingDataFile) = chosen;
}

void ForgetNextDataFile() {
  ClearSpec(gNextOpening.pendingStructure);
  ClearSpec(gNextOpening.pendingDataFile);
  ClearSpec(gNextOpening.pendingNewDataFile);
}

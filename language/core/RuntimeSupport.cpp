/*
 * Releases handle-based structures, answers whether a file may be written, and prepares and
 * flushes resource files. The two disposal routines remember a failure in a local while they walk
 * their blocks and put it into LastMemError afterwards, so a later success does not hide it. The
 * test by name builds a file spec and hands it to the test by spec. The preferences file is opened
 * once to prove it usable; its spec and ready flag then stay in the language core state, where
 * later calls find them.
 */
#include "language/core/RuntimeSupport.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "language/core/ApplicationServices.h"
#include "language/core/LanguageCoreState.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/FileNames.h"
#include "language/core/FormServices.h"
#include "platform/host/HostFileAccess.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbProcesses.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ProgramKind.h"

void DisposeHandleArray(TbHandle* array, int16_t* count) {
  if (!*array) {
    *count = 0;
    return;
  }
  Installed<MethodDebuggerServices>().forgetBreakpoints(*array);
  // Widened before the sign is dropped, so a count of -32768 becomes 32768 instead of overflowing;
  // a count of -3 releases up to three lines.
  int32_t n = *count < 0 ? -int32_t(*count) : *count;
  int32_t held = TbGetHandleSize(*array) / int32_t(sizeof(TbHandle));
  // The block's size limits the walk: with 8-byte handles, a count of 5 over a 24-byte array
  // visits 3 entries.
  if (n > held) n = held;
  int16_t error = 0;
  for (int32_t i = 0; i < n; ++i) {
    TbHandle line;
    std::memcpy(&line, **array + int64_t(i) * sizeof line, sizeof line);
    if (line && DisposeMemHandle(line) != 0) error = LastMemError;
  }
  DisposeMemHandle(*array);
  if (error != 0) LastMemError = error;
  *array = nullptr;
  *count = 0;
}

void DisposeObjectChain(TbHandle* record, bool detach) {
  TbHandle next = record ? *record : nullptr;
  int16_t error = 0;
  while (next) {
    TbHandle current = next;
    next = nullptr;
    // The link is read before the record is released; a record too small to hold one ends the
    // chain.
    if (TbGetHandleSize(current) >= int32_t(sizeof next)) std::memcpy(&next, *current, sizeof next);
    {
      // The inner block ends the saver's life before the record itself is disposed of.
      HandleStateSaver lock(current);
      Installed<FormServices>().releaseObjectRecord(current, detach);
    }
    if (DisposeMemHandle(current) != 0) error = LastMemError;
  }
  if (record) *record = nullptr;
  LastMemError = error;
}

bool FileIsNotWritable(const TbFileSpec* spec, bool withExtension) {
  TbFileSpec target = *spec;
  if (withExtension) ReplaceFileExtension(target.name, "RSR");
  char path[1024];
  if (TbFileSpecToPath(&target, path, int32_t(sizeof path)) != kTbNoErr) return true;
  return access(path, W_OK) != 0;
}

bool FileNameIsNotWritable(const unsigned char* name, int16_t volume, bool withExtension) {
  TbFileSpec spec{};
  if (TbMakeFileSpec(volume, 0, name, &spec) != kTbNoErr) return true;
  return FileIsNotWritable(&spec, withExtension);
}

namespace {
constexpr int16_t kProgramNameStrings = 2;
LanguageStartedState& Started() { return CurrentLanguageCoreState().started; }
}  // namespace

bool EnsurePreferencesFile() {
  if (Started().preferencesReady) return true;
  std::unique_ptr<VPath> folder(Installed<ApplicationServices>().applicationFolder(kPreferencesFolderKind));
  if (!folder) return false;
  unsigned char name[256];
  GetIndexedString(name, kProgramNameStrings, 1);
  if (name[0] == 0) return false;
  ReplaceFileExtension(name, "RSR");
  std::string path = folder->GetNativePath();
  if (!path.empty() && path.back() != kTbPathSeparator) path += kTbPathSeparator;
  path += TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  TbFileSpec spec{};
  TbOSErr found = TbPathToFileSpec(path.c_str(), &spec);
  if (found == kTbFnfErr) {
    TbCreateResFileSpec(&spec, ProgramIsServer() ? kTbServerCreator : kTbClientCreator, TbFourCC("pref"), -1);
    if (TbResError() != kTbNoErr) return false;
    OpenFileAccess(path);
  } else if (found != kTbNoErr) {
    return false;
  }
  int16_t current = TbCurResFile();
  int16_t file = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  // The caller's current resource file is put back at once, before a failed open can return.
  TbUseResFile(current);
  if (file == -1) return false;
  TbCloseResFile(file);
  TbUseResFile(current);
  // Stored last, so a failure above leaves the flag clear and the next call tries again.
  Started().preferences = spec;
  Started().preferencesReady = true;
  return true;
}

const TbFileSpec* PreferencesFileSpec() { return Started().preferencesReady ? &Started().preferences : nullptr; }

void FlushResourceFiles() {
  int16_t files[32];
  int16_t n = Installed<ApplicationServices>().programResourceFiles(files, 32);
  for (int16_t i = 0; i < n; ++i) {
    // A negative entry counts as already seen; for 4, 7, 4 the last is skipped because the inner
    // search finds the first.
    bool seen = files[i] < 0;
    for (int16_t j = 0; j < i && !seen; ++j) seen = files[j] == files[i];
    if (!seen) TbUpdateResFile(files[i]);
  }
  LastMemError = TbMemError();
}

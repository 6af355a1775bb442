/*
 * Resource calls go to the porting layer, and KeepResError then copies its error into
 * LastMemError; the calls that mark pseudo-resources changed copy PseudoResError instead.
 * Functions that need another current file save the present one, switch, and switch back before
 * returning, because the current file is shared by all callers.
 */
#include "toolbox/system/ToolboxResources.h"

#include <cstring>

#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbResources.h"

namespace {

void KeepResError() { LastMemError = TbResError(); }

// The list is a 2-byte count followed by packed length-prefixed strings, so an item is reached by
// stepping over those before it. If item 1 has 2 characters, item 2 starts at 2 + 1 + 2 = 5. A
// null list, an item out of range or data that ends too early gives an empty string.
void CopyListItem(TbHandle list, int16_t item, unsigned char* out) {
  out[0] = 0;
  if (!list || !*list || item < 1) return;
  int32_t size = TbGetHandleSize(list);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*list);
  if (size < 2) return;
  uint16_t count;
  std::memcpy(&count, p, 2);  // host order once loaded
  if (count < item) return;
  int32_t at = 2;
  for (int16_t i = 1; i < item; ++i) {
    if (at >= size) return;
    at += 1 + p[at];
  }
  // The length byte and all its characters must lie inside the handle: at 5 with size 8, a length
  // of 2 passes and 3 is refused.
  if (at >= size || at + 1 + p[at] > size) return;
  int length = p[at] > kResourceNameLimit ? kResourceNameLimit : p[at];
  out[0] = uint8_t(length);
  std::memcpy(out + 1, p + at + 1, size_t(length));
}

}  // namespace

TbHandle GetToolboxResource(TbTypeCode type, int16_t number) {
  TbHandle h = TbGetResource(type, number);
  KeepResError();
  return h;
}

// A null name is added as an empty one. The copy always fits, since a length byte of 255 makes 256
// bytes.
int16_t AddToolboxResource(TbHandle handle, TbTypeCode type, int16_t number, const unsigned char* name) {
  TbStr255 copy = {0};
  if (name) std::memcpy(copy, name, size_t(name[0]) + 1);
  TbAddResource(handle, type, number, copy);
  KeepResError();
  return LastMemError;
}

int16_t WriteChangedResource(TbHandle handle, bool updateFile) {
  TbChangedResource(handle);
  KeepResError();
  if (LastMemError) return LastMemError;
  TbWriteResource(handle);
  KeepResError();
  if (LastMemError || !updateFile) return LastMemError;
  // The file updated is the current one, whichever file the handle belongs to.
  TbUpdateResFile(TbCurResFile());
  KeepResError();
  return LastMemError;
}

// The attributes are read first so that the other bits survive; if the read fails, nothing is set
// and its error stays in LastMemError.
void ClearResourceLocked(TbHandle handle) {
  int16_t attributes = TbGetResAttrs(handle);
  KeepResError();
  if (LastMemError) return;
  TbSetResAttrs(handle, int16_t(attributes & ~kTbResLocked));
  KeepResError();
}

void SetResourceLocked(TbHandle handle) {
  int16_t attributes = TbGetResAttrs(handle);
  KeepResError();
  if (LastMemError) return;
  TbSetResAttrs(handle, int16_t(attributes | kTbResLocked));
  KeepResError();
}

void GetResourceName(unsigned char* out, TbTypeCode type, int16_t number) {
  out[0] = 0;
  TbSetResLoad(false);  // the name only: the data stays on disk
  TbHandle h = TbGetResource(type, number);
  // Loading is switched back on before any return, since the setting is global and would leave
  // later resources without their data.
  TbSetResLoad(true);
  KeepResError();
  if (!h) return;
  int16_t id;
  TbTypeCode foundType;
  TbStr255 name = {0};
  TbGetResInfo(h, &id, &foundType, name);
  KeepResError();
  int length = name[0] > kResourceNameLimit ? kResourceNameLimit : name[0];
  out[0] = uint8_t(length);
  std::memcpy(out + 1, name + 1, size_t(length));
}

void GetPluginThemeName(unsigned char* out, int16_t plugin, int16_t item) {
  out[0] = 0;
  const PluginEntry* entry = PluginTableAt(plugin);
  if (!entry) return;
  int16_t saved = TbCurResFile();
  int16_t file = entry->resFile >= 0 ? entry->resFile : gShellResourceFiles.structure;
  if (file >= 0) TbUseResFile(file);
  TbHandle list = file >= 0 ? TbGet1Resource(kTypeThemeList, entry->themeList) : nullptr;
  if (!list) {
    // The plug-in's file is still current here, so the wider search starts from it. Only this
    // search sets LastMemError; a list found at once leaves the old value.
    list = TbGetResource(kTypeThemeList, entry->themeList);
    KeepResError();
  }
  TbUseResFile(saved);
  CopyListItem(list, item, out);
}

void ChangedPseudoResourceChecked(TbHandle handle, bool) {
  ChangedPseudoResource(handle);
  LastMemError = PseudoResError;
}

int16_t UniquePseudoResourceIDAlt(TbTypeCode type) { return UniquePseudoResourceID(type); }

void MarkStructureChanged() {
  if (!gStructurePseudoResFile) return;
  int16_t saved = CurPseudoResFile();
  UsePseudoResFile(gStructurePseudoResFile->GetRefNum());
  TbHandle mark = Get1PseudoResource(kTypeStructureMark, 1);
  if (!mark) {
    mark = NewMemHandle(1);
    if (mark) {
      **mark = 0;
      // A record that the file did not take is released here.
      if (!AddPseudoResource(mark, kTypeStructureMark, 1)) DisposeMemHandleRef(&mark);
    }
  }
  if (mark) ChangedPseudoResource(mark);
  // The error is read before the switch back, which could replace it.
  LastMemError = PseudoResError;
  UsePseudoResFile(saved);
}

// ResourceSelectors: each operation is one front-end call, framed by the switch of the current
// pseudo-resource file. A structure is a pair of files: the pseudo-resource file and, beside it, the
// porting layer's resource file of the same name with the extension "RSR".
#include "language/callback/ResourceSelectors.h"

#include <cstring>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/EngineResourceHandlers.h"
#include "toolbox/streams/PathToFileSpec.h"
#include "toolbox/streams/PseudoResFormat.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr TbTypeCode kTypeNoCompanion = TbFourCC("PRez");  // open the structure without its resource file
constexpr TbTypeCode kTypeStructureInfo = TbFourCC("INQ9");
constexpr int16_t kStructureInfoID = 1;
// The longest path accepted, in bytes, without the terminating zero.
constexpr int32_t kCompanionPathLimit = 255;


// The same field carries a path's address for opening and creating a structure, so this may be
// used only by selectors that pass a handle.
TbHandle HandleOf(const EngineBlock* block) { return reinterpret_cast<TbHandle>(block->handle); }
void PutHandle(EngineBlock* block, TbHandle h) { block->handle = reinterpret_cast<intptr_t>(h); }
// Only the low 32 bits count, so a sign extension in the wider field does no harm.
TbTypeCode TypeOf(const EngineBlock* block) { return TbTypeCode(uint32_t(block->first)); }
// Cut to 16 bits: 65537 is read as 1.
int16_t IdOf(const EngineBlock* block) { return int16_t(block->second); }

// The companion's path: the extension (a "." and up to three characters) replaced by "RSR".
bool CompanionSpec(const char* path, TbFileSpec* spec) {
  // Looks at one byte more than the limit, so a length of 255 passes and 256 is known to be too
  // long without reading on.
  const size_t length = strnlen(path, kCompanionPathLimit + 1);
  if (length > size_t(kCompanionPathLimit)) return false;
  std::string companion(path, length);
  const size_t dot = companion.rfind('.');
  // "dir/sales.abc" has 4 characters from the dot on and becomes "dir/sales.RSR"; "sales.data" has
  // 5 and becomes "sales.data.RSR". The slash test keeps a dot in a folder's name from being cut:
  // "v.2/a" becomes "v.2/a.RSR".
  if (dot != std::string::npos && companion.size() - dot <= 4 && companion.find('/', dot) == std::string::npos) {
    companion.resize(dot);
  }
  companion += ".RSR";
  const TbOSErr err = PathToFileSpec(companion.c_str(), spec);
  // A file not found is accepted because a companion about to be created does not exist yet;
  // opening a missing one fails later, at the open.
  return err == kTbNoErr || err == kTbFnfErr;
}

// The structure's companion, opened for reading and writing; its reference number or -1.
int16_t OpenPluginResourceFile(const TbFileSpec& spec) { return TbOpenResFileSpec(&spec, kTbFsRdWrPerm); }

void OpenStructure(EngineBlock* block) {
  const char* path = reinterpret_cast<const char*>(block->handle);
  const TbTypeCode kind = TypeOf(block);
  // Set before anything can fail, so each early return leaves -1 for both files.
  block->table = block->field = -1;
  const int16_t structure = path ? OpenPseudoResFileByPath(path) : -1;
  block->error = PseudoResError;
  if (structure <= 0) return;
  // The field stays -1 here, which tells the caller that no companion is open.
  if (kind == kTypeNoCompanion) {
    block->table = structure;
    return;
  }
  TbFileSpec spec{};
  // Opening a resource file makes it the current one, so the file current before is remembered and
  // put back whether or not the open succeeded.
  const int16_t current = TbCurResFile();
  const int16_t companion = CompanionSpec(path, &spec) ? OpenPluginResourceFile(spec) : int16_t(-1);
  if (current >= 0) TbUseResFile(current);
  // The pair is opened as a whole: without its companion the structure is closed again and the
  // table stays -1.
  if (companion < 0) {
    if (TbResError()) block->error = TbResError();
    ClosePseudoResFile(structure, true);
    return;
  }
  block->table = structure;
  block->field = companion;
}

// The first resources of a new structure: the program's own 'INQ9' 1, when it has one; false when
// it could not be written.
bool InitNewStructureResources(int16_t structure) {
  TbHandle info = TbGetResource(kTypeStructureInfo, kStructureInfoID);
  // A program without this resource is no failure; the new structure then simply starts without
  // it.
  if (!info) return true;
  TbHandle copy = info;
  // The original handle belongs to the resource file it came from. TbHandToHand replaces the
  // variable with a new handle of the same contents, which can be given to the new structure.
  if (TbHandToHand(&copy) != kTbNoErr) return false;
  // AddPseudoResource takes no file argument, so the new structure has to be made current first.
  UsePseudoResFile(structure);
  if (AddPseudoResource(copy, kTypeStructureInfo, kStructureInfoID)) return true;
  // The copy is disposed only when it was not added; after a successful add it is the structure's
  // resource.
  TbDisposeHandle(copy);
  return false;
}

void CreateStructure(EngineBlock* block) {
  const char* path = reinterpret_cast<const char*>(block->handle);
  block->table = block->field = -1;
  TbFileSpec spec{}, companionSpec{};
  // Only "file not found" lets the creation go on: a structure file that already exists gives no
  // error and is refused, so it is not overwritten.
  if (!path || PathToFileSpec(path, &spec) != kTbFnfErr || !CompanionSpec(path, &companionSpec)) {
    block->error = kEngineNotAvailable;
    return;
  }
  const int16_t structure = CreatePseudoResFile(&spec, kStructureCreator, kPseudoResFileTypeStructure);
  block->error = PseudoResError;
  if (structure <= 0) return;
  const int16_t current = TbCurResFile();
  TbCreateResFileSpec(&companionSpec, kStructureCreator, kPseudoResFileTypeStructure, 0);
  // The companion is opened only if its creation left no error.
  const int16_t companion = TbResError() == kTbNoErr ? OpenPluginResourceFile(companionSpec) : int16_t(-1);
  if (current >= 0) TbUseResFile(current);
  if (companion < 0) {
    // The fallback code keeps this failure from being answered as 0 when the resource layer
    // reports nothing.
    block->error = TbResError() ? TbResError() : int16_t(kEngineNotAvailable);
    // Closed before it is deleted, so that a failed creation does not leave a structure file
    // without a companion behind.
    ClosePseudoResFile(structure, true);
    TbDeleteFile(&spec);
    return;
  }
  InitNewStructureResources(structure);
  block->table = structure;
  block->field = companion;
  block->error = 0;
}

void AddResource(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    const TbTypeCode type = TypeOf(block);
    // The fresh number is written into the block, so the add below uses it and the caller learns
    // it. Without the flag the caller's own number is taken.
    if (block->flag) block->second = UniquePseudoResourceID(type);
    // Without a fresh number nothing is added, since the block may not hold a usable one.
    if (block->flag && PseudoResError) return;
    // The first byte of the text is its length, so 0 means no name. The name is set only once the
    // resource has been added.
    if (AddPseudoResource(HandleOf(block), type, IdOf(block)) && block->text[0]) {
      SetPseudoResourceName(type, IdOf(block), block->text);
    }
  });
}

// Releasing marks the resource purgeable; without a handle it is looked up without loading.
void ReleaseResource(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    TbHandle h = HandleOf(block);
    if (!h) {
      // Loading is a setting shared by later calls; the old value is kept and put back after the
      // look-up.
      const bool load = SetPseudoResLoad(false);
      // With true the look-up also finds protected resources, unlike those made with kPluginView.
      h = GetPseudoResource(TypeOf(block), IdOf(block), true);
      SetPseudoResLoad(load);
      // The handle found, or null, goes back to the caller.
      PutHandle(block, h);
    }
    if (h) MarkPseudoResourcePurgeable(h);
  });
}

void ReleaseEditLock(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    // A handle takes precedence; type and number are read only when there is none.
    if (TbHandle h = HandleOf(block)) {
      ReleasePseudoResource(h);
    } else {
      ReleasePseudoResourceById(TypeOf(block), IdOf(block));
    }
  });
}

// A plug-in's view of the design resources: every look-up leaves the protected resources out, as
// the toolbox's own handlers (which see them) do not.
constexpr bool kPluginView = false;
constexpr TbTypeCode kNoType = TbFourCC("????");

// The type and number of the resource whose handle the block carries, the type also at 272; false
// when the handle is no resource of the file.
bool ResourceOfHandle(EngineBlock* block, TbTypeCode* type, int16_t* id) {
  // On failure the block's type field keeps the caller's value, and the callers stop without using
  // type or id.
  if (!GetPseudoResourceInfo(HandleOf(block), id, type)) return false;
  block->first = intptr_t(*type);
  return true;
}

void RemoveResource(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    if (TbHandle h = HandleOf(block)) {
      RemovePseudoResource(h);
      return;
    }
    const TbTypeCode type = TypeOf(block);
    // 0 stands for "no number given" and sends the search to the name. An answer of 0 from that
    // search counts as not found, so a resource numbered 0 can be removed here only by its handle.
    if (IdOf(block) == 0) {
      block->second = FindPseudoResourceIdByName(type, block->text, kPluginView);
      if (IdOf(block) == 0) {
        // A more exact error left by the search is kept; the general one is set only when there is
        // none.
        if (PseudoResError == 0) PseudoResError = kPseudoResNotFound;
        return;
      }
    }
    RemovePseudoResourceById(type, IdOf(block), kPluginView);
  });
}

void GetResource(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    // The flag has two roles: coming in, it asks for the fetch that reports a busy resource; going
    // out, it is 1 if the resource was busy. The plain look-up answers 0.
    if (block->flag) {
      bool busy = false;
      PutHandle(block, FetchPseudoResource(TypeOf(block), IdOf(block), &busy, kPluginView));
      block->flag = busy ? 1 : 0;
    } else {
      PutHandle(block, GetPseudoResource(TypeOf(block), IdOf(block), kPluginView));
      block->flag = 0;
    }
  });
}

// A protected resource at that index is not handed out: the answer is as for a missing one.
void GetIndexedResource(EngineBlock* block) {
  OnBlockPseudoResFile(block,
                       [block] { PutHandle(block, GetIndPseudoResource(TypeOf(block), IdOf(block), kPluginView)); });
}

// 272 and 276 the handle's type and number, the name at 10; without a handle the number at 276, or
// the one named at 10; 280 the entry's attribute bits, 0 when the manager has none to give.
void ResourceInfo(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    TbTypeCode type = TypeOf(block);
    int16_t id = IdOf(block);
    if (HandleOf(block)) {
      if (!ResourceOfHandle(block, &type, &id)) return;
      // The number is stored here too, in the field from which the size selector reads it when it
      // has no handle.
      block->sixth = id;
    } else if (id == 0 && block->text[0]) {
      id = FindPseudoResourceIdByName(type, block->text, kPluginView);
    }
    block->second = id;
    unsigned char name[kPseudoResNameSlotSize];
    const bool named = GetPseudoResourceName(type, id, name);
    // Copies the length byte and the characters, 6 bytes for a name of 5. Without a name the
    // block's text stays as it came.
    if (named) std::memcpy(block->text, name, size_t(name[0]) + 1);
    // Kept over the attribute query, so that a failure there, which is answered as 0, does not
    // replace the result of the look-ups before it.
    const int16_t error = PseudoResError;
    const int32_t attributes = GetPseudoResourceAttributes(type, id);
    block->third = attributes < 0 ? 0 : attributes;
    PseudoResError = error;
  });
}

void SetResourceName(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    TbTypeCode type = TypeOf(block);
    int16_t id = IdOf(block);
    if (HandleOf(block)) {
      // With a handle the type and number in the block are replaced by the resource's own; an
      // unknown handle ends here and renames nothing.
      if (!ResourceOfHandle(block, &type, &id)) return;
      block->second = id;
    }
    SetPseudoResourceName(type, id, block->text);
  });
}

void ResourceSize(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    // Type and number come from other fields than in the neighbouring operations, and the first
    // field receives the size.
    TbTypeCode type = TbTypeCode(uint32_t(block->fifth));
    int16_t id = block->sixth;
    if (TbHandle h = HandleOf(block)) {
      // A handle that is no resource leaves the first field as the caller set it.
      if (!GetPseudoResourceInfo(h, &id, &type)) return;
      block->first = GetPseudoResourceSize(type, id);
      return;
    }
    block->first = GetPseudoResourceSizeById(type, id, kPluginView);
  });
}

void UseFile(EngineBlock* block) {
  // Read before the switch. The caller gets the previous file in the table field and can return to
  // it by sending the same block again; it is given even when the switch fails.
  const int16_t previous = CurPseudoResFile();
  UsePseudoResFile(block->table);
  block->error = PseudoResError;
  block->table = previous;
}

}  // namespace

// True says only that the selector belongs to this group, not that the operation succeeded;
// failures travel in the block. For false the block is untouched.
bool DispatchResourceSelector(int16_t selector, EngineBlock* block) {
  switch (selector) {
    case kSelResAdd: AddResource(block); return true;
    case kSelResRelease: ReleaseResource(block); return true;
    case kSelResDetach:
      OnBlockPseudoResFile(block, [block] { DetachPseudoResource(HandleOf(block)); });
      return true;
    case kSelResChanged:
      OnBlockPseudoResFile(block, [block] { ChangedPseudoResource(HandleOf(block)); });
      return true;
    case kSelResLock:
      OnBlockPseudoResFile(block, [block] {
        if (block->flag) {
          LockPseudoResource(HandleOf(block));
        } else {
          UnlockPseudoResource(HandleOf(block));
        }
      });
      return true;
    case kSelResSetLoad:
      OnBlockPseudoResFile(block, [block] {
        // An exchange: the new setting goes in and the previous one comes back as 0 or 1, ready to
        // be restored by a second call.
        block->flag = SetPseudoResLoad(block->flag != 0) ? 1 : 0;
        // Changing the setting is not meant to answer an error left over from an earlier
        // operation.
        PseudoResError = 0;
      });
      return true;
    case kSelResTypes:
      OnBlockPseudoResFile(block, [block] { PutHandle(block, ListPseudoResourceTypes()); });
      return true;
    case kSelOpenStructure: OpenStructure(block); return true;
    case kSelCloseStructure:
      // The file is named by its number in the block, so no switch of the current file is put
      // around the call.
      ClosePseudoResFile(block->table, true);
      block->error = PseudoResError;
      return true;
    case kSelCreateStructure: CreateStructure(block); return true;
    case kSelCurrentStructure:
      // 0 when no structure is open.
      block->table = gStructurePseudoResFile ? gStructurePseudoResFile->GetRefNum() : int16_t(0);
      block->field = 0;
      return true;
    case kSelUpdateStructure:
      UpdatePseudoResFile(block->table);
      block->error = PseudoResError;
      return true;
    case kSelUseResFile: UseFile(block); return true;
    case kSelResUniqueID:
      OnBlockPseudoResFile(block, [block] { block->second = UniquePseudoResourceID(TypeOf(block)); });
      return true;
    case kSelResReleaseLock: ReleaseEditLock(block); return true;
    case kSelResRemove: RemoveResource(block); return true;
    case kSelResGet: GetResource(block); return true;
    case kSelResGetIndexed: GetIndexedResource(block); return true;
    case kSelResCount:
      OnBlockPseudoResFile(block, [block] { block->third = CountPseudoResources(TypeOf(block), kPluginView); });
      return true;
    case kSelResGetInfo: ResourceInfo(block); return true;
    case kSelResSetName: SetResourceName(block); return true;
    case kSelResCountTypes:
      OnBlockPseudoResFile(block, [block] { block->third = CountPseudoResourceTypes(); });
      return true;
    case kSelResGetIndexedType: {
      // The index comes in through the third field, cut to 16 bits.
      const int16_t index = int16_t(block->third);
      block->first = intptr_t(kNoType);
      OnBlockPseudoResFile(block, [block, index] {
        if (CurPseudoResFile() > 0) block->first = intptr_t(GetIndPseudoResourceType(index));
      });
      return true;
    }
    case kSelResListNumbers:
      OnBlockPseudoResFile(block, [block] { PutHandle(block, ListPseudoResourceIds(TypeOf(block))); });
      return true;
    case kSelResListNames:
      OnBlockPseudoResFile(block, [block] { PutHandle(block, ListPseudoResourceNames(TypeOf(block))); });
      return true;
    case kSelResGetSize: ResourceSize(block); return true;
    default: return false;
  }
}

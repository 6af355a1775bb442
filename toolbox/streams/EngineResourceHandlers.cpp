/*
 * Unpacks a block into arguments for the pseudo-resource front end and packs the results back into
 * the same block. The handlers pass their work to OnBlockPseudoResFile, which skips it if
 * selecting the file leaves an error and afterwards copies PseudoResError into the block, so a
 * lambda reports failure just by returning with that error still set. Where a handler accepts a
 * handle, it takes precedence over type and id; where one accepts a name, it counts only when the
 * id is 0.
 */
#include "toolbox/streams/EngineResourceHandlers.h"

#include <cstring>

#include "toolbox/streams/PseudoResFormat.h"

namespace {

TbHandle HandleOf(const EngineBlock* block) { return reinterpret_cast<TbHandle>(block->handle); }
void PutHandle(EngineBlock* block, TbHandle h) { block->handle = reinterpret_cast<intptr_t>(h); }
TbTypeCode TypeOf(const EngineBlock* block) { return TbTypeCode(uint32_t(block->first)); }
int16_t IdOf(const EngineBlock* block) { return int16_t(block->second); }

// The type and id of the resource whose handle the block carries, written into the block too;
// false when the handle is no resource of the file.
bool TakeResourceOfHandle(EngineBlock* block, TbTypeCode* type, int16_t* id) {
  // On failure the block's type and id stay as the caller passed them.
  if (!GetPseudoResourceInfo(HandleOf(block), id, type)) return false;
  block->first = intptr_t(*type);
  block->second = *id;
  return true;
}

}  // namespace

void EngineResourceCount(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] { block->third = CountPseudoResources(TypeOf(block), true); });
}

void EngineResourceGet(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    if (block->flag) {
      bool busy = false;
      PutHandle(block, FetchPseudoResource(TypeOf(block), IdOf(block), &busy, true));
      // The flag that chose this fetch is overwritten with the busy answer, so a caller reusing
      // the block must set it again.
      block->flag = busy ? 1 : 0;
    } else {
      PutHandle(block, GetPseudoResource(TypeOf(block), IdOf(block), true));
    }
  });
}

void EngineResourceIDs(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    int32_t count = 0;
    PutHandle(block, GetPseudoResourceIDs(TypeOf(block), &count));
  });
}

void EngineResourceIndexed(EngineBlock* block) {
  // The second field is an index here, narrowed to 16 bits just as an id is.
  OnBlockPseudoResFile(block, [block] { PutHandle(block, GetIndexedPseudoResource(TypeOf(block), IdOf(block))); });
}

void EngineResourceInfo(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    TbTypeCode type = TypeOf(block);
    int16_t id = IdOf(block);
    if (HandleOf(block)) {
      if (!TakeResourceOfHandle(block, &type, &id)) return;
    } else if (id == 0 && block->text[0]) {
      id = GetNamedPseudoResourceID(type, block->text, true);
      if (!id) return;
    }
    block->second = id;
    unsigned char name[kPseudoResNameSlotSize];
    GetPseudoResourceName(type, id, name);
    // The length byte travels with the characters: a 5-character name copies 6 bytes.
    std::memcpy(block->text, name, size_t(name[0]) + 1);
    // The size lookup can replace PseudoResError, so the name lookup's error is saved and put back
    // to win over it.
    const int16_t nameError = PseudoResError;
    block->third = GetPseudoResourceSize(type, id);
    if (nameError) PseudoResError = nameError;
  });
}

void EngineResourceNames(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] { PutHandle(block, GetPseudoResourceNames(TypeOf(block))); });
}

void EngineResourceRemove(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    if (TbHandle h = HandleOf(block)) {
      RemovePseudoResource(h);
      return;
    }
    const TbTypeCode type = TypeOf(block);
    int16_t id = IdOf(block);
    if (id == 0 && block->text[0]) {
      id = GetNamedPseudoResourceID(type, block->text, true);
      // Stored before the test, so a lookup that yields 0 leaves 0 in the block and removes
      // nothing.
      block->second = id;
      if (!id) return;
    }
    RemovePseudoResourceByID(type, id, true);
  });
}

void EngineResourceSetName(EngineBlock* block) {
  OnBlockPseudoResFile(block, [block] {
    TbTypeCode type = TypeOf(block);
    int16_t id = IdOf(block);
    if (HandleOf(block) && !TakeResourceOfHandle(block, &type, &id)) return;
    SetPseudoResourceName(type, id, block->text);
  });
}

// VClipScrap: text goes on the clipboard twice, as UTF-16 for the programs that read it whole and
// as Macintosh text for those that read 8-bit text only; it comes back from the UTF-16 form first.
#include "toolbox/views/VClipScrap.h"

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/VMemoryMgr.h"
#include "toolbox/values/VText.h"

namespace {

// A memory-manager block freed at the end of the scope.
class Block {
 public:
  // Takes over the block, which the destructor frees; a null handle is allowed and gives null data
  // and size 0.
  explicit Block(TbHandle handle) : fHandle(handle) {}
  ~Block() {
    if (fHandle) gDefaultMemoryMgr->DisposeBlock(fHandle);
  }
  // A copy would free the same block twice.
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  TbHandle Get() const { return fHandle; }
  const void* Data() const { return fHandle ? *fHandle : nullptr; }
  int32_t Size() const { return fHandle ? gDefaultMemoryMgr->GetBlockSize(fHandle) : 0; }

 private:
  TbHandle fHandle;
};

}  // namespace

// The UTF-16 kind is not registered here, so CountAvailableKinds leaves it out until someone
// registers it, although PutText and GetTextInto use it regardless.
VClipScrap::VClipScrap() {
  RegisterKind(kScrapText);
  RegisterKind(kScrapPicture);
}

// GetAvailableKind answers from the flags set here, so its answers are only as fresh as the last
// call.
int32_t VClipScrap::CountAvailableKinds() {
  int32_t present = 0;
  for (KindEntry& entry : fKinds) {
    entry.present = HasKind(entry.kind);
    present += entry.present;
  }
  return present;
}

// A zero or negative answer counts as absent, so a kind with no data reads as not there.
bool VClipScrap::HasKind(TbTypeCode kind) { return TbGetScrap(nullptr, kind, nullptr) > 0; }

int32_t VClipScrap::GetDataSize(TbTypeCode kind) { return TbGetScrap(nullptr, kind, nullptr); }

TbHandle VClipScrap::GetData(TbTypeCode kind) {
  const int32_t length = GetDataSize(kind);
  if (length <= 0) return nullptr;
  TbHandle block = TbNewHandle(length);
  if (!block) return nullptr;
  // The length was asked in a separate call, so a different answer now means the copy cannot be
  // relied on and the handle is given up.
  if (TbGetScrap(block, kind, nullptr) != length) {
    TbDisposeHandle(block);
    return nullptr;
  }
  // From here the data is a memory-manager block, to be freed through gDefaultMemoryMgr as Block
  // does.
  return gDefaultMemoryMgr->HandleToBlock(block, 0);
}

bool VClipScrap::PutData(TbTypeCode kind, const void* data, int32_t length) {
  return TbPutScrap(length, kind, data) == 0;
}

void VClipScrap::Clear() { TbZeroScrap(); }

void VClipScrap::RegisterKind(TbTypeCode kind) {
  for (KindEntry& entry : fKinds)
    if (entry.kind == kind) {
      // Registrations are counted: a kind registered twice must be unregistered twice before it
      // goes.
      ++entry.count;
      return;
    }
  fKinds.push_back(KindEntry{kind, 1, false});
}

void VClipScrap::UnregisterKind(TbTypeCode kind) {
  for (auto entry = fKinds.begin(); entry != fKinds.end(); ++entry)
    if (entry->kind == kind) {
      // Erasing invalidates the iterator, so the loop must be left at once.
      if (--entry->count <= 0) fKinds.erase(entry);
      return;
    }
}

bool VClipScrap::IsKindRegistered(TbTypeCode kind) const {
  for (const KindEntry& entry : fKinds)
    if (entry.kind == kind) return true;
  return false;
}

TbTypeCode VClipScrap::GetAvailableKind(int32_t n) const {
  for (const KindEntry& entry : fKinds)
    if (entry.present && --n == 0) return entry.kind;
  return 0;
}

bool VClipScrap::PutText(const VString& text) {
  Block block(gDefaultMemoryMgr->NewEmptyBlock());
  if (!block.Get()) return false;
  text.ToHandle(block.Get(), kCharSetUnicode, false);
  PutData(kScrapUniText, block.Data(), block.Size());
  // The same block is refilled, so its data pointer and size are asked for again.
  text.ToHandle(block.Get(), kCharSetMac, false);
  PutData(kScrapText, block.Data(), block.Size());
  return true;
}

bool VClipScrap::GetTextInto(VString& text) {
  // The Macintosh form is tried only when there is no UTF-16 data; a failed fetch of the UTF-16
  // form ends the call.
  if (GetDataSize(kScrapUniText) > 0) {
    Block block(GetData(kScrapUniText));
    if (!block.Get()) return false;
    text.FromHandle(block.Get(), kCharSetUnicode);
    return true;
  }
  if (GetDataSize(kScrapText) > 0) {
    Block block(GetData(kScrapText));
    if (!block.Get()) return false;
    text.FromHandle(block.Get(), kCharSetMac);
    return true;
  }
  return false;
}

VString* VClipScrap::GetText() {
  auto* text = new VText;
  // On success the caller owns the text; otherwise it is deleted below.
  if (text && GetTextInto(*text)) return text;
  delete text;
  return nullptr;
}

bool VClipScrap::PutPicture(const VImageData& picture) {
  if (picture.GetImageKind() == kImageKindPict) {
    TbHandle data = static_cast<const VPictData&>(picture).GetHandle();
    if (!data) return false;
    // Locked so that the block cannot move while its bare pointer is in use.
    TbHLock(data);
    const bool put = PutData(kScrapPicture, *data, TbGetHandleSize(data));
    TbHUnlock(data);
    return put;
  }
  const VPictData converted(picture);
  TbHandle data = converted.GetHandle();
  return data && PutData(kScrapPicture, *data, TbGetHandleSize(data));
}

VPictData* VClipScrap::GetPicture() {
  Block block(GetData(kScrapPicture));
  if (!block.Get()) return nullptr;
  return new VPictData(block.Data(), block.Size());
}

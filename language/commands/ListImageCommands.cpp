// ListImageCommands: a list image is the tag 'BLLS' (either byte order is accepted on reading), a
// 44-byte head and the list's items, big-endian. Each item is a 16-bit marker 1 and a 50-byte
// record (icon, reference, style, enterable flag, the text when it has fewer than 32 characters,
// a children flag and a long-text flag), then its long text, then its children's items; a marker
// 0 ends a level. The reader takes nothing past the blob's end and no more than 255 levels, and a
// damaged image gives no list at all. The head's three list properties (node icon, editable flag,
// least line height) have no counterpart in this system's list record: they are written as 0 and
// ignored on reading.
#include "language/commands/ListImageCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/grids/HierLists.h"

namespace {

enum : int16_t {
  kCmdListToBlob = 556,
  kCmdBlobToList = 557,
};

constexpr uint32_t kListImageTag = TbFourCC("BLLS");
constexpr uint32_t kListImageTagSwapped = TbFourCC("SLLB");
constexpr size_t kTagSize = 4;
constexpr size_t kHeadSize = 44;
constexpr size_t kHeadMarkAt = 36;
constexpr uint8_t kHeadMark = 255;
constexpr size_t kItemSize = 50;
constexpr size_t kItemTextAt = 10;
constexpr size_t kItemTextRoom = 36;  // a length byte and 35 characters
constexpr size_t kLongText = 32;      // texts of this length and more follow the record
constexpr size_t kItemChildrenAt = 46;
constexpr size_t kItemLongTextAt = 47;
constexpr uint16_t kMarkerItem = 1;
constexpr uint16_t kMarkerEnd = 0;
constexpr int kDeepestLevel = 255;
constexpr int32_t kSlackPastTheEnd = 10;

using Bytes = std::vector<uint8_t>;

void PutBig(Bytes& out, uint32_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// ---- Writing --------------------------------------------------------------------------------------

void WriteItems(HierItem first, Bytes& out) {
  for (HierItem item = first; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    const HierListItem& p = *reinterpret_cast<HierListItem*>(*item);
    const HierItem children = GetHierListItemChildren(item);
    const bool longText = p.text[0] >= kLongText;
    PutBig(out, kMarkerItem, 2);
    const size_t at = out.size();
    out.resize(at + kItemSize, 0);
    Bytes record;
    PutBig(record, uint32_t(p.icon), 4);
    PutBig(record, uint32_t(p.reference), 4);
    std::copy(record.begin(), record.end(), out.begin() + at);
    out[at + 8] = p.style;
    out[at + 9] = p.enterable;
    if (!longText) std::memcpy(&out[at + kItemTextAt], p.text, size_t(p.text[0]) + 1);
    out[at + kItemChildrenAt] = children ? 1 : 0;
    out[at + kItemLongTextAt] = longText ? 1 : 0;
    if (longText) out.insert(out.end(), p.text, p.text + p.text[0] + 1);
    if (children) WriteItems(children, out);
  }
  PutBig(out, kMarkerEnd, 2);
}

Bytes ListImage(HierList* list) {
  Bytes out;
  PutBig(out, kListImageTag, 4);
  out.resize(kTagSize + kHeadSize, 0);
  out[kTagSize + kHeadMarkAt] = kHeadMark;
  WriteItems(list->firstItem, out);
  return out;
}

// ---- Reading --------------------------------------------------------------------------------------

// Reads from the bytes in the tag's order; a read past the end fails and every later one with it.
struct ImageReader {
  const Bytes& bytes;
  size_t at;
  bool swapped;
  bool failed = false;

  bool Take(size_t count, const uint8_t** out) {
    if (failed || count > bytes.size() - at) return !(failed = true);
    *out = bytes.data() + at;
    at += count;
    return true;
  }
  uint32_t Number(const uint8_t* p, int width) const {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | p[swapped ? width - 1 - i : i];
    return value;
  }
};

// The items of one level: the list's top level, or the children of parent.
bool ReadItems(ImageReader& in, HierList* list, HierItem parent, int depth) {
  if (depth > kDeepestLevel) return false;
  HierItem first = nullptr, last = nullptr;
  for (;;) {
    const uint8_t* marker;
    if (!in.Take(2, &marker)) return false;
    if (in.Number(marker, 2) == kMarkerEnd) break;
    const uint8_t* record;
    if (!in.Take(kItemSize, &record)) return false;
    unsigned char text[256];
    if (record[kItemLongTextAt]) {
      const uint8_t* length;
      const uint8_t* characters;
      if (!in.Take(1, &length) || !in.Take(*length, &characters)) return false;
      text[0] = *length;
      std::memcpy(text + 1, characters, *length);
    } else {
      text[0] = uint8_t(std::min<size_t>(record[kItemTextAt], kItemTextRoom - 1));
      std::memcpy(text + 1, record + kItemTextAt + 1, text[0]);
    }
    HierItem item = AppendHierListItem(list, text, 0, 0, nullptr, nullptr, false, false, record[8], &first, &last);
    if (!item) return false;
    if (!parent) list->firstItem = first;
    else reinterpret_cast<HierListItem*>(*parent)->firstChild = first;
    HierListItem& p = *reinterpret_cast<HierListItem*>(*item);
    p.icon = int32_t(in.Number(record, 4));
    p.reference = int32_t(in.Number(record + 4, 4));
    p.enterable = record[9];
    if (record[kItemChildrenAt] && !ReadItems(in, list, item, depth + 1)) return false;
  }
  return true;
}

// A new list of the image at the offset; null when the image is damaged.
HierList* ReadListImage(const Bytes& blob, size_t offset, size_t* after) {
  if (blob.size() - offset < kTagSize) return nullptr;
  uint32_t tag = 0;
  for (size_t i = 0; i < kTagSize; ++i) tag = (tag << 8) | blob[offset + i];
  if (tag != kListImageTag && tag != kListImageTagSwapped) return nullptr;
  ImageReader in{blob, offset + kTagSize, tag == kListImageTagSwapped};
  const uint8_t* head;
  if (!in.Take(kHeadSize, &head)) return nullptr;
  auto* list = new HierList;
  InitHierList(list, false, 255);
  if (!ReadItems(in, list, nullptr, 1)) {
    DisposeHierList(list);
    delete list;
    return nullptr;
  }
  RebuildHierListLines(list);
  *after = in.at;
  return list;
}

// ---- The commands ---------------------------------------------------------------------------------

void CmdSerializeListToBlob(CommandCall& call) {
  SetOK(false);
  HierList* list = HierListFromReference(uint32_t(GetParamLong(call, 1)));
  if (!list) return;
  const Bytes image = ListImage(list);
  Bytes blob;
  const bool star = call.paramCount >= 3 && IsStarParameter(call, 3);
  if (star) GetBlobParameterBytes(call, 2, blob);
  if (!BlobSizeFits(int64_t(blob.size()) + int64_t(image.size()))) return;
  blob.insert(blob.end(), image.begin(), image.end());
  if (StoreBlobResult(call, 2, blob)) SetOK(true);
}

void CmdDeserializeListFromBlob(CommandCall& call) {
  SetOK(false);
  SetResultLong(call, 0);
  Bytes blob;
  GetBlobParameterBytes(call, 1, blob);
  int32_t offset = 0;
  const bool hasOffset = call.paramCount >= 2 && GetVariableParamLong(call, 2, &offset);
  if (PendingRuntimeError() != 0) return;
  // An offset a little past the end is let through, as the image's reader refuses it anyway.
  if (offset < 0 || int64_t(offset) > int64_t(blob.size()) + kSlackPastTheEnd) return;
  size_t after = 0;
  HierList* list = size_t(offset) <= blob.size() ? ReadListImage(blob, size_t(offset), &after) : nullptr;
  if (!list) return;
  SetResultLong(call, int32_t(HierListReference(list)));
  if (hasOffset) SetVariableParamLong(call, 2, int32_t(after));
  SetOK(true);
}

}  // namespace

void RegisterListImageCommands() {
  RegisterCommandRoutine(kCmdListToBlob, CmdSerializeListToBlob);
  RegisterCommandRoutine(kCmdBlobToList, CmdDeserializeListFromBlob);
}

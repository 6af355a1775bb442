// ClipboardCommands: over the porting layer's scrap, whose text it shares with the desktop; a
// picture goes on the clipboard without its 6-byte trailer as 'PICT' data and comes back with a
// trailer of zeros. A document's icon is the one the desktop's icon theme gives its media type.
#include "language/commands/ClipboardCommands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/RuntimeErrors.h"
#include "platform/host/HostDocumentIcons.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdGetPictureByteCount = 356,
  kCmdClipboardDataSize = 400,
  kCmdReadClipboardData = 401,
  kCmdAddClipboardData = 403,
  kCmdGetPictureProperties = 457,
  kCmdPutPictureOnClipboard = 521,
  kCmdReadPictureFromClipboard = 522,
  kCmdSetClipboardText = 523,
  kCmdGetClipboardText = 524,
  kCmdGetDocumentIconPicture = 700,
};

constexpr TbTypeCode kPictType = TbFourCC("PICT");
// The longest clipboard text 524 reads; a longer one answers an empty text.
constexpr int32_t kLongestClipboardText = 32000;
constexpr int32_t kFrameAt = 2;

using Bytes = std::vector<uint8_t>;

// The clipboard's data of the type; false when it holds none.
bool ScrapData(TbTypeCode type, Bytes& out) {
  out.clear();
  TbHandle h = NewMemHandleQuiet(0);
  if (!h) return false;
  const int32_t length = TbGetScrap(h, type, nullptr);
  if (length >= 0 && *h) out.assign(*h, *h + std::min(length, TbGetHandleSize(h)));
  DisposeMemHandle(h);
  return length >= 0;
}

// A type text shorter than four characters gives 0; a type the clipboard lacks a negative size.
void CmdClipboardDataSize(CommandCall& call) {
  unsigned char text[256];
  GetParamText(call, 1, text);
  SetResultLong(call, text[0] < 4 ? 0 : TbGetScrap(nullptr, TypeOfFourCharacters(text), nullptr));
}

void CmdSetClipboardText(CommandCall& call) {
  SetOK(false);
  TbHandle text = GetParamTextHandle(call, 1);
  if (!text) return;
  TbZeroScrap();
  SetOK(TbPutScrap(TbGetHandleSize(text), kTbScrapText, *text) == 0);
  DisposeMemHandle(text);
}

void CmdGetClipboardText(CommandCall& call) {
  SetOK(false);
  Bytes text;
  const bool found = ScrapData(kTbScrapText, text) && !text.empty() && text.size() <= size_t(kLongestClipboardText);
  if (!found) text.clear();
  TbHandle h = NewMemHandleQuiet(int32_t(text.size()));
  if (!h) return;
  if (!text.empty()) std::memcpy(*h, text.data(), text.size());
  SetResultTextHandle(call, h);
  DisposeMemHandle(h);
  SetOK(found);
}

void CmdReadClipboardData(CommandCall& call) {
  SetOK(false);
  const TbTypeCode type = GetTypeParam(call, 1);
  Bytes data;
  const bool found = type != 0 && ScrapData(type, data);
  if (StoreBlobResult(call, 2, data)) SetOK(found);
}

void CmdAddClipboardData(CommandCall& call) {
  SetOK(false);
  const TbTypeCode type = GetTypeParam(call, 1);
  if (type == 0) return;
  Bytes data;
  GetBlobParameterBytes(call, 2, data);
  // A type already there replaces the whole clipboard; a new one joins what is there.
  if (TbGetScrap(nullptr, type, nullptr) >= 0) TbZeroScrap();
  SetOK(TbPutScrap(int32_t(data.size()), type, data.data()) == 0);
}

void CmdPutPictureOnClipboard(CommandCall& call) {
  SetOK(false);
  LangValue value;
  TbHandle picture = GetParameterPicture(call, 1, value);
  if (!picture || !*picture || TbGetHandleSize(picture) <= kPictureTrailerSize) return;
  const Bytes pict(*picture, *picture + TbGetHandleSize(picture) - kPictureTrailerSize);
  TbZeroScrap();
  SetOK(TbPutScrap(int32_t(pict.size()), kPictType, pict.data()) == 0);
}

void CmdReadPictureFromClipboard(CommandCall& call) {
  SetOK(false);
  Bytes pict;
  const bool found = ScrapData(kPictType, pict) && !pict.empty();
  if (found) pict.resize(pict.size() + kPictureTrailerSize, 0);
  TbHandle h = NewMemHandleQuiet(int32_t(pict.size()));
  if (!h) return;
  if (!pict.empty()) std::memcpy(*h, pict.data(), pict.size());
  SetParameterPicture(call, 1, h);
  SetOK(found && PendingRuntimeError() == 0);
}

void CmdGetPictureByteCount(CommandCall& call) {
  LangValue value;
  TbHandle picture = GetParameterPicture(call, 1, value);
  SetResultLong(call, picture && *picture ? TbGetHandleSize(picture) : 0);
}

int16_t Word(const Bytes& bytes, size_t at, bool bigEndian) {
  if (at + 2 > bytes.size()) return 0;
  if (bigEndian) return int16_t(bytes[at] << 8 | bytes[at + 1]);
  int16_t w;
  std::memcpy(&w, &bytes[at], 2);
  return w;
}

void CmdGetPictureProperties(CommandCall& call) {
  LangValue value;
  TbHandle picture = GetParameterPicture(call, 1, value);
  Bytes bytes;
  if (picture && *picture) bytes.assign(*picture, *picture + TbGetHandleSize(picture));
  const bool whole = bytes.size() >= size_t(kFrameAt + 8 + kPictureTrailerSize);
  const int16_t top = Word(bytes, kFrameAt, false), left = Word(bytes, kFrameAt + 2, false);
  const int16_t bottom = Word(bytes, kFrameAt + 4, false), right = Word(bytes, kFrameAt + 6, false);
  SetVariableParamLong(call, 2, whole ? right - left : 0);
  SetVariableParamLong(call, 3, whole ? bottom - top : 0);
  const size_t trailer = bytes.size() - (whole ? kPictureTrailerSize : 0);
  for (int16_t n = 4; n <= 6 && n <= call.paramCount; ++n)
    SetVariableParamLong(call, n, whole ? Word(bytes, trailer + 2 * size_t(n - 4), true) : 0);
}

constexpr TbTypeCode kAnyDocumentType = TbFourCC("????");
constexpr int32_t kSmallIconSide = 16;
constexpr int32_t kIconSide = 32;
constexpr int32_t kIconDepth = 32;
constexpr int32_t kLargestIconSide = 1024;  // a picture this program can still draw

// The icon of the document drawn as a side x side picture with its trailer; null when the name
// names no document or the desktop has no icon for it.
TbHandle DocumentIconPicture(unsigned char* name, int32_t side) {
  DocumentRecord record;
  if (ChooseDocumentToOpen(name, kAnyDocumentType, false, &record, nullptr, false) != 0 || !record.chosen)
    return nullptr;
  char path[4096];
  if (TbFileSpecToPath(&record.spec, path, int32_t(sizeof path)) != 0) return nullptr;
  const std::string file = HostDocumentIconFile(path, side <= kSmallIconSide);
  TbFileSpec iconSpec{};
  std::vector<uint8_t> png;
  if (file.empty() || TbPathToFileSpec(file.c_str(), &iconSpec) != 0 || ReadDocumentBytes(iconSpec, &png) != 0)
    return nullptr;
  TbHandle icon = PictureFromFileBytes(png.data(), int32_t(png.size()));
  if (!icon) return nullptr;
  TbHandle picture = RedrawPicture(icon, side, side, RECT{0, 0, side, side}, kIconDepth);
  DisposeMemHandle(icon);
  if (!picture) return nullptr;
  const int32_t size = TbGetHandleSize(picture);
  if (SetMemHandleSizeQuiet(picture, size + kPictureTrailerSize) != 0) {
    DisposeMemHandle(picture);
    return nullptr;
  }
  std::memset(*picture + size, 0, kPictureTrailerSize);
  return picture;
}

// 700: the size parameter asks a side; 1 to 16 the small icon, none or 0 and below 32.
void CmdGetDocumentIconPicture(CommandCall& call) {
  SetOK(false);
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  int32_t side = kIconSide;
  if (call.paramCount >= 3) GetOptionalParamLong(call, 3, &side);
  if (side <= 0) side = kIconSide;
  side = std::min(side, kLargestIconSide);
  TbHandle picture = DocumentIconPicture(name, side);
  const bool made = picture != nullptr;
  if (!picture) picture = NewMemHandleQuiet(0);
  if (picture) SetParameterPicture(call, 2, picture);
  SetOK(made && PendingRuntimeError() == 0);
}

}  // namespace

void RegisterClipboardCommands() {
  RegisterCommandRoutine(kCmdGetPictureByteCount, CmdGetPictureByteCount);
  RegisterCommandRoutine(kCmdReadClipboardData, CmdReadClipboardData);
  RegisterCommandRoutine(kCmdClipboardDataSize, CmdClipboardDataSize);
  RegisterCommandRoutine(kCmdSetClipboardText, CmdSetClipboardText);
  RegisterCommandRoutine(kCmdGetClipboardText, CmdGetClipboardText);
  RegisterCommandRoutine(kCmdAddClipboardData, CmdAddClipboardData);
  RegisterCommandRoutine(kCmdGetPictureProperties, CmdGetPictureProperties);
  RegisterCommandRoutine(kCmdPutPictureOnClipboard, CmdPutPictureOnClipboard);
  RegisterCommandRoutine(kCmdReadPictureFromClipboard, CmdReadPictureFromClipboard);
  RegisterCommandRoutine(kCmdGetDocumentIconPicture, CmdGetDocumentIconPicture);
}

// PictureCommands: a picture value is its PICT followed by a 6-byte trailer of display words; the
// commands hand the toolbox the PICT alone and give every picture they make a trailer of zeros.
// Files are read by their contents whatever their names say (PNG, JPEG, GIF, BMP, TIFF, PCX) and
// written as PNG, JPEG, GIF, BMP or TIFF. This platform has no picture codecs of the kind the
// compression command asks for: it answers as a system without them does (message 97, -9955).
// Sounds are played by the system's sound player, silently where there is no audio device.
#include "language/commands/PictureCommands.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/ResourceCommands.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/graphics/QuickTimeCalls.h"
#include "toolbox/system/SoundPlayer.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"

namespace {

enum : int16_t {
  kCmdCompressPicture = 355,
  kCmdReadPictureDocument = 357,
  kCmdWritePictureDocument = 358,
  kCmdConvertDocument = 359,
  kCmdPictureToGifBlob = 671,
  kCmdPictureExportFormats = 681,
  kCmdReadPictureFile = 678,
  kCmdCreateThumbnail = 679,
  kCmdWritePictureFile = 680,
  kCmdBlobToPicture = 682,
  kCmdPictureToBlob = 692,
  kCmdPlaySound = 290,
};

constexpr TbTypeCode kGifCode = TbFourCC("GIFf");
constexpr TbTypeCode kJpegExporter = TbFourCC("JPEG");
constexpr TbTypeCode kJpegCodec = TbFourCC("jpeg");
constexpr TbTypeCode kAnyType = TbFourCC("????");
constexpr int16_t kMessageNoCodecs = 97;
constexpr int16_t kErrorNoCodecs = -9955;
constexpr int16_t kMessageWritePictureDocument = 99;
constexpr int32_t kPictureDocumentHeader = 512;
constexpr int32_t kPictureHeadWords = 5;  // the picture's size and frame, big-endian in a document
constexpr int32_t kThumbnailSide = 48;
enum : int32_t {
  kThumbnailScaled = 2,
  kThumbnailProportional = 5,
  kThumbnailCentred = 6,
};

using Bytes = std::vector<uint8_t>;

// The PICT of picture parameter n without its trailer, in a new handle; null when it holds none.
TbHandle PictOfParameter(CommandCall& call, int16_t n) {
  LangValue value;
  TbHandle h = GetParameterPicture(call, n, value);
  if (!h || !*h) return nullptr;
  const int32_t size = std::max(TbGetHandleSize(h) - kPictureTrailerSize, 0);
  TbHandle pict = NewMemHandleQuiet(size);
  if (pict && size > 0) std::memcpy(*pict, *h, size_t(size));
  return pict;
}

// Stores the PICT, a trailer of zeros added, into picture parameter n (taking the handle over).
void StorePicture(CommandCall& call, int16_t n, TbHandle pict) {
  const int32_t size = TbGetHandleSize(pict);
  if (SetMemHandleSizeQuiet(pict, size + kPictureTrailerSize) != 0) {
    DisposeMemHandle(pict);
    ReportError(kMessageBlobMemory, kTbMemFullErr);
    return;
  }
  std::memset(*pict + size, 0, kPictureTrailerSize);
  SetParameterPicture(call, n, pict);
}

Bytes BytesOf(TbHandle h) {
  if (!h || !*h) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
  return Bytes(bytes, bytes + TbGetHandleSize(h));
}

// ---- Files ----------------------------------------------------------------------------------------

// The system variable DOCUMENT: the full path of the document read or written.
void SetDocumentPath(const TbFileSpec& spec) {
  char path[1024] = {0};
  unsigned char text[256] = {0};
  if (TbFileSpecToPath(&spec, path, int32_t(sizeof path)) == 0) PathToLanguageText(path, text);
  SetDocumentVariable(text);
}

void CmdReadPictureFile(CommandCall& call) {
  SetOK(false);
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  DocumentRecord record;
  const int16_t chosen = ChooseDocumentToOpen(name, kAnyType, true, &record, nullptr, false);
  Bytes file;
  TbOSErr error = chosen == 0 && record.chosen ? ReadDocumentBytes(record.spec, &file) : kTbFnfErr;
  TbHandle pict = error == 0 ? PictureFromFileBytes(file.data(), int32_t(file.size())) : nullptr;
  if (!pict) {
    SetDocumentVariable(reinterpret_cast<const unsigned char*>(""));
    return;
  }
  SetDocumentPath(record.spec);
  StorePicture(call, 2, pict);
  SetOK(PendingRuntimeError() == 0);
}

void CmdWritePictureFile(CommandCall& call) {
  SetOK(false);
  unsigned char type[256];
  GetParamText(call, 3, type);
  if (type[0] != 4) return;
  const TbTypeCode fileType = TypeOfFourCharacters(type) == kJpegCodec ? kJpegExporter : TypeOfFourCharacters(type);
  TbHandle pict = PictOfParameter(call, 2);
  TbHandle data = pict ? PictureToFileBytes(pict, fileType) : nullptr;
  if (pict) DisposeMemHandle(pict);
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  DocumentRecord record;
  TbOSErr error = kTbFnfErr;
  if (data) ChooseDocumentToSave(name, name, name[0] == 0, fileType, true, &record, false, nullptr);
  if (data && record.chosen) error = WriteDocumentBytes(record.spec, BytesOf(data), fileType);
  if (data) DisposeMemHandle(data);
  if (error != 0 || !record.chosen) {
    SetDocumentVariable(reinterpret_cast<const unsigned char*>(""));
    return;
  }
  SetDocumentPath(record.spec);
  SetOK(true);
}

// ---- Thumbnails -----------------------------------------------------------------------------------

// Where the picture goes in a thumbnail of the mode; the thumbnail's size may change with it.
RECT ThumbnailPlace(int32_t mode, int32_t pictureWidth, int32_t pictureHeight, int32_t* width, int32_t* height) {
  if (mode == kThumbnailScaled) return RECT{0, 0, *width, *height};
  int64_t w = pictureWidth, h = pictureHeight;
  if (w > *width || h > *height) {
    // The smaller of the two ratios, compared as cross products.
    if (int64_t(*height) * pictureWidth <= int64_t(*width) * pictureHeight) {
      w = std::max<int64_t>(1, pictureWidth * int64_t(*height) / pictureHeight);
      h = *height;
    } else {
      w = *width;
      h = std::max<int64_t>(1, pictureHeight * int64_t(*width) / pictureWidth);
    }
  }
  if (mode == kThumbnailProportional) {
    *width = int32_t(w);
    *height = int32_t(h);
    return RECT{0, 0, *width, *height};
  }
  const int32_t left = int32_t((*width - w) / 2), top = int32_t((*height - h) / 2);
  return RECT{left, top, left + int32_t(w), top + int32_t(h)};
}

void CmdCreateThumbnail(CommandCall& call) {
  if (call.paramCount < 2) return;
  int32_t width = kThumbnailSide, height = kThumbnailSide, mode = kThumbnailCentred, depth = 0;
  if (call.paramCount >= 3) GetOptionalParamLong(call, 3, &width);
  if (call.paramCount >= 4) GetOptionalParamLong(call, 4, &height);
  if (call.paramCount >= 5) GetOptionalParamLong(call, 5, &mode);
  if (call.paramCount >= 6) GetOptionalParamLong(call, 6, &depth);
  if (width < 1) width = kThumbnailSide;
  if (height < 1) height = kThumbnailSide;
  if (mode != kThumbnailScaled && mode != kThumbnailProportional) mode = kThumbnailCentred;
  // Eight bits become 16 here: the offscreen drawing of this platform is direct colour.
  if (depth == 8) depth = 16;
  else if (depth != 16 && depth != 32) depth = 0;
  TbHandle pict = PictOfParameter(call, 1);
  int32_t pictureWidth, pictureHeight;
  if (!pict || !PictureSize(pict, &pictureWidth, &pictureHeight)) {
    if (pict) DisposeMemHandle(pict);
    return;
  }
  const RECT place = ThumbnailPlace(mode, pictureWidth, pictureHeight, &width, &height);
  TbHandle thumbnail = RedrawPicture(pict, width, height, place, depth);
  DisposeMemHandle(pict);
  if (thumbnail) StorePicture(call, 2, thumbnail);
}

// ---- Blobs ----------------------------------------------------------------------------------------

// Picture parameter 1 as a file of the code in blob parameter 2 (emptied when the code is not one
// the picture libraries write); done when data came out.
void PictureToBlobOfType(CommandCall& call, TbTypeCode code, bool* done) {
  SetOK(false);
  TbHandle pict = PictOfParameter(call, 1);
  TbHandle data = pict ? PictureToFileBytes(pict, code) : nullptr;
  if (pict) DisposeMemHandle(pict);
  *done = data != nullptr;
  const bool made = StoreBlobResult(call, 2, BytesOf(data));
  if (data) DisposeMemHandle(data);
  SetOK(made && *done);
}

void CmdPictureToBlob(CommandCall& call) {
  TbTypeCode code = kGifCode;
  if (call.command == kCmdPictureToBlob) {
    unsigned char text[256];
    GetParamText(call, 3, text);
    code = TypeOfFourCharacters(text) == kJpegCodec ? kJpegExporter : TypeOfFourCharacters(text);
  }
  bool done = false;
  PictureToBlobOfType(call, code, &done);
}

void CmdBlobToPicture(CommandCall& call) {
  SetOK(false);
  if (call.paramCount != 2) return;
  Bytes blob;
  GetBlobParameterBytes(call, 1, blob);
  TbHandle pict = blob.empty() ? nullptr : PictureFromFileBytes(blob.data(), int32_t(blob.size()));
  if (!pict) {
    SetParameterPicture(call, 2, NewMemHandleQuiet(0));
    return;
  }
  StorePicture(call, 2, pict);
  SetOK(PendingRuntimeError() == 0);
}

// Compressing, reading a picture document (which may convert it) and converting a document all go
// through the codecs, which this system does not have.
void CmdThroughCodecs(CommandCall&) { ReportError(kMessageNoCodecs, kErrorNoCodecs); }
void CmdCompressPicture(CommandCall& call) { CmdThroughCodecs(call); }
void CmdReadPictureDocument(CommandCall& call) { CmdThroughCodecs(call); }
void CmdConvertDocument(CommandCall& call) { CmdThroughCodecs(call); }

// A picture document: 512 zero bytes, then the PICT with its size and frame big-endian, without the
// trailer.
void CmdWritePictureDocument(CommandCall& call) {
  const auto reference = int16_t(GetParamLong(call, 1));
  TbHandle pict = PictOfParameter(call, 2);
  if (!pict) {
    RaiseCommandError(kErrorParameterKind, call);
    return;
  }
  Bytes document(size_t(kPictureDocumentHeader), 0);
  const Bytes picture = BytesOf(pict);
  DisposeMemHandle(pict);
  document.insert(document.end(), picture.begin(), picture.end());
  for (int32_t w = 0; w < kPictureHeadWords && size_t(kPictureDocumentHeader + 2 * w + 1) < document.size(); ++w)
    std::swap(document[size_t(kPictureDocumentHeader + 2 * w)], document[size_t(kPictureDocumentHeader + 2 * w + 1)]);
  auto count = int32_t(document.size());
  TbOSErr error = TbSetFPos(reference, kTbFsFromStart, 0);
  if (error == 0) error = TbFSWrite(reference, &count, document.data());
  if (error == 0) error = TbSetEOF(reference, int32_t(document.size()));
  if (error != 0) ReportError(kMessageWritePictureDocument, error);
}

// ---- Sounds ---------------------------------------------------------------------------------------

void CmdPlaySound(CommandCall& call) {
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  const int16_t resourceFile = TbCurResFile();
  UseDefaultResourceChain();
  PlaySoundNamed(name, call.paramCount < 2);
  TbUseResFile(resourceFile);
}

}  // namespace

// Command 681: the codes of the picture exporters offered, and their names when asked; "PICT" alone
// when none is.
void CmdPictureExportFormats(CommandCall& call) {
  std::vector<std::string> codes, names;
  std::unique_ptr<VArrayListPtrOf<VQT_IEComponentInfo*>> list(ListImportExportComponents(kQTExporterType));
  for (int32_t i = 1; list && i <= list->GetCount(); ++i) {
    const VQT_IEComponentInfo* info = list->GetNth(i);
    const TbTypeCode code = info->fSubtype;
    codes.push_back({char(code >> 24), char(code >> 16), char(code >> 8), char(code)});
    unsigned char name[256];
    info->fName.ToPString(name, 255, kCharSetMac);
    names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  if (codes.empty()) codes = names = {"PICT"};
  for (int16_t n = 1; n <= 2 && n <= call.paramCount; ++n) {
    const std::vector<std::string>& texts = n == 1 ? codes : names;
    PrepareTextArrayParameter(call, n, int32_t(texts.size()));
    if (PendingRuntimeError() != 0) return;
    for (size_t i = 0; i < texts.size(); ++i) {
      unsigned char text[256];
      ToPString(texts[i], text);
      SetFetchedTextArrayElement(int32_t(i + 1), text);
    }
    StoreTextArrayParameter(call, n);
  }
}

void RegisterPictureCommands() {
  RegisterCommandRoutine(kCmdCompressPicture, CmdCompressPicture);
  RegisterCommandRoutine(kCmdReadPictureDocument, CmdReadPictureDocument);
  RegisterCommandRoutine(kCmdWritePictureDocument, CmdWritePictureDocument);
  RegisterCommandRoutine(kCmdConvertDocument, CmdConvertDocument);
  RegisterCommandRoutine(kCmdPictureToGifBlob, CmdPictureToBlob);
  RegisterCommandRoutine(kCmdPictureExportFormats, CmdPictureExportFormats);
  RegisterCommandRoutine(kCmdReadPictureFile, CmdReadPictureFile);
  RegisterCommandRoutine(kCmdCreateThumbnail, CmdCreateThumbnail);
  RegisterCommandRoutine(kCmdWritePictureFile, CmdWritePictureFile);
  RegisterCommandRoutine(kCmdBlobToPicture, CmdBlobToPicture);
  RegisterCommandRoutine(kCmdPictureToBlob, CmdPictureToBlob);
  RegisterCommandRoutine(kCmdPlaySound, CmdPlaySound);
}

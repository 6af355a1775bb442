/*
 * Converts between the length-prefixed Macintosh Roman texts of methods and native UTF-8 paths,
 * and reads or writes whole documents through the file calls. Names come in through
 * GetDocumentNameParam and pass through NativePathOfText before the host sees them. Failures
 * travel back as file error codes, 0 meaning success, and no function here shows a message.
 */
#include "language/commands/DocumentPaths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "language/commands/CommandSupport.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/streams/FileManagerWrappers.h"
#include "toolbox/values/LangValue.h"

std::string NativePathOfText(const unsigned char* text) {
  return TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

void GetDocumentNameParam(const CommandCall& call, int16_t n, unsigned char* name) {
  // A parameter that was not passed gives an empty name, so callers need no count check of their
  // own.
  name[0] = 0;
  if (n <= call.paramCount) GetParamText(call, n, name);
}

std::string GetNativePathParam(const CommandCall& call, int16_t n) {
  unsigned char name[256];
  GetDocumentNameParam(call, n, name);
  return NativePathOfText(name);
}

TbOSErr SplitPathToFolderSpec(const unsigned char* path, TbFileSpec* folder, unsigned char* name) {
  name[0] = 0;
  *folder = TbFileSpec{};
  std::string text(reinterpret_cast<const char*>(path + 1), path[0]);
  while (text.size() > 1 && text.back() == kTbPathSeparator) text.pop_back();
  const size_t slash = text.rfind(kTbPathSeparator);
  const std::string leaf = slash == std::string::npos ? text : text.substr(slash + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") return kTbBdNamErr;
  const std::string native = TbMacRomanToUtf8(text);
  TbFileSpec item{};
  const TbOSErr error = TbPathToFileSpec(native.c_str(), &item);
  // The last item need not exist, so kTbFnfErr still leads to a folder and a name.
  if (error != kTbNoErr && error != kTbFnfErr) return error;
  folder->vRefNum = item.vRefNum;
  folder->parID = item.parID;
  // The leaf is part of a text of at most 255 bytes, so its length fits the length byte.
  name[0] = uint8_t(leaf.size());
  std::memcpy(name + 1, leaf.data(), leaf.size());
  return kTbNoErr;
}

void PathToLanguageText(const std::string& path, unsigned char* text) {
  const std::string mac = TbUtf8ToMacRomanApproximately(path);
  text[0] = uint8_t(std::min<size_t>(mac.size(), 255));
  std::memcpy(text + 1, mac.data(), text[0]);
}

namespace {
constexpr TbOSErr kAccessDenied = -5000;
}

TbOSErr ReadDocumentBytes(const TbFileSpec& spec, std::vector<uint8_t>* bytes) {
  bytes->clear();
  int16_t reference = 0;
  TbOSErr error = TbOpenDataFork(&spec, kTbFsRdWrPerm, &reference);
  // Only a refusal of write access leads to the read-only attempt; other errors are returned at
  // once.
  if (error == kTbWrPermErr || error == kTbPermErr || error == kAccessDenied)
    error = TbOpenDataFork(&spec, kTbFsRdPerm, &reference);
  if (error != 0) return error;
  int32_t length = 0;
  error = TbGetEOF(reference, &length);
  if (error == 0) {
    bytes->resize(size_t(std::max(length, 0)));
    int32_t read = length;
    if (length > 0) error = TbFSRead(reference, &read, bytes->data());
    // An end-of-file code is no failure when every expected byte has arrived.
    if (error == kTbEofErr && read == length) error = 0;
  }
  TbCloseFile(reference);
  return error;
}

TbOSErr WriteDocumentBytes(TbFileSpec& spec, const std::vector<uint8_t>& bytes, TbTypeCode type) {
  int16_t reference = 0;
  TbOSErr error = TbOpenDataFork(&spec, kTbFsRdWrPerm, &reference);
  if (error == kTbFnfErr) {
    error = TbCreateFileSpec(&spec, kProgramCreatorCode, type, 0);
    if (error == 0) error = TbOpenDataFork(&spec, kTbFsRdWrPerm, &reference);
  }
  if (error != 0) return error;
  int32_t count = int32_t(bytes.size());
  // Setting the end first removes the tail of a longer old document: 100 bytes written over 300
  // leave 100.
  error = TbSetEOF(reference, count);
  if (error == 0) error = SetFilePosition(0, reference);
  if (error == 0) error = WriteFileBytesRetry(bytes.data(), count, reference);
  CloseFileRef(reference);
  // The document is closed before it is deleted. This also applies to one that existed before the
  // call.
  if (error != 0) TbDeleteFile(&spec);
  return error;
}

// Several errno values share one code, and an unlisted value becomes kTbIoErr.
int16_t FileErrorOfErrno(int error) {
  switch (error) {
    case 0: return 0;
    case ENOENT:
    case ENOTDIR: return kTbFnfErr;
    case EEXIST: return kTbDupFNErr;
    case ENOTEMPTY:
    case EBUSY: return kTbFBsyErr;
    case EACCES:
    case EPERM:
    case EROFS: return kTbWrPermErr;
    case ENOMEM: return kTbMemFullErr;
    case EINVAL:
    case ENAMETOOLONG: return kTbParamErr;
    default: return kTbIoErr;
  }
}

void SetResultDocumentReference(CommandCall& call, int16_t reference) {
  if (!call.result) return;
  // The old value is disposed before the tag changes, while the slot still says what it holds.
  DisposeValue(*call.result);
  call.result->tag = kLangTime;
  call.result->longValue = reference;
}

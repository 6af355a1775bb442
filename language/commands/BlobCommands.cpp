// BlobCommands: every offset and count a method gives is checked against the blob's size in 64-bit
// arithmetic before a byte is touched, and a blob only grows to a size a handle can hold. A command
// builds the blob's new bytes in a fresh handle and stores that, so a failure leaves the old blob.
#include "language/commands/BlobCommands.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RealHelpers.h"
#include "toolbox/values/ScalarConversions.h"

namespace {

// RegisterBlobCommands enters the routines under these numbers.
enum : int16_t {
  kCmdReadFileIntoBlob = 525,
  kCmdWriteBlobToFile = 526,
  kCmdPutInteger16 = 548,
  kCmdGetInteger16 = 549,
  kCmdPutInteger32 = 550,
  kCmdGetInteger32 = 551,
  kCmdPutReal = 552,
  kCmdGetReal = 553,
  kCmdPutText = 554,
  kCmdGetText = 555,
  kCmdCopyBlobBytes = 558,
  kCmdInsertBlobBytes = 559,
  kCmdRemoveBlobBytes = 560,
  kCmdGetBlobLength = 605,
  kCmdSetBlobLength = 606,
};

enum : int16_t {
  kMessageRead = 75,
  kMessageWrite = 76,
};
// Only this value selects big-endian; any other order, or none, means the low byte first.
constexpr int32_t kBigEndian = 1;
// Any other format, 0 included, means the 8 bytes of a double in the host's order.
enum : int32_t {
  kRealExtended = 1,
  kRealBigEndianDouble = 2,
};
// Values outside this list part ways: writing treats them like kTextAlone, while reading refuses
// them and leaves OK false.
enum : int32_t {
  kTextZeroEnded = 0,
  kTextLengthByte = 1,
  kTextLengthWord = 2,
  kTextAlone = 3,
};
// Caps the characters CmdGetTextFromBlob returns. Writing is bounded by the width of the length
// field instead.
constexpr int32_t kTextLimit = 32000;
constexpr TbTypeCode kBlobDocument = TbFourCC("BLOB");

using Bytes = std::vector<uint8_t>;

// True only when the parameter was given and read. The fallback is stored first, so a caller may
// ignore the answer when the parameter is absent.
bool OptionalLong(const CommandCall& call, int16_t n, int32_t fallback, int32_t* out) {
  *out = fallback;
  return n <= call.paramCount && GetOptionalParamLong(call, n, out);
}

// ---- Writing and reading bytes at an offset -----------------------------------------------------

// Writes the bytes into the blob of parameter n: appended with a star in starA or starB, at the
// offset of the variable in offsetParam (which then receives the offset after them), or as the
// whole blob.
void PutBlobBytes(CommandCall& call, int16_t n, const Bytes& data, int16_t starA, int16_t starB, int16_t offsetParam) {
  Bytes blob;
  GetBlobParameterBytes(call, n, blob);
  const int64_t count = int64_t(data.size());
  const bool star = (starA <= call.paramCount && IsStarParameter(call, starA)) ||
                    (starB <= call.paramCount && IsStarParameter(call, starB));
  int32_t offset = 0;
  if (star) {
    // BlobSizeFits reports a refusal itself, so the callers simply return.
    if (!BlobSizeFits(int64_t(blob.size()) + count)) return;
    blob.insert(blob.end(), data.begin(), data.end());
  } else if (offsetParam <= call.paramCount && GetVariableParamLong(call, offsetParam, &offset)) {
    if (offset < 0) {
      ReportError(kMessageBlobMemory, kErrorOutOfBlob);
      return;
    }
    // With a blob of 10 bytes, offset 8 and 4 bytes of data, end is 12: the blob grows to 12,
    // bytes 8 to 11 are written and the variable receives 12.
    const int64_t end = int64_t(offset) + count;
    if (!BlobSizeFits(std::max<int64_t>(end, int64_t(blob.size())))) return;
    // A write inside the blob keeps its length and the bytes behind the write. An offset past the
    // end leaves a gap of zeros: 3 bytes, offset 6 and 2 bytes of data give 8 bytes, with 3 to 5
    // zero.
    if (end > int64_t(blob.size())) blob.resize(size_t(end), 0);
    std::copy(data.begin(), data.end(), blob.begin() + offset);
    SetVariableParamLong(call, offsetParam, int32_t(end));
  } else {
    // Reached without a star and without a readable offset variable: the old content is dropped,
    // not overwritten in part.
    blob = data;
  }
  if (StoreBlobResult(call, n, blob)) SetOK(true);
}

// Reads count bytes of the blob of parameter n at the offset of the variable in offsetParam (0
// without one); false, reported, when they lie outside the blob.
bool GetBlobBytes(CommandCall& call, int16_t n, int32_t count, int16_t offsetParam, Bytes& out) {
  Bytes blob;
  GetBlobParameterBytes(call, n, blob);
  int32_t offset = 0;
  const bool hasOffset = offsetParam <= call.paramCount && GetVariableParamLong(call, offsetParam, &offset);
  // The sum is formed in 64 bits, since an offset near INT32_MAX would overflow 32. In a blob of 6
  // bytes a 4-byte read may start at 0, 1 or 2.
  if (offset < 0 || int64_t(offset) + count > int64_t(blob.size())) {
    ReportError(kMessageBlobPastTheEnd, kErrorOutOfBlob);
    return false;
  }
  out.assign(blob.begin() + offset, blob.begin() + offset + count);
  // The offset moves only after a successful read, so successive reads walk through the blob and a
  // failed one can be repeated from the same place.
  if (hasOffset) SetVariableParamLong(call, offsetParam, offset + count);
  SetOK(true);
  return true;
}

// Shifts instead of copying memory, so the result doesn't depend on the host's byte order. 0x1234
// in width 2 gives 34 12, or 12 34 when big-endian. Width 2 keeps only the low 16 bits: 70000
// (0x11170) is written as 0x1170.
Bytes IntegerBytes(int32_t value, int width, bool bigEndian) {
  Bytes out(static_cast<size_t>(width), 0);
  for (int i = 0; i < width; ++i) out[size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
  if (bigEndian) std::reverse(out.begin(), out.end());
  return out;
}

void PutBlobInteger(CommandCall& call, int width) {
  SetOK(false);
  int32_t order = 0;
  OptionalLong(call, 3, 0, &order);
  // The star is looked for in parameters 3 and 4, because it may stand in place of the byte order
  // or after it.
  PutBlobBytes(call, 2, IntegerBytes(GetParamLong(call, 1), width, order == kBigEndian), 3, 4, 4);
}

void GetBlobInteger(CommandCall& call, int width) {
  SetOK(false);
  int32_t order = 0;
  OptionalLong(call, 2, 0, &order);
  Bytes bytes;
  int32_t value = 0;
  if (GetBlobBytes(call, 1, width, 3, bytes)) {
    // The loop below expects the low byte first, so big-endian bytes are turned round beforehand.
    if (order == kBigEndian) std::reverse(bytes.begin(), bytes.end());
    uint32_t raw = 0;
    for (int i = width - 1; i >= 0; --i) raw = (raw << 8) | bytes[size_t(i)];
    // The cast to int16_t restores the sign: the bytes FE FF give raw 0xFFFE, which becomes -2 and
    // not 65534.
    value = width == 2 ? int16_t(raw) : int32_t(raw);
  }
  // The result is set on failure too, as 0, so a caller tells a stored 0 from a failed read by OK.
  SetResultLong(call, value);
}

void CmdPutInteger16InBlob(CommandCall& call) { PutBlobInteger(call, 2); }
void CmdPutInteger32InBlob(CommandCall& call) { PutBlobInteger(call, 4); }
void CmdGetInteger16FromBlob(CommandCall& call) { GetBlobInteger(call, 2); }
void CmdGetInteger32FromBlob(CommandCall& call) { GetBlobInteger(call, 4); }

void CmdPutRealInBlob(CommandCall& call) {
  SetOK(false);
  int32_t format = 0;
  OptionalLong(call, 3, 0, &format);
  const LangValue* v = ParamValueAt(call, 1);
  // A parameter that isn't a real is read as a long and then widened.
  const double real = v && v->tag == kLangReal ? v->real : double(GetParamLong(call, 1));
  Bytes bytes;
  if (format == kRealExtended) {
    // The extended form takes 10 bytes, the others 8. The offset advances by that amount, so a
    // reader must use the writer's format to stay in step.
    bytes.resize(10);
    DoubleToMacExtended(real, bytes.data());
  } else {
    bytes.resize(sizeof real);
    std::memcpy(bytes.data(), &real, sizeof real);
    if (format == kRealBigEndianDouble) std::reverse(bytes.begin(), bytes.end());
  }
  PutBlobBytes(call, 2, bytes, 3, 4, 4);
}

void CmdGetRealFromBlob(CommandCall& call) {
  SetOK(false);
  int32_t format = 0;
  OptionalLong(call, 2, 0, &format);
  Bytes bytes;
  double real = 0;
  if (GetBlobBytes(call, 1, format == kRealExtended ? 10 : int32_t(sizeof real), 3, bytes)) {
    if (format == kRealExtended) {
      MacExtendedToDouble(bytes.data(), &real);
    } else {
      if (format == kRealBigEndianDouble) std::reverse(bytes.begin(), bytes.end());
      std::memcpy(&real, bytes.data(), sizeof real);
    }
  }
  // The tag already in the result decides its type: where a long is expected the real is
  // truncated, otherwise it is returned whole. A failed read yields 0 either way.
  if (call.result && call.result->tag == kLangLong) SetResultLong(call, TruncateRealToLong(real));
  else SetResultReal(call, real);
}

// ---- Texts ----------------------------------------------------------------------------------------

Bytes TextBytes(const CommandCall& call, int16_t n) {
  Bytes out;
  // The text handle belongs to this function, which disposes it after copying. A null handle gives
  // no bytes.
  if (TbHandle text = GetParamTextHandle(call, n)) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*text);
    out.assign(bytes, bytes + TbGetHandleSize(text));
    DisposeMemHandle(text);
  }
  return out;
}

void CmdPutTextInBlob(CommandCall& call) {
  SetOK(false);
  int32_t format = kTextZeroEnded;
  // A star in third place means append, not a format, and the text is then written zero-ended.
  if (!(call.paramCount >= 3 && IsStarParameter(call, 3))) OptionalLong(call, 3, kTextZeroEnded, &format);
  Bytes text = TextBytes(call, 1);
  switch (format) {
    case kTextZeroEnded: text.push_back(0); break;
    case kTextLengthByte:
      // A length byte can't count beyond 255, so the text is cut before the length is taken: 300
      // characters become the byte 255 and 255 characters.
      if (text.size() > 255) text.resize(255);
      text.insert(text.begin(), uint8_t(text.size()));
      break;
    case kTextLengthWord: {
      if (text.size() > 0xFFFF) text.resize(0xFFFF);
      const uint16_t length = uint16_t(text.size());
      // The length word is high byte first on every host, as CmdGetTextFromBlob expects: 300
      // characters are preceded by 01 2C.
      text.insert(text.begin(), {uint8_t(length >> 8), uint8_t(length)});
      break;
    }
    default: break;
  }
  PutBlobBytes(call, 2, text, 3, 4, 4);
}

void CmdGetTextFromBlob(CommandCall& call) {
  SetOK(false);
  Bytes blob;
  GetBlobParameterBytes(call, 1, blob);
  int32_t format = kTextZeroEnded;
  OptionalLong(call, 2, kTextZeroEnded, &format);
  int32_t offset = 0;
  const bool hasOffset = call.paramCount >= 3 && GetVariableParamLong(call, 3, &offset);
  const int64_t size = int64_t(blob.size());
  Bytes text;
  // An offset outside the blob isn't reported here, unlike in GetBlobBytes: the result is an empty
  // text, OK stays false and the offset variable keeps its value.
  if (offset >= 0 && offset < size) {
    int64_t start = offset;
    int64_t length = 0;
    int64_t skipped = 0;  // the terminating 0 of the zero-ended form
    bool known = true;
    switch (format) {
      case kTextZeroEnded: {
        // Without a terminating 0 the text runs to the end of the blob and nothing is skipped. In
        // 'a' 'b' 0 'c' 'd' a read at 0 gives "ab" and moves the offset to 3; the next gives "cd"
        // and moves it to 5.
        const auto zero = std::find(blob.begin() + start, blob.end(), uint8_t(0));
        length = zero - (blob.begin() + start);
        skipped = zero != blob.end() ? 1 : 0;
        break;
      }
      case kTextLengthByte:
        length = blob[size_t(start)];
        start += 1;
        break;
      case kTextLengthWord:
        // With a single byte left there is no whole length word: length stays 0 and start is held
        // at the blob's end, so the copy below stays in range.
        if (start + 2 <= size) length = (int64_t(blob[size_t(start)]) << 8) | blob[size_t(start) + 1];
        start = std::min<int64_t>(start + 2, size);
        break;
      case kTextAlone: {
        int32_t wanted = 0;
        // Parameter 4 gives the number of characters; without it the rest of the blob is taken.
        length = call.paramCount >= 4 && GetVariableParamLong(call, 4, &wanted) ? wanted : size - start;
        break;
      }
      default: known = false; break;
    }
    if (known) {
      // A length from the blob or the caller is cut to the bytes that remain, then held between 0
      // and kTextLimit. A length byte of 200 with 10 bytes left gives 10 characters, and a
      // negative count gives none.
      length = std::clamp<int64_t>(std::min<int64_t>(length, size - start), 0, kTextLimit);
      text.assign(blob.begin() + start, blob.begin() + start + length);
      if (hasOffset) SetVariableParamLong(call, 3, int32_t(start + length + skipped));
      SetOK(true);
    }
  }
  TbHandle h = NewMemHandleQuiet(int32_t(text.size()));
  if (h && !text.empty()) std::memcpy(*h, text.data(), text.size());
  SetResultTextHandle(call, h);
}

// ---- Moving bytes ---------------------------------------------------------------------------------

void CmdCopyBlobBytes(CommandCall& call) {
  SetOK(false);
  Bytes source;
  Bytes target;
  // Both blobs are separate copies, so copying within one variable works even when the two ranges
  // overlap.
  GetBlobParameterBytes(call, 1, source);
  GetBlobParameterBytes(call, 2, target);
  const int64_t from = GetParamLong(call, 3);
  const int64_t to = GetParamLong(call, 4);
  const int64_t count = GetParamLong(call, 5);
  // The source range must lie wholly inside the blob, while the target may grow. Bad arguments end
  // quietly with OK false; only the size test, placed last, reports.
  if (count <= 0 || from < 0 || to < 0 || from + count > int64_t(source.size()) || !BlobSizeFits(to + count)) return;
  // A target of 4 bytes receiving 3 bytes at 6 grows to 9, with bytes 4 and 5 zero. A longer
  // target keeps its length.
  if (to + count > int64_t(target.size())) target.resize(size_t(to + count), 0);
  std::copy(source.begin() + from, source.begin() + from + count, target.begin() + to);
  if (StoreBlobResult(call, 2, target)) SetOK(true);
}

void CmdInsertBlobBytes(CommandCall& call) {
  SetOK(false);
  Bytes blob;
  GetBlobParameterBytes(call, 1, blob);
  const int64_t offset = GetParamLong(call, 2);
  const int64_t count = GetParamLong(call, 3);
  int32_t filler = 0;
  OptionalLong(call, 4, 0, &filler);
  const int64_t size = int64_t(blob.size());
  // The new size is size + count inside the blob, but offset + count from its end on, where the
  // gap counts as well.
  if (count <= 0 || offset < 0 || !BlobSizeFits(offset < size ? size + count : offset + count)) return;
  const int64_t kept = std::min(size, offset);
  Bytes grown(blob.begin(), blob.begin() + kept);
  // Resizing to offset + count fills both the gap and the inserted bytes with the filler's low
  // byte. With 5 bytes, offset 2 and count 3, two are kept, three filled and the last three
  // follow, 8 in all. At offset 7, bytes 5 to 9 are filler and nothing follows.
  grown.resize(size_t(offset + count), uint8_t(filler));
  grown.insert(grown.end(), blob.begin() + kept, blob.end());
  if (StoreBlobResult(call, 1, grown)) SetOK(true);
}

void CmdRemoveBlobBytes(CommandCall& call) {
  SetOK(false);
  Bytes blob;
  GetBlobParameterBytes(call, 1, blob);
  const int64_t offset = GetParamLong(call, 2);
  int64_t count = GetParamLong(call, 3);
  const int64_t size = int64_t(blob.size());
  // An offset equal to the size is accepted: nothing is removed, the blob is stored again and OK
  // becomes true.
  if (count <= 0 || offset < 0 || offset > size) return;
  // A count running past the end is trimmed: 10 bytes, offset 8 and count 5 remove 2.
  count = std::min(count, size - offset);
  blob.erase(blob.begin() + offset, blob.begin() + offset + count);
  if (StoreBlobResult(call, 1, blob)) SetOK(true);
}

// Leaves OK as it was. A parameter holding no blob measures 0.
void CmdGetBlobLength(CommandCall& call) {
  Bytes blob;
  GetBlobParameterBytes(call, 1, blob);
  SetResultLong(call, int32_t(blob.size()));
}

void CmdSetBlobLength(CommandCall& call) {
  SetOK(false);
  Bytes blob;
  GetBlobParameterBytes(call, 1, blob);
  const int64_t length = GetParamLong(call, 2);
  int32_t filler = 0;
  const bool filled = OptionalLong(call, 3, 0, &filler);
  if (length < 0 || !BlobSizeFits(length)) {
    // BlobSizeFits isn't reached for a negative length, so that case is reported here, once and
    // with its own code.
    if (length < 0) ReportError(kMessageBlobMemory, kTbParamErr);
    return;
  }
  // The filler reaches only bytes added at the end; a shorter length just drops the tail.
  blob.resize(size_t(length), filled ? uint8_t(filler) : 0);
  if (StoreBlobResult(call, 1, blob)) SetOK(true);
}

// ---- Documents ------------------------------------------------------------------------------------

void CmdReadFileIntoBlob(CommandCall& call) {
  SetOK(false);
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  TbFileSpec spec{};
  const std::string path = NativePathOfText(name);
  // An empty path becomes "file not found" without a call, and so ends in the same report as other
  // file errors.
  TbOSErr error = path.empty() ? kTbFnfErr : TbPathToFileSpec(path.c_str(), &spec);
  Bytes bytes;
  if (error == 0) error = ReadDocumentBytes(spec, &bytes);
  if (error != 0) {
    ReportFileError(kMessageRead, error, name);
    return;
  }
  // The variable is touched only after the whole document was read, so a failed read keeps the old
  // blob.
  if (StoreBlobResult(call, 2, bytes)) SetOK(true);
}

void CmdWriteBlobToFile(CommandCall& call) {
  SetOK(false);
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  Bytes blob;
  GetBlobParameterBytes(call, 2, blob);
  TbFileSpec spec{};
  const std::string path = NativePathOfText(name);
  TbOSErr error = path.empty() ? kTbFnfErr : TbPathToFileSpec(path.c_str(), &spec);
  // "File not found" doesn't stop a write, since the document need not exist yet. The same code
  // from an empty path does, as there is no place to write to.
  if (error == 0 || (error == kTbFnfErr && !path.empty())) error = WriteDocumentBytes(spec, blob, kBlobDocument);
  if (error != 0) {
    ReportFileError(kMessageWrite, error, name);
    return;
  }
  SetOK(true);
}

}  // namespace

void RegisterBlobCommands() {
  RegisterCommandRoutine(kCmdReadFileIntoBlob, CmdReadFileIntoBlob);
  RegisterCommandRoutine(kCmdWriteBlobToFile, CmdWriteBlobToFile);
  RegisterCommandRoutine(kCmdPutInteger16, CmdPutInteger16InBlob);
  RegisterCommandRoutine(kCmdGetInteger16, CmdGetInteger16FromBlob);
  RegisterCommandRoutine(kCmdPutInteger32, CmdPutInteger32InBlob);
  RegisterCommandRoutine(kCmdGetInteger32, CmdGetInteger32FromBlob);
  RegisterCommandRoutine(kCmdPutReal, CmdPutRealInBlob);
  RegisterCommandRoutine(kCmdGetReal, CmdGetRealFromBlob);
  RegisterCommandRoutine(kCmdPutText, CmdPutTextInBlob);
  RegisterCommandRoutine(kCmdGetText, CmdGetTextFromBlob);
  RegisterCommandRoutine(kCmdCopyBlobBytes, CmdCopyBlobBytes);
  RegisterCommandRoutine(kCmdInsertBlobBytes, CmdInsertBlobBytes);
  RegisterCommandRoutine(kCmdRemoveBlobBytes, CmdRemoveBlobBytes);
  RegisterCommandRoutine(kCmdGetBlobLength, CmdGetBlobLength);
  RegisterCommandRoutine(kCmdSetBlobLength, CmdSetBlobLength);
}

// DocumentCommands: an open document is known to the method by its file reference carried in a
// time value. The variables document is big-endian whatever the host: every entry is a 2-byte header
// (the value's type) and its data; lengths read back are bounded by what remains of the document
// before anything is allocated for them.
#include "language/commands/DocumentCommands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/FileTypes.h"
#include "language/core/RuntimeErrors.h"
#include "platform/host/HostFiles.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/RealHelpers.h"

namespace {

enum : int16_t {
  kCmdLoadVariablesDocument = 74,
  kCmdSaveVariablesDocument = 75,
  kCmdDeleteDocument = 159,
  kCmdOpenDocument = 264,
  kCmdAppendDocument = 265,
  kCmdCreateDocument = 266,
  kCmdMapFileType = 366,
};

// Messages of the failure list.
enum : int16_t {
  kMessageVariablesCreate = 28,
  kMessageVariablesWrite = 29,
  kMessageVariablesRead = 30,
  kMessageOpen = 75,
  kMessageCreate = 76,
  kMessageDelete = 110,
};

enum : int16_t {
  kErrorTypeNotFourCharacters = 65,
  kErrorExtensionLength = 66,
};

// kModeChooseOnly picks a document without opening it. kModeDefault stands for no mode given and
// falls to the default case of PermissionOfMode.
enum : int32_t {
  kModeReadWrite = 0,
  kModeWriteOnly = 1,
  kModeReadOnly = 2,
  kModeChooseOnly = 3,
  kModeDefault = -1,
};

// Entry types of the variables document.
enum : uint8_t {
  kEntryReal = 1,
  kEntryText = 2,
  kEntryDate = 4,
  kEntryEnd = 5,
  kEntryBoolean = 6,
  kEntryLong = 9,
  kEntryPicture = 10,
  kEntryTime = 11,
  kEntryFixedString = 24,
  kEntryBlob = 30,
};

constexpr TbTypeCode kAnyType = TbFourCC("@@@@");
constexpr TbTypeCode kTextType = TbFourCC("TEXT");
constexpr TbTypeCode kVariablesType = TbFourCC("VAR1");
constexpr int32_t kTextLimit = 32000;
constexpr int kPictureHeadWords = 5;
constexpr size_t kDescriptionLimit = 31;

// ---- Opening and creating -------------------------------------------------------------------------

int8_t PermissionOfMode(int32_t mode, bool append) {
  // Appending without a listed mode asks for read and write access, while opening or creating
  // without one asks for kTbFsCurPerm. A listed mode wins even for an append.
  switch (mode) {
    case kModeReadWrite: return kTbFsRdWrPerm;
    case kModeWriteOnly: return kTbFsWrPerm;
    case kModeReadOnly: return kTbFsRdPerm;
    default: return append ? kTbFsRdWrPerm : kTbFsCurPerm;
  }
}

bool IsNumber(const LangValue* v) {
  return v && (v->tag == kLangLong || v->tag == kLangReal || v->tag == kLangInteger);
}

bool IsTextValue(const LangValue* v) {
  return v && (v->tag == kLangText || v->tag == kLangShortString || v->tag == kLangFixedString);
}

// A type text of at least three characters names a type (a fourth character of 0 when it has three);
// a shorter one asks for no filtering.
TbTypeCode TypeOfText(const unsigned char* text) {
  // The characters are packed with the first one highest: "TEXT" gives 0x54455854 and "TXT" gives
  // 0x54585400. Characters after the fourth are ignored.
  if (text[0] < 3) return 0;
  uint32_t code = 0;
  for (int i = 1; i <= 4; ++i) code = (code << 8) | (i <= text[0] ? text[i] : 0);
  return code;
}

// Creates the chosen document afresh (a document of that name is replaced).
TbOSErr CreateAfresh(const TbFileSpec& spec, TbTypeCode type) {
  // Creating comes first, and the old document is deleted only when the name proves taken. If that
  // deletion fails its error is returned and nothing new is made.
  TbOSErr error = TbCreateFileSpec(&spec, kProgramCreatorCode, type, 0);
  if (error == kTbDupFNErr) {
    error = TbDeleteFile(&spec);
    if (error == 0) error = TbCreateFileSpec(&spec, kProgramCreatorCode, type, 0);
  }
  return error;
}

// Serves the open, append and create commands, told apart by call.command. It settles mode and
// type, lets the chooser fill the record, then opens the data fork, and the result is the
// reference, or 0 when nothing was opened.
void CmdOpenDocumentFamily(CommandCall& call) {
  const bool append = call.command == kCmdAppendDocument;
  const bool create = call.command == kCmdCreateDocument;
  SetOK(false);
  int16_t reference = 0;
  int32_t mode = kModeDefault;
  const LangValue* second = ParamValueAt(call, 2);
  // The second parameter can hold either a type text or a mode number. Only the open command looks
  // for a mode in a third parameter, and when one is present a number in the second is not read as
  // the mode.
  if (!append && !create && call.paramCount >= 3) GetOptionalParamLong(call, 3, &mode);
  else if (IsNumber(second)) mode = GetParamLong(call, 2);
  TbTypeCode type = create ? kTextType : kAnyType;
  // A type text replaces the default even when it is too short to name a type, so an empty text
  // turns kAnyType or kTextType into 0.
  if (IsTextValue(second)) {
    unsigned char text[256];
    GetParamText(call, 2, text);
    type = TypeOfText(text);
  }
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  DocumentRecord record;
  if (create) {
    ChooseDocumentToSave(name, name, name[0] == 0, type, true, &record, false, nullptr);
    if (record.chosen) {
      const TbOSErr error = CreateAfresh(record.spec, type);
      if (error != 0) {
        ReportErrorWithText(kMessageCreate, error, name);
        // Clearing chosen makes the shared opening step below pass over a document that could not
        // be created.
        record.chosen = 0;
      }
    }
  } else {
    int16_t chosen = ChooseDocumentToOpen(name, type, true, &record, nullptr, false);
    // In choose-only mode a name that leads to no document is not final: name and record are
    // emptied, so nothing of the first attempt remains, and the choice is made once more without a
    // name.
    if (mode == kModeChooseOnly && name[0] != 0 && (chosen == kTbFnfErr || !record.chosen)) {
      name[0] = 0;
      record = DocumentRecord();
      chosen = ChooseDocumentToOpen(name, type, true, &record, nullptr, false);
    }
  }
  if (record.chosen && PendingRuntimeError() == 0) {
    // Nothing is opened in this mode, so OK becomes true while the result stays 0.
    if (mode == kModeChooseOnly) {
      SetOK(true);
    } else {
      const TbOSErr error = TbOpenDataFork(&record.spec, PermissionOfMode(mode, append), &reference);
      if (error != 0) {
        reference = 0;
        ReportErrorWithText(kMessageOpen, error, name);
      } else {
        // An append starts writing after the last byte of the document; the other two commands
        // start at byte 0.
        TbSetFPos(reference, append ? kTbFsFromLEOF : kTbFsFromStart, 0);
        SetOK(true);
      }
    }
  }
  // Reached on every path, so a cancelled choice or a failed open also gives a defined result, the
  // reference 0.
  SetResultDocumentReference(call, reference);
}

void CmdDeleteDocument(CommandCall& call) {
  SetOK(false);
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  const std::string path = NativePathOfText(name);
  // The exact name only: a case twin is another document, and a link goes as itself. A folder is
  // no document and stays.
  struct stat item {};
  // Starting from kTbFnfErr covers both an empty path and an item that lstat cannot find. An item
  // that exists but is a folder, or that cannot be deleted, is reported as kTbFBsyErr.
  TbOSErr error = kTbFnfErr;
  if (!path.empty() && ::lstat(path.c_str(), &item) == 0)
    error = S_ISDIR(item.st_mode) || HostDeleteFile(path) != 0 ? kTbFBsyErr : 0;
  if (error != 0) {
    ReportErrorWithText(kMessageDelete, error, name);
    return;
  }
  SetOK(true);
}

void CmdMapFileType(CommandCall& call) {
  unsigned char type[256];
  unsigned char extension[256];
  GetParamText(call, 1, type);
  if (type[0] != 4) {
    RaiseCommandError(kErrorTypeNotFourCharacters, call);
    return;
  }
  GetParamText(call, 2, extension);
  if (extension[0] < 1 || extension[0] > 3) {
    RaiseCommandError(kErrorExtensionLength, call);
    return;
  }
  unsigned char description[256] = {0};
  if (call.paramCount >= 3) GetParamText(call, 3, description);
  // Only the length byte is lowered: a description of 40 characters is passed on as its first 31.
  description[0] = uint8_t(std::min<size_t>(description[0], kDescriptionLimit));
  // The extension goes to the table with a fixed length of 3, filled up with zero bytes: "c"
  // becomes 3, 'c', 0, 0. The check above keeps the copy within these four bytes.
  unsigned char padded[4] = {3, 0, 0, 0};
  std::memcpy(padded + 1, extension + 1, extension[0]);
  AddFileType(TypeOfText(type), padded, description);
}

// ---- The variables document ---------------------------------------------------------------------

void PutBig(std::vector<uint8_t>& out, uint32_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// A two-byte number comes back signed, so FF FF gives -1. Callers that need an unsigned length
// must cast the result to uint16_t.
int32_t GetBig(const uint8_t* bytes, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 8) | bytes[i];
  if (width == 2) return int16_t(value);
  return int32_t(value);
}

void AppendHandleBytes(std::vector<uint8_t>& out, TbHandle h, int32_t length) {
  if (!h || length <= 0) return;
  // The length is capped at the size of the handle, so the copy cannot run past the block.
  length = std::min(length, TbGetHandleSize(h));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*h);
  out.insert(out.end(), bytes, bytes + length);
}

// The entry of a value: its header and its data.
std::vector<uint8_t> EntryOf(const LangValue& v) {
  // The value's own tag is written as the entry type, so the kEntry numbers must agree with the
  // language's value tags. A tag without a case below yields a header with no data, which loading
  // can step over.
  std::vector<uint8_t> out = {v.tag, v.marker};
  switch (v.tag) {
    case kEntryReal: {
      uint8_t extended[10];
      DoubleToMacExtended(v.real, extended);
      out.insert(out.end(), extended, extended + 10);
      break;
    }
    case kEntryText: {
      // The length field has two bytes, so the length is held to 0xFFFF: a text of 70000 bytes is
      // stored as its first 65535. A text without a handle is stored with length 0.
      const int32_t length = std::clamp<int32_t>(v.text.handle ? v.text.length : 0, 0, 0xFFFF);
      PutBig(out, uint32_t(length), 2);
      AppendHandleBytes(out, v.text.handle, length);
      break;
    }
    case kEntryDate:
      // Day, month and year are written in this order, and LoadEntry picks them up at offsets 0, 2
      // and 4.
      PutBig(out, uint16_t(v.date.day), 2);
      PutBig(out, uint16_t(v.date.month), 2);
      PutBig(out, uint16_t(v.date.year), 2);
      break;
    // The second byte is padding, which makes the data two bytes long; loading reads both and uses
    // the first.
    case kEntryBoolean: out.insert(out.end(), {v.boolean, 0}); break;
    case kEntryLong:
    case kEntryTime: PutBig(out, uint32_t(v.longValue), 4); break;
    case kEntryPicture:
    case kEntryBlob: {
      const int32_t size = v.sized.handle ? TbGetHandleSize(v.sized.handle) : 0;
      PutBig(out, uint32_t(size), 4);
      const size_t start = out.size();
      AppendHandleBytes(out, v.sized.handle, size);
      // The first five words of a picture are numbers in host order in memory, so they are turned
      // to big-endian here, and the rest is copied unchanged. On a little-endian host the word
      // 0x0102 lies as 02 01 and is written as 01 02. A picture shorter than ten bytes has only
      // its complete words turned.
      if (v.tag == kEntryPicture) {
        for (size_t i = start; i + 1 < std::min(out.size(), start + 2 * kPictureHeadWords); i += 2) {
          int16_t word = 0;
          std::memcpy(&word, &out[i], 2);
          out[i] = uint8_t(uint16_t(word) >> 8);
          out[i + 1] = uint8_t(word);
        }
      }
      break;
    }
    case kEntryFixedString:
      // The capacity is followed by the length byte and the full capacity of characters, used or
      // not: a string of capacity 20 takes 2 + 21 bytes after its header.
      PutBig(out, uint16_t(v.fixed.capacity), 2);
      out.insert(out.end(), v.fixed.string, v.fixed.string + std::clamp<int>(v.fixed.capacity, 0, 255) + 1);
      break;
    default: break;
  }
  return out;
}

bool WriteAll(int16_t reference, const std::vector<uint8_t>& bytes, TbOSErr* error) {
  int32_t count = int32_t(bytes.size());
  *error = TbFSWrite(reference, &count, bytes.data());
  return *error == 0;
}

// Writes one entry for each variable parameter from the second on, then an end entry. The document
// is replaced before the first variable is fetched, so its former contents are gone even if a
// later step fails.
void CmdSaveVariablesDocument(CommandCall& call) {
  SetOK(false);
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  DocumentRecord record;
  ChooseDocumentToSave(name, name, name[0] == 0, kVariablesType, true, &record, false, nullptr);
  // No choice leaves OK false and shows no message.
  if (!record.chosen) return;
  int16_t reference = 0;
  TbOSErr error = CreateAfresh(record.spec, kVariablesType);
  if (error == 0) error = TbOpenDataFork(&record.spec, kTbFsRdWrPerm, &reference);
  if (error != 0) {
    ReportErrorWithText(kMessageVariablesCreate, error, name);
    return;
  }
  TbSetFPos(reference, kTbFsFromStart, 0);
  for (int16_t n = 2; n <= call.paramCount && PendingRuntimeError() == 0; ++n) {
    SetOK(true);
    ValueReference* block = FetchVariableParameter(call, n);
    if (!block) break;
    CommandProcessState& state = CommandState();
    const bool written = WriteAll(reference, EntryOf(state.fetchedValue), &error);
    // A value fetched with an element number other than -1 is disposed here, unless it is an
    // array; other values are left alone. The shared slot is then emptied in either case, so that
    // it keeps no handle of a value already dealt with.
    if (block->element != -1 && !IsLangArrayType(state.fetchedValue.tag)) DisposeValue(state.fetchedValue);
    state.fetchedValue = LangValue();
    if (!written) {
      ReportErrorWithText(kMessageVariablesWrite, error, name);
      SetOK(false);
    }
  }
  // The end entry is written even when the loop stopped early, because loading relies on it to
  // stop without an error.
  WriteAll(reference, {kEntryEnd, 0}, &error);
  TbCloseFile(reference);
  TbFlushVolume(kTbVolumeRefNum);
}

// Reads the data of entries from the open document, never past its end.
class EntryReader {
 public:
  // The reader borrows the reference: it moves the file position but never closes the file, which
  // stays with the command.
  explicit EntryReader(int16_t reference) : fReference(reference) {}

  bool Read(int32_t count, std::vector<uint8_t>& out) {
    int32_t position = 0;
    int32_t end = 0;
    if (TbGetFPos(fReference, &position) != 0 || TbGetEOF(fReference, &end) != 0) return Fail(kTbIoErr);
    // With the position at 10 and the end at 30, a count of 25 exceeds the remaining 20 and fails
    // with kTbEofErr before the buffer grows. Negative counts, which a damaged four-byte length
    // can give, fail here too.
    if (count < 0 || count > end - position) return Fail(kTbEofErr);
    out.resize(size_t(count));
    if (count == 0) return true;
    int32_t read = count;
    const TbOSErr error = TbFSRead(fReference, &read, out.data());
    // Success is judged by the bytes delivered, so an error code that comes with a complete read
    // is ignored, and a short read without a code becomes kTbEofErr.
    if (read != count) return Fail(error != 0 ? error : kTbEofErr);
    return true;
  }
  bool ReadBig(int width, int32_t* value) {
    std::vector<uint8_t> bytes;
    if (!Read(width, bytes)) return false;
    *value = GetBig(bytes.data(), width);
    return true;
  }
  TbOSErr error() const { return fError; }

 private:
  // Keeps the code for error() and returns false, so that a failing read can leave in one
  // statement and the command can report the cause later.
  bool Fail(TbOSErr error) {
    fError = error;
    return false;
  }
  int16_t fReference;
  TbOSErr fError = 0;
};

// The new handle belongs to the caller; it is null when memory could not be had.
TbHandle HandleOfBytes(const std::vector<uint8_t>& bytes) {
  TbHandle h = NewMemHandleQuiet(int32_t(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

bool IsEntryType(uint8_t type) {
  switch (type) {
    case kEntryReal:
    case kEntryText:
    case kEntryDate:
    case kEntryBoolean:
    case kEntryLong:
    case kEntryPicture:
    case kEntryTime:
    case kEntryFixedString:
    case kEntryBlob: return true;
    default: return false;
  }
}

// Reads the data of one entry into parameter n.
bool LoadEntry(CommandCall& call, int16_t n, uint8_t type, EntryReader& in) {
  std::vector<uint8_t> data;
  int32_t length = 0;
  switch (type) {
    case kEntryReal: {
      if (!in.Read(10, data)) return false;
      double value = 0;
      MacExtendedToDouble(data.data(), &value);
      SetParameterReal(call, n, value);
      return true;
    }
    case kEntryText: {
      // The cast undoes the sign of the two-byte number: a length of 40000 is read as -25536 and
      // becomes 40000 again.
      if (!in.ReadBig(2, &length) || !in.Read(uint16_t(length), data)) return false;
      // The cut to kTextLimit comes after the whole data is read, so the file position already
      // stands at the next header.
      if (data.size() > size_t(kTextLimit)) data.resize(kTextLimit);
      TbHandle text = HandleOfBytes(data);
      SetParameterTextHandle(call, n, text);
      if (text) DisposeMemHandle(text);
      return true;
    }
    case kEntryDate:
      if (!in.Read(6, data)) return false;
      SetParameterDate(call, n, int16_t(GetBig(&data[0], 2)), int16_t(GetBig(&data[2], 2)),
                       int16_t(GetBig(&data[4], 2)));
      return true;
    case kEntryBoolean:
      if (!in.Read(2, data)) return false;
      // Any nonzero byte counts as true and is stored as 1.
      SetParameterBoolean(call, n, data[0] ? 1 : 0);
      return true;
    case kEntryLong:
    case kEntryTime:
      if (!in.ReadBig(4, &length)) return false;
      if (type == kEntryLong) SetParameterLong(call, n, length);
      else SetParameterTime(call, n, length);
      return true;
    case kEntryPicture:
    case kEntryBlob: {
      if (!in.ReadBig(4, &length) || !in.Read(length, data)) return false;
      if (type == kEntryPicture) {
        // Undoes the swap made in EntryOf: the five leading words go from big-endian to host order
        // before the handle is made from the data.
        for (size_t i = 0; i + 1 < std::min<size_t>(data.size(), 2 * kPictureHeadWords); i += 2) {
          const int16_t word = int16_t(GetBig(&data[i], 2));
          std::memcpy(&data[i], &word, 2);
        }
      }
      TbHandle h = HandleOfBytes(data);
      // Without memory the parameter is left as it was and loading goes on, since the data has
      // already been consumed.
      if (!h) return true;
      // Unlike the text handle above, h is not disposed here after it has been handed over.
      if (type == kEntryPicture) SetParameterPicture(call, n, h);
      else SetParameterBlob(call, n, h);
      return true;
    }
    case kEntryFixedString: {
      // One byte more than the capacity is read for the length byte, so data[0] exists even when
      // the capacity is 0.
      if (!in.ReadBig(2, &length) || !in.Read(uint16_t(length) + 1, data)) return false;
      LangValue value;
      value.tag = kLangFixedString;
      value.fixed.capacity = int16_t(std::clamp(length, 1, 255));
      // The length byte from the file is not taken at its word: with capacity 10 and a length byte
      // of 40, the smallest of 40, 10 and 10 is used.
      const size_t count = std::min<size_t>({data[0], size_t(value.fixed.capacity), data.size() - 1});
      value.fixed.string[0] = uint8_t(count);
      std::memcpy(value.fixed.string + 1, data.data() + 1, count);
      StoreValueInParameterVariable(call, n, value);
      return true;
    }
    default: return true;
  }
}

// Fills the parameters from the second on with the entries in file order, and the type of each
// entry decides what the variable receives. Variables loaded before a failure keep their new
// values.
void CmdLoadVariablesDocument(CommandCall& call) {
  SetOK(false);
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  DocumentRecord record;
  const int16_t chosen = ChooseDocumentToOpen(name, kVariablesType, true, &record, nullptr, false);
  if (!record.chosen) {
    // A missing document or a cancelled choice shows no message; OK being false is the only sign.
    if (chosen != 0 && chosen != kTbFnfErr && chosen != kNoChoiceResult) ReportErrorWithText(kMessageVariablesRead, chosen, name);
    return;
  }
  int16_t reference = 0;
  const TbOSErr error = TbOpenDataFork(&record.spec, kTbFsRdPerm, &reference);
  if (error != 0) {
    if (error != kTbFnfErr) ReportErrorWithText(kMessageVariablesRead, error, name);
    return;
  }
  SetOK(true);
  TbSetFPos(reference, kTbFsFromStart, 0);
  EntryReader in(reference);
  int16_t n = 2;
  while (n <= call.paramCount && PendingRuntimeError() == 0) {
    std::vector<uint8_t> header;
    // A document that stops without an end entry, while parameters are still waiting, fails here
    // with kTbEofErr and sets OK to false.
    if (!in.Read(2, header)) {
      ReportErrorWithText(kMessageVariablesRead, in.error(), name);
      SetOK(false);
      break;
    }
    // The end entry finishes the load normally: OK stays true and the remaining parameters are not
    // touched.
    if (header[0] == kEntryEnd) break;
    // An unlisted type is taken as a bare header, so the next two bytes are read as a header and n
    // still waits for its value. Every pass consumes two bytes, so the loop ends at the end of the
    // file at the latest.
    if (!IsEntryType(header[0])) continue;
    if (!LoadEntry(call, n, header[0], in)) {
      ReportErrorWithText(kMessageVariablesRead, in.error(), name);
      SetOK(false);
      break;
    }
    ++n;
  }
  TbCloseFile(reference);
}

}  // namespace

void RegisterDocumentCommands() {
  // The numbers must match the command numbers in compiled methods; three of them share one
  // routine, which looks at call.command.
  RegisterCommandRoutine(kCmdLoadVariablesDocument, CmdLoadVariablesDocument);
  RegisterCommandRoutine(kCmdSaveVariablesDocument, CmdSaveVariablesDocument);
  RegisterCommandRoutine(kCmdDeleteDocument, CmdDeleteDocument);
  RegisterCommandRoutine(kCmdOpenDocument, CmdOpenDocumentFamily);
  RegisterCommandRoutine(kCmdAppendDocument, CmdOpenDocumentFamily);
  RegisterCommandRoutine(kCmdCreateDocument, CmdOpenDocumentFamily);
  RegisterCommandRoutine(kCmdMapFileType, CmdMapFileType);
}

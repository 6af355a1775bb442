// ResourceCommands: each command works on one choice of file, made at its start and undone at its
// end (ResourceFileChoice): a [file] parameter that names a resource file a method opened makes it
// the only file searched; without one the last file a method opened heads the chain, else the
// chain stays as it is. Writing always goes into the current file. Every offset and count read
// from a string list is bounded by the list's size.
#include "language/commands/ResourceCommands.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/LanguageCommandsState.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdCreateResourceFile = 496,
  kCmdOpenResourceFile = 497,
  kCmdCloseResourceFile = 498,
  kCmdListResourceTypes = 499,
  kCmdListResources = 500,
  kCmdDeleteResource = 501,
  kCmdReadPictureResource = 502,
  kCmdWritePictureResource = 503,
  kCmdReadTextResource = 504,
  kCmdWriteTextResource = 505,
  kCmdReadStringResource = 506,
  kCmdWriteStringResource = 507,
  kCmdReadResourceData = 508,
  kCmdWriteResourceData = 509,
  kCmdReadStringListItem = 510,
  kCmdStringListToTextArray = 511,
  kCmdTextArrayToStringList = 512,
  kCmdReadResourceName = 513,
  kCmdWriteResourceName = 514,
  kCmdReadResourceAttributes = 515,
  kCmdWriteResourceAttributes = 516,
  kCmdReadIconResourceAsPicture = 517,
};

enum : int16_t {
  kMessageResourceFileRead = 75,
  kMessageResourceFileCreate = 76,
  kMessageDelete = 44,
  kMessagePictureMemory = 111,
  kMessageWrite = 112,
  kMessageBlobMemory = 113,
};

// The type of the picture resources, which the two picture commands for stored resources share.
constexpr TbTypeCode kPictType = TbFourCC("PICT");
constexpr TbTypeCode kOpenFilter = TbFourCC("@@@@");
constexpr TbTypeCode kNewFileType = TbFourCC("res ");
// Keeps the number of items within the signed 16-bit count at the head of a string list, whose
// largest value is 32767.
constexpr int32_t kListLimit = 32000;
// One of the three errors after which opening for writing is tried again for reading only.
constexpr TbOSErr kAccessDenied = -5000;

using Bytes = std::vector<uint8_t>;

// The resource files methods opened, in opening order.
std::vector<LanguageResourceFile>& LanguageFiles() { return CurrentLanguageCommandsState().resourceFiles; }

// Makes the file the [file] parameter names current, when a method opened it: true, the command
// then looks in that file only; else the chain of the files methods opened.
bool SelectResourceFile(const CommandCall& call, int16_t fileParam) {
  // A reference that no method opened is not an error: it falls through to the default chain, and
  // the command then searches as if the parameter had been left out.
  if (call.paramCount >= fileParam && fileParam > 0) {
    const int16_t reference = int16_t(GetParamLong(call, fileParam));
    for (const LanguageResourceFile& f : LanguageFiles())
      if (f.reference == reference) {
        TbUseResFile(reference);
        return true;
      }
  }
  UseDefaultResourceChain();
  return false;
}

// The file the command works on, chosen from its [file] parameter; the saved file comes back at
// the end, on every road.
class ResourceFileChoice {
 public:
  // Building the object changes the current resource file for the whole process, so keep it in a
  // local whose scope covers each resource call that depends on it. The early returns of the
  // commands rely on the destructor to put the file back.
  ResourceFileChoice(const CommandCall& call, int16_t fileParam)
      : fSaved(TbCurResFile()), fThisFileOnly(SelectResourceFile(call, fileParam)) {}
  ~ResourceFileChoice() { TbUseResFile(fSaved); }
  // A copy would restore the saved file a second time, at a moment when another choice may be in
  // force.
  ResourceFileChoice(const ResourceFileChoice&) = delete;
  ResourceFileChoice& operator=(const ResourceFileChoice&) = delete;

  // The calls with a 1 in their name look in the current file alone; the others start at the
  // current file and go on down the chain. The lookups below make the same distinction, so a count
  // and the indexes used with it must come from the same choice.
  TbHandle Get(TbTypeCode type, int16_t id) const { return fThisFileOnly ? TbGet1Resource(type, id) : TbGetResource(type, id); }
  int16_t Count(TbTypeCode type) const { return fThisFileOnly ? TbCount1Resources(type) : TbCountResources(type); }
  TbHandle GetIndexed(TbTypeCode type, int16_t i) const {
    return fThisFileOnly ? TbGet1IndResource(type, i) : TbGetIndResource(type, i);
  }
  int16_t CountTypes() const { return fThisFileOnly ? TbCount1Types() : TbCountTypes(); }
  void GetIndexedType(TbTypeCode* type, int16_t i) const {
    if (fThisFileOnly) TbGet1IndType(type, i);
    else TbGetIndType(type, i);
  }

 private:
  // Must stay declared before fThisFileOnly. Members are initialised in the order of declaration,
  // and SelectResourceFile changes the current file, so the other order would save the new file
  // instead of the old one.
  int16_t fSaved;
  bool fThisFileOnly;
};

// An id parameter; false outside -32768..32767.
bool IdParam(const CommandCall& call, int16_t n, int16_t* id) {
  // A real is tested before it is narrowed: 40000 is refused instead of wrapping to -25536. A
  // fraction within the range is cut towards zero, so 12.7 becomes 12. On false the id is left
  // unset, and callers must not use it.
  const LangValue* v = ParamValueAt(call, n);
  const double value = v && v->tag == kLangReal ? v->real : double(GetParamLong(call, n));
  if (value < -32768.0 || value > 32767.0) return false;
  *id = int16_t(value);
  return true;
}

// Copies the contents, so the result stays valid when the handle moves or is disposed of. A null
// handle, an unloaded one and one of size zero all give an empty vector; a caller that must tell
// missing from empty has to test the handle itself.
Bytes BytesOf(TbHandle h) {
  if (!h || !*h) return {};
  return Bytes(*h, *h + TbGetHandleSize(h));
}

// Builds a length-prefixed text and cuts it at 255 characters, the most its length byte can hold.
// The output therefore needs room for 256 bytes.
void PText(const uint8_t* bytes, size_t length, unsigned char* out) {
  out[0] = uint8_t(std::min<size_t>(length, 255));
  std::memcpy(out + 1, bytes, out[0]);
}

// Writes the bytes as the resource of the current file (replacing or adding it); 0 or the error,
// which is reported.
TbOSErr WriteResource(TbTypeCode type, int16_t id, const Bytes& bytes) {
  // Only the current file is searched here. A resource of the same type and id further down the
  // chain is left alone, and a new one is added in front of it.
  TbHandle h = TbGet1Resource(type, id);
  TbOSErr error = 0;
  if (h) {
    // The existing handle is resized in place, which keeps the resource's name and attributes. Its
    // block may move, so the bytes are copied through the handle only afterwards.
    TbSetHandleSize(h, int32_t(bytes.size()));
    error = TbMemError();
  } else {
    h = TbNewHandle(int32_t(bytes.size()));
    error = h ? 0 : TbMemError();
    if (h) {
      TbAddResource(h, type, id, reinterpret_cast<const unsigned char*>(""));
      error = TbResError();
      // Once added, the handle belongs to the resource file and must not be disposed of here; only
      // a failed addition leaves it to this function.
      if (error != 0) TbDisposeHandle(h);
    }
  }
  if (error == 0 && h) {
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    // The resource is marked as changed before it is written, because writing acts only on marked
    // resources. The error is read after each of the two calls, since the next call would replace
    // it.
    TbChangedResource(h);
    error = TbResError();
    if (error == 0) TbWriteResource(h);
    if (error == 0) error = TbResError();
  }
  if (error != 0) ReportError(kMessageWrite, error);
  return error;
}

// ---- Resource files -------------------------------------------------------------------------------

void OpenResourceFamily(CommandCall& call, bool create) {
  // Serves both creating and opening: creating makes an empty file and then goes through the same
  // opening steps. OK becomes true only once the file is open, and the result is its reference, or
  // 0 after a cancelled choice or an error.
  SetOK(false);
  // Opening a resource file makes it the current one, so the earlier file is kept here and
  // restored before returning. The new file is reached later through the list of files methods
  // opened.
  const int16_t saved = TbCurResFile();
  unsigned char name[256];
  GetDocumentNameParam(call, 1, name);
  TbTypeCode type = create ? kNewFileType : kOpenFilter;
  if (call.paramCount >= 2) {
    unsigned char text[256];
    GetParamText(call, 2, text);
    if (text[0] > 0) {
      type = 0;
      // Packs up to four characters with the first in the highest byte and fills the missing ones
      // with zeros: "AB" becomes 0x41420000. An empty parameter keeps the default type chosen
      // above.
      for (int i = 1; i <= 4; ++i) type = (type << 8) | (i <= text[0] ? text[i] : 0);
    }
  }
  DocumentRecord record;
  if (create) ChooseDocumentToSave(name, name, name[0] == 0, type, false, &record, false, nullptr);
  else ChooseDocumentToOpen(name, type, false, &record, nullptr, false);
  int16_t reference = 0;
  if (record.chosen) {
    TbOSErr error = 0;
    if (create) {
      TbCreateResFileSpec(&record.spec, kProgramCreatorCode, type, 0);
      error = TbResError();
      // A file already there is deleted and created afresh, so creating over an existing name
      // discards its contents. Any other error ends the command with a report.
      if (error == kTbDupFNErr) {
        TbDeleteFile(&record.spec);
        TbCreateResFileSpec(&record.spec, kProgramCreatorCode, type, 0);
        error = TbResError();
      }
      if (error != 0) ReportErrorWithText(kMessageResourceFileCreate, error, name);
    }
    if (error == 0) {
      int16_t already = -1;
      // Has to be asked before the opening below, after which the file would be found open in any
      // case. The answer decides in CloseFile whether the file may be closed.
      const bool openBefore = TbFindOpenResFile(&record.spec, &already);
      // Keeps the opening from loading resource data. The setting is global, so it is turned on
      // again before either outcome is handled; left off, later reads could get handles without
      // contents.
      TbSetResLoad(false);
      reference = TbOpenResFileSpec(&record.spec, kTbFsRdWrPerm);
      error = reference < 0 ? TbResError() : 0;
      // When writing is not permitted the file is opened for reading only and the command still
      // succeeds; later writes into it can then fail. Errors of other kinds are not retried.
      if (reference < 0 && (error == kAccessDenied || error == kTbWrPermErr || error == kTbPermErr)) {
        reference = TbOpenResFileSpec(&record.spec, kTbFsRdPerm);
        error = reference < 0 ? TbResError() : 0;
      }
      TbSetResLoad(true);
      if (reference < 0) {
        reference = 0;
        ReportErrorWithText(kMessageResourceFileRead, error, name);
      } else {
        auto& files = LanguageFiles();
        // Opening the same file again can return the reference already listed. Keeping the first
        // entry matters: the second time openBefore is true because of the method's own earlier
        // opening, and storing that would keep the file from ever being closed.
        if (std::none_of(files.begin(), files.end(), [&](const LanguageResourceFile& f) { return f.reference == reference; }))
          files.push_back({reference, openBefore});
        SetOK(true);
      }
    }
  }
  TbUseResFile(saved);
  SetResultDocumentReference(call, reference);
}

void CmdCreateResourceFile(CommandCall& call) { OpenResourceFamily(call, true); }
void CmdOpenResourceFile(CommandCall& call) { OpenResourceFamily(call, false); }

void CloseFile(const LanguageResourceFile& file) {
  // Changes are written even for a file that was open before and stays open.
  TbUpdateResFile(file.reference);
  if (!file.openBefore) TbCloseResFile(file.reference);
}

void CmdCloseResourceFile(CommandCall& call) {
  const int16_t reference = int16_t(GetParamLong(call, 1));
  auto& files = LanguageFiles();
  auto found = std::find_if(files.begin(), files.end(), [&](const LanguageResourceFile& f) { return f.reference == reference; });
  // Only files in the list can be closed this way, so a reference to one of the database's own
  // files that no method opened does nothing.
  if (found == files.end()) return;
  // Copied first, because erasing invalidates the iterator and the entry it points to.
  const LanguageResourceFile file = *found;
  files.erase(found);
  const int16_t saved = TbCurResFile();
  CloseFile(file);
  // The earlier file is made current again unless it is the one just closed, whose reference is no
  // longer valid. If it was open before, CloseFile left it open and it can be current again.
  if (saved != file.reference || file.openBefore) TbUseResFile(saved);
}

// ---- Listing and deleting -------------------------------------------------------------------------

void CmdListResourceTypes(CommandCall& call) {
  ResourceFileChoice choice(call, 2);
  const int16_t count = std::max<int16_t>(choice.CountTypes(), 0);
  PrepareTextArrayParameter(call, 1, count);
  // A pending error means the array could not be prepared, so no element is set and nothing is
  // stored.
  if (PendingRuntimeError() != 0) return;
  for (int16_t i = 1; i <= count; ++i) {
    TbTypeCode type = 0;
    choice.GetIndexedType(&type, i);
    // Turns the code into a text of length 4, highest byte first: 0x50494354 becomes "PICT".
    const unsigned char text[5] = {4, uint8_t(type >> 24), uint8_t(type >> 16), uint8_t(type >> 8), uint8_t(type)};
    SetFetchedTextArrayElement(i, text);
  }
  StoreTextArrayParameter(call, 1);
}

void CmdListResources(CommandCall& call) {
  const TbTypeCode type = GetTypeParam(call, 1);
  if (type == 0) return;
  ResourceFileChoice choice(call, 4);
  const int16_t count = std::max<int16_t>(choice.Count(type), 0);
  std::vector<int16_t> ids;
  std::vector<std::vector<unsigned char>> names;
  for (int16_t i = 1; i <= count; ++i) {
    // Only ids and names are wanted, so loading is off around the lookup and large resources are
    // not read. It is turned on again at once, before the null test can skip the rest of the
    // round.
    TbSetResLoad(false);
    TbHandle h = choice.GetIndexed(type, i);
    TbSetResLoad(true);
    // A skipped entry adds neither an id nor a name, so the two lists stay in step. The arrays are
    // sized from the lists, not from the count.
    if (!h) continue;
    int16_t id = 0;
    TbTypeCode got = 0;
    unsigned char name[256] = {0};
    TbGetResInfo(h, &id, &got, name);
    ids.push_back(id);
    // Copies the length byte and the characters: a name of 4 characters takes 5 bytes.
    names.emplace_back(name, name + name[0] + 1);
  }
  LangValue& work = CommandState().scratchValue;
  // A true result means failure here, unlike the text array below, whose failure shows in the
  // pending runtime error.
  if (PrepareNumericArrayParameter(call, 2, int32_t(ids.size()), work)) return;
  for (size_t i = 0; i < ids.size(); ++i) SetNumericArrayElement(work, int32_t(i + 1), ids[i]);
  StoreNumericArrayParameter(call, 2, work);
  PrepareTextArrayParameter(call, 3, int32_t(names.size()));
  if (PendingRuntimeError() != 0) return;
  for (size_t i = 0; i < names.size(); ++i) SetFetchedTextArrayElement(int32_t(i + 1), names[i].data());
  StoreTextArrayParameter(call, 3);
}

void CmdDeleteResource(CommandCall& call) {
  SetOK(false);
  const TbTypeCode type = GetTypeParam(call, 1);
  int16_t id;
  if (type == 0 || !IdParam(call, 2, &id)) return;
  ResourceFileChoice choice(call, 3);
  // The handle alone is enough to remove a resource, so its data is not loaded.
  TbSetResLoad(false);
  TbHandle h = choice.Get(type, id);
  TbSetResLoad(true);
  if (!h) return;
  TbRemoveResource(h);
  const TbOSErr error = TbResError();
  if (error != 0) {
    ReportError(kMessageDelete, error);
    return;
  }
  // Removing takes the resource out of its file but leaves the handle allocated, so it is freed
  // here, and only after the removal succeeded.
  TbDisposeHandle(h);
  SetOK(true);
}

// ---- Typed reading and writing --------------------------------------------------------------------

void CmdReadPictureResource(CommandCall& call) {
  SetOK(false);
  int16_t id;
  if (!IdParam(call, 1, &id)) return;
  ResourceFileChoice choice(call, 3);
  Bytes bytes = BytesOf(choice.Get(kPictType, id));
  if (bytes.empty()) return;
  // Pictures in memory end with a trailer that stored resources lack. Zero bytes are added for it
  // here, and CmdWritePictureResource cuts them off again.
  bytes.resize(bytes.size() + kPictureTrailerSize, 0);
  TbHandle picture = NewMemHandleQuiet(int32_t(bytes.size()));
  if (!picture) {
    ReportError(kMessagePictureMemory, LastMemError);
    return;
  }
  std::memcpy(*picture, bytes.data(), bytes.size());
  SetParameterPicture(call, 2, picture);
  SetOK(PendingRuntimeError() == 0);
}

void CmdReadIconResourceAsPicture(CommandCall& call) {
  SetOK(false);
  int16_t id;
  if (!IdParam(call, 1, &id)) return;
  TbHandle picture = nullptr;
  {
    ResourceFileChoice choice(call, 3);
    TbHandle icon = choice.Get(kTbTypeColorIcon, id);
    if (!icon) return;
    picture = PictureOfColorIcon(icon);
  }
  if (!picture || SetMemHandleSizeQuiet(picture, TbGetHandleSize(picture) + kPictureTrailerSize) != 0) {
    if (picture) DisposeMemHandle(picture);
    ReportError(kMessagePictureMemory, kTbMemFullErr);
    return;
  }
  // The size read here already includes the growth, so stepping back by the trailer's size lands
  // on the first new byte. A picture of 100 bytes is cleared from offset 100 on.
  std::memset(*picture + TbGetHandleSize(picture) - kPictureTrailerSize, 0, kPictureTrailerSize);
  SetParameterPicture(call, 2, picture);
  SetOK(PendingRuntimeError() == 0);
}

void CmdWritePictureResource(CommandCall& call) {
  SetOK(false);
  int16_t id;
  if (!IdParam(call, 1, &id)) return;
  LangValue value;
  TbHandle picture = GetParameterPicture(call, 2, value);
  const Bytes bytes = BytesOf(picture);
  // A picture with nothing before its trailer is not written. The test also keeps the subtraction
  // from the end iterator below within the vector.
  if (bytes.size() <= size_t(kPictureTrailerSize)) return;
  ResourceFileChoice choice(call, 3);
  SetOK(WriteResource(kPictType, id, Bytes(bytes.begin(), bytes.end() - kPictureTrailerSize)) == 0);
}

void CmdReadTextResource(CommandCall& call) {
  SetOK(false);
  int16_t id = 0;
  TbHandle text = nullptr;
  if (IdParam(call, 1, &id)) {
    ResourceFileChoice choice(call, 2);
    const Bytes bytes = BytesOf(choice.Get(kTbTypeText, id));
    text = NewMemHandleQuiet(int32_t(bytes.size()));
    if (text && !bytes.empty()) std::memcpy(*text, bytes.data(), bytes.size());
    // The handle is asked for again because empty bytes do not tell an empty text from a missing
    // one: an existing resource of size zero still sets OK.
    SetOK(choice.Get(kTbTypeText, id) != nullptr);
  }
  // The command is a function and gives a result on every path; a bad id or a missing resource
  // yields an empty text.
  SetResultTextHandle(call, text ? text : NewMemHandleQuiet(0));
}

void CmdWriteTextResource(CommandCall& call) {
  SetOK(false);
  int16_t id;
  if (!IdParam(call, 1, &id)) return;
  Bytes bytes;
  if (TbHandle text = GetParamTextHandle(call, 2)) {
    // The bytes are copied before the handle is disposed of; this command owns the text handle it
    // gets from the parameter.
    bytes = BytesOf(text);
    DisposeMemHandle(text);
  }
  ResourceFileChoice choice(call, 3);
  SetOK(WriteResource(kTbTypeText, id, bytes) == 0);
}

void CmdReadStringResource(CommandCall& call) {
  SetOK(false);
  unsigned char text[256] = {0};
  int16_t id;
  if (IdParam(call, 1, &id)) {
    ResourceFileChoice choice(call, 2);
    const Bytes bytes = BytesOf(choice.Get(kTbTypeString, id));
    if (!bytes.empty()) {
      // The stored length is not relied on beyond the resource's size: a length byte of 200 in a
      // resource of 11 bytes gives 10 characters. The subtraction cannot wrap, as the vector is
      // not empty here.
      PText(bytes.data() + 1, std::min<size_t>(bytes[0], bytes.size() - 1), text);
      SetOK(true);
    }
  }
  SetResultText(call, text);
}

void CmdWriteStringResource(CommandCall& call) {
  SetOK(false);
  int16_t id;
  if (!IdParam(call, 1, &id)) return;
  unsigned char text[256];
  GetParamText(call, 2, text);
  ResourceFileChoice choice(call, 3);
  // Stores the length byte together with the characters, the layout CmdReadStringResource expects:
  // "abc" takes 4 bytes.
  SetOK(WriteResource(kTbTypeString, id, Bytes(text, text + text[0] + 1)) == 0);
}

void CmdReadResourceData(CommandCall& call) {
  SetOK(false);
  const TbTypeCode type = GetTypeParam(call, 1);
  int16_t id;
  if (type == 0 || !IdParam(call, 2, &id)) return;
  ResourceFileChoice choice(call, 4);
  TbHandle h = choice.Get(type, id);
  // Tested before the copy so that a resource of size zero gives an empty blob with OK true, while
  // a missing one leaves the parameter unchanged and OK false.
  if (!h) return;
  const Bytes bytes = BytesOf(h);
  TbHandle blob = NewMemHandleQuiet(int32_t(bytes.size()));
  if (!blob) {
    ReportError(kMessageBlobMemory, LastMemError);
    return;
  }
  if (!bytes.empty()) std::memcpy(*blob, bytes.data(), bytes.size());
  SetParameterBlob(call, 3, blob);
  SetOK(PendingRuntimeError() == 0);
}

void CmdWriteResourceData(CommandCall& call) {
  SetOK(false);
  const TbTypeCode type = GetTypeParam(call, 1);
  int16_t id;
  if (type == 0 || !IdParam(call, 2, &id)) return;
  Bytes bytes;
  // The blob is copied out of the parameter before the file choice is made, so only the writing
  // runs with the chosen file current.
  GetBlobParameterBytes(call, 3, bytes);
  ResourceFileChoice choice(call, 4);
  SetOK(WriteResource(type, id, bytes) == 0);
}

// The items of a string list, each bounded by the list's bytes.
std::vector<std::vector<unsigned char>> ListItems(const Bytes& list) {
  std::vector<std::vector<unsigned char>> items;
  if (list.size() < 2) return items;
  int16_t count;
  // The count is read in the machine's own byte order, matching how CmdTextArrayToStringList
  // writes it. A negative count gives no items.
  std::memcpy(&count, list.data(), 2);
  size_t at = 2;
  for (int16_t i = 0; i < count && at < list.size(); ++i) {
    // An item that claims more than is left is cut to the rest. With 7 bytes, a count of 3 and
    // items starting at 2, a first length of 2 leads to offset 5; a length of 9 there is cut to 1
    // character.
    const size_t length = std::min<size_t>(list[at], list.size() - at - 1);
    std::vector<unsigned char> item(length + 1);
    item[0] = uint8_t(length);
    std::memcpy(item.data() + 1, list.data() + at + 1, length);
    items.push_back(std::move(item));
    // Steps by the stored length, not the cut one, so after a cut item the offset is past the end
    // and the loop stops: in the example above it becomes 15 and two items are returned.
    at += 1 + list[at];
  }
  return items;
}

void CmdReadStringListItem(CommandCall& call) {
  SetOK(false);
  unsigned char text[256] = {0};
  int16_t id;
  if (IdParam(call, 1, &id)) {
    const int32_t n = GetParamLong(call, 2);
    ResourceFileChoice choice(call, 3);
    const auto items = ListItems(BytesOf(choice.Get(kTbTypeStringList, id)));
    // Items are numbered from 1. A number below 1 or past the last item gives an empty text and OK
    // false. An item is at most 256 bytes with its length byte, which is the size of the buffer.
    if (n >= 1 && size_t(n) <= items.size()) {
      std::memcpy(text, items[size_t(n - 1)].data(), items[size_t(n - 1)].size());
      SetOK(true);
    }
  }
  SetResultText(call, text);
}

void CmdStringListToTextArray(CommandCall& call) {
  SetOK(false);
  int16_t id;
  if (!IdParam(call, 1, &id)) return;
  ResourceFileChoice choice(call, 3);
  TbHandle list = choice.Get(kTbTypeStringList, id);
  // A missing list leaves the array parameter as it was, whereas a list without items goes on and
  // stores an empty array.
  if (!list) return;
  const auto items = ListItems(BytesOf(list));
  PrepareTextArrayParameter(call, 2, int32_t(items.size()));
  if (PendingRuntimeError() != 0) return;
  for (size_t i = 0; i < items.size(); ++i) SetFetchedTextArrayElement(int32_t(i + 1), items[i].data());
  StoreTextArrayParameter(call, 2);
  SetOK(PendingRuntimeError() == 0);
}

void CmdTextArrayToStringList(CommandCall& call) {
  SetOK(false);
  int16_t id;
  if (!IdParam(call, 2, &id)) return;
  // The limit is applied before the count is narrowed to 16 bits, so elements after the 32000th
  // are dropped and the stored count always matches the items written. A negative count ends the
  // command.
  const int32_t count = std::min(FetchTextArrayParameter(call, 1), kListLimit);
  if (count < 0) return;
  Bytes list(2, 0);
  const int16_t count16 = int16_t(count);
  std::memcpy(list.data(), &count16, 2);
  for (int32_t i = 1; i <= count; ++i) {
    unsigned char text[256];
    GetFetchedTextArrayElement(i, text);
    // Items follow each other without padding. The elements "ab" and "c" make a list of 7 bytes: 2
    // for the count, 3 for the first item and 2 for the second.
    list.insert(list.end(), text, text + text[0] + 1);
  }
  CommandState().newValue = LangValue();
  ResourceFileChoice choice(call, 3);
  SetOK(WriteResource(kTbTypeStringList, id, list) == 0);
}

// ---- Names and attributes -------------------------------------------------------------------------

// The kinds of the one routine of 513-516; the writing kinds are odd.
enum ResourceInfoKind : int16_t {
  kWriteResourceName = 1,
  kReadResourceName = 2,
  kWriteResourceAttributes = 3,
  kReadResourceAttributes = 4,
};

// The name or attributes of the resource the type and id parameters name, in the file the [file]
// parameter chooses (the 3rd when reading, the 4th when writing); OK tells whether it was found. A
// change is marked and written.
void CmdResourceInfo(CommandCall& call, ResourceInfoKind kind) {
  SetOK(false);
  const bool writing = kind == kWriteResourceName || kind == kWriteResourceAttributes;
  const TbTypeCode type = GetTypeParam(call, 1);
  int16_t id = 0;
  unsigned char text[256] = {0};
  int32_t attributes = 0;
  if (type != 0 && IdParam(call, 2, &id)) {
    ResourceFileChoice choice(call, writing ? 4 : 3);
    if (TbHandle h = choice.Get(type, id)) {
      switch (kind) {
        case kReadResourceName: {
          // These two only receive what the call returns beside the name; the caller's type and id
          // are already known.
          int16_t ownId;
          TbTypeCode ownType;
          TbGetResInfo(h, &ownId, &ownType, text);
          break;
        }
        case kWriteResourceName:
          GetParamText(call, 3, text);
          // The id is passed back unchanged, so only the name is altered.
          TbSetResInfo(h, id, text);
          break;
        case kReadResourceAttributes: attributes = TbGetResAttrs(h); break;
        case kWriteResourceAttributes: TbSetResAttrs(h, int16_t(GetParamLong(call, 3))); break;
      }
      if (writing) {
        // Runs after the switch so that the new name or attributes are in place when the resource
        // is marked and written.
        TbChangedResource(h);
        TbWriteResource(h);
      }
      SetOK(true);
    }
  }
  // The reading kinds give a result even when nothing was found: an empty name or 0. The writing
  // kinds give none.
  if (kind == kReadResourceName) SetResultText(call, text);
  else if (kind == kReadResourceAttributes) SetResultLong(call, attributes);
}

void CmdReadResourceName(CommandCall& call) { CmdResourceInfo(call, kReadResourceName); }
void CmdWriteResourceName(CommandCall& call) { CmdResourceInfo(call, kWriteResourceName); }
void CmdReadResourceAttributes(CommandCall& call) { CmdResourceInfo(call, kReadResourceAttributes); }
void CmdWriteResourceAttributes(CommandCall& call) { CmdResourceInfo(call, kWriteResourceAttributes); }

}  // namespace

void UseDefaultResourceChain() {
  if (!LanguageFiles().empty()) TbUseResFile(LanguageFiles().back().reference);
}

void CloseLanguageResourceFiles() {
  for (const LanguageResourceFile& file : LanguageFiles()) CloseFile(file);
  // Emptied after the loop, so that UseDefaultResourceChain cannot select a reference that has
  // been closed.
  LanguageFiles().clear();
}

void RegisterResourceCommands() {
  RegisterCommandRoutine(kCmdCreateResourceFile, CmdCreateResourceFile);
  RegisterCommandRoutine(kCmdOpenResourceFile, CmdOpenResourceFile);
  RegisterCommandRoutine(kCmdCloseResourceFile, CmdCloseResourceFile);
  RegisterCommandRoutine(kCmdListResourceTypes, CmdListResourceTypes);
  RegisterCommandRoutine(kCmdListResources, CmdListResources);
  RegisterCommandRoutine(kCmdDeleteResource, CmdDeleteResource);
  RegisterCommandRoutine(kCmdReadPictureResource, CmdReadPictureResource);
  RegisterCommandRoutine(kCmdReadIconResourceAsPicture, CmdReadIconResourceAsPicture);
  RegisterCommandRoutine(kCmdWritePictureResource, CmdWritePictureResource);
  RegisterCommandRoutine(kCmdReadTextResource, CmdReadTextResource);
  RegisterCommandRoutine(kCmdWriteTextResource, CmdWriteTextResource);
  RegisterCommandRoutine(kCmdReadStringResource, CmdReadStringResource);
  RegisterCommandRoutine(kCmdWriteStringResource, CmdWriteStringResource);
  RegisterCommandRoutine(kCmdReadResourceData, CmdReadResourceData);
  RegisterCommandRoutine(kCmdWriteResourceData, CmdWriteResourceData);
  RegisterCommandRoutine(kCmdReadStringListItem, CmdReadStringListItem);
  RegisterCommandRoutine(kCmdStringListToTextArray, CmdStringListToTextArray);
  RegisterCommandRoutine(kCmdTextArrayToStringList, CmdTextArrayToStringList);
  RegisterCommandRoutine(kCmdReadResourceName, CmdReadResourceName);
  RegisterCommandRoutine(kCmdWriteResourceName, CmdWriteResourceName);
  RegisterCommandRoutine(kCmdReadResourceAttributes, CmdReadResourceAttributes);
  RegisterCommandRoutine(kCmdWriteResourceAttributes, CmdWriteResourceAttributes);
}

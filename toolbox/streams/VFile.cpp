// VFile: the portable rules of files over their system side (VFile_Win). The type of a file made
// without one comes from its extension in the system's file-type table.
#include "toolbox/streams/VFile.h"

#include "toolbox/streams/ExtensionCodes.h"
#include "toolbox/streams/FileTypeServices.h"
#include "toolbox/streams/PathTexts.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/streams/VFileStream.h"
#include "toolbox/streams/VFile_Win.h"
#include "toolbox/values/VString.h"

namespace {

constexpr TbTypeCode kAnyType = TbFourCC("????");
constexpr TbTypeCode kShortcutExtension = TbFourCC("LNK\0");

}  // namespace

// The companion, the attached stream and the error stack stay with the source. An open state is
// lowered to "exists", because the copy has no handle to match it.
VFile::VFile(const VFile& other)
    : VPath(), fType(other.fType), fCreator(other.fCreator), fOption(other.fOption) {
  fPathText.AssignString(other.fPathText);
  if (other.fExtensionText) fExtensionText = new VText(*other.fExtensionText);
  fState = other.IsOpen() ? kPathExists : other.fState;
}

VFile::VFile(const VString& text, TbTypeCode type, TbTypeCode creator, int32_t option) {
  Setup(text, type, creator, option);
}

// As in the other constructors from raw characters, a null pointer gives an empty path, and Setup
// still runs.
VFile::VFile(const unsigned char* macName, TbTypeCode type, TbTypeCode creator, int32_t option) {
  VText text;
  if (macName) text.FromPString(macName, kCharSetMac);
  Setup(text, type, creator, option);
}

VFile::VFile(const char* text, int32_t charSet, TbTypeCode type, TbTypeCode creator, int32_t option) {
  VText value;
  if (text) value.FromCString(text, charSet);
  Setup(value, type, creator, option);
}

VFile::VFile(const void* chars, int32_t count, int32_t charSet, TbTypeCode type, TbTypeCode creator, int32_t option) {
  VText value;
  if (chars && count > 0) value.FromChars(chars, 0, count, charSet);
  Setup(value, type, creator, option);
}

// The name is appended as it is, with no separator put between, so the parent's path string has to
// supply it.
VFile::VFile(const VFolder& parent, const VString& name, TbTypeCode type, TbTypeCode creator, int32_t option) {
  VText text(parent.GetPathString());
  text.AppendString(name);
  Setup(text, type, creator, option);
}

// When the spec cannot be turned into a path, the file is set up with an empty one.
VFile::VFile(const TbFileSpec& spec, TbTypeCode type, TbTypeCode creator, int32_t option) {
  char native[4096];
  VText text;
  if (TbFileSpecToPath(&spec, native, sizeof native) == 0) PathTextFromNative(text, native);
  Setup(text, type, creator, option);
}

void VFile::Setup(const VString& text, TbTypeCode type, TbTypeCode creator, int32_t option) {
  fType = type;
  fCreator = creator;
  fOption = option;
  fState = kPathNotAsked;
  TakePathText(text);
  // For a file made without a type, fType is still 0 here, so KeepsExtensionText answers true at
  // this point; the type from the table comes after the split.
  SplitExtension();
  if (fType == 0 && Installed<FileTypeServices>().hasFileTypeMap()) {
    VText full;
    GetPathText(full);
    fType = Installed<FileTypeServices>().getTypeForExtension(ExtensionCodeOfName(full));
    // A creator passed with type 0 is dropped once the file-type table has been asked.
    fCreator = 0;
  }
}

// The companion is deleted if owned but not finished here; FinishFile runs from CloseFile.
VFile::~VFile() {
  if (fOwnsCompanion) delete fCompanion;
}

TbTypeCode VFile::GetTypeExtension() const {
  if (fType == 0) return 0;
  return Installed<FileTypeServices>().getExtensionForType(fType);
}

bool VFile::KeepsExtensionText() const { return fOption == kFileKeepsExtension || fType == 0 || fType == kAnyType; }

void VFile::GetFullPath(VString& path) { GetPathText(path); }

VFolder* VFile::GetParentFolder() const {
  VText parent;
  GetParentPathText(fPathText, parent);
  // A file directly in the root has an empty parent text, so the separator itself becomes the
  // parent. A path that is just the separator gets null.
  if (parent.GetLength() == 0 && fPathText.GetLength() > 1 && fPathText.GetUniChar(1) == kPathSeparator) {
    parent.AppendUniChar(kPathSeparator);  // a file of the root folder
  }
  if (parent.GetLength() == 0) return nullptr;
  return new VFolder(parent);
}

// A file that is not open is refused before count is touched; ReadAt, in contrast, sets count to 0
// when it cannot reach the position.
int16_t VFile::Read(void* buffer, int32_t* count) {
  if (!IsOpen()) return kStreamNotOpen;
  if (fStream) {
    // The writing stream's pending bytes go out first; its flush moves the position.
    const int32_t position = GetPos();
    fStream->Flush();
    SetPos(position);
  }
  return fWin.ReadBytes(buffer, count);
}

int16_t VFile::ReadAt(void* buffer, int32_t* count, int32_t position) {
  if (int16_t error = SetPos(position)) {
    *count = 0;
    return error;
  }
  return Read(buffer, count);
}

// The bytes go to the system side at the current position. The check comes first, so a file open
// for reading is refused without a system call.
int16_t VFile::Write(const void* data, int32_t count) {
  if (!IsOpenForWriting()) return kStreamFileReadOnly;
  return fWin.WriteBytes(data, count);
}

int16_t VFile::WriteAt(const void* data, int32_t count, int32_t position) {
  if (int16_t error = SetPos(position)) return error;
  return Write(data, count);
}

// The state becomes kPathExists plus the mode, so the mode codes must stay in step with the open
// states, such as kPathOpenRead, that are set directly elsewhere.
int16_t VFile::OpenFile(int16_t mode, int8_t) {
  if (IsOpen()) return kStreamAlreadyOpen;
  if (!Exists()) return kStreamNoData;
  if (mode == kFileOpenAnyMode) {
    // The first mode that opens wins, from shared down to read only. If none does, the answer is a
    // general code and not the last attempt's error.
    for (int16_t tried : {kFileOpenShared, kFileOpenReadWrite, kFileOpenWrite, kFileOpenRead}) {
      if (fWin.OpenHandle(tried) == 0) {
        fState = kPathExists + tried;
        return 0;
      }
    }
    return kStreamCannotOpenFile;
  }
  const int16_t error = fWin.OpenHandle(mode);
  if (error == 0) fState = kPathExists + mode;
  return error;
}

int16_t VFile::CloseFile(bool reportIfClosed) {
  if (!IsOpen()) return reportIfClosed ? kStreamNotOpen : 0;
  // Taken before the state changes, because the companion step below still needs to know whether
  // the file was open for writing.
  const bool writing = IsOpenForWriting();
  if (writing) fWin.Flush();
  int16_t result = fWin.Close() == 0 ? 0 : kFileCannotClose;
  // The state is lowered before the companion runs, so FinishFile receives a closed file and may
  // open it again. This happens even when the system's close failed.
  fState = kPathExists;
  // A companion failure replaces an earlier close error in the result.
  if (writing && fCompanion && !fCompanion->FinishFile(*this)) result = kFileCompanionFailed;
  return result;
}

int16_t VFile::MakeRoomForCreate(bool overwrite) {
  if (IsOpen()) return kFileExistsOrBusy;
  // Forgets the remembered answer, so that the name is looked up afresh; after a deletion the
  // state is reset once more for the same reason.
  fState = kPathNotAsked;
  if (ExistsByExactName()) {
    if (!overwrite) return kFileExistsOrBusy;
    if (DeleteFile() != 0) return kFileCannotDelete;
  }
  fState = kPathNotAsked;
  return 0;
}

// The state is set to open only after the handle was made; a failed create leaves it at
// kPathNotAsked.
int16_t VFile::CreateFile(bool overwrite) {
  if (const int16_t refused = MakeRoomForCreate(overwrite)) return refused;
  const int16_t error = fWin.CreateHandle();
  if (error == 0) fState = kPathOpenReadWrite;
  return error;
}

int16_t VFile::CreateResourceFile(bool keepOpen, bool overwrite) {
  if (const int16_t refused = MakeRoomForCreate(overwrite)) return refused;
  return fWin.CreateResourceFile(keepOpen);
}

// The exact name must match, so a file found under a variant of the name is not deleted.
int16_t VFile::DeleteFile() {
  if (IsOpen()) return kStreamAlreadyOpen;
  if (!ExistsByExactName()) return kStreamNoData;
  fState = kPathNotAsked;
  return fWin.Delete();
}

// The path and extension change only on success; a failure keeps the old name. The type stays as
// it was, even if the new name has another extension.
int16_t VFile::Rename(const VString& newName) {
  if (IsOpen()) return kStreamAlreadyOpen;
  if (!Exists()) return kStreamNoData;
  if (NameHoldsSeparator(newName)) return kFileNameHasSeparator;
  fState = kPathNotAsked;
  VText path;
  const int16_t error = fWin.Rename(newName, &path);
  if (error == 0) {
    fPathText.AssignString(path);
    SplitExtension();
  }
  return error;
}

// A size of 2147483647 is answered as it is, while 2147483648 gives -1, the same answer as for a
// missing file.
int32_t VFile::GetFileSize(int8_t fork) {
  const int64_t size = GetFileSize64(fork);
  return size > INT32_MAX ? -1 : int32_t(size);
}

int64_t VFile::GetFileSize64(int8_t fork) {
  if (!IsOpen() && !Exists()) return -1;
  // An attached stream answers for the file, and the fork is then not looked at.
  if (fStream) return fStream->GetSize();
  return fWin.GetSize64(fork);
}

int32_t VFile::GetPos() const { return IsOpen() ? fWin.GetPos() : -1; }

// The last argument passed to the system side tells the two moves apart: true here for an absolute
// position, false in MovePos for an offset from the current one.
int16_t VFile::SetPos(int32_t position) {
  if (!IsOpen()) return kStreamNotOpen;
  return fWin.SetPos(position, true);
}

int16_t VFile::MovePos(int32_t offset) {
  if (!IsOpen()) return kStreamNotOpen;
  return fWin.SetPos(offset, false);
}

int16_t VFile::SetEndOfFile(int32_t size) {
  if (!IsOpenForWriting()) return kStreamFileReadOnly;
  return fWin.SetEndOfFile(size);
}

int16_t VFile::Flush() {
  if (!IsOpen()) return kStreamNotOpen;
  return fWin.Flush();
}

// The file counts as open for reading, whatever access the descriptor was opened with.
int16_t VFile::AttachOpenFile(int16_t refNum) {
  if (fWin.HoldsHandle()) return kStreamNotOpen;
  const int handle = TbNativeFileHandle(refNum);
  if (handle < 0) return kFileSystemError;
  fWin.TakeHandle(handle);
  fState = kPathOpenRead;
  return 0;
}

// Gives up the handle without the flush, close and companion steps of CloseFile; whoever opened
// the descriptor remains responsible for it.
int16_t VFile::DetachHandle() {
  if (!fWin.HoldsHandle()) return kStreamNotOpen;
  fWin.ForgetHandle();
  fState = kPathExists;
  return 0;
}

// One stream at a time: attaching the same one again is accepted, another is refused until null
// detaches the first. The pointer is not owned, so a stream must detach before it is destroyed, or
// Read and GetFileSize64 would use a dead object.
int16_t VFile::AttachStream(VFileStream* stream) {
  if (stream && fStream && fStream != stream) return kStreamAlreadyOpen;
  fStream = stream;
  return 0;
}

// Extension text decides when there is some. The type's extension is asked only when no text
// object exists, so an empty text object gives false.
bool VFile::IsShortcut() {
  if (!Exists()) return false;
  if (fExtensionText && fExtensionText->GetLength() > 0) {
    VText shortcut;
    shortcut.FromUniCString(u"LNK");
    return fExtensionText->CompareString(shortcut) == 0;
  }
  return !fExtensionText && GetTypeExtension() == kShortcutExtension;
}

VPath* VFile::ResolveShortcut() {
  if (!Exists()) return nullptr;
  return fWin.ResolveShortcut();
}

// The link is made at this file's own path and points to the target. The state is reset first, so
// that the next question about existence looks at the disk.
int16_t VFile::CreateShortcut(VPath& target) {
  if (fState >= kPathExists) return kFileExistsOrBusy;
  VText link, destination;
  GetFullPath(link);
  target.GetFullPath(destination);
  fState = kPathNotAsked;
  return VFile_Win::CreateShortcut(link, destination) ? 0 : kFileSystemError;
}

int64_t VFile::GetCreationDate(DateRec* date, int32_t* time) { return fWin.GetCreationTime(date, time); }

int64_t VFile::GetModificationDate(DateRec* date, int32_t* time) { return fWin.GetModificationTime(date, time); }

TbOSErr VFile::GetFileSpec(TbFileSpec* spec) const { return TbPathToFileSpec(GetNativePath().c_str(), spec); }

TbHandle VFile::MakePathHandle() const {
  VText text;
  GetPathText(text);
  return MakePathHandleFromText(text, false);
}

// The direction is turned round: the source does the copying, with this file as its destination.
int16_t VFile::CopyFrom(VPath& source, bool overwrite) { return source.CopyTo(*this, overwrite, false); }

// The former companion goes first, deleted if it was owned, and is not finished.
void VFile::SetCompanion(VFileCompanion* companion, bool owned) {
  DropCompanion();
  fCompanion = companion;
  fOwnsCompanion = owned;
}

void VFile::DropCompanion() {
  if (fOwnsCompanion) delete fCompanion;
  fCompanion = nullptr;
  fOwnsCompanion = false;
}

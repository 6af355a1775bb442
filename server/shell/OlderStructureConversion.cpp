// OlderStructureConversion: the older form differs from the current one by its version byte and its
// interface record; its tables, names and descriptions have the current layouts, so the check reads
// them as the opening does and the conversion rewrites only the base parameters' version bytes, the
// interface record and the report. The work is done on a copy beside the structure (".converting"),
// flushed to disk, then renamed over the structure while a second link (".older") keeps the
// original until the rename is on disk. Leftovers of a killed conversion are removed at the next
// opening: a copy not yet renamed, and the kept original once the structure is current.
#include "server/shell/OlderStructureConversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "design/structure/ConversionLog.h"
#include "language/core/StructureTables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbResources.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/ServerLog.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/ServerShellState.h"
#include "server/shell/ServerUsers.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kTablesAt = 0;
constexpr int32_t kVersionAt = 4;
constexpr int32_t kPreviousVersionAt = 5;
constexpr int32_t kTableListAt = 64;
constexpr int32_t kTableListEntrySize = 14;
constexpr int32_t kTableNameSize = 32;
constexpr int16_t kProgramInterfaceId = 1;
constexpr char kCopySuffix[] = ".converting";
constexpr char kKeptSuffix[] = ".older";
constexpr char kReportExtension[] = "txt";
constexpr char kReportTemporarySuffix[] = ".writing";
constexpr char kConvertConfirmForm[] = "ConvertConfirm";
constexpr char kConvertDatabaseForm[] = "ConvertDatabase";
constexpr char kConvertDatafileForm[] = "ConvertDatafile";
constexpr char kMessageVariable[] = "vmsg";
// Markers of particular older forms: compiled code of another machine, which no conversion keeps
// working, and variables of an older layout, converted with the structure.
constexpr TbTypeCode kTypeForeignCode = TbFourCC("MX86");
constexpr TbTypeCode kTypeOlderVariables = TbFourCC("VART");
constexpr int16_t kMessageForeignCode = 5;     // of the opening messages
constexpr int16_t kMessageOlderVariables = 14;  // of the opening messages
// The older forms' string list, which the current one no longer reads.
constexpr TbTypeCode kTypeString = TbFourCC("STR ");
constexpr int16_t kOldStringList = 13000;

// Items of the designer messages (list 1012) that the check and the question use.
enum : int16_t {
  kMessageConvertStructure = 2,
  kMessageCheckFailed = 4,
  kMessageConversionRefused = 6,
  kMessageCopyFailed = 8,
  kMessageReportHead = 7,
  kMessageNoTableList = 12,
  kMessageTableDamaged = 13,
  kMessageFewerNames = 14,
};
constexpr TbTypeCode kTypeUsersStream = TbFourCC("PAQ9");
// Items of the opening messages (list 400).
constexpr int16_t kMessageNewerStructure = kMessageVersionRange;

int16_t Word(TbHandle h, int32_t at) {
  int16_t v = 0;
  if (h && at >= 0 && at + 2 <= TbGetHandleSize(h)) std::memcpy(&v, *h + at, 2);
  return v;
}

// Item n of the designer messages with ^0 and ^1 replaced.
std::string Message(int16_t item, const std::string& first = {}, const std::string& second = {}) {
  unsigned char text[256];
  TbGetIndString(text, kDesignerList, item);
  std::string out = TextOf(text);
  for (auto [mark, value] : {std::pair{"^0", &first}, {"^1", &second}})
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + value->size()))
      out.replace(at, 2, *value);
  return out;
}

std::string TableName(int16_t table) {
  TbHandle names = GetPseudoResource(kTypeTableNames, 0, false);
  if (!names || TbGetHandleSize(names) < kTableNameSize * table) return std::to_string(table);
  const auto* slot = reinterpret_cast<const unsigned char*>(*names) + kTableNameSize * (table - 1);
  return slot[0] > 0 && slot[0] < kTableNameSize ? TextOf(slot) : std::to_string(table);
}

uint8_t VersionOf(TbHandle base) { return base && TbGetHandleSize(base) > kVersionAt ? uint8_t((*base)[kVersionAt]) : 0; }

// The version byte of the structure's base parameters, 0 when the file cannot be read.
uint8_t StructureVersion(const TbFileSpec& structure) {
  const int16_t saved = CurPseudoResFile();
  const int16_t ref = OpenPseudoResFile(&structure, true);
  if (ref <= 0) return 0;
  UsePseudoResFile(ref);
  const uint8_t version = VersionOf(GetPseudoResource(kTypeBaseParameters, 0, false));
  ClosePseudoResFile(ref, false);
  UsePseudoResFile(saved);
  return version;
}

bool SyncPath(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

void RemoveLeftovers(const std::string& path, uint8_t version) {
  std::error_code ignored;
  std::filesystem::remove(path + kCopySuffix, ignored);
  if (version != kOlderStructureVersion) std::filesystem::remove(path + kKeptSuffix, ignored);
}

bool ReplaceResource(TbTypeCode type, int16_t id, const void* bytes, int32_t length) {
  RemovePseudoResourceByID(type, id, true);
  return WriteNewPseudoResource(bytes, length, type, id, 0);
}

int16_t InterfaceKind(int16_t id) {
  TbHandle record = GetPseudoResource(kTypeInterface, id, false);
  return record && TbGetHandleSize(record) >= 2 ? Word(record, 0) : int16_t(-1);
}

// An older interface record 0 beside a current record 1: the current one alone, as number 0.
bool HoldsInterfacePair() {
  return InterfaceKind(0) == kOlderInterfaceKind && InterfaceKind(1) == kCurrentInterfaceKind;
}

bool MergeInterfaceRecords() {
  TbHandle current = GetPseudoResource(kTypeInterface, 1, false);
  if (!current || TbGetHandleSize(current) < 2) return false;
  const std::vector<uint8_t> record(*current, *current + TbGetHandleSize(current));
  RemovePseudoResourceByID(kTypeInterface, 1, true);
  return ReplaceResource(kTypeInterface, 0, record.data(), int32_t(record.size()));
}

// Whether the structure holds the pair, read without changing it.
bool StructureHoldsInterfacePair(const TbFileSpec& structure) {
  const int16_t saved = CurPseudoResFile();
  const int16_t ref = OpenPseudoResFile(&structure, true);
  if (ref <= 0) return false;
  UsePseudoResFile(ref);
  const bool pair = HoldsInterfacePair();
  ClosePseudoResFile(ref, false);
  UsePseudoResFile(saved);
  return pair;
}

// The program's current interface record in place of the older one, and the report kept.
bool ConvertResources(const std::string& report) {
  TbHandle base = GetPseudoResource(kTypeBaseParameters, 0, false);
  if (!base || TbGetHandleSize(base) <= kPreviousVersionAt) return false;
  TbHandle program = TbGetResource(kTypeInterface, kProgramInterfaceId);
  const int32_t length = program && *program ? TbGetHandleSize(program) : 0;
  std::vector<uint8_t> record(length > 0 ? *program : nullptr, length > 0 ? *program + length : nullptr);
  if (record.size() < 2) record.resize(2, 0);
  std::memcpy(record.data(), &kCurrentInterfaceKind, 2);
  if (!ReplaceResource(kTypeInterface, 0, record.data(), int32_t(record.size()))) return false;
  if (!report.empty() && !ReplaceResource(kTypeConversionReport, 0, report.data(), int32_t(report.size()))) return false;
  RemovePseudoResourceByID(kTypeString, kOldStringList, true);
  return UpdateStructureVersion(base, true) && ChangedPseudoResource(base);
}

// The copy takes the original's type and creator, which a file copy leaves behind; the oldest
// structure type becomes the current one.
bool CopyTypeAndCreator(const std::string& path, const std::string& copy) {
  TbTypeCode type = 0, creator = 0;
  if (!TbReadTypeAndCreator(path, &type, &creator)) return true;
  if (type == kOldestStructureFileType) type = kStructureFileType;
  return TbWriteTypeAndCreator(copy, type, creator) == 0;
}

// The copy converted and on disk; false leaves no copy.
bool ConvertCopy(const std::string& path, const std::function<bool()>& convert) {
  const std::string copy = path + kCopySuffix;
  std::error_code error;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
  TbFileSpec copySpec{};
  bool done = !error && CopyTypeAndCreator(path, copy) && TbPathToFileSpec(copy.c_str(), &copySpec) == 0;
  const int16_t saved = CurPseudoResFile();
  const int16_t ref = done ? OpenPseudoResFile(&copySpec, false) : int16_t(0);
  done = ref > 0;
  if (done) {
    UsePseudoResFile(ref);
    done = convert();
    done = ClosePseudoResFile(ref, true) && done;
  }
  UsePseudoResFile(saved);
  done = done && SyncPath(copy);
  if (!done) std::filesystem::remove(copy, error);
  return done;
}

// The converted copy takes the structure's name; the original stays linked beside it until the
// rename is on disk.
bool PutCopyInPlace(const std::string& path) {
  const std::string kept = path + kKeptSuffix;
  std::error_code error;
  std::filesystem::remove(kept, error);
  if (link(path.c_str(), kept.c_str()) != 0) return false;
  if (rename((path + kCopySuffix).c_str(), path.c_str()) != 0) return false;
  if (!SyncPath(std::filesystem::path(path).parent_path().string())) return false;
  std::filesystem::remove(kept, error);
  return true;
}

// The check's report beside the structure, in the native character set, so that the administrator
// can read what is damaged; written under a temporary name and renamed once on disk.
void WriteReport(const std::string& path, const std::string& report) {
  VText text;
  text.FromChars(report.data(), 0, int32_t(report.size()), kCharSetMac);
  std::vector<char> native(size_t(report.size()) * 3 + 1);
  text.ToCString(native.data(), int32_t(native.size()), kCharSetUtf8);
  const std::string target = MakeCompanionFile(path, kReportExtension);
  const std::string temporary = target + kReportTemporarySuffix;
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  const size_t length = std::strlen(native.data());
  const bool written = write(fd, native.data(), length) == ssize_t(length) && fsync(fd) == 0;
  close(fd);
  if (!written || rename(temporary.c_str(), target.c_str()) != 0) std::remove(temporary.c_str());
}

// The conversion's report: its lines appended to the conversion log beside the structure and shown,
// with the step, in the progress panel when a desktop can show it; both closed at the end.
class ConversionReport {
 public:
  explicit ConversionReport(const TbFileSpec& structure) {
    InitWriteBuffer(&fLines, false, false);
    BeginConversionReport(structure, &fLines, 0);
    OpenConversionLog();
    if (CanShowDialogs()) OpenConversionPanel();
    ToPString(std::string(reinterpret_cast<const char*>(structure.name + 1), structure.name[0]), fName);
  }
  ~ConversionReport() {
    CloseConversionPanel();
    CloseConversionLog();
    DisposeWriteBuffer(&fLines);
  }
  ConversionReport(const ConversionReport&) = delete;
  ConversionReport& operator=(const ConversionReport&) = delete;

  void Step(int16_t item) {
    unsigned char step[256];
    GetIndexedString(step, kConversionLogTexts, item);
    UpdateConversionPanel(fName, step, nullptr);
  }
  // Each line of the text (CR LF after each) as a line of the report.
  void Lines(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      unsigned char line[256];
      ToPString(text.substr(at, end - at), line);
      WriteConversionLine(line);
      at = end + 2;
    }
    UpdateConversionPanel(nullptr, nullptr, &fLines);
  }

 private:
  ByteBuffer fLines{};
  unsigned char fName[256] = {0};
};

// The refusal in the log, the report and an alert of the designer messages.
void Refused(const std::string& path, int16_t message, ConversionReport& report) {
  LogServerLine("the structure " + path + " of an older version was not converted: " + Message(message));
  report.Lines(Message(message));
  ShowListMessage(kDesignerList, message);
}

// The answer given before; else the form on a desktop with the message in its variable (the plain
// confirmation when the form cannot open); false without either.
bool AnswerOrForm(const char* form, const std::string& message) {
  switch (TheServerShellState().conversionAnswer) {
    case ConversionAnswer::kYes: return true;
    case ConversionAnswer::kNo: return false;
    case ConversionAnswer::kAsk: break;
  }
  if (!CanShowDialogs()) return false;
  unsigned char text[256];
  ToPString(message, text);
  SystemDialogRun run;
  run.fill = [&text](DialogContext* context) { SetDialogVariableText(context, kMessageVariable, text); };
  if (const std::optional<bool> answer = RunSystemDialog(form, run)) return *answer;
  return ShowConfirmDialog(nullptr, text);
}

}  // namespace

std::string CheckStructureForConversion() {
  std::string report;
  auto line = [&report](const std::string& text) { report += text + "\r\n"; };
  TbHandle base = GetPseudoResource(kTypeBaseParameters, 0, false);
  const int16_t tables = Word(base, kTablesAt);
  if (!base || tables < 0 || int64_t(kTableListAt) + int64_t(kTableListEntrySize) * (tables + 1) > TbGetHandleSize(base)) {
    line(Message(kMessageNoTableList));
    return Message(kMessageReportHead) + "\r\n" + report;
  }
  TbHandle names = GetPseudoResource(kTypeTableNames, 0, false);
  if (!names || TbGetHandleSize(names) < int64_t(kTableNameSize) * tables) line(Message(kMessageFewerNames));
  for (int16_t t = 1; t <= tables; ++t) {
    const int16_t id = Word(base, kTableListAt + kTableListEntrySize * t);
    TbHandle definition = GetPseudoResource(kTableDefinitionType, id, false);
    const int32_t size = definition ? TbGetHandleSize(definition) : 0;
    const int16_t fields = Word(definition, kDescriptorFieldCount);
    const bool whole = definition && size >= kTableDescriptorHeadSize && fields >= 0 &&
                       int64_t(kTableDescriptorHeadSize) + int64_t(kFieldEntrySize) * fields <= size;
    if (!whole) line(Message(kMessageTableDamaged, std::to_string(id), TableName(t)));
  }
  return report.empty() ? report : Message(kMessageReportHead) + "\r\n" + report;
}

std::string MakeCompanionFile(const std::string& path, const std::string& extension) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}

bool UpdateStructureVersion(TbHandle base, bool write) {
  if (!base || TbGetHandleSize(base) <= kPreviousVersionAt) return false;
  const uint8_t version = VersionOf(base);
  if (version > kCurrentStructureVersion) {
    ShowListMessage(kOpenMessageList, kMessageNewerStructure);
    return false;
  }
  if (version == kCurrentStructureVersion || !write) return true;
  if (CountPseudoResources(kTypeOlderVariables, true) > 0) ShowListMessage(kOpenMessageList, kMessageOlderVariables);
  if (uint8_t((*base)[kPreviousVersionAt]) < kCurrentStructureVersion) (*base)[kPreviousVersionAt] = char(version);
  (*base)[kVersionAt] = char(kCurrentStructureVersion);
  return true;
}

bool AskConvertDatabase(bool dataFile) {
  return AnswerOrForm(dataFile ? kConvertDatafileForm : kConvertDatabaseForm,
                      Message(dataFile ? kMessageAskConvert : kMessageConvertStructure));
}

bool ConfirmConversion(const std::string& message) { return AnswerOrForm(kConvertConfirmForm, message); }

namespace {

// The Designer made current for the conversion is let go at its end, with the users read for it:
// the opening reads them again from the structure it opens.
class DesignerForConversion {
 public:
  DesignerForConversion() = default;
  DesignerForConversion(const DesignerForConversion&) = delete;
  DesignerForConversion& operator=(const DesignerForConversion&) = delete;
  ~DesignerForConversion() {
    if (!fUsed) return;
    VSecurityManager::LogOutCurrentProcess();
    VSecurityManager::Shutdown();
  }
  int16_t Use() {
    fUsed = true;
    return UseDesignerUser();
  }

 private:
  bool fUsed = false;
};

}  // namespace

int16_t UseDesignerUser() {
  LoadServerUsers();
  if (VSecurityManager::InitSecurity(false) != 0) return kMessageNoUser;
  VSecurityToken* designer = VSecurityManager::FindUserToken(kDesignerUser, nullptr, false);
  if (!designer) return kMessageNoUser;
  if (!VSecurityManager::SetCurrentUser(designer, false, true) || !VSecurityManager::IsCurrentUserTheDesigner())
    return kMessageDesignerOnly;
  return 0;
}

namespace {

// 0, or, after the message was shown and logged, kOpenMessageShown.
int16_t RunAsDesigner(DesignerForConversion& designer, const std::string& path, ConversionReport& log) {
  if (CountPseudoResources(kTypeUsersStream, true) == 0) return 0;
  const int16_t message = designer.Use();
  if (message == 0) return 0;
  LogServerLine("the structure " + path + " is not converted: " + Message(message));
  log.Lines(Message(message));
  ShowListMessage(kDesignerList, message);
  return kOpenMessageShown;
}

}  // namespace

int16_t ConvertOlderDatabase(const TbFileSpec& structure) {
  const std::string path = NativePathOf(structure);
  if (path.empty()) return 0;
  const uint8_t version = StructureVersion(structure);
  RemoveLeftovers(path, version);
  if (version == kCurrentStructureVersion && StructureHoldsInterfacePair(structure)) {
    if (!ConvertCopy(path, MergeInterfaceRecords) || !PutCopyInPlace(path)) {
      LogServerLine("the interface records of the structure " + path + " could not be merged");
      return 0;
    }
    LogServerLine("the structure " + path + " keeps its current interface record alone");
    return 0;
  }
  TbTypeCode type = 0, creator = 0;
  const bool oldestType = TbReadTypeAndCreator(path, &type, &creator) && type == kOldestStructureFileType;
  if (version != kOlderStructureVersion && !oldestType) return 0;
  const int16_t saved = CurPseudoResFile();
  const int16_t ref = OpenPseudoResFile(&structure, true);
  if (ref <= 0) return 0;
  UsePseudoResFile(ref);
  ConversionReport log(structure);
  DesignerForConversion designer;
  if (!oldestType && RunAsDesigner(designer, path, log) != 0) {
    ClosePseudoResFile(ref, false);
    UsePseudoResFile(saved);
    return kOpenMessageShown;
  }
  if (CountPseudoResources(kTypeForeignCode, true) > 0) {
    ClosePseudoResFile(ref, false);
    UsePseudoResFile(saved);
    LogServerLine("the structure " + path + " holds compiled code of another machine and is not converted");
    log.Lines(Message(kMessageConversionRefused));
    ShowListMessage(kOpenMessageList, kMessageForeignCode);
    return kOpenMessageShown;
  }
  log.Step(kConversionCheckingItem);
  const std::string report = CheckStructureForConversion();
  ClosePseudoResFile(ref, false);
  UsePseudoResFile(saved);
  if (!report.empty()) {
    LogServerLine(report);
    WriteReport(path, report);
    log.Lines(report);
    Refused(path, kMessageCheckFailed, log);
    return kOpenMessageShown;
  }
  if (!AskConvertDatabase(false)) {
    Refused(path, kMessageConversionRefused, log);
    return kOpenMessageShown;
  }
  log.Step(kConversionConvertingItem);
  const std::string kept = Message(kMessageReportHead) + "\r\n";
  if (!ConvertCopy(path, [&kept] { return ConvertResources(kept); }) || !PutCopyInPlace(path)) {
    Refused(path, kMessageCopyFailed, log);
    return kOpenMessageShown;
  }
  unsigned char done[256];
  GetIndexedString(done, kConversionLogTexts, kConversionDoneItem);
  log.Lines(TextOf(done));
  LogServerLine("the structure " + path + " was converted to the current version");
  return 0;
}

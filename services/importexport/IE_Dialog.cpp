// The dialogs draw their pane themselves through the area call-back of the form's plug-in area; the
// list's drag is the form's own, noted as the dialog's drag source, and the drop reaches the dialog
// as the area's drop event with the point in the drop record.
#include "services/importexport/IE_Dialog.h"

#include <algorithm>
#include <filesystem>
#include <array>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/FormObjectDrag.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/FormsRuntimeState.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "language/callback/StructureNumbering.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/DisplayLists.h"
#include "language/commands/TitleSets.h"
#include "language/core/DisplayFormats.h"
#include "language/core/StructureCache.h"
#include "design/formeditor/TableForms.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/ApplicationServices.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VText.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCursor.h"
#include "platform/porting/TbResources.h"
#include "services/importexport/IE.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_ItemView.h"
#include "services/importexport/IE_PaneWidths.h"
#include "services/importexport/IE_FrameDraggers.h"
#include "services/importexport/IE_PaneViews.h"
#include "services/importexport/IE_PlugIn.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportTexts.h"
#include "services/importexport/ImportExportState.h"
#include "services/importexport/ODBCCatalog.h"
#include "services/importexport/ODBCCommands.h"
#include "services/importexport/ODBCDatabase.h"
#include "services/importexport/ODBC_IE.h"
#include "services/importexport/PascalTexts.h"
#include "services/xml/XmlDocuments.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/SystemFileDialogs.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VPlugIn.h"

namespace {

// ColumnTitle shows one of these two for a column without a field, the choice going by whether the
// engine imports. The first is also the top item of an import's field menu.
constexpr char kNotImported[] = "Not imported";
constexpr char kNotExported[] = "Not exported";
constexpr char kDefaultFormat[] = "Default format";
constexpr int32_t kColumnEdgeCursor = 9008;  // over an edge a drag moves
// ODBC's SQL_CHAR and SQL_VARCHAR. SourceColumnTip adds the column's size to its tip for these two
// types alone.
constexpr int16_t kSqlChar = 1, kSqlVarchar = 12;
constexpr int16_t kLoginTexts = 1115;  // 'STR#': the data-source login's title

// One menu number serves the field menu, the type menu and the format menu. They do not collide,
// because each menu is made, tracked and disposed of within one call.
constexpr int16_t kFieldMenuId = 430;
// The field types' names as an indexed string list, in the order FieldTypeFromTypeMenuItem numbers
// them: the same item number must mean the same type in both.
constexpr int16_t kFieldTypeNamesList = 1101;
// The characters HandlePaneKey finds in the low byte of a key event for these four keys. They
// scroll the rows while no width box is being edited.
constexpr char kUpArrowCharacter = 0x1E, kDownArrowCharacter = 0x1F, kPageUpCharacter = 0x0B, kPageDownCharacter = 0x0C;
constexpr char kNoField[] = "(no field)";
// A format's number is its index here, and the "a_Format" popup counts its elements from 1:
// element 3 is format 2, "DIF". The order must therefore stay that of the format constants. An
// import's ShowFormat also reads the names from here, with the index held to 6, the last one.
const char* const kImportFormats[] = {"Delimited text", "Fixed-width text", "DIF", "SYLK", "DBF", "Q9 exchange",
                                      "XML"};

// The state is looked up at each use rather than held. Its dialog member is how the static preview
// call-back and OpenImportExportDialog find the dialog that is open.
ImportExportState& S() { return CurrentImportExportState(); }

// The six values, in the order of their delimiter lists (431 to 436).
struct DelimiterSlot {
  const char* popup;
  const char* text;
  // A pointer to member, so that one loop over the slots can read and write the matching value of
  // whichever settings object the dialog has: fSettings.*slot.value.
  std::array<uint8_t, 4> IE_Settings::*value;
  bool delimiter;  // a delimiter (the file's shape), else a padding
};
// Slot number s reads list 431 + s, so the sixth slot reads list 436. The numbers 435 and 436
// occur again for the page tabs and the encodings without a clash, because the delimiter lists are
// resources of the type kDelimiterListType and the others are indexed string lists.
constexpr int16_t kFirstDelimiterList = 431, kPageTabsList = 435;
constexpr int16_t kEncodingsList = 436, kPlatformsList = 438, kConversionsList = 439;
constexpr char kPathSeparator = '/';
constexpr TbTypeCode kDelimiterListType = TbFourCC("Q9DL");
// The order is tied to the resource numbers and to fShownValues, both reached by the slot's index.
// A slot moved here would show another slot's choices.
const DelimiterSlot kSlots[6] = {
    {"a_EndField", "v_EndField", &IE_Settings::fieldDelimiter, true},
    {"a_EndRec", "v_EndRec", &IE_Settings::recordDelimiter, true},
    {"a_EndFile", "v_EndFile", &IE_Settings::endOfFile, true},
    {"a_PadAlpha", "v_PadAlpha", &IE_Settings::alphaFill, false},
    {"a_PadNum", "v_PadNum", &IE_Settings::numberFill, false},
    {"a_PadDate", "v_PadDate", &IE_Settings::dateFill, false},
};

struct DelimiterChoice {
  std::string name;
  std::array<uint8_t, 4> value;
};

// The object groups the dialog shows and hides together, by their members' variables.
struct ObjectGroup {
  const char* name;
  const char* members[6];  // up to the first null
};
// "b_DefaultFields" belongs to two groups, so the order of calls counts: "@Field" is shown first
// and "ButDfltField" hidden after it when a new table is made. A group whose first member is null
// still has its own object name shown or hidden by ShowObjectGroup.
constexpr ObjectGroup kObjectGroups[] = {
    {"@Field", {"l_Fields", "b_AddField", "b_AddAll", "b_DelField", "b_DelAll", "b_DefaultFields"}},
    {"@Form", {"l_Form", "Preview"}},
    {"TablePopUp", {"a_Table"}},
    {"TableName", {"v_TableName"}},
    {"ButDfltField", {"b_DefaultFields"}},
    {"PictDfltField", {nullptr}},
};
constexpr char kPreviewArea[] = "Preview";

// The column-format popups: each holds the formats of a group of field types.
enum FormatGroup { kFormatGroupAlpha, kFormatGroupNumber, kFormatGroupDate, kFormatGroupTime, kFormatGroupBoolean };
struct FormatPopup {
  const char* name;
  int16_t list;
  bool named;  // the structure's named formats come first
};
// Indexed by FormatGroup, so the rows must stay in the order of that enumeration: kFormatGroupDate
// is 2 and finds "a_FormDate" in the third row.
constexpr FormatPopup kFormatPopups[] = {{"a_FormAlpha", 156, true},
                                     {"a_FormNum", 74, true},
                                     {"a_FormDate", 73, false},
                                     {"a_FormTime", 148, false},
                                     {"a_FormBool", 450, false}};

// The answer is -1 for a type that has no formats, such as a picture, and for the 255 that
// FormatColumns passes for a column without a field. No popup has that group, so such a column is
// left out of every format popup.
int FormatGroupOf(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldText: return kFormatGroupAlpha;
    case kFieldReal: case kFieldInteger: case kFieldLong: case kFieldLong8: return kFormatGroupNumber;
    case kFieldDate: return kFormatGroupDate;
    case kFieldTime: return kFormatGroupTime;
    case kFieldBoolean: return kFormatGroupBoolean;
    default: return -1;
  }
}

// Whether the current user may change the structure (design access).
bool CanChangeStructure() {
  // Where no access function is installed, nothing restricts the structure and the answer is true.
  const ApplicationServices& app = Installed<ApplicationServices>();
  return !app.hasDesignAccess || app.hasDesignAccess();
}

// A delimiter list of the program's resources: a count byte, then per choice a length-prefixed name
// and the 4-byte value. A list cut short keeps the choices read whole.
std::vector<DelimiterChoice> DelimiterChoices(int16_t list) {
  // The choices keep the order of the resource, which the callers rely on: the popup's element n
  // is choices[n - 1], and the last choice stands for a value typed by the user. A resource that
  // cannot be had gives an empty list.
  std::vector<DelimiterChoice> choices;
  TbHandle h = TbGetResource(kDelimiterListType, list);
  if (!h || !*h) return choices;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
  const size_t size = size_t(TbGetHandleSize(h));
  // Byte 0 is the count, so the first choice starts at 1. The loop ends at the count or at the end
  // of the bytes, whichever comes first, and an empty resource is not read at all.
  size_t at = 1;
  for (int n = size > 0 ? bytes[0] : 0; n > 0 && at < size; --n) {
    const size_t length = bytes[at];
    // A whole choice takes 1 + length + 4 bytes: one with a name of 3 characters takes 8. The test
    // covers the name and the value before either is copied, so a wrong length byte cannot lead
    // the reading past the resource.
    if (at + 1 + length + 4 > size) break;
    DelimiterChoice c;
    c.name.assign(reinterpret_cast<const char*>(bytes + at + 1), length);
    std::memcpy(c.value.data(), bytes + at + 1 + length, 4);
    choices.push_back(std::move(c));
    at += 1 + length + 4;
  }
  return choices;
}

// The answer is never empty, a comma standing in for a missing or empty string. ParseDelimiterText
// needs this: an empty separator would match at every place, and its loop would not move on.
std::string SeparatorText() {
  unsigned char text[256] = {0};
  TbGetIndString(text, 104, 19);
  return text[0] ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string(",");
}

// Hexadecimal digits are taken in upper case, as DelimiterText writes them. A character that is no
// digit of the base counts as 0.
int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

std::string TableName(int16_t table) {
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  return FromPascal(name);
}

// The kinds the fields list leaves out (each written as its number plus one): those no run moves.
std::string ExcludedKinds() {
  std::string kinds;
  // The plus one keeps type 0 from being written as a null character. BLOBs are named beside the
  // test so that they are left out whatever TransferableFieldType answers for them.
  for (int type = 0; type < 40; ++type)
    if (!TransferableFieldType(uint8_t(type)) || type == kFieldBlob) kinds.push_back(char(type + 1));
  return kinds;
}

// The settings files: type 'Q9SI', known by their extension.
constexpr TbTypeCode kImportExportSettingsFile = TbFourCC("Q9SI");
constexpr char kSettingsExtension[] = ".q9si";
// Compared with the file's size before a byte is read, so that choosing a huge file does not bring
// it into memory.
constexpr int64_t kMostSettingsFileBytes = 1 << 20;

// The extension is compared without regard to case, so "Weekly.Q9SI" passes, and the path must be
// longer than the extension alone. Saving adds the extension where this answers false, because
// ReadSettingsFile refuses a path without it.
bool IsSettingsFile(const std::string& path) {
  const size_t n = std::strlen(kSettingsExtension);
  if (path.size() <= n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(uint8_t(path[path.size() - n + i])) != kSettingsExtension[i]) return false;
  return true;
}

// Written beside the file under a temporary name and renamed over it once on disk.
bool WriteSettingsFile(const IE_Settings& settings, const std::string& path) {
  SettingsBytes out;
  settings.Save(out);
  // The temporary name is in the same folder, and so on the same volume, which rename needs to put
  // the new file in place of the old in one step. Until then the old settings file is untouched,
  // and a failure on the way leaves it as it was.
  const std::string temporary = path + ".saving";
  DataFileStream file;
  int fault = file.CreateForWriting(temporary);
  if (fault == 0) {
    file.Write(out.Bytes().data(), out.Bytes().size());
    // Close gives the fault of the file just written. Anything but 0 keeps the rename below from
    // happening, so an incomplete file does not take the old one's place.
    fault = file.Close();
  }
  if (fault == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) fault = errno;
  if (fault == 0) {
    // The new name itself is on disk once its folder is.
    const size_t slash = path.rfind('/');
    // The folder to bring to disk: "." for a bare name, "/" for a file at the root, else what
    // stands before the last slash, so "/a/b.q9si" gives "/a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // A folder that cannot be opened does not make the save fail: the file is complete and already
    // has its name by now.
    if (const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY); fd >= 0) {
      fsync(fd);
      close(fd);
    }
    return true;
  }
  // The fault was taken from errno before this call, which may set errno itself. Reached after any
  // failure, also when the temporary file could not be made.
  std::remove(temporary.c_str());
  ShowImportExportError(kAlertSettingsFileNotMade, fault, path);
  return false;
}

// The bytes of a settings file: empty when it is not one, cannot be read or is too large to be one.
std::vector<uint8_t> ReadSettingsFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  DataFileStream file;
  // The name is tested first, so a file with another extension is not even opened. The size is
  // asked only after the opening succeeded.
  if (!IsSettingsFile(path) || file.OpenForReading(path) != 0 || file.Size() > kMostSettingsFileBytes) return bytes;
  bytes.reserve(size_t(file.Size()));
  // ReadByte answers a byte from 0 to 255, or a negative number that ends the loop. A file with no
  // bytes gives the same empty answer as one refused, and LoadSettingsFile then changes nothing.
  for (int c = file.ReadByte(); c >= 0; c = file.ReadByte()) bytes.push_back(uint8_t(c));
  return bytes;
}

VStr<255> MacText(const std::string& text);

// The file dialog that a resource of the program describes by its name ('FGET' to open, 'FPUT' to
// save) over the owner; the chosen file's native path, empty when none was chosen. Null when the
// program has no such description.
std::optional<std::string> RunDescribedFileDialog(const char* description, bool save, TbWindowPtr owner,
                                                  const std::string& defaultName = {}, TbTypeCode memoryKey = 0) {
  // The two ways of having no path must stay apart. Null means that the program lacks the
  // description, and the callers go on to the system's own dialog. An empty path means that the
  // user chose nothing, and a second dialog must not follow.
  VResourceFile* program = ProgramResourceFile();
  const TbTypeCode kind = save ? kFileDialogSaveResource : kFileDialogOpenResource;
  const int16_t id = program ? program->GetNamedResourceIDC(kind, description) : int16_t(-1);
  if (id <= 0) return std::nullopt;
  std::unique_ptr<VFile> chosen;
  // Declared outside the branches because SetInitialFolder gets a bare pointer to it: the folder
  // has to live until the dialog has been run.
  std::unique_ptr<VFolder> start;
  if (const std::string folder = RememberedFolder(memoryKey); !folder.empty()) {
    VText text;
    text.FromCString(folder.c_str(), kCharSetUtf8);
    start = std::make_unique<VFolder>(text);
  }
  if (save) {
    VPutFileDialogFilter settings(*program, id);
    settings.SetOwnerWindow(owner);
    if (start) settings.SetInitialFolder(start.get());
    chosen.reset(ShowSaveFileDialog(MacText(defaultName), settings));
  } else {
    VGetFileDialogFilter settings(*program, id);
    settings.SetOwnerWindow(owner);
    if (start) settings.SetInitialFolder(start.get());
    chosen.reset(ShowOpenFileDialog(settings, nullptr));
  }
  const std::string path = chosen ? chosen->GetNativePath() : std::string();
  RememberFolder(memoryKey, path);
  return path;
}

std::string ChooseSettingsFile(TbWindowPtr parent, bool save, TbTypeCode memoryKey) {
  if (const std::optional<std::string> path = RunDescribedFileDialog(save ? "Export Settings" : "Import Settings", save,
                                                                      parent, save ? "Settings" : "", memoryKey)) {
    // A name to save under gets the extension when it lacks it: "Weekly" becomes "Weekly.q9si",
    // and "Weekly.Q9SI" stays. An empty path stays empty, so that leaving the dialog does not turn
    // into a file named by the extension alone.
    return save && !path->empty() && !IsSettingsFile(*path) ? *path + kSettingsExtension : *path;
  }
  FileDialogRequest request;
  request.filters.push_back(FileDialogFilter{"Import settings", "Q9SI", kImportExportSettingsFile, false});
  request.parent = parent;
  request.initialFolder = RememberedFolder(memoryKey);
  if (save) request.proposedName = std::string("Settings") + kSettingsExtension;
  FileDialogAnswer answer;
  const TbOSErr r = save ? VSystem::SelectFileToSave(request, &answer) : VSystem::SelectFileToOpen(request, &answer);
  if (r != 0 || answer.path.empty()) return {};
  RememberFolder(memoryKey, answer.path);
  return save && !IsSettingsFile(answer.path) ? answer.path + kSettingsExtension : answer.path;
}

// A file of one kind (or any) to open, through the dialog the description names; its path, empty
// when none was chosen.
std::string ChooseFileOf(TbWindowPtr parent, const char* description, const char* kind, const char* extension) {
  // No folder key is passed, so the default key 0 is used here, unlike the settings files, whose
  // callers name a key of their own for opening and saving.
  if (const std::optional<std::string> path = RunDescribedFileDialog(description, false, parent)) return *path;
  FileDialogRequest request;
  request.filters.push_back(FileDialogFilter{kind, extension, 0, false});
  request.filters.push_back(FileDialogFilter{"All files", "", 0, true});
  request.parent = parent;
  FileDialogAnswer answer;
  if (VSystem::SelectFileToOpen(request, &answer) != 0) return {};
  return answer.path;
}

// Compared byte by byte without regard to case. The casts matter: std::tolower takes a negative
// char as an argument outside its range, which the bytes above 127 would be where char is signed.
bool EqualNames(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// A table's name: 1 to 31 characters, none of the language's separators, not beginning with a
// punctuation mark that starts another kind of name.
bool IsNewTableName(const std::string& name) {
  // A space or a full stop is refused at the beginning only: "Order 2" is accepted and " Order" is
  // not. An operator or a bracket is refused anywhere, as in "A-B", because the language would
  // read it as part of an expression.
  if (name.empty() || name.size() > 31 || std::string("!.,'@:[] ").find(name[0]) != std::string::npos) return false;
  for (char c : name)
    if (uint8_t(c) < 32 || std::string("[]:;\"+-*/=<>()&|#^%{}").find(c) != std::string::npos) return false;
  return true;
}

// The text is cut to 255 characters first, the most the string holds. Its bytes are taken as they
// are in the Macintosh character set, so a UTF-8 text has to be converted before it is passed
// here.
VStr<255> MacText(const std::string& text) {
  VStr<255> shown;
  shown.FromCString(text.substr(0, 255).c_str(), kCharSetMac);
  return shown;
}

constexpr uint8_t kSolid[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

}  // namespace

std::string NewFieldName(const IE_Settings& settings, int32_t column) {
  // A column out of range has no name. A column the file names gives that name; otherwise the name
  // is the stem and the column's place counted from 1, so the third column ends in 3. Both are cut
  // to 31 characters. ColumnTitle calls this too, so that the pane shows the name proposed here.
  if (column < 0 || size_t(column) >= settings.columns.size()) return {};
  const std::string& name = settings.columns[size_t(column)]->name;
  return (name.empty() ? std::string(kNewFieldStem) + std::to_string(column + 1) : name).substr(0, 31);
}

// The settings are referred to, not copied: what the user changes is in the caller's object at
// once and is what the run uses after the dialog has closed. They must outlive the dialog, which
// is why the functions at the end of this file declare them before it.
IE_Dialog::IE_Dialog(IE_Settings& settings, const char* formName, const char* paneName)
    : VDialQ9(nullptr, formName, true), fSettings(settings), fPaneName(paneName) {
  SetWindowType(5, true, false, true);
  // The window says which of the two it is: the form's name, "Import" or "Export".
  SetTitle(formName);
}

IE_Dialog::~IE_Dialog() {
  // The list's contents and the list record were made separately, by InitHierList and by new, and
  // are released in the opposite order.
  if (fForms) {
    DisposeHierList(fForms);
    delete fForms;
  }
  // Tested first, so that the end of this dialog does not take away the entry of another that has
  // registered itself since. CleanUp does the same when the dialog closes in the ordinary way.
  if (S().dialog == this) S().dialog = nullptr;
  // A pane whose area never closed outlives the dialog until the base deletes it.
  if (fPlugIn) fPlugIn->ForgetDialog();
}

void IE_Dialog::FillFormsList() {
  // The list is made once and emptied for each later filling, so the reference held in "l_Form"
  // keeps naming the same list when the table changes.
  if (!fForms) {
    fForms = new HierList;
    InitHierList(fForms, false, 31);
    fForms->displayMode = 1;
  }
  ClearHierList(fForms);
  fFormNames.clear();
  for (const TableFormEntry& form : TableForms(fSettings.table)) {
    if (form.InTrash() || form.name.empty()) continue;
    // Group 0 is open to everyone. A form of another group is left out for a user who is not in
    // it.
    if (form.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(form.accessGroup)) continue;
    unsigned char name[256] = {0};
    ToPascal(form.name, name, 31);
    AppendHierListTopItem(fForms, name, 0);
    // Kept in step with the lines of the list: line n is fFormNames[n - 1]. The list shows names
    // cut to 31 characters, while the whole name is kept here to load the form with.
    fFormNames.push_back(form.name);
  }
  MarkHierListChanged(fForms);
  SetVariableLong("l_Form", int32_t(HierListReference(fForms)));
  SetObjectEnterable("l_Form", false);
  InvalidateObject("l_Form");
  ShowFormPreview();
}

void IE_Dialog::ShowFormMode() {
  const bool form = fSettings.formOption != 0;
  // Element 1 of the tab is the choice of fields and element 2 the choice of a form; ObjectClicked
  // reads it back the same way.
  SetVariableLong("t_Mode", form ? 2 : 1);
  ShowObjectGroup("@Field", !form);
  ShowObjectGroup("@Form", form);
  if (form) {
    FillFormsList();
  } else {
    SetObjectVisible("ck_Create", NewTableOffered());
    // Has to follow the showing of "@Field" above, which makes the default-fields button visible
    // with the rest of its group.
    if (fSettings.createTable) ShowObjectGroup("ButDfltField", false);
  }
}

// The form may hold objects that carry the group's name and others known only by their variables,
// so both ways are used. A name that is not in kObjectGroups gets the first way alone.
void IE_Dialog::ShowObjectGroup(const char* group, bool visible) {
  SetObjectVisibleByName(group, visible);
  for (const ObjectGroup& g : kObjectGroups)
    if (std::strcmp(g.name, group) == 0)
      for (const char* member : g.members)
        if (member) SetObjectVisible(member, visible);
}

bool IE_Dialog::NewTableOffered() {
  return CanChangeStructure() && TableCountOfStructure() < kMostStructureTables;
}

void IE_Dialog::ShowFormPreview() {
  // Emptied before anything is loaded, so that no line chosen, or a form that cannot be loaded,
  // leaves an empty preview instead of the last form's.
  fFormPreview.clear();
  fFormPreviewBounds = TbRect{};
  const int32_t line = fForms ? GetListSelectedLine("l_Form") : 0;
  std::unique_ptr<FormRecord> form;
  if (line >= 1 && line <= int32_t(fFormNames.size()) &&
      LoadTableForm(fSettings.table, fFormNames[size_t(line - 1)], &form) == 0 && form) {
    // The background page and the first page: what the form shows when it opens.
    for (size_t page = 0; page < form->pages.size() && page <= 1; ++page)
      for (const auto& o : form->pages[page]) {
        const TbRect r{o->rect.top, o->rect.left, o->rect.bottom, o->rect.right};
        if (r.bottom <= r.top || r.right <= r.left) continue;
        fFormPreview.push_back(r);
        // Only the bottom and right are widened; the top and left stay 0. The preview thus keeps
        // the form's own margins above and to the left of its first objects.
        fFormPreviewBounds.bottom = std::max(fFormPreviewBounds.bottom, r.bottom);
        fFormPreviewBounds.right = std::max(fFormPreviewBounds.right, r.right);
      }
  }
  InvalidateObject(kPreviewArea);
}

void IE_Dialog::PreviewCallback(VPlugIn**, AreaCallData* data, int32_t, TbEventRecord* event) {
  // A static call-back has no dialog of its own and finds it in the state. BeforeOpen puts it
  // there and CleanUp takes it away, so an event outside that time finds none and is ignored.
  IE_Dialog* dialog = S().dialog;
  if (!dialog || !data || !event) return;
  const TbRect area{data->rectangle[0], data->rectangle[1], data->rectangle[2], data->rectangle[3]};
  switch (event->what) {
    case kAreaUpdateEvent: dialog->DrawFormPreview(area); break;
    case kAreaKeyDownEvent:
    case kAreaAutoKeyEvent: event->message = KeyAnswerOfKeylessArea(*event); break;
    default: break;
  }
}

void IE_Dialog::DrawFormPreview(const TbRect& area) {
  // Painted afresh at each update event: a white ground with a black frame, then the rectangles
  // ShowFormPreview gathered. Nothing is loaded here, so that redrawing stays cheap.
  HDC dc = TbGetPortHDC();
  if (!dc) return;
  VPainter painter(dc, false);
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  painter.SetFillPatternBits(kSolid);
  painter.SetLinePatternBits(kSolid);
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.PaintRectCoords(area.left, area.top, width, height);
  painter.SetLineRGB(RGB(0, 0, 0));
  painter.SetLineSize(1);
  painter.FrameRectCoords(area.left, area.top, width, height);
  // The bounds are divisors below and must be above 0. For an area of 208 by 158 and a form of 600
  // by 400 the scales are 200 / 600 and 150 / 400, and the smaller, a third, is used. A form of
  // 100 by 50 keeps the scale 1.
  if (fFormPreview.empty() || fFormPreviewBounds.right <= 0 || fFormPreviewBounds.bottom <= 0) return;
  // The whole form fits the area, never drawn larger than it is.
  const double scale = std::min({1.0, double(width - 8) / fFormPreviewBounds.right,
                                 double(height - 8) / fFormPreviewBounds.bottom});
  painter.SetFillRGB(RGB(225, 225, 225));
  for (const TbRect& r : fFormPreview) {
    // The 4 is half of the 8 taken off the area's size when the scale was worked out, so the form
    // stands clear of the frame on both sides.
    const int32_t left = area.left + 4 + int32_t(r.left * scale), top = area.top + 4 + int32_t(r.top * scale);
    // At least one pixel each way, so that a thin object does not vanish from a form drawn much
    // smaller than it is.
    const int32_t w = std::max(1, int32_t((r.right - r.left) * scale)), h = std::max(1, int32_t((r.bottom - r.top) * scale));
    painter.PaintRectCoords(left, top, w, h);
    painter.FrameRectCoords(left, top, w, h);
  }
}

void IE_Dialog::SetCurrentColumn(int32_t column) {
  // A column that does not exist makes none current, so -1 may be passed to clear it. The
  // selection is brought to the number of columns before it is indexed below.
  fCurrent = column >= 0 && column < ColumnCount() ? column : -1;
  SyncSelection();
  // A column made current from elsewhere (a field added, the next column) is the selection alone.
  if (fCurrent >= 0 && !fSelected[size_t(fCurrent)]) {
    std::fill(fSelected.begin(), fSelected.end(), false);
    fSelected[size_t(fCurrent)] = true;
  }
  if (fCurrent >= 0) {
    // The current column is brought into the pane's view, the pane starting at a column's left.
    const int32_t visible = PaneVisibleWidth();
    const int32_t left = ColumnLeft(fCurrent), right = left + ColumnWidth(fCurrent);
    if (left < fScroll) {
      fScroll = left;
    } else if (right > fScroll + visible) {
      // The first column from which the current one fits whole becomes the left edge. With four
      // columns 100 wide, 250 visible and the last one current, its right edge is 400: starting at
      // 0 shows up to 250, at 100 up to 350, at 200 up to 450, so the scroll becomes 200. A column
      // wider than the pane ends the search at itself.
      int32_t c = 0;
      while (c < fCurrent && ColumnLeft(c) + visible < right) ++c;
      fScroll = ColumnLeft(c);
    }
  }
  UpdateFormatObjects();
  RedrawPane();
}

void IE_Dialog::TrackMouse() {
  TbWindowPtr window = GetNativeWindow();
  if (!window) return;
  SyncDescriptors();
  // A tip the toolbox took down (the mouse moved on) may be shown again once the mouse rests.
  const bool tipUp = HelpTipShown();
  for (auto& view : fItemViews)
    if (!tipUp) view->HideTip();
  // Nothing is shown while a tip is up, while the button is held, or before the mouse has rested.
  // A tip that has gone was already marked hidden in every view above, so that it can come again.
  if (tipUp || TbButton() || !MouseRestedForTip()) return;
  // The mouse is read in the coordinates of the current port, so the window's is set for the
  // reading and the caller's put back at the end.
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbPoint at{};
  TbGetMouse(&at);
  // The scroll is added to get from the visible part of the pane to the whole row of columns,
  // which is the scale the widths below add up in. The view then gets the place counted from its
  // own left edge.
  const int32_t x = at.h - fPaneRect.left + fScroll;
  const int16_t y = int16_t(at.v - fPaneRect.top);
  if (at.h >= fPaneRect.left && at.h < fPaneRect.right && y >= 0 && y < HeaderHeight()) {
    int32_t left = 0;
    for (auto& view : fItemViews) {
      const int32_t width = view->Width();
      if (x >= left && x < left + width) {
        view->TrackMouse(int16_t(x - left), y);
        break;
      }
      left += width;
    }
  }
  TbSetPort(saved);
}

void IE_Dialog::ShowColumnTip(const IE_ItemView& view, const std::string& tip) {
  // A view whose column has gone is no longer found and shows no tip.
  const int32_t column = IndexOfItemView(&view);
  if (column < 0) return;
  const int32_t left = ColumnLeft(column), width = view.Width();
  unsigned char text[256] = {0};
  ToPascal(tip, text, 255);
  // Both sides are held to the pane, so that a column partly scrolled out has its tip over the
  // visible part. For a pane from 10 to 310, no scroll, and a column at 250 that is 100 wide, the
  // tip's rectangle runs from 260 to 310.
  const int16_t shownLeft = int16_t(std::max<int32_t>(fPaneRect.left, fPaneRect.left + left - fScroll));
  const int16_t shownRight = int16_t(std::min<int32_t>(fPaneRect.right, fPaneRect.left + left + width - fScroll));
  ShowHelpTip(text, TbRect{fPaneRect.top, shownLeft, int16_t(fPaneRect.top + HeaderHeight()), shownRight}, 0, 0);
}

// Called through AddColumnForDescriptor for a column that has no view yet. The dialogs whose
// columns behave differently give another kind of view here, and nothing else in the keeping of
// views changes.
std::unique_ptr<IE_ItemView> IE_Dialog::MakeItemView(IE_Field* descriptor) {
  return std::make_unique<IE_ImportItemView>(*this, descriptor);
}

// The columns are changed in many places without telling the views; this puts the views in step
// again, and whatever looks up a view calls it first. A view pointer got earlier may be gone after
// it if its column was removed.
void IE_Dialog::SyncDescriptors() {
  auto& columns = Columns();
  bool same = columns.size() == fItemViews.size();
  // Compared by address and in order. The usual call finds them the same and costs no more than
  // this loop.
  for (size_t c = 0; same && c < columns.size(); ++c) same = fItemViews[c]->Descriptor() == columns[c].get();
  if (same) return;
  // The views of columns that remain are moved, not made again, so a width set or a box being
  // edited survives an insertion or a removal elsewhere. What is left in the map belongs to
  // removed columns and goes with it at the end.
  std::map<const IE_Field*, std::unique_ptr<IE_ItemView>> kept;
  for (auto& view : fItemViews) kept[view->Descriptor()] = std::move(view);
  fItemViews.clear();
  for (auto& column : columns) {
    auto found = kept.find(column.get());
    if (found != kept.end() && found->second) {
      fItemViews.push_back(std::move(found->second));
    } else {
      AddColumnForDescriptor(column.get());
    }
  }
}

IE_ItemView& IE_Dialog::AddColumnForDescriptor(IE_Field* descriptor) {
  // Appends to the views alone and must not call SyncDescriptors, which is the caller and is in
  // the middle of rebuilding this list.
  fItemViews.push_back(MakeItemView(descriptor));
  // A column made while the mode is on takes the next width command.
  if (fFixedWidth) fItemViews.back()->AddWidthBox(fNextWidthCommand++);
  return *fItemViews.back();
}

IE_ItemView* IE_Dialog::ItemView(int32_t column) {
  // Null for a column that does not exist, including the -1 that IndexOfItemView and
  // EditedWidthBox answer, so the lookups can be nested without a test between them.
  SyncDescriptors();
  return column >= 0 && size_t(column) < fItemViews.size() ? fItemViews[size_t(column)].get() : nullptr;
}

IE_ItemView* IE_Dialog::ItemViewOf(const IE_Field* descriptor) {
  SyncDescriptors();
  for (auto& view : fItemViews)
    if (view->Descriptor() == descriptor) return view.get();
  return nullptr;
}

int32_t IE_Dialog::IndexOfItemView(const IE_ItemView* view) {
  SyncDescriptors();
  for (size_t c = 0; c < fItemViews.size(); ++c)
    if (fItemViews[c].get() == view) return int32_t(c);
  return -1;
}

int32_t IE_Dialog::EditedWidthBox() {
  SyncDescriptors();
  for (size_t c = 0; c < fItemViews.size(); ++c)
    if (fItemViews[c]->Edited()) return int32_t(c);
  return -1;
}

int16_t IE_Dialog::HitTestPart(int16_t x, int16_t y, int16_t width) { return IE_ItemView::PartAt(x, y, width); }

void IE_Dialog::SyncSelection() {
  // The flags follow places, not columns: resizing adds false flags or cuts them at the end. Code
  // that inserts or erases a column in the middle must move the flags itself, or the selection
  // passes to a neighbour.
  fSelected.resize(size_t(std::max(ColumnCount(), 0)), false);
  if (fAnchor >= ColumnCount()) fAnchor = -1;
}

bool IE_Dialog::IsSelected(int32_t column) {
  SyncSelection();
  return column >= 0 && column < ColumnCount() && fSelected[size_t(column)];
}

void IE_Dialog::NotifySelection() {
  UpdateFormatObjects();
  ReleaseContext();
  RedrawPane();
}

void IE_Dialog::ToggleColumn(int32_t column, bool select, bool notify) {
  SyncSelection();
  if (column < 0 || column >= ColumnCount()) return;
  // Set before SetCurrentColumn, which clears every other flag when it finds the column
  // unselected. In this order a column joins those already selected. Deselecting any column leaves
  // none current.
  fSelected[size_t(column)] = select;
  if (select) SetCurrentColumn(column);
  else fCurrent = -1;
  if (notify) NotifySelection();
}

void IE_Dialog::ExtendSelection(int32_t column) {
  SyncSelection();
  if (column < 0 || column >= ColumnCount()) return;
  // Without an anchor there is no range, and the column is simply added to the selection.
  if (fAnchor < 0) {
    ToggleColumn(column, true, true);
    return;
  }
  const int32_t from = std::min(fAnchor, column), to = std::max(fAnchor, column);
  // The columns between are added, and what was selected outside the range stays. With the anchor
  // at 5 and a click on 2, the columns 2 to 5 are toggled in rising order, so 5 ends as the
  // current one. The views are told once, after the loop.
  for (int32_t c = from; c <= to; ++c) ToggleColumn(c, true, false);
  NotifySelection();
}

void IE_Dialog::ClickColumn(int32_t column, int16_t part, uint16_t modifiers, TbPoint where) {
  if (IE_ItemView* view = ItemView(column)) view->ClickColumn(part, modifiers, where);
}

void IE_Dialog::PopUpFieldMenu(TbPoint where, int16_t table, int16_t field, bool withNone, int16_t* chosenTable,
                               int16_t* chosenField) {
  *chosenTable = *chosenField = 0;
  // The menu repeats what the list shows, so a field hidden from the list cannot be chosen here
  // either. Both answers stay 0 when no list is there, when the menu is left, and when its item
  // for no field is chosen.
  HierList* list = HierListFromReference(uint32_t(GetVariableLong("l_Fields")));
  if (!list) return;
  UpdateHierListLines(list);
  const int32_t kept = GetListSelectedLine("l_Fields");
  // The fields as the list shows them: its lines after the table's own.
  struct Line {
    int32_t line;
    int16_t table, field;
  };
  std::vector<Line> lines;
  for (int32_t line = 2; line <= list->lineCount; ++line) {
    // The field of a line can be asked only of the selected line, so each line is selected in turn
    // and the user's own selection is put back after the loop. Lines without a field number are
    // passed over.
    SetListSelectedLine("l_Fields", line);
    int16_t t = 0, f = 0;
    if (GetListSelection("l_Fields", &t, &f) && f > 0) lines.push_back({line, t, f});
  }
  SetListSelectedLine("l_Fields", kept);
  TbMenuHandle menu = TbNewMenu(kFieldMenuId, reinterpret_cast<const unsigned char*>("\0"));
  if (!menu) return;
  // With an item for no field, items 1 and 2 are that item and the line that divides it from the
  // rest, so the field lines[i] is item 3 + i. Choosing item 5 then gives lines[2].
  const int16_t first = withNone ? 3 : 1;
  if (withNone) {
    unsigned char none[256] = {0};
    ToPascal(kNotImported, none);
    TbAppendMenuItem(menu, none);
    TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01-"));
  }
  int16_t marked = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    unsigned char text[256] = {0};
    if (HierItem item = GetHierListLineItem(list, lines[i].line)) GetHierListItemText(item, text);
    // Changes the length byte alone, which is enough to cut a Pascal string.
    if (text[0] > 80) text[0] = 80;
    // Set after the item is made, so that characters menus read specially show as they are.
    TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01 "));
    TbSetMenuItemText(menu, int16_t(first + i), text);
    if (lines[i].table == table && lines[i].field == field) marked = int16_t(first + i);
  }
  TbPoint global = where;
  TbLocalToGlobal(&global);
  const int32_t choice = TbPopUpMenuSelect(menu, int16_t(global.v - 10), int16_t(global.h - 20), marked);
  TbDisposeMenu(menu);
  // The low 16 bits hold the item. Items below the first field, among them the one for no field,
  // leave the answers at 0.
  const int16_t item = int16_t(choice & 0xFFFF);
  if (choice == 0 || item < first || size_t(item - first) >= lines.size()) return;
  *chosenTable = lines[size_t(item - first)].table;
  *chosenField = lines[size_t(item - first)].field;
}

void IE_Dialog::FitPreviewWidthToColumns() {
  // ColumnLeft of the place after the last column is the sum of all widths. The scroll is clamped
  // next, because narrower columns may leave it beyond the new end.
  fPreviewWidth = ColumnLeft(ColumnCount());
  ClampScroll();
  if (fPlugIn) fPlugIn->FollowDialog();
}

void IE_Dialog::ClampScroll() {
  // With columns 500 wide and 300 visible the scroll stays within 0 to 200; when everything fits,
  // the inner maximum makes the upper bound 0 instead of a negative number, which std::clamp must
  // not get.
  fScroll = std::clamp(fScroll, 0, std::max<int32_t>(0, fPreviewWidth - PaneVisibleWidth()));
}

int32_t IE_Dialog::ColumnWidth(int32_t column) {
  const IE_ItemView* view = ItemView(column);
  return view ? view->Width() : 0;
}

int32_t IE_Dialog::ColumnLeft(int32_t column) {
  SyncDescriptors();
  int32_t left = 0;
  // Stops at the last view, so a column past the end gives the whole width instead of an error.
  for (int32_t c = 0; c < std::min<int32_t>(column, int32_t(fItemViews.size())); ++c) left += fItemViews[size_t(c)]->Width();
  return left;
}

int16_t IE_Dialog::HeaderHeight() const {
  // With fixed widths the header also holds a width box for each column, so it grows with the line
  // height. The larger of the two sums counts, and without fixed widths the height is constant.
  return fFixedWidth ? int16_t(std::max<int32_t>(2 * fLineHeight + 24, kPaneHeaderHeight + fLineHeight + 4))
                     : kPaneHeaderHeight;
}

// The preview font's "m" and the pane's line height, measured on the dialog's window.
void IE_Dialog::MeasurePreviewFont() {
  TbPort* saved = TbGetPort();
  if (TbWindowPtr window = GetNativeWindow()) TbSetPort(&window->port);
  if (HDC dc = TbGetPortHDC()) {
    VPainter painter(dc, false);
    painter.SetFontByNumber(5);
    painter.SetFontSize(9, false);
    // Measured in the pane's own font, before the preview's font is set for the character width.
    // At least 1, so that the header's height cannot collapse.
    fLineHeight = int16_t(std::max<int32_t>(painter.GetLineHeight(), 1));
    std::string name;
    int16_t size = 12, style = 0;
    GetPreviewFontStyle(&name, &size, &style);
    painter.SetFontName(MacText(name));
    painter.SetFontSize(size, false);
    const float m = painter.GetTextWidth(MacText("m"));
    // A measurement that fails leaves the width held before. It is kept with its fraction, since
    // it is multiplied by a column's number of characters.
    if (m > 0) fCharWidth = m;
  }
  TbSetPort(saved);
}

void IE_Dialog::RemoveAllColumns() {
  // The columns go first, and the synchronising after it then drops all their views. With no box
  // left, the width commands can start again from the first number without two boxes sharing one.
  Columns().clear();
  SyncDescriptors();
  fNextWidthCommand = kFirstWidthCommand;
  fCurrent = fAnchor = -1;
  fSelected.clear();
}

void IE_Dialog::SetFixedWidthMode(bool on) {
  // RedrawPane comes here each time, so the boxes are made or removed only when the mode really
  // changes. The fitting at the end runs regardless, since columns may have come, gone or changed
  // width.
  if (on != fFixedWidth) {
    // Done while the old mode still holds, so that a view made here is in the same state as the
    // others before the loop turns them all over to the new mode.
    SyncDescriptors();
    fFixedWidth = on;
    if (on) fNextWidthCommand = kFirstWidthCommand;
    for (auto& view : fItemViews) {
      view->ForgetWidth();
      view->RemoveWidthBox();
      if (on) view->AddWidthBox(fNextWidthCommand++);
    }
  }
  FitPreviewWidthToColumns();
}

// A column made while the mode is on takes the next command when first asked.
int16_t IE_Dialog::WidthCommandOf(int32_t column) {
  // Command 0 means that the column has no box. InsertSplitColumn and AppendEmptyColumn call this
  // for its side effect: the lookup makes the new column's view, and with it the box and its
  // command.
  const IE_ItemView* view = fFixedWidth ? ItemView(column) : nullptr;
  return view ? view->WidthCommand() : int16_t(0);
}

TbRect IE_Dialog::WidthBoxRect(int32_t column) {
  const IE_ItemView* view = fFixedWidth ? ItemView(column) : nullptr;
  return view ? view->WidthBoxRect() : TbRect{};
}

void IE_Dialog::EditWidthBox(int32_t column) {
  if (EditedWidthBox() == column) return;
  CommitWidthBox();
  // Looked up after the commit, because that can change the columns: on an import a width of 0
  // removes one, and a smaller width on the last column adds one.
  IE_ItemView* view = fFixedWidth ? ItemView(column) : nullptr;
  if (!view) return;
  view->EditWidthBox();
  RedrawPane();
}

bool IE_Dialog::CommitWidthBox() {
  // With no box being edited the lookup gets -1 and finds no view. The answer tells whether there
  // was a box to take a width from, not whether the width was accepted.
  IE_ItemView* view = ItemView(EditedWidthBox());
  if (!view) return false;
  view->CommitWidthBox();
  return true;
}

bool IE_Dialog::HandleWidthCommand(int16_t command, int32_t value) {
  if (!fFixedWidth || command < kFirstWidthCommand) return false;
  SyncDescriptors();
  for (auto& view : fItemViews) {
    // The loop is left as soon as the command's view has handled it. Handling may add or remove
    // columns and so rebuild the very list being gone through.
    if (view->WidthCommand() != command) continue;
    view->HandleWidthCommand(value);
    return true;
  }
  return false;
}

void IE_Dialog::RefuseTypedWidth(int32_t) {
  // The redrawing brings back the width the column still has in place of the one typed.
  TbSysBeep(5);
  RedrawPane();
}

void IE_Dialog::SetColumnChars(int32_t column, int32_t chars) {
  if (IE_ItemView* view = ItemView(column)) view->SetChars(chars);
}

// An export's item takes the width; a width below one character is refused.
bool IE_Dialog::TakeTypedWidth(int32_t column, int32_t chars) {
  // A width of 0 is refused here, where the export's columns are independent of one another and
  // none has a neighbour to give characters to.
  if (chars < 1) return false;
  SetColumnChars(column, chars);
  if (fSettings.engine) fSettings.engine->Rewind();
  FitPreviewWidthToColumns();
  RefreshPane();
  return true;
}

void IE_Dialog::RemoveClosedColumn(int32_t column) {
  // The last remaining column is not removed, so the pane keeps at least one. An index out of
  // range does nothing.
  if (column < 0 || column >= ColumnCount() || ColumnCount() <= 1) return;
  SyncSelection();
  Columns().erase(Columns().begin() + column);
  fSelected.erase(fSelected.begin() + column);
  fCurrent = -1;
  // The columns from this place on have moved one to the left, so an anchor there would name
  // another column.
  if (fAnchor >= column) fAnchor = -1;
  UpdateFormatObjects();
}

void IE_Dialog::StartEdgeDrag(int32_t column, int16_t part, TbPoint where) {
  // Part 0 is a column's left edge and part 1 its right one; parts 2 and 4 split a column and are
  // for a fixed-width import alone; part 3 starts no drag.
  if (!TbStillDown() || column < 0 || column >= ColumnCount() || part == 3) return;
  const bool fixedImport = fFixedWidth && fSettings.engine && fSettings.engine->IsImport();
  if ((part == 2 || part == 4) && !fixedImport) return;
  // The left edge of a column is the right edge of the one before it, so dragging at part 0 of
  // column 3 resizes column 2. The left edge of the first column gives -1 and drags nothing.
  int32_t dragged = part == 0 ? column - 1 : column;
  if (dragged < 0) return;
  // A boundary of an import moves characters between two columns, and the last column has no
  // neighbour on its right. An empty one is added for the drag to give characters to.
  if (fixedImport && part == 1 && dragged == ColumnCount() - 1) {
    if (fPlugIn) fPlugIn->AppendEmptyColumn();
    else AppendEmptyColumn();
  }
  if (fixedImport && (part == 2 || part == 4)) {
    // The column splits under the mouse: the boundary starts at the column's new right edge.
    if (!(fPlugIn ? fPlugIn->InsertSplitColumn() : InsertSplitColumn())) return;
    dragged = column;
    where.h = int16_t(fPaneRect.left + ColumnLeft(column) + ColumnWidth(column) - fScroll);
  }
  // The kind of drag follows the format: without fixed widths only the column's width on screen
  // changes, with them an import moves a boundary and an export sets one column's width.
  TrackEdge(!fFixedWidth ? IE_EdgeDrag::kSplitFrame : fixedImport ? IE_EdgeDrag::kImportFixed : IE_EdgeDrag::kExportFixed,
            dragged, where);
  UpdateOKButton();
}

// The tracker of the format runs until the button is released, then the column that closed goes.
void IE_Dialog::TrackEdge(uint8_t kind, int32_t column, TbPoint start) {
  IE_FileView* preview = fPlugIn ? fPlugIn->Preview() : nullptr;
  if (!preview) return;
  // The press in the preview's own coordinates, its scroll left out.
  const VClic press(start.h - fPaneRect.left - preview->GetX(), start.v - fPaneRect.top - preview->GetY(),
                    VSystem::GetTicks(), false, false, false, false, false, 0, 0);
  std::unique_ptr<IE_FrameDragger> drag;
  if (kind == IE_EdgeDrag::kImportFixed) drag = std::make_unique<IE_ImportFxFrameDragger>(*this, *preview, column, press);
  else if (kind == IE_EdgeDrag::kExportFixed) drag = std::make_unique<IE_ExportFxFrameDragger>(*this, *preview, column, press);
  else drag = std::make_unique<IE_SplitFrameDragger>(*this, *preview, column, press);
  drag->Track();
  // Finish answers the column that the drag closed, or a negative number when none was. It is
  // asked before the dragger goes, and the column is erased only afterwards, while nothing is
  // tracking it any more.
  const int32_t closed = drag->Finish();
  const bool reread = drag->RereadsFile();
  drag.reset();
  if (closed >= 0) {
    RetainContext();
    RemoveClosedColumn(closed);
    ReleaseContext();
  }
  // The engine goes back to the first record before the pane is filled, so that the rows are cut
  // anew at the new widths. A drag that changes only the look of a column needs no reading and is
  // just redrawn.
  if (reread && fSettings.engine) fSettings.engine->Rewind();
  if (reread) RefreshPane();
  RedrawPane();
}

std::string IE_Dialog::ColumnTip(int32_t column, int16_t part, int16_t y) {
  const IE_ItemView* view = ItemView(column);
  return view ? view->TipText(part, y) : std::string();
}

int16_t IE_Dialog::ColumnTypeIcon(int32_t column) {
  const IE_ItemView* view = ItemView(column);
  return view ? view->TypeIcon() : int16_t(-1);
}

VIcon* IE_Dialog::PaneIcon(int16_t number) {
  if (number < 0) return nullptr;
  auto at = fIcons.find(number);
  // An icon that could not be loaded is kept in the map as well, so a missing resource is looked
  // for once and then answers null without another attempt. The map owns the icons; the pointer
  // given out is good as long as the dialog.
  if (at == fIcons.end()) at = fIcons.emplace(number, std::make_unique<VIcon>(VIcon::VIconFromResource(nullptr, number))).first;
  return at->second->GetData() ? at->second.get() : nullptr;
}

void IE_Dialog::AdjustPaneCursor() {
  TbWindowPtr window = GetNativeWindow();
  if (!window) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbPoint where{};
  TbGetMouse(&where);
  TbSetPort(saved);
  const int32_t x = where.h - fPaneRect.left + fScroll;
  const int16_t y = int16_t(where.v - fPaneRect.top);
  bool edge = false;
  // An edge counts only in the header and within the visible part of the pane. The columns are
  // then gone through as in TrackMouse, and the view under the mouse says whether a drag would
  // move that edge.
  if (where.h >= fPaneRect.left && where.h < fPaneRect.right && y >= 0 && y < HeaderHeight()) {
    SyncDescriptors();
    int32_t left = 0;
    for (auto& view : fItemViews) {
      const int32_t width = view->Width();
      if (x >= left && x < left + width) {
        edge = view->OverMovableEdge(int16_t(x - left), y);
        break;
      }
      left += width;
    }
  }
  // The arrow comes back once when the mouse leaves an edge; elsewhere the cursor is the others'.
  if (edge == fEdgeCursorShown) return;
  fEdgeCursorShown = edge;
  if (!edge) {
    TbInitCursor();
    return;
  }
  if (TbHandle resource = TbGetResource(TbFourCC("CURS"), kColumnEdgeCursor)) {
    // The shape is read into a member because the screen keeps the address given to TbSetCursor.
    // CleanUp puts the arrow back before the dialog, and the shape with it, goes.
    if (ReadCursorResource(resource, &fEdgeCursor)) TbSetCursor(&fEdgeCursor);
    TbReleaseResource(resource);
  }
}

std::string IE_Dialog::ColumnTitle(int32_t column) {
  if (column < 0 || column >= ColumnCount()) return {};
  const IE_Field& c = *Columns()[size_t(column)];
  // The order of the tests decides. A new table's column shows the name its field will get,
  // whatever it holds; then comes a form's variable, which has a text and field 0; then the text
  // for no field. Only a real field is left for GetTitle, whose first argument tells that it
  // belongs to another table.
  if (fSettings.createTable && fSettings.engine && fSettings.engine->IsImport()) return NewFieldName(fSettings, column);
  if (c.item && c.item->field == 0 && !c.item->text.empty()) return c.item->text;  // a form's variable
  if (!c.item || c.item->field == 0)
    return fSettings.engine && !fSettings.engine->IsImport() ? kNotExported : kNotImported;
  return c.item->GetTitle(c.item->table != fSettings.table, false);
}

std::string IE_Dialog::ColumnName(int32_t column) {
  if (column < 0 || column >= ColumnCount()) return {};
  return Columns()[size_t(column)]->name;
}

int32_t IE_Dialog::ColumnAt(int16_t h) {
  const TbRect r = GetObjectRect(fPaneName);
  if (h < r.left || h >= r.right) return -1;
  // From the window's coordinate to the place among all columns. With the pane's left at 10, a
  // scroll of 50 and columns 80 wide, 60 gives 100, which is column 1. A place after the last
  // column gives -1, as does one outside the pane.
  const int32_t x = h - r.left + fScroll;
  for (int32_t c = 0, left = 0; c < ColumnCount(); left += ColumnWidth(c), ++c)
    if (x >= left && x < left + ColumnWidth(c)) return c;
  return -1;
}

void IE_Dialog::AssignListItem(int32_t item, int32_t column) {
  if (item < 1 || item > GetListLineCount("l_Fields")) return;
  // GetListSelection answers for the selected line, so the item has to be selected before it is
  // asked. The table's own line has no field and assigns nothing.
  if (GetListSelectedLine("l_Fields") != item) SetListSelectedLine("l_Fields", item);
  int16_t table = 0, field = 0;
  if (!GetListSelection("l_Fields", &table, &field) || field <= 0) return;
  AssignFieldToColumn(table, field, column);
}

void IE_Dialog::RedrawPane() {
  // The format, the engine and the columns may all have changed since the last drawing, so the
  // mode, the widths and the scroll are brought up to date here. The pane is then only marked for
  // drawing; the update event paints it.
  SetFixedWidthMode(fSettings.format == kFormatFixedWidth && fSettings.engine != nullptr);
  if (fPlugIn) fPlugIn->FollowDialog();
  InvalidateObject(fPaneName);
}

void IE_Dialog::SetUpPages() {
  // The delimiters' page is offered to the advanced user only.
  const bool advanced = fSettings.advanced != 0;
  std::vector<std::string> tabs;
  for (int16_t i = 1; i <= (advanced ? 2 : 1); ++i) {
    unsigned char text[256] = {0};
    TbGetIndString(text, kPageTabsList, i);
    tabs.push_back(FromPascal(text));
  }
  SetTextArray("t_Page", tabs);
  SetVariableLong("ck_Advanced", advanced);
  // When the advanced page has just been withdrawn, the tab may still stand at 2 with one tab
  // left. It goes back to 1, and the page shown follows from that.
  if (GetVariableLong("t_Page") > int32_t(tabs.size()) || GetVariableLong("t_Page") < 1) SetVariableLong("t_Page", 1);
  const int16_t page = PageOfTab(int16_t(GetVariableLong("t_Page")));
  if (GetCurrentPage() != page) ShowPage(page);
}

int16_t IE_Dialog::PageOfTab(int16_t tab) { return tab == 2 && fSettings.advanced ? 2 : 1; }

void IE_Dialog::ShowPage(int16_t page) { GotoPage(page); }

void IE_Dialog::ShowFormat() {
  // Formats count from 0 and the popup's elements from 1. The platform is not offered for DBF.
  SetVariableLong("a_Format", fSettings.format + 1);
  SetObjectVisible("a_Platform", fSettings.format != kFormatDbf);
}

void IE_Dialog::FillTablePopup() {
  fTables.clear();
  std::vector<int16_t> order;
  // Where the methods have set a virtual structure, the popup follows its order and lists its
  // tables alone; else it goes through the structure's tables by number.
  if (VirtualStructureDefined()) {
    order = VirtualTables();
  } else {
    for (int16_t t = 1; t <= TableCountOfStructure(); ++t) order.push_back(t);
  }
  std::vector<std::string> names;
  for (int16_t t : order) {
    // The number is tested first because a virtual structure may name a table that does not exist,
    // and TableListByte is asked only for one that does. Names and fTables get their entries
    // together, so element n is fTables[n - 1].
    if (t < 1 || t > TableCountOfStructure() || TableListByte(t, kTableEntryInvisible) != 0) continue;
    unsigned char name[256] = {0};
    GetTableDisplayName(t, name, false);
    names.push_back(FromPascal(name));
    fTables.push_back(t);
  }
  SetTextArray("a_Table", names);
}

int16_t IE_Dialog::ChosenTable() {
  const int32_t element = GetVariableLong("a_Table");
  // An element out of range, as with an empty popup, gives the table in use, which the callers
  // recognise as no change.
  return element >= 1 && element <= int32_t(fTables.size()) ? fTables[size_t(element - 1)] : fSettings.table;
}

void IE_Dialog::ShowTable() {
  FillTablePopup();
  // A table the popup does not offer gives way to its first.
  const auto at = std::find(fTables.begin(), fTables.end(), fSettings.table);
  // The search result above stays good for the line below, because SetTable does not touch
  // fTables. When the popup is empty the settings keep their table.
  if (at == fTables.end() && !fTables.empty()) fSettings.SetTable(fTables.front());
  SetVariableLong("a_Table", at == fTables.end() ? 1 : int32_t(at - fTables.begin() + 1));
}

void IE_Dialog::FillFieldsList() {
  FillWithFieldTree("l_Fields", fSettings.table, ExcludedKinds());
  // The first line is the table itself, open on its fields.
  if (HierList* list = HierListFromReference(uint32_t(GetVariableLong("l_Fields")))) {
    // Only the fields the methods' display settings list, when they set the table's.
    if (HierItem table = list->firstItem) {
      for (HierItem item = GetHierListItemChildren(table); item;) {
        // The next item is taken before the deletion, since the item's record cannot be read after
        // it.
        const HierItem next = reinterpret_cast<HierListItem*>(*item)->next;
        if (!IsFieldListed(fSettings.table, int16_t(GetHierListItemReference(item)))) DeleteHierListItem(list, item);
        item = next;
      }
    }
    UpdateHierListLines(list);
    if (HierItem table = GetHierListLineItem(list, 1)) SetHierListItemExpanded(table, list, true);
    UpdateHierListLines(list);
  }
  SetObjectEnterable("l_Fields", false);
  InvalidateObject("l_Fields");
}

std::string IE_Dialog::EntryText(const char* name) {
  // While an object has the focus, what is typed is in its text and not yet in its variable.
  // Reading the variable then would lose the last entry when OK or another button is used without
  // leaving the field.
  if (GetCurrentObjectName() == name) return GetCurrentText();
  return GetVariableText(name);
}

void IE_Dialog::ShowDelimiters() {
  // Form 1 shows the characters themselves, 2 their decimal codes, 3 their hexadecimal ones.
  // Settings with another number are shown in decimal.
  const uint8_t form = fSettings.codeDisplay >= 1 && fSettings.codeDisplay <= 3 ? fSettings.codeDisplay : 2;
  SetVariableLong("a_FormDel", form);
  SetVariableLong("a_FormPad", form);
  for (size_t s = 0; s < std::size(kSlots); ++s) {
    const DelimiterSlot& slot = kSlots[s];
    const std::vector<DelimiterChoice> choices = DelimiterChoices(int16_t(kFirstDelimiterList + s));
    std::vector<std::string> names;
    for (const DelimiterChoice& c : choices) names.push_back(c.name);
    SetTextArray(slot.popup, names);
    const std::array<uint8_t, 4>& value = fSettings.*slot.value;
    // The last choice stands for a value typed by the user and is the answer when nothing matches;
    // the loop leaves it out. With five choices, a value equal to the second selects element 2,
    // and an unknown one selects element 5.
    int32_t element = int32_t(choices.size());
    for (size_t i = 0; i + 1 < choices.size(); ++i)
      if (choices[i].value == value) {
        element = int32_t(i + 1);
        break;
      }
    SetVariableLong(slot.popup, element);
    // Remembered so that HandleDelimiter can tell an entry the user changed from one that still
    // holds what was put there.
    fShownValues[s] = DelimiterText(value, form);
    SetVariableText(slot.text, fShownValues[s]);
  }
}

bool IE_Dialog::HandleDelimiter(const std::string& name) {
  if (name == "a_FormDel" || name == "a_FormPad") {
    const int32_t form = GetVariableLong(name.c_str());
    if (form >= 1 && form <= 3) fSettings.codeDisplay = uint8_t(form);
    ShowDelimiters();
    return true;
  }
  if (name == "b_DefaultDel") {
    fSettings.DefaultDelimiters();
    ShowDelimiters();
    DelimiterChanged();
    return true;
  }
  for (size_t s = 0; s < std::size(kSlots); ++s) {
    const DelimiterSlot& slot = kSlots[s];
    std::array<uint8_t, 4>& value = fSettings.*slot.value;
    const std::array<uint8_t, 4> before = value;
    if (name == slot.popup) {
      const std::vector<DelimiterChoice> choices = DelimiterChoices(int16_t(kFirstDelimiterList + s));
      const int32_t element = GetVariableLong(slot.popup);
      // The value is not changed yet: the entry gets the focus and its text is read when it is
      // left.
      if (element == int32_t(choices.size())) {
        // The last choice: the value is typed.
        FocusObject(slot.text);
        return true;
      }
      if (element < 1 || element > int32_t(choices.size())) return true;
      value = choices[size_t(element - 1)].value;
      // At most three bytes are in use, and DelimiterText and ParseDelimiterText work with those.
      // The fourth is kept 0.
      value[3] = 0;
    } else if (name == slot.text) {
      const std::string text = EntryText(slot.text);
      // BeforeAccept sends every entry through here. An untouched one must end at this line, or
      // accepting the dialog would analyse the file again and lose the user's mapping.
      if (text == fShownValues[s]) return true;
      value = ParseDelimiterText(text, fSettings.codeDisplay);
    } else {
      continue;
    }
    ShowDelimiters();
    if (value != before) {
      // A delimiter changes how the file falls into columns, which an import has to find anew. A
      // padding changes only how values look.
      if (slot.delimiter) DelimiterChanged();
      else RedrawPane();
    }
    return true;
  }
  return false;
}

std::string FitTextToWidth(const std::string& text, int32_t width, const std::function<int32_t(const std::string&)>& measure) {
  if (measure(text) <= width) return text;
  std::string cut = text;
  // With characters 10 wide and a width of 80, the three full stops take 30 and leave 50, so
  // "Customer name" becomes "Custo...". Two characters are kept in any case, so in a very narrow
  // place the result may be wider than asked.
  const int32_t room = width - measure("...");
  while (cut.size() > 2 && measure(cut) > room) cut.pop_back();
  return cut + "...";
}

uint8_t FieldTypeFromTypeMenuItem(int16_t item) {
  static constexpr uint8_t kTypes[] = {kFieldAlpha, kFieldText, kFieldReal, kFieldInteger, kFieldLong, kFieldDate,
                                       kFieldTime, kFieldBoolean, kFieldPicture, kFieldSubtable, kFieldBlob};
  // Item 10 is the subtable and 11 the BLOB. Anything outside 1 to 11, such as the 0 of a menu
  // left without a choice, gives alpha.
  return item >= 1 && item <= 11 ? kTypes[item - 1] : uint8_t(kFieldAlpha);
}

bool IsFieldListed(int16_t table, int16_t field) {
  if (table < 1 || field == 0) return false;
  const TbHandle entry = FindTableAliasEntry(DescriptorOf(table), false);
  // A table for which the methods set no display has no entry, and then all its fields are listed.
  if (!entry) return true;
  const TableAliasEntry* settings = AliasEntryOf(entry);
  // A count of -1 (the entry sets no fields) is below 1 as well.
  if (settings->fieldCount < 1) return false;
  for (int16_t i = 0; i < settings->fieldCount; ++i)
    if (settings->fields[i].field == field) return true;
  return false;
}

std::string TrimAtParenthesis(const std::string& listed) {
  if (listed.find('(') == std::string::npos) return listed;
  // "UTF-8 (Unicode)" gives "UTF-8": the text before the parenthesis without the blanks at its
  // end. A text that begins with the parenthesis gives an empty name, which FillOptionPopups
  // leaves out.
  std::string name = listed.substr(0, listed.find('('));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
  return name;
}

namespace {
// The items of a string list of the resources, up to its first empty one.
std::vector<std::string> StringList(int16_t list) {
  std::vector<std::string> items;
  for (int16_t i = 1; i < 256; ++i) {
    unsigned char text[256] = {0};
    TbGetIndString(text, list, i);
    // The buffer is cleared for each item, so an index past the end reads as an empty text and
    // ends the list. The list cannot go on behind an empty item.
    if (text[0] == 0) break;
    items.push_back(FromPascal(text));
  }
  return items;
}
}  // namespace

void IE_Dialog::FillOptionPopups() {
  // Only encodings the program can write are kept, so an element of the popup is a place in
  // fEncodings and not in the resource. The platforms and conversions are listed unfiltered,
  // because their element number is itself the value the settings keep.
  fEncodings.clear();
  for (const std::string& listed : StringList(kEncodingsList))
    if (const std::string name = TrimAtParenthesis(listed); !name.empty() && IsSupportedEncoding(name))
      fEncodings.push_back(name);
  SetTextArray("a_Encode", fEncodings);
  SetTextArray("a_Platform", StringList(kPlatformsList));
  SetTextArray("a_Convert", StringList(kConversionsList));
}

void IE_Dialog::FillFormatPopups() {
  std::vector<std::string> named;
  // The bar in front marks a named format of the structure, and it stays in the text because that
  // text is what the column keeps as its format.
  for (const std::string& name : NamedFormatNames()) named.push_back("|" + name);
  for (const FormatPopup& popup : kFormatPopups) {
    std::vector<std::string> texts = popup.named ? named : std::vector<std::string>{};
    for (std::string& listed : StringList(popup.list)) texts.push_back(std::move(listed));
    // These three lists are kept because their columns store the format's text, which has to be
    // found again. Dates and times store the element's number instead, so their texts need not be
    // kept.
    if (std::strcmp(popup.name, "a_FormAlpha") == 0) fAlphaFormats = texts;
    if (std::strcmp(popup.name, "a_FormNum") == 0) fNumberFormats = texts;
    if (std::strcmp(popup.name, "a_FormBool") == 0) fBooleanFormats = texts;
    SetTextArray(popup.name, texts);
    EnableObject(popup.name, false);
  }
}

std::vector<IE_Field*> IE_Dialog::FormatColumns(int group) {
  // The selected columns whose field belongs to the group. UpdateFormatObjects and
  // ApplyFormatObject both use it, so a popup changes exactly the columns whose format it shows.
  SyncSelection();
  std::vector<IE_Field*> columns;
  // An import's columns read their values as the file has them: only the Boolean texts are theirs to choose.
  const bool import = fSettings.engine && fSettings.engine->IsImport();
  if (import && group != kFormatGroupBoolean) return columns;
  for (int32_t c = 0; c < ColumnCount(); ++c) {
    IE_Field* column = Columns()[size_t(c)].get();
    if (!fSelected[size_t(c)] || !column) continue;
    // 255 is a type of no group, so a column without a field and a form's variable are not taken.
    const uint8_t type = column->item && column->item->field ? column->item->FieldType() : uint8_t(255);
    if (FormatGroupOf(type) == group) columns.push_back(column);
  }
  return columns;
}

void IE_Dialog::UpdateFormatObjects() {
  for (int g = 0; g < int(std::size(kFormatPopups)); ++g) {
    const std::vector<IE_Field*> columns = FormatColumns(g);
    EnableObject(kFormatPopups[g].name, !columns.empty());
    // The format the selected columns of the group share; none shown when they differ.
    int32_t element = 0;
    if (!columns.empty() && (g == kFormatGroupDate || g == kFormatGroupTime)) {
      // Two date columns with style 3 show element 3; with styles 3 and 5 they show none.
      element = columns[0]->style;
      for (const IE_Field* column : columns)
        if (column->style != columns[0]->style) element = 0;
    } else if (!columns.empty()) {
      bool same = true;
      for (const IE_Field* column : columns) same = same && column->format == columns[0]->format;
      const std::vector<std::string>& texts =
          g == kFormatGroupAlpha ? fAlphaFormats : g == kFormatGroupNumber ? fNumberFormats : fBooleanFormats;
      // A format that is not in the popup's list shows no element either, and the columns keep it
      // until another is chosen.
      for (size_t i = 0; same && i < texts.size() && element == 0; ++i)
        if (texts[i] == columns[0]->format) element = int32_t(i + 1);
    }
    SetVariableLong(kFormatPopups[g].name, element);
    UpdateObject(kFormatPopups[g].name);
  }
}

bool IE_Dialog::ApplyFormatObject(const std::string& name) {
  int g = 0;
  while (g < int(std::size(kFormatPopups)) && name != kFormatPopups[g].name) ++g;
  // False tells ObjectClicked that the object is not one of the format popups, and it goes on to
  // its next test.
  if (g == int(std::size(kFormatPopups))) return false;
  const int32_t element = GetVariableLong(name.c_str());
  const std::vector<std::string>& texts =
      g == kFormatGroupAlpha ? fAlphaFormats : g == kFormatGroupNumber ? fNumberFormats : fBooleanFormats;
  // Every selected column of the group takes the format chosen.
  for (IE_Field* column : FormatColumns(g)) {
    if (g == kFormatGroupDate || g == kFormatGroupTime) column->style = int16_t(std::max(0, element));
    else if (element >= 1 && element <= int32_t(texts.size())) column->format = texts[size_t(element - 1)];
  }
  RefreshPane();
  return true;
}

void IE_Dialog::ShowOptions() {
  SetVariableLong("a_Platform", fSettings.platform);
  SetVariableLong("a_Convert", fSettings.convert);
  // An encoding the parser cannot write shows no element; the settings keep it.
  int32_t element = 0;
  for (size_t i = 0; i < fEncodings.size() && element == 0; ++i)
    if (EqualNames(fEncodings[i], fSettings.encoding)) element = int32_t(i + 1);
  SetVariableLong("a_Encode", element);
}

bool IE_Dialog::HandleOption(const std::string& name) {
  const int32_t element = GetVariableLong(name.c_str());
  if (name == "a_Platform") {
    if (element < 1 || element > int32_t(StringList(kPlatformsList).size())) return true;
    fSettings.platform = uint8_t(element);
    // The end of a line depends on the platform, so the delimiters are set afresh before
    // PlatformChanged reads an import's file again with them.
    fSettings.DefaultDelimiters();
    ShowDelimiters();
    PlatformChanged();
  } else if (name == "a_Convert") {
    if (element >= 1 && element <= int32_t(StringList(kConversionsList).size())) fSettings.convert = uint8_t(element);
  } else if (name == "a_Encode") {
    if (element >= 1 && element <= int32_t(fEncodings.size())) fSettings.encoding = fEncodings[size_t(element - 1)];
  } else {
    return false;
  }
  return true;
}

void IE_Dialog::ShowTitle() {
  const bool on = fSettings.title != 0, xml = fSettings.format == kFormatXml;
  // The entry is emptied while no title is wanted, but the settings keep its text, and checking
  // the box again brings it back.
  SetVariableLong("ck_Title", on);
  SetObjectVisible("v_Title", on);
  EnableObject("v_Title", on);
  SetVariableText("v_Title", on ? fSettings.titleText : std::string());
  // An XML export's column titles name its elements only under a title.
  EnableObject("ck_ColumnTitle", !xml || on);
  SetVariableLong("ck_ColumnTitle", fSettings.columnTitles != 0);
  SetVariableLong("ck_LineNumber", fSettings.lineNumbers != 0);
  SetVariableText("v_FirstLine", std::to_string(fSettings.firstLine));
}

bool IE_Dialog::HandleTitle(const std::string& name) {
  if (name == "ck_Title") {
    // Unchecked, the typed title stays in the settings for the next time it is checked.
    if (fSettings.title && GetVariableLong("ck_Title") == 0) fSettings.titleText = EntryText("v_Title");
    fSettings.title = GetVariableLong("ck_Title") != 0 ? 1 : 0;
    ShowTitle();
  } else if (name == "ck_ColumnTitle") {
    const uint8_t on = GetVariableLong("ck_ColumnTitle") != 0 ? 1 : 0;
    // Nothing is done when the box already agrees with the settings, since the line number below
    // would otherwise move again.
    if (on == fSettings.columnTitles) return true;
    fSettings.columnTitles = on;
    // On an import the titles take a line of the file: the data begin one line later.
    if (fSettings.engine && fSettings.engine->IsImport()) {
      fSettings.firstLine = std::max<int32_t>(1, fSettings.firstLine + (on ? 1 : -1));
      SetVariableText("v_FirstLine", std::to_string(fSettings.firstLine));
      FirstLineChanged();
    }
  } else if (name == "v_FirstLine") {
    const std::string text = EntryText("v_FirstLine");
    int64_t line = 0;
    // Characters that are not digits are passed over, so "1,200" reads as 1200. Once the number
    // has nine digits no more are taken, which keeps it at 999999999 or less and within 32 bits.
    // An entry without digits gives 0, raised to 1 below.
    for (char c : text)
      if (c >= '0' && c <= '9' && line < 100000000) line = line * 10 + (c - '0');
    line = std::max<int64_t>(line, 1);
    if (line != fSettings.firstLine) {
      fSettings.firstLine = int32_t(line);
      FirstLineChanged();
    }
    SetVariableText("v_FirstLine", std::to_string(fSettings.firstLine));
  } else if (name == "ck_LineNumber") {
    fSettings.lineNumbers = GetVariableLong("ck_LineNumber") != 0 ? 1 : 0;
  } else if (name == "v_Title") {
    if (fSettings.title) fSettings.titleText = EntryText("v_Title");
  } else {
    return false;
  }
  return true;
}

// Taken when the form mode is entered, so that going back to the fields finds the columns as the
// user had mapped them. Only the table, field and text of each column are kept, and not its format
// or width.
void IE_Dialog::TakeSnapshot() {
  SettingsBytes out;
  out.Put16(fSettings.table);
  // Whose columns these are is told by identity: an import's Columns() is the settings' own column
  // list, an export's is the list of items.
  const bool import = &Columns() == &fSettings.columns;
  const std::vector<std::unique_ptr<IE_Field>>& list = Columns();
  // The settings write an import's columns only with its format object; the count says whose.
  out.Put8(import ? 1 : 0);
  out.Put16(int16_t(list.size()));
  for (const auto& f : list) {
    out.Put16(f->item ? f->item->table : 0);
    out.Put16(f->item ? f->item->field : 0);
    out.PutString(f->item ? f->item->text : std::string());
  }
  fSnapshot = out.Bytes();
}

bool IE_Dialog::RestoreSnapshot() {
  if (fSnapshot.empty()) return false;
  SettingsBytes in(fSnapshot);
  // Used once: it is emptied before it is read, so a second change of mode needs a new one.
  fSnapshot.clear();
  int16_t table = 0, count = 0;
  uint8_t import = 0;
  // False, with nothing changed, when the table is another than the one the snapshot was taken
  // for. ObjectClicked then lets ModeChanged make the columns anew.
  if (!in.Get16(&table) || table != fSettings.table || !in.Get8(&import) || !in.Get16(&count) || count < 0)
    return false;
  std::vector<IE_Item> taken;
  // Everything is read into a list of its own first. A snapshot that ends too early is found out
  // before any column has been touched.
  for (int16_t i = 0; i < count; ++i) {
    IE_Item item{0, 0, ""};
    if (!in.Get16(&item.table) || !in.Get16(&item.field) || !in.GetString(&item.text)) return false;
    taken.push_back(item);
  }
  if (import) {
    // The file's columns stay as they are; each takes back what it held.
    for (size_t c = 0; c < fSettings.columns.size(); ++c) {
      const IE_Item none{0, 0, ""};
      // Columns beyond those kept, and columns that held no field, are given an empty item. The
      // file decides how many columns there are, not the snapshot.
      fSettings.columns[c]->SetItem(c < taken.size() && taken[c].field != 0 ? &taken[c] : &none, true);
    }
  } else {
    fSettings.items.clear();
    for (const IE_Item& item : taken) {
      if (item.field == 0) continue;
      const TbHandle d = item.table >= 1 && item.table <= TableCountOfStructure() ? DescriptorOf(item.table) : nullptr;
      if (!d || item.field > DescriptorFieldCount(d)) continue;  // a field that is gone is dropped
      auto field = std::make_unique<IE_CritField>(item);
      field->owner = fSettings.engine.get();
      fSettings.items.push_back(std::move(field));
    }
  }
  fCurrent = -1;
  return true;
}

std::string ShortenedPath(const std::string& path, int32_t width, const std::function<int32_t(const std::string&)>& measure) {
  std::string text = path;
  if (measure(text) <= width) return text;
  // The folders after the first separator become "..", left to right; the file's name stays.
  size_t at = text.find(kPathSeparator);
  // With one unit for each character and a width of 20, "/data/reports/2020/list.txt" has 27. It
  // becomes "/../reports/2020/list.txt" with 25, then "/../../2020/list.txt" with 20, which fits
  // and ends the loop.
  while (at != std::string::npos && measure(text) > width) {
    const size_t end = text.find(kPathSeparator, at + 1);
    // No separator follows, so only the file's name is left after this one, and it is not
    // replaced.
    if (end == std::string::npos) break;
    if (text.compare(at + 1, end - at - 1, "..") != 0) text.replace(at + 1, end - at - 1, "..");
    at = text.find(kPathSeparator, at + 1);
  }
  // When even the folders shortened to two points do not fit, the text is cut at its end.
  if (measure(text) <= width) return text;
  while (text.size() > 2 && measure(text + "...") > width) text.pop_back();
  return text + "...";
}

void IE_Dialog::ShowPath(const std::string& path) {
  // The real path is kept beside the shortened text shown. TypedPath compares the entry with that
  // text: the same text means that the user typed nothing and the real path counts, not the
  // shortened one.
  fShownPath = path;
  const TbRect r = GetObjectRect("v_FileName");
  const int32_t width = r.right - r.left - 6;
  TbPort* saved = TbGetPort();
  if (TbWindowPtr window = GetNativeWindow()) TbSetPort(&window->port);
  // The pane's font.
  TbTextFont(5);
  TbTextSize(9);
  // The box holds the language's characters; the path is the file system's.
  const std::string shown = TbUtf8ToMacRomanApproximately(path);
  // The length given to the toolbox is a 16-bit number, so a longer text is measured up to 32767
  // bytes. Without a usable width the path is shown whole.
  fShownPathText = width <= 0 ? shown : ShortenedPath(shown, width, [](const std::string& t) {
    return int32_t(TbTextWidth(t.data(), 0, int16_t(std::min<size_t>(t.size(), 32767))));
  });
  TbSetPort(saved);
  SetVariableText("v_FileName", fShownPathText);
}

std::string IE_Dialog::TypedPath() {
  const std::string typed = EntryText("v_FileName");
  // A text the user changed is taken as typed, from the language's characters back to the UTF-8 of
  // the file system.
  return typed == fShownPathText ? fShownPath : TbMacRomanToUtf8(typed);
}

std::string DelimiterText(const std::array<uint8_t, 4>& value, uint8_t form) {
  static const char kHex[] = "0123456789ABCDEF";
  const std::string separator = SeparatorText();
  std::string text;
  // A value ends at its first 0 byte and has three bytes at most. Bytes 13 and 10 give "13,10" in
  // form 2 and "0D,0A" in form 3 when the separator is a comma; in form 1 the two characters
  // follow each other with nothing between.
  for (size_t i = 0; i < 3 && value[i] != 0; ++i) {
    if (!text.empty() && form != 1) text += separator;
    if (form == 1) text.push_back(char(value[i]));
    else if (form == 3) text += {kHex[value[i] >> 4], kHex[value[i] & 15]};
    else text += std::to_string(value[i]);
  }
  return text;
}

std::array<uint8_t, 4> ParseDelimiterText(const std::string& text, uint8_t form) {
  std::array<uint8_t, 4> value{0, 0, 0, 0};
  if (form == 1) {
    // The characters themselves.
    for (size_t i = 0; i < 3 && i < text.size(); ++i) value[i] = uint8_t(text[i]);
    return value;
  }
  // The codes, between the separator text; a comma or a space, which no code holds, separates too.
  const std::string separator = SeparatorText();
  const int base = form == 3 ? 16 : 10;
  size_t n = 0, at = 0;
  while (at < text.size() && n < 3) {
    size_t end = at;
    while (end < text.size() && text.compare(end, separator.size(), separator) != 0 && text[end] != ',' &&
           text[end] != ' ')
      ++end;
    // Two separators in a row hold no code and are passed over, so "13,,10" gives 13 and 10.
    if (end > at) {
      uint32_t code = 0;
      // The code is held to 16 bits at each digit, so a long run of digits cannot overflow, and
      // its low byte is stored: "300" gives 300 - 256 = 44.
      for (size_t i = at; i < end; ++i) code = (code * uint32_t(base) + uint32_t(DigitValue(text[i], base))) & 0xFFFF;
      value[n++] = uint8_t(code);
    }
    // Steps over the whole separator text, or over the single comma or blank that ended the code.
    // At the end of the text this goes one past it, which ends the loop.
    at = end + (end < text.size() && text.compare(end, separator.size(), separator) == 0 ? separator.size() : 1);
  }
  return value;
}

bool IE_Dialog::SaveSettings(const std::string& path) {
  // What is typed and not yet left belongs to the settings saved.
  const std::string typed = TypedPath();
  if (typed != fShownPath) FileNameChanged(typed);
  return WriteSettingsFile(fSettings, path);
}

bool IE_Dialog::LoadSettingsFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadSettingsFile(path);
  if (bytes.empty()) return false;  // not a settings file: nothing changes
  SettingsBytes in(bytes);
  std::string error;
  // The file is read into settings of their own first. If that fails, the dialog's settings have
  // not been touched and the user keeps what was there.
  IE_Settings loaded(fSettings.table, false);
  if (!loaded.Load(in, &error)) {
    ShowImportExportText("The settings file \"" + path + "\" could not be read.");
    return false;
  }
  // A second reader starts at the first byte again. After Load it stands behind the settings,
  // where an import's column list follows, so ShowSettingsColumns has to get this same reader.
  SettingsBytes again(bytes);
  const int16_t table = fSettings.table;
  // An export's items are read with the settings, in place of those listed now.
  fSettings.items.clear();
  fSettings.Load(again, &error);
  // The structure may have lost the table since the file was saved; the table in use before then
  // stays.
  if (fSettings.table < 1 || fSettings.table > TableCountOfStructure()) fSettings.SetTable(table);
  DiscardSnapshot();
  LoadObjects();
  ShowSettingsColumns(again);
  return true;
}

bool IE_Dialog::BindAreas() {
  BindAreaCallback(fPaneName);
  BindAreaCallback(kPreviewArea, PreviewCallback);
  return true;
}

bool IE_Dialog::BeforeOpen() {
  // Registered before the form opens, so that the preview's call-back can find the dialog from its
  // first event on.
  S().dialog = this;
  return true;
}

bool IE_Dialog::AfterOpen() {
  // The list gives its lines to drags and the pane takes them.
  if (auto* form = static_cast<VFormContext*>(GetContext()->form)) {
    if (VFormObject* list = form->FindFormObjectByVariable("l_Fields")) {
      // A form object takes part in dragging only with this record. The list gets it as a source,
      // and the pane as a place to drop on.
      list->GetRecord()->dragDrop.emplace();
      list->GetRecord()->draggable = true;
    }
    if (VFormObject* pane = form->FindFormObjectByVariable(fPaneName)) {
      pane->GetRecord()->dragDrop.emplace();
      pane->GetRecord()->dragDrop->dropArea = 1;
    }
  }
  std::vector<std::string> forms;
  for (int16_t i = 1; i <= 3; ++i) {
    unsigned char text[256] = {0};
    TbGetIndString(text, 434, i);
    forms.push_back(FromPascal(text));
  }
  SetTextArray("a_FormDel", forms);
  SetTextArray("a_FormPad", forms);
  SetTextArray("a_Format", std::vector<std::string>(std::begin(kImportFormats), std::end(kImportFormats)));
  std::vector<std::string> modes;
  for (int16_t i = 1; i <= 2; ++i) {
    unsigned char text[256] = {0};
    TbGetIndString(text, 433, i);
    modes.push_back(FromPascal(text));
  }
  SetTextArray("t_Mode", modes);
  // The popups are filled before LoadObjects sets their elements: ShowOptions looks for the
  // encoding in fEncodings, and the format popups need their texts to find a column's format.
  FillOptionPopups();
  FillFormatPopups();
  SetVariableLong("t_Page", 1);
  // The header and the widths of fixed-width columns are worked out from this font, so it is
  // measured before the first layout.
  MeasurePreviewFont();
  LoadObjects();
  return true;
}

void IE_Dialog::LoadObjects() {
  SetObjectVisible("ck_Array", false);
  SetUpPages();
  SetVariableLong("rb_Create", fSettings.importMode == kImportAdd);
  SetVariableLong("rb_Replace", fSettings.importMode == kImportReplace);
  SetVariableLong("rb_Update", fSettings.importMode == kImportUpdate);
  ShowDelimiters();
  ShowOptions();
  ShowFormat();
  ShowTitle();
  // ShowTable may put another table in the settings when the popup does not offer theirs. The
  // fields list and the forms list below belong to that table and must be filled after it.
  ShowTable();
  FillFieldsList();
  ShowFormMode();
}

void IE_Dialog::SelectionChanged(const std::string& name, int16_t page) {
  if (name == "l_Form") ObjectClicked(name, page);
}

void IE_Dialog::ObjectClicked(const std::string& name, int16_t) {
  // Held for the whole handling, which may run other dialogs. Every way out of this method has to
  // release it once, the early returns included.
  RetainContext();
  if (name == "b_Browse") {
    ChooseFile();
  } else if (name == "b_Save") {
    if (const std::string path = ChooseSettingsFile(GetNativeWindow(), true, SettingsFolderKey(true)); !path.empty())
      SaveSettings(path);
  } else if (name == "b_Load") {
    if (const std::string path = ChooseSettingsFile(GetNativeWindow(), false, SettingsFolderKey(false)); !path.empty())
      LoadSettingsFile(path);
  } else if (name == "v_FileName") {
    const std::string path = TypedPath();
    if (path != fShownPath) FileNameChanged(path);
  } else if (name == "t_Mode") {
    const bool form = GetVariableLong("t_Mode") == 2;
    if (form != (fSettings.formOption != 0)) {
      // Taken before the option changes and the forms list replaces the fields, while the columns
      // are still the user's own.
      if (form) TakeSnapshot();
      fSettings.formOption = form ? 1 : 0;
      ShowFormMode();
      // On the way back to the fields, a snapshot that could be put back needs only the rows read
      // again. Entering the form mode, or having no usable snapshot, leaves it to ModeChanged.
      if (form || !RestoreSnapshot()) {
        ModeChanged();
      } else {
        RefreshPane();
        RedrawPane();
      }
    }
  } else if (name == "l_Form") {
    ShowFormPreview();
    const int32_t line = GetListSelectedLine("l_Form");
    if (line >= 1 && line <= int32_t(fFormNames.size())) FillFromForm(fFormNames[size_t(line - 1)]);
    RedrawPane();
  } else if (ApplyFormatObject(name)) {
  } else if (name == "t_Page") {
    ShowPage(PageOfTab(int16_t(GetVariableLong("t_Page"))));
  } else if (name == "ck_Advanced") {
    fSettings.advanced = GetVariableLong("ck_Advanced") != 0 ? 1 : 0;
    SetUpPages();
  } else if (name == "a_Format") {
    // Another format while the form gives the columns has no field mode to go back to.
    if (fSettings.formOption) DiscardSnapshot();
    const int32_t element = GetVariableLong("a_Format");
    if (element >= 1 && element <= int32_t(std::size(kImportFormats)) && element - 1 != fSettings.format)
      FormatChanged(fSettings.format, uint8_t(element - 1));
    // The format in the settings is shown again after the change, because an import that could not
    // read its file in the new format has kept the old one and the popup must go back to it.
    ShowFormat();
    RedrawPane();
  } else if (name == "a_Table") {
    // Another table has no field mode to go back to.
    DiscardSnapshot();
    if (!Handle(name)) {
      ReleaseContext();
      return;
    }
  } else if (!HandleDelimiter(name) && !HandleOption(name) && !HandleTitle(name) && !Handle(name)) {
    ReleaseContext();
    return;
  }
  UpdateOKButton();
  ReleaseContext();
}

void IE_Dialog::ObjectDoubleClicked(const std::string& name, int16_t, TbPoint) {
  if (name != "l_Fields") return;
  RetainContext();
  DoubleClickField();
  UpdateOKButton();
  RedrawPane();
  ReleaseContext();
}

void IE_Dialog::Dropped(const std::string& name, int16_t, const TbEventRecord&) {
  if (name != fPaneName || !fPlugIn) return;
  // Only a drag that began in the fields list is taken; anything else dropped on the pane is
  // ignored. The place in the drop record then tells the column.
  const DialogDragSource& from = GetContext()->dragSource;
  if (std::strcmp(from.variable, "l_Fields") != 0) return;
  auto* form = static_cast<VFormContext*>(GetContext()->form);
  fPlugIn->DropField(form ? form->GetDropRecord().h : int16_t(-1));
}

void IE_Dialog::BeforeAccept() {
  // A click on OK does not leave the entry being typed in, so whatever is still open is taken
  // here. The width box goes first, as it may change the columns; a new path then opens its file.
  CommitWidthBox();
  // A path typed and not yet left is taken as the user's.
  const std::string path = TypedPath();
  if (path != fShownPath) FileNameChanged(path);
  for (const DelimiterSlot& slot : kSlots) HandleDelimiter(slot.text);
  if (fSettings.title) fSettings.titleText = EntryText("v_Title");
}

bool IE_Dialog::CanAccept(const std::string&, int16_t) {
  BeforeAccept();
  // The entries just taken may have changed the file or the columns, so the state of OK is worked
  // out again and is itself the answer.
  UpdateOKButton();
  return IsObjectEnabled("b_OK");
}

void IE_Dialog::CleanUp() {
  if (S().dialog == this) S().dialog = nullptr;
  // The screen must not keep pointing at this dialog's cursor shape.
  if (TbGetCurrentCursor() == &fEdgeCursor) TbInitCursor();
}

VPlugIn* IE_Dialog::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  // Only the pane gets a view, and only one; the preview area is drawn by its call-back. The
  // pointer is kept to speak to the view, while the base class deletes it.
  if (areaName != fPaneName || fPlugIn) return nullptr;
  fPlugIn = MakePlugIn(data);
  return fPlugIn;
}

int32_t IE_Dialog::PaneRowsShown() const {
  const int32_t height = fPlugIn && fPlugIn->Preview() ? fPlugIn->Preview()->GetHeight()
                                                       : fPaneRect.bottom - fPaneRect.top - HeaderHeight();
  // At least 1, so that a page key moves by a row even in a very low pane.
  return std::max<int32_t>(1, height / kPaneRowHeight);
}

void IE_Dialog::ScrollPaneRows(int32_t rows) {
  // With 50 rows read and 10 shown, the last first row is 40, so a page down from 35 ends at 40.
  // When all rows fit, this is 0 and nothing scrolls.
  const int32_t last = std::max<int32_t>(0, int32_t(fPreview.size()) - PaneRowsShown());
  const int32_t first = std::clamp<int32_t>(fFirstRow + rows, 0, last);
  if (first == fFirstRow) return;
  fFirstRow = first;
  RedrawPane();
}

bool IE_Dialog::HandlePaneKey(const TbEventRecord& event) {
  const char key = char(event.message & 0xFF);
  // Outside a width box the arrows and the page keys scroll the rows.
  IE_ItemView* edited = ItemView(EditedWidthBox());
  if (!edited) {
    const int32_t page = PaneRowsShown();
    const int32_t by = key == kUpArrowCharacter ? -1 : key == kDownArrowCharacter ? 1 : key == kPageUpCharacter ? -page
                       : key == kPageDownCharacter ? page : 0;
    if (by == 0) return false;
    ScrollPaneRows(by);
    return true;
  }
  if (key == '\t') {
    // Tab takes the width and goes on to the next column's box, Shift-Tab to the previous one, in
    // the columns' order; past the last one it leaves the pane.
    const int32_t column = EditedWidthBox(), before = ColumnCount();
    // The view may be gone after this call, as a width of 0 removes its column. The column's
    // number and the count were therefore taken before it.
    edited->TypeKey(key);
    const bool back = (event.modifiers & kTbShiftKey) != 0;
    // If column 2 of 5 was removed, the next one now stands at 2 and the number stays. If the last
    // column was split, the count has grown and column + 1 is the new one.
    const int32_t next = back ? column - 1 : ColumnCount() < before ? column : column + 1;
    if (next >= 0 && next < ColumnCount()) {
      EditWidthBox(next);
      return true;
    }
    RedrawPane();
    return false;
  }
  if (!edited->TypeKey(key)) return false;
  RedrawPane();
  return true;
}

void IE_Dialog::DrawPane() {
  if (fPlugIn) fPlugIn->PaintNow();
}

void IE_Dialog::FollowPreviewScroll(int32_t x, int32_t y) {
  // The preview has scrolled already, so its position is only noted here. Redrawing from here
  // would send the position back to it.
  fScroll = std::max<int32_t>(0, x);
  fFirstRow = std::max<int32_t>(0, y / kPaneRowHeight);
}

int32_t IE_Dialog::PaneVisibleWidth() {
  if (fPlugIn && fPlugIn->Preview()) return std::max<int32_t>(1, fPlugIn->Preview()->GetWidth());
  const TbRect r = GetObjectRect(fPaneName);
  return std::max<int32_t>(1, r.right - r.left);
}

IE_Dialog* OpenImportExportDialog() { return S().dialog; }

namespace {

// The import: the file's columns as the format found them, each taking one field of the table at most.
class IE_ImportDialog : public IE_Dialog {
 public:
  explicit IE_ImportDialog(IE_Settings& settings, const char* formName = "Import")
      : IE_Dialog(settings, formName, "ImportView") {}

  // An import works on the columns found in the file, an export on the items the user lists.
  // Whatever the base class does through Columns() changes that list directly, and it is the one
  // the run uses.
  std::vector<std::unique_ptr<IE_Field>>& Columns() override { return fSettings.columns; }
  IE_PlugIn* MakePlugIn(AreaCallData* data) override {
    return new IE_ImportPlugIn(*this, data ? data->name : nullptr, data);
  }

  bool AfterOpen() override {
    // The base fills the popups and the lists first; what follows only corrects them for an
    // import.
    IE_Dialog::AfterOpen();
    EnableObject("a_Format", fSettings.engine != nullptr);
    ShowMode();
    ShowNewTable();
    ShowValidation();
    if (fSettings.loadedFromBlob && fSettings.engine && !fSettings.columns.empty()) ShowOpenedFile();
    else if (!fSettings.dataFilePath.empty()) FileNameChanged(fSettings.dataFilePath);
    UpdateOKButton();
    return true;
  }

  // Settings a command read from its BLOB come with their file open and their columns mapped: they
  // are shown as they are, not mapped afresh.
  void ShowOpenedFile() {
    ShowPath(fSettings.dataFilePath);
    ShowFormat();
    ShowOptions();
    EnableObject("a_Format", true);
    fPreview.clear();
    fCurrent = -1;
    RefreshPane();
    SetCurrentColumn(0);
  }

  // A file of one of the formats its shape tells (DIF, SYLK, DBF, the exchange format, XML) names
  // its format in "v_Format"; a text file offers the two text formats in "a_Format".
  void ShowFormat() override {
    IE_Dialog::ShowFormat();
    // A file is known to have such a format once an engine has been made for it, so before that
    // the popup is left in place.
    const bool found = fSettings.engine && fSettings.format > kFormatFixedWidth && fSettings.format <= kFormatXml;
    SetObjectVisible("a_Format", !found);
    SetObjectVisible("v_Format", found);
    SetVariableText("v_Format", found ? kImportFormats[std::min<uint8_t>(fSettings.format, 6)] : "");
    SetObjectVisible("a_Platform", fSettings.format != kFormatDbf && fSettings.format != kFormatXml);
  }

  // An XML document validated, against its own DTD or an alternate one read in its place.
  void ShowValidation() {
    // The alternate DTD counts only under validation. Its check stays in the settings while
    // validation is off and shows again with it.
    const bool on = fSettings.validation != 0, alternate = on && fSettings.alternateDtd != 0;
    SetVariableLong("ck_Validation", on);
    SetVariableLong("ck_ReferAlternalDTD", on && fSettings.alternateDtd);
    EnableObject("ck_ReferAlternalDTD", on);
    EnableObject("b_BrowseAlternalDTD", alternate);
    SetVariableText("v_ReferAlternalDTD", alternate ? fSettings.alternateDtdPath : std::string());
  }
  bool HandleValidation(const std::string& name) {
    if (name == "ck_Validation") {
      fSettings.validation = GetVariableLong("ck_Validation") != 0;
    } else if (name == "ck_ReferAlternalDTD") {
      fSettings.alternateDtd = GetVariableLong("ck_ReferAlternalDTD") != 0;
    } else if (name == "b_BrowseAlternalDTD") {
      const std::string path = ChooseFileOf(GetNativeWindow(), "ChooseDTD", "DTD", "DTD");
      // Leaving the dialog without a choice keeps the path there was.
      if (!path.empty()) fSettings.alternateDtdPath = path;
    } else {
      return false;
    }
    ShowValidation();
    return true;
  }

  // "ck_Create" is offered while the structure takes one more table; its name is typed in "v_TableName".
  void ShowNewTable() {
    SetObjectVisible("ck_Create", !fSettings.formOption && NewTableOffered());
    SetVariableLong("ck_Create", fSettings.createTable != 0);
    SetVariableLong("ck_ColumnTitle", fSettings.columnTitles != 0);
    // The name put into the entry is remembered, so that BeforeAccept can tell whether the user
    // has typed another since.
    SetVariableText("v_TableName", fShownTableName = fSettings.newTableName);
    EnableObject("v_TableName", fSettings.createTable != 0);
    EnableObject("a_Table", fSettings.createTable == 0);
    // The table chosen, or the new table's name: the one in use shows.
    const bool create = fSettings.createTable != 0;
    ShowObjectGroup("TablePopUp", !create);
    ShowObjectGroup("TableName", create);
    // A new table's columns make its fields: there are no default fields to go back to.
    if (!fSettings.formOption) ShowObjectGroup("ButDfltField", !create);
    ShowObjectGroup("PictDfltField", !create);
  }

  // The new table's name must differ from every table's and be a name of the language.
  bool NewTableNameAccepted() {
    const std::string& name = fSettings.newTableName;
    std::string problem;
    // Compared without regard to case, so "orders" is refused where "Orders" exists. The first
    // problem found is the one shown.
    for (int16_t t = 1; t <= TableCountOfStructure() && problem.empty(); ++t)
      if (EqualNames(TableName(t), name)) problem = "A table named \"" + name + "\" exists already.";
    if (problem.empty() && !IsNewTableName(name)) problem = "\"" + name + "\" is not a valid table name.";
    if (problem.empty()) return true;
    ShowImportExportText(problem);
    return false;
  }

  void BeforeAccept() override {
    IE_Dialog::BeforeAccept();
    const std::string typed = EntryText("v_TableName");
    if (fSettings.createTable && typed != fShownTableName) fSettings.newTableName = fShownTableName = typed;
  }

  bool CanAccept(const std::string& name, int16_t page) override {
    // The name is looked at only when everything else is acceptable, so its message does not
    // appear while OK could not have worked anyway.
    if (!IE_Dialog::CanAccept(name, page)) return false;
    return !fSettings.createTable || NewTableNameAccepted();
  }

  void ShowMode() {
    SetVariableLong("rb_Create", fSettings.importMode == kImportAdd);
    SetVariableLong("rb_Replace", fSettings.importMode == kImportReplace);
    SetVariableLong("rb_Update", fSettings.importMode == kImportUpdate);
  }

  void ChooseFile() override {
    if (const std::string path = fSettings.ChooseImportFile(GetNativeWindow()); !path.empty()) FileNameChanged(path);
  }

  void FileNameChanged(const std::string& path) override {
    // The path is noted as shown before the file is opened. One that fails is thus reported once,
    // and leaving the entry again with the same text does not try it a second time.
    ShowPath(path);
    fPreview.clear();
    fCurrent = -1;
    std::string error;
    // Without a file, or with one that cannot be opened, there are no columns, and OK stays
    // disabled. An empty path is not an error and gives no message.
    if (path.empty() || !fSettings.OpenDataFile(path, false, &error)) {
      fSettings.columns.clear();
      if (!path.empty()) ShowAttentionAlert(reinterpret_cast<const unsigned char*>(PascalOf(error).c_str()));
      RedrawPane();
      return;
    }
    ShowFormat();
    ShowOptions();
    EnableObject("a_Format", true);
    ProposeMapping();
    RefreshPane();
    SetCurrentColumn(0);
  }

  // The file read again in the format chosen; one that does not fit it keeps the format it had.
  void FormatChanged(uint8_t old, uint8_t format) override {
    if (!fSettings.engine || fShownPath.empty()) return;
    std::string error;
    // A copy, because opening the file anew may write the path in the settings.
    const std::string path = fSettings.dataFilePath;
    if (!fSettings.OpenDataFileAs(path, format, &error)) {
      ShowAttentionAlert(reinterpret_cast<const unsigned char*>(PascalOf(error).c_str()));
      error.clear();
      // Back to the format that worked before. Should the file now fail in that one too, no
      // columns are left.
      if (!fSettings.OpenDataFileAs(path, old, &error)) fSettings.columns.clear();
    }
    ShowFormat();
    ShowDelimiters();
    fCurrent = -1;
    if (fSettings.createTable) FillForNewTable();
    else ProposeMapping();
    RefreshPane();
    SetCurrentColumn(0);
  }

  // The loaded settings' file opened and recognised, then its column list as the settings file keeps it.
  void ShowSettingsColumns(SettingsBytes& rest) override {
    // Kept aside because opening the file recognises it afresh and may settle on another format
    // and delimiter than the user had saved.
    const uint8_t format = fSettings.format;
    const std::array<uint8_t, 4> delimiter = fSettings.fieldDelimiter;
    ShowTable();
    FillFieldsList();
    ShowMode();
    ShowNewTable();
    ShowValidation();
    fShownPath.clear();
    fShownPathText.clear();
    FileNameChanged(fSettings.dataFilePath);
    if (fSettings.engine) {
      if (fSettings.format != format) fSettings.SetTextFormat(format);
      fSettings.fieldDelimiter = delimiter;
      // The columns are cut again with the saved delimiter before the saved list is read, since
      // that list is matched to them. Columns the list leaves without an item get an empty one.
      fSettings.ResetColumns();
      fSettings.ReadImportFieldList(rest);
      const IE_Item none{0, 0, ""};
      for (auto& column : fSettings.columns)
        if (!column->item) column->SetItem(&none, true);
      RefreshPane();
      SetCurrentColumn(0);
    }
    ShowDelimiters();
  }

  // Each column, in order, takes the next value of the form: a field, or a variable named by the
  // form's object; the columns beyond the form's values take nothing.
  void FillFromForm(const std::string& formName) override {
    fSettings.MapImportFromForm(formName);
    RedrawPane();
  }
  void ModeChanged() override {
    if (!fSettings.formOption) ProposeMapping();
    RedrawPane();
  }

  // The file read again with the new delimiter: its columns as they now fall.
  void DelimiterChanged() override {
    // In the other formats the field delimiter does not decide where the columns lie, so the
    // mapping is left alone.
    if (fSettings.format == kFormatDelimited) Reanalyse();
  }

  void FirstLineChanged() override { Reanalyse(); }
  // The file read again with the platform's characters and delimiters.
  void PlatformChanged() override { Reanalyse(); }

  // The columns made again from the file, with their titles from its first line when asked.
  void Reanalyse() {
    if (!fSettings.engine) return;
    // Fields assigned by hand are lost here, since the old columns no longer exist. The mapping is
    // proposed again from the start, or left empty for a new table.
    fSettings.ResetColumns();
    ShowOptions();
    fCurrent = -1;
    if (fSettings.createTable) FillForNewTable();
    else ProposeMapping();
    RefreshPane();
    SetCurrentColumn(0);
  }

  static std::string PascalOf(const std::string& text) {
    // A Pascal string: one byte for the length, so 255 characters at most, then the text. The
    // callers pass the address of the temporary result, which lives until the end of their
    // statement.
    const std::string cut = text.substr(0, 255);
    return std::string(1, char(cut.size())) + cut;
  }

  // The columns make the new table's fields, in order: none is bound to a field before.
  void FillForNewTable() {
    const IE_Item none{0, 0, ""};
    for (auto& column : fSettings.columns) column->SetItem(&none, false);
  }

  // First fit: each column, in order, takes the first field that suits it and no column holds yet.
  void ProposeMapping() {
    const TbHandle d = DescriptorOf(fSettings.table);
    const int16_t fields = d ? DescriptorFieldCount(d) : 0;
    // Indexed by field number, which counts from 1; place 0 is not used.
    std::vector<bool> held(size_t(fields) + 1, false);
    for (auto& column : fSettings.columns) {
      IE_Item item{0, 0, ""};
      // The search starts at the first field for every column. If the first column suits only
      // field 2, the second can still take field 1. A column that no free field suits gets the
      // empty item.
      for (int16_t f = 1; f <= fields; ++f) {
        const uint8_t type = FieldType(d, f);
        if (held[size_t(f)] || !TransferableFieldType(type) || type == kFieldBlob || !column->Accepts(type)) continue;
        item = IE_Item{fSettings.table, f, ""};
        held[size_t(f)] = true;
        break;
      }
      column->SetItem(&item, true);
    }
  }

  void RefreshPane() override {
    fPreview.clear();
    IE* engine = fSettings.engine.get();
    if (engine && !fSettings.columns.empty()) {
      engine->previewing = true;
      engine->Rewind();
      // Forgetting the block forces EnsureBlock to read the file again; otherwise rows cut with
      // old widths or delimiters could be shown.
      engine->firstOfBlock = kNoBlock;
      engine->EnsureBlock(0, kMostPreviewRows);
      // The rows really read: how far the reader got past the first record of the block. If it
      // stands at record 12 and the block starts at 0, there are 12 rows to show, however many
      // were asked for.
      const int32_t known = engine->currentRecord - (engine->firstOfBlock == kNoBlock ? 0 : engine->firstOfBlock);
      for (int32_t r = 0; r < std::min(known, kMostPreviewRows); ++r) {
        std::vector<std::string> row;
        for (auto& column : fSettings.columns)
          row.push_back(FixedWidthMode() ? column->PaddedText(r, true) : column->ElementText(r, true));
        fPreview.push_back(std::move(row));
      }
      // Back to the first record, so that the import itself does not begin after the rows shown.
      engine->Rewind();
      engine->firstOfBlock = kNoBlock;
    }
    RedrawPane();
  }

  // Without fixed widths the file's columns keep their places: the destinations after a removed
  // column move one file column to the left. With them a removed column's characters go to its
  // neighbour, and the last column stays.
  void RemoveSelectedColumns() override {
    SyncSelection();
    const IE_Item none{0, 0, ""};
    for (int32_t c = 0; c < ColumnCount(); ++c) {
      if (!fSelected[size_t(c)]) continue;
      fSelected[size_t(c)] = false;
      fCurrent = -1;
      if (fAnchor == c) fAnchor = -1;
      auto& columns = fSettings.columns;
      if (fSettings.format == kFormatFixedWidth) {
        if (columns.size() <= 1) break;
        // The characters go to the next column, or to the one before when the last is removed.
        // With widths 5, 8 and 10, removing the second leaves 5 and 18. The sum is held to what a
        // 16-bit width can take.
        const size_t into = size_t(c) + 1 < columns.size() ? size_t(c) + 1 : size_t(c) - 1;
        columns[into]->width = int16_t(std::min(columns[into]->width + columns[size_t(c)]->width, 32767));
        // Both now show their widths in characters.
        if (IE_ItemView* view = ItemViewOf(columns[into].get())) view->ForgetWidth();
        columns.erase(columns.begin() + c);
        fSelected.erase(fSelected.begin() + c);
        if (fAnchor > c) --fAnchor;
        // The following column has moved to this place and must be looked at too, so the step of
        // the loop is taken back.
        --c;
      } else {
        // The file's columns cannot be removed, so their destinations move up instead. If three
        // columns go to the fields 1, 2 and 3, removing the second sends them to 1, 3 and nowhere.
        for (size_t k = size_t(c); k + 1 < columns.size(); ++k) {
          const IE_Item* next = columns[k + 1]->item.get();
          const IE_Item moved = next ? *next : none;
          columns[k]->SetItem(&moved, false);
        }
        if (!columns.empty()) columns.back()->SetItem(&none, false);
        // The column now at this place is the one that followed: it is looked at next.
        for (size_t k = size_t(c); k + 1 < fSelected.size(); ++k) fSelected[k] = fSelected[k + 1];
        // The flags move with the destinations and the last one becomes false. Each pass thus
        // loses one set flag, which is what lets the loop end although it stays at the same place.
        if (!fSelected.empty()) fSelected.back() = false;
        --c;
      }
      if (fSettings.engine) fSettings.engine->Rewind();
    }
    RefreshPane();
  }

  IE_Field* InsertSplitColumn() override {
    if (!fFixedWidth || ColumnCount() == 0) return nullptr;
    const int32_t column = fCurrent >= 0 && fCurrent < ColumnCount() ? fCurrent : 0;
    IE_Field& split = *fSettings.columns[size_t(column)];
    int32_t kept = 0, given = 0;
    // A column that cannot be divided leaves everything as it was, and null tells the caller that
    // no drag or typed width can follow.
    if (!SplitWidths(split.width, &kept, &given)) return nullptr;
    IE_Field* made = fSettings.AddImportField(kFieldAlpha, "", kUndescribedColumnChars, &split);
    const IE_Item none{0, 0, ""};
    made->SetItem(&none, true);
    SyncSelection();
    std::fill(fSelected.begin(), fSelected.end(), false);
    // Synchronising has already added a flag for the new column, at the end. This one puts it in
    // its right place, and the resizing below takes the surplus off: three columns become four,
    // with five flags for a moment.
    fSelected.insert(fSelected.begin() + column + 1, true);
    fSelected.resize(size_t(ColumnCount()), false);
    if (fAnchor > column) ++fAnchor;
    fCurrent = column + 1;
    // Called so that the new column has its view, and with it its box, before the widths are set.
    WidthCommandOf(column + 1);
    SetColumnChars(column, kept);
    SetColumnChars(column + 1, given);
    if (fSettings.engine) fSettings.engine->Rewind();
    UpdateFormatObjects();
    FitPreviewWidthToColumns();
    return made;
  }

  IE_Field* AppendEmptyColumn() override {
    if (!fFixedWidth) return nullptr;
    // Its width is 0 until a drag gives it characters, so the boundary it makes possible starts
    // exactly at the right edge of the last column.
    IE_Field* made = fSettings.AppendImportField(kFieldAlpha, "", 0);
    const IE_Item none{0, 0, ""};
    made->SetItem(&none, true);
    WidthCommandOf(ColumnCount() - 1);
    if (IE_ItemView* view = ItemViewOf(made)) view->SetWidth(0);
    SyncSelection();
    return made;
  }

  // The boundary with the next column moves; on the last column the characters typed stay and the
  // rest go to a new last column. A width that would leave the next column nothing is refused; 0
  // removes the column with the others selected.
  bool TakeTypedWidth(int32_t column, int32_t chars) override {
    auto& columns = fSettings.columns;
    const int32_t own = columns[size_t(column)]->width;
    if (chars < 0) return false;
    // The column joins those already selected, and all of them are removed together, their
    // characters going to their neighbours.
    if (chars == 0) {
      SyncSelection();
      fSelected[size_t(column)] = true;
      fCurrent = column;
      RemoveSelectedColumns();
      return true;
    }
    if (size_t(column) + 1 < columns.size()) {
      const int32_t next = columns[size_t(column) + 1]->width;
      // The two columns keep their sum. With widths 10 and 6, typing 12 gives 12 and 4, while 16
      // would leave the second nothing and is refused.
      if (chars >= own + next) return false;
      SetColumnChars(column, chars);
      SetColumnChars(column + 1, own + next - chars);
    } else {
      // The last column can only shrink, as the file has nothing further to give it. Typing 4
      // where it had 10 leaves 4 and makes a new last column of 6.
      if (chars >= own) return false;
      SyncSelection();
      fSelected[size_t(column)] = true;
      // InsertSplitColumn divides the current column, so this one is made current first. The
      // widths that it chooses are replaced right after.
      fCurrent = column;
      if (!InsertSplitColumn()) return false;
      SetColumnChars(column, chars);
      SetColumnChars(column + 1, own - chars);
    }
    if (fSettings.engine) fSettings.engine->Rewind();
    FitPreviewWidthToColumns();
    RefreshPane();
    return true;
  }

  // The column's field chosen again, or none; for a new table, the type of its field.
  void ShowColumnMenu(int32_t column, TbPoint where) override {
    if (fSettings.formOption || column < 0 || column >= ColumnCount()) return;
    // The fields of a table still to be made do not exist yet, so the menu offers types for them
    // instead.
    if (fSettings.createTable) {
      ChooseColumnType(column, where);
      return;
    }
    const IE_Field& c = *fSettings.columns[size_t(column)];
    int16_t table = 0, field = 0;
    PopUpFieldMenu(where, c.item ? c.item->table : int16_t(0), c.item ? c.item->field : int16_t(0), true, &table, &field);
    if (field > 0) {
      AssignFieldToColumn(table, field, column);
    } else {
      const IE_Item none{0, 0, ""};
      fSettings.columns[size_t(column)]->SetItem(&none, false);
    }
    RedrawPane();
    UpdateFormatObjects();
  }

  // The field types' names but the subtable's: menu item 10 stands for the list's eleventh.
  void ChooseColumnType(int32_t column, TbPoint where) {
    TbMenuHandle menu = TbNewMenu(kFieldMenuId, reinterpret_cast<const unsigned char*>("\0"));
    if (!menu) return;
    IE_Field& c = *fSettings.columns[size_t(column)];
    int16_t marked = 1;
    for (int16_t item = 1; item <= 10; ++item) {
      const int16_t listed = item <= 9 ? item : int16_t(11);
      unsigned char text[256] = {0};
      TbGetIndString(text, kFieldTypeNamesList, listed);
      TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01 "));
      TbSetMenuItemText(menu, item, text);
      // Compared through the list's number and not the menu's, so that the BLOB, item 10 here and
      // 11 there, is marked correctly.
      if (FieldTypeFromTypeMenuItem(listed) == c.kind) marked = item;
    }
    TbPoint global = where;
    TbLocalToGlobal(&global);
    const int32_t choice = TbPopUpMenuSelect(menu, int16_t(global.v - 10), int16_t(global.h - 20), marked);
    TbDisposeMenu(menu);
    // Leaving the menu without a choice gives item 0, and so alpha.
    const int16_t item = choice == 0 ? int16_t(0) : int16_t(choice & 0xFFFF);
    c.kind = FieldTypeFromTypeMenuItem(item == 10 ? int16_t(11) : item);
    RedrawPane();
    UpdateFormatObjects();
  }

  // A field is held by one column at most: the column that had it lets it go.
  void AssignFieldToColumn(int16_t table, int16_t field, int32_t column) override {
    if (column < 0 || column >= ColumnCount() || table <= 0 || field <= 0) return;
    const IE_Item none{0, 0, ""};
    // Done before the column takes the field. In the other order this loop would clear the
    // assignment just made, as the column itself would match.
    for (auto& c : fSettings.columns)
      if (c->item && c->item->table == table && c->item->field == field) c->SetItem(&none, false);
    const IE_Item item{table, field, ""};
    fSettings.columns[size_t(column)]->SetItem(&item, false);
    RedrawPane();
  }

  // The current column (the first when none is) takes the field, and the next column becomes current.
  void DoubleClickField() override {
    if (ColumnCount() == 0 || fSettings.createTable) return;
    const int32_t column = fCurrent >= 0 ? fCurrent : 0;
    AssignListItem(GetListSelectedLine("l_Fields"), column);
    const int32_t line = GetListSelectedLine("l_Fields");
    // The list moves on with the columns, so that repeated double clicks map one field after
    // another. After the last line nothing is selected, and the next double click assigns nothing.
    SetListSelectedLine("l_Fields", line > 0 && line < GetListLineCount("l_Fields") ? line + 1 : 0);
    SetCurrentColumn(column + 1 < ColumnCount() ? column + 1 : column);
  }

  void DropField(int32_t column) override {
    if (column < 0 || fSettings.createTable) return;
    AssignListItem(GetListSelectedLine("l_Fields"), column);
    SetCurrentColumn(column);
  }

  bool Handle(const std::string& name) override {
    if (HandleValidation(name)) return true;
    if (name == "b_DefaultFields") {
      // The columns as the file gives them again, each taking the first field that suits it.
      Reanalyse();
      return true;
    }
    if (name == "ck_Create") {
      // Either way the columns' destinations are replaced: emptied for a new table, or proposed
      // again for the table chosen when the box is cleared.
      fSettings.createTable = GetVariableLong("ck_Create") != 0 ? 1 : 0;
      ShowNewTable();
      if (fSettings.createTable) FillForNewTable();
      else ProposeMapping();
      RedrawPane();
      return true;
    }
    if (name == "v_TableName") {
      fSettings.newTableName = fShownTableName = EntryText("v_TableName");
      return true;
    }
    if (name == "rb_Create" || name == "rb_Replace" || name == "rb_Update") {
      fSettings.importMode = name == "rb_Create" ? kImportAdd : name == "rb_Replace" ? kImportReplace : kImportUpdate;
      ShowMode();
      return true;
    }
    if (name == "a_Table") {
      const int16_t table = ChosenTable();
      if (table == fSettings.table) return true;
      // The table is changed before the fields list and the mapping are made, since both read it
      // from the settings.
      fSettings.SetTable(table);
      FillFieldsList();
      ProposeMapping();
      RefreshPane();
      return true;
    }
    return false;
  }

  // OK takes a file whose format counts records and at least one column with a field.
  void UpdateOKButton() override {
    // For a new table the columns themselves are enough. In form mode a column that goes to a
    // variable counts as well: it has a text and no field number.
    bool mapped = fSettings.createTable && !fSettings.columns.empty();
    for (auto& c : fSettings.columns)
      mapped = mapped || (c->item && (c->item->field != 0 || (fSettings.formOption && !c->item->text.empty())));
    // The count is compared with 0 and not tested for being positive, since a negative one is an
    // estimate and stands for records as well.
    EnableObject("b_OK", fSettings.table != 0 && fSettings.engine && fSettings.engine->recordCount != 0 && mapped);
  }

 protected:
  std::string fShownTableName;
};

// The export: the items the user lists, from the fields of the table; the same field may be listed twice.
class IE_ExportDialog : public IE_Dialog {
 public:
  // The keys under which the last folder is remembered. The dialogs that override this share one
  // key for saving, and each has its own for loading.
  TbTypeCode SettingsFolderKey(bool save) const override { return save ? TbFourCC("SSei") : TbFourCC("LEei"); }
  explicit IE_ExportDialog(IE_Settings& settings, const char* formName = "Export")
      : IE_Dialog(settings, formName, "ExportView") {}

  std::vector<std::unique_ptr<IE_Field>>& Columns() override { return fSettings.items; }
  IE_PlugIn* MakePlugIn(AreaCallData* data) override {
    return new IE_ExportPlugIn(*this, data ? data->name : nullptr, data);
  }
  std::unique_ptr<IE_ItemView> MakeItemView(IE_Field* descriptor) override {
    return std::make_unique<IE_ExportItemView>(*this, descriptor);
  }

  bool AfterOpen() override {
    IE_Dialog::AfterOpen();
    SetVariableLong("a_Format", fSettings.format + 1);
    ShowRecords();
    ShowXMLOptions();
    if (!fSettings.dataFilePath.empty()) ShowPath(fSettings.dataFilePath);
    RefreshPane();
    UpdateOKButton();
    return true;
  }

  // The document type: none, generated (inside the document or in a file beside it) or an existing one.
  void ShowDTDChoices() {
    // The places are: 0 no document type, 2 a generated one, 3 inside the document rather than
    // beside it, 4 an existing one. Place 3 is kept while nothing is generated, and its two
    // buttons then show neither.
    const auto& x = fSettings.xmlOptions;
    SetVariableLong("r_NoDTD", x[0]);
    SetVariableLong("r_GenerateDTD", x[2]);
    SetVariableLong("r_InsideDTD", x[2] ? x[3] : 0);
    SetVariableLong("r_OutsideDTD", x[2] ? !x[3] : 0);
    EnableObject("r_InsideDTD", x[2] != 0);
    EnableObject("r_OutsideDTD", x[2] != 0);
    SetVariableLong("r_ReferExternalDTD", x[4]);
    EnableObject("b_BrowseExternalDTD", x[4] != 0);
    SetVariableText("v_ReferExternalDTD", x[4] ? fSettings.externalDtdPath : std::string());
  }

  // The style sheet, referred to by the document or applied to it; one path is kept for each.
  const std::string& ChosenXSLPath() {
    return fSettings.xslOptions[1] ? fSettings.xslInsertPath : fSettings.xslApplyPath;
  }
  void ShowXSLChoices() {
    auto& x = fSettings.xslOptions;
    SetVariableLong("ck_ReferExternalXSL", x[0]);
    SetVariableLong("r_Insert_XSLT", x[1]);
    SetVariableLong("r_Apply_XSLT", x[2]);
    EnableObject("b_BrowseExternalXSL", x[0] != 0);
    EnableObject("r_Insert_XSLT", x[0] != 0);
    EnableObject("r_Apply_XSLT", x[0] != 0);
    SetVariableText("v_ReferExternalXSL", x[0] ? ChosenXSLPath() : std::string());
  }
  void ShowXMLOptions() {
    // One of the two uses of the style sheet has to be chosen for the radio buttons to make sense;
    // without a choice it is applied to the document.
    if (!fSettings.xslOptions[1] && !fSettings.xslOptions[2]) fSettings.xslOptions[2] = 1;
    SetVariableLong("ck_ReplaceSP", fSettings.xmlOptions[1]);
    ShowDTDChoices();
    ShowXSLChoices();
  }

  bool HandleXMLOption(const std::string& name) {
    auto& x = fSettings.xmlOptions;
    if (name == "ck_ReplaceSP") {
      x[1] = GetVariableLong("ck_ReplaceSP") != 0 ? 1 : 0;
    } else if (name == "r_NoDTD" || name == "r_GenerateDTD" || name == "r_ReferExternalDTD") {
      // All three are written from the one name, so exactly one of them is set afterwards.
      x[0] = name == "r_NoDTD";
      x[2] = name == "r_GenerateDTD";
      x[4] = name == "r_ReferExternalDTD";
      ShowDTDChoices();
    } else if (name == "r_InsideDTD" || name == "r_OutsideDTD") {
      x[3] = name == "r_InsideDTD";
      SetVariableLong("r_GenerateDTD", 1);
      ShowDTDChoices();
    } else if (name == "b_BrowseExternalDTD") {
      const std::string path = ChooseFileOf(GetNativeWindow(), "ChooseDTD", "DTD", "DTD");
      if (!path.empty()) fSettings.externalDtdPath = path;
      ShowDTDChoices();
    } else if (name == "ck_ReferExternalXSL") {
      fSettings.xslOptions[0] = GetVariableLong("ck_ReferExternalXSL") != 0;
      ShowXSLChoices();
    } else if (name == "r_Insert_XSLT" || name == "r_Apply_XSLT") {
      fSettings.xslOptions[1] = name == "r_Insert_XSLT";
      fSettings.xslOptions[2] = name == "r_Apply_XSLT";
      ShowXSLChoices();
    } else if (name == "b_BrowseExternalXSL") {
      const std::string path = ChooseFileOf(GetNativeWindow(), "ChooseXSL", "XSL style sheet", "XSL");
      // Both uses take the new file, so that changing between them goes on showing it.
      if (!path.empty()) fSettings.xslInsertPath = fSettings.xslApplyPath = path;
      ShowXSLChoices();
    } else {
      return false;
    }
    return true;
  }

  void ShowRecords() {
    // The radio buttons "r_All" and "r_Select" keep their values under these names.
    SetVariableLong("r_all", fSettings.allRecords != 0);
    SetVariableLong("r_select", fSettings.allRecords == 0);
    if (fSettings.engine) fSettings.engine->Rewind();
    // The count is read after the rewinding and without its sign, since an estimate is negative:
    // -120 shows "120 records".
    const int32_t count = fSettings.engine ? std::abs(fSettings.engine->recordCount) : 0;
    SetVariableText("v_SelRec", std::to_string(count) + (count == 1 ? " record" : " records"));
  }

  void ChooseFile() override {
    const std::string path = fSettings.ChooseExportFile(GetNativeWindow(), TableName(fSettings.table) + ".txt");
    if (!path.empty()) FileNameChanged(path);
  }

  void FileNameChanged(const std::string& path) override {
    ShowPath(path);
    fSettings.SetDataFile(path);
  }

  void RefreshPane() override {
    fPreview.clear();
    IE* engine = fSettings.engine.get();
    if (engine && !fSettings.items.empty()) {
      // The engine can be another than the one the items were made with, after a change of
      // settings for example, and the items fetch their values through their owner.
      for (auto& item : fSettings.items) item->owner = engine;
      engine->previewing = true;
      engine->Rewind();
      // An estimate counts by its magnitude. No more than the preview's rows are fetched, however
      // large the table is.
      const int32_t rows = std::min(std::abs(engine->recordCount), kMostPreviewRows);
      if (rows > 0 && engine->EnsureBlock(0, rows) == 0)
        for (int32_t r = 0; r < rows; ++r) {
          std::vector<std::string> row;
          for (auto& item : fSettings.items)
            row.push_back(FixedWidthMode() ? item->PaddedText(r, false) : item->ElementText(r, false));
          fPreview.push_back(std::move(row));
        }
      for (auto& item : fSettings.items) item->ResetValues();
      // The engine is put back to the start, as before the preview, so that a run begins with the
      // first record.
      engine->Rewind();
    }
    RedrawPane();
  }

  void AssignFieldToColumn(int16_t table, int16_t field, int32_t column) override {
    if (column < 0 || column >= ColumnCount() || field <= 0) return;
    // Other items are not looked at, since an export may write the same field twice. The rows are
    // not read again here; the caller refreshes once it is done.
    const IE_Item item{table, field, ""};
    fSettings.items[size_t(column)]->SetItem(&item, true);
  }

  void RemoveSelectedColumns() override {
    SyncSelection();
    // From the last column to the first, so that erasing one does not move those still to be
    // looked at.
    for (int32_t c = ColumnCount() - 1; c >= 0; --c)
      if (fSelected[size_t(c)]) fSettings.items.erase(fSettings.items.begin() + c);
    fSelected.assign(size_t(ColumnCount()), false);
    fCurrent = -1;
    fAnchor = -1;
    RefreshPane();
  }

  // The formats of the column's kind: for texts and numbers the default first; nothing in form mode.
  void ShowFormatMenu(int32_t column, TbPoint where) override {
    if (fSettings.formOption || column < 0 || column >= ColumnCount()) return;
    IE_Field& c = *fSettings.items[size_t(column)];
    const uint8_t type = c.item && c.item->field ? c.item->FieldType() : c.kind;
    const int group = FormatGroupOf(type);
    if (group < 0 || group >= int(std::size(kFormatPopups))) return;
    // Texts and numbers begin with the default format and a dividing line, so their formats start
    // at item 3: item 4 is texts[1]. The others start at item 1.
    const bool leading = group == kFormatGroupAlpha || group == kFormatGroupNumber;
    const char* variable = kFormatPopups[group].name;
    std::vector<std::string> texts;
    for (int32_t e = 1; e <= GetArraySize(variable); ++e) texts.push_back(GetArrayElementText(variable, e).substr(0, 80));
    TbMenuHandle menu = TbNewMenu(kFieldMenuId, reinterpret_cast<const unsigned char*>("\0"));
    if (!menu) return;
    const int16_t first = leading ? 3 : 1;
    if (leading) {
      unsigned char text[256] = {0};
      ToPascal(kDefaultFormat, text);
      TbAppendMenuItem(menu, text);
      TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01-"));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
      unsigned char text[256] = {0};
      ToPascal(texts[i].c_str(), text);
      TbAppendMenuItem(menu, reinterpret_cast<const unsigned char*>("\x01 "));
      TbSetMenuItemText(menu, int16_t(first + i), text);
    }
    TbPoint global = where;
    TbLocalToGlobal(&global);
    const int32_t choice = TbPopUpMenuSelect(menu, global.v, global.h, 0);
    TbDisposeMenu(menu);
    const int16_t item = int16_t(choice & 0xFFFF);
    if (choice == 0 || item < 1) return;
    if (group == kFormatGroupDate || group == kFormatGroupTime) {
      // The number of the item is the style itself, the same number "a_FormDate" and "a_FormTime"
      // give for it.
      c.style = item;
    } else if (leading && item < first) {
      // An empty format is the default one.
      c.format.clear();
    } else if (size_t(item - first) < texts.size()) {
      c.format = texts[size_t(item - first)];
    }
    UpdateFormatObjects();
    RefreshPane();
  }

  // Another field for the column.
  void ShowColumnMenu(int32_t column, TbPoint where) override {
    if (fSettings.formOption || column < 0 || column >= ColumnCount()) return;
    const IE_Field& c = *fSettings.items[size_t(column)];
    int16_t table = 0, field = 0;
    PopUpFieldMenu(where, c.item ? c.item->table : int16_t(0), c.item ? c.item->field : int16_t(0), false, &table, &field);
    if (field > 0) AssignFieldToColumn(table, field, column);
    RefreshPane();
  }

  // The field chosen goes after the current column (first when none is current) and is the column
  // selected and current; a subtable's field holds no value of its own to write.
  virtual void AddSelectedField() {
    int16_t table = 0, field = 0;
    if (!GetListSelection("l_Fields", &table, &field) || field <= 0) return;
    if (FieldType(DescriptorOf(table), field) == kFieldSubtable) return;
    // After the current column, or in front of all when there is none. With column 1 current the
    // new item goes to place 2.
    const int32_t at = fCurrent >= 0 && fCurrent < ColumnCount() ? fCurrent + 1 : 0;
    auto item = std::make_unique<IE_CritField>(IE_Item{table, field, ""});
    item->owner = fSettings.engine.get();
    fSettings.items.insert(fSettings.items.begin() + at, std::move(item));
    SyncSelection();
    // The flags are one too many for a moment, because synchronising has already made room for the
    // new column. SetCurrentColumn synchronises again and then selects the new column alone, as
    // every flag has been cleared.
    fSelected.insert(fSelected.begin() + at, false);
    if (fAnchor >= at) ++fAnchor;
    std::fill(fSelected.begin(), fSelected.end(), false);
    SetCurrentColumn(at);
    UpdateFormatObjects();
    RefreshPane();
  }

  void DoubleClickField() override { AddSelectedField(); }
  void DelimiterChanged() override {}
  // The delimiters become the new format's: none between the fields of fixed-width text.
  void FormatChanged(uint8_t, uint8_t format) override {
    // The format is set first, because the default delimiters depend on it.
    fSettings.format = format;
    if (format == kFormatDelimited || format == kFormatFixedWidth) fSettings.DefaultDelimiters();
    if (fPlugIn) fPlugIn->DropUnsupportedColumns();
    else DropUnsupportedColumns();
    ShowDelimiters();
    ShowTitle();
    RefreshPane();
  }
  // Another format takes no pictures or BLOBs: their items go, a selected one deselected first.
  void DropUnsupportedColumns() override {
    SyncSelection();
    bool deselected = false, removed = false;
    for (int32_t c = ColumnCount() - 1; c >= 0; --c) {
      const IE_Field& item = *fSettings.items[size_t(c)];
      // An item without a field goes by the kind it was given. The loop runs backwards so that
      // erasing leaves the remaining places right.
      const uint8_t type = item.item && item.item->field != 0 ? item.item->FieldType() : item.kind;
      if (type != kFieldPicture && type != kFieldBlob) continue;
      if (fSelected[size_t(c)]) deselected = true;
      fSelected.erase(fSelected.begin() + c);
      fSettings.items.erase(fSettings.items.begin() + c);
      removed = true;
    }
    // The places after a removed column moved: the current column and the anchor are forgotten.
    if (removed) fCurrent = fAnchor = -1;
    if (deselected) NotifySelection();
  }
  // The form's values become the exported items: its fields and its variables, in order.
  void FillFromForm(const std::string& formName) override {
    fSettings.ExportFieldsFromForm(formName);
    fCurrent = -1;
    RefreshPane();
  }
  void ModeChanged() override {
    // Both directions start with an empty list: in form mode a form has to be chosen, and without
    // it the user lists the fields. Coming back with a usable snapshot does not get here.
    fSettings.items.clear();
    fCurrent = -1;
    RefreshPane();
  }
  // Nothing is left to read from the bytes: an export's items came with the settings themselves,
  // and the pane only has to show them.
  void ShowSettingsColumns(SettingsBytes&) override {
    fCurrent = -1;
    ShowTable();
    FillFieldsList();
    SetVariableLong("a_Format", fSettings.format + 1);
    ShowDelimiters();
    ShowPath(fSettings.dataFilePath);
    ShowRecords();
    ShowXMLOptions();
    RefreshPane();
  }
  // A field dropped anywhere on the pane is added as "add field" does.
  void DropField(int32_t) override { AddSelectedField(); }

  bool Handle(const std::string& name) override {
    if (HandleXMLOption(name)) {
      return true;
    } else if (name == "b_AddField") {
      AddSelectedField();
    } else if (name == "b_AddAll") {
      fSettings.ExportAllFields();
      RefreshPane();
    } else if (name == "b_DelField") {
      // The current column goes with the selection.
      if (fCurrent >= 0 && fCurrent < ColumnCount()) ToggleColumn(fCurrent, true, false);
      RemoveSelectedColumns();
    } else if (name == "b_DelAll") {
      if (fPlugIn) fPlugIn->RemoveAllColumns();
      else RemoveAllColumns();
      UpdateFormatObjects();
      RefreshPane();
    } else if (name == "r_All" || name == "r_Select") {
      // Both buttons are read through "r_all", so one test serves the two of them: when it is not
      // set, the selection is meant.
      fSettings.allRecords = GetVariableLong("r_all") != 0 ? 1 : 0;
      ShowRecords();
      RefreshPane();
    } else if (name == "a_Table") {
      const int16_t table = ChosenTable();
      if (table == fSettings.table) return true;
      fSettings.SetTable(table);
      // The items name fields of the table before, which would be exported beside the new one, so
      // they go.
      fSettings.items.clear();
      fCurrent = -1;
      FillFieldsList();
      ShowRecords();
      RefreshPane();
    } else {
      return false;
    }
    return true;
  }

  // OK takes at least one item, some records to write and a file.
  void UpdateOKButton() override {
    const bool records = fSettings.engine && fSettings.engine->recordCount != 0;
    EnableObject("b_OK", !fSettings.items.empty() && records && !fShownPath.empty());
  }
};


// What the two data-source dialogs share: the data source chosen in "a_DataSource" (the process's
// connection while it is open, else one of the settings' own, made without a password), and the
// tables its catalog lists in "a_TableName", whose first element chooses none.
// The data source, user and password of a login; the password is wiped from the form once read.
class DriverConnectDialog : public VDialQ9 {
 public:
  DriverConnectDialog() : VDialQ9(nullptr, "ODBC Login", true) {
    SetWindowType(5, true, false, true);
    unsigned char title[256] = {0};
    TbGetIndString(title, kLoginTexts, 1);
    if (title[0]) SetTitle(std::string(reinterpret_cast<const char*>(title + 1), title[0]));
  }
  ~DriverConnectDialog() override {
    if (CurrentImportExportState().loginDialog == this) CurrentImportExportState().loginDialog = nullptr;
  }

  bool AfterOpen() override {
    // Registered while it is open so that OpenODBCLoginDialog can find it, and taken out by
    // CleanUp or, failing that, by the destructor.
    CurrentImportExportState().loginDialog = this;
    FillDataSources(true);
    SetVariableLong("aODBCLogDSName", fSources.empty() ? 0 : 1);
    // The entries hold texts from the start.
    SetVariableText("vODBCLogUserName", "");
    SetVariableText("vODBCLogPassword", "");
    return true;
  }
  void CleanUp() override {
    if (CurrentImportExportState().loginDialog == this) CurrentImportExportState().loginDialog = nullptr;
  }

  void ClearList() {
    fSources.clear();
    SetTextArray("aODBCLogDSName", fSources);
  }
  // "aODBCLogDSName" lists the user's data sources, and with all the system's too.
  int16_t FillDataSources(bool all) {
    ClearList();
    CODBCDatabase lister;
    const int16_t r = lister.DataSourceNames(&fSources, all);
    // Set whatever the lister answers, so that a failed listing shows an empty popup and not the
    // one before.
    SetTextArray("aODBCLogDSName", fSources);
    return r;
  }

  bool CanAccept(const std::string&, int16_t) override {
    // The connection is made here, while the dialog is still open. A refused login therefore keeps
    // the window and its entries for another attempt, and an accepted dialog has a live
    // connection.
    const int32_t element = GetVariableLong("aODBCLogDSName");
    if (element < 1 || element > int32_t(fSources.size())) return false;
    std::string password = TbMacRomanToUtf8(EntryText("vODBCLogPassword"));
    auto connection = std::make_unique<CODBCDatabase>();
    const int16_t failed =
        connection->DriverConnect(fSources[size_t(element - 1)], TbMacRomanToUtf8(EntryText("vODBCLogUserName")), password);
    // Comes before the outcome is looked at, so that both ways out have passed it.
    std::fill(password.begin(), password.end(), '\0');
    if (failed) {
      ShowImportExportText("Could not connect to the data source \"" + fSources[size_t(element - 1)] +
                           "\": " + connection->error.message);
      return false;
    }
    SetVariableText("vODBCLogPassword", "");
    fConnection = std::move(connection);
    return true;
  }

  // Empty until a login succeeds; RunODBCLoginDialog then moves it out to its caller.
  std::unique_ptr<CODBCDatabase> fConnection;

 private:
  std::string EntryText(const char* name) {
    if (GetCurrentObjectName() == name) return GetCurrentText();
    return GetVariableText(name);
  }
  std::vector<std::string> fSources;
};

class ODBCSource {
 public:
  // The dialog passes itself while it is still being constructed, so only the reference may be
  // stored here; it is first used when the dialog has opened.
  ODBCSource(VDialQ9& dialog, ODBC_IE_Settings& settings, bool importing)
      : fDialog(dialog), fSettings(settings), fImporting(importing) {}

  // The settings' transfer object on the data source, null before a connection.
  CODBC_IE* Transfer() const { return dynamic_cast<CODBC_IE*>(fSettings.engine.get()); }

  CODBCDatabase* Connection() const { return fSettings.Connection(); }
  const std::string& Table() const { return fSettings.sourceTable; }

  void ShowDataSources() {
    CODBCDatabase lister;
    std::vector<std::string> names;
    lister.DataSourceNames(&names);
    // Element 1 is the prompt, so the data sources begin at element 2 and fSources[i] is element i
    // + 1. Without a connection the prompt stays selected.
    fSources = {kChooseDataSource};
    fSources.insert(fSources.end(), names.begin(), names.end());
    fDialog.SetTextArray("a_DataSource", fSources);
    int32_t element = 1;
    if (Connection())
      for (size_t i = 1; i < fSources.size(); ++i)
        if (fSources[i] == Connection()->dataSourceName) element = int32_t(i + 1);
    fDialog.SetVariableLong("a_DataSource", element);
    fDialog.SetVariableText("v_DataSourceName", Connection() ? Connection()->GetConnectionText() : std::string());
  }

  // A data source chosen: connected on a connection of the settings' own; false when it could not be.
  bool ChooseDataSource() {
    const int32_t element = fDialog.GetVariableLong("a_DataSource");
    if (element < 2 || element > int32_t(fSources.size())) return false;
    const std::string& name = fSources[size_t(element - 1)];
    // The data source in use chosen again is no change, and false keeps the callers from reading
    // its tables once more.
    if (Connection() && Connection()->dataSourceName == name) return false;
    std::string message;
    if (!fSettings.ConnectODBC(name, &message)) {
      ShowImportExportText("Could not connect to the data source \"" + name + "\": " + message);
      // Puts the popup back to the connection that is really in use.
      ShowDataSources();
      return false;
    }
    // The transfer object needs the connection, so it is made after it; ShowTables asks that
    // object for the list.
    fSettings.UseTransfer(fImporting);
    ShowDataSources();
    return true;
  }

  // "b_BrowseDataSource": a connection made in the login dialog; false when none was.
  bool LogIn() {
    const int16_t r = fImporting ? fSettings.ConnectForImport(false) : fSettings.ConnectForExport(false);
    if (r != 0) return false;
    ShowDataSources();
    return true;
  }

  void ShowTables() {
    std::vector<std::string> names;
    // Without a connection the list holds the prompt alone.
    if (CODBC_IE* transfer = Transfer(); transfer && Connection()) names = transfer->TableList();
    fTables = {kChooseTable};
    fTables.insert(fTables.end(), names.begin(), names.end());
    fDialog.SetTextArray("a_TableName", fTables);
    int32_t element = 1;
    for (size_t i = 1; i < fTables.size(); ++i)
      if (fTables[i] == Table()) element = int32_t(i + 1);
    fDialog.SetVariableLong("a_TableName", element);
    // The table kept by the settings is not in the catalog any more. It is forgotten here, before
    // anything tries to read its columns, and the user is told.
    if (element == 1 && !Table().empty()) {
      fSettings.sourceTable.clear();
      ShowImportExportText("This table does not exist on the data source anymore.");
    }
  }

  // The table chosen; false for the first element, which chooses none, or the same table.
  bool ChooseTable() {
    const int32_t element = fDialog.GetVariableLong("a_TableName");
    if (element < 2 || element > int32_t(fTables.size()) || fTables[size_t(element - 1)] == Table()) return false;
    fSettings.sourceTable = fTables[size_t(element - 1)];
    return true;
  }

 private:
  static constexpr const char* kChooseDataSource = "Choose a data source";
  static constexpr const char* kChooseTable = "Choose a table";
  VDialQ9& fDialog;
  ODBC_IE_Settings& fSettings;
  bool fImporting;
  std::vector<std::string> fSources, fTables;
};

// The import of a data source's table: its columns are those of the table, mapped as a file's are.
class ODBC_IE_ImportDialog : public IE_ImportDialog {
 public:
  TbTypeCode SettingsFolderKey(bool save) const override { return save ? TbFourCC("SSei") : TbFourCC("LIdo"); }
  explicit ODBC_IE_ImportDialog(ODBC_IE_Settings& settings)
      : IE_ImportDialog(settings, "ODBC Import"), fODBC(settings), fSource(*this, settings, true) {}
  std::unique_ptr<IE_ItemView> MakeItemView(IE_Field* descriptor) override {
    return std::make_unique<IE_ODBCImportItemView>(*this, descriptor);
  }

  // Settings a BLOB kept: the first table read takes their columns' fields in place of the proposed.
  void KeepList() { fKeptPending = true; }

  bool AfterOpen() override {
    // The base's version is called directly, passing over the file import's, which would show or
    // open a data file. This import has a table of a data source instead.
    IE_Dialog::AfterOpen();
    ShowMode();
    fSource.ShowDataSources();
    fSource.ShowTables();
    if (!fSource.Table().empty()) ReadSource();
    UpdateOKButton();
    return true;
  }

  void ReadSource() {
    fPreview.clear();
    fCurrent = -1;
    // A table that cannot be used leaves a transfer object without one, so that the connection can
    // still list its tables and the user can choose another.
    if (fSource.Table().empty() || !fODBC.UseImportTable(fSource.Table())) {
      // The data source stays, with no table read.
      fODBC.UseTransfer(true);
      fODBC.columns.clear();
      RedrawPane();
      return;
    }
    // The saved fields are put back once, for the table they were saved with. Any table read later
    // gets a proposed mapping.
    if (fKeptPending) fODBC.BindImportColumns();
    else ProposeMapping();
    fKeptPending = false;
    RefreshPane();
    SetCurrentColumn(0);
  }

  // Without a source table there is nothing to show.
  std::string EmptyPaneText() override {
    const auto* source = dynamic_cast<const CODBC_IE*>(fODBC.engine.get());
    return fSource.Connection() && source && source->HasTable() ? std::string() : "Choose a data source and one of its tables.";
  }

  bool Handle(const std::string& name) override {
    if (name == "a_DataSource" || name == "b_BrowseDataSource") {
      // Both ways answer false when the connection has not changed, and then the tables and the
      // mapping stay.
      if (name == "a_DataSource" ? fSource.ChooseDataSource() : fSource.LogIn()) {
        fSource.ShowTables();
        ReadSource();
      }
      return true;
    }
    if (name == "a_TableName") {
      if (fSource.ChooseTable()) ReadSource();
      return true;
    }
    return IE_ImportDialog::Handle(name);
  }
  void DelimiterChanged() override {}
  IE_PlugIn* MakePlugIn(AreaCallData* data) override {
    return new IE_ODBCImportPlugIn(*this, data ? data->name : nullptr, data);
  }

 private:
  ODBC_IE_Settings& fODBC;
  ODBCSource fSource;
  bool fKeptPending = false;
};

// The export of the records into a data source's table: the pane has a column for each of the
// table's columns, in its order, and a field chosen goes to the current one, the next becoming
// current (the first after the last). A column left without a field is not written.
class ODBC_ExportDialog : public IE_ExportDialog {
 public:
  TbTypeCode SettingsFolderKey(bool save) const override { return save ? TbFourCC("SSei") : TbFourCC("LEdo"); }
  std::unique_ptr<IE_ItemView> MakeItemView(IE_Field* descriptor) override {
    return std::make_unique<IE_ODBCExportItemView>(*this, descriptor);
  }
  explicit ODBC_ExportDialog(ODBC_IE_Settings& settings)
      : IE_ExportDialog(settings, "ODBC Export"), fSource(*this, settings, false) {}
  IE_PlugIn* MakePlugIn(AreaCallData* data) override {
    return new IE_ODBCExportPlugIn(*this, data ? data->name : nullptr, data);
  }

  std::string SourceColumnTip(int32_t column) override {
    if (column < 0 || size_t(column) >= fSourceColumns.size()) return {};
    const ColumnsInfo& info = fSourceColumns[size_t(column)];
    std::string name;
    // Data sources name their columns in UTF-8, and the window shows the language's characters. A
    // name that cannot be converted is shown as it came.
    if (!TbUtf8ToMacRoman(info.name, &name)) name = info.name;
    const CODBC_IE* transfer = fSource.Transfer();
    // The transfer object counts columns from 1 and this pane from 0. A character column "CITY" of
    // size 30 gives "CITY (30)"; for other types the name stands alone.
    const int16_t type = transfer ? const_cast<CODBC_IE*>(transfer)->ColumnSQLType(int16_t(column + 1)) : info.sqlType;
    if (type == kSqlChar || type == kSqlVarchar) name += " (" + std::to_string(info.columnSize) + ")";
    return name;
  }

  bool AfterOpen() override {
    IE_ExportDialog::AfterOpen();
    // Each step needs the one before: the data source gives the tables, and the table gives the
    // columns of the pane.
    fSource.ShowDataSources();
    fSource.ShowTables();
    ShowDataSourceColumns();
    UpdateOKButton();
    return true;
  }

  // The columns of the table chosen, through the pane that holds them.
  void ShowDataSourceColumns() {
    if (IE_ODBCExportPlugIn* pane = ODBCPane()) pane->AddDataSourceColumns();
  }

  // The descriptor of a field, or of a variable when a name is given, over the settings' engine.
  std::unique_ptr<IE_Field> MakeDescriptor(int16_t table, int16_t field, const std::string& variable) {
    std::unique_ptr<IE_Field> descriptor;
    if (!variable.empty()) descriptor = std::make_unique<IE_VarField>(IE_Item{0, 0, variable});
    else descriptor = std::make_unique<IE_CritField>(IE_Item{table, field, ""});
    descriptor->owner = fSettings.engine.get();
    return descriptor;
  }

  // A column of no field: it is not written.
  std::unique_ptr<IE_Field> Unassigned() {
    auto column = std::make_unique<IE_DummyField>(IE_Item{0, 0, ""});
    column->owner = fSettings.engine.get();
    return column;
  }

  // The field goes to the column in place of what it held; the column keeps its name.
  void PutField(int32_t column, int16_t table, int16_t field) {
    if (IE_ItemView* view = ItemView(column)) view->ReplaceDescriptor(MakeDescriptor(table, field, ""));
  }

  // The current column (the first without one) takes the field, and the next one becomes current.
  void AddSelectedField() override {
    int16_t table = 0, field = 0;
    IE_ODBCExportPlugIn* pane = ODBCPane();
    if (!pane || ColumnCount() == 0 || !GetListSelection("l_Fields", &table, &field) || field <= 0) return;
    if (FieldType(DescriptorOf(table), field) == kFieldSubtable) return;
    // Taken before the assignment, which clears the selection and the current column.
    const int32_t target = fCurrent >= 0 && fCurrent < ColumnCount() ? fCurrent : 0;
    pane->AssignToColumn(target, table, field, "");
    // The next column becomes current, and after the last one the first, so that repeated choices
    // go round the table's columns.
    ToggleColumn(target + 1 < ColumnCount() ? target + 1 : 0, true, false);
    RefreshPane();
  }

  // A field dropped on a column, or chosen in its menu, goes to that column.
  void AssignFieldToColumn(int16_t table, int16_t field, int32_t column) override {
    if (column < 0 || column >= ColumnCount() || field <= 0 || FieldType(DescriptorOf(table), field) == kFieldSubtable)
      return;
    // The rows are not read again here; DropField and the column menu do that after calling this.
    if (IE_ODBCExportPlugIn* pane = ODBCPane()) pane->AssignToColumn(column, table, field, "");
  }
  void DropField(int32_t column) override {
    int16_t table = 0, field = 0;
    if (column < 0 || !GetListSelection("l_Fields", &table, &field) || field <= 0) return;
    AssignFieldToColumn(table, field, column);
    RefreshPane();
  }

  // The table's columns stay: the selected ones give their fields back.
  void RemoveSelectedColumns() override {
    SyncSelection();
    for (int32_t c = 0; c < ColumnCount(); ++c) {
      if (!fSelected[size_t(c)]) continue;
      // The descriptor is replaced and the column stays, since the columns are those of the data
      // source's table. One without a field is not written.
      if (IE_ItemView* view = ItemView(c)) view->ReplaceDescriptor(Unassigned());
      fSelected[size_t(c)] = false;
    }
    fCurrent = -1;
    RefreshPane();
  }

  void ShowSettingsColumns(SettingsBytes& rest) override {
    IE_ExportDialog::ShowSettingsColumns(rest);
    ShowDataSourceColumns();
  }

  bool Handle(const std::string& name) override {
    if (name == "a_DataSource" || name == "b_BrowseDataSource") {
      if (name == "a_DataSource" ? fSource.ChooseDataSource() : fSource.LogIn()) {
        fSource.ShowTables();
        // Emptied before the columns are listed, because the pane gives a new column the field
        // that stood at the same place before. Fields chosen for another table must not come back
        // that way.
        fSettings.items.clear();
        ShowDataSourceColumns();
      }
      UpdateOKButton();
      return true;
    }
    if (name == "a_TableName") {
      if (fSource.ChooseTable()) {
        fSettings.items.clear();
        ShowDataSourceColumns();
      }
      UpdateOKButton();
      return true;
    }
    if (name == "b_DelAll") {
      fSelected.assign(size_t(ColumnCount()), true);
      RemoveSelectedColumns();
      UpdateOKButton();
      return true;
    }
    if (name == "b_AddAll") {
      // The table's fields fill the columns in order, from the first.
      const TbHandle d = DescriptorOf(fSettings.table);
      const int16_t fields = d ? DescriptorFieldCount(d) : 0;
      int32_t column = 0;
      // A field that cannot be moved does not use up a column. With the fields alpha, BLOB and
      // date, the first column takes field 1 and the second field 3. The loop ends with whichever
      // runs out first.
      for (int16_t f = 1; f <= fields && column < ColumnCount(); ++f)
        if (TransferableFieldType(FieldType(d, f)) && FieldType(d, f) != kFieldBlob) PutField(column++, fSettings.table, f);
      RefreshPane();
      UpdateOKButton();
      return true;
    }
    const bool handled = IE_ExportDialog::Handle(name);
    // Another table of the structure: its fields are to be chosen afresh, the columns stay.
    if (name == "a_Table") ShowDataSourceColumns();
    return handled;
  }

  // OK takes a column with a field, some records and a table of the data source.
  void UpdateOKButton() override {
    const bool records = fSettings.engine && fSettings.engine->recordCount != 0;
    const bool assigned = std::any_of(fSettings.items.begin(), fSettings.items.end(),
                                      [](const auto& c) { return c->item && c->item->field > 0; });
    EnableObject("b_OK", assigned && records && fSource.Connection() && !fSource.Table().empty());
  }
  bool CanAccept(const std::string&, int16_t) override {
    UpdateOKButton();
    return IsObjectEnabled("b_OK");
  }

 private:
  friend class ::IE_ODBCExportPlugIn;
  // The cast relies on MakePlugIn above, which makes this kind of pane. It is null before the pane
  // exists, so the callers test it.
  IE_ODBCExportPlugIn* ODBCPane() { return static_cast<IE_ODBCExportPlugIn*>(Pane()); }

  ODBCSource fSource;
  std::vector<ColumnsInfo> fSourceColumns;  // the data source table's columns, in order
};

}  // namespace

bool IE_ODBCExportPlugIn::AddDataSourceColumns() {
  if (!fDialog) return false;
  auto& dialog = static_cast<ODBC_ExportDialog&>(*fDialog);
  // The columns are set aside rather than dropped, and AddDataSourceColumn takes their fields back
  // by place. The table's columns can thus be listed again without losing the fields chosen.
  ClearDescriptors();
  dialog.fSourceColumns.clear();
  dialog.fSelected.clear();
  dialog.fAnchor = dialog.fCurrent = -1;
  CODBCDatabase* connection = dialog.fSource.Connection();
  CODBC_IE* transfer = dialog.fSource.Transfer();
  const std::string table = dialog.fSource.Table();
  if (connection && transfer && !table.empty()) {
    transfer->SetTable(table);
    // A negative answer is a failure and counts as no columns. The transfer object numbers them
    // from 1.
    const int16_t count = std::max<int16_t>(transfer->ColumnCount(), 0);
    if (count == 0 && !connection->SupportsColumns())
      ShowImportExportText("The driver of the data source cannot list the columns of \"" + table + "\".");
    for (int16_t n = 1; n <= count; ++n)
      if (const ColumnsInfo* info = transfer->ColumnInfo(n)) AddDataSourceColumn(*info);
  }
  // What no column took back goes.
  fForgotten.clear();
  dialog.RefreshPane();
  return true;
}

void IE_ODBCExportPlugIn::AddDataSourceColumn(const ColumnsInfo& description) {
  if (!fDialog) return;
  auto& dialog = static_cast<ODBC_ExportDialog&>(*fDialog);
  auto& columns = dialog.fSettings.items;
  std::string name;
  if (!TbUtf8ToMacRoman(description.name, &name)) name = description.name;
  // The place the new column will have, and the place among the columns set aside whose field it
  // takes over. The name comes from the data source in either case.
  const size_t at = columns.size();
  std::unique_ptr<IE_Field> column;
  if (at < fForgotten.size() && fForgotten[at] && fForgotten[at]->item && fForgotten[at]->item->field > 0)
    column = std::move(fForgotten[at]);
  else
    column = dialog.Unassigned();
  column->name = name.substr(0, 255);
  columns.push_back(std::move(column));
  dialog.fSourceColumns.push_back(description);
  dialog.fSelected.assign(columns.size(), false);
  dialog.fAnchor = dialog.fCurrent = -1;
  // The list has grown and its flags were cleared, so the first column is made current again after
  // each addition; the user's first choice then goes there.
  dialog.ToggleColumn(0, true, false);
}

IE_Field* IE_ODBCExportPlugIn::AssignToColumn(int32_t column, int16_t table, int16_t field, const std::string& variable) {
  if (!fDialog) return nullptr;
  auto& dialog = static_cast<ODBC_ExportDialog&>(*fDialog);
  if (IE_ItemView* view = dialog.ItemView(column)) view->ReplaceDescriptor(dialog.MakeDescriptor(table, field, variable));
  // The selection and the current column are cleared after each assignment. A caller that wants
  // the next column current has to say so afterwards.
  dialog.fSelected.assign(size_t(dialog.ColumnCount()), false);
  dialog.fCurrent = -1;
  return nullptr;
}

void IE_ODBCExportPlugIn::ClearDescriptors() {
  if (!fDialog) return;
  auto& columns = static_cast<ODBC_ExportDialog&>(*fDialog).fSettings.items;
  // A list that has been moved from may hold anything, so it is cleared to be certainly empty
  // before new columns are added.
  fForgotten = std::move(columns);
  columns.clear();
}

bool RunImportDialog(int16_t table) {
  if (table <= 0) return false;
  IE_Settings settings(table, false);
  settings.importMode = kImportAdd;
  bool ok = false;
  {
    IE_ImportDialog dialog(settings);
    // Leaving the dialog ends the run before anything is imported. The block around it also makes
    // sure that the dialog is gone before the import uses the settings it referred to.
    if (!dialog.Open(0, kDialogModal)) return false;
  }
  ok = settings.engine && settings.engine->RunImport();
  // A run that stopped without saying why says how far it came.
  if (settings.engine && !ok && settings.engine->ReaderFault().empty()) {
    // The records saved so far are the table's selection after an import, so its size tells how
    // far the run came.
    const int32_t n = SelectionSizeOf(settings.table);
    ShowImportExportText("The import stopped before its end: " +
                         (n == 1 ? std::string("1 record was") : std::to_string(n) + " records were") + " imported.");
  }
  settings.CloseDataFile();
  return ok;
}

bool OpenImportDialogOn(IE_Settings& settings) {
  IE_ImportDialog dialog(settings);
  return dialog.Open(0, kDialogModal);
}

bool OpenExportDialogOn(IE_Settings& settings) {
  IE_ExportDialog dialog(settings);
  return dialog.Open(0, kDialogModal);
}

bool RunExportDialog(int16_t table) {
  if (table <= 0) return false;
  IE_Settings settings(table, false);
  // The dialog needs an engine from the start to count the records and fill the preview. The one
  // that writes is made after the dialog, when the format is settled.
  settings.CreateEngine();
  {
    IE_ExportDialog dialog(settings);
    if (!dialog.Open(0, kDialogModal)) return false;
  }
  // Without a file, or without an engine for the format chosen, nothing is written and the answer
  // is false.
  if (settings.dataFilePath.empty() || !settings.CreateExportEngine()) return false;
  settings.engine->Rewind();
  return settings.engine->RunExport();
}

std::unique_ptr<CODBCDatabase> RunODBCLoginDialog(TbWindowPtr) {
  DriverConnectDialog dialog;
  if (!dialog.Open(0, kDialogModal)) return nullptr;
  // The connection passes to the caller. Null means that the dialog was left, since it cannot be
  // accepted without a connection.
  return std::move(dialog.fConnection);
}

VDialQ9* OpenODBCLoginDialog() { return CurrentImportExportState().loginDialog; }

bool RunODBCImportDialog(int16_t table, const std::string& source, std::vector<uint8_t>* blob, bool* answered) {
  // False is answered through this for one case only, a BLOB that cannot be read; leaving the
  // dialog or a run that fails still counts as answered.
  if (answered) *answered = true;
  if (table <= 0) return false;
  ODBC_IE_Settings settings(table);
  // A connection the commands have open is used, so that the user is not asked to log in again.
  if (settings.UseCommandsConnection()) settings.UseTransfer(true);
  const bool withSettings = blob && !blob->empty();
  if (withSettings && !settings.Read(*blob)) {
    if (answered) *answered = false;
    return false;
  }
  // The table the call names wins over the one the settings keep.
  if (!source.empty() || !withSettings) settings.sourceTable = source;
  {
    ODBC_IE_ImportDialog dialog(settings);
    if (withSettings) dialog.KeepList();
    if (!dialog.Open(0, kDialogModal)) return false;
  }
  // Written before the run with the choices of the dialog and again after it, when the run may
  // have changed the settings.
  if (blob) settings.Write(blob);
  const bool ok = settings.engine && settings.engine->RunImport();
  if (blob) settings.Write(blob);
  return ok;
}

bool RunODBCExportDialog(int16_t table, const std::string& destination, std::vector<uint8_t>* blob, bool* answered) {
  if (answered) *answered = true;
  if (table <= 0) return false;
  ODBC_IE_Settings settings(table);
  // The records and the items are chosen as a file export's; the export object on the data source
  // counts the records as a file export's does.
  if (!settings.UseCommandsConnection() || !settings.UseTransfer(false)) settings.CreateEngine();
  const bool withSettings = blob && !blob->empty();
  if (withSettings && !settings.Read(*blob)) {
    if (answered) *answered = false;
    return false;
  }
  if (!destination.empty() || !withSettings) settings.sourceTable = destination;
  // The dialog's columns take the settings' fields by place.
  if (withSettings) settings.AddExportFields(true);
  {
    ODBC_ExportDialog dialog(settings);
    if (!dialog.Open(0, kDialogModal)) return false;
  }
  if (blob) settings.Write(blob);
  // The table may still fail to open for writing after the dialog was accepted. Nothing is
  // exported then, though the BLOB already has the user's choices.
  if (!settings.SetExportTable(settings.sourceTable)) return false;
  settings.engine->Rewind();
  const bool ok = settings.engine->RunExport();
  // A fault the engine can name is shown; a failure without one is passed on through the result
  // alone.
  if (!ok && !settings.engine->ReaderFault().empty()) ShowImportExportText(settings.engine->ReaderFault() + ".");
  return ok;
}

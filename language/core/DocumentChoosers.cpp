/*
 * Turns a path or a user's choice in a file dialog into a path, a file spec and a result code. The
 * save and the open chooser follow the same course: they note the current resource file, take the
 * given path or build a request and show the dialog, and end in Finish, which hands out the
 * results and restores the resource file. Paths are length-prefixed Macintosh text for the callers
 * and UTF-8 for the dialogs, so they are converted on the way in and out.
 */
#include "language/core/DocumentChoosers.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "language/core/ApplicationServices.h"
#include "language/core/MethodDebuggerServices.h"
#include "language/core/FileNames.h"
#include "language/core/FileTypes.h"
#include "language/core/LanguageTask.h"
#include "language/core/ValueTexts.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/SystemFileDialogs.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kDataFilePrompt = 5;
constexpr int16_t kOpenPrompt = 2;
constexpr double kDialogDateValue = -43200;
constexpr int kLongestChosenPath = 254;
// The literal is split because D is a hexadecimal digit: joined, it would be read as part of the
// escape for the length byte.
const unsigned char kDocumentName[] = "\x08" "DOCUMENT";

std::string Native(const unsigned char* text) {
  return TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
}

std::string NativeString(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return Native(text);
}

// The native path as a length-prefixed path of the Macintosh set, at most 254 characters.
void TakeChosenPath(const std::string& native, unsigned char* path) {
  // A name that can't be converted to the Macintosh set is taken with its UTF-8 bytes. The cut
  // keeps the count within the length byte; the caller's buffer must hold 255 bytes.
  std::string text;
  if (!TbUtf8ToMacRoman(native, &text)) text = native;
  if (text.size() > kLongestChosenPath) text.resize(kLongestChosenPath);
  path[0] = uint8_t(text.size());
  std::memcpy(path + 1, text.data(), text.size());
}

TbOSErr SpecOfPath(const unsigned char* path, TbFileSpec* spec) {
  std::string native = Native(path);
  return TbPathToFileSpec(native.c_str(), spec);
}

// Path and spec are changed together so that they go on naming the same file; the spec must have
// been filled from the path before.
void AppendExtension(unsigned char* path, TbFileSpec* spec, const char* extension) {
  ReplaceFileExtension(path, extension);
  ReplaceFileExtension(spec->name, extension);
}

// What the dialog is asked: the choices, the prompt and whether the front window owns it.
struct DocumentDialog {
  std::vector<FileDialogChoice> choices;
  std::string prompt;
  bool frontParent = false;
};

FileDialogChoice FilterOf(TbTypeCode type) {
  char extension[4];
  unsigned char description[256];
  FileTypeNames(type, extension, description);
  return {Native(description), extension};
}

FileDialogChoice AllFiles(const char* name = "Custom") { return {name, "*"}; }

TbWindowPtr OwnerOf(const DocumentDialog& dialog) { return dialog.frontParent ? TbFrontWindow() : nullptr; }

// The first character goes into the highest byte, so "TEXT" gives 0x54455854. The uint8_t casts
// keep characters above 127 from spreading their sign over the other bytes.
TbTypeCode CodeOf(const char* code) {
  return TbTypeCode(uint8_t(code[0])) << 24 | TbTypeCode(uint8_t(code[1])) << 16 | TbTypeCode(uint8_t(code[2])) << 8 |
         TbTypeCode(uint8_t(code[3]));
}

bool IsOneOf(TbTypeCode type, std::initializer_list<const char*> codes) {
  for (const char* code : codes) {
    if (type == CodeOf(code)) return true;
  }
  return false;
}

// Does nothing without a current task that has process variables. The variable's present value is
// read first so that it can be disposed before the path is put in; a fixed string is not disposed.
void SetDocumentVariable(const unsigned char* path) {
  LanguageTask* task = CurrentLanguageTask();
  if (!task || !task->processVariables) return;
  LangValue value;
  task->processVariables->GetVariable(kDocumentName, value);
  if (value.tag != kLangFixedString) DisposeValue(value);
  SetValueText(path, value);
  task->processVariables->SetVariable(kDocumentName, &value);
}

// Runs just before either dialog is shown, once its settings are complete.
void BeforeDialog() {
  Installed<MethodDebuggerServices>().closePendingWindow();
  TbInitCursor();
  Installed<ApplicationServices>().setDatabaseParameter(kDialogDateParameter, kDialogDateValue);
}

// Also runs after a cancelled dialog: the path is then empty and goes into the variable as such,
// and the record gets chosen 0. The record may be null.
void Finish(const unsigned char* path, bool setDocument, const DocumentRecord& chosen, DocumentRecord* record,
            int16_t resourceFile) {
  if (setDocument) SetDocumentVariable(path);
  if (record) *record = chosen;
  TbUseResFile(resourceFile);
}

// Fills the request's filters, in the order they are added, from a type that is either a real file
// type or one of the marker codes such as "@@@@".
void OpenFilters(TbTypeCode type, DocumentDialog& request) {
  auto add = [&request](TbTypeCode t) { request.choices.push_back(FilterOf(t)); };
  if (type == 0 || type == TbFourCC("@@@@")) {
    request.choices.push_back(AllFiles());
    request.frontParent = true;
  } else if (type == TbFourCC("!!!!")) {
    add(TbFourCC("BAS5"));
    if (!Installed<ApplicationServices>().isRuntimeConfiguration()) add(TbFourCC("BASY"));
    if (!Installed<ApplicationServices>().debuggerDisabled())
      request.prompt = NativeString(kFileDialogStrings, kOpenPrompt);
  } else if (type == TbFourCC("$$$$")) {
    add(TbFourCC("dat5"));
    add(TbFourCC("dax5"));
  } else if (type == TbFourCC("***+")) {
    TbHandle types = TbGetResource(TbFourCC("Q9TY"), 0);
    // Four type codes of 4 bytes each are read, hence the 16 bytes; a missing or shorter resource
    // gives the filter for all files instead.
    if (types && TbGetHandleSize(types) >= 16) {
      for (int i = 0; i < 4; ++i) {
        TbTypeCode t;
        std::memcpy(&t, *types + 4 * i, 4);
        add(t);
      }
    } else {
      request.choices.push_back(AllFiles());
    }
  } else if (type == TbFourCC("----")) {
    add(TbFourCC("Q9SE"));
  } else if (type == TbFourCC("////")) {
    add(TbFourCC("dat5"));
    add(TbFourCC("data"));
    request.prompt = NativeString(kFileDialogStrings, kOpenPrompt);
  } else if (IsOneOf(type, {"Q9ET", "FILT", "RECH", "TFRM"})) {
    add(type);
    request.frontParent = true;
  } else if (type == TbFourCC("QLOG")) {
    add(type);
    request.prompt = NativeString(kFileDialogStrings, kOpenPrompt);
  } else if (type == TbFourCC("WSDL")) {
    add(TbFourCC("XML1"));
    if (!ProgramIsServer()) request.choices.push_back(AllFiles("Wsdl"));
    request.frontParent = true;
  } else if (type == TbFourCC("daxx")) {
    add(TbFourCC("dax5"));
  } else {
    add(type);
  }
  // Comes on top of the chain above: outside the server, "RECH" has its own filter first and then
  // all files, while "FILT" has only its own.
  if (IsOneOf(type, {"Q9UG", "EFRM", "PaTH", "RECH", "TFRM"}) && !ProgramIsServer()) {
    request.choices.push_back(AllFiles());
  }
}

}  // namespace

int16_t ChooseDocumentToSave(unsigned char* path, const unsigned char* defaultName, bool forceDialog,
                             TbTypeCode type, bool setDocument, DocumentRecord* record, bool dataFilePrompt,
                             int16_t* resultCode) {
  int16_t resourceFile = TbCurResFile();
  int16_t result = kNoChoiceResult;
  DocumentRecord chosen;
  if (type == 0) type = TbFourCC("TEXT");
  // A path that is given and not forced through the dialog skips all of this and is only completed
  // below.
  if (path[0] == 0 || forceDialog) {
    DocumentDialog request;
    request.choices.push_back(FilterOf(type));
    if (type == TbFourCC("dat5") && dataFilePrompt) request.prompt = NativeString(kFileDialogStrings, kDataFilePrompt);
    request.frontParent = IsOneOf(type, {"Q9ET", "FILT", "RECH", "TFRM", "dax5"});
    std::unique_ptr<VPutFileDialogFilter> settings = SaveSettingsOf(request.choices, request.prompt, OwnerOf(request));
    // Declared outside the block because the settings get a bare pointer: the folder has to live
    // until the dialog has been shown.
    std::unique_ptr<VFolder> start;
    if (forceDialog && path[0]) {
      unsigned char folder[256], name[256];
      SplitPath(path, folder, name);
      start = std::make_unique<VFolder>((Native(folder) + "/").c_str(), kCharSetUtf8);
      settings->SetInitialFolder(start.get());
    }
    VText proposal;
    if (defaultName && defaultName[0]) proposal.FromCString(Native(defaultName).c_str(), kCharSetUtf8);
    BeforeDialog();
    std::unique_ptr<VFile> file(ShowSaveFileDialog(proposal, *settings));
    // No file and no dialog error means that the user cancelled; the code set below keeps 0 from
    // being returned without a document.
    result = file ? 0 : settings->GetDialogError();
    if (file) {
      TakeChosenPath(file->GetNativePath(), path);
      chosen.chosen = 1;
      // Made from the path as converted and cut, not from the dialog's native path, so that spec
      // and path agree.
      SpecOfPath(path, &chosen.spec);
    } else {
      path[0] = 0;
      if (result == 0) result = kFileDialogCancelled;
    }
  } else {
    chosen.chosen = 1;
    // The record says chosen whatever this answers; the code itself becomes the result.
    result = SpecOfPath(path, &chosen.spec);
    if (!PathHasExtension(path)) {
      char extension[4];
      FileTypeNames(type, extension, nullptr);
      AppendExtension(path, &chosen.spec, extension);
    }
  }
  if (resultCode) *resultCode = result;
  Finish(path, setDocument, chosen, record, resourceFile);
  return result;
}

// Asks only when the path is empty.
int16_t SaveDocumentPath(unsigned char* path, TbTypeCode type) {
  return ChooseDocumentToSave(path, reinterpret_cast<const unsigned char*>(""), false, type, true, nullptr, true,
                              nullptr);
}

// Always asks: a path passed in only sets the folder where the dialog starts, and is replaced by
// the choice or emptied on cancel.
int16_t SaveDocumentPathWithDialog(unsigned char* path, TbTypeCode type) {
  return ChooseDocumentToSave(path, reinterpret_cast<const unsigned char*>(""), true, type, true, nullptr, true,
                              nullptr);
}

int16_t ChooseDocumentToOpen(unsigned char* path, TbTypeCode type, bool setDocument, DocumentRecord* record,
                             const unsigned char* defaultName, bool parentWindow) {
  int16_t resourceFile = TbCurResFile();
  int16_t result = kNoChoiceResult;
  DocumentRecord chosen;
  bool server = ProgramIsServer();
  // On the server a call that sets the variable never opens a dialog, even with an empty path.
  if (path[0] != 0 || (server && setDocument)) {
    chosen.chosen = 1;
    if (type == TbFourCC("@@@@")) type = TbFourCC("TEXT");
    if (type == TbFourCC("----")) type = TbFourCC("Q9SE");
    char extension[4] = "TXT";
    // A type with no known extension lends the first three characters of its code: "RECH" gives
    // "REC". Type 0 keeps "TXT".
    if (type != 0 && !FindFileType(type, extension, nullptr)) {
      for (int i = 0; i < 3; ++i) extension[i] = char((type >> (24 - 8 * i)) & 0xFF);
    }
    // The extension is added only when no such file is found, so an existing document without one
    // keeps its name. The result is 0 either way.
    if (SpecOfPath(path, &chosen.spec) == kTbFnfErr) AppendExtension(path, &chosen.spec, extension);
    result = 0;
  } else {
    DocumentDialog request;
    OpenFilters(type, request);
    // Can only add the front window as owner; false leaves what the type's filters asked for.
    if (parentWindow) request.frontParent = true;
    std::unique_ptr<VGetFileDialogFilter> settings = OpenSettingsOf(request.choices, request.prompt, OwnerOf(request));
    if (defaultName && defaultName[0]) {
      VText name;
      name.FromCString(Native(defaultName).c_str(), kCharSetUtf8);
      settings->SetDefaultName(name);
    }
    BeforeDialog();
    std::unique_ptr<VFile> file(ShowOpenFileDialog(*settings, nullptr));
    result = file ? 0 : settings->GetDialogError();
    if (file) {
      TakeChosenPath(file->GetNativePath(), path);
      chosen.chosen = 1;
      SpecOfPath(path, &chosen.spec);
    } else {
      path[0] = 0;
      if (result == 0) result = kFileDialogCancelled;
    }
  }
  // The server's process variable is left untouched, though the path and the record are still
  // handed back.
  Finish(path, setDocument && !server, chosen, record, resourceFile);
  return result;
}

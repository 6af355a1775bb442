#include "language/core/DocumentChoosers.h"

#include <cstring>
#include <string>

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
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr int16_t kDataFilePrompt = 5;
constexpr int16_t kOpenPrompt = 2;
constexpr double kDialogDateValue = -43200;
constexpr int kLongestChosenPath = 254;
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

void AppendExtension(unsigned char* path, TbFileSpec* spec, const char* extension) {
  ReplaceFileExtension(path, extension);
  ReplaceFileExtension(spec->name, extension);
}

FileDialogFilter FilterOf(TbTypeCode type) {
  char extension[4];
  unsigned char description[256];
  FileTypeNames(type, extension, description);
  FileDialogFilter filter;
  filter.type = type;
  filter.extension = extension;
  filter.description = Native(description);
  return filter;
}

FileDialogFilter AllFiles(const char* name = "Custom") {
  FileDialogFilter filter;
  filter.description = name;
  filter.type = TbFourCC("????");
  filter.allFiles = true;
  return filter;
}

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

void SetDocumentVariable(const unsigned char* path) {
  LanguageTask* task = CurrentLanguageTask();
  if (!task || !task->processVariables) return;
  LangValue value;
  task->processVariables->GetVariable(kDocumentName, value);
  if (value.tag != kLangFixedString) DisposeValue(value);
  SetValueText(path, value);
  task->processVariables->SetVariable(kDocumentName, &value);
}

void BeforeDialog() {
  Installed<MethodDebuggerServices>().closePendingWindow();
  TbInitCursor();
  Installed<ApplicationServices>().setDatabaseParameter(kDialogDateParameter, kDialogDateValue);
}

void Finish(const unsigned char* path, bool setDocument, const DocumentRecord& chosen, DocumentRecord* record,
            int16_t resourceFile) {
  if (setDocument) SetDocumentVariable(path);
  if (record) *record = chosen;
  TbUseResFile(resourceFile);
}

void OpenFilters(TbTypeCode type, FileDialogRequest& request, bool* frontParent) {
  auto add = [&request](TbTypeCode t) { request.filters.push_back(FilterOf(t)); };
  if (type == 0 || type == TbFourCC("@@@@")) {
    request.filters.push_back(AllFiles());
    *frontParent = true;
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
    if (types && TbGetHandleSize(types) >= 16) {
      for (int i = 0; i < 4; ++i) {
        TbTypeCode t;
        std::memcpy(&t, *types + 4 * i, 4);
        add(t);
      }
    } else {
      request.filters.push_back(AllFiles());
    }
  } else if (type == TbFourCC("----")) {
    add(TbFourCC("Q9SE"));
  } else if (type == TbFourCC("////")) {
    add(TbFourCC("dat5"));
    add(TbFourCC("data"));
    request.prompt = NativeString(kFileDialogStrings, kOpenPrompt);
  } else if (IsOneOf(type, {"Q9ET", "FILT", "RECH", "TFRM"})) {
    add(type);
    *frontParent = true;
  } else if (type == TbFourCC("QLOG")) {
    add(type);
    request.prompt = NativeString(kFileDialogStrings, kOpenPrompt);
  } else if (type == TbFourCC("WSDL")) {
    add(TbFourCC("XML1"));
    if (!ProgramIsServer()) request.filters.push_back(AllFiles("Wsdl"));
    *frontParent = true;
  } else if (type == TbFourCC("daxx")) {
    add(TbFourCC("dax5"));
  } else {
    add(type);
  }
  if (IsOneOf(type, {"Q9UG", "EFRM", "PaTH", "RECH", "TFRM"}) && !ProgramIsServer()) {
    request.filters.push_back(AllFiles());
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
  if (path[0] == 0 || forceDialog) {
    FileDialogRequest request;
    request.filters.push_back(FilterOf(type));
    if (defaultName && defaultName[0]) request.proposedName = Native(defaultName);
    if (forceDialog && path[0]) {
      unsigned char folder[256], name[256];
      SplitPath(path, folder, name);
      request.initialFolder = Native(folder);
    }
    if (type == TbFourCC("dat5") && dataFilePrompt) request.prompt = NativeString(kFileDialogStrings, kDataFilePrompt);
    if (IsOneOf(type, {"Q9ET", "FILT", "RECH", "TFRM", "dax5"})) request.parent = TbFrontWindow();
    BeforeDialog();
    FileDialogAnswer answer;
    result = RunSaveFileDialog(request, &answer);
    if (result == 0 && !answer.path.empty()) {
      TakeChosenPath(answer.path, path);
      chosen.chosen = 1;
      chosen.folderReference = answer.folderReference;
      SpecOfPath(path, &chosen.spec);
    } else {
      path[0] = 0;
      if (result == 0) result = kFileDialogCancelled;
    }
  } else {
    chosen.chosen = 1;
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

int16_t SaveDocumentPath(unsigned char* path, TbTypeCode type) {
  return ChooseDocumentToSave(path, reinterpret_cast<const unsigned char*>(""), false, type, true, nullptr, true,
                              nullptr);
}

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
  if (path[0] != 0 || (server && setDocument)) {
    chosen.chosen = 1;
    if (type == TbFourCC("@@@@")) type = TbFourCC("TEXT");
    if (type == TbFourCC("----")) type = TbFourCC("Q9SE");
    char extension[4] = "TXT";
    if (type != 0 && !FindFileType(type, extension, nullptr)) {
      for (int i = 0; i < 3; ++i) extension[i] = char((type >> (24 - 8 * i)) & 0xFF);
    }
    if (SpecOfPath(path, &chosen.spec) == kTbFnfErr) AppendExtension(path, &chosen.spec, extension);
    result = 0;
  } else {
    FileDialogRequest request;
    bool frontParent = false;
    OpenFilters(type, request, &frontParent);
    if (defaultName && defaultName[0]) request.proposedName = Native(defaultName);
    if (frontParent || parentWindow) request.parent = TbFrontWindow();
    BeforeDialog();
    FileDialogAnswer answer;
    result = RunOpenFileDialog(request, &answer);
    if (result == 0 && !answer.path.empty()) {
      TakeChosenPath(answer.path, path);
      chosen.chosen = 1;
      chosen.folderReference = answer.folderReference;
      SpecOfPath(path, &chosen.spec);
    } else {
      path[0] = 0;
      if (result == 0) result = kFileDialogCancelled;
    }
  }
  Finish(path, setDocument && !server, chosen, record, resourceFile);
  return result;
}

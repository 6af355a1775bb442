#include "services/importexport/ImportExportCommands.h"

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportTexts.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

enum : int16_t {
  kCmdImportData = 665,
  kCmdExportData = 666,
};

void WriteSettings(const IE_Settings& settings, std::vector<uint8_t>* blob) {
  SettingsBytes out;
  settings.Save(out);
  *blob = out.Bytes();
}

// The file dialogs of the import and the export wait for the desktop's file dialog: where a run
// asks for a file or for its dialog, it ends as one the user cancelled.
bool DialogAsked(const ImportExportCommandArguments& arguments) { return arguments.showDialog; }

}  // namespace

void PublishDocument(const IE_Settings& settings, bool ok) {
  if (ok) {
    unsigned char text[256];
    PathToLanguageText(settings.dataFilePath, text);
    SetDocumentVariable(text);
  }
  SetOK(ok);
}

bool RunImportCommand(int16_t table, ImportExportCommandArguments& arguments) {
  IE_Settings settings(table, false);
  if (arguments.document.empty() || !settings.OpenDataFile(arguments.document, false, nullptr)) {
    PublishDocument(settings, false);
    return true;
  }
  const bool withBlob = arguments.settings && !arguments.settings->empty();
  if (withBlob) {
    const uint8_t detected = settings.format;
    SettingsBytes in(*arguments.settings);
    const std::string opened = settings.dataFilePath;
    if (!settings.Load(in, nullptr)) {
      PublishDocument(settings, false);
      return false;
    }
    if (settings.format != detected) settings.SetTextFormat(settings.format);
    settings.ResetColumns();
    settings.ReadImportFieldList(in);
    settings.dataFilePath = opened;
    settings.loadedFromBlob = 1;
  }
  if (DialogAsked(arguments)) {
    PublishDocument(settings, false);
    return true;
  }
  if (!withBlob) settings.MapImportToFields();
  const bool ok = settings.engine && settings.engine->RunImport();
  if (arguments.settings) WriteSettings(settings, arguments.settings);
  PublishDocument(settings, ok);
  settings.CloseDataFile();
  return true;
}

bool RunExportCommand(int16_t table, ImportExportCommandArguments& arguments) {
  IE_Settings settings(table, false);
  settings.CreateEngine();
  if (arguments.settings && !arguments.settings->empty()) {
    SettingsBytes in(*arguments.settings);
    settings.Load(in, nullptr);
    settings.loadedFromBlob = 1;
  }
  if (!arguments.document.empty()) settings.SetDataFile(arguments.document);
  if (DialogAsked(arguments) || settings.dataFilePath.empty()) {
    PublishDocument(settings, false);
    return true;
  }
  if (!arguments.settings || arguments.settings->empty()) settings.ExportAllFields();
  settings.engine->Rewind();
  bool ok = false;
  if (settings.engine->recordCount == 0) {
    unsigned char message[256];
    message[0] = uint8_t(std::strlen(kNoRecordsMessage));
    std::memcpy(message + 1, kNoRecordsMessage, message[0]);
    ShowAttentionAlert(message);
  } else if (settings.CreateExportEngine()) {
    ok = settings.engine->RunExport();
  }
  PublishDocument(settings, ok);
  return true;
}

namespace {

void CmdImportExportData(CommandCall& call) {
  ImportExportParameters read = ReadImportExportCommandParameters(call);
  ImportExportCommandArguments arguments;
  arguments.document = NativePathOfText(read.document);
  arguments.showDialog = read.showDialog;
  if (read.withBlob) arguments.settings = &read.blob;
  const int16_t table = DefaultTableOf(call);
  if (table == 0 || !DatabaseReachable(call)) {
    SetOK(false);
    return;
  }
  const bool done = call.command == kCmdImportData ? RunImportCommand(table, arguments) : RunExportCommand(table, arguments);
  if (done && read.withBlob) StoreBlobResult(call, 2, read.blob);
}

}  // namespace

void RegisterImportExportCommands() {
  RegisterCommandRoutine(kCmdImportData, CmdImportExportData);
  RegisterCommandRoutine(kCmdExportData, CmdImportExportData);
}

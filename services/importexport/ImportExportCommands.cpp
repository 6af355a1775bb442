/*
 * Runs the language's import and export commands through one routine, which reads the parameters,
 * turns away calls that cannot run and passes the rest to RunImportCommand or RunExportCommand. A
 * run fills an IE_Settings from the file, the BLOB, the dialog or the default fields, then starts
 * the engine held in it. The BLOB's bytes are shared by pointer, so what a run writes into them
 * reaches the caller's parameter when the routine stores them afterwards. PublishDocument reports
 * the outcome on the paths that leave a run.
 */
#include "services/importexport/ImportExportCommands.h"

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/CompiledCodeServices.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StoredResources.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/DimmedMenus.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ImportExportTexts.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/ProgramKind.h"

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

constexpr TbTypeCode kNativeCodeType = TbFourCC("MX86");

}  // namespace

// Compiled code counts as present when the native-code resource can be read, or when the installed
// services say it is in use. The tests are ordered so that settings without a new table, or a
// program other than the server, cost no lookup.
bool NewTableRefused(IE_Settings& settings) {
  if (!settings.createTable || !ProgramIsServer()) return false;
  uint8_t first = 0;
  const bool compiled = ReadResourceData(kNativeCodeType, -1, &first, 0, true) == 0 ||
                        Installed<CompiledCodeServices>().compiledCodeInUse();
  if (!compiled) return false;
  ShowImportExportError(kAlertNoNewTableWhenCompiled, 0, "");
  settings.createTable = 0;
  return true;
}

// On failure only OK changes; DOCUMENT keeps the value it had before the command.
void PublishDocument(const IE_Settings& settings, bool ok) {
  if (ok) {
    unsigned char text[256];
    PathToLanguageText(settings.dataFilePath, text);
    SetDocumentVariable(text);
  }
  SetOK(ok);
}

bool RunImportCommand(int16_t table, ImportExportCommandArguments& arguments) {
  DimmedMenus menus;
  IE_Settings settings(table, false);
  // Without a document the file is chosen in the open-file dialog.
  const std::string document = arguments.document.empty() ? settings.ChooseImportFile() : arguments.document;
  if (document.empty() || !settings.OpenDataFile(document, false, nullptr)) {
    PublishDocument(settings, false);
    return true;
  }
  const bool withBlob = arguments.settings && !arguments.settings->empty();
  if (withBlob) {
    // Opening the file has already set a format, and Load replaces the settings with those of the
    // BLOB. The format and the path found by opening are therefore kept aside first.
    const uint8_t detected = settings.format;
    SettingsBytes in(*arguments.settings);
    const std::string opened = settings.dataFilePath;
    if (!settings.Load(in, nullptr)) {
      PublishDocument(settings, false);
      // The one false result: it keeps the calling routine from storing the BLOB again.
      return false;
    }
    // A BLOB format that differs from the one found in the file wins, and is applied anew. The
    // columns are then reset before the field list is read, which continues in the same stream
    // where Load stopped.
    if (settings.format != detected) settings.SetTextFormat(settings.format);
    settings.ResetColumns();
    settings.ReadImportFieldList(in);
    // The file just opened is the one to import, whatever path the BLOB carried.
    settings.dataFilePath = opened;
    settings.loadedFromBlob = 1;
    if (NewTableRefused(settings)) {
      PublishDocument(settings, false);
      settings.CloseDataFile();
      return true;
    }
  }
  if (arguments.showDialog) {
    menus.Dim();
    // Cancelled, nothing runs and the BLOB keeps what it held.
    if (!OpenImportDialogOn(settings)) {
      PublishDocument(settings, false);
      settings.CloseDataFile();
      return true;
    }
    if (arguments.settings) WriteSettings(settings, arguments.settings);
  } else if (!withBlob) {
    // With neither a dialog nor a BLOB nobody has paired columns with fields, so a default pairing
    // is made.
    settings.MapImportToFields();
  }
  const bool ok = settings.engine && settings.engine->RunImport();
  // Written again after the run, also when it failed, so the BLOB holds the settings as the run
  // left them.
  if (arguments.settings) WriteSettings(settings, arguments.settings);
  PublishDocument(settings, ok);
  settings.CloseDataFile();
  return true;
}

bool RunExportCommand(int16_t table, ImportExportCommandArguments& arguments) {
  DimmedMenus menus;
  IE_Settings settings(table, false);
  // The engine is made before the BLOB is loaded, and is tested for null further down before its
  // first use.
  settings.CreateEngine();
  if (arguments.settings && !arguments.settings->empty()) {
    SettingsBytes in(*arguments.settings);
    settings.Load(in, nullptr);
    settings.loadedFromBlob = 1;
  }
  // Set after Load, so a document given in the call takes precedence over a path from the BLOB.
  if (!arguments.document.empty()) settings.SetDataFile(arguments.document);
  if (arguments.showDialog) {
    menus.Dim();
    if (!OpenExportDialogOn(settings)) {
      PublishDocument(settings, false);
      return true;
    }
    if (arguments.settings) WriteSettings(settings, arguments.settings);
  } else if (!arguments.settings || arguments.settings->empty()) {
    settings.ExportAllFields();
  }
  if (!settings.engine) {
    PublishDocument(settings, false);
    return true;
  }
  // Rewind comes before recordCount is read; a count of 0 shows the alert and leaves OK false
  // without asking for a file.
  settings.engine->Rewind();
  bool ok = false;
  if (settings.engine->recordCount == 0) {
    unsigned char message[256];
    message[0] = uint8_t(std::strlen(kNoRecordsMessage));
    std::memcpy(message + 1, kNoRecordsMessage, message[0]);
    ShowAttentionAlert(message);
  } else {
    // Without a document the file is chosen in the save-file dialog, titled by the format.
    if (settings.dataFilePath.empty())
      if (const std::string path = settings.ChooseExportFile(); !path.empty()) settings.SetDataFile(path);
    if (!settings.dataFilePath.empty() && settings.CreateExportEngine()) ok = settings.engine->RunExport();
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
  // The run writes through this pointer, so read must outlive the call to it.
  if (read.withBlob) arguments.settings = &read.blob;
  const int16_t table = DefaultTableOf(call);
  if (table == 0 || !DatabaseReachable(call)) {
    SetOK(false);
    return;
  }
  // The server has no desktop for a file dialog or the import and export dialogs.
  if (ProgramIsServer() && (arguments.document.empty() || arguments.showDialog)) {
    SetOK(false);
    RaiseCommandError(kErrorNotAvailable, call);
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

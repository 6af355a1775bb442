#include "services/importexport/ODBCImportExportCommands.h"

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/CommandDispatch.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFileNames.h"
#include "toolbox/system/ProgramKind.h"
#include "services/importexport/IE_Dialog.h"
#include "services/importexport/IE_Field.h"
#include "services/importexport/IE_Settings.h"
#include "services/importexport/ImportExportAlerts.h"
#include "services/importexport/ODBCCommands.h"
#include "services/importexport/ODBC_IE.h"

namespace {

enum : int16_t {
  kCmdImportOdbc = 880,
  kCmdExportOdbc = 881,
};

// The connection the process's ODBC commands hold; without one the login dialog would be asked for,
// which has no counterpart here.
CODBCDatabase* OpenConnection() {
  ODBCCommands* odbc = ExistingODBCCommands();
  if (odbc && odbc->connection && odbc->connection->connected) return odbc->connection.get();
  ShowImportExportText("Could not access the remote server.");
  return nullptr;
}

// One entry of the settings' item list: a field (table and number) or a text, with its kind and width.
struct OdbcListEntry {
  int16_t table = 0, field = 0;
  std::string text;
  uint8_t kind = 0;
  int16_t width = 0;
};

void WriteODBCSettings(const IE_Settings& settings, const std::string& sourceTable, std::vector<uint8_t>* blob) {
  SettingsBytes out;
  out.Put32(kSettingsProgramVersion);
  out.Put16(kSettingsVersion);
  out.Put8(2);
  out.Put16(settings.table);
  out.Put8(kFormatOdbc);
  out.Put16(settings.keptForm);
  out.Put16(settings.form);
  out.Put8(settings.formOption);
  out.Put8(settings.reserved2);
  out.Put8(settings.allRecords);
  out.Put8(settings.createTable);
  out.Put16(settings.importMode);
  std::string macName;
  if (!TbUtf8ToMacRoman(sourceTable, &macName)) macName.clear();
  out.PutString(macName);
  if (settings.table != 0) {
    const bool import = settings.engine && settings.engine->IsImport();
    const auto& list = import ? settings.columns : settings.items;
    const size_t count = std::min<size_t>(list.size(), 32767);
    out.Put16(int16_t(count));
    for (size_t i = 0; i < count; ++i) {
      const IE_Field& f = *list[i];
      const bool field = f.item && f.item->field != 0;
      out.Put16(field ? f.item->table : int16_t(0));
      out.Put16(field ? f.item->field : int16_t(0));
      out.PutString(field || !f.item ? std::string() : f.item->text);
      out.Put8(field ? f.item->FieldType() : f.kind);
      out.Put16(field ? f.item->AlphaLength() : f.width);
    }
  }
  *blob = out.Bytes();
}

// The settings of a BLOB: false, with the settings as they were, for bytes that are none.
bool ReadODBCSettings(const std::vector<uint8_t>& blob, IE_Settings& settings, std::string* sourceTable,
                      std::vector<OdbcListEntry>* list) {
  SettingsBytes in(blob);
  int16_t table = 0, kept = 0, form = 0, mode = 0, count = 0;
  uint8_t format = 0, useForm = 0, option = 0, all = 0, create = 0;
  if (ReadSettingsHead(in) == 0) {
    ShowImportExportError(kAlertUnknownSettingsVersion, 0, "");
    return false;
  }
  std::string name;
  in.Get16(&table);
  in.Get8(&format);
  in.Get16(&kept);
  in.Get16(&form);
  in.Get8(&useForm);
  in.Get8(&option);
  in.Get8(&all);
  in.Get8(&create);
  in.Get16(&mode);
  in.GetString(&name);
  std::vector<OdbcListEntry> entries;
  if (table != 0 && in.Get16(&count) && count > 0)
    for (int16_t i = 0; i < count && in.Ok(); ++i) {
      OdbcListEntry e;
      in.Get16(&e.table);
      in.Get16(&e.field);
      in.GetString(&e.text);
      in.Get8(&e.kind);
      in.Get16(&e.width);
      if (in.Ok()) entries.push_back(std::move(e));
    }
  if (!in.Ok() || format != kFormatOdbc || mode < kImportAdd || mode > kImportUpdate) {
    ShowImportExportError(kAlertUnknownSettingsVersion, 0, "");
    return false;
  }
  settings.keptForm = kept;
  settings.form = form;
  settings.formOption = useForm;
  settings.reserved2 = option;
  settings.allRecords = all;
  settings.createTable = create;
  settings.importMode = mode;
  *sourceTable = TbMacRomanToUtf8(name);
  *list = std::move(entries);
  return true;
}

bool IsFieldOf(int16_t table, int16_t field) {
  const TbHandle d = table >= 1 && table <= TableCountOfStructure() ? DescriptorOf(table) : nullptr;
  return d && field >= 1 && field <= DescriptorFieldCount(d);
}

void CmdImportExportOdbc(CommandCall& call) {
  ImportExportParameters read = ReadImportExportCommandParameters(call);
  const std::string name =
      TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(read.document + 1), read.document[0]));
  const int16_t table = DefaultTableOf(call);
  // A call that asks for the dialog (no second parameter, or a last "*") opens it on the table named;
  // the server has no desktop to show it and ends such a call as one cancelled.
  const bool dialogAsked = read.showDialog;
  if (table != 0 && dialogAsked && !ProgramIsServer() && DatabaseReachable(call)) {
    SetOK(call.command == kCmdImportOdbc ? RunODBCImportDialog(table, name) : RunODBCExportDialog(table, name));
    return;
  }
  const bool withBlob = read.withBlob;
  std::vector<uint8_t>& blob = read.blob;
  if (table == 0 || dialogAsked || !DatabaseReachable(call) || (name.empty() && blob.empty())) {
    SetOK(false);
    return;
  }
  const bool done = call.command == kCmdImportOdbc ? RunODBCImportCommand(table, name, withBlob ? &blob : nullptr)
                                                   : RunODBCExportCommand(table, name, withBlob ? &blob : nullptr);
  if (done && withBlob) StoreBlobResult(call, 2, blob);
}

}  // namespace

bool RunODBCImportCommand(int16_t table, const std::string& given, std::vector<uint8_t>* blob) {
  SetOK(false);
  CODBCDatabase* connection = OpenConnection();
  if (!connection) return false;
  IE_Settings settings(table, false);
  settings.format = kFormatOdbc;
  std::string source = given, stored;
  std::vector<OdbcListEntry> list;
  const bool withSettings = blob && !blob->empty();
  if (withSettings && !ReadODBCSettings(*blob, settings, &stored, &list)) return false;
  // The table named by the call wins over the one the settings keep.
  if (source.empty()) source = stored;
  if (source.empty()) return false;
  settings.engine = std::make_unique<CODBC_IE>(settings, *connection, true, source);
  if (settings.engine->AnalyseFile() != 0) {
    ShowImportExportText(settings.engine->ReaderFault() + ".");
    return false;
  }
  if (withSettings) {
    // The settings' list binds the source's columns in order, as far as both go.
    for (size_t i = 0; i < list.size() && i < settings.columns.size(); ++i) {
      IE_Field& column = *settings.columns[i];
      const OdbcListEntry& e = list[i];
      const IE_Item item = IsFieldOf(e.table, e.field) ? IE_Item{e.table, e.field, ""} : IE_Item{0, 0, e.text};
      column.SetItem(&item, true);
      column.kind = e.kind;
      column.width = e.width;
    }
  } else {
    settings.MapImportToFields();
  }
  SetOK(settings.engine->RunImport());
  if (blob) WriteODBCSettings(settings, source, blob);
  return true;
}

bool RunODBCExportCommand(int16_t table, const std::string& given, std::vector<uint8_t>* blob) {
  SetOK(false);
  CODBCDatabase* connection = OpenConnection();
  if (!connection) return false;
  IE_Settings settings(table, false);
  settings.format = kFormatOdbc;
  std::string destination = given, stored;
  std::vector<OdbcListEntry> list;
  const bool withSettings = blob && !blob->empty();
  if (withSettings && !ReadODBCSettings(*blob, settings, &stored, &list)) return false;
  if (destination.empty()) destination = stored;
  if (destination.empty()) return false;
  settings.engine = std::make_unique<CODBC_IE>(settings, *connection, false, destination);
  if (withSettings) {
    for (const OdbcListEntry& e : list) {
      if (!IsFieldOf(e.table, e.field)) continue;  // a field that is gone is dropped
      auto item = std::make_unique<IE_CritField>(IE_Item{e.table, e.field, ""});
      item->owner = settings.engine.get();
      settings.items.push_back(std::move(item));
    }
  } else {
    settings.ExportAllFields();
  }
  settings.engine->Rewind();
  if (settings.engine->recordCount == 0) {
    ShowImportExportText("There are no records to export.");
  } else {
    SetOK(settings.engine->RunExport());
  }
  if (blob) WriteODBCSettings(settings, destination, blob);
  return true;
}

void RegisterODBCImportExportCommands() {
  RegisterCommandRoutine(kCmdImportOdbc, CmdImportExportOdbc);
  RegisterCommandRoutine(kCmdExportOdbc, CmdImportExportOdbc);
}

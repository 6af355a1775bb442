// SelectorTable: the service of every selector number of the call-back, in the client and in the
// server: the families of selectors each give their rows, and the numbers without a service (-1)
// and those accepted with nothing to do are listed here once. The entry looks a number up and
// jumps; the table is built at the first call.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"

using SelectorService = void (*)(int16_t selector, EngineBlock& block);

// One array of services per program, indexed by the selector; built once, at the first look-up.
struct SelectorTables {
  std::array<SelectorService, kLastSelector + 1> client{};
  std::array<SelectorService, kLastSelector + 1> server{};
  bool built = false;
};

enum class SelectorSide : uint8_t { kBoth, kClient, kServer };

struct SelectorRow {
  int16_t number;
  SelectorService service;
  SelectorSide side = SelectorSide::kBoth;
};

// The families' rows.
std::span<const SelectorRow> RecordSelectorRows();
std::span<const SelectorRow> PluginServerDataSelectorRows();
std::span<const SelectorRow> StructureSelectorRows();
std::span<const SelectorRow> ProcessSelectorRows();
std::span<const SelectorRow> LanguageSelectorRows();
std::span<const SelectorRow> LanguageCallSelectorRows();
std::span<const SelectorRow> PrinterSelectorRows();
std::span<const SelectorRow> ServerSortQuerySelectorRows();  // the server's sort and query
std::span<const SelectorRow> ServerRelateSelectorRows();     // the server's related selections
std::span<const SelectorRow> ClientRelateSelectorRows();     // a client's, through its requests
std::span<const SelectorRow> ToolboxSelectorRows();  // the alert, pictures, compression, design resources
std::span<const SelectorRow> SelectionRequestSelectorRows();  // selection arrays, relations, named sets
std::span<const SelectorRow> SubrecordSelectorRows();  // the current record's subrecords, in the server
std::span<const SelectorRow> FieldMenuSelectorRows();  // the field pop-up menus, in the client
std::span<const SelectorRow> PopupListSelectorRows();  // a caller's list as a pop-up menu, in the client
std::span<const SelectorRow> StructureServiceSelectorRows();  // record counts, access groups, forms
std::span<const SelectorRow> TableCreationSelectorRows();     // a table made from field descriptions
std::span<const SelectorRow> ServerFileSelectorRows();        // the plug-ins' files on the server, in the client
std::span<const SelectorRow> ServerConnectionSelectorRows();  // the server connection dialog, in the client
std::span<const SelectorRow> BackupSelectorRows();            // the engine's side of a backup, in the server
std::span<const SelectorRow> QuickReportSelectorRows();       // the quick-report records, in the client
std::span<const SelectorRow> ProgramSelectorRows();           // program values, toolbar, tips, real arrays
std::span<const SelectorRow> HandleSelectorRows();            // memory handles, settings words, instance
std::span<const SelectorRow> MethodListSelectorRows();        // methods with code, the next window's kind
std::span<const SelectorRow> SystemServiceSelectorRows();  // users, groups, web server, hooks, folders
std::span<const SelectorRow> WindowServiceSelectorRows();  // a plug-in's new window, windows lent
std::span<const SelectorRow> DesktopSelectorRows();  // documents opened, design windows, text in a rectangle
std::span<const SelectorRow> PluginAreaSelectorRows();  // area windows, the plug-in table, the shared word
std::span<const SelectorRow> KeyboardMappingSelectorRows();  // the keyboard mapping file
std::span<const SelectorRow> DialogSelectorRows();  // dialog variables and objects by name
std::span<const SelectorRow> NotifierSelectorRows();  // plug-in areas' change notifiers
std::span<const SelectorRow> StructureListSelectorRows();  // tables and fields as a dialog's outline list
std::span<const SelectorRow> StructureFileSelectorRows();  // a plug-in's tables, fields and relations of a file

// The service of a number from 1 to 601; null when it has none in that program.
SelectorService FindSelectorService(int16_t number, bool server);

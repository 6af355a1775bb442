/*
 * Fills the command table by calling one registration function for each group of commands.
 * RegisterCharacterSetCommands and RegisterChartLanguageCommands show the pattern: they hand
 * RegisterCommandRoutine a command number together with a handler that is private to its module,
 * so the handler is reached through the table and not by name. Those two run no command while they
 * register, and this code keeps no state of its own. A group missing from the list is not
 * registered here, so a new one needs both its header among the includes and its call in the
 * function body.
 */
#include "language/commands/BuiltInCommands.h"

#include "language/commands/AdministrationCommands.h"
#include "language/commands/ArrayCommands.h"
#include "language/commands/ArrayElementCommands.h"
#include "language/commands/BlobCommands.h"
#include "language/commands/ChartLanguageCommands.h"
#include "language/commands/BlobCompressionCommands.h"
#include "language/commands/BlobImageCommands.h"
#include "language/commands/CharacterSetCommands.h"
#include "language/commands/ClipboardCommands.h"
#include "language/commands/DateFunctions.h"
#include "language/commands/DocumentCommands.h"
#include "language/commands/ExecuteTextCommand.h"
#include "language/commands/ExternalProcessCommands.h"
#include "language/commands/FolderCommands.h"
#include "language/commands/FormObjectCommands.h"
#include "language/commands/FormulaCommands.h"
#include "language/commands/InterfaceEventCommands.h"
#include "language/commands/EventMethodCommands.h"
#include "language/commands/MenuBarCommands.h"
#include "language/commands/MenuItemCommands.h"
#include "language/commands/SelectDocumentCommand.h"
#include "language/commands/SerialChannelCommands.h"
#include "language/commands/SerialChannelTransferCommands.h"
#include "language/commands/SerialPortMethodCommands.h"
#include "language/commands/MethodContextCommands.h"
#include "language/commands/NumberFunctions.h"
#include "language/commands/PictureCommands.h"
#include "language/commands/PictureLibraryCommands.h"
#include "language/commands/PlatformCommands.h"
#include "language/commands/PreferencesPageCommand.h"
#include "language/commands/LanguageProcessCommands.h"
#include "language/commands/HierListCommands.h"
#include "language/commands/ListImageCommands.h"
#include "language/commands/QueryCommands.h"
#include "language/commands/QuitCommand.h"
#include "language/commands/RecordCommands.h"
#include "language/commands/RelatedSelectionCommands.h"
#include "language/commands/RelationCommands.h"
#include "language/commands/RelationSettings.h"
#include "language/commands/ResourceCommands.h"
#include "language/commands/SelectionArrayCommands.h"
#include "language/commands/ServerCountCommands.h"
#include "language/commands/SetCommands.h"
#include "language/commands/SpellingCommands.h"
#include "language/commands/SubrecordCommands.h"
#include "language/commands/SystemEnvironmentCommands.h"
#include "language/commands/TableFieldCommands.h"
#include "language/commands/TextFunctions.h"
#include "language/commands/UserCommands.h"
#include "language/commands/UserDialogCommands.h"
#include "language/commands/UserFormCommands.h"
#include "language/commands/VariableCommands.h"
#include "language/commands/WebCommands.h"
#include "language/commands/WindowCommands.h"
#include "language/commands/WindowScreenCommands.h"

// The calls are explicit rather than left to static initialisers. The filling of the table
// therefore does not depend on the order in which translation units are initialised, and a linker
// that takes modules from a static library finds a reference to pull each group in.
void RegisterBuiltInCommands() {
  RegisterRecordCommands();
  RegisterTableFieldCommands();
  RegisterNumberFunctions();
  RegisterTextFunctions();
  RegisterDateFunctions();
  RegisterVariableCommands();
  RegisterArrayCommands();
  RegisterArrayElementCommands();
  RegisterRelationSettingCommands();
  RegisterQueryCommands();
  RegisterSubrecordCommands();
  RegisterSelectionArrayCommands();
  RegisterSetCommands();
  RegisterLanguageProcessCommands();
  RegisterMethodContextCommands();
  RegisterRelationCommands();
  RegisterRelatedSelectionCommands();
  RegisterExecuteTextCommand();
  RegisterServerCountCommands();
  RegisterEventMethodCommands();
  RegisterSerialPortMethodCommands();
  RegisterSerialChannelCommands();
  RegisterSerialChannelTransferCommands();
  RegisterAdministrationCommands();
  RegisterWebCommands();
  RegisterDocumentCommands();
  RegisterFolderCommands();
  RegisterSelectDocumentCommand();
  RegisterBlobCommands();
  RegisterUserDialogCommands();
  RegisterBlobImageCommands();
  RegisterBlobCompressionCommands();
  RegisterListImageCommands();
  RegisterHierListCommands();
  RegisterPictureCommands();
  RegisterClipboardCommands();
  RegisterSystemEnvironmentCommands();
  RegisterResourceCommands();
  // Puts eleven routines into the table, under 458 to 464, 519, 520, 538 and 539: the clock, font,
  // conversion, string and square root commands come in through this one call.
  RegisterCharacterSetCommands();
  RegisterPictureLibraryCommands();
  RegisterPlatformCommands();
  RegisterUserCommands();
  RegisterExternalProcessCommands();
  RegisterFormObjectCommands();
  RegisterWindowCommands();
  RegisterWindowScreenCommands();
  RegisterInterfaceEventCommands();
  RegisterQuitCommand();
  RegisterSpellingCommands();
  RegisterUserFormCommands();
  RegisterMenuItemCommands();
  RegisterMenuBarCommands();
  RegisterPreferencesPageCommand();
  RegisterFormulaCommands();
  // Adds commands 148, 169 and 298. The chart component need not be installed yet, because the
  // handlers look up its services when they run and not when they are registered.
  RegisterChartLanguageCommands();
}

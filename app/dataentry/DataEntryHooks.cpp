/*
 * Connects data entry to the lower layers, which call it through tables of function pointers and
 * so need not include it. One call of InstallDataEntryHooks fills the tables for picture
 * operators, record entry, subforms, form windows, query editing, field prefetching and document
 * selection. Nothing else runs at that moment: the functions are reached later, when a command
 * looks up its table. The call therefore has to come before the first command that relies on one
 * of them.
 */
#include "app/dataentry/DataEntryHooks.h"

#include "app/dataentry/BrowserEntryServices.h"
#include "app/dataentry/DocumentSelection.h"
#include "app/dataentry/FormWindows.h"
#include "app/dataentry/IndexSearch.h"
#include "app/dataentry/KeptEntryRecord.h"
#include "app/dataentry/ListEntryContext.h"
#include "app/dataentry/PictureOperators.h"
#include "app/dataentry/QueryEditor.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "app/dataentry/SubformRecords.h"
#include "app/dataentry/SubtableRows.h"
#include "app/dataentry/VDBPrefetcher.h"
#include "forms/runtime/SubformServices.h"
#include "language/commands/DocumentSelectionServices.h"
#include "language/commands/PrefetchFieldServices.h"
#include "language/commands/QueryEditorServices.h"
#include "language/commands/RecordEntryServices.h"
#include "language/core/PictureOperatorServices.h"

void InstallDataEntryHooks() {
  // The named members must stand in the order in which the table's struct declares them, as the
  // language requires of such initializers; a member left out gets its default value.
  InstallHook<PictureOperatorServices>(PictureOperatorServices{
      .pictureNumber = ApplyPictureNumberOperator,
      .picturePicture = ApplyPicturePictureOperator,
  });
  // The browser question goes through a small function that looks up the browser table at each
  // call. Storing that table's pointer here instead would fix the answer to whatever was installed
  // at this moment.
  InstallHook<RecordEntryServices>(RecordEntryServices{
      .enterRecord = EnterRecordKeepingEntry,
      .spellCheckEntryArea = SpellCheckRunningEntryArea,
      .entriesForBrowser = [] { return Installed<BrowserEntryServices>().servesBrowser(); },
      .listSelection = ListSelection,
      .enterSubrecord = EnterSubrecordWithNamedForm,
  });
  InstallHook<SubformServices>(SubformServices{.createSubformContext = CreateSubformContext});
  InstallHook<FormWindowServices>(FormWindowServices{
      .describeForm = DescribeTableForm,
      .keptPlace = KeptFormWindowPlace,
      .runFormDialog = ShowRecordWithNamedForm,
      .currentFormWindow = CurrentFormWindow,
      .resizeCurrentFormWindow = ResizeCurrentFormWindow,
  });
  InstallHook<QueryEditorServices>(QueryEditorServices{
      .runQueryEditor = RunQueryEditorForCommand,
      .searchByIndexedFields = SearchByIndexedFields,
      .runQueryByForm = RunQueryByForm,
  });
  InstallHook<PrefetchFieldServices>(PrefetchFieldServices{
      .registerField = RegisterPrefetchField,
      .servesTable = PrefetcherServesTable,
      .cachedField = PrefetchedField,
  });
  InstallHook<DocumentSelectionServices>(DocumentSelectionServices{
      .selectInFolder = SelectDocumentsInFolder,
      .selectRemembering = SelectDocumentsRememberingFolder,
  });
}

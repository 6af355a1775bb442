#include "app/dataentry/DataEntryHooks.h"

#include "app/dataentry/BrowserEntryServices.h"
#include "app/dataentry/DocumentSelection.h"
#include "app/dataentry/FormWindows.h"
#include "app/dataentry/IndexSearch.h"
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
  InstallHook<PictureOperatorServices>(
      PictureOperatorServices{ApplyPictureNumberOperator, ApplyPicturePictureOperator});
  InstallHook<RecordEntryServices>(RecordEntryServices{EnterRecordWithInputForm, SpellCheckRunningEntryArea,
                                                       [] { return Installed<BrowserEntryServices>().servesBrowser(); },
                                                       ListSelection, EnterSubrecordWithNamedForm});
  InstallHook<SubformServices>(SubformServices{CreateSubformContext});
  InstallHook<FormWindowServices>(FormWindowServices{DescribeTableForm, KeptFormWindowPlace, ShowRecordWithNamedForm});
  InstallHook<QueryEditorServices>(QueryEditorServices{RunQueryEditorForCommand, SearchByIndexedFields, RunQueryByForm});
  InstallHook<PrefetchFieldServices>(
      PrefetchFieldServices{RegisterPrefetchField, PrefetcherServesTable, PrefetchedField});
  InstallHook<DocumentSelectionServices>(
      DocumentSelectionServices{SelectDocumentsInFolder, SelectDocumentsRememberingFolder});
}

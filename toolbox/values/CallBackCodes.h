// CallBackCodes: the selectors of the engine call-back that the toolbox and the engine use, the
// error codes the entry sets, and the coder numbers of the block-compression selector.
#pragma once

#include <cstdint>

// The record, selection and set selectors.
enum : int16_t {
  kSelCreateRecord = 1,
  kSelSaveRecord = 2,
  kSelNextRecord = 3,
  kSelPreviousRecord = 4,
  kSelGotoSelectedRecord = 5,
  kSelRecordsInSelection = 6,
  kSelDeleteSelection = 7,
  kSelFirstRecord = 8,
  kSelBeforeSelection = 15,
  kSelEndSelection = 16,
  kSelGetRecordBlock = 26,
  kSelSetRecordBlock = 27,
  kSelCreateSetFromSelection = 28,
  kSelUseSet = 29,
  kSelIsRecordLocked = 40,
  kSelSetReadOnlyState = 41,
  kSelLoadRecord = 42,
  kSelLoadRecordForWriting = 43,
  kSelLoadRecordReadOnly = 44,
  kSelSelectedRecordNumber = 51,
  kSelRecordNumber = 73,
  kSelAddToSet = 74,
  kSelCreateEmptySet = 75,
  kSelClearSet = 76,
  kSelGotoRecord = 96,
  kSelRefreshRecordCounts = 146,
  kSelUseNamedSelection = 355,
  kSelClearNamedSelection = 356,
};

// The structure, field value and text selectors.
enum : int16_t {
  kSelCountTables = 9,
  kSelCountFields = 10,
  kSelGetTableProperties = 11,
  kSelGetFieldProperties = 12,
  kSelOrderBy = 13,
  kSelQueryByCriteria = 14,
  kSelGetFieldValue = 17,
  kSelSetFieldValue = 18,
  kSelValueToText = 47,
  kSelPopupFieldMenu = 48,
  kSelPopupTableFieldMenu = 49,
  kSelPopupList = 166,
  kSelParseFieldName = 50,
  kSelCompareTexts = 60,
  kSelTextToValue = 61,  // the text at 310 read as a value of the type at 272
  kSelGetPluginServerData = 102,   // request 109: id 272, value 280, word 284 -> data handle 266
  kSelSendPluginServerData = 103,  // request 110: the same head, length 276 bytes at 266
  kSelGetEngineTables = 113,
  kSelGetRecordBlockFieldText = 128,
  kSelGetFieldRelation = 131,
  kSelGetRecordBlockFieldType = 150,
  kSelGetRecordBlockSubFieldText = 151,
  kSelRealSize = 153,
  kSelCreateTable = 167,
  kSelHasVirtualStructure = 301,
  kSelRelateSelection = 412,
  kSelRelateOneSelection = 413,
  kSelGetSystemString = 505,
};

// The process, window and event selectors.
enum : int16_t {
  kSelGetProcessAreaA = 24,
  kSelGetProcessAreaB = 25,
  kSelShowProgress = 57,
  kSelGetWindowMode = 80,
  kSelGetWindowPort = 81,
  kSelStartProcess = 85,
  kSelReactivateProcess = 86,
  kSelPauseProcess = 87,
  kSelResumeProcess = 88,
  kSelDelayProcess = 89,
  kSelGetWindowProcess = 90,
  kSelCurrentProcess = 91,
  kSelSetWindowProcess = 92,
  kSelYieldIfSliceOver = 93,
  kSelGetProcessInfo = 94,
  kSelBringProcessToFront = 97,
  kSelYield = 122,
  kSelInstallEventRoutines = 143,
  kSelRestoreEventRoutines = 144,
  kSelRestoreAllEventRoutines = 147,
  kSelInstallAllEventRoutines = 148,
  kSelStartProcessAlt = 158,
  kSelPostEvent = 165,
  kSelCheckStack = 255,
  kSelRouteEvent = 360,     // the event at 266 offered to the engine's dialogs; 276 = 1 when one took it
  kSelWaitNextEvent = 361,  // mask 272, sleep 276, record 266; 284 = 1 when an event was taken
  kSelGetNextEvent = 362,
  kSelCloseWindow = 380,
  kSelSetWindowActive = 418,  // the window at 266, the flag at 8
  kSelIsWindowActive = 419,
  kSelGetFrontProcessWindow = 420,
  kSelSelectWindow = 421,
  kSelIsWindowShown = 422,
  kSelPostEventObject = 560,
  kSelGetProcessWindow = 561,
  kSelGetEventHandlerProcess = 567,
  kSelSetWindowKind = 600,
};

// The language service selectors.
enum : int16_t {
  kSelFormulaToTextEdit = 116,
  kSelFindMethod = 117,
  kSelGetInterprocessVariable = 125,
  kSelSetInterprocessVariable = 126,
  kSelSwapTokenisedCode = 162,
  kSelFormulaToText = 185,
  kSelRegisterVariableReference = 306,
  kSelGetConversionRoutines = 401,
  kSelGetCurrentUserName = 403,
  kSelGetDatabaseLocalFolderPath = 411,
  kSelIsProcessAborted = 414,
  kSelRunMethodInEnvironment = 423,
  kSelPrepareSearchRecord = 425,
  kSelGetAppResFile = 426,
  kSelSetTextSelection = 428,
  kSelFindCommand = 506,
  kSelGetCommandName = 507,
  kSelGetMethodNumber = 508,
  kSelRedrawNamedObjects = 511,
  kSelRedrawFieldObjects = 512,
  kSelMakeFieldReference = 513,  // with table 0 the reference text at 10 parsed into a block at 266
  kSelSortLinkedArrays = 518,
  kSelGetDefaultTable = 523,
  kSelGetDefaultCentury = 531,
  kSelGetRunState = 535,
  kSelSortLinkedArraysInDialog = 553,
  kSelAskServerConnection = 552,  // the server connection dialog, a client's only
  kSelCapPictureDepth = 562,
  kSelGetConverterInfo = 595,
  kSelReleaseConverter = 596,
};

// The language services of the calling process.
enum : int16_t {
  kSelGetVariable = 19,
  kSelSetVariable = 20,
  kSelExecuteText = 30,
  kSelEvaluateText = 31,
  kSelSetMethodText = 32,
  kSelTokenizeText = 82,
  kSelExecuteCode = 83,
  kSelEvaluateCode = 84,
  kSelCallMethod = 118,
  kSelConvertText = 424,
  kSelMakeArrayValue = 438,
  kSelGetMethodName = 509,
  kSelFieldAggregate = 510,
  kSelDeclareVariable = 514,
  kSelResolveCompiledName = 532,
  kSelSameVariableName = 566,  // kinds at 8 and 9, names at 10 and 310; 1 at 272 when the same
  kSelGetReferencedValue = 585,
  kSelSetReferencedValue = 586,
};

// The printer's holder: taken (waiting while another process has it), released, or taken only
// when free; passed negated.
enum : int16_t {
  kSelTakePrinter = 104,
  kSelReleasePrinter = 105,
  kSelGetPrinterHolder = 120,
  kSelGetPrintRecord = 130,       // the program's print record at handle, two of its values
  kSelOpenPrinting = 556,
  kSelClosePrinting = 557,
  kSelOpenPrintingIfFree = 558,
  kSelIsPrintingToPrinter = 550,  // 1 in first while the current drawing goes to the printer
  kSelGetPrintSettings = 581,     // a new portable block of the print settings at handle
  kSelSetPrintSettings = 582,     // the block's print record becomes the print settings
  kSelSwapPrintSettings = 584,    // the block converted between byte orders in place
};

// Selectors of the other families that the toolbox calls.
enum : int16_t {
  kSelShowAlert = 249,  // ShowAlertSelector, passed negated
  kSelConfirm = 250,    // the message in the text; 1 in second when accepted
  kSelConvertPicture = 254,
  kSelCompressBlock = 441,
  kSelPrintDialogNotice = 554,  // just before the print dialog opens; -43200 in the first result
  kSelGetEnvironment = 56,      // flags at 272 and 266, names at 10 and 310, a resource file at 304
  kSelUseSharedResFile = 334,   // 8 = 1 opens (the file at 272), 8 = 0 releases
  kSelFormLookKind = 164,       // the look kind for forms and new painters at 272
  kSelShowTip = 305,            // a rectangle at 272, 'WHER' at 276 and a point at 280 and 284, the text
  kSelSetEditMenuState = 307,  // the edit commands' bits at 272, the undo text at 10, the redo text at 310
  kSelWindowCreationMode = 357,  // the kind of window about to be made at 272
  kSelReleaseValue = 410,        // a language value at 272 freed
};

// Selectors of other families that the bridge's own operations call.
enum : int16_t {
  kSelGetUserNames = 112,
  kSelGetEngineFolder = 115,
  kSelStoreReference = 181,
  kSelEnsureServerFile = 127,
  kSelIsBackupUnderWay = 149,
  kSelLogJournalAction = 106,
  kSelJournalNotice107 = 107,
  kSelJournalNotice108 = 108,
  kSelGetJournal = 137,
  kSelOpenJournalNamed = 142,
  kSelCreateJournalNamed = 152,
  kSelOpenPictureEditor = 402,
  kSelSetDragDropProperties = 524,
  kSelGetDragDropProperties = 525,
  kSelGetDragDropPropertiesAt = 536,
  kSelAlertObjectAlreadyEdited = 415,
  kSelBeginBackupFreeze = 443,
  kSelEndBackupFreeze = 444,
  kSelSetPluginSharedWord = 183,
  kSelGetPluginSharedWord = 184,
  kSelOpenDocument = 264,
  kSelPackFieldReference = 344,
  kSelUnpackFieldReference = 345,
  kSelGetProgramPath = 335,
  kSelGetFolderPath = 427,
  kSelGetInstance = 432,
  kSelMeasureTextInRect = 538,
  kSelGetPathOfFolderKind = 551,
  kSelSerialReceiveText = 563,
  kSelSerialSendText = 564,
  kSelGetHelperLibrary = 565,
  kSelKeyboardGetSettings = 591,
  kSelKeyboardSaveSettings = 592,
  kSelKeyboardGetMappingTable = 598,
  kSelDisposeAreaRecord = 599,
};

// The design-resource family, which callers pass negated.
enum : int16_t {
  kSelResAdd = 310,
  kSelResRelease = 314,  // marks the resource purgeable
  kSelResDetach = 315,
  kSelResChanged = 316,
  kSelResLock = 322,
  kSelResSetLoad = 323,
  kSelResTypes = 326,
  kSelOpenStructure = 342,
  kSelCloseStructure = 343,
  kSelCreateStructure = 346,
  kSelCurrentStructure = 347,
  kSelUpdateStructure = 348,
  kSelAddStructureTable = 349,  // the structure's own operations, served with the structure
  kSelAddStructureField = 350,
  kSelChangeStructureTables = 351,
  kSelCheckStructureFile = 352,
  kSelUseResFile = 384,
  kSelResUniqueID = 392,
  kSelResReleaseLock = 439,
};

// The creator code of the structures this program creates.
constexpr uint32_t kStructureCreator = 0x51395139;  // 'Q9Q9'

// The target types of the picture-conversion selector.
constexpr uint32_t kTargetEmf = 0x454D4620;  // 'EMF '
constexpr uint32_t kTargetWmf = 0x574D4620;  // 'WMF '


// The two forms of the backup freeze, at 272: the first with the journal in use, the second without.
constexpr int32_t kBackupFreezeMark = 0x42465A31;           // 'BFZ1'
constexpr int32_t kBackupFreezeAlternateMark = 0x42465A32;  // 'BFZ2'
// What the journal selector writes its file's path for, at 276.
constexpr int32_t kJournalFileRequest = 0x4D4D4D4D;  // 'MMMM'

// The highest selector number the entry knows.
constexpr int32_t kLastSelector = 601;

enum : int16_t {
  kEngineNotAvailable = -1,  // an unknown selector, or one without a service
  kCallBackNoMemory = -108,  // the data engine names the same code kEngineNoMemory
  kBadParameterBlock = -50,  // a handle, count or index of the block that what the caller passed does not hold
  kEngineBadTable = 4001,     // a table number outside the structure, or an item outside its list
  kEngineBadPosition = 4002,  // a position outside the selection, or a record number outside the table
  kEngineBadField = 4003,
  kEngineNoCurrentRecord = 4004,
  // The engine is inside its own record work in process 1 and the selector did nothing; the
  // original answered 0 here, which read as success.
  kEngineBusy = 4005,
  // The database cannot be chosen again while it is open: the calling process and every client work in
  // it, and choosing again would close it under them.
  kDatabaseStillInUse = 4006,
};

// The numbering modes of the structure selectors, at 284: the structure as the user sees it, the
// same without invisible tables; any other value the real structure.
constexpr int32_t kUserStructure = 911;
constexpr int32_t kVisibleUserStructure = 912;

// The selection position before the first record.
constexpr int32_t BeforeSelectionPosition = 17000000;

// The coders of the block-compression selector, as VEngine::Compress numbers them.
enum : int32_t {
  kEngineCoderCompact = 0,  // LZSS with Huffman codes
  kEngineCoderFast = 1,     // LZRW3-A
};

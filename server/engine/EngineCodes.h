// EngineCodes: the data engine's error codes, record-number conventions, message and place numbers,
// and the four-character codes of its files and settings, in one place.
#pragma once

#include <cstdint>

#include "language/core/RecordNumberCodes.h"
#include "platform/porting/TbTypes.h"

// Error codes of the engine (the engine's shared last-error value and the pending engine error).
constexpr int16_t kEngineNoError = 0;
constexpr int16_t kEngineStopped = -1;                 // the user stopped the work: it ends without a report
constexpr int16_t kEngineNotDataFile = 3;              // no data file, an old format that cannot be converted, a bad segment
constexpr int16_t kEngineSetsOfDifferentTables = 35;
constexpr int16_t kEngineSetMissing = 39;
constexpr int16_t kEngineDiskFull = -34;
constexpr int16_t kEngineIOError = -36;
constexpr int16_t kEngineAddressOutOfRange = -39;      // also the end of a file
constexpr int16_t kEngineDuplicateFile = -48;
constexpr int16_t kEngineFileNotOpen = -51;
constexpr int16_t kEngineNoMemory = -108;
constexpr int16_t kEngineTriggerMovedRecord = -9938;
constexpr int16_t kEngineTableFull = -9938;             // no record may be added to a table this full
constexpr int16_t kEngineNamedSelectionToClearMissing = -9946;
constexpr int16_t kEngineSegmentStampMismatch = -9950;
constexpr int16_t kEngineNoRelation = -9951;            // a selection related along a field that starts none
constexpr int16_t kEngineBadBlockSize = -9952;
constexpr int16_t kEngineNamedSelectionMissing = -9977;
constexpr int16_t kEngineCascadeCycle = -9985;
constexpr int16_t kEngineRecordLocked = -9986;
constexpr int16_t kEngineDeletionRefused = -9987;
constexpr int16_t kEngineTableNotAvailable = -9991;
constexpr int16_t kEngineStackExhausted = -9996;
constexpr int16_t kEngineNoMoreNumbers = -9997;
constexpr int16_t kEngineDuplicateUniqueValue = -9998;
constexpr int16_t kEngineNoRoom = -9999;
constexpr int16_t kEngineRecordSaveNoRoom = 9999;      // how a record save reports -9999
constexpr int16_t kEngineDamagedIndex = -10501;
constexpr int16_t kEngineDamagedRecord = -10502;
constexpr int16_t kEngineRecordNumberOutOfRange = -10503;
constexpr int16_t kEngineIndexPageOutOfRange = -10504;
constexpr int16_t kEngineDataError = -10500;
constexpr int16_t kEngineValidationFailed = 9444;

// Record numbers.
constexpr int32_t kFreeChainEnd = 17000000;
constexpr int32_t kTransactionRecordBase = 18000000;
constexpr int32_t kMaxRecordSlots = 16777215;
constexpr int32_t kBeforeSelection = 17000000;
// What an allocation inside a transaction answers: the blocks are taken when it is validated.
constexpr int32_t kTransactionAddress = 0x7FFFFFC0;
constexpr int32_t kNoAddress = -1;

// The engine's database messages (the alert list of the program) and its place texts (list 91).
enum : int16_t {
  kDatabaseMessageOpenFile = 1,
  kDatabaseMessageCreateFile = 8,
  kDatabaseMessageIndexTable = 10,
  kDatabaseMessageIndexPages = 11,
  kDatabaseMessageReadAddress = 20,
  kDatabaseMessageWriteAddress = 21,
  kDatabaseMessageSaveRecord = 23,
  kDatabaseMessageNewRecord = 25,
  kDatabaseMessageCreateSegment = 57,
  kDatabaseMessageCreateGroup = 64,
  kDatabaseMessageDeleteRecord = 65,
  kDatabaseMessageModifyGroup = 67,
  kDatabaseMessageTriggerMoved = 118,
};
enum : int16_t {
  kPlaceLoadTrigger = 22,
  kPlaceCreateSet = 55,
  kPlaceAllocation = 59,
  kPlaceDeleteSetRecords = 65,
  kPlaceNamedSelectionCopy = 83,
  kPlaceNamedSelectionUse = 84,
};
constexpr int16_t kEngineMessageList = 91;

// Files and settings.
constexpr TbTypeCode kDataFileType = TbFourCC("dat5");
constexpr TbTypeCode kSegmentFileType = TbFourCC("dax5");
constexpr TbTypeCode kSelectionFileType = TbFourCC("Q9XX");
constexpr TbTypeCode kTransactionFileType = TbFourCC("TRNS");
constexpr TbTypeCode kProgramCreator = TbFourCC("Q9SV");
constexpr TbTypeCode kAddSegmentOption = TbFourCC("SGMA");
constexpr int16_t kAddSegmentOptionNumber = -1;
// The same switch as Database Properties keeps it (automatic segmentation).
constexpr TbTypeCode kAutomaticSegmentsSetting = TbFourCC("SGGA");
constexpr TbTypeCode kSegmentBaseNameType = TbFourCC("SGAN");
constexpr int16_t kSegmentBaseNameNumber = -1;
// The segments' texts: items 1 and 2 around a size limit in a list line, 3 when the segment table
// cannot grow.
constexpr int16_t kSegmentTextList = 180;
constexpr int16_t kSegmentTextNoRoom = 3;
constexpr int16_t kSegmentTextLimitBefore = 1;  // around a segment's limit in the segments dialog's list
constexpr int16_t kSegmentTextLimitAfter = 2;
constexpr int32_t kSegmentLimitUnit = 1048576;
constexpr char kDataFileExtension[] = ".Q9D";
constexpr char kSegmentFileExtension[] = ".Q9S";
constexpr char kCompanionResourceExtension[] = ".Q9R";

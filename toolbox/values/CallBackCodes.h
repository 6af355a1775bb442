// CallBackCodes: the selectors of the engine call-back that the toolbox and the engine use, the
// error codes the entry sets, and the coder numbers of the block-compression selector.
#pragma once

#include <cstdint>

enum : int16_t {
  kSelTextToTime = 61,  // the text in the block's text, the seconds in its first field
  kSelYieldIfSliceOver = 93,
  kSelYield = 122,
  kSelShowAlert = 249,  // ShowAlertSelector, passed negated
  kSelConvertPicture = 254,
  kSelCompressBlock = 441,
  kSelPrintDialogNotice = 554,  // just before the print dialog opens; -43200 in the first result
  kSelBeginPrinterJob = 556,    // the printer for the current process's job, passed negated
  kSelEndPrinter = 557,         // passed negated
  kSelBeginPrinter = 558,       // the printer for the current process, passed negated
};

// The view toolbox's requests, which callers pass negated.
enum : int16_t {
  kSelFormLookKind = 164,       // the look kind for forms and new painters at 272
  kSelWindowCreationMode = 357,  // the kind of window about to be made at 272
  kSelWindowEnabled = 418,      // a window's port at 272, its enabled flag at 276
  kSelParsePointer = 513,       // the text of a pointer at 10; a block of the record and its type at 272
  kSelSameVariable = 566,       // two scopes and names; whether they are one variable at 272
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
  kSelCreateTable = 349,     // the structure's own operations, served with the structure
  kSelCreateField = 350,
  kSelCreateRelation = 351,
  kSelStructurePass = 352,
  kSelUseResFile = 384,
  kSelResUniqueID = 392,
  kSelResReleaseLock = 439,
};

// The creator code of the structures this program creates.
constexpr uint32_t kStructureCreator = 0x51395139;  // 'Q9Q9'

// The target types of the picture-conversion selector.
constexpr uint32_t kTargetEmf = 0x454D4620;  // 'EMF '
constexpr uint32_t kTargetWmf = 0x574D4620;  // 'WMF '


// The highest selector number the entry knows.
constexpr int32_t kLastSelector = 601;

enum : int16_t {
  kEngineNotAvailable = -1,  // an unknown selector, or one without a service
  kEngineNoMemory = -108,
};

// The coders of the block-compression selector, as VEngine::Compress numbers them.
enum : int32_t {
  kEngineCoderCompact = 0,  // LZSS with Huffman codes
  kEngineCoderFast = 1,     // LZRW3-A
};

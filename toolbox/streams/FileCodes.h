// FileCodes: the codes of the files, archives and resource files: the file layer's results beyond
// those it shares with the streams (toolbox/values/StreamCodes.h), path states and open modes, the
// archive markers, and the codes of the pseudo-resource and IFF chunk files.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The file layer's codes beyond those it shares with the streams (201 not open, 202 already open,
// 208 does not exist, 211 no open mode, 213 not open for writing).
enum : int16_t {
  kFileDiskFull = 203,
  kFileCannotCreateFolder = 209,
  kFileCannotDelete = 210,
  kFileCannotClose = 212,
  kFileCompanionFailed = 215,
  kFileFolderNotEmpty = 216,
  kFileExistsOrBusy = 217,
  kFileNameHasSeparator = 219,
  kFileNoFolderId = 401,
  kFileSystemError = -1,  // details on the file's error stack
  kFileBadOpenMode = -2,
};

// The states of a path: not asked yet, missing, the other kind, there, and open in a mode.
enum : int32_t {
  kPathNotAsked = 0,
  kPathMissing = 1,
  kPathOtherKind = 2,
  kPathExists = 3,
  kPathOpenRead = 4,
  kPathOpenWrite = 5,
  kPathOpenReadWrite = 6,
  kPathOpenShared = 7,
};

// Open modes of VFile::OpenFile; a successful open leaves the state 3 + mode.
enum : int16_t {
  kFileOpenAnyMode = 0,
  kFileOpenRead = 1,
  kFileOpenWrite = 2,
  kFileOpenReadWrite = 3,
  kFileOpenShared = 4,
};

// Markers of the archive formats, written as longs in the stream's byte order; a reader that
// meets one byte-reversed switches to the other order.
constexpr int32_t kCompressBlockMarker = int32_t(TbFourCC("Comp"));
constexpr int32_t kSecuredBlockMarker = int32_t(TbFourCC("SCB2"));
constexpr int32_t kOldSecuredBlockMarker = int32_t(TbFourCC("SCBK"));  // read, never written
constexpr int32_t kRedundancyGroupMarker = int32_t(TbFourCC("RDCY"));
constexpr int32_t kInterlacedFrameMarker = int32_t(TbFourCC("INTR"));
constexpr int32_t kSegmentMarker = int32_t(TbFourCC("VFSC"));
constexpr int32_t kArchiveMagic = int32_t(TbFourCC("VFFS"));
constexpr int32_t kArchiveFileMarker = int32_t(TbFourCC("File"));  // heads each part of a folder archive's data

// Pseudo-resource files: the values PseudoResError takes (0 done); the porting layer's file and
// memory errors pass through unchanged.
enum : int16_t {
  kPseudoResNotPseudoFile = -1,   // not such a file, marked open by a writer, fails its check, no such index
  kPseudoResMapUnreadable = -2,   // the map could not be read or held in memory
  kPseudoResNoFileOfHandle = -3,  // no open pseudo-resource file holds the handle
  kPseudoResNoFile = -4,          // no file is open, or none has the reference number
  kPseudoResNotFound = -5,
  kPseudoResUnitFree = -7,        // check: a unit of a data block is not marked in use
  kPseudoResNoFreeID = -8,        // every id of the type is taken
  kPseudoResProtectedCopy = -9,   // protected data is never copied out unprotected
  kPseudoResBeyondRegions = 1,    // check: a data block lies beyond the region table
  kPseudoResOldFormat = 4,        // the first format version, read by the old-format open only
  kPseudoResFileExists = -48,     // create: the file exists and cannot be opened
  kPseudoResNoMemory = -108,
  kPseudoResCancelled = -128,     // by a progress function or by the user
  kPseudoResFileFull = -34,       // the region table holds no more regions
};

// Pseudo-resource file versions, marks and tags.
constexpr TbTypeCode kPseudoResVersionFirst = TbFourCC("DDUU");      // 16-byte map entries
constexpr TbTypeCode kPseudoResVersionCurrent = TbFourCC("DDUX");    // what new files carry
constexpr TbTypeCode kPseudoResVersionComponent = TbFourCC("DDUY");  // a file holding a component module
constexpr TbTypeCode kPseudoResMagic = TbFourCC("Mgic");             // the header's flags are valid
constexpr uint16_t kPseudoResDataMark = 0x4446;                      // heads every data block
constexpr TbTypeCode kPseudoResTagNone = TbFourCC("None");
constexpr TbTypeCode kPseudoResTagStructure = TbFourCC("BAS5");
constexpr TbTypeCode kPseudoResTagAlternate = TbFourCC("AlDB");
constexpr TbTypeCode kPseudoResFileTypeStructure = TbFourCC("BAS5");
constexpr TbTypeCode kPseudoResFileTypeAlternate = TbFourCC("BASA");
constexpr TbTypeCode kPseudoResFileTypeCache = TbFourCC("LOCQ");
constexpr TbTypeCode kPseudoResUnknownType = TbFourCC("????");
constexpr TbTypeCode kPseudoResNoType = TbFourCC("!!!!");
constexpr int16_t kPseudoResNoID = -10000;

// Resources of a structure that the pseudo-resource files read themselves.
constexpr TbTypeCode kTypeNameList = TbFourCC("NAM#");
constexpr int16_t kNameListID = 128;
constexpr TbTypeCode kTypeWriteAccess = TbFourCC("RWDB");
constexpr int16_t kWriteAccessID = -2;
constexpr TbTypeCode kTypeForm = TbFourCC("FOQ9");
constexpr TbTypeCode kTypeMethodCode = TbFourCC("CCQ9");

// Results of the IFF chunk files (0 done).
enum : int32_t {
  kIFFEndOfGroup = -1,    // no more chunks in the group; reading a group turns it into 0
  kIFFStreamFailed = -3,  // a read, write, position or size of the stream failed
  kIFFNotIFF = -4,        // fewer than 8 bytes, or a top-level chunk that is no group
  kIFFRuleBroken = -6,    // the caller broke a rule of the format
  kIFFChunkTooShort = -8, // a read asked for more bytes than the chunk has left
  kIFFDamaged = -9,       // a damaged file
};
constexpr int32_t kIFFSizeUnknown = int32_t(0x80000001);  // a size still to come; as a bound: no limit
constexpr TbTypeCode kIFFForm = TbFourCC("FORM");
constexpr TbTypeCode kIFFList = TbFourCC("LIST");
constexpr TbTypeCode kIFFCat = TbFourCC("CAT ");
constexpr TbTypeCode kIFFProp = TbFourCC("PROP");
// Chunk streams: the marker of an open stream, and a memory stream's seeks past its ends.
constexpr TbTypeCode kChunkStreamMarker = TbFourCC("RTPB");
constexpr int16_t kChunkSeekPastEnd = -39;
constexpr int16_t kChunkSeekBeforeStart = -40;

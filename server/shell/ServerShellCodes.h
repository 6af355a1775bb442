// ServerShellCodes: the server shell's codes in one place: its errors, the string lists of its
// messages, the file types and extensions of a database's files, and the structure's resources
// that the opening and the creation of a database read and write.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// Errors the opening leaves (0 done).
enum : int16_t {
  kOpenCancelled = 1,         // the administrator cancelled; no message follows
  kOpenMessageShown = 3,      // a step showed its own message; no second one follows
  kOpenOlderStructure = 4,    // the structure must be converted first (pseudo-resource error 4)
  kOpenConversionMark = 5,    // a version-9 structure without the conversion mark
  kOpenLinkRefused = 125,     // the data file belongs to another structure
  kOpenRestoreRefused = 666,  // a damaged data file whose restore was refused
  kOpenProtected = -1,        // 'CPRO' 0: the structure is refused
  kOpenUserCancelled = -128,
  kOpenIncomplete = -9989,    // the base parameters lack the complete mark
  kOpenNotFound = -43,
  kOpenNoVolume = -35,
  kOpenBadParameter = -50,
  kOpenNoFolder = -120,
  kOpenReadOnlyFile = -54,
  kOpenInUse = -49,           // another program (a second server) has the structure open for writing
  kOpenDuplicateFile = -48,   // a file of that name is there already
  kOpenNewDatabase = 9876,    // asks the data-segments dialog for its new-database behaviour
};

// String lists of the messages.
enum : int16_t {
  kDataStateList = 30,
  kServerErrorList = 91,
  kNamedTableStateList = 144,
  kLinkList = 169,
  kBadStateList = 171,
  kSegmentList = 179,
  kOpenMessageList = 400,
  kConversionList = 409,
  kComponentList = 444,
  kDesignerList = 1012,
  kPluginMessageList = 90,
  kApplicationNamesList = 2,
};

// Items of list 91 and list 400.
enum : int16_t {
  kMessageError = 1,
  kMessageCreateFailed = 8,
  kMessageVersionRange = 10,
  kMessageCannotWrite = 7,
  kMessageOldSaver = 17,
  kMessageConfirmOpen = 9,
  kMessageNotCurrent = 1,
  kMessageNeedsConversionMark = 4,
  kMessageReadOnlySegment = 18,
  kMessageDesignerOnly = 23,
  kMessageNoUser = 22,
  kMessageAskConvert = 25,
  kMessageCompiledElsewhere = 7,
  kMessageLinkRefused = 1,
  kMessageAdoptDataFile = 4,
  kMessagePluginListMissing = 79,
  kMessageFavouritesName = 3,
};

// File types and the creator code of the server's files.
constexpr TbTypeCode kStructureFileType = TbFourCC("BAS5");
constexpr TbTypeCode kStructureFileTypeOther = TbFourCC("BASY");
constexpr TbTypeCode kBackupArchiveType = TbFourCC("Q9BK");
constexpr TbTypeCode kDataFileKind = TbFourCC("dat5");
constexpr TbTypeCode kSegmentFileKind = TbFourCC("dax5");
constexpr TbTypeCode kServerCreator = TbFourCC("Q9>6");
constexpr char kStructureExtension[] = "Q9B";
constexpr char kDataExtension[] = "Q9D";
constexpr char kDataResExtension[] = "Q9R";
constexpr char kStructureResExtension[] = "RSR";

// Resources of the structure.
constexpr TbTypeCode kTypeProtected = TbFourCC("CPRO");
constexpr TbTypeCode kTypeVersionRange = TbFourCC("VEQ9");
constexpr TbTypeCode kTypeSavingVersion = TbFourCC("XXQ9");
constexpr TbTypeCode kTypeCompilation = TbFourCC("cmps");
constexpr TbTypeCode kTypeBaseParameters = TbFourCC("PRQ9");
constexpr TbTypeCode kTypeTableNames = TbFourCC("WNQ9");
constexpr TbTypeCode kTypeLook = TbFourCC("Look");
constexpr TbTypeCode kTypeDatabaseMethods = TbFourCC("DBPR");
constexpr TbTypeCode kTypeEnumerations = TbFourCC("LEQ9");
constexpr TbTypeCode kTypeDataPath = TbFourCC("DTPT");
constexpr TbTypeCode kTypeLinkKey = TbFourCC("WEDD");
constexpr TbTypeCode kTypeTableDefinition = TbFourCC("FIQ9");
constexpr TbTypeCode kTypeSortTable = TbFourCC("TRI2");
constexpr int16_t kSortTableSettingId = -3;  // the structure's collation for its data
constexpr TbTypeCode kTypeUsers = TbFourCC("PAQ9");
constexpr TbTypeCode kTypeInterface = TbFourCC("INQ9");
constexpr TbTypeCode kTypeMenuBarLock = TbFourCC("LIBA");
constexpr TbTypeCode kTypeToolPalette = TbFourCC("TPQ9");
constexpr TbTypeCode kTypeHelpList = TbFourCC("LiHe");
constexpr TbTypeCode kTypeDictionary = TbFourCC("DICS");
constexpr TbTypeCode kTypeShowColours = TbFourCC("SHCW");
constexpr TbTypeCode kTypeShowFlush = TbFourCC("WFSH");  // -1: the server window shows the cache being written
constexpr TbTypeCode kTypeKeys = TbFourCC("KEYS");
constexpr TbTypeCode kTypeQuickAccess = TbFourCC("QATZ");
constexpr TbTypeCode kTypeVariables = TbFourCC("wvar");
constexpr TbTypeCode kTypeClientRegistration = TbFourCC("creg");
constexpr TbTypeCode kTypeReconnection = TbFourCC("AUre");
constexpr TbTypeCode kTypeReadOnlySegments = TbFourCC("RWDB");
constexpr TbTypeCode kTypeServerPort = TbFourCC("SEpo");
constexpr TbTypeCode kTypeEncryption = TbFourCC("eSSL");  // -2: encrypted client/server connections
constexpr int16_t kClientServerEncryptionId = -2;
constexpr TbTypeCode kTypeAllowedAddresses = TbFourCC("ALDN");
constexpr int16_t kAllowedAddressesId = -1;  // 0xFFFF
constexpr TbTypeCode kTypeCompiledCode = TbFourCC("VART");
constexpr TbTypeCode kTypeProcessorCode = TbFourCC("MX86");
constexpr TbTypeCode kTypeCollationSwitch = TbFourCC("BROM");
constexpr TbTypeCode kTypeOldFavourites = TbFourCC("TXT#");

constexpr int16_t kCompleteStructureMark = 4444;
constexpr int16_t kDefaultSortTable = 17476;
constexpr int32_t kDefaultServerPort = 19813;
constexpr uint8_t kCurrentStructureVersion = 15;
constexpr int16_t kLowestSavingVersion = 1665;
constexpr int16_t kProgramVersion = 1700;  // the version 'VEQ9' 128 ranges are held to

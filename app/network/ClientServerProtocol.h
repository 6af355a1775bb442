// ClientServerProtocol: what the client and the server agree on over a connection, in one place for
// both programs: the greeting statuses, the opening exchange of byte order and session key, the two
// 6-byte heads, the reply statuses, the request codes the two sides name, the requests served before
// a session is open, and the bounds that every length read from the peer is held to. Three groups lie
// below it, with the toolbox code that needs them, and come in through it: the pseudo-resource
// mirror's requests (toolbox/streams), the semaphore requests and the registered clients' call record
// (toolbox/system).
#pragma once

#include <array>
#include <cstdint>

#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/system/SemaphoreRequests.h"
#include "toolbox/system/ServerCallRecord.h"

// The built-in TCP/IP component's default port.
constexpr uint16_t kDefaultServerPort = 19813;

// The 2-byte status the server sends first on an accepted connection (0xFFFF reads the same in
// both byte orders).
enum : int16_t {
  kGreetingAccepted = -1,
  kGreetingRefusedByMethod = -12,
  kGreetingNoProcess = -108,
  kGreetingEncryptionRequired = -13,  // the server takes only connections with the secure layer
};

// The opening exchange after an accepted greeting: the client sends its stamp in its own order and
// a flag word; the server answers its stamp in its own order and the session key (0: none). A stamp
// equal to ours means the same order; equal once reversed, the other order. A peer stamp outside the
// accepted range closes the connection.
constexpr uint32_t kConnectionStamp = 0xF0010803;
constexpr uint32_t kOldestAcceptedStamp = 0xB0010803;
constexpr uint32_t kNewestAcceptedStamp = 0xF0010803;
constexpr int32_t kOpeningBytes = 8;
constexpr uint32_t kOpeningWantsEncryption = 1;  // bit 0 of the client's flag word

// The heads: a request's code and data length, a reply's status and data length, both in the
// server's byte order. A reply length of -1 means the request was refused.
constexpr int32_t kHeadBytes = 6;
constexpr int32_t kRefusedReplyLength = -1;

// Reply statuses: 0 the final reply; 3, 4 and 5 interim notices before it; negative an error.
enum : int16_t {
  kReplyFinal = 0,
  kReplyChangeNotices = 3,   // n x 12-byte change notices
  kReplyDesignNotices = 4,   // n x 50-byte design and toolkit notices
  kReplyShutDownNotice = 5,  // 32-bit seconds left, -1 cancelled
};
constexpr int32_t kChangeNoticeBytes = 12;
constexpr int32_t kDesignNoticeBytes = 50;

// Errors the two sides give each other.
enum : int16_t {
  kRequestRefused = -9991,        // before the session is open, or a code the server has no handler for
  kServerCannotAcceptNow = -9976,  // the client waits and asks again
  kSessionRefused = -9978,
  kConnectionBusy = -10066,        // time-out of the component or connection busy: tried once more
  kConnectionFailed = -10002,      // the connection failed or closed during an operation
  kAddressNotResolved = -10021,
  kUnknownOption = -10050,
  kVersionMismatch = -10067,       // the peer's stamp lies outside the accepted range
  kRequestTooLong = -10068,        // a length beyond the bounds below
  kEncryptionRequired = -10069,    // the server takes only connections with the secure layer
  kSecureLayerFailed = -10070,     // no secure handshake: no certificate or key, or a peer not trusted
  kBadTable = -9972,               // a table number outside the structure
  kRecordLockedElsewhere = -9986,
  kBadRequestData = -50,           // a request shorter than its fields, or a value out of range
  kNoDesignAccess = -9949,         // the user may not change the structure
};

// No request or reply carries more data than this: a length beyond it ends the connection before
// anything is allocated for it.
constexpr int32_t kMaxRequestBytes = 64 * 1024 * 1024;
// Before its session a connection may send only the small requests served then: a larger head ends
// it before anything is read or held.
constexpr int32_t kMaxRequestBytesBeforeSession = 4096;
constexpr int32_t kMaxReplyBytes = 64 * 1024 * 1024;

// The request codes the two sides name (those of the pseudo-resource mirrors in their own header). 1, 2, 3, 4, 9, 19 and 27 had no number: they were taken
// from the unused ones in this order for the operations that needed one.
enum : int16_t {
  kRequestLoadRecord = 1,         // table, record, lock flag -> packed record, stamp, locked-elsewhere
  kRequestSaveRecord = 2,         // table, record, packed record -> status
  kRequestSaveNewRecord = 3,      // table, packed record -> record number
  kRequestSavedCopy = 4,          // table, record -> packed record as saved
  kRequestSubrecords = 9,         // table, record, subtable field -> the field's packed subrecords
  kRequestPluginArchive = 19,     // list kind (32-bit, as 143), 32-byte name -> the archive's bytes
  kRequestPluginTable = 60,       // none -> 350-byte plug-in records, the enabled flag for the user
  kRequestUpgradedClient = 27,    // the client's version -> the version of the client offered (0 none)
  kRequestStartTransaction = 11,     // 16-bit 1 exclusive
  kRequestValidateTransaction = 12,  // mark, per table its current record -> status, per table record
  kRequestCancelTransaction = 13,
  kRequestSelectionPage = 5,      // table, first position -> up to 64 record numbers
  kRequestSetSelectionRecord = 6, // table, position, record
  kRequestSetSelectionSize = 7,   // table (0 all), size
  kRequestDeleteRecord = 8,       // record, table
  kRequestUnlockRecord = 10,      // record, table
  kRequestDeleteSelection = 16,   // table
  kRequestSelectAll = 17,         // table -> size
  kRequestRecordCount = 18,       // table -> count
  kRequestSelectOne = 22,         // table, record
  kRequestSelectionBitmap = 20,   // table -> set record of the selection
  kRequestBitmapToSelection = 21, // set record, position: the selection becomes the set's records
  kRequestSelectionInfo = 23,     // table, -1 all -> 14-byte records ended by table 0
  kRequestRemovePosition = 40,    // position, table
  kRequestQuery = 35,             // table, line count, 96-byte lines, 12-byte companions -> found
  kRequestSortSelection = 36,     // table, count, 6-byte entries (ascending, field flag, field, table)
  kRequestHolderDetails = 46,     // process -> station, user and process name
  kRequestDesignerPassword = 72,  // none -> 16-bit 1 when the Designer has a password, else no data
  kRequestCheckPassword = 73,     // scrambled password (16-byte field), user -> 16-bit 1 when it is the user's
  kRequestUsersAndGroups = 74,    // 16-bit 2 -> stamp, the Designer's stream, the Administrator's stream
  kRequestStoreUser = 75,         // 112-byte user record, identifier (-1, -2 new) -> status
  kRequestFetchUser = 76,         // identifier -> 112-byte user record
  kRequestStoreDesignerGroups = 77,       // count, per group its member count and record -> status
  kRequestUsersStamp = 78,        // none -> 32-bit stamp of the users and groups
  kRequestStoreAdministratorGroups = 80,  // the same for the Administrator's groups
  kRequestExportUsers = 81,       // 16-bit 1 -> the users-and-groups block, scrambled
  kRequestImportUsers = 82,       // the block, 16-bit mark -> status
  kRequestPassCodeLogin = 179,    // the pass-code module's message -> status, its answer
  kRequestPassCodeGroup = 180,    // group -> status 0 when the user is in it
  kRequestPassCodeGroups = 181,   // none -> count, per group a name and identifier
  kRequestPassCodeDesign = 182,   // user -> status 0 when the user has the design level
  kRequestCopyNamedSelection = 83,  // name, table
  kRequestSequenceNumber = 88,    // table -> the last number taken (a negative table: a new record prepared)
  kRequestUseNamedSelection = 84,   // name -> table, position
  kRequestClearNamedSelection = 85, // name
  kRequestCutNamedSelection = 86,   // name, table
  kRequestTableReadOnly = 95,     // table, -1 all: read-only for the process
  kRequestTableReadWrite = 96,    // table, -1 all
  kRequestClientCount = 101,
  kRequestProcessCount = 102,
  kRequestQueryInSelection = 97,  // as 35, among the selection's records
  kRequestReduceSelection = 123,  // count, table
  kRequestLockHolder = 125,       // record, table -> process, -1 none
  kRequestServerDate = 126,
  kRequestKeepSelectionOrdered = 129,  // table: the selection kept as an ordered list of records
  kRequestProcessInformation = 130,  // 32 bytes, one bit per table
  kRequestAppendToSelection = 131,  // record, table
  kRequestIsRecordInSet = 152,    // name, record -> 16-bit 0 or 1
  kRequestCountSetRecords = 153,  // name -> count
  kRequestSetFromSelection = 154, // name, table, position of the saved record
  kRequestEmptySet = 155,         // name, table
  kRequestSetMembership = 156,    // name, table, record, add flag
  kRequestStoreSet = 157,         // set record (a negative table: the transaction part)
  kRequestFetchSet = 158,         // name (length byte negated: the transaction part) -> set record
  kRequestColumnSum = 103,       // table, field, the current record's value (10-byte extended), its number
  kRequestColumnAverage = 104,   //   -> the statistic over the selection, a 10-byte big-endian extended
  kRequestColumnMinimum = 105,
  kRequestColumnMaximum = 106,
  kRequestQuerySettings = 151,    // 132-byte settings: destination, limit, the destination's name
  kRequestIndexScanLimit = 150,   // long: the process's index-scan limit
  kRequestDeleteSet = 159,        // name
  kRequestUseSet = 160,           // name -> table, position
  kRequestCombineSets = 161,      // operation (1 and, 2 or, 3 minus), three names
  kRequestCopySet = 162,          // source, destination
  kRequestDesignNotice = 163,     // 50 bytes, forwarded to every other client
  kRequestReleaseRecord = 178,    // record block: the process's other locks given back
  kRequestDataSegmentProblem = 190,  // none -> 1 byte: some segment of the data file is flagged
  kRequestSessionUser = 196,      // 130-byte block
  kRequestCreateTable = 67,       // field count, 66-byte field descriptions, 32-byte name -> table
  kRequest38 = 38,                // none; command 297 sends it and reads no reply
};

// The server's backups.
enum : int16_t {
  kRequestStartBackup = 112,        // none -> status once a backup now has run
  kRequestBackupSettings = 197,     // none -> the backup settings and state (BackupInformation)
  kRequestJournalIntegration = 198, // none -> the moment the last journal integration ended
};

// The plug-ins of clients and their files.
enum : int16_t {
  kRequestGetPluginServerData = 109,   // plug-in id, long, word -> the plug-in's data
  kRequestSendPluginServerData = 110,  // plug-in id, long, word, the data
  kRequestPluginGroupChanged = 132,    // plug-in id: its 'grac' read again
  kRequestClientPluginList = 143,      // long: list kind (bits 0-3), bit 4 a Windows client -> the list
};

// A set's records deleted, a selection's position removed, the record count after arrays, the
// process's automatic relation switches and table states, a stacked record's lock, and the lists
// of the server's sets and named selections.
enum : int16_t {
  kRequestDeleteSetRecords = 39,      // the set's bits, 32-bit bit count, table -> status
  kRequestRecordCountAfterArrays = 142,  // table -> 32-bit record count
  kRequestAutomaticRelations = 128,   // many-to-one byte, one-to-many byte
  kRequestTableStateRelease = 134,    // table: positive clears its state, negated marks it for release
  kRequestKeepStackedLock = 136,      // record, table
  kRequestStopKeepingStackedLock = 137,  // record, table
  kRequestServerSets = 164,           // none -> name, table, count per set; an empty name ends
  kRequestServerNamedSelections = 165,  // the same for named selections
};

// Arrays and record numbers of selections.
enum : int16_t {
  kRequestTransactionSelectionPage = 37,  // table, first -> up to 64 numbers of transaction records
  kRequestFieldsToArrays = 91,      // first, last, table, pairs (field, table, kind, width - 1) -> arrays
  kRequestArraysToSelection = 92,   // table, lines (field, table, array value) -> status
  kRequestRecordNumbersToSelection = 171,  // table, name, kind, count, numbers -> status
  kRequestSelectionRecordNumbers = 183,    // table, name (empty: the selection) -> numbers
  kRequestQueryWithArray = 184,     // table, field, array value -> the number found
  kRequestFindKey = 79,             // 84-byte value, kind, index, negated table -> record or -1
  kRequestFieldValuesToArray = 166,  // table, index or -field, field type, array kind, width
  kRequestPrefetchRows = 189,       // field count, table, first row, rows, per field table and field
};
// Request 79: the value in the form of a query line's value, its kind (the field type), the index
// (named by its field here) and the table negated.
constexpr int32_t kFindKeyValueBytes = 84;
constexpr int32_t kFindKeyRequestBytes = kFindKeyValueBytes + 6;
// Request 166: 8 bytes; the reply is the serving process's number (a client waits for it when it
// names a process still at work; 0: done), then a 32-bit length and that many bytes of one value.
constexpr int32_t kFieldValuesRequestBytes = 8;
// Request 189: the rows of a list fetched at once. The reply holds one type byte per field, then
// per row a record number per table of the list and a value per field, then 14-byte records of a
// table, its record count, its selection size and its selection stamp, ended by table 0.
constexpr int32_t kPrefetchHeadBytes = 12;
constexpr int32_t kPrefetchTableRecordBytes = 14;
constexpr int32_t kMaxPrefetchRows = 1000;

// Server-run procedures and clients registered to run calls.
enum : int16_t {
  kRequestStartServerProcess = 146,  // 76-byte start header, parameters -> 32-bit process number
  kRequestFindServerProcess = 147,   // length-prefixed name -> 16-bit process number
  kRequestWriteProcessVariables = 148,  // process, pair count, per pair variable record and value
  kRequestReadProcessVariables = 149,   // process, pair count, variable records -> one value each
  kRequestRegisterClient = 173,      // 64-byte registration block
  kRequestWithdrawClient = 174,      // the same block
  kRequestRegisteredClients = 175,   // -> count, 36-byte entries
  kRequestQueueClientCall = 176,     // 134-byte call record, parameters
  kRequestPollClientCall = 177,      // registration block -> the oldest waiting call, or no data
};

// Selections carried along the relations of the structure. Each answers with progress (below), then
// the changed table's selection state: selection size, record count, change counter (three 32-bit
// numbers written after the progress, outside the framing).
enum : int16_t {
  kRequestFieldOperation = 93,     // kind, table, field; kind 3: the related one table's records
  kRequestRelatedSelection = 122,  // table, field or table, form (1 along the field, 2 between tables)
  kRequestFieldOrderSelection = 124,  // count, field, table (negated: the last records of the order)
};
enum : int16_t {
  kFieldOperationRelateOne = 3,
  kRelatedAlongField = 1,    // the many table's records related to the one table's selection
  kRelatedBetweenTables = 2, // the second table's records related to the first's selection
};
constexpr int32_t kSelectionStateBytes = 12;

// The structure's indexes and tables, the journal, the server's files, the database parameters and
// the compiled state.
enum : int16_t {
  kRequestDeleteIndex = 47,         // index number (-index - 10: without waiting)
  kRequestBuildFieldIndex = 48,     // table, field (-field - 10: without waiting), 0, fill value + 1 or 0 -> index
  kRequestIndexChangeNotice = 115,  // 40-byte field path, operation 3
  kRequestCreateTableAt = 66,       // the new table's 8-byte rectangle -> table
  kRequestReadServerFile = 107,     // 42-byte file head, the name as a text value -> the file's bytes
  kRequestWriteServerFile = 108,    // the head, the name, the bytes
  kRequestEnsureServerFile = 133,   // the head -> status 1 when the file existed, 0 when made
  kRequestChangeJournal = 111,      // length-prefixed name (empty: journaling stops)
  kRequestDataFilePath = 185,       // -> length-prefixed path
  kRequestCompiledState = 192,      // -> 32-bit 0, 1 or 2
  kRequestStartCompiled = 193,      // -> 32-bit 1 when the database starts compiled
  kRequestJournalName = 199,        // -> the journal's name, at most 255 bytes
  kRequestDatabaseParameter = 172,  // 12-byte block -> 32-bit value
};
// A field anywhere in the structure: an operation byte, a zero byte, then 16-bit words.
constexpr int32_t kFieldPathBytes = 40;
// The head of a server file's request: the name (length-prefixed) in 34 bytes, type, creator.
constexpr int32_t kServerFileHeadBytes = 42;
constexpr int32_t kServerFileNameBytes = 34;
enum : int32_t {
  kServerFileType = 34,
  kServerFileCreator = 38,
};
// The database parameter's block: set flag, 0, table, selector, value.
constexpr int32_t kDatabaseParameterBytes = 12;

constexpr int16_t kFirstRequestCode = 1;
constexpr int16_t kLastRequestCode = 199;

// The codes served before the session of the connection is open; every other one is refused.
// The plug-in archives (19) go with their list (143): a client fetches them before it logs in.
constexpr std::array<int16_t, 26> kPreSessionRequests = {19,  24,  30,  32,  33,  34,  41,  45,  60,
                                                         72,  73,  74,  76,  78,  127, 143, 168, 169,
                                                         179, 180, 181, 182, 192, 193, 194, 196};
constexpr bool ServedBeforeSession(int16_t code) {
  for (int16_t c : kPreSessionRequests)
    if (c == code) return true;
  return false;
}

// The session block of request 196: the machine's owner name, the user's name, the scrambled
// password and the process's name, 32 bytes each as length-prefixed names of at most 31
// characters, then two zero bytes.
constexpr int32_t kSessionBlockBytes = 130;
constexpr int32_t kSessionNameBytes = 32;
enum : int32_t {
  kSessionOwnerName = 0,
  kSessionUserName = 32,
  kSessionPassword = 64,
  kSessionProcessName = 96,
};

// A selection page: the client keeps the record numbers of a selection in pages of 64.
constexpr int32_t kSelectionPageRecords = 64;
// A validation's data begin with this mark.
constexpr uint32_t kValidationMark = 0x44556677;

// The start header of request 146: method name, process name, stack size, 1, parameter count (-1
// or 0 when none follows), the unique flag and a zero byte; the parameters follow it. The server
// gives a process a stack within the bounds.
constexpr int32_t kStartHeaderBytes = 76;
enum : int32_t {
  kStartMethodName = 0,
  kStartProcessName = 32,
  kStartStackSize = 64,
  kStartParameterCount = 72,
  kStartUniqueFlag = 74,
};
constexpr int32_t kLeastServerProcessStack = 256 * 1024;
constexpr int32_t kMostServerProcessStack = 64 * 1024 * 1024;
// The registration block of requests 173, 174 and 177: the machine owner's name, the registration
// name, 32 bytes each.
constexpr int32_t kRegistrationBlockBytes = 64;
// A call for registered clients (requests 176 and 177): its layout is in toolbox/system's
// ServerCallRecord, beside the queue that holds calls in that form.
// An entry of request 175's reply: the registration name, the calls waiting for it.
constexpr int32_t kRegisteredClientEntryBytes = 36;

// A plug-in's record in the reply of request 60: its name (length-prefixed), its number, its
// access group and whether the user may call it, in the server's order.
constexpr int32_t kPluginRecordBytes = 350;
constexpr int32_t kPluginRecordNumber = 32;
constexpr int32_t kPluginRecordCommandList = 34;
constexpr int32_t kPluginRecordFirstCommand = 38;
constexpr int32_t kPluginRecordGroup = 40;
constexpr int32_t kPluginRecordFound = 48;
constexpr int32_t kPluginRecordEnabled = 49;
constexpr int32_t kPluginRecordFolderKind = 74;

// Names of sets and named selections: length-prefixed, at most 80 characters, in 81 bytes.
constexpr int32_t kSelectionNameBytes = 81;
// A set record: link (0 on the wire), saved current record, table, bit count, the name in 82 bytes,
// then the bits (bit n in byte n / 8 at weight 1 << (n mod 8)).
constexpr int32_t kSetRecordHeadBytes = 96;
enum : int32_t {
  kSetRecordSavedRecord = 4,
  kSetRecordTable = 8,
  kSetRecordBitCount = 10,
  kSetRecordName = 14,
};
// The query settings: destination (0 selection, 1 set, 2 named selection, 3 a count only), limit
// flag, limit, the destination's name in 81 bytes; the rest is the server's.
constexpr int32_t kQuerySettingsBytes = 132;
enum : int32_t {
  kQuerySettingsDestination = 0,
  kQuerySettingsLimitFlag = 2,
  kQuerySettingsLimit = 4,
  kQuerySettingsName = 8,
};
// A query's line with its companion (a subtable field's path) and a sort's entry.
constexpr int32_t kQueryLineBytes = 96;
constexpr int32_t kQueryCompanionBytes = 12;
constexpr int32_t kSortEntryBytes = 6;
// The record numbers of the engine as the client sees them.
constexpr int32_t kNoRecordNumber = -1;
constexpr int32_t kNewRecordMark = -3;

// Progress of a long request. Its first reply has status 0 and the total as a 32-bit number; then,
// outside the framing, messages of a 16-bit head (0) and a 32-bit position, each answered by the
// client with 2 bytes (-1 stop, 0 go on), until the closing message whose value is -1 and whose head
// is the operation's error; the client answers it too. A first reply without data means no gauge:
// its status is the operation's error. The request's own bytes follow when the error is 0.
constexpr int32_t kProgressMessageBytes = 6;
constexpr int32_t kProgressAnswerBytes = 2;
constexpr int32_t kProgressClosingValue = -1;
enum : int16_t {
  kProgressGoOn = 0,
  kProgressStop = -1,
};
// A table or field code -n - 10 asks for the work on n to be done with progress.
constexpr int16_t kProgressCodeOffset = 10;
// The error of an operation the client's user stopped: it ends without a report.
constexpr int16_t kOperationStopped = -1;

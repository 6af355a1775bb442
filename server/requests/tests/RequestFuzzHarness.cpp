/*
 * Serves raw bytes as client requests in a process that holds both ends of a loopback connection,
 * and reads the replies back to check their framing. StartRequestFuzzing builds a small structure,
 * a data file and a resource file, installs the handlers and has Publish connect the process to
 * itself. RunRequestBytes hands the request straight to the dispatcher, without sending it over
 * the wire, and DrainReplies takes from gClientEnd what the server's end wrote. A reply byte left
 * unread there would be taken for the next reply's head, so each run has to read to the exact end.
 * RequestFuzzSeeds names the tables, resources and file reference made by the start, and so has to
 * be called after it.
 */
#include "server/requests/tests/RequestFuzzHarness.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/network/ClientServerProtocol.h"
#include "app/connection/ConnectionHooks.h"
#include "app/network/NetComponentCall.h"
#include "app/network/WireOrder.h"
#include "language/core/ArrayValues.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/DataFile.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Sets.h"
#include "server/engine/TableFromFields.h"
#include "server/requests/ServerDispatch.h"
#include "server/requests/ServerProcessRecord.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/streams/PseudoResRequests.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/ProcessTable.h"
#include "tests/SystemStart.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/StructureCounts.h"

namespace {

// Sizes the structure: StartRequestFuzzing gives each of these tables two fields, field 1 a text
// and field 2 a long, and the seeds choose table and field numbers to suit.
constexpr int16_t kTables = 3;
constexpr TbTypeCode kText = TbFourCC("TEXT");
// The connection number of the client's end, set by Publish and read by DrainReplies. The server's
// end is kept in the process record instead.
int32_t gClientEnd = 0;
// The reference of the resource file, replaced in StartRequestFuzzing. The seeds copy its value
// when they are built, so seeds built before the start would carry this initial 1.
int16_t gStructureRef = 1;

// The process number in the name keeps programs running at the same time apart. The path is worked
// out anew on each call, so a forked child gets a folder of its own and does not find its
// parent's.
std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() / ("q9requests." + std::to_string(getpid()));
}

// Negative, so that it cannot be mistaken for a fixed number of trailing bytes.
constexpr int32_t kCounted = -1;

// The bytes a request answered with progress writes after a success (its operations here are too
// short for a gauge: the first reply has no data): a count, kCounted for a 32-bit length first.
int32_t TrailingBytes(int16_t code, const std::vector<uint8_t>& data) {
  // A code that gains trailing bytes needs a case here: with the default of 0, DrainReplies would
  // stop in front of them and the next run would read them as a head.
  switch (code) {
    case kRequestFieldOperation:
    case kRequestRelatedSelection:
    case kRequestFieldOrderSelection: return kSelectionStateBytes;
    case kRequestFieldValuesToArray: return kCounted;
    case kRequestSelectionInfo: {
      // One code covers both forms of this request, and the table word at the start of the
      // request's data tells them apart: only a value below -kProgressCodeOffset has a counted
      // block after the reply. Data shorter than two bytes leaves the table at 0.
      int16_t table = 0;
      if (data.size() >= 2) std::memcpy(&table, data.data(), 2);
      return table < -kProgressCodeOffset ? kCounted : 0;
    }
    default: return 0;
  }
}

// Reads every reply the request got: heads and data until the final one, then what follows it.
bool DrainReplies(int16_t code, const std::vector<uint8_t>& request) {
  // Each turn reads one head and its data. Change, design and shut-down notices may come ahead of
  // the answer and lead to another turn; whatever else arrives ends the loop.
  for (;;) {
    uint8_t head[kHeadBytes];
    if (NetReceiveBytes(1, gClientEnd, head, kHeadBytes) != 0) return false;
    const WireHead h = ReadHead(head, false);
    // Tested before the range check, so that a refusal counts as well framed whatever value marks
    // it. No data is read after it.
    if (h.length == kRefusedReplyLength) return true;
    // The length comes off the wire and sizes the vector below, where a negative one would turn
    // into a huge size_t.
    if (h.length < 0 || h.length > kMaxReplyBytes) return false;
    std::vector<uint8_t> data(size_t(h.length));
    if (NetReceiveBytes(1, gClientEnd, data.data(), h.length) != 0) return false;
    // The notice's data has been read by now, so the next turn starts exactly at a head.
    if (h.word == kReplyChangeNotices || h.word == kReplyDesignNotices || h.word == kReplyShutDownNotice) continue;
    // A map image longer than one piece: its first word counts the raw bytes that follow the reply.
    if (code == kRequestResourceMap && h.word == 0 && h.length >= 4) {
      // The first four bytes of the data count what is still to come. With 0 the image was
      // complete in this reply; with 5000, another 5000 bytes without a head are read before the
      // run is over.
      int32_t rest = 0;
      std::memcpy(&rest, data.data(), 4);
      if (rest == 0) return true;
      if (rest < 0 || rest > kMaxReplyBytes) return false;
      std::vector<uint8_t> after(static_cast<size_t>(rest));
      return NetReceiveBytes(1, gClientEnd, after.data(), rest) == 0;
    }
    // Only a successful reply without data can have trailing bytes. An error word, or a success
    // that carries data, ends the answer here.
    int32_t trailing = h.word == 0 && h.length == 0 ? TrailingBytes(code, request) : 0;
    // The count read from the wire overwrites the kCounted mark in the same variable. A count of
    // 12 leads to 12 more bytes being read, 0 ends the answer, and a count that is itself negative
    // fails the range check below.
    if (trailing == kCounted && NetReceiveBytes(1, gClientEnd, &trailing, 4) != 0) return false;
    if (trailing == 0) return true;
    if (trailing < 0 || trailing > kMaxReplyBytes) return false;
    std::vector<uint8_t> after(static_cast<size_t>(trailing));
    return NetReceiveBytes(1, gClientEnd, after.data(), trailing) == 0;
  }
}

// Connects the process to itself. It tries the ports from 41000 to 41499 until one can be
// published, so that several runs on one machine can each find a free one, then opens the client's
// end and waits for the server's end to appear.
void Publish() {
  for (uint16_t port = 41000; port < 41500; ++port) {
    // The port is an option set ahead of the publish call, so it has to be set again for each
    // attempt.
    NetParamBlock option;
    option.operation = kNetSetOption;
    option.optionKey = kNetOptionPort;
    option.optionValue = port;
    NetComponentCall(&option, 1);
    NetParamBlock publish;
    publish.operation = kNetPublish;
    if (NetComponentCall(&publish, 1) != 0) continue;
    NetAddress where{INADDR_LOOPBACK, port};
    NetParamBlock open;
    open.operation = kNetOpenConnection;
    open.data = &where;
    if (NetComponentCall(&open, 1) != 0) return;
    gClientEnd = open.connection;
    int32_t words[2] = {};
    // Polls until the server's end has been taken, at most 5000 times with a millisecond between,
    // which is about five seconds.
    for (int i = 0; i < 5000 && PollServerConnection(words) != 0; ++i) usleep(1000);
    // The record is made under this process's own number and given the server's end, the first of
    // the polled words. RunRequestBytes gets its record from CurrentServerProcess and does nothing
    // when there is none.
    ServerProcessRecord& p = NewServerProcessRecord(CurrentProcessNumber());
    p.connection = words[0];
    // One connection is enough: withdrawing gives up the published port, while the two ends
    // already connected stay in use.
    NetParamBlock withdraw;
    withdraw.operation = kNetWithdraw;
    NetComponentCall(&withdraw, 1);
    return;
  }
}

}  // namespace

void StartToolboxForRequestFuzzing() {
  // Constructed on the first call and kept until the program exits. SetUp runs on every call, not
  // only on the first.
  static SystemStart start(InstallConnectionHooks);
  start.SetUp();
}

// The order matters: the table descriptors stand before the data file is created and synchronized
// with them, the resource file exists before its reference is looked up, and the connection comes
// last, when the handlers are in place.
void StartRequestFuzzing() {
  static bool started = false;
  if (started) return;
  // Stays set after StopRequestFuzzing, so a second start in the same process returns at once and
  // does not build the data file again.
  started = true;
  const std::filesystem::path folder = Folder();
  std::filesystem::create_directories(folder);
  // The fuzz target never stops: its folder goes when the process ends.
  std::atexit([] {
    // The lambda has no captures, since atexit takes a plain function, and therefore asks Folder()
    // for the path again. The error_code form does not throw on a file system error, and a folder
    // already removed is no error. A child that leaves through _exit skips this handler and has to
    // call StopRequestFuzzing.
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
  });
  // Three entries of 2: one per table, each the number of its fields. The descriptors below are
  // built with the same 2.
  SetStructureCounts(std::vector<int16_t>(kTables, 2));
  for (int16_t t = 1; t <= kTables; ++t) {
    TbHandle fields = NewTableDescriptor(t, 2);
    SetFieldType(fields, 1, kFieldText);
    SetFieldType(fields, 2, kFieldLong);
    SetTableDescriptor(t, fields);
  }
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "Data.Q9D").c_str(), &spec);
  CreateNewDataFile(spec);
  SynchronizeTablesWithStructure();
  // The structure the mirrors' requests name, with a few resources.
  InitPseudoResources();
  PseudoResOnServer = true;
  TbFileSpec structure{};
  TbPathToFileSpec((folder / "Base.Q9B").c_str(), &structure);
  gStructureRef = CreatePseudoResFile(&structure, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  // Makes resources 128 to 131, which the seeds rely on: they fetch 128, change 129 and remove
  // 131, while the one they add is 140, outside this range.
  for (int16_t id = 128; id < 132; ++id) {
    TbHandle text = TbNewHandle(4);
    std::memcpy(*text, "text", 4);
    AddPseudoResource(text, kText, id);
  }
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(gStructureRef));
  InstallServerRequestHandlers();
  Publish();
}

void StopRequestFuzzing() {
  // The file is closed before its folder is removed. The handlers and the loopback connection are
  // left as they are.
  CloseDataFile();
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

bool RunRequestBytes(const uint8_t* data, size_t size) {
  ServerProcessRecord* p = CurrentServerProcess();
  // Without a process record or a complete three-byte prefix no request is made, so there is no
  // reply to check and the run counts as good.
  if (!p || size < 3) return true;
  int16_t code;
  std::memcpy(&code, data, 2);
  // Only the lowest bit counts: 1 and 3 open the session, 0 and 2 close it. It is set on every
  // run, so a session state left by the previous request does not carry over.
  p->sessionOpen = data[2] & 1;
  // Held to the loop's bound, as a request head would be.
  const int32_t length = int32_t(std::min<size_t>(size - 3, size_t(kMaxRequestBytes)));
  // The dispatcher gets a buffer it may write to, which the const input is not. It is allocated at
  // the exact length, so a sanitizer can see a read past the request's end. DrainReplies later
  // looks up the table word in this same copy.
  std::vector<uint8_t> copy(data + 3, data + 3 + length);
  ServerDispatchRequest(code, copy.data(), length);
  // Empties the queue after each request, so that notices gathered during this run do not wait for
  // the next one.
  p->notices = NoticeQueue();
  return DrainReplies(code, copy);
}

void EndRequestFuzzingRun() {
  // Several of the calls below take no process number and work on the current process, so this has
  // to run in the process that served the requests.
  const int16_t self = CurrentProcessNumber();
  ReleaseCurrentProcessSemaphores();
  ReleasePseudoResEditLocks(self);
  ReleaseEngineProcess(self);
  ReleaseInterprocessNamedSelections();
  ReleaseInterprocessSets();
}

// The local helpers build the byte layouts, the strings after them hold the larger records, and
// the list at the end puts them together. Multi-byte values are copied in the machine's own order,
// and single bytes set by hand count as the low byte of their word, which suits a little-endian
// machine.
std::vector<std::vector<uint8_t>> RequestFuzzSeeds() {
  auto request = [](int16_t code, std::initializer_list<std::pair<int32_t, int>> fields, const std::string& tail = "") {
    // Starts with the prefix RunRequestBytes takes off: two bytes of code and the session byte,
    // always open. A request with the one field {1, 2} becomes five bytes: the code, 1, then 1 and
    // 0.
    std::vector<uint8_t> bytes(3);
    std::memcpy(bytes.data(), &code, 2);
    bytes[2] = 1;
    for (auto [value, width] : fields) {
      const size_t at = bytes.size();
      bytes.resize(at + size_t(width));
      // The width is 2 or 4. Anything other than 2 copies four bytes, so the resize above must
      // have made room for them.
      if (width == 2) {
        const int16_t v = int16_t(value);
        std::memcpy(bytes.data() + at, &v, 2);
      } else {
        std::memcpy(bytes.data() + at, &value, 4);
      }
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
  };
  std::string session(kSessionBlockBytes, '\0');
  session[kSessionUserName] = 4;
  std::memcpy(&session[kSessionUserName + 1], "fuzz", 4);
  // A query line on the text field (equal to "con"), its companion, and names of sets and selections.
  std::string line(kQueryLineBytes + kQueryCompanionBytes, '\0');
  // The value starts at offset 6 with its length, 3, and the characters follow. The find-key seed
  // cuts its value out of this line from that same offset.
  line[0] = 1;
  line[2] = 1;
  line[4] = 1;
  line[6] = 3;
  line.replace(7, 3, "con");
  line[90] = 2;
  auto name = [](const std::string& text) {
    // A fixed-width field: the length byte, the characters, then zeros, so "set" is stored as 3,
    // s, e, t. The text has to be shorter than the field, or the replace would lengthen it and
    // shift what follows.
    std::string field(kSelectionNameBytes, '\0');
    field[0] = char(text.size());
    field.replace(1, text.size(), text);
    return field;
  };
  // A variable record (a name, both elements -1, scope 1) and a value of the value stream.
  auto stream = [](const std::string& variable, const LangValue* value) {
    // The arguments choose the form: a name with a value writes both, a name with a null value
    // writes the record alone, as the request to read variables needs, and an empty name with a
    // value writes the value alone. The name has to stay within 31 characters, since offset 32
    // holds the first element.
    VariableRecord record;
    record.bytes[0] = uint8_t(variable.size());
    std::memcpy(record.bytes + 1, variable.data(), variable.size());
    record.SetLong(32, -1);
    record.SetLong(36, -1);
    record.bytes[40] = 1;
    ByteBuffer b;
    InitWriteBuffer(&b, false, false);
    if (variable.empty() && value) WriteBufferValue(&b, *value);
    else WriteBufferVariable(&b, record, value);
    // Copied out before the buffer is disposed of, since the string must outlive it.
    std::string bytes(static_cast<const char*>(GetWriteBufferData(&b)), size_t(GetWriteBufferPosition(&b)));
    DisposeWriteBuffer(&b);
    return bytes;
  };
  LangValue number{};
  number.tag = kLangLong;
  number.longValue = 7;
  LangValue numbers{};
  // Each array is turned into stream bytes before it is disposed of below; the seeds use only
  // those strings.
  DeclareArray(numbers, kLangLongArray, 2, true, 0, true);
  const std::string array = stream("", &numbers);
  LangValue words{};
  DeclareArray(words, kLangTextArray, 2, true, 0, true);
  const std::string texts = stream("", &words);
  DisposeValue(words);
  DisposeValue(numbers);
  auto pascal = [](const std::string& text, size_t width) {
    // Laid out like the name fields above, but with a width given by the caller, which must leave
    // room for the length byte: "Worker" in 7 bytes fills the field exactly.
    std::string field(width, '\0');
    field[0] = char(text.size());
    field.replace(1, text.size(), text);
    return field;
  };
  // A text value as the server-file requests carry it: count, character set, UTF-16 units, 0.
  auto textValue = [](const std::string& chars) {
    std::string bytes;
    auto put = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    // "Plug.dat" takes 26 bytes: 8 for this head, 16 for its eight units and 2 for the closing
    // zero.
    const int32_t head[2] = {int32_t(chars.size()), 2};
    put(head, sizeof head);
    for (char c : chars) {
      // Goes through uint8_t so that a character above 127 is not sign-extended into a negative
      // unit.
      const int16_t unit = int16_t(uint8_t(c));
      put(&unit, 2);
    }
    return bytes + std::string(2, '\0');
  };
  // 76 bytes: two names of 32 and 12 more, in which offsets 68 and 72 are set. The seed appends a
  // variable with its value.
  std::string start = pascal("Method", 32) + pascal("Worker", 32) + std::string(12, '\0');
  start[68] = 1;
  start[72] = 1;
  std::string call = pascal("Method", 32) + pascal("desk", 32) + std::string(70, '\0');
  // The record is 134 bytes long, two names of 32 and 70 more, so this is the low byte of its last
  // 16-bit word.
  call[132] = 1;
  // Registering, polling and withdrawing all send these same bytes, so the later two name the
  // client that the first one registered.
  const std::string registration = pascal("host", 32) + pascal("desk", 32);
  std::string semaphore(kSemaphoreNameBytes + 6, '\0');
  semaphore[0] = 1;
  semaphore[1] = 's';
  semaphore[kSemaphoreNameBytes + 4] = 1;
  const int32_t ref = gStructureRef;
  const int32_t text = int32_t(kText);
  // The type in four bytes, the number 128 in two, then the name with its length of 2. It is sent
  // first to name the resource and then to look it up by name and by number.
  std::string nameRecord(38, '\0');
  std::memcpy(nameRecord.data(), &kText, 4);
  nameRecord[4] = char(128);
  nameRecord[6] = 2;
  nameRecord.replace(7, 2, "Hi");
  // A set record of table 1 covering 16 records, records 1 and 9 in it.
  std::string setRecord(kSetRecordHeadBytes + 2, '\0');
  setRecord[kSetRecordTable] = 1;
  setRecord[kSetRecordBitCount] = 16;
  setRecord.replace(kSetRecordName, 4, "\3set");
  // Bits count from the lowest in each byte: 2 is bit 1, so the first byte holds record 1 and the
  // second holds record 8 + 1 = 9.
  setRecord[kSetRecordHeadBytes] = 2;
  setRecord[kSetRecordHeadBytes + 1] = 2;
  std::string settings(kQuerySettingsBytes, '\0');
  settings[kQuerySettingsDestination] = 1;
  settings.replace(kQuerySettingsName, 5, "\4hits");
  // One long integer field and the table's name.
  std::string table(kFieldDescriptionSize + 32, '\0');
  // The field's description comes first, its name at the front, and the table's name takes the
  // last 32 bytes.
  table.replace(0, 4, "\3Age");
  table[32] = 9;
  table[34] = 30;
  table.replace(kFieldDescriptionSize, 7, "\6People");
  // The order counts, as later seeds use what earlier ones leave: "set" is stored before it is
  // fetched, "kept" copied before it is used, "union" combined before it is used, and Plug.dat
  // written before it is read. Lengths inside a request match its tail: 8 for "contents", 7 for
  // "changed". Strings with zeros in them are given an explicit length, since they would otherwise
  // end at the first zero. "\x09" stands apart from "Cache.xml" because the C would be read as
  // another hexadecimal digit.
  return {
      request(kRequestSessionUser, {}, session),
      request(kRequestCreateTable, {{1, 2}}, table),
      request(kRequestSelectionBitmap, {{1, 2}}),
      request(kRequestBitmapToSelection, {}, setRecord + std::string("\0\0\0\0", 4)),
      request(kRequestStoreSet, {}, setRecord),
      request(kRequestFetchSet, {}, name("set")),
      request(kRequestSetMembership, {}, name("set") + std::string("\1\0\3\0\0\0\1\0", 8)),
      request(kRequestQuerySettings, {}, settings),
      request(kRequestProcessInformation, {}, std::string(32, '\2')),
      request(kRequestGetResource, {{ref, 4}, {text, 4}, {128, 2}, {0, 2}}),
      request(kRequestAddResource, {{ref, 4}, {text, 4}, {140, 2}}, "added"),
      request(kRequestChangedResource, {{ref, 4}, {text, 4}, {129, 2}}, "changed"),
      request(kRequestRemoveResource, {{ref, 4}, {text, 4}, {131, 2}, {0, 2}}),
      request(kRequestGetIndexedResource, {{ref, 4}, {text, 4}, {1, 2}, {0, 2}}),
      request(kRequestResourceMap, {{ref, 4}, {0, 4}, {0, 4}}),
      request(kRequestUniqueResourceID, {{ref, 4}, {text, 4}, {0, 2}, {0, 2}}),
      request(kRequestRemoteOpened, {{int32_t(kRemoteReadyValue), 4}, {0, 4}, {0, 4}}),
      request(kRequestFetchForEditing, {{ref, 4}, {text, 4}, {128, 2}, {0, 2}}),
      request(kRequestReleaseEditLock, {{ref, 4}, {text, 4}, {128, 2}, {0, 2}}),
      request(kRequestEditOwner, {{ref, 4}, {text, 4}, {128, 2}, {0, 2}}),
      request(kRequestSetResourceName, {}, nameRecord),
      request(kRequestResourceID, {}, nameRecord),
      request(kRequestResourceName, {}, nameRecord),
      request(kRequestServerFiles, {}),
      request(kRequestQuery, {{1, 2}, {1, 2}}, line),
      request(kRequestQueryInSelection, {{1, 2}, {1, 2}}, line),
      request(kRequestSortSelection, {{1, 2}, {1, 2}, {0x0101, 2}, {1, 2}, {0, 2}}),
      request(kRequestColumnSum, {{1, 2}, {1, 2}}, std::string(10, '\0') + std::string("\xFF\xFF\xFF\xFF", 4)),
      request(kRequestColumnMaximum, {{1, 2}, {1, 2}}, std::string("\x40\x02\x80", 3) + std::string(11, '\0')),
      request(kRequestReleaseRecord, {{0, 4}, {1, 2}}),
      request(kRequestRemovePosition, {{0, 4}, {1, 2}}),
      request(kRequestRecordCountAfterArrays, {{1, 2}}),
      request(kRequestDeleteSetRecords, {{1, 2}, {9, 4}, {1, 2}}),
      request(kRequestServerSets, {}),
      request(kRequestServerNamedSelections, {}),
      request(kRequestAutomaticRelations, {{0x0101, 2}}),
      request(kRequestTableStateRelease, {{-1, 2}}),
      request(kRequestKeepStackedLock, {{0, 4}, {1, 2}}),
      request(kRequestStopKeepingStackedLock, {{0, 4}, {1, 2}}),
      request(kRequestCopyNamedSelection, {}, name("kept") + std::string("\1\0", 2)),
      request(kRequestUseNamedSelection, {}, name("kept")),
      request(kRequestSetFromSelection, {}, name("set") + std::string("\1\0\0\0\0\0", 6)),
      request(kRequestCombineSets, {{2, 2}}, name("set") + name("set") + name("union")),
      request(kRequestUseSet, {}, name("union")),
      request(kRequestStartTransaction, {{0, 2}}),
      request(kRequestValidateTransaction, {{int32_t(kValidationMark), 4}, {-1, 4}}),
      request(kRequestSemaphore, {}, semaphore),
      request(kRequestClearSemaphore, {}, semaphore),
      request(kRequestSaveNewRecord, {{1, 2}, {1, 2}, {2, 2}, {42, 4}, {8, 4}}, "contents"),
      request(kRequestLoadRecord, {{1, 2}, {0, 4}, {0, 2}}),
      request(kRequestSaveRecord, {{1, 2}, {0, 4}, {1, 2}, {2, 2}, {7, 4}, {7, 4}}, "changed"),
      request(kRequestDeleteRecord, {{0, 4}, {1, 2}}),
      request(kRequestUnlockRecord, {{0, 4}, {1, 2}}),
      request(kRequestLockHolder, {{0, 4}, {1, 2}}),
      request(kRequestRecordCount, {{1, 2}}),
      request(kRequestSequenceNumber, {{1, 2}}),
      request(kRequestSequenceNumber, {{-1, 2}}),
      request(kRequestDataSegmentProblem, {}),
      request(kRequestBuildFieldIndex, {{1, 2}, {2, 2}, {0, 2}, {0, 2}}),
      request(kRequestBuildFieldIndex, {{1, 2}, {-12, 2}, {0, 2}, {51, 2}}),
      request(kRequestDeleteIndex, {{1, 2}}),
      request(kRequestDeleteIndex, {{-11, 2}}),
      request(kRequestIndexChangeNotice, {{3, 2}, {2, 2}, {1, 2}, {0, 2}}, std::string(32, '\0')),
      request(kRequestCreateTableAt, {{20, 2}, {30, 2}, {60, 2}, {90, 2}}),
      request(kRequestEnsureServerFile, {}, pascal("Plug.dat", 34) + std::string(8, 'T')),
      request(kRequestWriteServerFile, {}, pascal("Plug.dat", 34) + std::string(8, 'T') + textValue("Plug.dat") + "bytes"),
      request(kRequestReadServerFile, {}, pascal("Plug.dat", 34) + std::string(8, 'T') + textValue("Plug.dat")),
      request(kRequestChangeJournal, {}, pascal("Journal.Q9L", 12)),
      request(kRequestChangeJournal, {}, std::string(1, '\0')),
      request(kRequestJournalName, {}),
      request(kRequestDataFilePath, {}),
      request(kRequestDatabaseParameter, {{1, 2}, {1, 2}, {7, 4}, {20, 4}}),
      request(kRequestDatabaseParameter, {{0, 2}, {1, 2}, {21, 4}, {0, 4}}),
      request(kRequestCompiledState, {}),
      request(kRequestStartCompiled, {}),
      request(kRequestSavedCopy, {{1, 2}, {0, 4}}),
      request(kRequestHolderDetails, {{4, 2}}),
      request(kRequestSelectAll, {{1, 2}}),
      request(kRequestSelectOne, {{1, 2}, {0, 4}}),
      request(kRequestSelectionPage, {{1, 2}, {0, 4}}),
      request(kRequestSetSelectionRecord, {{1, 2}, {0, 4}, {0, 4}}),
      request(kRequestSetSelectionSize, {{1, 2}, {1, 4}}),
      request(kRequestReduceSelection, {{1, 4}, {1, 2}}),
      request(kRequestAppendToSelection, {{0, 4}, {1, 2}}),
      request(kRequestDeleteSelection, {{2, 2}}),
      request(kRequestSelectionInfo, {{-1, 2}}),
      request(kRequestSelectionInfo, {{-11, 2}}),
      request(kRequestPoll, {{1, 2}}),
      request(kRequestDesignNotice, {{2, 2}}, std::string(48, 'd')),
      request(kRequestServerDate, {}),
      request(kRequestServerClock, {}),
      request(kRequestClientCount, {}),
      request(kRequestProcessCount, {}),
      request(kRequestStartServerProcess, {}, start + stream("x", &number)),
      request(kRequestFindServerProcess, {}, pascal("Worker", 7)),
      request(kRequestWriteProcessVariables, {{2, 2}, {1, 2}}, stream("v", &number)),
      request(kRequestReadProcessVariables, {{2, 2}, {1, 2}}, stream("v", nullptr)),
      request(kRequestRegisterClient, {}, registration),
      request(kRequestRegisteredClients, {}),
      request(kRequestQueueClientCall, {}, call + stream("x", &number)),
      request(kRequestPollClientCall, {}, registration),
      request(kRequestWithdrawClient, {}, registration),
      request(kRequestFieldsToArrays, {{0, 4}, {9, 4}, {1, 2}, {1, 2}, {1, 2}, {1, 2}, {kLangTextArray, 2}, {0, 2}}),
      request(kRequestArraysToSelection, {{1, 2}, {1, 2}, {1, 2}, {1, 2}}, array),
      request(kRequestRecordNumbersToSelection, {{1, 2}}, name("") + std::string("\0\0\1\0\0\0\0\0\0\0", 10)),
      request(kRequestSelectionRecordNumbers, {{1, 2}}, name("")),
      request(kRequestTransactionSelectionPage, {{1, 2}, {0, 4}}),
      request(kRequestPluginTable, {}),
      request(kRequestGetPluginServerData, {{3000, 2}, {7, 4}, {1, 2}}),
      request(kRequestSendPluginServerData, {{3000, 2}, {7, 4}, {1, 2}}, "data"),
      request(kRequestPluginGroupChanged, {{3000, 2}}),
      request(kRequestClientPluginList, {{5 | 0x10, 4}}),
      request(kRequestPluginArchive, {{5, 4}}, std::string("\x09" "Cache.xml") + std::string(22, '\0')),
      request(kRequestFieldOperation, {{kFieldOperationRelateOne, 2}, {1, 2}, {1, 2}}),
      request(kRequestRelatedSelection, {{1, 2}, {1, 2}, {kRelatedAlongField, 2}}),
      request(kRequestRelatedSelection, {{1, 2}, {2, 2}, {kRelatedBetweenTables, 2}}),
      request(kRequestFieldOrderSelection, {{3, 4}, {1, 2}, {-1, 2}}),
      request(150, {{1, 4}}),
      request(kRequestQueryWithArray, {{1, 2}, {1, 2}}, array),
      request(kRequestQueryWithArray, {{1, 2}, {1, 2}}, texts),
      request(kRequestFindKey, {}, line.substr(6, kFindKeyValueBytes) + std::string("\2\0\1\0\xff\xff", 6)),
      request(kRequestFieldValuesToArray, {{1, 2}, {-1, 2}}, std::string("\2\22\0\0", 4)),
      request(kRequestPrefetchRows, {{1, 2}, {1, 2}, {0, 4}, {3, 4}, {1, 2}, {1, 2}}),
      request(kRequestSubrecords, {{1, 2}, {0, 4}, {1, 2}}),
      request(-3, {}),
  };
}

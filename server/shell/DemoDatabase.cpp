// DemoDatabase: the records are written in the packed form that the structure's layout gives each
// table (a 16-bit version 1 and the field count, the fixed part at the offsets of the field
// entries, then each text's 32-bit length and characters); with the default record form of the
// engine the packed record is the record buffer itself. The layout mark is a small file written
// under a temporary name, flushed and renamed, so that a kill leaves it either absent or whole; the
// repair it guards changes only reals still in the earlier form, so running it twice is harmless.
#include "server/shell/DemoDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/shell/ApplicationFolders.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/engine/TableCreation.h"
#include "server/index/CacheWriter.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/DemoForms.h"
#include "server/shell/DemoMenuBar.h"
#include "server/shell/DemoWebSite.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/TableLayout.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

// The order here gives the field numbers, from 1, that SaveCustomers and SaveOrders write to;
// moving a field means changing the setter calls too.
constexpr FieldDefinition kCustomers[] = {
    {"ID", kFieldLong, 0, 0}, {"Name", kFieldText, 0, 0}, {"City", kFieldText, 0, 0},
    {"Since", kFieldDate, 0, 0}, {"Active", kFieldBoolean, 0, 0},
};
constexpr FieldDefinition kOrders[] = {
    {"ID", kFieldLong, 0, 0},       {"Customer", kFieldLong, 1, 1}, {"Amount", kFieldReal, 0, 0},
    {"Ordered", kFieldDate, 0, 0},  {"Item", kFieldText, 0, 0},
};

struct Customer {
  int32_t id;
  const char* name;
  const char* city;
  DateRec since;
  bool active;
};
const Customer kCustomerRecords[] = {
    {1, "Hopper Instruments", "Lyon", {12, 3, 2019}, true},
    {2, "Mercier & Fils", "Nantes", {1, 9, 2021}, true},
    {3, "Atelier Nord", "Lille", {23, 5, 2016}, false},
};

struct Order {
  int32_t id;
  // Holds the id of a Customer: orders 1 and 2 both carry 1, Hopper Instruments.
  int32_t customer;
  double amount;
  DateRec ordered;
  const char* item;
};
const Order kOrderRecords[] = {
    {1, 1, 1250.50, {2, 2, 2024}, "Oscilloscope"}, {2, 1, 89.90, {15, 2, 2024}, "Probe set"},
    {3, 2, 430.00, {7, 3, 2024}, "Soldering station"}, {4, 3, 2999.00, {30, 4, 2024}, "Spectrum analyser"},
    {5, 2, 15.25, {2, 5, 2024}, "Fuses"},
};

constexpr char kLayoutExtension[] = "layout";
constexpr char kLayoutVersion[] = "2\n";  // reals as a double and 2 zero bytes
constexpr int32_t kPackedHead = 4;
constexpr int32_t kEntryOffsetWord = 36;
constexpr int32_t kRealBytes = 10;

// Saves one packed record as a new record of the table. The current record is released on both
// paths, so the next call starts without one.
int16_t SaveRecord(int16_t table, const std::vector<uint8_t>& packed) {
  EngineLoadCurrentRecord(kNewRecord, table, false, false);  // a new record: none is loaded
  if (!ReplaceCurrentContents(table, packed.data(), int32_t(packed.size()))) {
    ReleaseCurrentRecord(table);
    return kEngineNoMemory;
  }
  const int16_t err = SaveCurrentRecord(table, false);
  ReleaseCurrentRecord(table);
  return err;
}

// Each record is packed afresh from the table's descriptor, and the first error ends the loop,
// leaving the records already saved in place.
int16_t SaveCustomers(TbHandle descriptor) {
  for (const Customer& c : kCustomerRecords) {
    PackedRecord r(descriptor);
    r.SetLong(1, c.id);
    r.SetText(2, c.name);
    r.SetText(3, c.city);
    r.SetDate(4, c.since);
    r.SetBoolean(5, c.active);
    if (int16_t err = SaveRecord(1, r.Bytes())) return err;
  }
  return 0;
}

int16_t SaveOrders(TbHandle descriptor) {
  for (const Order& o : kOrderRecords) {
    PackedRecord r(descriptor);
    r.SetLong(1, o.id);
    r.SetLong(2, o.customer);
    r.SetReal(3, o.amount);
    r.SetDate(4, o.ordered);
    r.SetText(5, o.item);
    if (int16_t err = SaveRecord(2, r.Bytes())) return err;
  }
  return 0;
}

// Beside the structure, its name with the mark's extension.
std::string LayoutMarkPath(const TbFileSpec& structure) {
  std::string path = NativePathOf(structure);
  const size_t dot = path.rfind('.'), slash = path.rfind('/');
  // Only a dot after the last slash starts an extension: "/data/Demo.Q9B" becomes
  // "/data/Demo.layout", while "/data.v2/Demo" keeps its folder's dot and becomes
  // "/data.v2/Demo.layout".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path.empty() ? path : path + "." + kLayoutExtension;
}

bool HasLayoutMark(const TbFileSpec& structure) {
  const std::string path = LayoutMarkPath(structure);
  char text[sizeof kLayoutVersion] = {};
  const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The terminating zero is not part of the file, so 2 bytes are read and both must match. An
  // unreadable, shorter or different mark counts as none, which makes the repair run.
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  return n == ssize_t(sizeof kLayoutVersion - 1) && std::memcmp(text, kLayoutVersion, size_t(n)) == 0;
}

// The offsets in a packed record of the table's real fields.
std::vector<int32_t> RealFieldOffsets(int16_t table) {
  std::vector<int32_t> offsets;
  TbHandle fields = GetTableDescriptor(table);
  const int16_t count = fields ? DescriptorFieldCount(fields) : 0;
  // Fields are numbered from 1. The entry's offset counts from the fixed part, so the 4 bytes of
  // the packed head are added: an offset of 8 gives byte 12.
  for (int16_t f = 1; f <= count; ++f)
    if (FieldType(fields, f) == kFieldReal) offsets.push_back(kPackedHead + FieldWord(fields, f, kEntryOffsetWord));
  return offsets;
}

// The record's reals in the earlier form become doubles; whether one did. A double of the record
// form has 2 zero bytes after it, where an extended number other than 0 has its exponent.
bool RepairReals(std::vector<uint8_t>& packed, const std::vector<int32_t>& offsets) {
  bool repaired = false;
  for (int32_t at : offsets) {
    // All 10 bytes must lie inside the record: an offset of 20 needs at least 30 bytes. A record
    // too short for a field keeps its bytes there.
    if (at < kPackedHead || size_t(at) + kRealBytes > packed.size()) continue;
    uint8_t* real = packed.data() + at;
    // This test is what makes a second run harmless. An extended 1.0 has exponent 16383, so bytes
    // 8 and 9 are FF 3F and it is converted; once converted they are 0 and it is skipped.
    if (real[8] == 0 && real[9] == 0) continue;
    // The value is computed before the copy, since the double overwrites the same bytes it was
    // read from.
    const double value = ExtendedToDouble(real);
    std::memcpy(real, &value, sizeof value);
    real[8] = real[9] = 0;
    repaired = true;
  }
  return repaired;
}

// Walks every slot of the table and rewrites only the records in which a real was converted.
// Tables without reals, or without a directory entry, need no work and answer 0.
int16_t RepairTable(int16_t table) {
  const std::vector<int32_t> offsets = RealFieldOffsets(table);
  const TableDirectoryEntry* e = DirectoryEntry(table);
  if (offsets.empty() || !e) return 0;
  const RecordFormServices& form = Installed<RecordFormServices>();
  for (int32_t record = 0; record < e->slots; ++record) {
    int32_t size = 0;
    // A slot without a positive record address has nothing to load and is passed over.
    if (GetRecordAddress(record, table, &size) <= 0) continue;
    if (!EngineLoadCurrentRecord(record, table, false, false)) continue;
    TableSelectionState* state = TableState(table);
    // A negative packed length is taken as 0, which keeps the vector's size from wrapping to a
    // huge number.
    std::vector<uint8_t> packed(size_t(std::max(form.packedLength(table, state->recordData), 0)));
    int16_t err = 0;
    if (form.packRecord(table, state->recordData, packed.data(), int32_t(packed.size())) &&
        RepairReals(packed, offsets)) {
      err = ReplaceCurrentContents(table, packed.data(), int32_t(packed.size())) ? SaveCurrentRecord(table, false)
                                                                                 : kEngineNoMemory;
    }
    // Released before the error is looked at, so a failed save leaves no current record behind.
    ReleaseCurrentRecord(table);
    if (err) return err;
  }
  return 0;
}

}  // namespace

// The value is the mantissa, read as a 64-bit integer, times 2 to the power exponent - 16383 - 63.
// For 2.5 the mantissa is 1.25 * 2^63 and the exponent 16384, so the scale is 2^-62 and the result
// 2.5.
double ExtendedToDouble(const uint8_t* extended) {
  uint64_t mantissa = 0;
  // The bytes are stored lowest first, so the loop starts from the highest.
  for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | extended[i];
  const int32_t signAndExponent = extended[8] | extended[9] << 8;
  const int32_t exponent = signAndExponent & 0x7FFF;
  const double sign = signAndExponent & 0x8000 ? -1.0 : 1.0;
  // The shift drops the integer bit: any fraction bit left means not a number, none means infinity
  // with its sign.
  if (exponent == 0x7FFF) return mantissa << 1 ? std::nan("") : sign * HUGE_VAL;
  if (mantissa == 0) return sign * 0.0;
  // Exponent 0 marks a denormal number, which is scaled as if its exponent were 1.
  return sign * std::ldexp(double(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
}

int16_t MarkDemoDatabase(const TbFileSpec& structure) {
  const std::string path = LayoutMarkPath(structure);
  if (path.empty()) return kTbFnfErr;
  const std::string temporary = path + ".new";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return kTbIoErr;
  const size_t length = sizeof kLayoutVersion - 1;
  // The bytes must reach the disk before the rename; otherwise a crash could leave the final name
  // on an empty file.
  const bool written = write(fd, kLayoutVersion, length) == ssize_t(length) && fsync(fd) == 0;
  close(fd);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return kTbIoErr;
  }
  return 0;
}

// Forms, methods and menu bar are brought up to date on every call; the mark only decides whether
// the reals are repaired. An error at any step returns before the mark is written, so the next
// opening tries again.
int16_t RepairDemoDatabase(const TbFileSpec& structure) {
  if (int16_t err = AddDemoForms()) return err;
  if (int16_t err = AddMissingDemoMethods()) return err;
  if (int16_t err = AddDemoMenuBar()) return err;
  if (HasLayoutMark(structure)) return 0;
  for (int16_t table = 1; table <= TableCount(); ++table)
    if (int16_t err = RepairTable(table)) return err;
  // The repaired records must be in the data file before the mark: a mark that outlived unwritten
  // repairs would keep the old reals from ever being converted.
  if (int16_t err = FlushCacheNow(true)) return err;
  return MarkDemoDatabase(structure);
}

bool FindDefaultDatabase(TbFileSpec* structure, bool* create) {
  VPath* folder = GetApplicationFolder(kApplicationDataFolder, 1);
  if (!folder) return false;
  VText path;
  folder->GetFullPath(path);
  delete folder;
  // UTF-8 takes at most 4 bytes a character, plus one for the terminating zero.
  std::vector<char> bytes(size_t(path.GetLength()) * 4 + 1);
  path.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  std::string demo = bytes.data();
  if (!demo.empty() && demo.back() != '/') demo += '/';
  demo += kDemoFolderName;
  VText demoFolder;
  demoFolder.FromCString(demo.c_str(), kCharSetUtf8);
  // Only the folder's creation is wanted, so the returned object is deleted at once.
  delete CreateFolderPath(demoFolder);
  const TbOSErr err = MakeFileSpecFromPath((demo + "/" + kDemoStructureName).c_str(), structure, 0);
  // On a first run the structure is not there yet, and the file spec is filled all the same.
  if (err != 0 && err != kTbFnfErr) return false;
  *create = !SpecExists(*structure) && !SpecExists(SpecWithExtension(*structure, kDataExtension));
  return true;
}

namespace {

// The demo database has the Designer without a password: it admits only clients of this machine.
bool AllowOnlyThisMachine() {
  constexpr char kLoopback[] = "127.0.0.1";
  // The entry is '+', a zero byte, the length 9 and the 9 characters of the address; the other 22
  // of its 34 bytes stay zero.
  uint8_t entry[34] = {'+', 0, uint8_t(sizeof kLoopback - 1)};
  std::memcpy(entry + 3, kLoopback, sizeof kLoopback - 1);
  return WriteNewPseudoResource(entry, int32_t(sizeof entry), kTypeAllowedAddresses, kAllowedAddressesId, 0);
}

}  // namespace

// The order matters: each table is defined before its forms and records, which are laid out from
// its descriptor. The first error ends the filling with what was done so far left in place.
int16_t FillDemoDatabase() {
  if (!AllowOnlyThisMachine()) return kEngineNoMemory;
  // Table 1 is already there in the new database and only gets its name and fields; table 2 has to
  // be created first.
  TbHandle customers = GetTableDescriptor(1);
  if (!customers) return kEngineNoMemory;
  if (int16_t err = DefineTable(1, "Customers", customers, {std::begin(kCustomers), std::end(kCustomers)})) return err;
  TbHandle orders = nullptr;
  if (int16_t err = CreateTable(&orders, 240, 20)) return err;
  if (int16_t err = DefineTable(2, "Orders", orders, {std::begin(kOrders), std::end(kOrders)})) return err;
  if (int16_t err = AddDemoForms()) return err;
  if (int16_t err = SaveCustomers(customers)) return err;
  if (int16_t err = SaveOrders(orders)) return err;
  if (int16_t err = AddDemoWebSite()) return err;
  if (int16_t err = AddDemoMenuBar()) return err;
  return FlushCacheNow(true);
}

// DemoDatabase: the records are written in the packed form that the structure's layout gives each
// table (a 16-bit version 1 and the field count, the fixed part at the offsets of the field
// entries, then each text's 32-bit length and characters); with the default record form of the
// engine the packed record is the record buffer itself.
#include "server/shell/DemoDatabase.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/shell/ApplicationFolders.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/engine/TableCreation.h"
#include "server/index/CacheWriter.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/ServerShellCodes.h"
#include "server/shell/TableLayout.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

const std::vector<FieldDefinition> kCustomers = {
    {"ID", kFieldLong, 0, 0}, {"Name", kFieldText, 0, 0}, {"City", kFieldText, 0, 0},
    {"Since", kFieldDate, 0, 0}, {"Active", kFieldBoolean, 0, 0},
};
const std::vector<FieldDefinition> kOrders = {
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

int16_t SaveRecord(int16_t table, const std::vector<uint8_t>& packed) {
  EngineLoadCurrentRecord(kNewRecordNumber, table, false, false);  // a new record: none is loaded
  TableSelectionState* state = TableState(table);
  if (!state) return kEngineNoMemory;
  const RecordFormServices& form = GetRecordFormServices();
  TbHandle record = form.unpackRecord(table, packed.data(), int32_t(packed.size()));
  if (!record) return kEngineNoMemory;
  if (state->recordData) form.disposeRecord(table, state->recordData);
  state->recordData = record;
  state->changed = 1;
  const int16_t err = SaveCurrentRecord(table, false);
  ReleaseCurrentRecord(table);
  return err;
}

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

}  // namespace

bool FindDefaultDatabase(TbFileSpec* structure, bool* create) {
  VPath* folder = GetApplicationFolder(kApplicationDataFolder, 1);
  if (!folder) return false;
  VText path;
  folder->GetFullPath(path);
  delete folder;
  std::vector<char> bytes(size_t(path.GetLength()) * 4 + 1);
  path.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  std::string demo = bytes.data();
  if (!demo.empty() && demo.back() != '/') demo += '/';
  demo += kDemoFolderName;
  VText demoFolder;
  demoFolder.FromCString(demo.c_str(), kCharSetUtf8);
  delete CreateFolderPath(demoFolder);
  const TbOSErr err = SpecOfPath(demo + "/" + kDemoStructureName, structure);
  if (err != 0 && err != kTbFnfErr) return false;
  *create = !SpecExists(*structure) && !SpecExists(SpecWithExtension(*structure, kDataExtension));
  return true;
}

namespace {

// The demo database has the Designer without a password: it admits only clients of this machine.
bool AllowOnlyThisMachine() {
  constexpr char kLoopback[] = "127.0.0.1";
  uint8_t entry[34] = {'+', 0, uint8_t(sizeof kLoopback - 1)};
  std::memcpy(entry + 3, kLoopback, sizeof kLoopback - 1);
  return WriteNewPseudoResource(entry, int32_t(sizeof entry), kTypeAllowedAddresses, kAllowedAddressesId, 0);
}

}  // namespace

int16_t FillDemoDatabase() {
  if (!AllowOnlyThisMachine()) return kEngineNoMemory;
  TbHandle customers = GetTableDescriptor(1);
  if (!customers) return kEngineNoMemory;
  if (int16_t err = DefineTable(1, "Customers", customers, kCustomers)) return err;
  TbHandle orders = nullptr;
  if (int16_t err = CreateTable(&orders, 240, 20)) return err;
  if (int16_t err = DefineTable(2, "Orders", orders, kOrders)) return err;
  UpdatePseudoResFile(CurPseudoResFile());
  if (int16_t err = SaveCustomers(customers)) return err;
  if (int16_t err = SaveOrders(orders)) return err;
  return FlushCacheNow(true);
}

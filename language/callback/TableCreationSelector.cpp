// TableCreationSelector: a table made from the field descriptions a plug-in gives (167): the
// handle at 266 holds a 16-bit field count then the 66-byte descriptions; the new table's
// description keeps of each field what a designer sets and starts the rest afresh, its box as tall
// as its fields. The name is the text of the handle at 394 when one is given, else the text at
// 310, cut to the 31 characters a table name holds; empty gives the default name. In a client the
// description goes to the server (request 67) and the structure is refreshed at once, which loads
// the new table's description, then the design lists are rebuilt; in the server the table is
// added to the structure and the data file directly. The handle stays the caller's.
#include "language/callback/TableCreationSelector.h"

#include <cstring>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "language/callback/SelectorTable.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/DesignServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/TableFromFields.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int32_t kTableNameLength = 31;
constexpr int32_t kNameTextLength = 81;

// The descriptions of the handle, bounded by what it holds; false when the count is not.
bool ReadDescriptions(TbHandle h, int16_t* count, const uint8_t** descriptions) {
  const int32_t size = TbGetHandleSize(h);
  if (!*h || size < 2) return false;
  std::memcpy(count, *h, 2);
  if (*count < 0 || 2 + int64_t(*count) * kFieldDescriptionSize > size) return false;
  *descriptions = reinterpret_cast<const uint8_t*>(*h) + 2;
  return true;
}

void TableName(const EngineBlock& block, unsigned char name[32]) {
  const uint8_t* text = block.secondText + 1;
  int32_t length = block.secondText[0] < kNameTextLength ? block.secondText[0] : kNameTextLength;
  auto given = reinterpret_cast<TbHandle>(block.valueHandle);
  if (given && *given) {
    text = reinterpret_cast<const uint8_t*>(*given);
    length = TbGetHandleSize(given) < kNameTextLength ? TbGetHandleSize(given) : kNameTextLength;
  }
  if (length > kTableNameLength) length = kTableNameLength;
  name[0] = uint8_t(length);
  std::memcpy(name + 1, text, size_t(length));
}

constexpr int32_t kNameSlotBytes = 32;

// The request's data: the count, the new description's fields, the name slot.
std::vector<uint8_t> RequestOf(TbHandle description, int16_t count, const unsigned char name[32]) {
  const size_t fields = size_t(count) * kFieldDescriptionSize;
  std::vector<uint8_t> data(2 + fields + kNameSlotBytes, 0);
  std::memcpy(data.data(), &count, 2);
  std::memcpy(data.data() + 2, *description + kTableDescriptorHeadSize, fields);
  std::memcpy(data.data() + 2 + fields, name, size_t(name[0]) + 1);
  return data;
}

}  // namespace

int16_t CreateTableOnServer(const uint8_t* descriptions, int16_t count, const unsigned char name[32], int16_t* table) {
  *table = 0;
  for (int16_t f = 0; f < count; ++f)
    if (int16_t err = CheckFieldDescription(descriptions + kFieldDescriptionSize * f, descriptions, f)) return err;
  const int16_t place[4] = {0, 0, 0, 0};
  const int16_t before = DescriptorTableCount();
  TbHandle description = NewDefinitionFromFields(descriptions, count, int16_t(before + 1), place);
  if (!description) return kCallBackNoMemory;
  const std::vector<uint8_t> data = RequestOf(description, count, name);
  TbDisposeHandle(description);
  const ClientRecordServices& client = Installed<ClientRecordServices>();
  TbHandle reply = nullptr;
  const int16_t err = client.request(kRequestCreateTable, data.data(), int32_t(data.size()), &reply);
  if (err == 0 && reply && TbGetHandleSize(reply) >= 2) std::memcpy(table, *reply, 2);
  TbDisposeHandle(reply);
  if (err != 0) return err;
  LoadTablesMadeByThisClient();
  // Each process's arrays grow by the new table, as after the structure editor's new table.
  ExtendTableArrays(before);
  Installed<DesignServices>().refreshSharedList();
  return 0;
}

namespace {

void SelCreateTable(int16_t, EngineBlock& block) {
  auto h = reinterpret_cast<TbHandle>(block.handle);
  if (!h) {
    block.error = kEngineBadTable;
    return;
  }
  int16_t count = 0;
  const uint8_t* descriptions = nullptr;
  if (!ReadDescriptions(h, &count, &descriptions)) {
    block.error = kEngineBadField;
    return;
  }
  if (count > kMaxTableFieldCount) {
    block.error = kEngineBadField;
    return;
  }
  // The caller's handle may move while the request waits: its fields are copied first.
  const std::vector<uint8_t> fields(descriptions, descriptions + size_t(count) * kFieldDescriptionSize);
  unsigned char name[32];
  TableName(block, name);
  int16_t table = 0;
  if (!ProgramIsServer()) {
    block.error = CreateTableOnServer(fields.data(), count, name, &table);
    return;
  }
  block.error = CreateTableFromFields(fields.data(), count, name, &table);
}

const SelectorRow kRows[] = {{kSelCreateTable, SelCreateTable}};

}  // namespace

std::span<const SelectorRow> TableCreationSelectorRows() { return kRows; }

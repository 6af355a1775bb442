/*
 * Carries queries, sorts and selection reads to the server through the installed client services.
 * A line query sends the process's settings first and stops if that fails. An array query does not
 * send them, so its caller must do so beforehand.
 */
#include "language/commands/ClientSearchAccess.h"

#include <cstring>

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "server/engine/QueryLineValues.h"
#include "app/network/ClientServerProtocol.h"

namespace {

constexpr int16_t kCountOnly = 3;
constexpr int16_t kDestinationVariable = 3;

}  // namespace

std::vector<int32_t> ClientSelectedRecords(int16_t table) {
  std::vector<int32_t> records;
  // A failed request gives the same empty list as an empty selection, never a partial one.
  if (Installed<ClientSearchServices>().selectionRecords(table, "", &records) != 0) records.clear();
  return records;
}

int16_t SendClientQuerySettings() {
  const QuerySettings& q = CommandState().query;
  const int16_t destination = q.destination == kDestinationVariable ? kCountOnly : q.destination;
  // Without the flag, or with a limit of 0 or below, 0 is sent.
  const int32_t limit = q.limitFlag && q.limit > 0 ? q.limit : 0;
  return Installed<ClientSearchServices>().setQuerySettings(destination, NameText(q.name), limit);
}

int32_t ClientQueryLines(int16_t table, const std::vector<CriterionLine>& lines, bool inSelection, int16_t* error) {
  *error = SendClientQuerySettings();
  if (*error != 0) return -1;
  const size_t n = lines.size();
  // All lines come first, then all companions: with n = 3, companion 1 starts at 3 *
  // kQueryLineBytes + kQueryCompanionBytes.
  std::vector<uint8_t> bytes(n * size_t(kQueryLineBytes + kQueryCompanionBytes), 0);
  for (size_t i = 0; i < n; ++i) {
    CriterionLine line = lines[i];
    line.value = QueryLineValue(line.value);
    EncodeCriterionLine(line, bytes.data() + i * size_t(kQueryLineBytes),
                        bytes.data() + n * size_t(kQueryLineBytes) + i * size_t(kQueryCompanionBytes));
  }
  return Installed<ClientSearchServices>().runQuery(table, bytes.data(), int16_t(n), inSelection, error);
}

int32_t ClientArrayQuery(int16_t table, int16_t field, const LangValue& array, int16_t* error) {
  *error = 0;
  return Installed<ClientSearchServices>().queryWithArray(table, field, array, error);
}

int16_t ClientSortOnFields(int16_t table, const std::vector<ClientSortKey>& keys) {
  std::vector<uint8_t> entries;
  for (const ClientSortKey& k : keys) {
    // Direction, a constant 1, then field and table in host byte order: descending field 7 of
    // table 2 is 0, 1, 7, 0, 2, 0 on a little-endian machine.
    uint8_t e[kSortEntryBytes] = {uint8_t(k.ascending ? 1 : 0), 1, 0, 0, 0, 0};
    std::memcpy(e + 2, &k.field, 2);
    std::memcpy(e + 4, &k.table, 2);
    entries.insert(entries.end(), e, e + kSortEntryBytes);
  }
  return Installed<ClientRecordServices>().sortSelection(table, entries.data(), int16_t(keys.size()));
}

std::string NameText(const unsigned char* name) { return std::string(reinterpret_cast<const char*>(name) + 1, name[0]); }

bool RaiseClientError(CommandCall& call, int16_t code) {
  if (code == 0) return false;
  RaiseCommandError(code, call);
  return true;
}

/*
 * Turns one server reply into rows of typed values, all or nothing. ClientFetchListRows sends the
 * wanted fields, then walks the reply strictly in order through a RowReader: the type codes, the
 * rows, the table states. ReadValue gives each value its tag and, where it has a body, a handle
 * the row then owns. One failed read stops the walk and DisposeListRows gives back what was
 * already built.
 */
#include "app/connection/ClientListRows.h"

#include <algorithm>
#include <cstring>

#include "app/connection/ClientRequests.h"
#include "platform/porting/TbMemory.h"
#include "app/network/ClientServerProtocol.h"

using namespace client_requests;

namespace {

// Reads the reply in order, each field bounded by what remains.
class RowReader {
 public:
  explicit RowReader(const std::vector<uint8_t>& data) : fData(data) {}
  template <std::integral T>
  bool Take(T* value) {
    // fAt never passes the size, so the subtraction cannot wrap; a refused read leaves the
    // position where it was.
    if (fData.size() - fAt < sizeof(T)) return false;
    // The value may be a member of a packed language value: stored bytewise.
    const T read = ReadWire<T>(fData.data() + fAt, Reversed());
    std::memcpy(value, &read, sizeof read);
    fAt += sizeof(T);
    return true;
  }
  bool Take(double* value) {
    // Goes through the integer reader so that the eight bytes are reversed as one unit when the
    // server's order differs.
    uint64_t bits = 0;
    if (!Take(&bits)) return false;
    std::memcpy(value, &bits, sizeof bits);
    return true;
  }
  // The pointer leads into the reply itself and holds only while that data lives.
  const uint8_t* Bytes(size_t n) {
    if (fData.size() - fAt < n) return nullptr;
    const uint8_t* at = fData.data() + fAt;
    fAt += n;
    return at;
  }

 private:
  const std::vector<uint8_t>& fData;
  size_t fAt = 0;
};

TbHandle HandleOf(const uint8_t* bytes, int32_t length) {
  TbHandle h = TbNewHandle(length);
  if (h && length > 0) std::memcpy(*h, bytes, size_t(length));
  return h;
}

// One value by its type code; false when it does not read or the type is none the rows carry.
bool ReadValue(RowReader& in, uint8_t type, LangValue* v) {
  switch (type) {
    case kLangShortString: {
      uint8_t n = 0;
      const uint8_t* s = in.Take(&n) ? in.Bytes(n) : nullptr;
      if (!s && n > 0) return false;
      v->tag = kLangShortString;
      v->string[0] = n;
      if (n > 0) std::memcpy(v->string + 1, s, n);
      return true;
    }
    case kLangReal: v->tag = kLangReal; return in.Take(&v->real);
    case kLangText:
    case kLangPicture:
    case kLangBlob: {
      int32_t length = 0;
      if (!in.Take(&length) || length < 0) return false;
      const uint8_t* bytes = in.Bytes(size_t(length));
      if (!bytes && length > 0) return false;
      // A text keeps its length in 16 bits, so 32767 bytes is the longest accepted.
      if (type == kLangText && length > INT16_MAX) return false;
      TbHandle h = length > 0 ? HandleOf(bytes, length) : nullptr;
      if (length > 0 && !h) return false;
      // Only whole 16-bit words within the first 10 bytes are reversed: with a length of 7, the
      // words at 0, 2 and 4 change and byte 6 stays.
      if (type == kLangPicture && h && Reversed())
        for (int32_t at = 0; at + 2 <= std::min<int32_t>(length, 10); at += 2) {
          uint16_t w;
          std::memcpy(&w, *h + at, 2);
          w = ReverseBytes(w);
          std::memcpy(*h + at, &w, 2);
        }
      // Set only once the handle exists, so a failed read never leaves a tag that promises a
      // handle.
      v->tag = type;
      if (type == kLangText) v->text = LangTextPayload{int16_t(length), h};
      else v->sized = LangSizedPayload{length, h};
      return true;
    }
    case kLangDate:
      v->tag = kLangDate;
      return in.Take(&v->date.day) && in.Take(&v->date.month) && in.Take(&v->date.year);
    case kLangBoolean: {
      uint8_t b = 0;
      v->tag = kLangBoolean;
      v->boolean = 0;
      if (!in.Take(&b)) return false;
      v->boolean = b != 0;
      return true;
    }
    case kLangInteger: v->tag = kLangInteger; return in.Take(&v->integer);
    case kLangLong:
    case kLangTime: v->tag = type; return in.Take(&v->longValue);
    case kLangLong8: v->tag = kLangLong8; return in.Take(&v->long8);
    default: return false;
  }
}

}  // namespace

void DisposeListRows(std::vector<ClientListRow>* rows) {
  for (ClientListRow& row : *rows)
    for (LangValue& v : row.values) DisposeValue(v);
  rows->clear();
}

int16_t ClientFetchListRows(int16_t table, int32_t first, int32_t count, const std::vector<ClientListField>& fields,
                            std::vector<ClientListRow>* rows) {
  // Done before the checks, so that a refused request also leaves the rows empty.
  DisposeListRows(rows);
  if (!ClientTable(table) || fields.empty() || fields.size() > size_t(INT16_MAX) || first < 0 || count < 0 ||
      count > kMaxPrefetchRows)
    return kBadRequestData;
  // The order here gives the meaning of each row's records: table 3 with fields of tables 3, 5, 3
  // and 2 makes {3, 5, 2}, so records[1] belongs to table 5.
  std::vector<int16_t> tables{table};
  Fields f;
  f.Put(Wire<int16_t>(int16_t(fields.size()))).Put(Wire<int16_t>(table)).Put(Wire<int32_t>(first)).Put(Wire<int32_t>(count));
  for (const ClientListField& field : fields) {
    f.Put(Wire<int16_t>(field.table)).Put(Wire<int16_t>(field.field));
    if (std::find(tables.begin(), tables.end(), field.table) == tables.end()) tables.push_back(field.table);
  }
  const Answer a = Ask(kRequestPrefetchRows, f, 0, 0);
  if (a.error != 0) return a.error;
  RowReader in(a.data);
  // One type byte per field, sent once ahead of the rows and valid for every row.
  const uint8_t* types = in.Bytes(fields.size());
  bool read = types != nullptr;
  for (int32_t r = 0; r < count && read; ++r) {
    ClientListRow row;
    row.records.resize(tables.size(), -1);
    for (int32_t& record : row.records) read = read && in.Take(&record);
    row.values.resize(fields.size());
    for (size_t i = 0; i < fields.size() && read; ++i) read = ReadValue(in, types[i], &row.values[i]);
    // Pushed even when a read failed midway, so that DisposeListRows reaches the handles this row
    // already holds.
    rows->push_back(std::move(row));
  }
  // The tables' states: record count, selection size, selection stamp; table 0 ends them.
  for (int16_t t = 0; read && in.Take(&t) && t != 0;) {
    int32_t values[3];
    read = in.Take(&values[0]) && in.Take(&values[1]) && in.Take(&values[2]);
    // An unknown or negative table number is skipped after its three numbers are consumed, which
    // keeps the reader in step for the next entry.
    ClientTableContext* s = read && t > 0 ? ClientTable(t) : nullptr;
    if (!s) continue;
    // Compared before the new count is stored: a changed selection size makes the pages kept for
    // the table stale.
    if (s->shared.count != values[1]) DropPages(*s);
    s->shared.count = values[1];
    s->selectionKnown = true;
  }
  if (!read) {
    DisposeListRows(rows);
    return kBadRequestData;
  }
  return 0;
}

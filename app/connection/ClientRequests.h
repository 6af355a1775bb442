// ClientRequests: what the files of the client database access share to build requests and read
// replies: a request's fields in our order (the templates, or Wire, turn them to the server's), the
// answer of one request, numbers of a reply in the server's order, names as the server reads them,
// set records on the wire, and the table state kept when the server replaced a selection.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientLocalSets.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/WireOrder.h"

namespace client_requests {

constexpr int32_t kBeforeFirst = 17000000;
constexpr int16_t kTableTemplate = 67;
constexpr int16_t kLongTemplate = 66;

// A request's fields in our order; the templates turn them to the server's.
class Fields {
 public:
  template <typename T>
  Fields& Put(T value) {
    const size_t at = fBytes.size();
    fBytes.resize(at + sizeof(T));
    std::memcpy(fBytes.data() + at, &value, sizeof(T));
    return *this;
  }
  Fields& Bytes(const std::vector<uint8_t>& b) {
    fBytes.insert(fBytes.end(), b.begin(), b.end());
    return *this;
  }
  const void* Data() const { return fBytes.empty() ? nullptr : fBytes.data(); }
  int32_t Length() const { return int32_t(fBytes.size()); }

 private:
  std::vector<uint8_t> fBytes;
};

struct Answer {
  std::vector<uint8_t> data;
  int16_t error = 0;
  bool present = false;
};

Answer Ask(int16_t code, const Fields& f, int16_t dataTemplate, int16_t replyTemplate);

// Numbers of the replies the templates do not cover, in the server's order.
inline bool Reversed() { return ServerOrderMark() != -1; }
template <typename T>
T Number(const std::vector<uint8_t>& data, size_t at) {
  return data.size() >= at + sizeof(T) ? ReadWire<T>(data.data() + at, Reversed()) : T(0);
}
// A request with fields of several sizes no template names: written in the server's order here.
template <typename T>
T Wire(T value) {
  return Reversed() ? ReverseBytes(value) : value;
}

void DropPages(ClientTableContext& s);
// The unpacked buffer of the current record given back (its packed contents stay).
void DropBuffer(ClientTableContext& s);
// The current record forgotten (the change counter raised).
void Forget(ClientTableContext& s);
// A name as the server reads it: 81 bytes, length first; false for one longer than 80 characters.
bool PutName(Fields& f, const std::string& name);
// The server's selection of the table changed: its size is the one answered, pages are dropped.
void SelectionReplaced(ClientTableContext& s, int32_t size, int32_t position);
// The table's selection became the one the server answered (table and position): the table, or -1.
int16_t TakeOverSelection(const Answer& a);
// A set record sent in the server's order, and one of a reply in ours (empty when it is not whole).
Fields SetRecordFields(SetRecord set);
SetRecord SetRecordOf(const Answer& a);
// A set the client keeps becomes its table's selection (request 21); -1 position: its saved record's.
int16_t UseSetRecord(const SetRecord& set, int32_t position);
// A named selection or set used: the reply names its table and saved position.
int16_t Used(int16_t code, const std::string& name);
// A request of a name (and a table, and the longs after it): 0 or the server's error.
int16_t Named(int16_t code, const std::string& name, int16_t table = 0, std::vector<int32_t> longs = {});
// The query settings and tables under entry of a process given up with its tables.
void ForgetClientSearch(int16_t process);

}  // namespace client_requests

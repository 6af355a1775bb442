// A structure change from a designer's client, the server killed (SIGKILL) at another moment of it
// each time: a field added, a field renamed, a field's type changed on a table holding records, a
// table added (then given its field) and an index added, each followed by records saved in the
// table's new form. The server's structure file and data file (with its journal) are those of the
// server program's road. After each kill the server is started again and read by a client: every
// table's descriptor is as it was before the change or as the change made it, whole, and every
// record reads with the values it was saved with, in the table's fields, none read as another's.
// A new field the structure file cannot take (a full disk) is refused and taken back.
#include <poll.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/connection/RecordForm.h"
#include "design/structure/StructureRecords.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWriteFaults.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "toolbox/streams/PseudoResRequests.h"

namespace {

constexpr int32_t kTableEntries = 64;
constexpr int32_t kTableEntrySize = 14;
constexpr int32_t kNameSlot = 32;
constexpr int16_t kItems = 1;
constexpr int16_t kAlphaLength = 20;
constexpr int kRounds = 20;

enum Kind { kAddField, kRenameField, kRetypeField, kAddTable, kAddIndex, kKinds };
const char* const kKindNames[] = {"a field added", "a field renamed", "a field retyped", "a table added",
                                  "an index added"};

int16_t WordOf(const std::vector<uint8_t>& bytes, size_t at) {
  int16_t v = 0;
  if (bytes.size() >= at + 2) std::memcpy(&v, bytes.data() + at, 2);
  return v;
}
void SetWord(std::vector<uint8_t>& bytes, size_t at, int16_t v) {
  if (bytes.size() >= at + 2) std::memcpy(bytes.data() + at, &v, 2);
}
size_t EntryAt(int16_t field, int32_t offset) {
  return size_t(kTableDescriptorHeadSize + kFieldEntrySize * (field - 1) + offset);
}
int16_t FieldCountOf(const std::vector<uint8_t>& d) { return WordOf(d, kDescriptorFieldCount); }
uint8_t TypeOf(const std::vector<uint8_t>& d, int16_t field) {
  const size_t at = EntryAt(field, kFieldEntryType);
  return at < d.size() ? d[at] : 255;
}
bool Indexed(const std::vector<uint8_t>& d, int16_t field) {
  return field <= FieldCountOf(d) && (uint16_t(WordOf(d, EntryAt(field, kFieldEntryFlags))) & kFieldFlagIndexed);
}

// What each field of a record saved with key k holds: the key, its name in a text field, and in the
// alphanumeric field number j the text "k.j".
std::string NameOf(int32_t key) { return "name " + std::to_string(key); }
std::string AlphaOf(int32_t key, int16_t field) { return std::to_string(key) + "." + std::to_string(field); }

// The record packed as the record form packs it for the descriptor's every field: the version, the
// field count, the fixed part (the key, each alphanumeric field's length), then a text's length and
// bytes and each alphanumeric field's characters, in field order.
std::vector<uint8_t> PackedFor(const std::vector<uint8_t>& d, int32_t key) {
  const int16_t count = FieldCountOf(d);
  Fields fixed, rest;
  fixed.W(1).W(count);
  for (int16_t f = 1; f <= count; ++f) {
    switch (TypeOf(d, f)) {
      case kFieldLong: fixed.L(key); break;
      case kFieldText: rest.L(int32_t(NameOf(key).size())).Bytes(NameOf(key)); break;
      case kFieldAlpha:
        fixed.W(int16_t(AlphaOf(key, f).size()));
        rest.Bytes(AlphaOf(key, f));
        break;
      default: fixed.bytes.resize(fixed.bytes.size() + 10); break;  // a real: never saved here
    }
  }
  fixed.Put(rest.bytes.data(), rest.bytes.size());
  return fixed.bytes;
}

// The structure and the records as a client reads them from the server.
struct Served {
  std::vector<uint8_t> head, names;
  std::vector<std::vector<uint8_t>> descriptors;            // of tables 1, 2, ...
  std::vector<std::vector<std::vector<uint8_t>>> records;  // of each table, by record number
  std::map<int32_t, int32_t> found;                          // a key -> the record its index finds

  int16_t Tables() const { return int16_t(descriptors.size()); }
  std::string NameOfTable(int16_t table) const {
    const size_t at = size_t(kNameSlot * (table - 1));
    if (names.size() < at + 1 || names[at] > kNameSlot - 1 || names.size() < at + 1 + names[at]) return "?";
    return std::string(names.begin() + long(at + 1), names.begin() + long(at + 1 + names[at]));
  }
};

// A pipe's messages: a 32-bit length, then the bytes.
void PutChunk(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  const int32_t n = int32_t(bytes.size());
  out.insert(out.end(), reinterpret_cast<const uint8_t*>(&n), reinterpret_cast<const uint8_t*>(&n) + 4);
  out.insert(out.end(), bytes.begin(), bytes.end());
}
bool TakeChunk(const std::vector<uint8_t>& in, size_t* at, std::vector<uint8_t>* bytes) {
  int32_t n = 0;
  if (in.size() < *at + 4) return false;
  std::memcpy(&n, in.data() + *at, 4);
  *at += 4;
  if (n < 0 || in.size() - *at < size_t(n)) return false;
  bytes->assign(in.begin() + long(*at), in.begin() + long(*at + size_t(n)));
  *at += size_t(n);
  return true;
}

// A designer's connection to the structure the server serves.
class Designer {
 public:
  explicit Designer(uint16_t port) : connection(port) {
    if (!connection.open) return;
    const Reply files = connection.Send(kRequestServerFiles, Fields());
    const int16_t count = files.Word(0);
    for (size_t at = 2, i = 0; i < size_t(count) && files.data.size() >= at + 11; ++i) {
      const size_t n = files.data[at + 10];
      const std::string name(files.data.begin() + long(at + 11),
                             files.data.begin() + long(std::min(files.data.size(), at + 11 + n)));
      if (name.find("Base.Q9B") != std::string::npos) structure = files.Long(at);
      at += 11 + n;
    }
  }
  bool Open() const { return connection.open && structure != 0; }
  bool Lost() { return connection.Lost(); }

  Fields Address(TbTypeCode type, int16_t id) const { return Fields().L(structure).L(int32_t(type)).W(id).W(0); }
  std::vector<uint8_t> Resource(TbTypeCode type, int16_t id) {
    Reply r = connection.Send(kRequestGetResource, Address(type, id));
    if (r.status != 0 || r.data.size() < 4) return {};
    r.data.resize(r.data.size() - 4);  // its stamp
    return r.data;
  }
  int16_t DescriptorId(const std::vector<uint8_t>& head, int16_t table) const {
    return WordOf(head, size_t(kTableEntries + kTableEntrySize * table));
  }
  int16_t Change(int16_t id, const std::vector<uint8_t>& descriptor) {
    Fields f = Fields().L(structure).L(int32_t(kStructureDescriptorType)).W(id);
    f.Put(descriptor.data(), descriptor.size());
    return connection.Send(kRequestChangedResource, f).status;
  }
  Reply Send(int16_t code, const Fields& f) { return connection.Send(code, f); }

  // Everything the server holds, and the records the index of table 1's key finds for the keys.
  bool Read(Served* out, const std::vector<int32_t>& keys) {
    out->head = Resource(kStructureHeadType, 0);
    out->names = Resource(kStructureNamesType, 0);
    if (out->head.size() < 2) return false;
    const int16_t tables = WordOf(out->head, 0);
    for (int16_t t = 1; t <= tables; ++t) {
      out->descriptors.push_back(Resource(kStructureDescriptorType, DescriptorId(out->head, t)));
      out->records.emplace_back();
      const int32_t count = connection.Count(t);
      for (int32_t r = 0; r < count; ++r) out->records.back().push_back(connection.Load(t, r).value_or(std::vector<uint8_t>{}));
    }
    if (tables >= 1 && Indexed(out->descriptors[0], 1))
      for (int32_t key : keys) out->found[key] = connection.FindKey(kItems, 1, key);
    return !Lost();
  }

  ShellServerConnection connection;
  int32_t structure = 0;
};

// What the designer's process tells the test, one step after the other.
struct Step {
  int32_t number;  // 0 the change about to be sent, 1.. each request answered
  int32_t status;
  int32_t table;   // a record saved: its table, key and number
  int32_t key;
  int32_t record;
  int32_t fields;  // of the form the record was saved in
};

class StructureChangeFailures : public ShellServerFixture {
 protected:
  void SetUp() override {
    ShellServerFixture::SetUp();
    MakeItemsDatabase();
  }

  // The new form of the descriptor the change sends, made from what the server served before it.
  std::vector<uint8_t> Changed(Kind kind, int round, int16_t* field) {
    std::vector<uint8_t> d = now.descriptors[0];
    *field = 0;
    if (kind == kAddField) {
      TbHandle h = TbNewHandle(int32_t(d.size()));
      std::memcpy(*h, d.data(), d.size());
      const std::string name = "Added" + std::to_string(round);
      const std::string pascal = std::string(1, char(name.size())) + name;
      *field = AppendFieldEntry(h, reinterpret_cast<const unsigned char*>(pascal.c_str()), kFieldAlpha, kAlphaLength,
                                kNewFieldFlags);
      d.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
      TbDisposeHandle(h);
    } else if (kind == kRenameField) {
      const std::string name = "Named" + std::to_string(round);
      *field = 2;
      std::memset(d.data() + EntryAt(2, 0), 0, 32);
      d[EntryAt(2, 0)] = uint8_t(name.size());
      std::memcpy(d.data() + EntryAt(2, 1), name.data(), name.size());
    } else if (kind == kRetypeField) {
      *field = 1;
      d[EntryAt(1, kFieldEntryType)] = kFieldReal;
    } else if (kind == kAddIndex) {
      // The key first, then the newest alphanumeric field without one.
      for (int16_t f = FieldCountOf(d); f >= 1; --f)
        if (TypeOf(d, f) == kFieldAlpha && !Indexed(d, f)) *field = f;
      if (!Indexed(d, 1)) *field = 1;
      if (*field == 0) return d;
      SetWord(d, EntryAt(*field, kFieldEntryFlags),
              int16_t(uint16_t(WordOf(d, EntryAt(*field, kFieldEntryFlags))) | kFlagIndexed | kFlagIndexPending));
      SetWord(d, EntryAt(*field, kFieldEntryIndex), -1);
    }
    return d;
  }

  // The designer's work, in a process of its own, until its connection is lost.
  [[noreturn]] void DesignerWork(Kind kind, int16_t field, const std::vector<uint8_t>& changed, int32_t firstKey,
                                 int reports) {
    Designer designer(port);
    if (!designer.Open()) _exit(0);  // the server was killed before this client reached it
    int32_t number = 0;
    std::vector<uint8_t> form = changed;
    auto report = [&](int32_t status, int32_t table = 0, int32_t key = 0, int32_t record = -1) {
      const Step step{number++, status, table, key, record, FieldCountOf(form)};
      if (write(reports, &step, sizeof step) != sizeof step) _exit(11);
    };
    const std::vector<uint8_t> head = designer.Resource(kStructureHeadType, 0);
    int16_t table = kItems;
    report(0);
    if (kind == kAddTable) {
      const Reply made = designer.Send(kRequestCreateTableAt, Fields().W(300).W(40).W(400).W(200));
      if (designer.Lost()) _exit(0);
      report(made.status);
      if (made.status != 0) _exit(12);
      table = made.Word();
      const std::vector<uint8_t> now = designer.Resource(kStructureHeadType, 0);
      const int16_t id = designer.DescriptorId(now, table);
      std::vector<uint8_t> d = designer.Resource(kStructureDescriptorType, id);
      if (designer.Lost()) _exit(0);
      TbHandle h = TbNewHandle(int32_t(d.size()));
      if (!h || d.empty()) _exit(13);
      std::memcpy(*h, d.data(), d.size());
      AppendFieldEntry(h, reinterpret_cast<const unsigned char*>("\x03Key"), kFieldLong, 0, kNewFieldFlags);
      form.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
      TbDisposeHandle(h);
      report(designer.Change(id, form), table);
      if (designer.Lost()) _exit(0);
    } else if (kind == kAddIndex && field > 0) {
      // As the field's dialog does: the descriptor marked first, then the index asked for.
      report(designer.Change(designer.DescriptorId(head, kItems), changed));
      const Reply built = designer.Send(kRequestBuildFieldIndex, Fields().W(kItems).W(field).W(0).W(1));
      if (designer.Lost()) _exit(0);
      report(built.status);
    } else {
      const int16_t status = designer.Change(designer.DescriptorId(head, kItems), changed);
      if (designer.Lost()) _exit(0);
      report(status);
      if (status != 0) form = designer.Resource(kStructureDescriptorType, designer.DescriptorId(head, kItems));
    }
    // Records of the table's present form, one after the other.
    for (int32_t key = firstKey;; ++key) {
      const std::vector<uint8_t> packed = PackedFor(form, key);
      Fields f = Fields().W(table);
      f.Put(packed.data(), packed.size());
      const Reply saved = designer.Send(kRequestSaveNewRecord, f);
      if (designer.Lost()) _exit(0);
      report(saved.status, table, key, saved.status == 0 ? saved.Long() : -1);
    }
  }

  // A round: the designer at work, the server killed after its step `at` and a pause of `pause`
  // microseconds, then started again.
  void RunAndKill(Kind kind, int round, int at, int pause, std::vector<uint8_t>* changed, int16_t* field) {
    *changed = Changed(kind, round, field);
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const int32_t firstKey = 1000 * (round + 1);
    const pid_t child = ForkEndingWithTest();
    if (child == 0) {
      close(pipes[0]);
      DesignerWork(kind, *field, *changed, firstKey, pipes[1]);
    }
    close(pipes[1]);
    Step step{};
    bool killed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{pipes[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(pipes[0], &step, sizeof step) != sizeof step) break;
      Take(step);
      if (step.number >= at) {
        usleep(useconds_t(pause));
        StopServer();
        killed = true;
        break;
      }
    }
    EXPECT_TRUE(killed) << "round " << round << ": the designer reached step " << at << "; the server:\n" << output;
    if (!killed) StopServer();
    while (read(pipes[0], &step, sizeof step) == sizeof step) Take(step);
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": the designer ended with "
                                                               << status;
  }
  void Take(const Step& step) {
    if (step.table != 0) roundTable = step.table;
    roundFields = step.fields;
    if (step.key != 0 && step.status == 0) saved[step.key] = {int16_t(step.table), step.fields};
    if (step.number == 1) changeStatus = step.status;
  }

  // What the restarted server serves, read by a client in a process of its own.
  bool Read(Served* out) {
    std::vector<int32_t> keys;
    for (const auto& [key, held] : saved)
      if (held.table == kItems) keys.push_back(key);
    int pipes[2];
    if (pipe(pipes) != 0) return false;
    const pid_t reader = ForkEndingWithTest();
    if (reader == 0) {
      close(pipes[0]);
      Designer designer(port);
      Served s;
      if (!designer.Open() || !designer.Read(&s, keys)) _exit(10);
      std::vector<uint8_t> bytes;
      PutChunk(bytes, s.head);
      PutChunk(bytes, s.names);
      for (size_t t = 0; t < s.descriptors.size(); ++t) {
        PutChunk(bytes, s.descriptors[t]);
        Fields count;
        count.L(int32_t(s.records[t].size()));
        PutChunk(bytes, count.bytes);
        for (const auto& r : s.records[t]) PutChunk(bytes, r);
      }
      Fields found;
      for (int32_t key : keys) found.L(s.found.count(key) ? s.found[key] : -3);
      PutChunk(bytes, found.bytes);
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = write(pipes[1], bytes.data() + done, bytes.size() - done);
        if (n <= 0) _exit(11);
        done += size_t(n);
      }
      _exit(0);
    }
    close(pipes[1]);
    std::vector<uint8_t> in;
    char buffer[65536];
    for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;) in.insert(in.end(), buffer, buffer + n);
    close(pipes[0]);
    int status = 0;
    waitpid(reader, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    size_t at = 0;
    *out = Served{};
    if (!TakeChunk(in, &at, &out->head) || !TakeChunk(in, &at, &out->names)) return false;
    for (int16_t t = 1; t <= WordOf(out->head, 0); ++t) {
      std::vector<uint8_t> d, count;
      if (!TakeChunk(in, &at, &d) || !TakeChunk(in, &at, &count) || count.size() != 4) return false;
      out->descriptors.push_back(d);
      out->records.emplace_back();
      for (int32_t r = 0, n = WordOf(count, 0) | WordOf(count, 2) << 16; r < n; ++r) {
        out->records.back().emplace_back();
        if (!TakeChunk(in, &at, &out->records.back().back())) return false;
      }
    }
    std::vector<uint8_t> found;
    if (!TakeChunk(in, &at, &found) || found.size() != keys.size() * 4) return false;
    for (size_t k = 0; k < keys.size(); ++k) {
      int32_t record = 0;
      std::memcpy(&record, found.data() + 4 * k, 4);
      if (record != -3) out->found[keys[k]] = record;
    }
    return true;
  }

  // The structure after the round: each table as it was or as the change made it.
  void CheckStructure(Kind kind, int round, const Served& was, const std::vector<uint8_t>& changed, int16_t field) {
    const std::string where = "round " + std::to_string(round) + " (" + kKindNames[kind] + "): ";
    const int16_t tables = was.Tables();
    if (kind == kAddTable) {
      ASSERT_TRUE(now.Tables() == tables || now.Tables() == tables + 1) << where << now.Tables() << " tables";
    } else {
      ASSERT_EQ(now.Tables(), tables) << where << "the table count";
      EXPECT_EQ(now.names, was.names) << where << "the table names";
    }
    for (int16_t t = 1; t <= tables; ++t) {
      const std::vector<uint8_t>& d = now.descriptors[size_t(t - 1)];
      const std::vector<uint8_t>& before = was.descriptors[size_t(t - 1)];
      // A new field answered is on disk: the records saved in the new form are read by it.
      if (kind == kAddField && t == kItems && changeStatus == 0) {
        EXPECT_EQ(d, changed) << where << "the change answered is kept";
        continue;
      }
      if (d == before || t != kItems || kind == kAddTable) {
        EXPECT_EQ(d, before) << where << "table " << t << " is as it was";
        continue;
      }
      if (kind == kAddIndex) {
        // The server gives the field its index's number; the rest is the change's.
        std::vector<uint8_t> expected = changed;
        SetWord(expected, EntryAt(field, kFieldEntryIndex), WordOf(d, EntryAt(field, kFieldEntryIndex)));
        SetWord(expected, EntryAt(field, kFieldEntryFlags), WordOf(d, EntryAt(field, kFieldEntryFlags)));
        EXPECT_EQ(d, expected) << where << "the descriptor is as it was or as the change made it";
        EXPECT_TRUE(Indexed(d, field)) << where << "the field is indexed";
      } else {
        EXPECT_EQ(d, changed) << where << "the descriptor is as it was or as the change made it";
      }
      EXPECT_NE(kind, kRetypeField) << where << "a retyped field of a table holding records";
    }
    if (kind == kAddTable && now.Tables() == tables + 1) {
      const std::vector<uint8_t>& d = now.descriptors.back();
      EXPECT_NE(now.NameOfTable(now.Tables()), "?") << where << "the new table's name";
      ASSERT_GE(d.size(), size_t(kTableDescriptorHeadSize)) << where << "the new table's descriptor";
      const int16_t fields = FieldCountOf(d);
      EXPECT_TRUE(fields == 0 || (fields == 1 && TypeOf(d, 1) == kFieldLong)) << where << "the new table holds "
                                                                              << fields << " fields";
    }
  }

  // Every record read through its table's present descriptor: each field as it was saved, or empty
  // when the record was saved before the field was made; every save answered is there.
  void CheckRecords(int round) {
    const std::string where = "round " + std::to_string(round) + ": ";
    std::set<int32_t> seen;
    int wrong = 0;
    for (int16_t t = 1; t <= now.Tables() && wrong < 5; ++t) {
      const std::vector<uint8_t>& d = now.descriptors[size_t(t - 1)];
      TbHandle h = TbNewHandle(int32_t(d.size()));
      ASSERT_NE(h, nullptr);
      std::memcpy(*h, d.data(), d.size());
      const int16_t fields = FieldCountOf(d);
      for (size_t r = 0; r < now.records[size_t(t - 1)].size() && wrong < 5; ++r) {
        const std::vector<uint8_t>& packed = now.records[size_t(t - 1)][r];
        const std::string which = where + "table " + std::to_string(t) + " record " + std::to_string(r);
        const int16_t count = WordOf(packed, 2);
        if (count > fields) {
          ADD_FAILURE() << which << " holds " << count << " fields, its table " << fields;
          ++wrong;
          continue;
        }
        TbHandle b = UnpackRecordBuffer(h, packed.data(), int32_t(packed.size()));
        if (!b) {
          ADD_FAILURE() << which << " does not read";
          ++wrong;
          continue;
        }
        LangValue key;
        EXPECT_TRUE(GetBufferField(h, b, 1, &key));
        const int32_t k = key.longValue;
        EXPECT_TRUE(seen.insert(k).second) << which << ": key " << k << " twice";
        // The save in flight when the server was killed may have been kept: it is the round's.
        if (!saved.count(k) && k / 1000 == round + 1 && t == roundTable) saved[k] = {t, roundFields};
        if (!saved.count(k) || saved[k].table != t) {
          ADD_FAILURE() << which << ": key " << k << " was not saved in that table";
          ++wrong;
          DisposeRecordBuffer(h, b);
          continue;
        }
        const int32_t savedFields = saved[k].fields;
        for (int16_t f = 2; f <= fields; ++f) {
          LangValue v;
          ASSERT_TRUE(GetBufferField(h, b, f, &v)) << which << " field " << f;
          std::string text;
          const uint8_t* bytes = nullptr;
          int32_t length = 0;
          if (LangValueText(v, &bytes, &length) && length > 0) text.assign(reinterpret_cast<const char*>(bytes), size_t(length));
          const uint8_t type = TypeOf(d, f);
          const std::string expected = f > savedFields ? "" : type == kFieldText ? NameOf(k) : AlphaOf(k, f);
          if (text != expected) {
            ADD_FAILURE() << which << " field " << f << " holds \"" << text << "\", not \"" << expected << "\"";
            ++wrong;
          }
          DisposeValue(v);
        }
        DisposeRecordBuffer(h, b);
      }
      TbDisposeHandle(h);
    }
    for (const auto& [key, held] : saved) {
      if (!seen.count(key) && ++wrong < 5) ADD_FAILURE() << where << "the record of key " << key << " was lost";
    }
    for (const auto& [key, record] : now.found) {
      if (record < 0 || size_t(record) >= now.records[0].size() || WordOf(now.records[0][size_t(record)], 4) !=
                                                                          int16_t(key & 0xFFFF)) {
        if (++wrong < 5) ADD_FAILURE() << where << "the key's index finds key " << key << " at " << record;
      }
    }
  }

  void Run() {
    StartServer();
    {
      // The journal on, so that the records answered survive the kills, and records of the first form.
      const pid_t first = ForkEndingWithTest();
      if (first == 0) {
        Designer designer(port);
        const std::string name = "Base.Q9L";
        const uint8_t length = uint8_t(name.size());
        if (!designer.Open() || designer.Send(kRequestChangeJournal, Fields().Put(&length, 1).Bytes(name)).status != 0)
          _exit(10);
        std::vector<uint8_t> d = designer.Resource(kStructureDescriptorType, designer.DescriptorId(
                                                                             designer.Resource(kStructureHeadType, 0), 1));
        for (int32_t key = 1; key <= 5; ++key) {
          const std::vector<uint8_t> packed = PackedFor(d, key);
          if (designer.Send(kRequestSaveNewRecord, Fields().W(kItems).Put(packed.data(), packed.size())).status != 0)
            _exit(11);
        }
        _exit(0);
      }
      int status = 0;
      waitpid(first, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the journal and the first records: " << status;
      for (int32_t key = 1; key <= 5; ++key) saved[key] = {kItems, 2};
    }
    ASSERT_TRUE(Read(&now)) << "the server was not read";
    std::map<int, int> changedRounds;
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
      const Kind kind = Kind(round % kKinds);
      const Served was = now;
      std::vector<uint8_t> changed;
      int16_t field = 0;
      changeStatus = 1;
      roundTable = kItems;
      // The kill comes after another step each time, after a pause that differs too.
      RunAndKill(kind, round, round % 3, (round * 397) % 3000, &changed, &field);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(LaunchServer()) << "round " << round << ": the server did not serve again:\n" << output;
      ASSERT_TRUE(Read(&now)) << "round " << round << ": the server was not read";
      CheckStructure(kind, round, was, changed, field);
      CheckRecords(round);
      if (kind == kRetypeField && changeStatus != 1) {
        EXPECT_NE(changeStatus, 0) << "round " << round << ": a table holding records keeps its field's type";
      }
      if (now.descriptors != was.descriptors || now.Tables() != was.Tables()) ++changedRounds[kind];
    }
    // Not every kill came before its change.
    EXPECT_GT(changedRounds[kAddField] + changedRounds[kRenameField] + changedRounds[kAddTable], 0);
  }

  Served now;
  struct Saved {
    int16_t table;
    int32_t fields;  // the record's fields when it was saved
  };
  std::map<int32_t, Saved> saved;    // every key whose save was answered
  int32_t roundFields = 0;           // the fields of the round's records
  int32_t changeStatus = 1;          // the change's answer, 1 when none came
  int16_t roundTable = kItems;       // the table the round's records go to
};

TEST_F(StructureChangeFailures, EachTableIsAsItWasOrAsTheChangeMadeItAndEveryRecordReadsAfterTwentyKills) { Run(); }

// In the server's process: every write fails, as on a full disk, while the flag's file exists.
std::string gFullDiskFlag;
int32_t FullDisk(int64_t, int32_t count, void*) { return access(gFullDiskFlag.c_str(), F_OK) == 0 ? 0 : count; }
void InstallFullDisk() { TbSetWriteFault(FullDisk, nullptr); }

TEST_F(StructureChangeFailures, ANewFieldTheStructureFileCannotTakeIsRefusedAndTheTableKeepsItsForm) {
  gFullDiskFlag = folder / "full";
  inServer = InstallFullDisk;
  StartServer();
  ASSERT_TRUE(Read(&now));
  const std::vector<uint8_t> before = now.descriptors[0];
  int16_t field = 0;
  const std::vector<uint8_t> added = Changed(kAddField, 0, &field);
  ASSERT_EQ(field, 3);
  const pid_t child = ForkEndingWithTest();
  if (child == 0) {
    Designer designer(port);
    if (!designer.Open()) _exit(10);
    const int16_t id = designer.DescriptorId(designer.Resource(kStructureHeadType, 0), kItems);
    std::ofstream(gFullDiskFlag).put('x');
    const int16_t refused = designer.Change(id, added);
    std::filesystem::remove(gFullDiskFlag);
    if (refused == 0) _exit(11);
    if (designer.Resource(kStructureDescriptorType, id) != before) _exit(12);
    // A record saved now is of the form the table kept.
    const std::vector<uint8_t> packed = PackedFor(before, 77);
    if (designer.Send(kRequestSaveNewRecord, Fields().W(kItems).Put(packed.data(), packed.size())).status != 0) _exit(13);
    if (designer.Change(id, added) != 0) _exit(14);
    if (designer.Resource(kStructureDescriptorType, id) != added) _exit(15);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  // 11 taken on a full disk, 12 the table's form not taken back, 13 no record of it saved, 14 refused
  // with room again, 15 not taken then.
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the server:\n" << output;
  StopServer();
  ASSERT_TRUE(LaunchServer()) << output;
  ASSERT_TRUE(Read(&now));
  EXPECT_EQ(now.descriptors[0], added) << "the new field taken once there was room is on disk";
}

}  // namespace

// The journal across kills of the server: a database whose data file names its journal is served by
// a real server (a process of its own, on the server program's road to an open database) while
// several clients create, change and delete records; the server is killed (SIGKILL) at a random
// moment, started again (its opening replays the journal) and asked for every record and for every
// key through the index: each must be as the clients were last told, the one operation a client
// had in flight in either state.
#include <map>
#include <optional>
#include <random>

#include "server/shell/tests/ShellServerFixture.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int16_t kKeyField = 1;
constexpr int kClients = 4;

// What a client tells the test: an operation it is about to send, then its answer.
struct Report {
  int32_t client;
  int32_t kind;     // 1 create, 2 change, 3 delete
  int32_t phase;    // 0 sent, 1 answered
  int32_t record;   // the record changed or deleted; the created one once answered
  int32_t key;
  int32_t status;
};
static_assert(sizeof(Report) <= PIPE_BUF);

enum : int32_t { kCreate = 1, kChange = 2, kDelete = 3 };

std::string NameOf(int32_t key) { return "item " + std::to_string(key); }

// The packed record: the version, two fields, the key, then the name's length and characters.
std::vector<uint8_t> Packed(int32_t key) {
  Fields f;
  f.W(1).W(2).L(key).L(int32_t(NameOf(key).size())).Bytes(NameOf(key));
  return f.bytes;
}

Fields Put(Fields f, const std::vector<uint8_t>& bytes) { return f.Put(bytes.data(), bytes.size()); }

// One client's work until its connection is lost: mostly new records, some changed (a new key) and
// some deleted, each reported before it is sent and once it is answered.
// Keys are unique over the whole test: the client, the round, the operation.
[[noreturn]] void ClientWork(int32_t client, int32_t round, uint16_t port, int reports, uint32_t seed) {
  ShellServerConnection server(port);
  if (!server.open) _exit(0);  // the server was killed before this client reached it
  std::mt19937 random(seed);
  std::vector<int32_t> mine;
  for (int32_t i = 0;; ++i) {
    const int32_t key = (client + 1) * 100000000 + round * 1000000 + i;
    Report report{client, kCreate, 0, -1, key, 0};
    const uint32_t pick = random() % 10;
    if (!mine.empty() && pick < 2) report.kind = kChange;
    if (!mine.empty() && pick == 2) report.kind = kDelete;
    size_t at = mine.empty() ? 0 : random() % mine.size();
    if (report.kind != kCreate) report.record = mine[at];
    if (write(reports, &report, sizeof report) != sizeof report) _exit(11);
    Reply reply;
    if (report.kind == kCreate) {
      reply = server.Send(kRequestSaveNewRecord, Put(Fields().W(kTable), Packed(key)));
      if (reply.status == 0) report.record = reply.Long();
    } else if (report.kind == kChange) {
      reply = server.Send(kRequestSaveRecord, Put(Fields().W(kTable).L(report.record), Packed(key)));
    } else {
      reply = server.Send(kRequestDeleteRecord, Fields().L(report.record).W(kTable));
    }
    if (server.Lost()) _exit(0);
    report.phase = 1;
    report.status = reply.status;
    if (write(reports, &report, sizeof report) != sizeof report) _exit(11);
    if (reply.status != 0) continue;
    if (report.kind == kCreate) mine.push_back(report.record);
    if (report.kind == kDelete) mine.erase(mine.begin() + long(at));
  }
}

class JournalKill : public ShellServerFixture {
 protected:
  void SetUp() override {
    ShellServerFixture::SetUp();
    MakeItemsDatabase();
  }

  // The clients' reports taken into the model: what each was told, and what each has in flight.
  // Reports of different clients reach the pipe in any order, not the server's: a number that one
  // client's deletion freed may be reported as another's new record before the deletion is, so a
  // deletion takes the record out only while the model still has it as the deleting client's.
  void Take(const Report& r) {
    if (r.phase == 0) {
      inFlight[r.client] = r;
      return;
    }
    inFlight.erase(r.client);
    if (r.status != 0) return;
    if (r.kind == kDelete) {
      Forget(r.record, r.client);
    } else {
      records[r.record] = {r.key, r.client};
    }
  }
  void Forget(int32_t record, int32_t client) {
    const auto found = records.find(record);
    if (found != records.end() && found->second.client == client) records.erase(found);
  }

  // Clients at work until `answers` of their operations were answered, then the server killed;
  // every report written before the kill is read.
  void RunAndKill(int32_t round, uint32_t seed, int answers) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    std::vector<pid_t> clients;
    for (int c = 0; c < kClients; ++c) {
      const pid_t pid = fork();
      if (pid == 0) {
        close(reports[0]);
        ClientWork(c, round, port, reports[1], seed * 31 + uint32_t(c));
      }
      clients.push_back(pid);
    }
    close(reports[1]);
    int answered = 0;
    Report r{};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (answered < answers && std::chrono::steady_clock::now() < end) {
      pollfd p{reports[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      if (read(reports[0], &r, sizeof r) != sizeof r) break;
      Take(r);
      answered += r.phase == 1;
    }
    EXPECT_GE(answered, answers) << "the clients were answered";
    StopServer();
    while (read(reports[0], &r, sizeof r) == sizeof r) Take(r);
    close(reports[0]);
    for (pid_t pid : clients) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a client ended with " << status << "; the server:\n"
                                                                  << output;
    }
  }

  // What the server serves, asked by a client in a process of its own: for each record the key it
  // holds (-1 none, -2 contents that are no record of the clients), for each key the record its
  // index finds, and the table's record count; false when the client could not ask.
  struct Served {
    std::map<int32_t, int32_t> held, found;
    int32_t count = -1;
  };
  bool Ask(const std::vector<int32_t>& numbers, const std::vector<int32_t>& keys, Served* served) {
    int answers[2];
    if (pipe(answers) != 0) return false;
    const pid_t asker = fork();
    if (asker == 0) {
      close(answers[0]);
      ShellServerConnection checker(port);
      if (!checker.open) _exit(checker.failed == kConnectionFailed ? 12 : 10);
      std::vector<int32_t> out;
      for (int32_t record : numbers) {
        const std::optional<std::vector<uint8_t>> now = checker.Load(kTable, record);
        int32_t key = -1;
        if (now) {
          key = now->size() >= 8 ? int32_t(uint32_t((*now)[4]) | uint32_t((*now)[5]) << 8 |
                                           uint32_t((*now)[6]) << 16 | uint32_t((*now)[7]) << 24)
                                 : -2;
          if (key != -2 && *now != Packed(key)) key = -2;
        }
        out.insert(out.end(), {record, key});
      }
      for (int32_t key : keys) out.insert(out.end(), {key, checker.FindKey(kTable, kKeyField, key)});
      out.push_back(checker.Count(kTable));
      const size_t bytes = out.size() * sizeof(int32_t);
      _exit(write(answers[1], out.data(), bytes) == ssize_t(bytes) ? 0 : 11);
    }
    close(answers[1]);
    std::vector<int32_t> in((numbers.size() + keys.size()) * 2 + 1);
    size_t got = 0;
    const size_t want = in.size() * sizeof(int32_t);
    for (ssize_t n; got < want && (n = read(answers[0], reinterpret_cast<char*>(in.data()) + got, want - got)) > 0;)
      got += size_t(n);
    close(answers[0]);
    int status = 0;
    waitpid(asker, &status, 0);
    if (got != want || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      ADD_FAILURE() << "the asking client ended with " << status << " (12: the connection broke, 10: no session)";
      return false;
    }
    size_t at = 0;
    for (size_t i = 0; i < numbers.size(); ++i, at += 2) served->held[in[at]] = in[at + 1];
    for (size_t i = 0; i < keys.size(); ++i, at += 2) served->found[in[at]] = in[at + 1];
    served->count = in[at];
    return true;
  }

  // The restarted server against the model; the operations in flight are settled by what it serves.
  void Check(int round) {
    std::vector<int32_t> numbers, keys;
    for (const auto& [record, held] : records) {
      numbers.push_back(record);
      keys.push_back(held.key);
    }
    for (const auto& [client, r] : inFlight) {
      if (r.kind == kCreate) keys.push_back(r.key);
      else numbers.push_back(r.record);
    }
    Served first;
    ASSERT_TRUE(Ask(numbers, keys, &first)) << "round " << round << ": the server was not asked";
    // The pending creations found through the index are read back too.
    std::vector<int32_t> created;
    for (const auto& [client, r] : inFlight)
      if (r.kind == kCreate && first.found[r.key] >= 0) created.push_back(first.found[r.key]);
    Served second;
    ASSERT_TRUE(Ask(created, {}, &second)) << "round " << round << ": the server was not asked";
    for (const auto& [client, r] : inFlight) {
      if (r.kind == kCreate) {
        const int32_t at = first.found[r.key];
        if (at >= 0 && second.held[at] == r.key) records[at] = {r.key, client};
      } else if (r.kind == kDelete) {
        // Done when the record no longer holds the client's key: gone, or its number taken again
        // by another client's new record (damaged contents stay to be reported).
        const auto mine = records.find(r.record);
        const int32_t now = first.held[r.record];
        if (mine != records.end() && mine->second.client == client && now != -2 && now != mine->second.key)
          Forget(r.record, client);
      } else if (first.held[r.record] == r.key) {
        records[r.record] = {r.key, client};
      }
    }
    inFlight.clear();
    int wrong = 0;
    for (const auto& [record, expected] : records) {
      const int32_t key = expected.key;
      const bool settled = second.held.count(record) != 0;
      const int32_t held = settled ? second.held[record] : first.held[record];
      if (held != key) {
        ADD_FAILURE() << "round " << round << ": record " << record << " should hold key " << key << " but "
                      << (held == -1 ? "is not there" : "holds " + std::to_string(held));
        if (++wrong > 5) return;
        continue;
      }
      if (first.found.count(key) && first.found[key] != record) {
        ADD_FAILURE() << "round " << round << ": the index finds key " << key << " at " << first.found[key]
                      << ", not at " << record;
        if (++wrong > 5) return;
      }
    }
    EXPECT_EQ(first.count, int32_t(records.size())) << "round " << round << ": no other record is there";
  }

  // The first run turns the journal on and indexes the key, as a Designer would from a client.
  void TurnJournalOnAndIndexTheKey() {
    StartServer();
    const pid_t designer = fork();
    if (designer == 0) {
      ShellServerConnection connection(port);
      const std::string name = "Base.Q9L";
      const uint8_t length = uint8_t(name.size());
      Fields journal;
      journal.Put(&length, 1).Bytes(name);
      if (!connection.open) _exit(10);
      if (connection.Send(kRequestChangeJournal, journal).status != 0) _exit(11);
      if (connection.Send(kRequestBuildFieldIndex, Fields().W(kTable).W(kKeyField).W(0).W(0)).status != 0) _exit(12);
      _exit(0);
    }
    int status = 0;
    waitpid(designer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the journal on and the index made (10 no session, 11 the journal, 12 the index): " << status;
  }

  // Each round's server is started over the journal the last one left, checked, then given the
  // clients' work and killed.
  void Run(int kills) {
    TurnJournalOnAndIndexTheKey();
    std::mt19937 random(20240611);
    for (int round = 0; round < kills && !HasFailure(); ++round) {
      RunAndKill(round, random(), 1 + int(random() % 120));
      StartServer();
      Check(round);
    }
    EXPECT_GT(records.size(), size_t(kills)) << "the clients kept records";
  }

  struct Held {
    int32_t key;
    int32_t client;  // the client that made it, the only one that changes or deletes it
  };
  std::map<int32_t, Held> records;     // record number -> its key, as the clients were told
  std::map<int32_t, Report> inFlight;  // by client
};

TEST_F(JournalKill, EverySaveAnsweredSurvivesFortyKillsOfTheServer) { Run(40); }

}  // namespace

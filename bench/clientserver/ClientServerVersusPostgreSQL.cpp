// ClientServerVersusPostgreSQL: round trips of a client to its server over loopback, beside
// PostgreSQL's in the same run: 10^4 records of four fields made on the server, then each client
// loads 10^4 of them by record number, one request each, and runs 10^3 queries that find 100 records
// each (a range of the long field, no index on either side: ours answers the query, then the client
// fetches the selection's record numbers in its pages of 64; PostgreSQL's prepared SELECT answers the
// ids), from one client and from 16 at once. The server is a real one (its own process, listener
// and one language process per client, the record cache it takes from its default settings); PostgreSQL
// is a temporary cluster made with initdb and started with pg_ctl on a free port, read by primary
// key with a prepared SELECT through libpq over TCP. The ratios are PostgreSQL's time over ours:
// above 1 ours is faster. The connection rate: 250 clients connect at once, four times, and each
// is timed until its greeting (ours: the 2-byte greeting; PostgreSQL's: the connection ready for
// queries through libpq's non-blocking start). With 16 clients the server's processor clock is read
// beside the wall time: its main thread's time per request, and that of all its threads (those
// that send its answers too). The machine's load is printed with the
// figures. With "ours" as its argument only our side runs, and with "ours load", "ours query" or
// "ours connect" only that part of it (for profiling).
#include <libpq-fe.h>
#include <time.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "bench/clientserver/BenchPorts.h"
#include "app/connection/ConnectionHooks.h"
#include "app/connection/ServerRequestSender.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DataFile.h"
#include "server/records/QueryCriteria.h"
#include "server/index/CacheAllocation.h"
#include "server/requests/ClientConnections.h"
#include "server/requests/ServerRequestHandlers.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/VEngine.h"

namespace {

constexpr int32_t kRecords = 10000;
constexpr int32_t kLoadsPerClient = 10000;
constexpr int kManyClients = 16;
constexpr int32_t kQueriesPerClient = 1000;
constexpr int32_t kRecordsPerQuery = 100;
constexpr int kConnectsAtOnce = 250;
constexpr int kConnectRounds = 4;
const char* const kPostgresBin = "/usr/lib/postgresql/15/bin";

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The record's packed contents, as the record form packs them: the version and field count, the
// fixed part (a long, a real of 10 bytes, the alphanumeric field's length, a date), then the
// alphanumeric field's 20 characters.
std::vector<uint8_t> Contents(int32_t i) {
  std::vector<uint8_t> b(4 + 4 + 10 + 2 + 6 + 20, 0);
  const int16_t head[2] = {1, 4};
  const double real = i * 1.25 + 0.5;
  const int16_t length = 20;
  const int16_t date[3] = {int16_t(1 + i % 28), int16_t(1 + i % 12), int16_t(1990 + i % 30)};
  std::memcpy(b.data(), head, 4);
  std::memcpy(b.data() + 4, &i, 4);
  std::memcpy(b.data() + 8, &real, 8);
  std::memcpy(b.data() + 18, &length, 2);
  std::memcpy(b.data() + 20, date, 6);
  char text[21];
  std::snprintf(text, sizeof text, "name %015d", i);
  std::memcpy(b.data() + 26, text, 20);
  return b;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " " + five;
}

// The processor time a process used so far, user and system, in seconds.
double ProcessorSeconds(pid_t pid) {
  clockid_t clock = 0;
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
  return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

// The processor time of a process's main thread (the one that runs its language processes and the
// database), from /proc in clock ticks, in seconds.
double MainThreadSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; fields >> field && i <= 15; ++i)
    if (i >= 14) ticks += std::stol(field);
  return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// Runs count clients at once, each in a process of its own; the wall time of all.
template <typename Body>
double RunClients(int count, Body body) {
  int start[2];
  if (pipe(start) != 0) return -1;
  std::vector<pid_t> children;
  for (int c = 0; c < count; ++c) {
    const pid_t pid = fork();
    if (pid == 0) {
      close(start[1]);
      char go;
      if (read(start[0], &go, 1) != 1) _exit(2);
      _exit(body(c) ? 0 : 1);
    }
    children.push_back(pid);
  }
  close(start[0]);
  usleep(200000);  // every client is connected and waits for the start
  const auto begin = Clock::now();
  for (int c = 0; c < count; ++c)
    if (write(start[1], "g", 1) != 1) return -1;
  int failed = 0;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const double wall = Seconds(begin);
  close(start[1]);
  if (failed) std::fprintf(stderr, "%d clients failed\n", failed);
  return wall;
}

// ---- ours

volatile uint8_t gStop = 0;
int gReady = -1;

void Published(bool published) {
  const char byte = published ? 'r' : 'x';
  if (write(gReady, &byte, 1) != 1) std::exit(1);
}

pid_t StartServer(const std::string& folder, uint16_t port) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGTERM, [](int) { gStop = 1; });
    SetStructureCounts({4});
    TbHandle fields = NewTableDescriptor(1, 4);
    const uint8_t types[4] = {kFieldLong, kFieldReal, kFieldAlpha, kFieldDate};
    for (int16_t f = 1; f <= 4; ++f) SetFieldType(fields, f, types[f - 1]);
    SetFieldWord(fields, 3, kFieldEntryAlphaLength, 20);
    SetTableDescriptor(1, fields);
    // The cache a server opening a database takes from its settings (the defaults here).
    if (!AllocateDatabaseCache()) _exit(3);
    TbFileSpec spec{};
    TbPathToFileSpec((folder + "/Bench.Q9D").c_str(), &spec);
    if (CreateNewDataFile(spec) != 0 || SynchronizeTablesWithStructure() != 0) _exit(3);
    InstallServerRequestHandlers();
    gReady = ready[1];
    ServeDatabaseOnPort(port, &gStop, Published);
    CloseDataFile();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  if (read(ready[0], &byte, 1) != 1 || byte != 'r') return -1;
  close(ready[0]);
  return pid;
}

bool Session(ServerConnection& c, const std::string& address) {
  if (OpenServerConnection(address.c_str(), &c) != 0) return false;
  uint8_t block[kSessionBlockBytes] = {};
  block[kSessionUserName] = 5;
  std::memcpy(block + kSessionUserName + 1, "bench", 5);
  TbHandle h = SendServerRequestOn(c, kRequestSessionUser, block, kSessionBlockBytes, 0, 0);
  if (h) TbDisposeHandle(h);
  return LastRequestError() == 0;
}

bool FillOurs(const std::string& address) {
  ServerConnection c;
  if (!Session(c, address)) return false;
  for (int32_t i = 0; i < kRecords; ++i) {
    std::vector<uint8_t> data(2);
    const int16_t table = 1;
    std::memcpy(data.data(), &table, 2);
    const std::vector<uint8_t> contents = Contents(i);
    data.insert(data.end(), contents.begin(), contents.end());
    TbHandle h = SendServerRequestOn(c, kRequestSaveNewRecord, data.data(), int32_t(data.size()), 0, 0);
    if (!h) return false;
    TbDisposeHandle(h);
  }
  CloseServerConnection(c);
  return true;
}

// Loads by record number, read-only (no lock taken), each checked.
bool LoadOurs(const std::string& address, int seed) {
  ServerConnection c;
  if (!Session(c, address)) return false;
  std::mt19937 pick(static_cast<uint32_t>(seed));
  for (int32_t i = 0; i < kLoadsPerClient; ++i) {
    const int32_t record = int32_t(pick() % kRecords);
    uint8_t data[8];
    const int16_t table = 1, readOnly = 1;
    std::memcpy(data, &table, 2);
    std::memcpy(data + 2, &record, 4);
    std::memcpy(data + 6, &readOnly, 2);
    TbHandle h = SendServerRequestOn(c, kRequestLoadRecord, data, 8, 0, 0);
    if (!h) return false;
    int32_t number = -1;
    if (TbGetHandleSize(h) >= 14) std::memcpy(&number, *h + 14, 4);
    TbDisposeHandle(h);
    if (number != record) return false;
  }
  CloseServerConnection(c);
  return true;
}

// The query of the records whose long field lies in [from, from + 100): table, two lines, their
// companions.
std::vector<uint8_t> RangeQuery(int32_t from) {
  std::vector<uint8_t> data(4 + 2 * (kQueryLineBytes + kQueryCompanionBytes), 0);
  const int16_t head[2] = {1, 2};
  std::memcpy(data.data(), head, 4);
  for (int i = 0; i < 2; ++i) {
    CriterionLine line;
    line.field = 1;
    line.table = 1;
    line.op = i == 0 ? kQueryGreaterOrEqual : kQueryLess;
    line.conjunction = i == 0 ? kConjunctionNone : kConjunctionAnd;
    line.kind = kFieldLong;
    line.value.tag = kLangLong;
    line.value.longValue = i == 0 ? from : from + kRecordsPerQuery;
    EncodeCriterionLine(line, data.data() + 4 + i * kQueryLineBytes,
                        data.data() + 4 + 2 * kQueryLineBytes + i * kQueryCompanionBytes);
  }
  return data;
}

// Each query checked: 100 found, and the record numbers of its selection fetched and checked.
bool QueryOurs(const std::string& address, int seed) {
  ServerConnection c;
  if (!Session(c, address)) return false;
  std::mt19937 pick(static_cast<uint32_t>(seed));
  for (int32_t q = 0; q < kQueriesPerClient; ++q) {
    const int32_t from = int32_t(pick() % (kRecords - kRecordsPerQuery));
    const std::vector<uint8_t> query = RangeQuery(from);
    TbHandle h = SendServerRequestOn(c, kRequestQuery, query.data(), int32_t(query.size()), 0, 0);
    if (!h) return false;
    int32_t found = -1;
    if (TbGetHandleSize(h) >= 4) std::memcpy(&found, *h, 4);
    TbDisposeHandle(h);
    if (found != kRecordsPerQuery) return false;
    int32_t seen = 0;
    for (int32_t first = 0; first < found; first += kSelectionPageRecords) {
      uint8_t page[6];
      const int16_t table = 1;
      std::memcpy(page, &table, 2);
      std::memcpy(page + 2, &first, 4);
      TbHandle numbers = SendServerRequestOn(c, kRequestSelectionPage, page, 6, 0, 0);
      if (!numbers) return false;
      const int32_t n = TbGetHandleSize(numbers) / 4;
      for (int32_t i = 0; i < n; ++i) {
        int32_t record;
        std::memcpy(&record, *numbers + i * 4, 4);
        seen += record >= from && record < from + kRecordsPerQuery;
      }
      TbDisposeHandle(numbers);
    }
    if (seen != kRecordsPerQuery) return false;
  }
  CloseServerConnection(c);
  return true;
}

// Rounds of kConnectsAtOnce connections begun at once; the time from each round's first connect to
// its last greeting, summed; negative when a connection was not greeted.
double GreetOurs(uint16_t port) {
  double total = 0;
  for (int round = 0; round < kConnectRounds; ++round) {
    std::vector<pollfd> peers;
    const auto begin = Clock::now();
    for (int i = 0; i < kConnectsAtOnce; ++i) {
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(port);
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (fd < 0 || (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) return -1;
      peers.push_back({fd, POLLIN, 0});
    }
    int greeted = 0;
    bool right = true;
    while (greeted < kConnectsAtOnce && right) {
      if (poll(peers.data(), nfds_t(peers.size()), 30000) <= 0) right = false;
      for (pollfd& p : peers) {
        if (p.fd < 0 || p.revents == 0) continue;
        int16_t status = 0;
        right = right && recv(p.fd, &status, 2, MSG_WAITALL) == 2 && status == kGreetingAccepted;
        close(p.fd);
        p.fd = -1;  // poll skips it from now on
        ++greeted;
      }
    }
    total += Seconds(begin);
    for (const pollfd& p : peers)
      if (p.fd >= 0) close(p.fd);
    if (!right) return -1;
  }
  return total;
}

// ---- PostgreSQL's

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string AsPostgres(const std::string& command) {
  return geteuid() == 0 ? "runuser -u postgres -- " + command : command;
}

struct Cluster {
  std::string folder;
  uint16_t port = 0;
  bool started = false;

  bool Start() {
    // The cluster's user must reach its folder through ours.
    if (geteuid() == 0 && !Run("chmod 755 " + std::filesystem::path(folder).parent_path().string() +
                               " && chown postgres " + folder))
      return false;
    const std::string bin = kPostgresBin;
    if (!Run(AsPostgres(bin + "/initdb -A trust -U bench -D " + folder + "/data >/dev/null 2>&1"))) return false;
    port = FreePort();
    const std::string options = "-p " + std::to_string(port) + " -k " + folder +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c shared_buffers=128MB" +
                                " -c max_connections=" + std::to_string(kConnectsAtOnce + 50);
    started = Run(AsPostgres(bin + "/pg_ctl -w -D " + folder + "/data -l " + folder + "/log -o \"" + options +
                             "\" start >/dev/null 2>&1"));
    return started;
  }
  ~Cluster() {
    if (started) Run(AsPostgres(std::string(kPostgresBin) + "/pg_ctl -w -m fast -D " + folder + "/data stop >/dev/null 2>&1"));
  }
  std::string Conninfo() const { return "host=127.0.0.1 port=" + std::to_string(port) + " user=bench dbname=postgres"; }
};

bool FillPostgres(const Cluster& cluster) {
  PGconn* c = PQconnectdb(cluster.Conninfo().c_str());
  if (PQstatus(c) != CONNECTION_OK) return false;
  auto ok = [&](PGresult* r) {
    const bool good = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!good) std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(c));
    PQclear(r);
    return good;
  };
  if (!ok(PQexec(c, "CREATE TABLE t (id integer PRIMARY KEY, n integer, r double precision, s text, d date)")))
    return false;
  if (!ok(PQexec(c, "BEGIN"))) return false;
  for (int32_t i = 0; i < kRecords; ++i) {
    char sql[256];
    std::snprintf(sql, sizeof sql, "INSERT INTO t VALUES (%d, %d, %f, 'name %015d', '%04d-%02d-%02d')", i, i,
                  i * 1.25 + 0.5, i, 1990 + i % 30, 1 + i % 12, 1 + i % 28);
    if (!ok(PQexec(c, sql))) return false;
  }
  const bool done = ok(PQexec(c, "COMMIT")) && ok(PQexec(c, "VACUUM ANALYZE t"));
  PQfinish(c);
  return done;
}

bool LoadPostgres(const Cluster& cluster, int seed) {
  PGconn* c = PQconnectdb(cluster.Conninfo().c_str());
  if (PQstatus(c) != CONNECTION_OK) return false;
  PGresult* prepared = PQprepare(c, "one", "SELECT id, n, r, s, d FROM t WHERE id = $1", 1, nullptr);
  const bool ready = PQresultStatus(prepared) == PGRES_COMMAND_OK;
  PQclear(prepared);
  if (!ready) return false;
  std::mt19937 pick(static_cast<uint32_t>(seed));
  bool right = true;
  for (int32_t i = 0; i < kLoadsPerClient && right; ++i) {
    const std::string id = std::to_string(int32_t(pick() % kRecords));
    const char* values[1] = {id.c_str()};
    PGresult* r = PQexecPrepared(c, "one", 1, values, nullptr, nullptr, 0);
    right = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && id == PQgetvalue(r, 0, 0);
    PQclear(r);
  }
  PQfinish(c);
  return right;
}

bool QueryPostgres(const Cluster& cluster, int seed) {
  PGconn* c = PQconnectdb(cluster.Conninfo().c_str());
  if (PQstatus(c) != CONNECTION_OK) return false;
  PGresult* prepared = PQprepare(c, "range", "SELECT id FROM t WHERE n >= $1 AND n < $1 + 100", 1, nullptr);
  const bool ready = PQresultStatus(prepared) == PGRES_COMMAND_OK;
  PQclear(prepared);
  if (!ready) return false;
  std::mt19937 pick(static_cast<uint32_t>(seed));
  bool right = true;
  for (int32_t q = 0; q < kQueriesPerClient && right; ++q) {
    const std::string from = std::to_string(int32_t(pick() % (kRecords - kRecordsPerQuery)));
    const char* values[1] = {from.c_str()};
    PGresult* r = PQexecPrepared(c, "range", 1, values, nullptr, nullptr, 0);
    right = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == kRecordsPerQuery;
    PQclear(r);
  }
  PQfinish(c);
  return right;
}

// The same rounds through libpq: each connection begun without waiting and driven by its poll
// until it is ready for queries.
double ConnectPostgres(const Cluster& cluster) {
  double total = 0;
  for (int round = 0; round < kConnectRounds; ++round) {
    std::vector<PGconn*> connections;
    std::vector<PostgresPollingStatusType> state(kConnectsAtOnce, PGRES_POLLING_WRITING);
    const auto begin = Clock::now();
    for (int i = 0; i < kConnectsAtOnce; ++i) {
      connections.push_back(PQconnectStart(cluster.Conninfo().c_str()));
      if (!connections.back() || PQstatus(connections.back()) == CONNECTION_BAD) return -1;
    }
    int ready = 0;
    bool right = true;
    while (ready < kConnectsAtOnce && right) {
      std::vector<pollfd> look;
      std::vector<int> which;
      for (int i = 0; i < kConnectsAtOnce; ++i) {
        if (state[size_t(i)] == PGRES_POLLING_OK) continue;
        look.push_back({PQsocket(connections[size_t(i)]),
                        short(state[size_t(i)] == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0});
        which.push_back(i);
      }
      if (poll(look.data(), nfds_t(look.size()), 30000) <= 0) right = false;
      for (size_t k = 0; k < look.size() && right; ++k) {
        if (look[k].revents == 0) continue;
        PostgresPollingStatusType& s = state[size_t(which[k])];
        s = PQconnectPoll(connections[size_t(which[k])]);
        if (s == PGRES_POLLING_FAILED) {
          std::fprintf(stderr, "postgres: %s\n", PQerrorMessage(connections[size_t(which[k])]));
          right = false;
        }
        ready += s == PGRES_POLLING_OK;
      }
    }
    total += Seconds(begin);
    for (PGconn* c : connections) PQfinish(c);
    if (!right) return -1;
  }
  return total;
}

void StartToolboxForBench() {
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallConnectionHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
}

void Line(const char* what, int clients, double ours, double postgres, int32_t perClient = kLoadsPerClient) {
  const double trips = double(clients) * perClient;
  std::printf("%-40s %9.1f us %9.1f us %8.2f\n", what, ours / trips * 1e6, postgres / trips * 1e6, postgres / ours);
}

}  // namespace

int main(int argc, char** argv) {
  const bool oursOnly = argc > 1 && std::strcmp(argv[1], "ours") == 0;
  const bool loads = !oursOnly || argc < 3 || std::strcmp(argv[2], "load") == 0;
  const bool queries = !oursOnly || argc < 3 || std::strcmp(argv[2], "query") == 0;
  const bool connects = !oursOnly || argc < 3 || std::strcmp(argv[2], "connect") == 0;
  std::printf("load average at the start: %s\n", LoadAverage().c_str());
  StartToolboxForBench();
  char pattern[] = "/tmp/q9csbench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string folder = pattern;
  std::filesystem::create_directories(folder + "/ours");
  std::filesystem::create_directories(folder + "/postgres");
  const uint16_t port = FreePort();
  const pid_t server = StartServer(folder + "/ours", port);
  if (server <= 0) {
    std::fprintf(stderr, "our server did not start\n");
    return 1;
  }
  const std::string address = "127.0.0.1," + std::to_string(port);
  if (!FillOurs(address)) {
    std::fprintf(stderr, "our records were not made\n");
    return 1;
  }
  const double oursOne = loads ? RunClients(1, [&](int c) { return LoadOurs(address, c + 1); }) : 0;
  const double processorBefore = ProcessorSeconds(server), mainBefore = MainThreadSeconds(server);
  const double oursMany = loads ? RunClients(kManyClients, [&](int c) { return LoadOurs(address, c + 1); }) : 0;
  const double oursManyProcessor = ProcessorSeconds(server) - processorBefore;
  const double oursManyMain = MainThreadSeconds(server) - mainBefore;
  const double oursGreet = connects ? GreetOurs(port) : 0;
  const double oursQueryOne = queries ? RunClients(1, [&](int c) { return QueryOurs(address, c + 1); }) : 0;
  const double queryProcessorBefore = ProcessorSeconds(server), queryMainBefore = MainThreadSeconds(server);
  const double oursQueryMany =
      queries ? RunClients(kManyClients, [&](int c) { return QueryOurs(address, c + 1); }) : 0;
  const double oursQueryManyProcessor = ProcessorSeconds(server) - queryProcessorBefore;
  const double oursQueryManyMain = MainThreadSeconds(server) - queryMainBefore;
  kill(server, SIGTERM);
  rusage used{};
  wait4(server, nullptr, 0, &used);
  if (oursOnly) {
    std::printf("ours: load 1 client %.1f us, 16 clients %.1f us; query 1 client %.1f us, 16 clients %.1f us\n",
                oursOne / kLoadsPerClient * 1e6, oursMany / (kManyClients * kLoadsPerClient) * 1e6,
                oursQueryOne / kQueriesPerClient * 1e6, oursQueryMany / (kManyClients * kQueriesPerClient) * 1e6);
    std::printf("ours: the server's main thread used %.1f us of processor a load and %.1f us a query with 16 "
                "clients\n",
                loads ? oursManyMain / (kManyClients * kLoadsPerClient) * 1e6 : 0.0,
                queries ? oursQueryManyMain / (kManyClients * kQueriesPerClient) * 1e6 : 0.0);
    // The server's processor time, the records' making included: steadier than the wall time on a
    // busy machine.
    if (connects) std::printf("ours: %.0f connections greeted a second\n", kConnectsAtOnce * kConnectRounds / oursGreet);
    std::printf("the server's processor time: %.2f s user, %.2f s system\n",
                double(used.ru_utime.tv_sec) + used.ru_utime.tv_usec * 1e-6,
                double(used.ru_stime.tv_sec) + used.ru_stime.tv_usec * 1e-6);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
  }

  Cluster cluster;
  cluster.folder = folder + "/postgres";
  if (!cluster.Start() || !FillPostgres(cluster)) {
    std::fprintf(stderr, "the PostgreSQL cluster could not be made\n");
    return 1;
  }
  const double pgOne = RunClients(1, [&](int c) { return LoadPostgres(cluster, c + 1); });
  const double pgMany = RunClients(kManyClients, [&](int c) { return LoadPostgres(cluster, c + 1); });
  const double pgQueryOne = RunClients(1, [&](int c) { return QueryPostgres(cluster, c + 1); });
  const double pgQueryMany = RunClients(kManyClients, [&](int c) { return QueryPostgres(cluster, c + 1); });
  const double pgConnect = ConnectPostgres(cluster);

  std::printf("%d records; %d loads by record number per client; time per round trip\n", kRecords, kLoadsPerClient);
  std::printf("%-40s %12s %12s %8s\n", "", "ours", "PostgreSQL", "ratio");
  Line("load one record, 1 client", 1, oursOne, pgOne);
  Line("load one record, 16 clients at once", kManyClients, oursMany, pgMany);
  std::printf("%d queries of %d records per client; time per query\n", kQueriesPerClient, kRecordsPerQuery);
  Line("query of 100 records, 1 client", 1, oursQueryOne, pgQueryOne, kQueriesPerClient);
  Line("query of 100 records, 16 clients at once", kManyClients, oursQueryMany, pgQueryMany, kQueriesPerClient);
  const int connections = kConnectsAtOnce * kConnectRounds;
  std::printf("%d rounds of %d connections begun at once; time per connection until greeted\n", kConnectRounds,
              kConnectsAtOnce);
  if (oursGreet > 0 && pgConnect > 0) Line("connect and be greeted", 1, oursGreet, pgConnect, connections);
  else std::fprintf(stderr, "a connection was not greeted (ours %.3f s, PostgreSQL's %.3f s)\n", oursGreet, pgConnect);
  std::printf("%-40s %9.0f /s %9.0f /s\n", "connections greeted a second", connections / oursGreet,
              connections / pgConnect);
  // One thread serves every client (its processor time per request is what 16 clients share); the
  // threads that send its answers beside it.
  const double requests = double(kManyClients) * kLoadsPerClient;
  std::printf("16 clients loading: the server's main thread used %.1f us of processor a request (%.0f%% of the "
              "wall time %.1f us a request), all its threads %.1f us\n",
              oursManyMain / requests * 1e6, oursManyMain / oursMany * 100, oursMany / requests * 1e6,
              oursManyProcessor / requests * 1e6);
  const double queryRequests = double(kManyClients) * kQueriesPerClient;
  std::printf("16 clients querying: the server's main thread used %.1f us of processor a query with its pages (%.0f%% "
              "of the wall time %.1f us a query), all its threads %.1f us\n",
              oursQueryManyMain / queryRequests * 1e6, oursQueryManyMain / oursQueryMany * 100,
              oursQueryMany / queryRequests * 1e6, oursQueryManyProcessor / queryRequests * 1e6);
  std::printf("load average at the end: %s\n", LoadAverage().c_str());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}

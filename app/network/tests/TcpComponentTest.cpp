// The built-in TCP/IP component through NetComponentCall: addresses, options, a connection made,
// bytes both ways, and the answers of what it cannot do.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/NetComponentCall.h"
#include "app/network/NetworkOptions.h"
#include "platform/host/HostWaitPoint.h"
#include "tests/RawPeer.h"

namespace {

// Exercises the built-in component over real loopback sockets, with the component as listener and
// as client, and checks result codes, bytes and wakes. Requests made by block go through Call,
// which names component 1. PublishSomewhere sets a port and then publishes on it; ConnectedPair
// builds on that to hand a test both ends of one connection. The tests play both sides on one
// thread, so a connection is made first and then polled for. A test that publishes calls Withdraw
// before it ends.
int32_t Call(NetParamBlock& b) { return NetComponentCall(&b, 1); }

TEST(TcpComponent, AddressesAreResolvedFromHostAndPort) {
  struct Case {
    const char* text;
    int32_t result;
    uint32_t host;
    uint16_t port;
  };
  const Case cases[] = {
      {"127.0.0.1,19813", 0, INADDR_LOOPBACK, 19813},
      {"127.0.0.1:8080", 0, INADDR_LOOPBACK, 8080},
      {"localhost", 0, INADDR_LOOPBACK, kDefaultServerPort},
      {" 10.0.0.5 , 42", 0, 0x0A000005, 42},
      {"", kAddressNotResolved, 0, 0},
      {",19813", kAddressNotResolved, 0, 0},
      {"127.0.0.1,0", kAddressNotResolved, 0, 0},
      {"127.0.0.1,70000", kAddressNotResolved, 0, 0},
      {"127.0.0.1,12ab", kAddressNotResolved, 0, 0},
      {"no-such-host.invalid,1", kAddressNotResolved, 0, 0},
  };
  for (const Case& c : cases) {
    NetAddress a;
    NetParamBlock b;
    b.operation = kNetResolveAddress;
    // The cast only satisfies the block's pointer type; the text is a literal, which must not be
    // written to.
    b.data = const_cast<char*>(c.text);
    b.data2 = &a;
    EXPECT_EQ(Call(b), c.result) << c.text;
    // The address is compared only after a success, so the zeros in the refused rows are fillers
    // and not expected values.
    if (c.result == 0) {
      EXPECT_EQ(a.host, c.host) << c.text;
      EXPECT_EQ(a.port, c.port) << c.text;
    }
  }
}

TEST(TcpComponent, OptionsAndOperationsItDoesNotKnowAreRefused) {
  struct Case {
    int16_t operation;
    TbTypeCode key;
    int32_t value;
    int32_t result;
  };
  // The release key is refused when set but answered with 0 under kNetResolveAddress, where these
  // rows give a key and no text. Port 0 has its own answer, -50, apart from that for an unknown
  // key.
  const Case cases[] = {
      {kNetSetOption, kNetOptionTimeOut, 5, 0},        {kNetSetOption, kNetOptionNoDelay, 1, 0},
      {kNetSetOption, kNetOptionReconnect, 1, 0},   {kNetSetOption, kNetOptionEncryption, 1, 0},
      {kNetSetOption, TbFourCC("zzzz"), 1, kUnknownOption}, {kNetSetOption, kNetOptionPort, 0, -50},
      {kNetSetOption, kNetOptionRelease, 1, kUnknownOption}, {kNetResolveAddress, kNetOptionRelease, 0, 0},
      {kNetResolveAddress, TbFourCC("zzzz"), 0, kUnknownOption}, {99, 0, 0, -1},
  };
  for (const Case& c : cases) {
    NetParamBlock b;
    b.operation = c.operation;
    b.optionKey = c.key;
    b.optionValue = c.value;
    EXPECT_EQ(Call(b), c.result) << "operation " << c.operation << " key " << std::hex << c.key;
  }
  // A new block already carries a valid marker, which is why the other calls never set it; here it
  // is cleared on purpose.
  NetParamBlock unmarked;
  unmarked.marker = 0;
  unmarked.operation = kNetSetOption;
  EXPECT_EQ(NetComponentCall(&unmarked, 1), -1) << "a block without its marker";
  NetParamBlock elsewhere;
  EXPECT_EQ(NetComponentCall(&elsewhere, 2), -1) << "a component that is not there";
  EXPECT_EQ(FindNetComponentByKind(kTcpComponentKind), 1);
  EXPECT_EQ(FindNetComponentByKind(3), 0);
  // The table's first row set the time-out to 5; a longer one is set before the test ends.
  NetParamBlock timeOut;
  timeOut.operation = kNetSetOption;
  timeOut.optionKey = kNetOptionTimeOut;
  timeOut.optionValue = 120;
  Call(timeOut);
}

// Publishes on a free port; the port.
uint16_t PublishSomewhere() {
  // The port option has to be set before each publish. A port that cannot be published on is
  // passed over for the next, up to 47199; 0 means that none of the 200 worked.
  for (uint16_t p = 47000; p < 47200; ++p) {
    NetParamBlock port;
    port.operation = kNetSetOption;
    port.optionKey = kNetOptionPort;
    port.optionValue = p;
    Call(port);
    NetParamBlock publish;
    publish.operation = kNetPublish;
    if (Call(publish) == 0) return p;
  }
  return 0;
}

// Publishes on a free port and connects to it: the client's and the server's connection.
void ConnectedPair(int32_t* client, int32_t* server) {
  const uint16_t chosen = PublishSomewhere();
  // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore start
  // with server at 0 and check it again themselves.
  ASSERT_NE(chosen, 0);
  int32_t words[2] = {};
  EXPECT_NE(PollServerConnection(words), 0) << "nobody is connecting";
  NetAddress where{INADDR_LOOPBACK, chosen};
  NetParamBlock open;
  open.operation = kNetOpenConnection;
  open.data = &where;
  ASSERT_EQ(Call(open), 0);
  *client = open.connection;
  // Polling does not wait, so it is repeated a millisecond apart, up to 1000 times, until it
  // answers 0 and the connection's number is in the first word.
  for (int i = 0; i < 1000 && PollServerConnection(words) != 0; ++i) usleep(1000);
  *server = words[0];
  ASSERT_GT(*server, 0);
}

void Withdraw() {
  NetParamBlock withdraw;
  withdraw.operation = kNetWithdraw;
  Call(withdraw);
}

// The two lists hold different kinds of number: descriptors of raw peers, closed by the system,
// and connection numbers, which only the component can close.
void CloseAll(const std::vector<int>& fds, const std::vector<int32_t>& connections) {
  for (int fd : fds) close(fd);
  for (int32_t c : connections) NetCloseConnection(1, c);
}

// The program's sleep ends when a client connects; every connection waiting is then taken without
// another wait; a connection left waiting does not end the next sleep again, and once nothing
// waits the next connection ends it again.
TEST(TcpComponent, AConnectionEndsTheProgramsSleepAndEveryOneWaitingIsTakenInARow) {
  // The long wait is only a bound, since a connection should cut it short; the short one is meant
  // to run out.
  constexpr uint64_t kLongWait = 10'000'000'000ull, kShortWait = 20'000'000ull;
  const uint16_t port = PublishSomewhere();
  ASSERT_NE(port, 0);
  EXPECT_EQ(HostWaitForDescriptors(kShortWait), 0) << "nobody is connecting";
  std::vector<int> peers;
  // A loopback connect completes once the kernel has queued it, before anyone accepts, so one
  // thread can line up all five.
  for (int i = 0; i < 5; ++i) peers.push_back(ConnectLoopback(port));
  ASSERT_EQ(std::count(peers.begin(), peers.end(), -1), 0);
  EXPECT_EQ(HostWaitForDescriptors(kLongWait), 1) << "the waiting connections end the sleep";
  EXPECT_EQ(HostWaitForDescriptors(kShortWait), 0) << "not taken yet, they do not end it again";
  // The bound is 6 and not 5 so that a further poll follows the fifth connection. That poll finds
  // nothing waiting, which is the state the next sleep has to start from.
  std::vector<int32_t> taken;
  int32_t words[2] = {};
  while (taken.size() < 6 && PollServerConnection(words) == 0) taken.push_back(words[0]);
  EXPECT_EQ(taken.size(), 5u) << "each one waiting, one after the other";
  peers.push_back(ConnectLoopback(port));
  EXPECT_EQ(HostWaitForDescriptors(kLongWait), 1) << "with nothing waiting, a new connection ends the sleep";
  CloseAll(peers, taken);
  Withdraw();
  EXPECT_EQ(HostWatchedDescriptorCount(), 0) << "a withdrawn port is not watched";
}

// Peers the address list turns away are closed on the spot and do not hide the admitted ones
// queued behind them.
TEST(TcpComponent, APeerTurnedAwayDoesNotHideTheOnesBehindIt) {
  // Entries of 34 bytes: the marker, a zero byte, the length-prefixed pattern.
  std::string list(2 * 34, '\0');
  list[0] = '+';
  list[2] = 9;
  list.replace(3, 9, "127.0.0.1");
  list[34] = '-';
  list[36] = 1;
  list[37] = '*';
  SetNetworkBlockOption(kNetOptionAllowedAddresses, list.data(), int32_t(list.size()));
  const uint16_t port = PublishSomewhere();
  ASSERT_NE(port, 0);
  // A braced list is evaluated left to right, so the two refused peers are queued ahead of the
  // admitted one.
  std::vector<int> peers = {ConnectLoopback(port, "127.0.0.2"), ConnectLoopback(port, "127.0.0.3"),
                            ConnectLoopback(port, "127.0.0.1")};
  ASSERT_EQ(std::count(peers.begin(), peers.end(), -1), 0);
  int32_t words[2] = {};
  ASSERT_EQ(PollServerConnection(words), 0) << "the admitted peer behind two refused ones";
  EXPECT_EQ(NetConnectionPeer(words[0]), uint32_t(INADDR_LOOPBACK));
  // A second pair of words keeps the admitted connection's number intact for the closing below.
  int32_t more[2] = {};
  EXPECT_NE(PollServerConnection(more), 0) << "nothing else waits";
  char scrap = 0;
  // A result of 0 is an orderly close by the other side; an error would give -1.
  EXPECT_EQ(recv(peers[0], &scrap, 1, 0), 0) << "a refused peer is closed";
  CloseAll(peers, {words[0]});
  Withdraw();
  SetNetworkBlockOption(kNetOptionAllowedAddresses, "", 0);
}

TEST(TcpComponent, BytesTravelBothWaysOnAConnectionItAccepted) {
  int32_t client = 0, server = 0;
  ConnectedPair(&client, &server);
  ASSERT_GT(server, 0);
  EXPECT_EQ(NetConnectionPeer(server), uint32_t(INADDR_LOOPBACK));
  char buffer[16] = {};
  NetParamBlock upTo;
  upTo.operation = kNetReceive;
  upTo.connection = server;
  upTo.data = buffer;
  // A negative length asks for up to that many bytes without waiting; on success the field holds
  // the count received.
  upTo.length = -16;
  EXPECT_EQ(Call(upTo), kNetNoDataYet) << "nothing there for now";
  ASSERT_EQ(NetSendBytes(1, client, "hello, server", 13), 0);
  ASSERT_EQ(NetReceiveBytes(1, server, buffer, 13), 0);
  EXPECT_EQ(std::string(buffer, 13), "hello, server");
  ASSERT_EQ(NetSendBytes(1, server, "ok", 2), 0);
  upTo.connection = client;
  // The length is both request and answer, so it is set again before the block is reused for the
  // client's end.
  upTo.length = -16;
  for (int i = 0; i < 1000 && Call(upTo) == kNetNoDataYet; ++i) usleep(1000);
  EXPECT_EQ(upTo.length, 2);
  EXPECT_EQ(std::string(buffer, 2), "ok");
  NetCloseConnection(1, client);
  EXPECT_NE(NetReceiveBytes(1, server, buffer, 1), 0) << "the peer closed";
  EXPECT_NE(NetSendBytes(1, client, "x", 1), 0) << "a closed connection";
  NetCloseConnection(1, server);
  Withdraw();
}

// What arrives in one piece is handed out in the sizes asked for, what is left waits for the next
// receive (a watch of the connection is ready at once), and a transfer larger than what is read
// ahead arrives whole and in order.
TEST(TcpComponent, BytesReadAheadAreHandedOutInTheSizesAskedFor) {
  int32_t client = 0, server = 0;
  ConnectedPair(&client, &server);
  ASSERT_GT(server, 0);
  std::string large(100000, '\0');
  // The pattern repeats every 23 bytes, which does not divide a power of two: byte 4096 is 'c',
  // not 'a', so a block of that size lost or repeated would show.
  for (size_t i = 0; i < large.size(); ++i) large[i] = char('a' + i % 23);
  const std::string sent = "head.one" + large + "tail";
  // The same thread reads only afterwards, so all 100012 bytes must be accepted while nobody is
  // receiving.
  ASSERT_EQ(NetSendBytes(1, client, sent.data(), int32_t(sent.size())), 0);
  std::string got(sent.size(), '\0');
  // The receives of 1, 4 and 3 bytes make up the 8 of the head; the large part then starts at
  // offset 8 and the tail at 100008.
  ASSERT_EQ(NetReceiveBytes(1, server, got.data(), 1), 0);
  NetParamBlock upTo;
  upTo.operation = kNetReceive;
  upTo.connection = server;
  upTo.data = got.data() + 1;
  upTo.length = -4;
  ASSERT_EQ(Call(upTo), 0);
  EXPECT_EQ(upTo.length, 4) << "bytes already read are there at once";
  // Starts at a value other than 0, so that the 0 expected below must have been written by the
  // watch.
  int32_t ready = 7;
  ASSERT_EQ(NetWatchConnection(1, server, &ready), 0);
  EXPECT_EQ(ready, 0) << "a watch of a connection with bytes read ahead";
  ASSERT_EQ(NetReceiveBytes(1, server, got.data() + 5, 3), 0);
  ASSERT_EQ(NetReceiveBytes(1, server, got.data() + 8, int32_t(large.size())), 0);
  ASSERT_EQ(NetReceiveBytes(1, server, got.data() + 8 + large.size(), 4), 0);
  // Compared as a truth value so that a failure does not print two strings of 100000 characters.
  EXPECT_TRUE(got == sent) << "the bytes differ from those sent";
  upTo.length = -4;
  EXPECT_EQ(Call(upTo), kNetNoDataYet) << "everything was handed out";
  NetCloseConnection(1, client);
  NetCloseConnection(1, server);
  Withdraw();
}

}  // namespace

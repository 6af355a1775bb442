// The progress of a long request on a real server: work shorter than the update interval answers
// with no gauge; a long related selection shows its progress to the client (the message, the
// total, positions within it) and can be stopped, leaving the selection as it was; a peer that
// does not answer a progress message gets no more of them, does not hold up the other clients, and
// finishes the exchange when it answers late or leaves.
#include <poll.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/connection/ServerProgressWindow.h"
#include "language/core/ClientRecordServices.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/InterruptRequest.h"
#include "toolbox/views/ACadran.h"
#include "server/requests/ServerReplyProgress.h"
#include "server/requests/tests/RecordingProgressDisplay.h"
#include "server/requests/tests/RelatedTables.h"
#include "server/requests/tests/TestServer.h"

namespace {

using namespace related_tables;

// The people's selection made of every person again and again, so that relating it takes a while.
constexpr int32_t kLongSelection = 240000;

void DescribeOnServer() { Describe(); }
// A zero interval takes away the quiet period before the first progress message, so the long tests
// can rely on seeing some.
void EveryUpdateReachesTheClient() { SetNetworkGaugeInterval(0); }

class LongRequestProgress : public ::testing::Test {
 protected:
  // The server is a member started during construction, so a derived fixture has to hand its
  // preparation through this constructor; by SetUp the server is already running. A null pointer
  // leaves the server's own update interval in place.
  explicit LongRequestProgress(void (*prepare)() = EveryUpdateReachesTheClient)
      : server(TestServerSettings{.prepare = prepare, .describe = DescribeOnServer}) {}

  // The order matters: the session needs an open connection, and the records are saved through
  // that session. A fatal failure here makes the test framework skip the test body, while TearDown
  // still runs.
  void SetUp() override {
    ASSERT_TRUE(server.started);
    ASSERT_EQ(client.Open(server), 0);
    ASSERT_EQ(client.Session("Designer"), 0);
    ASSERT_TRUE(SaveRecords(client));
  }
  // The installed display outlives the fixture, so an empty one replaces it; otherwise the next
  // test's requests would report to this test's recorder or window.
  void TearDown() override { InstallServerProgressDisplay({}); }

  // The request carries the table, a blank name of fixed width, a zero word, the count and then
  // that many record numbers. The count must match the numbers that follow. A failed ASSERT in
  // here leaves this helper and not the calling test.
  void SelectPeople(TestClient& c, int32_t count) {
    Fields f;
    f.W(kPeople).Name("", kSelectionNameBytes).W(0).L(count);
    // Record numbers wrap round, so a count above kPersons repeats people: entry kPersons is
    // person 0 again. The work grows with the count while the set of distinct people stays the
    // same.
    for (int32_t i = 0; i < count; ++i) f.L(i % kPersons);
    ASSERT_EQ(c.Send(kRequestRecordNumbersToSelection, f).status, 0);
  }
  void SelectCities(const std::vector<int32_t>& cities) {
    Fields f;
    f.W(kCities).Name("", kSelectionNameBytes).W(0).L(int32_t(cities.size()));
    for (int32_t c : cities) f.L(c);
    ASSERT_EQ(client.Send(kRequestRecordNumbersToSelection, f).status, 0);
  }
  // Reads the first page of the selection as four-byte record numbers; a tail shorter than four
  // bytes is dropped, so 10 bytes would give two numbers. The status is not looked at, and a reply
  // without data gives an empty list.
  std::vector<int32_t> Selected(TestClient& c, int16_t table) {
    const Reply r = c.Send(kRequestSelectionPage, Fields().W(table).L(0));
    std::vector<int32_t> records;
    for (size_t at = 0; at + 4 <= r.data.size(); at += 4) records.push_back(r.Long(at));
    return records;
  }
  // The cities of every person, as request 93 relates them.
  Reply RelateToCities(TestClient& c, int16_t message = 22) {
    Reply r;
    const Fields f = Fields().W(kFieldOperationRelateOne).W(kPeople).W(kCity);
    // The long form of sending is used in place of TestClient::Send because it takes part in the
    // progress exchange and calls the installed display. The data expected after success has the
    // fixed size of a selection state, whose first long is the number of records selected.
    r.status = SendLongServerRequestOn(c.connection, kRequestFieldOperation, f.bytes.data(), int32_t(f.bytes.size()),
                                       0, message, &r.data, kSelectionStateBytes);
    return r;
  }

  // Declared before the client so that it is built first and destroyed last: the client never
  // outlives the server it is connected to.
  TestServer server;
  TestClient client;
};

class ShortWorkProgress : public LongRequestProgress {
 protected:
  ShortWorkProgress() : LongRequestProgress(nullptr) {}
};

TEST_F(ShortWorkProgress, WorkShorterThanTheIntervalAnswersWithoutAGauge) {
  InstallRecordingDisplay(false);
  SelectPeople(client, kPersons);
  const Reply r = RelateToCities(client);
  ASSERT_EQ(r.status, 0);
  // An empty message list means the display's open was never called, which is stronger than a
  // gauge that opened and closed quickly.
  EXPECT_TRUE(Shown().messages.empty()) << "no gauge was shown";
  ASSERT_EQ(r.data.size(), size_t(kSelectionStateBytes));
  const std::vector<int32_t> all = [] {
    std::vector<int32_t> people;
    for (int32_t p = 0; p < kPersons; ++p) people.push_back(p);
    return people;
  }();
  EXPECT_EQ(r.Long(0), int32_t(CitiesOf(all).size()));
  EXPECT_EQ(Selected(client, kCities), CitiesOf(all));
}

TEST_F(ShortWorkProgress, TheSelectionInformationOfATableAskedWithProgress) {
  SelectPeople(client, 5);
  struct Case {
    const char* what;
    int16_t code;
    int16_t status;
    int16_t table;  // the record that follows, 0 none
  };
  // The table travels negated and then lowered by the progress offset, which tells this form apart
  // from the plain negative code sent at the end of the test. Table 9 is sent as -9 minus the
  // offset and is refused with a status.
  const Case cases[] = {
      {"the people", int16_t(-kPeople - kProgressCodeOffset), 0, kPeople},
      {"the cities", int16_t(-kCities - kProgressCodeOffset), 0, kCities},
      {"a table outside the structure", int16_t(-9 - kProgressCodeOffset), kBadTable, 0},
  };
  for (const Case& c : cases) {
    Reply r;
    const Fields f = Fields().W(c.code);
    r.status = SendLongServerRequestOn(client.connection, kRequestSelectionInfo, f.bytes.data(), 2, 0, 0, &r.data,
                                       kTrailingCounted);
    ASSERT_EQ(r.status, c.status) << c.what;
    if (c.table == 0) continue;
    // The 16 bytes are a 14-byte record (the table word at 0, the record count at 2, the selection
    // size at 6, another long at 10) and a zero word at 14 that ends the list.
    ASSERT_EQ(r.data.size(), 16u) << c.what << ": one record and the end";
    EXPECT_EQ(r.Word(0), c.table) << c.what;
    EXPECT_EQ(r.Long(2), c.table == kPeople ? kPersons : kCityCount) << c.what << ": the record count";
    // This test selects people and no cities, so the size is checked for the people alone.
    if (c.table == kPeople) EXPECT_EQ(r.Long(6), 5) << c.what << ": the selection size";
    EXPECT_EQ(r.Word(14), 0) << c.what;
  }
  EXPECT_EQ(client.Send(kRequestSelectionInfo, Fields().W(-1)).status, 0) << "the plain form is unchanged";
}

TEST_F(ShortWorkProgress, ALanguageHelperTakesTheCountedBytesInAHandle) {
  // The language service takes no connection argument, so the process needs a connection of its
  // own beside the fixture's client; it is closed again at the end of the test.
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);
  const int16_t code = int16_t(-kPeople - kProgressCodeOffset);
  TbHandle bytes = nullptr;
  ASSERT_EQ(Installed<ClientRecordServices>().longRequest(kRequestSelectionInfo, &code, 2, 0, &bytes, kTrailingCounted),
            0);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(TbGetHandleSize(bytes), 16);
  int16_t table = 0;
  // A handle points to a pointer, so one dereference gives the start of the block. Its first two
  // bytes are the table word, as in the reply of the previous test.
  std::memcpy(&table, *bytes, 2);
  EXPECT_EQ(table, kPeople);
  // The caller owns the handle that the service filled in and has to dispose of it.
  TbDisposeHandle(bytes);
  CloseAllServerConnections();
}

TEST_F(LongRequestProgress, ALongRelatedSelectionShowsItsProgress) {
  InstallRecordingDisplay(false);
  SelectPeople(client, kLongSelection);
  const Reply r = RelateToCities(client, 22);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(Shown().messages, std::vector<int16_t>{22});
  EXPECT_EQ(Shown().closed, 1);
  EXPECT_EQ(Shown().totals, std::vector<int32_t>{kLongSelection}) << "the total is the source selection's size";
  // Checked first because the loop below would pass without testing anything if no position had
  // arrived.
  ASSERT_FALSE(Shown().positions.empty());
  for (int32_t p : Shown().positions) {
    EXPECT_GE(p, 1);
    EXPECT_LE(p, kLongSelection);
  }
  // The selection repeats people, but relating them must give the cities of each person once, so
  // the expected result is worked out from every person taken a single time.
  const std::vector<int32_t> everyone = [] {
    std::vector<int32_t> people;
    for (int32_t p = 0; p < kPersons; ++p) people.push_back(p);
    return people;
  }();
  EXPECT_EQ(Selected(client, kCities), CitiesOf(everyone));
  EXPECT_EQ(r.Long(0), int32_t(CitiesOf(everyone).size()));
  EXPECT_EQ(r.Long(4), kCityCount);
}

TEST_F(LongRequestProgress, TheUserStopsTheServersWorkAndTheSelectionStaysAsItWas) {
  // A known selection of one city is set beforehand, so that a partly built result left by the
  // stopped work would show as a difference.
  SelectCities({1});
  SelectPeople(client, kLongSelection);
  InstallRecordingDisplay(true);
  const Reply stopped = RelateToCities(client);
  EXPECT_EQ(stopped.status, kOperationStopped);
  EXPECT_TRUE(stopped.data.empty()) << "nothing follows a stopped operation";
  EXPECT_GE(Shown().positions.size(), 1u);
  EXPECT_EQ(Selected(client, kCities), std::vector<int32_t>{1});
  // The connection goes on: the same request, not stopped, succeeds.
  InstallRecordingDisplay(false);
  const Reply done = RelateToCities(client);
  ASSERT_EQ(done.status, 0);
  EXPECT_EQ(done.Long(0), kCityCount) << "every city has its people";
}

// What the client's progress window showed while the server worked; at the first position the
// user presses its stop button when asked to.
struct SeenWindow {
  // The wish to press, set by the test; pressed below records that the click was really injected.
  // Counters run for the whole request, while the title, ink and visibility keep their last values
  // from the position at which the press happened.
  bool press = false;
  int opened = 0;
  int shown = 0;
  bool visible = false;
  std::string title;
  int titleInk = 0;
  int gaugeInk = 0;
  bool pressed = false;
  bool openAtClose = false;
};

// One shared record for the process: the display's callbacks capture nothing and reach it through
// this function.
SeenWindow& Seen() {
  static SeenWindow seen;
  return seen;
}

// Pixels of the gauge window's rectangle (in its coordinates) darker than its background.
int Ink(const ACadran_Ecran& g, const TbRect& local) {
  TbRect c{};
  TbGetWindowContentRect(g.Window(), &c);
  int n = 0;
  for (int v = local.top; v < local.bottom; ++v)
    for (int h = local.left; h < local.right; ++h) {
      const uint32_t p = DisplayGetScreenPixel(c.left + h, c.top + v);
      // A pixel counts as ink when its three channels add up to less than 384. Grey 0x7F7F7F adds
      // up to 381 and counts; 0x808080 adds up to 384 and does not.
      n += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) < 3 * 0x80;
    }
  return n;
}

// Clicks the middle of the button, turned from window into screen coordinates: with the content
// top at 100 and a button from 10 to 30, v is 120. It injects input and nothing else, so the stop
// has to come from the window's own event handling.
void PressStop(const ACadran_Ecran& g) {
  TbRect c{};
  TbGetWindowContentRect(g.Window(), &c);
  const TbRect& b = g.StopButtonRect();
  const DisplayPoint at{.v = int16_t(c.top + (b.top + b.bottom) / 2), .h = int16_t(c.left + (b.left + b.right) / 2)};
  DisplayInjectMouseDown(at);
  DisplayInjectMouseUp(at);
}

void InstallWatchedWindow(bool press) {
  Seen() = SeenWindow{};
  Seen().press = press;
  // Static so that the captureless callbacks can name it and it survives this function. It keeps
  // the real display apart from the wrapped copy; calling through the copy would make each
  // callback call itself.
  static ServerProgressDisplay window;
  window = ServerProgressWindowDisplay();
  ServerProgressDisplay d = window;
  d.open = [](int16_t message, int32_t total) {
    ++Seen().opened;
    window.open(message, total);
  };
  d.show = [](int32_t position) {
    // The real window draws first; the pixels read below would otherwise be those from before this
    // position.
    window.show(position);
    ++Seen().shown;
    const ACadran_Ecran* g = ServerProgressGauge();
    // After the press nothing more is sampled or clicked, so one request gets at most one click.
    if (!g || !g->Window() || Seen().pressed) return;
    Seen().visible = TbIsWindowVisible(g->Window());
    // The title is a Pascal string: byte 0 holds the length and the text starts at byte 1.
    Seen().title.assign(reinterpret_cast<const char*>(g->Title() + 1), g->Title()[0]);
    // Looks at the 20 rows from 2 to 21 over the whole window width, where the title is expected.
    Seen().titleInk = Ink(*g, TbRect{2, 0, 22, ACadran_Ecran::kWindowWidth});
    Seen().gaugeInk = Ink(*g, g->GaugeRect());
    if (Seen().press) {
      PressStop(*g);
      Seen().pressed = true;
    }
  };
  d.close = [] {
    // Sampled before the real close, which takes the window away.
    Seen().openAtClose = ServerProgressGauge() && ServerProgressGauge()->Window();
    window.close();
  };
  InstallServerProgressDisplay(d);
}

class ClientProgressWindow : public LongRequestProgress {
 protected:
  void SetUp() override {
    // The base part comes first, since it brings up the server and client; input and events left
    // by an earlier test are then thrown away so that no stale click can stop the work.
    LongRequestProgress::SetUp();
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
  void TearDown() override {
    // The display is uninstalled before the windows are disposed of, so nothing can report to a
    // window that is gone. The loop takes the head of the window list until none is left, which
    // also clears up after a failed test.
    LongRequestProgress::TearDown();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
  }
};

TEST_F(ClientProgressWindow, TheStopButtonOfTheClientsWindowStopsTheServersWork) {
  SelectCities({1});
  SelectPeople(client, kLongSelection);
  InstallWatchedWindow(true);
  const Reply stopped = RelateToCities(client, 22);
  EXPECT_EQ(Seen().opened, 1);
  EXPECT_TRUE(Seen().visible) << "the window is shown at the first position";
  EXPECT_EQ(Seen().title, "Relating to the one table...") << "the title is the message's progress text";
  EXPECT_GT(Seen().titleInk, 50) << "the title is drawn";
  EXPECT_GT(Seen().gaugeInk, 0) << "the thermometer is drawn";
  ASSERT_TRUE(Seen().pressed);
  EXPECT_EQ(stopped.status, kOperationStopped) << "the press on the stop button stopped the server's work";
  EXPECT_TRUE(Seen().openAtClose) << "the window stays up until the request is over";
  EXPECT_EQ(ServerProgressGauge(), nullptr);
  EXPECT_EQ(TbGetWindowList(), nullptr) << "the window is gone with the request";
  EXPECT_EQ(InterruptRequested, 0) << "the stop is spent with its request";
  EXPECT_EQ(Selected(client, kCities), std::vector<int32_t>{1}) << "the stopped work changed nothing";
  // Not pressed, the same request runs to its end under the window.
  InstallWatchedWindow(false);
  const Reply done = RelateToCities(client, 22);
  ASSERT_EQ(done.status, 0);
  EXPECT_GT(Seen().shown, 0);
  EXPECT_EQ(done.Long(0), kCityCount);
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

class ShortWorkWindow : public ShortWorkProgress {
 protected:
  void TearDown() override {
    ShortWorkProgress::TearDown();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
  }
};

TEST_F(ShortWorkWindow, ShortWorkOpensNoWindow) {
  // The real window is installed and watched, so a count of zero opens shows that the server asked
  // for none.
  InstallWatchedWindow(false);
  SelectPeople(client, kPersons);
  ASSERT_EQ(RelateToCities(client).status, 0);
  EXPECT_EQ(Seen().opened, 0);
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

// The raw exchange of a client that does not answer at once.
class SilentPeer {
 public:
  // Borrows the client's connection and speaks on it directly, below TestClient. While an exchange
  // begun here is unfinished, the client must not send on the same connection.
  explicit SilentPeer(ServerConnection& c) : fC(c) {}
  bool SendRequest(int16_t code, Fields f) {
    std::vector<uint8_t> out(size_t(kHeadBytes) + f.bytes.size());
    WriteHead(out.data(), {code, int32_t(f.bytes.size())}, false);
    std::memcpy(out.data() + kHeadBytes, f.bytes.data(), f.bytes.size());
    // The head goes out as it is and the body alone is combined with the session key. A relate
    // request has three words, so 6 bytes after the head are changed.
    XorWithSessionKey(out.data() + kHeadBytes, int32_t(f.bytes.size()), fC.sessionKey, false);
    return NetSendBytes(fC.component, fC.connection, out.data(), int32_t(out.size())) == 0;
  }
  bool Read(void* into, int32_t n) { return NetReceiveBytes(fC.component, fC.connection, into, n) == 0; }
  bool Answer(int16_t a) { return NetSendBytes(fC.component, fC.connection, &a, 2) == 0; }
  // Whether bytes are waiting, looked at for a while.
  bool AnythingWithin(int milliseconds) {
    uint8_t b[kProgressMessageBytes];
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
      NetParamBlock p;
      p.operation = kNetReceive;
      p.connection = fC.connection;
      p.data = b;
      p.length = -1;
      const int32_t r = NetComponentCall(&p, fC.component);
      if (r != kNetNoDataYet) {
        // Any result but "no data yet" ends the wait, an error included, though an error adds no
        // bytes. What arrives is put in fPeeked, where Read does not look, so this suits moments
        // when nothing is expected.
        fPeeked.insert(fPeeked.end(), b, b + (r == 0 ? p.length : 0));
        return true;
      }
      // A look every 5 ms: a wait of 400 ms makes at most about 80 of them.
      usleep(5000);
    }
    return false;
  }
  std::vector<uint8_t> fPeeked;

 private:
  ServerConnection& fC;
};

// A long relation asked through the silent peer, with another client connected beside it.
class SilentPeerProgress : public LongRequestProgress {
 protected:
  void SetUp() override {
    LongRequestProgress::SetUp();
    // The ordinary client makes the selection before the silent request goes out; from then on its
    // connection is in the middle of an exchange. The other client is connected by then, so its
    // later requests measure serving and not connecting.
    SelectPeople(client, kLongSelection);
    ASSERT_EQ(other.Open(server), 0);
    ASSERT_EQ(other.Session("Designer"), 0);
    ASSERT_TRUE(silent.SendRequest(kRequestFieldOperation, Fields().W(kFieldOperationRelateOne).W(kPeople).W(kCity)));
  }
  TestClient other;
  // Refers to the base fixture's client, which is built before this member and destroyed after it.
  SilentPeer silent{client.connection};
};

TEST_F(SilentPeerProgress, APeerThatDoesNotAnswerGetsNoMoreMessagesAndHoldsNoOneUp) {
  uint8_t head[kHeadBytes];
  ASSERT_TRUE(silent.Read(head, kHeadBytes));
  const WireHead h = ReadHead(head, false);
  ASSERT_EQ(h.word, 0);
  ASSERT_EQ(h.length, 4) << "the opening reply carries the total";
  int32_t total = 0;
  ASSERT_TRUE(silent.Read(&total, 4));
  EXPECT_EQ(total, kLongSelection);
  uint8_t message[kProgressMessageBytes];
  ASSERT_TRUE(silent.Read(message, kProgressMessageBytes));
  // Starts at a value other than zero, so the check below cannot pass on an untouched variable.
  int16_t messageHead = -9;
  std::memcpy(&messageHead, message, 2);
  EXPECT_EQ(messageHead, 0);
  // Unanswered, the server sends nothing more, and serves the other client meanwhile.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(other.Send(kRequestSelectAll, Fields().W(kCities)).status, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(silent.AnythingWithin(400)) << "a message came before the last was answered";
  // Answered late, the exchange goes on to its end and the state follows.
  ASSERT_TRUE(silent.Answer(kProgressGoOn));
  for (;;) {
    ASSERT_TRUE(silent.Read(message, kProgressMessageBytes));
    int32_t value = 0;
    std::memcpy(&value, message + 2, 4);
    // Every message is answered, the closing one too, before the loop looks at its value; the
    // selection state is read after that last answer.
    ASSERT_TRUE(silent.Answer(kProgressGoOn));
    if (value == kProgressClosingValue) {
      std::memcpy(&messageHead, message, 2);
      break;
    }
  }
  EXPECT_EQ(messageHead, 0) << "the closing message carries the operation's error";
  int32_t state[3] = {};
  ASSERT_TRUE(silent.Read(state, kSelectionStateBytes));
  EXPECT_EQ(state[0], kCityCount);
  // A further request over the same connection would misread its reply if the exchange had left
  // bytes behind or taken too many.
  EXPECT_EQ(client.Send(kRequestSelectAll, Fields().W(kCities)).Long(), kCityCount) << "the connection is in step";
}

TEST_F(SilentPeerProgress, APeerThatLeavesInsteadOfAnsweringEndsOnlyItsOwnWork) {
  // Takes the reply head, the four-byte total and the first progress message in one read, so the
  // server is waiting for an answer when the connection closes.
  uint8_t head[kHeadBytes + 4 + kProgressMessageBytes];
  ASSERT_TRUE(silent.Read(head, sizeof head));
  CloseServerConnection(client.connection);
  ASSERT_EQ(other.Create(kNotes, "after"), 0);
  EXPECT_EQ(other.Send(kRequestSelectAll, Fields().W(kNotes)).status, 0);
  EXPECT_EQ(server.Stop(), 0) << "the server ends cleanly";
}

}  // namespace

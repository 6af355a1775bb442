// Q9Server's web server over raw loopback sockets, on the demo database and its web folder: the
// protocol cases (keep-alive, pipelined requests, 304, HEAD, malformed and oversized heads and
// bodies), paths that try to leave the web folder, silent connections beside a busy client, and the
// demo's methods run from URLs against its data file.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/network/PasswordScrambler.h"
#include "app/shell/UsersAndGroups.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "forms/runtime/EntryControls.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/tests/FormBytes.h"
#include "language/callback/AreaWebAnswer.h"
#include "language/core/tests/MethodAssembler.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/TableCreation.h"
#include "server/shell/TableLayout.h"
#include "server/shell/tests/PluginFiles.h"
#include "services/web/WebText.h"
#include "tests/DemoOnItsOwnPort.h"
#include "tests/MemoryLimit.h"
#include "tests/ProgramRun.h"
#include "tests/RawPeer.h"
#include "tests/TempFolder.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/graphics/GifWriter.h"
#include "toolbox/graphics/tests/PictBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

// One parsed reply. status keeps -1 when the head did not arrive whole within the bound, did not
// begin with "HTTP/1." or was shorter than 12 characters, so a test can tell no usable reply from
// a status the server sent. head runs through its blank line; body is what Content-Length
// announced, or the part of it that came before the connection ended or fell silent.
struct Reply {
  int status = -1;
  std::string head;
  std::string body;
  bool closed = false;  // the server closed the connection after it
};

// A raw HTTP connection; replies are read by their Content-Length, every wait bounded.
class WebPeer {
 public:
  // The constructor reports no failure. A negative descriptor stands for a connection that was not
  // made, and Connected, Send, SendAll and More each test for it, so a test sees false or a Reply
  // of status -1 and no blocking call on a bad descriptor.
  explicit WebPeer(uint16_t port) : fFd(ConnectLoopback(port)) {}
  // ResetAfterFirstBytes closes the descriptor itself and sets it to -1; the test here keeps the
  // same number from being closed a second time, when it may already belong to another connection.
  ~WebPeer() {
    if (fFd >= 0) close(fFd);
  }
  // Two copies would close the same descriptor, so a peer cannot be copied. Tests that keep
  // hundreds of peers in a vector hold them through unique_ptr for that reason.
  WebPeer(const WebPeer&) = delete;
  WebPeer& operator=(const WebPeer&) = delete;

  bool Connected() const { return fFd >= 0; }
  // One blocking send of the whole text, for requests small enough for the socket's buffer. True
  // only when the system took every byte in that one call; for bodies of megabytes use SendAll,
  // which goes on after a partial send.
  bool Send(const std::string& data) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error result. Without it SIGPIPE
    // would end the test program, and several tests write to connections that the server may have
    // closed already.
    return fFd >= 0 && send(fFd, data.data(), data.size(), MSG_NOSIGNAL) == ssize_t(data.size());
  }
  // Nothing more comes from this side; the server may still answer.
  void EndSending() { shutdown(fFd, SHUT_WR); }
  // All of it, each wait for room bounded; false when the server closed or reset first.
  bool SendAll(const std::string& data, int seconds = 20) {
    // Advances by whatever the socket takes each time. An 8 MB text goes out in many pieces: each
    // turn waits for room, sends from the place reached and adds the count returned. The bound is
    // for each wait and not for the whole text, so a slow receiver that keeps reading is no
    // failure.
    for (size_t at = 0; at < data.size();) {
      pollfd p{fFd, POLLOUT, 0};
      // The descriptor is tested before the wait because poll skips an entry with a negative
      // descriptor and would sit out the whole bound for nothing.
      if (fFd < 0 || poll(&p, 1, seconds * 1000) != 1) return false;
      // MSG_DONTWAIT leaves poll as the one place that waits. A blocking send of a large rest
      // could stand still past the bound if the server stopped reading.
      const ssize_t n = send(fFd, data.data() + at, data.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
      // EAGAIN and EINTR mean that nothing was sent yet, so the loop waits again from the same
      // place. Another error means that the server's side is gone, which is what the false result
      // tells the tests about refusals.
      if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      if (n > 0) at += size_t(n);
    }
    return true;
  }
  // Waits for the first bytes of a reply (at least `least` of them), then ends the connection with a
  // reset (unread input and no linger); false when they did not come within the bound.
  bool ResetAfterFirstBytes(int seconds = 20, size_t least = 1) {
    // Counts what earlier reads left in fInput as well, so bytes that are already here satisfy the
    // wait without a new one.
    while (fInput.size() < least)
      if (!More(seconds)) return false;
    // Linger switched on with a time of zero makes close drop the connection with a reset in place
    // of the orderly end. The server then meets the error in the middle of its sending, which an
    // ordinary close might not give it.
    const linger abort{1, 0};
    setsockopt(fFd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(fFd);
    // The descriptor is closed now. With -1 the destructor leaves it alone and a later Send or
    // More on this peer answers false.
    fFd = -1;
    return true;
  }
  // Whether the connection ended with a reset rather than an orderly close.
  bool WasReset() const { return fReset; }
  // The next reply; a reply to HEAD or a 304 has no body whatever its length says.
  Reply Read(bool headOnly = false, int seconds = 20) {
    // Works on fInput in three steps: reads until the blank line that ends a head, takes status
    // and length from it, then reads until the body is whole. Bytes past the body stay in fInput,
    // so replies to pipelined requests come out one for each call, in the order the server sent
    // them.
    Reply r;
    size_t end;
    while ((end = fInput.find("\r\n\r\n")) == std::string::npos)
      if (!More(seconds)) return r;
    // The 4 takes the blank line's own characters into the head. Field depends on this: each field
    // then ends with a line end, the last one too.
    r.head = fInput.substr(0, end + 4);
    fInput.erase(0, end + 4);
    // In "HTTP/1.1 200 OK" the status code takes places 9 to 11, so 12 characters are the least
    // that hold it. A head that fails this test is kept in the reply for the failure message, with
    // the status left at -1.
    if (r.head.rfind("HTTP/1.", 0) != 0 || r.head.size() < 12) return r;
    r.status = std::stoi(r.head.substr(9, 3));
    size_t length = 0;
    // Without a Content-Length the length stays 0 and the body comes back empty. Replies that run
    // to the close therefore need ReadToClose afterwards to collect the rest.
    const std::string field = Field(r.head, "Content-Length");
    if (!field.empty()) length = std::stoul(field);
    // A reply to HEAD may announce the file's length, and a 304 may too, yet neither carries a
    // body. Without this line the read would take the next pipelined reply for the body, or wait
    // out its bound.
    if (headOnly || r.status == 304) length = 0;
    while (fInput.size() < length)
      if (!More(seconds)) break;
    r.body = fInput.substr(0, length);
    // Takes off no more than came: when the connection ended early, fInput holds less than the
    // announced length.
    fInput.erase(0, std::min(length, fInput.size()));
    return r;
  }
  // Everything the server sends until it closes (within the bound), for replies of no length.
  std::string ReadToClose(int seconds = 20) {
    // More answers false at the close, at an error and when nothing comes for the given seconds.
    // The bound thus starts anew with each piece, and a server that leaves the connection open
    // costs the test one full wait.
    while (More(seconds)) {
    }
    std::string all;
    // The swap hands the bytes over and leaves fInput empty, so a later read does not see them
    // twice.
    all.swap(fInput);
    return all;
  }
  // True once the server has closed the connection (within the bound).
  bool ClosedByServer(int seconds = 20) {
    // Reads on until More fails, since the close can only be seen behind the bytes that came
    // before it. Those bytes stay in fInput. With 0 seconds poll does not wait, and the call tells
    // whether the close is there at this moment.
    while (More(seconds)) {
    }
    // More also fails when a wait runs out; fClosed separates that case from a real end of the
    // connection.
    return fClosed;
  }
  // Finds a field by its exact spelling, capitals included, at the start of a line. An absent
  // field and a field of empty value both give an empty text, and the tests use that to check that
  // a field is not sent.
  static std::string Field(const std::string& head, const std::string& name) {
    const size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    // Steps over the line end, the name and ": ". For "\r\nContent-Length: 34" the name has 14
    // letters, so the value begins 14 + 4 = 18 characters after the match.
    const size_t start = at + name.size() + 4;
    return head.substr(start, head.find("\r\n", start) - start);
  }

 private:
  // The single place where the peer receives: one bounded wait and one recv of at most 16384
  // bytes, added to fInput. False means that nothing was added; fClosed then says whether more
  // could still come.
  bool More(int seconds) {
    if (fClosed || fFd < 0) return false;
    pollfd p{fFd, POLLIN, 0};
    if (poll(&p, 1, seconds * 1000) != 1) return false;
    char piece[16384];
    const ssize_t n = recv(fFd, piece, sizeof piece, 0);
    // Zero is the orderly end and a negative result an error. Both end the reading for good, since
    // More answers false at once when fClosed is set.
    if (n <= 0) {
      fClosed = true;
      // errno has a meaning only after a failed call, so the sign of n is tested first. An orderly
      // end with an old ECONNRESET left in errno would otherwise count as a reset.
      fReset = n < 0 && errno == ECONNRESET;
      return false;
    }
    fInput.append(piece, size_t(n));
    return true;
  }

  int fFd = -1;
  bool fClosed = false;
  bool fReset = false;
  // Bytes received and not yet handed to a caller. It may hold the start of the next reply, or
  // several whole ones after pipelined requests.
  std::string fInput;
};

// The path goes out exactly as given, so tests can send raw dots, escapes and second slashes. more
// is empty or holds whole field lines, each with its own line end; a line without one would use up
// the blank line's characters and leave the head unfinished, and the server would wait for the
// rest.
std::string Get(const std::string& path, const std::string& more = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + more + "\r\n";
}

// Turns "name:password" into a whole Authorization line in Base64, ready for Get's second argument
// or for a request put together by hand.
std::string Basic(const std::string& credentials) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes make 24 bits and these make four digits of 6 bits. A rest of one or two bytes is
  // filled up with "=": for "ab" the bits are 0x616200, which give Y, W and I, and the fourth
  // place becomes "=", so the text is "YWI=".
  for (size_t i = 0; i < credentials.size(); i += 3) {
    // The cast to uint8_t comes first because char may be signed: a byte above 0x7F would be
    // widened with its sign and set the bits of its neighbours.
    uint32_t n = uint32_t(uint8_t(credentials[i])) << 16;
    if (i + 1 < credentials.size()) n |= uint32_t(uint8_t(credentials[i + 1])) << 8;
    if (i + 2 < credentials.size()) n |= uint8_t(credentials[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < credentials.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < credentials.size() ? kDigits[n & 63] : '=';
  }
  return "Authorization: Basic " + out + "\r\n";
}

// The fixture under the web tests. It makes a demo database in a folder of its own, changes the
// structure file while no server has it open, then runs the real server as another program and
// talks to it over loopback. Derived fixtures differ in what BeforeStart writes into the
// structure; tests that need another setting later stop the server, write it and call StartServer
// again.
class WebServer : public ::testing::Test {
 protected:
  // The order matters: the database and its ports first, then the common settings, then the
  // derived fixture's changes, and the server last, because it reads the structure when it opens
  // it.
  void SetUp() override {
    clientPort = MakeDemoOnItsOwnPort(folder.Path(), &webPort);
    ASSERT_NE(clientPort, 0);
    ASSERT_NE(webPort, 0);
    // Room for the silent peers beside the busy one, and a small largest request.
    ASSERT_TRUE(WriteSetting(TbFourCC("wprs"), -3, 400));
    // Tests rely on this small size: a body of 5000 bytes is refused with 413. Fixtures that post
    // more write a larger value in BeforeStart, which runs after this line and so has the last
    // word.
    ASSERT_TRUE(WriteSetting(TbFourCC("rmax"), -1, 4096));
    BeforeStart();
    // An ASSERT in BeforeStart returns from that function alone. Without this test the server
    // would start on a half-written structure and the failure would show up somewhere else.
    if (HasFatalFailure()) return;
    // Set only after BeforeStart has run, so an override of it must build its paths from
    // folder.Path(), as the ones below do; webFolder is still empty there.
    webFolder = folder.Path() + "/q9/Demo/WebFolder";
    StartServer();
  }
  // A free port may be taken by a test beside this one before the server binds it: new ones then.
  void StartServer() {
    // Each attempt starts the server and waits for the line that names the web port. When it does
    // not come the server is ended, the reason checked and both ports drawn anew. After a failure
    // server is null, which callers test with ASSERT_TRUE(server) or HasFatalFailure.
    for (int attempt = 0; attempt < 5; ++attempt) {
      server = std::make_unique<ServerRun>(folder.Path(), std::vector<std::string>{});
      if (server->WaitForOutput("web server on port " + std::to_string(webPort))) return;
      // The program may be running still, with one of its two ports bound, so it is killed before
      // the structure is written again. Stop also hands over its output for the check below.
      const ServerOutcome failed = server->Stop(SIGKILL);
      server.reset();
      // Only a taken port is worth another try. A server that failed for another reason fails the
      // test here with its output shown, in place of being started four more times.
      ASSERT_NE(failed.err.find("Address already in use"), std::string::npos) << failed.out << failed.err;
      clientPort = FreeLoopbackPort();
      webPort = FreeLoopbackPort();
      // Both numbers go into the structure, where the next start reads them. The members must
      // change along with it, since the tests connect to clientPort and webPort.
      ASSERT_TRUE(WriteSetting(TbFourCC("SEpo"), -1, clientPort) && WriteSetting(TbFourCC("wcpt"), -1, webPort));
    }
    FAIL() << "no web server";
  }
  void TearDown() override {
    // server is null when a test has ended the server itself and reset the pointer, or when SetUp
    // failed. In the other tests this is where an orderly stop with exit code 0 is demanded, even
    // if the test's own checks do not look at it.
    if (server) {
      EXPECT_EQ(server->Stop(SIGTERM).exitCode, 0);
    }
  }
  // The place for a fixture's own changes: the common settings are written and no server runs, so
  // the structure may be opened. A fixture derived from another one calls that one's BeforeStart
  // first and returns if it failed fatally.
  virtual void BeforeStart() {}
  // Each page is written under a name of its own (the stem and its place) and asked for: its body
  // must be the text.
  struct PageCase {
    std::string page, text;
  };
  // Checks template pages by their exact result. A case fails without ending the loop, so one run
  // shows each page that differs.
  void ExpectPages(const std::string& stem, const std::vector<PageCase>& cases) {
    for (size_t n = 0; n < cases.size(); ++n) {
      // A new name for each case keeps the server's page cache out of the comparison: under one
      // name the second case could be answered with the first page's cached text.
      const std::string name = "/" + stem + std::to_string(n) + ".html";
      std::ofstream(webFolder + name) << cases[n].page;
      EXPECT_EQ(Ask(Get(name)).body, cases[n].text) << cases[n].page;
    }
  }
  // Runs the step on the demo's structure, opened while no server has it open.
  template <typename Step>
  bool WithStructure(Step step) {
    // Opens the structure file, makes it the current one for the step and closes it whatever the
    // step returned. The result is false when the file did not open, and then the step has not
    // run; otherwise it is the step's own answer.
    TbFileSpec spec{};
    TbPathToFileSpec((folder.Path() + "/q9/Demo/Demo.Q9B").c_str(), &spec);
    const int16_t ref = OpenPseudoResFile(&spec, false);
    if (ref == 0) return false;
    UsePseudoResFile(ref);
    const bool done = step();
    // The close comes after the step's result is taken and before it is returned, so the file is
    // shut again when the server is started next. A handle got in the step must not be used after
    // this.
    ClosePseudoResFile(ref, true);
    return done;
  }
  bool WriteStructureResource(TbTypeCode type, int16_t id, const void* data, int32_t size) {
    // Replaces a resource: the old one of the same type and number is removed first, so that one
    // is left under that number. The same call therefore serves for adding a new resource and for
    // changing one.
    return WithStructure([&] {
      if (TbHandle old = GetPseudoResource(type, id, false)) RemovePseudoResource(old);
      return WriteNewPseudoResource(data, size, type, id, 0);
    });
  }
  std::vector<uint8_t> ReadStructureResource(TbTypeCode type, int16_t id) {
    // Empty when there is no such resource or the structure did not open. Callers that need it
    // test for empty or for a least size before they index into it.
    std::vector<uint8_t> bytes;
    WithStructure([&] {
      // The bytes are copied while the file is open, because the handle belongs to the open file
      // and is of no use after the close.
      if (TbHandle h = GetPseudoResource(type, id, true))
        bytes.assign(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + TbGetHandleSize(h));
      return true;
    });
    return bytes;
  }
  bool RemoveStructureResource(TbTypeCode type, int16_t id) {
    // A resource that is not there counts as removed. False means only that the structure could
    // not be opened.
    return WithStructure([&] {
      if (TbHandle old = GetPseudoResource(type, id, false)) RemovePseudoResource(old);
      return true;
    });
  }
  bool WriteSetting(TbTypeCode type, int16_t id, int32_t value) {
    // Settings are stored as one 4-byte number under a type and a number. The comparison with 0
    // turns the writer's error code into the true that WithStructure passes on.
    return WithStructure([&] { return WriteResourceValue(type, id, &value, 4) == 0; });
  }
  bool WriteMethodCode(int16_t code, const std::vector<std::string>& lines) {
    // The lines are the language's statements; the assembler turns them into the stored form. code
    // is the number under which the method list or the table of database methods refers to the
    // method, so both must name the same one.
    const std::vector<uint8_t> bytes = AssembleMethod(lines);
    return WriteStructureResource(TbFourCC("CCQ9"), code, bytes.data(), int32_t(bytes.size()));
  }
  // The database's only method, at its place (from 0) in the method table.
  bool WriteDatabaseMethod(int place, int16_t code, const std::vector<std::string>& lines) {
    int16_t methods[10];
    // -1 marks a place without a method. Place 2 with code 61 gives {-1, -1, 61, -1, ...}. The
    // whole table is written each time, so a second call would drop the first method; a fixture
    // that needs two writes the table itself.
    std::fill(std::begin(methods), std::end(methods), int16_t(-1));
    methods[place] = code;
    return WriteMethodCode(code, lines) && WriteStructureResource(TbFourCC("DBPR"), 0, methods, sizeof methods);
  }
  // A project method added to the list (its 44-byte entry) with its code.
  bool AppendProjectMethod(std::vector<uint8_t>& list, const std::string& name, int16_t code, uint8_t attributes,
                           const std::vector<std::string>& lines) {
    // The entry's layout: the name's length at byte 0, the name from byte 1, the code's number at
    // 32, the attributes at 34 and the group that may run the method at 40, left 0 here. The name
    // must stay within 31 characters, since byte 32 already belongs to the number.
    std::vector<uint8_t> entry(44, 0);
    entry[0] = uint8_t(name.size());
    std::memcpy(&entry[1], name.data(), name.size());
    std::memcpy(&entry[32], &code, 2);
    entry[34] = attributes;
    // Changes the caller's copy of the list only. The server learns of the method once the caller
    // has written the list back as 'TPQ9', which the fixtures do once after their last addition.
    list.insert(list.end(), entry.begin(), entry.end());
    return WriteMethodCode(code, lines);
  }
  // The browser script's checks of that mode on the page at the path; skipped where no headless
  // browser can be driven.
  void RunBrowserChecks(const std::string& path, const std::string& mode) {
    // Runs the browser script as a child program and turns its exit code into the test's result: 0
    // passes, 77 skips and the rest fail with the script's output.
    const char* python = "/usr/bin/python3";
    if (access(python, X_OK) != 0) GTEST_SKIP() << "no " << python;
    // The script gets the page's full address and, unless empty, the name of the group of checks
    // to make there. An empty mode is left out altogether, so the script sees one argument less.
    std::vector<std::string> arguments{Q9_BROWSER_SCRIPT, "http://127.0.0.1:" + std::to_string(webPort) + path};
    if (!mode.empty()) arguments.push_back(mode);
    ServerRun browser(folder.Path(), arguments, python);
    ASSERT_TRUE(browser.Started());
    const ServerOutcome outcome = browser.Wait(240);
    // GTEST_SKIP leaves this function and not the test that called it. A test that goes on after
    // the call must look at IsSkipped() itself, as the one on the headless list does.
    if (outcome.exitCode == 77) GTEST_SKIP() << "no headless browser here: " << outcome.err;
    EXPECT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
  }
  Reply Ask(const std::string& request, bool headOnly = false) {
    // A connection for each request, closed when the peer goes out of scope, so no state of one
    // request's connection reaches the next. Tests about keep-alive or pipelining use a WebPeer of
    // their own.
    WebPeer peer(webPort);
    EXPECT_TRUE(peer.Send(request));
    return peer.Read(headOnly);
  }

  // The ID field's entry in "Customers Input": type 1, its rectangle, table 1 and field 1, as the
  // structure keeps it.
  const std::vector<uint8_t> kIdField = {1, 0, 12, 0, 100, 0, 32, 0, 0x2C, 1, 1, 0, 1, 0};
  // The number of the stored "Customers Input"; 0 when none holds its ID field.
  int16_t CustomersInputNumber() {
    // Looks through the stored forms 1 to 19 for the ID field's bytes, since the number the demo
    // gave the form is not fixed here. In the pattern each pair of bytes is one word, low byte
    // first: 0x2C, 1 is 300, the rectangle's right edge.
    for (int16_t number = 1; number < 20; ++number) {
      const std::vector<uint8_t> form = ReadStructureResource(TbFourCC("FOQ9"), number);
      if (std::search(form.begin(), form.end(), kIdField.begin(), kIdField.end()) != form.end()) return number;
    }
    return 0;
  }
  // "Customers Input" replaced by the form's bytes; false when the structure has none.
  bool WriteCustomersInput(const FormBytes& f) {
    // Looks for the form by its original ID field, so a replacement that has no such field can be
    // written once; a second call would no longer find the form.
    const int16_t number = CustomersInputNumber();
    return number != 0 && WriteStructureResource(TbFourCC("FOQ9"), number, f.bytes.data(), int32_t(f.bytes.size()));
  }

  // The customer of that record as a client of the server loads it (its packed bytes), empty when
  // it cannot be loaded.
  std::string CustomerAsAClientLoadsIt(int32_t record) {
    // Asks through the database's own client port, so it shows what the server holds for its
    // clients, independent of what web pages say. Records count from 0 here: 2 is the third
    // customer.
    RawPeer peer(clientPort);
    if (!peer.Opened() || peer.LogIn() != 0) return {};
    // The request's data in 8 bytes: the table at 0, the record at 2 and the flag for all fields
    // at 6. They are copied in piece by piece because the record's 4 bytes do not lie on a
    // multiple of 4.
    std::vector<uint8_t> load(8, 0);
    const int16_t table = 1, all = 1;
    std::memcpy(&load[0], &table, 2);
    std::memcpy(&load[2], &record, 4);
    std::memcpy(&load[6], &all, 2);
    std::vector<uint8_t> reply;
    if (peer.Request(kRequestLoadRecord, load, &reply) != 0) return {};
    return std::string(reply.begin(), reply.end());
  }

  // Declared before server on purpose: members are destroyed in the reverse order, so the server
  // program is gone before the folder it works in is taken away.
  TempFolder folder;
  uint16_t clientPort = 0;
  uint16_t webPort = 0;
  std::string webFolder;
  std::unique_ptr<ServerRun> server;
};

// Goes through the protocol in two parts. The table sends each request on a new connection and
// compares status and, where it is fixed, the body; the second part keeps connections open to
// check that one reply does not spoil the next.
TEST_F(WebServer, AnswersTheProtocolCasesOfItsTable) {
  const Reply file = Ask(Get("/hello.txt"));
  ASSERT_EQ(file.status, 200) << file.head;
  EXPECT_EQ(file.body, "Hello from the demo's web folder.\n");
  EXPECT_NE(WebPeer::Field(file.head, "Content-Type").find("text/plain"), std::string::npos) << file.head;
  // The server's own date is sent back in the conditional request below, so the case does not
  // depend on how or when the demo's file was written.
  const std::string modified = WebPeer::Field(file.head, "Last-Modified");
  ASSERT_FALSE(modified.empty()) << file.head;

  struct Case {
    const char* what;
    std::string request;
    bool headOnly;
    int status;
    const char* body;  // null: not compared
  };
  // Both are larger than the 4096 bytes SetUp allows: 20000 characters in one field for the limit
  // on heads, 5000 bytes for the limit on bodies.
  const std::string huge(20000, 'a');
  const std::string body(5000, 'b');
  const Case cases[] = {
      {"HEAD", "HEAD /hello.txt HTTP/1.1\r\nHost: x\r\n\r\n", true, 200, nullptr},
      {"not modified since", Get("/hello.txt", "If-Modified-Since: " + modified + "\r\n"), false, 304, ""},
      {"missing file", Get("/nothing-here.txt"), false, 404, nullptr},
      {"malformed request line", "NONSENSE\r\n\r\n", false, 400, "HTTP/1.0 400 Bad request"},
      {"head over the limit", "GET /hello.txt HTTP/1.1\r\nHost: x\r\nX-Long: " + huge + "\r\n\r\n", false, 431, nullptr},
      {"body over the largest request",
       "POST /Q9ACTION/Greet HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
       false, 413, nullptr},
      {"length and chunked",
       "POST /Q9ACTION/Greet HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n",
       false, 400, nullptr},
      {"two lengths", "POST /Q9ACTION/Greet HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
       false, 400, nullptr},
      {"HTTP/1.1 without a host", "GET /hello.txt HTTP/1.1\r\n\r\n", false, 400, nullptr},
      {"two hosts", "GET /hello.txt HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", false, 400, nullptr},
      {"HTTP/1.0 without a host", "GET /hello.txt HTTP/1.0\r\n\r\n", false, 200, "Hello from the demo's web folder.\n"},
  };
  for (const Case& c : cases) {
    const Reply r = Ask(c.request, c.headOnly);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.head;
    // A null body leaves the text out of the comparison; an empty one is compared and demands that
    // nothing came, as for the 304.
    if (c.body) {
      EXPECT_EQ(r.body, c.body) << c.what;
    }
    if (c.headOnly) {
      // The reply to HEAD must announce the length that GET would send, while Read(true) takes no
      // body for it.
      EXPECT_EQ(WebPeer::Field(r.head, "Content-Length"), std::to_string(file.body.size())) << c.what;
    }
  }

  // Keep-alive: requests one after the other on one connection, then two sent at once.
  WebPeer peer(webPort);
  // Three requests on one connection, each sent after the reply before it was read. A body left
  // over or cut short would shift the next head and show as a wrong status.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(peer.Send(Get("/hello.txt")));
    const Reply r = peer.Read();
    ASSERT_EQ(r.status, 200) << "request " << i << " on one connection";
    EXPECT_EQ(r.body, file.body);
  }
  // Four requests in one send. The server has to split them itself and answer in order, and the
  // 404 in the third place must not cost the fourth its reply.
  ASSERT_TRUE(peer.Send(Get("/hello.txt") + "HEAD /hello.txt HTTP/1.1\r\nHost: x\r\n\r\n" + Get("/nothing-here.txt") +
                        Get("/hello.txt")));
  EXPECT_EQ(peer.Read().body, file.body) << "first of the pipelined requests";
  // Read(true) is needed: the reply to HEAD carries a Content-Length, and a plain Read would
  // swallow the start of the third reply as its body.
  EXPECT_EQ(peer.Read(true).status, 200) << "second of the pipelined requests";
  const Reply missing = peer.Read();
  EXPECT_EQ(missing.status, 404) << "third of the pipelined requests";
  EXPECT_NE(missing.body.find("<H1>404 Not Found</H1>"), std::string::npos) << "the error page: " << missing.body;
  EXPECT_EQ(WebPeer::Field(missing.head, "Connection"), "Keep-Alive") << missing.head;
  EXPECT_EQ(peer.Read().body, file.body) << "a missing file keeps the connection for the request after it";
  WebPeer closing(webPort);
  ASSERT_TRUE(closing.Send(Get("/hello.txt", "Connection: close\r\n")));
  EXPECT_EQ(closing.Read().status, 200);
  // The reply alone does not show that the connection ended, so the test waits for the close
  // itself, within ClosedByServer's bound.
  EXPECT_TRUE(closing.ClosedByServer()) << "Connection: close is followed";
}

// Plants a secret beside the web folder and tries to reach it by dots, escapes, absolute paths and
// links. It also checks the other side, that plain files and links which stay inside are still
// served, so a server that refused everything would not pass.
TEST_F(WebServer, RefusesEveryPathOutOfItsFolder) {
  const std::string secret = "the data folder's secret";
  {
    std::ofstream(folder.Path() + "/q9/Demo/secret.txt") << secret;
  }
  // Four links: a file and a folder given by absolute paths that lead out, a relative one that
  // leads out, and a relative one to a neighbour inside, which must still work.
  std::filesystem::create_symlink(folder.Path() + "/q9/Demo/secret.txt", webFolder + "/link.txt");
  std::filesystem::create_directory_symlink(folder.Path() + "/q9/Demo", webFolder + "/up");
  std::filesystem::create_symlink("../secret.txt", webFolder + "/relative-out.txt");
  std::filesystem::create_symlink("hello.txt", webFolder + "/relative-in.txt");
  const char* paths[] = {"/relative-out.txt", "/../secret.txt",      "/%2e%2e/secret.txt", "/%2E%2E%2Fsecret.txt", "/a/../../secret.txt",
                         "/link.txt",           "/up/secret.txt",     "/hello.txt%00.html",   "/%00",
                         "//etc/passwd",        "/..%5csecret.txt",   "/%2e%2e%2f%2e%2e%2fetc%2fpasswd",
                         "/.%2e/secret.txt"};
  for (const char* path : paths) {
    const Reply r = Ask(Get(path));
    EXPECT_NE(r.status, 200) << path;
    // At least 400, and not merely other than 200: a redirect would not count as a refusal. The
    // body is searched as well, since an error page must not carry the text either.
    EXPECT_GE(r.status, 400) << path << "\n" << r.head;
    EXPECT_EQ(r.body.find(secret), std::string::npos) << path;
    // "root:" is how the system's password file begins on common Unix systems, so its presence
    // would show that a path ending in etc/passwd was followed.
    EXPECT_EQ(r.body.find("root:"), std::string::npos) << path;
  }
  EXPECT_EQ(Ask(Get("/hello.txt")).status, 200) << "a plain path is still served";

  // Hidden files and folders are never served; names differing only in case are different files.
  std::ofstream(webFolder + "/.hidden") << secret;
  std::filesystem::create_directory(webFolder + "/.private");
  std::ofstream(webFolder + "/.private/page.html") << secret;
  // Two files whose names differ in their letters' case alone. Each request must get its own, so
  // the server may not fold names; it also means that the test's folder must lie on a file system
  // that keeps the two apart.
  std::ofstream(webFolder + "/twin.txt") << "lower";
  std::ofstream(webFolder + "/TWIN.txt") << "upper";
  for (const char* path : {"/.hidden", "/.private/page.html", "/%2ehidden", "/a/../.hidden", "/Hello.txt", "/HELLO.TXT"}) {
    const Reply r = Ask(Get(path));
    // Exactly 404: a hidden name gets the same answer as a name that does not exist, so the reply
    // does not tell that something is there.
    EXPECT_EQ(r.status, 404) << path << "\n" << r.head;
    EXPECT_EQ(r.body.find(secret), std::string::npos) << path;
  }
  EXPECT_EQ(Ask(Get("/twin.txt")).body, "lower");
  EXPECT_EQ(Ask(Get("/TWIN.txt")).body, "upper");
  // An absolute URL is its path, under the same rules.
  for (const char* target : {"http://127.0.0.1/../secret.txt", "http://127.0.0.1//etc/passwd", "http://x/.hidden"}) {
    // The request line carries a whole URL in place of a path. Taking the path out of it must lead
    // through the same checks, or this form would be a way round them.
    const Reply r = Ask(std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_GE(r.status, 400) << target << "\n" << r.head;
    EXPECT_EQ(r.body.find(secret), std::string::npos) << target;
    EXPECT_EQ(r.body.find("root:"), std::string::npos) << target;
  }
  const Reply inside = Ask(Get("/relative-in.txt"));
  EXPECT_EQ(inside.status, 200) << "a link that stays inside is followed";
  EXPECT_EQ(inside.body, "Hello from the demo's web folder.\n");
}

// A folder's URL without its last "/" leads to the folder's own URL, its query kept.
TEST_F(WebServer, LeadsAFoldersUrlWithoutItsSlashToTheFolder) {
  std::filesystem::create_directory(webFolder + "/sub");
  std::ofstream(webFolder + "/sub/index.html") << "the folder's home";
  const Reply moved = Ask(Get("/sub?a=1"));
  EXPECT_EQ(moved.status, 301) << moved.head;
  // The query stays behind the added slash: "/sub?a=1" becomes "/sub/?a=1". With the slash at the
  // very end it would become part of the query.
  EXPECT_EQ(WebPeer::Field(moved.head, "Location"), "/sub/?a=1") << moved.head;
  EXPECT_EQ(Ask(Get("/sub/")).body, "the folder's home");
  EXPECT_EQ(Ask(Get("/none")).status, 404) << "a name that is no folder is still not found";
}

// One range of a file is sent as its part (206), one outside it is refused (416); what is not understood,
// and several ranges, get the whole file.
TEST_F(WebServer, SendsTheRangeOfAFileThatIsAsked) {
  // Ten bytes whose value is their place, so the body shows at once which range came.
  std::ofstream(webFolder + "/digits.txt") << "0123456789";
  struct Case {
    const char* range;
    int status;
    const char* body;
    const char* contentRange;
  };
  // Both ends of a range count: 2-4 is three bytes. "-2" means the last two, 8 and 9 of 10; 5-100
  // is cut at the last byte, 9; 10- begins just past the end and gives 416 with the length alone.
  // The reversed 4-2 is not understood as a range and gets the whole file.
  const Case cases[] = {
      {"bytes=2-4", 206, "234", "bytes 2-4/10"},
      {"bytes=7-", 206, "789", "bytes 7-9/10"},
      {"bytes=-2", 206, "89", "bytes 8-9/10"},
      {"bytes=5-100", 206, "56789", "bytes 5-9/10"},
      {"bytes=10-", 416, "", "bytes */10"},
      {"bytes=1-2,4-5", 200, "0123456789", ""},
      {"bytes=4-2", 200, "0123456789", ""},
      {"lines=1-2", 200, "0123456789", ""},
  };
  for (const Case& c : cases) {
    const Reply r = Ask(Get("/digits.txt", std::string("Range: ") + c.range + "\r\n"));
    EXPECT_EQ(r.status, c.status) << c.range << "\n" << r.head;
    EXPECT_EQ(r.body, c.body) << c.range;
    // For the cases that get the whole file the expected text is empty, and as Field answers empty
    // for an absent field this demands that no Content-Range is sent.
    EXPECT_EQ(WebPeer::Field(r.head, "Content-Range"), c.contentRange) << c.range;
  }
}

// A file named in UTF-8 is found by the path a browser sends for it (its UTF-8 bytes escaped), and
// by the web set's bytes where they are no UTF-8.
TEST_F(WebServer, ServesAFileNamedInUtf8) {
  // The name holds é as its two UTF-8 bytes, C3 A9. The paths below ask for it by these bytes in
  // both cases of the hex digits, and by the single byte E9.
  std::ofstream(webFolder + "/caf\xC3\xA9.txt") << "accented";
  for (const char* path : {"/caf%C3%A9.txt", "/caf%E9.txt", "/caf%c3%a9.txt"}) {
    const Reply r = Ask(Get(path));
    EXPECT_EQ(r.status, 200) << path << "\n" << r.head;
    EXPECT_EQ(r.body, "accented") << path;
  }
  EXPECT_EQ(Ask(Get("/caf%C3.txt")).status, 404) << "half a character names no file";
}

// Checks two costs of silent connections: the processor time the server spends while nothing
// happens, and the speed at which a busy client is served beside them.
TEST_F(WebServer, ServesABusyClientAtFullRateBesideSilentConnections) {
  std::vector<std::unique_ptr<WebPeer>> silent;
  for (int i = 0; i < 200; ++i) {
    silent.push_back(std::make_unique<WebPeer>(webPort));
    ASSERT_TRUE(silent.back()->Connected()) << "silent connection " << i;
    // The odd half of the peers leaves a head unfinished and the even half sends nothing, so both
    // kinds of waiting connection are there.
    if (i % 2) {
      ASSERT_TRUE(silent.back()->Send("GET /hello.txt HTTP/1.1\r\n"));  // half a head, then nothing
    }
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  const long before = ProcessorTicks(server->Pid());
  const auto idleStart = Clock::now();
  while (Clock::now() - idleStart < std::chrono::seconds(2)) poll(nullptr, 0, 100);  // the interval measured
  const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
  // Processor ticks divided by ticks per second give seconds of work, and divided by the time
  // passed the share of one processor. With 100 ticks a second, 30 ticks in 2 seconds make 0.15,
  // the limit below.
  const double share = double(ProcessorTicks(server->Pid()) - before) / double(ticksPerSecond) / idleSeconds;
  EXPECT_LT(share, 0.15) << "the server used " << share * 100 << "% of a processor with 200 silent peers";

  // The busy client opens a new connection when the server ends one (at the keep-alive maximum).
  auto busy = std::make_unique<WebPeer>(webPort);
  constexpr int kRequests = 2000;
  const auto start = Clock::now();
  int served = 0, connections = 1;
  // Ends after 2000 replies. The second condition bounds the new connections, so a server that
  // closes each one without a reply fails the count below and does not keep the loop running.
  while (served < kRequests && connections < kRequests) {
    if (busy->Send(Get("/hello.txt"))) {
      const Reply r = busy->Read();
      if (r.status == 200) {
        ++served;
        continue;
      }
      // A status of -1 means that the connection ended before a reply, which is expected at the
      // keep-alive maximum: the request is asked again on a new connection and not counted. A real
      // status other than 200 is a failure and ends the loop.
      if (r.status != -1) break;
    }
    busy = std::make_unique<WebPeer>(webPort);
    ++connections;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_EQ(served, kRequests);
  // Loopback requests take well under a millisecond each: a server that polled its silent peers
  // or waited out their time-outs would be orders of magnitude slower.
  EXPECT_LT(seconds, 10.0) << served << " requests on " << connections << " connections took " << seconds << " s";
  // Zero seconds asks for the state at this moment, so 200 peers cost no waiting time.
  for (auto& peer : silent) EXPECT_FALSE(peer->ClosedByServer(0)) << "the silent connections stay open";
}

// Peers that send a head slowly or nothing at all hold no web process: with more of them than
// processes may run, ordinary requests on new connections are still answered.
TEST_F(WebServer, SlowAndIdlePeersLeaveOrdinaryRequestsAnswered) {
  // 2500 connections against the 400 that SetUp writes as the most web processes. If each open
  // connection held a process, the requests below would find none left.
  constexpr int kSlow = 500, kIdle = 2000;
  std::vector<std::unique_ptr<WebPeer>> slow, idle;
  for (int i = 0; i < kSlow; ++i) {
    slow.push_back(std::make_unique<WebPeer>(webPort));
    ASSERT_TRUE(slow.back()->Send("GET /hello.txt HTTP/1.1\r\nX-Slow: ")) << "slow peer " << i;
  }
  for (int i = 0; i < kIdle; ++i) {
    idle.push_back(std::make_unique<WebPeer>(webPort));
    ASSERT_TRUE(idle.back()->Connected()) << "idle peer " << i;
  }
  for (int round = 0; round < 3; ++round)
    for (auto& peer : slow) EXPECT_TRUE(peer->Send("a")) << "a slow peer was dropped at round " << round;
  for (int i = 0; i < 30; ++i) {
    const auto start = Clock::now();
    const Reply r = Ask(Get("/hello.txt"));
    EXPECT_EQ(r.status, 200) << "request " << i << " beside " << kSlow << " slow and " << kIdle << " idle peers\n"
                             << r.head;
    // Each request has its own limit of 2 seconds, so a single one that had to wait for a slow
    // peer's time-out is noticed, which a total or a mean could hide.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0) << "request " << i;
  }
}

// A client that waits for the go-ahead before its body gets it; a body too large is refused at once.
TEST_F(WebServer, GivesTheGoAheadToABodyThatWaitsForIt) {
  WebPeer peer(webPort);
  ASSERT_TRUE(peer.Send("POST /hello.txt HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n"));
  // The 100 has a head and no Content-Length, so Read returns it as a reply of its own with an
  // empty body and the final reply stays to be read. The body is sent only after it.
  const Reply go = peer.Read(false, 5);
  EXPECT_EQ(go.status, 100) << go.head;
  ASSERT_TRUE(peer.Send("hello"));
  // What a POST to a plain file gets in the end is not the matter here, only that a final status
  // follows the 100.
  EXPECT_GT(peer.Read().status, 100) << "the reply after the body";
  WebPeer large(webPort);
  ASSERT_TRUE(large.Send("POST /hello.txt HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 5000\r\n\r\n"));
  // 5000 bytes are announced against a largest request of 4096 and none are sent. The refusal must
  // come from the head alone, within 5 seconds.
  EXPECT_EQ(large.Read(false, 5).status, 413);
}

// The head time-out counts from the head's start, however often a byte of it comes.
TEST_F(WebServer, AHeadTricklingInIsDroppedAtItsDeadline) {
  WebPeer peer(webPort);
  ASSERT_TRUE(peer.Send("GET /hello.txt HTTP/1.1\r\nX-Slow: "));
  const auto start = Clock::now();
  bool closed = false;
  // Each turn sends one more byte of the head and then waits up to a second for the close. The 40
  // seconds bound the test if the server should start its time-out anew with each byte.
  while (!closed && Clock::now() - start < std::chrono::seconds(40)) {
    // The result is left unread: once the server has closed, a send may still succeed or fail, and
    // ClosedByServer on the next line decides.
    peer.Send("a");
    closed = peer.ClosedByServer(1);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_TRUE(closed) << "the connection still open after " << seconds << " s";
  EXPECT_LT(seconds, 25.0);
}

// The peak resident size of a process, in kilobytes; 0 when it cannot be read.
long PeakResidentKilobytes(pid_t pid) {
  // Reads the line "VmHWM:" of the process's status file, the highest resident size so far.
  // std::stol skips the blanks before the number and stops at the unit after it, so "VmHWM:
  // 12345 kB" gives 12345.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A large body is read once, into its place: the server grows by about its size, not a multiple.
class WebServerWithLargePosts : public WebServer {
 protected:
  // 64 << 20 is 67108864 bytes, written over the 4096 of SetUp because BeforeStart runs after it.
  void BeforeStart() override { ASSERT_TRUE(WriteSetting(TbFourCC("rmax"), -1, 64 << 20)); }
};

TEST_F(WebServerWithLargePosts, ReadsABodyOnceIntoItsPlace) {
  const std::string body(64 << 20, 'p');
  // One ordinary request first, so that what the server sets up for its first reply is already in
  // the size taken before the post.
  ASSERT_EQ(Ask(Get("/hello.txt")).status, 200);
  const long before = PeakResidentKilobytes(server->Pid());
  ASSERT_GT(before, 0);
  WebPeer peer(webPort);
  ASSERT_TRUE(peer.SendAll("POST /hello.txt HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\n\r\n" + body));
  const Reply r = peer.Read();
  EXPECT_GT(r.status, 0) << "no reply to the post";
  // The peak never falls, so the difference is the most the server grew during the post, even if
  // it has given the memory back by now.
  const long grown = PeakResidentKilobytes(server->Pid()) - before;
  // 100 MB lies between one copy of the 64 MB body and two copies, 128 MB. A second copy at some
  // moment of the reading would push the peak past it.
  EXPECT_LT(grown, 100 * 1024) << "a body of 64 MB took the server's peak up by " << grown / 1024 << " MB";
}

// A chunked body in small chunks is read in pieces into one place as well: the server grows by
// about its size, and a body over the largest request is refused while its chunks still come.
TEST_F(WebServerWithLargePosts, ReadsAChunkedBodyInPiecesAndBoundsIt) {
  std::string chunked;
  const std::string chunk(65536, 'c');
  // 48 times 16 chunks of 65536 bytes are 48 MB. The chunk's size is written in hexadecimal: 10000
  // is 65536.
  for (int n = 0; n < 48 * 16; ++n) chunked += "10000\r\n" + chunk + "\r\n";
  ASSERT_EQ(Ask(Get("/hello.txt")).status, 200);
  const long before = PeakResidentKilobytes(server->Pid());
  ASSERT_GT(before, 0);
  {
    WebPeer peer(webPort);
    ASSERT_TRUE(peer.SendAll("POST /hello.txt HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked +
                             "0\r\n\r\n"));
    const int status = peer.Read().status;
    EXPECT_TRUE(status > 0 && status != 413) << status << ": a chunked body of 48 MB under a largest request of 64 MB";
  }
  const long grown = PeakResidentKilobytes(server->Pid()) - before;
  // The constant tells whether the resident size of a process means what the test needs in this
  // build; where it does not, the check of the growth is left out and the rest of the test still
  // runs.
  if (kResidentSizeShowsWhatIsKept)
    EXPECT_LT(grown, 80 * 1024) << "a chunked body of 48 MB took the server's peak up by " << grown / 1024 << " MB";

  WebPeer over(webPort);
  // The chunks twice make 96 MB, more than the 64 MB allowed, and no closing chunk follows. The
  // limit has to be found while chunks are counted, and the server must go on taking the rest so
  // that the peer's sending does not fail.
  EXPECT_TRUE(over.SendAll("POST /hello.txt HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" + chunked +
                           chunked))
      << "the connection ended while the peer sent";
  EXPECT_EQ(over.Read().status, 413);
  EXPECT_FALSE(over.WasReset());
}

// Without a setting of its own, the largest request is one a user posting forms and uploads
// expects: an upload of 8 MB is taken, a body of 1 GB is refused before it comes.
class WebServerWithDefaultLargestRequest : public WebServer {
 protected:
  // SetUp has written a size of 4096 before this runs. Taking the setting out leaves the server
  // with the size it uses on its own.
  void BeforeStart() override { ASSERT_TRUE(RemoveStructureResource(TbFourCC("rmax"), -1)); }
};

TEST_F(WebServerWithDefaultLargestRequest, TakesAnUploadAndRefusesAGigabyteAtOnce) {
  const std::string upload(8 << 20, 'u');
  WebPeer peer(webPort);
  ASSERT_TRUE(peer.SendAll("POST /hello.txt HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(upload.size()) +
                           "\r\n\r\n" + upload));
  const int status = peer.Read().status;
  EXPECT_TRUE(status > 0 && status != 413) << status << ": an upload of 8 MB";
  // The same gigabyte announced in the two ways HTTP has: as a length, and as the size of a first
  // chunk.
  for (const char* coding : {"Content-Length: 1073741824", "Transfer-Encoding: chunked"}) {
    WebPeer huge(webPort);
    const std::string start = std::string("POST /hello.txt HTTP/1.1\r\nHost: x\r\n") + coding + "\r\n\r\n";
    // 40000000 in hexadecimal is 1073741824, the number in the other case. The first letter of the
    // coding tells which of the two is being sent; no byte of the body follows in either.
    ASSERT_TRUE(huge.Send(start + (coding[0] == 'T' ? "40000000\r\n" : "")));
    const Reply r = huge.Read(false, 5);
    EXPECT_EQ(r.status, 413) << coding << ": a body of 1 GB announced\n" << r.head;
  }
}

// The keep-alive maximum counts the requests of each connection, whichever process served them.
class WebServerWithShortKeepAlive : public WebServer {
 protected:
  void BeforeStart() override { ASSERT_TRUE(WriteSetting(TbFourCC("keMR"), -1, 4)); }
};

TEST_F(WebServerWithShortKeepAlive, CountsTheKeepAliveMaximumForEachConnection) {
  // Six connections one after the other, so that a count kept by a serving process across
  // connections would run out early on one of the later ones.
  for (int connection = 0; connection < 6; ++connection) {
    WebPeer peer(webPort);
    for (int request = 1; request <= 4; ++request) {
      ASSERT_TRUE(peer.Send(Get("/hello.txt"))) << "connection " << connection << " request " << request;
      const Reply r = peer.Read();
      ASSERT_EQ(r.status, 200) << "connection " << connection << " request " << request;
      // The reply that reaches the maximum says "close" itself, so a client knows not to send a
      // fifth request. The three before it say "Keep-Alive".
      EXPECT_EQ(WebPeer::Field(r.head, "Connection"), request < 4 ? "Keep-Alive" : "close")
          << "connection " << connection << " request " << request;
    }
    EXPECT_TRUE(peer.ClosedByServer()) << "connection " << connection << " after its maximum";
  }
}

// A refusal reaches a peer that is still sending what was refused: the server reads and drops the
// rest before its orderly close, so the peer neither fails to send nor reads a reset.
TEST_F(WebServer, RefusalsReachAPeerStillSending) {
  // 8 MB is far more than 4096 and also more than a socket's buffers commonly hold, so the peer is
  // still sending when the refusal is decided.
  const std::string bulk(8 << 20, 'x');
  struct Case {
    const char* what;
    std::string start;
    int status;
  };
  const Case cases[] = {
      {"body over the largest request",
       "POST /Q9ACTION/Greet HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(bulk.size()) + "\r\n\r\n",
       413},
      {"head over the limit", "GET /hello.txt HTTP/1.1\r\nHost: x\r\nX-Long: ", 431},
      {"malformed request line", "NONSENSE\r\n\r\n", 400},
  };
  for (const Case& c : cases) {
    WebPeer peer(webPort);
    // SendAll fails when the server closes or resets early. Its success shows that the server took
    // the rest although it had refused the request.
    EXPECT_TRUE(peer.SendAll(c.start + bulk)) << c.what << ": the connection ended while the peer sent";
    const Reply r = peer.Read();
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.head;
    EXPECT_TRUE(peer.ClosedByServer()) << c.what;
    EXPECT_FALSE(peer.WasReset()) << c.what << ": the connection ended with a reset";
  }
}

// A peer that asks for the close reads the whole reply and an orderly close, whether it sent nothing
// more (the server closes at once) or bytes past its request (the server drains them first).
TEST_F(WebServer, APeerThatAsksForTheCloseReadsItsWholeReplyWithoutAReset) {
  const std::string page = "/Q9ACTION/Hello/from-a-link";
  // The page read in the ordinary way is the measure for the cases below. The check of its last
  // tags makes sure that the measure itself is not cut short.
  const std::string whole = Ask(Get(page)).body;
  ASSERT_NE(whole.find("</BODY></HTML>"), std::string::npos) << whole;
  const std::string hello = Ask(Get("/hello.txt")).body;
  const std::string form = "vName=Ada";
  const std::string post = "POST /Q9ACTION/Greet HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(form.size()) + "\r\n\r\n" + form;
  struct Case {
    const char* what;
    std::string request;
    std::string later;  // sent once the reply began
    const std::string* body;  // null: not compared
  };
  // The first three cases send nothing past the request, the next two send more bytes at once, and
  // the last sends a line end after the reply has begun. The post's body is not compared, only its
  // status and the way the connection ends.
  const Case cases[] = {
      {"a method's page, Connection: close", Get(page, "Connection: close\r\n"), "", &whole},
      {"a method's page, HTTP/1.0", "GET " + page + " HTTP/1.0\r\n\r\n", "", &whole},
      {"a file, Connection: close", Get("/hello.txt", "Connection: close\r\n"), "", &hello},
      {"a method's page, bytes past the request", Get(page, "Connection: close\r\n") + "GET / HTTP/1.1\r\n", "", &whole},
      {"a method's page, a second request past it", Get(page, "Connection: close\r\n") + Get("/hello.txt"), "", &whole},
      {"a post, a line end after its body", post, "\r\n", nullptr},
  };
  for (const Case& c : cases) {
    // Whether a reset would hit the reply depends on timing between the two programs, so each case
    // is repeated 20 times to give a rare bad order a chance to show.
    for (int round = 0; round < 20; ++round) {
      WebPeer peer(webPort);
      ASSERT_TRUE(peer.Send(c.request)) << c.what;
      const Reply r = peer.Read();
      ASSERT_EQ(r.status, 200) << c.what << "\n" << r.head;
      if (c.body) EXPECT_EQ(r.body, *c.body) << c.what;
      if (!c.later.empty()) peer.Send(c.later);
      EXPECT_TRUE(peer.ClosedByServer()) << c.what;
      // TCP answers with a reset when a socket is closed with unread bytes in it, and a reset can
      // throw away reply bytes that the peer has not read yet. That is why the server has to drain
      // first.
      EXPECT_FALSE(peer.WasReset()) << c.what << ": the connection ended with a reset";
    }
  }
}

// Follows one path after the other from a URL to a method and its data: the home page's template
// tags, a method called from a link, one called by a form, and two names that must not run.
TEST_F(WebServer, RunsTheDemosMethodsFromUrlsAgainstItsDataFile) {
  const Reply page = Ask(Get("/"));
  ASSERT_EQ(page.status, 200) << page.head;
  // The rows come from the data file, with "&" written as &#38;. Their text shows that the page's
  // loop ran over the records and that values are escaped.
  for (const char* row : {"<TD>1</TD><TD>Hopper Instruments</TD><TD>Lyon</TD>",
                          "<TD>2</TD><TD>Mercier &#38; Fils</TD><TD>Nantes</TD>",
                          "<TD>3</TD><TD>Atelier Nord</TD><TD>Lille</TD>"})
    EXPECT_NE(page.body.find(row), std::string::npos) << row << "\n" << page.body;
  // A tag that ran is replaced by its result, so the tag's own text may not be left in the page.
  EXPECT_EQ(page.body.find("Q9ACTION/SelectCustomers"), std::string::npos) << "the action tag ran: " << page.body;

  const Reply hello = Ask(Get("/Q9ACTION/Hello/from-a-link"));
  ASSERT_EQ(hello.status, 200) << hello.head;
  EXPECT_NE(hello.body.find("<P id='hello'>The method ran with /from-a-link</P>"), std::string::npos) << hello.body;
  EXPECT_NE(hello.body.find("</BODY></HTML>"), std::string::npos) << "the whole page: " << hello.body;

  // Form encoding: "+" is a blank, %3C and %3E are "<" and ">". The value is decoded to "Ada <b>"
  // and then has to be escaped again when the page shows it.
  const std::string form = "vName=Ada+%3Cb%3E";
  const Reply greet = Ask("POST /Q9ACTION/Greet HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Content-Length: " + std::to_string(form.size()) + "\r\n\r\n" + form);
  ASSERT_EQ(greet.status, 200) << greet.head;
  EXPECT_NE(greet.body.find("Hello, Ada &#60;b&#62;</P>"), std::string::npos) << "posted and escaped: " << greet.body;

  EXPECT_EQ(Ask(Get("/Q9ACTION/NoSuchMethod")).status, 404);
  EXPECT_EQ(Ask(Get("/Q9METHOD/SELECT")).status, 404) << "a command is no method offered to the web";
}

TEST_F(WebServer, ARequestDoesNotSeeTheValuesAnEarlierOnePosted) {
  const std::string form = "vName=Ada";
  {
    // The one web process serves both requests: it waits in the pool once it closed the first.
    WebPeer peer(webPort);
    ASSERT_TRUE(peer.Send("POST /Q9ACTION/Greet HTTP/1.1\r\nHost: x\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(form.size()) + "\r\n\r\n" + form));
    EXPECT_NE(peer.Read(false).body.find("Hello, Ada</P>"), std::string::npos);
    // The close is waited for before the second request: from then on the first process is back in
    // the pool and can be given the second request, which is the case that matters here.
    EXPECT_TRUE(peer.ClosedByServer());
  }
  const Reply later = Ask(Get("/Q9ACTION/Greet"));
  // A variable left over from the first request would greet Ada again, although this request
  // posted nothing.
  EXPECT_EQ(later.body.find("Ada"), std::string::npos) << later.body;
}

// Three requests of different outcome, then a stop. The log is read only after the server has
// ended, since lines may still be held in its memory while it runs.
TEST_F(WebServer, WritesEveryRequestToTheWebLogByTheEnd) {
  EXPECT_EQ(Ask(Get("/hello.txt")).status, 200);
  EXPECT_EQ(Ask(Get("/nothing-here.txt")).status, 404);
  EXPECT_EQ(Ask("NONSENSE\r\n\r\n").status, 400);
  ASSERT_EQ(server->Stop(SIGTERM).exitCode, 0);
  // With the pointer reset TearDown does not stop the ended program a second time. The tests below
  // that read the log do the same.
  server.reset();
  std::ifstream in(folder.Path() + "/q9/Demo/Web log.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  // 34 is the length in bytes of the demo's hello.txt, its line end included: the number after the
  // status is the size sent. The malformed request is logged as the line that came.
  for (const char* entry : {"\"GET /hello.txt HTTP/1.1\" 200 34\n", "\"GET /nothing-here.txt HTTP/1.1\" 404 ",
                            "\"NONSENSE\" 400 "})
    EXPECT_NE(log.find(entry), std::string::npos) << entry << " in\n" << log;
  EXPECT_EQ(log.rfind("127.0.0.1 - - [", 0), 0u) << log;
}

// A log that a killed server left with an unfinished last line.
class WebServerWithUnfinishedLog : public WebServer {
 protected:
  static constexpr char kWholeLine[] = "10.0.0.5 - - [07/Mar/2004:09:05:03 +0200] \"GET / HTTP/1.0\" 200 1\n";
  void BeforeStart() override {
    // The log begins with one whole line and the start of another, as if the program had ended in
    // the middle of a write. It is opened in binary so that the bytes stand exactly as given.
    std::ofstream(LogPath(), std::ios::binary) << kWholeLine << "10.0.0.6 - - [07/Ma";
  }
  std::string LogPath() const { return folder.Path() + "/q9/Demo/Web log.txt"; }
  std::string ReadLog() const {
    std::ifstream in(LogPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Every line ends with its line feed and is one of the server's (the planted one first).
  static void ExpectWholeLines(const std::string& log, const char* when) {
    // Walks the log line by line. The planted whole line must come first, and what follows must be
    // lines of this test's requests, which also shows that the planted half line is gone and was
    // not glued to the next one.
    ASSERT_FALSE(log.empty()) << when;
    EXPECT_EQ(log.back(), '\n') << when << ": " << log;
    EXPECT_EQ(log.rfind(kWholeLine, 0), 0u) << when << ": " << log;
    // sizeof counts the text's closing zero, so one less is the length of the planted line and the
    // place where the server's own lines begin.
    size_t at = sizeof kWholeLine - 1;
    while (at < log.size()) {
      const size_t end = log.find('\n', at);
      const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
      EXPECT_EQ(line.rfind("127.0.0.1 - - [", 0), 0u) << when << ": " << line;
      EXPECT_NE(line.find("\"GET /hello.txt HTTP/1.1\" 200 34"), std::string::npos) << when << ": " << line;
      // Without a line end the last piece is taken as a line too, so a broken one is compared and
      // fails, and the loop ends at the log's size.
      at = end == std::string::npos ? log.size() : end + 1;
    }
  }
};

TEST_F(WebServerWithUnfinishedLog, DropsTheUnfinishedLineAndLeavesWholeLinesWhenKilled) {
  for (int i = 0; i < 60; ++i) ASSERT_EQ(Ask(Get("/hello.txt")).status, 200);
  // SIGKILL gives the server no chance to write what it holds, so the file shows what had been
  // written while it ran.
  server->Stop(SIGKILL);
  server.reset();
  const std::string killed = ReadLog();
  ExpectWholeLines(killed, "after a kill");
  // The log must be longer than the planted line. Were lines written at an orderly stop alone,
  // none of the 60 would be here.
  EXPECT_GT(killed.size(), sizeof kWholeLine) << "the lines past 2 KB were written before the kill";

  // The second server opens the log the killed one left, on the same database.
  StartServer();
  ASSERT_TRUE(server);
  ASSERT_EQ(Ask(Get("/hello.txt")).status, 200);
  ASSERT_EQ(server->Stop(SIGTERM).exitCode, 0);
  server.reset();
  const std::string stopped = ReadLog();
  ExpectWholeLines(stopped, "after a stop");
  // The earlier log must be a prefix of the later one: the new server adds to it and neither cuts
  // it nor starts it anew.
  EXPECT_EQ(stopped.rfind(killed, 0), 0u) << "the lines written before stay";
  EXPECT_GT(stopped.size(), killed.size());
}

TEST_F(WebServer, KeepsPagesInItsCacheAndTellsItsStatistics) {
  // The home page is asked for twice, which the statistics must show as one cached page with 2
  // beside its name.
  EXPECT_EQ(Ask(Get("/")).status, 200);
  const Reply again = Ask(Get("/"));
  EXPECT_NE(again.body.find("Atelier Nord"), std::string::npos) << again.body;
  const Reply stats = Ask(Get("/Q9STATS"));
  ASSERT_EQ(stats.status, 200) << stats.head;
  EXPECT_NE(WebPeer::Field(stats.head, "Content-Type").find("text/plain"), std::string::npos) << stats.head;
  for (const char* line : {"Q9 web server statistics\r\n", "Requests: ", "Cached pages: 1\r\n", "/index.html\t2\r\n"})
    EXPECT_NE(stats.body.find(line), std::string::npos) << line << " in\n" << stats.body;

  // Within the minute the cached copy is sent; a cleared cache reads the file again.
  {
    std::ofstream(webFolder + "/index.html") << "<HTML><BODY><P id=\"changed\">new</P></BODY></HTML>";
  }
  // The file has changed on disk, yet the reply must still be the old page: this proves that the
  // cache answers and that the next check is not passed by a plain read of the file.
  EXPECT_EQ(Ask(Get("/")).body.find("changed"), std::string::npos) << "the cached page";
  // The clearing answers with the statistics after it, so its reply already counts 0 pages.
  const Reply cleared = Ask(Get("/Q9CACHECLEAR"));
  EXPECT_NE(cleared.body.find("Cached pages: 0\r\n"), std::string::npos) << cleared.body;
  EXPECT_NE(Ask(Get("/")).body.find("changed"), std::string::npos) << "the file read again";

  const Reply forbidden = Ask(Get("/Q9SSI/x.html"));
  EXPECT_EQ(forbidden.status, 403);
  EXPECT_NE(forbidden.body.find("403 Forbidden"), std::string::npos) << forbidden.body;
}

// A database with a web authentication method: names are required, and the method, not the
// server's users, judges them; it refuses the user "blocked" and anything that fails.
class WebServerWithAuthentication : public WebServer {
 protected:
  void BeforeStart() override {
    // The method gets the user's name as $5 and returns whether it differs from "blocked". Its
    // place 3 in the table makes it the one that judges web requests.
    ASSERT_TRUE(WriteDatabaseMethod(3, 60, {"$0:=($5#\"blocked\")"}));  // the fourth: web authentication
    ASSERT_TRUE(WriteSetting(TbFourCC("wpas"), -2, 1));
  }
};

TEST_F(WebServerWithAuthentication, LetsTheDatabasesMethodJudgeEveryMethodRun) {
  struct Case {
    const char* who;
    std::string field;
    int status;
  };
  // Without a name the method is given an empty one, which differs from "blocked", so the request
  // is let through. The demo's own users play no part: "ada" with any password passes.
  const Case cases[] = {
      {"no name", "", 200},
      {"a name the method accepts", Basic("ada:any password"), 200},
      {"the name the method refuses", Basic("blocked:right"), 401},
  };
  for (const Case& c : cases) {
    const Reply method = Ask(Get("/Q9ACTION/Hello/x", c.field));
    EXPECT_EQ(method.status, c.status) << c.who << "\n" << method.head;
    // The home page holds an action tag that runs a method. The judgement therefore has to cover
    // methods run from pages, or a refused user could run them by asking for the page.
    const Reply page = Ask(Get("/", c.field));
    EXPECT_EQ(page.status, c.status) << "the page's action tag, " << c.who;
    if (c.status == 401) {
      EXPECT_EQ(WebPeer::Field(method.head, "WWW-Authenticate"), "Basic realm=\"Demo\"") << method.head;
    }
  }
  EXPECT_EQ(Ask(Get("/hello.txt", Basic("blocked:right"))).status, 200) << "files need no method";
  ASSERT_EQ(server->Stop(SIGTERM).exitCode, 0);
  server.reset();
  std::ifstream in(folder.Path() + "/q9/Demo/Web log.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  // Each password of the cases is looked for in clear text. "right" and "any password" were sent
  // inside Base64 and decoded by the server, which must not write them down.
  EXPECT_EQ(log.find("right"), std::string::npos) << "no password in the log:\n" << log;
  EXPECT_EQ(log.find("any password"), std::string::npos) << log;
}

// A database whose users have passwords, with names required and compared with them, a method
// that only a group may run, and a web connection method that answers what no file does: only a
// user's right password runs a method, the user must be in the method's group, and the password
// never reaches the log.
class WebServerWithUsers : public WebServer {
 protected:
  static UserRecord User(const char* name, const char* password) {
    UserRecord u;
    SetRecordName(u.name, sizeof u.name, name);
    // The password is stored scrambled, as the server expects to find it; the clear one a browser
    // sends is compared with it through the same scrambling.
    SetRecordName(u.password, sizeof u.password, ScrambledText(password));
    return u;
  }
  void BeforeStart() override {
    // The places in this list are the users' numbers, counted from 1: Ann is the third, which is
    // why the group below names member 3. A user put in before her would change who is in the
    // group.
    UserList designer;
    designer.users = {User("Designer", "open sesame"), User("Administrator", "admin words"),
                      User("Ann", "ann's secret")};
    // Group 1 holds Ann alone, and only it may run the method Hello.
    GroupRecord helloGroup;
    SetRecordName(helloGroup.name, sizeof helloGroup.name, "Greeters");
    helloGroup.members = {3};
    designer.groups = {helloGroup};
    std::vector<uint8_t> stream;
    // The list is first written as a stream, then combined with the key in place, then stored. The
    // server undoes these steps in reverse, so the stream must be stored after the combination.
    WriteUsersAndGroupsStream(designer, false, false, stream);
    CombineWithUsersKey(stream.data(), stream.size());
    ASSERT_TRUE(WriteStructureResource(TbFourCC("PAQ9"), 0, stream.data(), int32_t(stream.size())));
    ASSERT_TRUE(RemoveStructureResource(TbFourCC("PHQ9"), 0));
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    bool found = false;
    // Steps through the list in entries of 44 bytes and compares the name, whose length stands in
    // the first byte. The condition keeps a last incomplete entry from being read.
    for (size_t at = 0; at + 44 <= methodList.size(); at += 44) {
      if (std::string(reinterpret_cast<char*>(&methodList[at + 1]), methodList[at]) != "Hello") continue;
      const int16_t group = 1;
      // Byte 40 of an entry is the number of the group that may run the method. The change is made
      // in the copy of the list, which is written back below together with the added method.
      std::memcpy(&methodList[at + 40], &group, 2);
      found = true;
    }
    ASSERT_TRUE(found) << "the demo's method Hello";
    // A method that declares the posted variables: it runs before they are set.
    ASSERT_TRUE(AppendProjectMethod(methodList, "COMPILER_WEB", 62, 0, {"vSeen:=\" declared\""}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
    // The third: web connection.
    ASSERT_TRUE(WriteDatabaseMethod(2, 61, {"#677(\"<P id='connection'>\"+$1+vSeen+\"</P>\")"}));
    ASSERT_TRUE(WriteSetting(TbFourCC("wpas"), -1, 1));
    ASSERT_TRUE(WriteSetting(TbFourCC("wpas"), -2, 1));
    ASSERT_TRUE(WriteSetting(TbFourCC("wsla"), -1, 1));  // the connection method's URL without its "/"
  }
};

TEST_F(WebServerWithUsers, RunsMethodsOnlyForAUsersRightPassword) {
  struct Case {
    const char* who;
    std::string field;
    int status;
    int groupMethodStatus;
  };
  // Each case has two results, because the connection method is open to each valid user while
  // Hello is kept for group 1. The administrator's name and password are right, so he gets 200
  // from the one and 401 from the other.
  const Case cases[] = {
      {"the user's right password", Basic("Ann:ann's secret"), 200, 200},
      {"a user outside the method's group", Basic("Administrator:admin words"), 200, 401},
      {"a wrong password", Basic("Ann:ann's guess"), 401, 401},
      {"a name no user has", Basic("Bob:ann's secret"), 401, 401},
      {"no name where names are required", "", 401, 401},
  };
  for (const Case& c : cases) {
    const Reply method = Ask(Get("/Q9ACTION/Hello/x", c.field));
    EXPECT_EQ(method.status, c.groupMethodStatus) << c.who << "\n" << method.head;
    const Reply connection = Ask(Get("/no-such-page.html?a=1", c.field));
    EXPECT_EQ(connection.status, c.status) << "the connection method, " << c.who << "\n" << connection.head;
    if (c.status == 200) {
      // The reply shows $1, the URL without its leading slash, and then vSeen. " declared" can
      // only come from COMPILER_WEB, so its presence proves that this method ran before the
      // connection method.
      EXPECT_NE(connection.body.find("<P id='connection'>no-such-page.html?a=1 declared</P>"), std::string::npos)
          << connection.body;
    } else {
      EXPECT_EQ(WebPeer::Field(method.head, "WWW-Authenticate"), "Basic realm=\"Demo\"") << method.head;
    }
  }
  EXPECT_EQ(Ask(Get("/hello.txt")).status, 200) << "files need no name";
  ASSERT_EQ(server->Stop(SIGTERM).exitCode, 0);
  server.reset();
  std::ifstream in(folder.Path() + "/q9/Demo/Web log.txt");
  const std::string log((std::istreambuf_iterator<char>(in)), {});
  // The name between blanks and before the "[" of the time is the log's place for the user. The
  // checks after it look for parts of both passwords.
  EXPECT_NE(log.find(" Ann ["), std::string::npos) << "the user in the log:\n" << log;
  EXPECT_EQ(log.find("secret"), std::string::npos) << "no password in the log:\n" << log;
  EXPECT_EQ(log.find("guess"), std::string::npos) << log;
}

// The demo's table of customers is readable by the group of Ann alone.
// The same users with every browser served by a context of its own.
class WebServerWithUsersInContexts : public WebServerWithUsers {
 protected:
  void BeforeStart() override {
    // The users and the group come from the base fixture. Only afterwards is the setting changed
    // that puts browsers into contexts, so the same checks run along another path of the server.
    WebServerWithUsers::BeforeStart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WriteSetting(TbFourCC("wcgi"), -1, 0));
  }
};

TEST_F(WebServerWithUsersInContexts, AContextRunsAMethodOnlyForAUserOfItsGroup) {
  struct Case {
    const char* who;
    std::string field;
    int status;
  };
  const Case cases[] = {
      {"a user of the method's group", Basic("Ann:ann's secret"), 200},
      {"a user outside it", Basic("Administrator:admin words"), 401},
  };
  for (const Case& c : cases) {
    const Reply start = Ask(Get("/Q9Method/Hello/x", c.field));
    // The first request opens a context and is led to the same URL with a marker, for both users.
    // The group is judged when the marked URL runs the method, which is why the refusal is looked
    // for there and not here.
    ASSERT_EQ(start.status, 302) << c.who << "\n" << start.head;
    const std::string location = WebPeer::Field(start.head, "Location");
    ASSERT_NE(location.find("/%23%23"), std::string::npos) << location;
    const Reply method = Ask(Get(location, c.field));
    EXPECT_EQ(method.status, c.status) << c.who << "\n" << method.head << method.body;
  }
}

class WebServerWithReadGroup : public WebServerWithUsers {
 protected:
  void BeforeStart() override {
    WebServerWithUsers::BeforeStart();
    // The structure's properties: from byte 64 an entry of 14 bytes per table, its read group at 2.
    std::vector<uint8_t> properties = ReadStructureResource(TbFourCC("PRQ9"), 0);
    // 64 + 14 * 1 + 2 = 80: past the 64 bytes of the head and the entry before it, table 1 has the
    // second entry of 14 bytes, and its read group is the word at byte 2 of it.
    const size_t at = 64 + 14 * 1 + 2;
    ASSERT_GE(properties.size(), at + 2);
    const int16_t group = 1;
    std::memcpy(&properties[at], &group, 2);
    ASSERT_TRUE(WriteStructureResource(TbFourCC("PRQ9"), 0, properties.data(), int32_t(properties.size())));
  }
};

// The page selects the customers and lists their IDs. For a user outside the read group the loop
// must give a refusal text and no record, while the page as such is still sent.
TEST_F(WebServerWithReadGroup, ATableLoopListsRecordsOnlyForAUserOfItsReadGroup) {
  std::ofstream(webFolder + "/readers.html")
      << "<!--Q9ACTION/SelectCustomers--><!--Q9LOOP [Customers]--><!--Q9VAR [Customers]ID-->,<!--Q9ENDLOOP-->";
  const Reply ann = Ask(Get("/readers.html", Basic("Ann:ann's secret")));
  EXPECT_EQ(ann.body, "1,2,3,") << ann.head;
  const Reply other = Ask(Get("/readers.html", Basic("Administrator:admin words")));
  EXPECT_EQ(other.body.find("1,"), std::string::npos) << other.body;
  EXPECT_NE(other.body.find("access refused"), std::string::npos) << other.body;
}

// A method offered to the web that reads the page cache's statistics and whether its connection is
// secure, with the page cache on; an array in a value tag stands for its current element; and one
// that sets its process's home page.
class WebServerWithCacheMethod : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void BeforeStart() override {
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // CacheStats collects its answer in pieces: the first cached page, " twice" if it has 2 hits,
    // " counted" if a percentage came back, then " secure" or " plain". At its end it adds a value
    // tag for the array itself, which the reply must show as the current element's number, 1.
    ASSERT_TRUE(AppendProjectMethod(
        methodList, "CacheStats", 63, kOfferedToWeb,
        {"#658(aPages;aHits;vPercent)", "vText:=\"pages:\"+aPages{1}", "If (aHits{1}=2)",
         "vText:=vText+\" twice\"", "End if", "If (vPercent>=0)", "vText:=vText+\" counted\"", "End if",
         "If (#698)", "vText:=vText+\" secure\"", "Else", "vText:=vText+\" plain\"", "End if",
         "aPages:=1", "vText:=vText+\" element <!--Q9VAR aPages-->\"", "#677(vText)"}));
    ASSERT_TRUE(
        AppendProjectMethod(methodList, "SetHome", 64, kOfferedToWeb, {"#639(\"hello.txt\")", "#677(\"set\")"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
    ASSERT_TRUE(WriteSetting(TbFourCC("wpgo"), -1, 1));
  }
};

TEST_F(WebServerWithCacheMethod, AMethodReadsThePageCacheAndItsConnection) {
  // The home page is asked for twice so that the cache holds one page with the 2 hits the method
  // tests for.
  ASSERT_EQ(Ask(Get("/")).status, 200);
  ASSERT_EQ(Ask(Get("/")).status, 200);
  const Reply stats = Ask(Get("/Q9ACTION/CacheStats"));
  ASSERT_EQ(stats.status, 200) << stats.head;
  EXPECT_NE(stats.body.find("pages:/index.html twice counted plain element 1"), std::string::npos) << stats.body;
}

// A process that ran a method ends after its request unless 'wcon' lets it return to the pool: only
// a reused process still has the home page its method set.
TEST_F(WebServerWithCacheMethod, AProcessThatRanAMethodReturnsToThePoolOnlyWhenItsSettingSaysSo) {
  struct Case {
    // The setting's value, and with it which page "/" must show afterwards: with 0 a new process
    // still has the index page, with 1 the reused one has the file its method chose.
    int32_t reuse;
    const char* home;
  } cases[] = {{0, "Customers"}, {1, "Hello from the demo's web folder.\n"}};
  for (const Case& c : cases) {
    // The structure can be written only while no server has it open, so each case stops the
    // server, writes and starts it again.
    ASSERT_EQ(server->Stop(SIGTERM).exitCode, 0);
    ASSERT_TRUE(WriteSetting(TbFourCC("wcon"), -1, c.reuse));
    StartServer();
    if (HasFatalFailure()) return;
    {
      WebPeer peer(webPort);
      ASSERT_TRUE(peer.Send(Get("/Q9ACTION/SetHome", "Connection: Keep-Alive\r\n")));
      const Reply set = peer.Read(false);
      EXPECT_EQ(set.body, "set") << c.reuse;
      // The request asked for Keep-Alive, yet after a method the reply has to say "close", in both
      // settings.
      EXPECT_EQ(WebPeer::Field(set.head, "Connection"), "close") << c.reuse << "\n" << set.head;
      // Waiting for the close makes sure that the process is done with the first request, so that
      // the next one can be given to it if it went back to the pool.
      EXPECT_TRUE(peer.ClosedByServer()) << "a method's connection is closed after it: " << c.reuse;
    }
    const Reply home = Ask(Get("/"));
    EXPECT_EQ(home.status, 200) << c.reuse << "\n" << home.head;
    EXPECT_NE(home.body.find(c.home), std::string::npos) << c.reuse << "\n" << home.body;
    EXPECT_NE(Ask(Get("/index.html")).body.find("Customers"), std::string::npos) << "the page itself stays";
  }
}

// A posted value takes the type its variable was given before the values are set (by the compiler's
// web method here); a variable that has none becomes a text.
class WebServerWithTypedPosts : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void BeforeStart() override {
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // Assigning 0 makes vAmount a number before the posted values are set. Without this the value
    // 25 would arrive as a text, like vName's.
    ASSERT_TRUE(AppendProjectMethod(methodList, "COMPILER_WEB", 62, 0, {"vAmount:=0"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "Typed", 63, kOfferedToWeb,
                                    {"vText:=\"text\"", "If (vAmount=25)", "vText:=\"number\"", "End if",
                                     "If (vName=\"Ann\")", "vText:=vText+\" and text\"", "End if", "#677(vText)"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "Told", 64, kOfferedToWeb,
                                    {"vText:=\"off\"", "If (OK=1)", "vText:=\"on\"", "End if", "#677(vText+\" \"+v_x)"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
};

TEST_F(WebServerWithTypedPosts, APostedOkSetsTheOkVariableAndADotInANameIsAnUnderscore) {
  struct Case {
    const char* query;
    const char* body;
  };
  // The name is accepted in either case of its letters, and a value that is not empty switches OK
  // on. An empty one and an absent one both leave "off". The variable v_x receives the value
  // posted as v.x.
  const Case cases[] = {{"OK=1&v.x=7", "on 7"}, {"ok=yes&v.x=8", "on 8"}, {"OK=&v.x=9", "off 9"}, {"v.x=10", "off 10"}};
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(std::string("/Q9ACTION/Told?") + c.query));
    ASSERT_EQ(reply.status, 200) << c.query << "\n" << reply.head << reply.body;
    EXPECT_EQ(reply.body, c.body) << c.query;
  }
}

TEST_F(WebServerWithTypedPosts, APostedValueTakesItsVariablesType) {
  const Reply reply = Ask(Get("/Q9ACTION/Typed?vAmount=25&vName=Ann"));
  ASSERT_EQ(reply.status, 200) << reply.head << reply.body;
  // "number" needs 25 to have become a number, since the method compares it with one; "and text"
  // needs the value of the undeclared vName to have stayed a text.
  EXPECT_EQ(reply.body, "number and text");
}

// The same values in the other form encoding: each part names its variable in its own head, and
// the parts are divided by the boundary the request's Content-Type gives.
TEST_F(WebServerWithTypedPosts, AMultipartFormsValuesBecomeItsVariables) {
  const std::string body =
      "--b0und\r\nContent-Disposition: form-data; name=\"vAmount\"\r\n\r\n25\r\n"
      "--b0und\r\nContent-Disposition: form-data; name=\"vName\"\r\n\r\nAnn\r\n--b0und--\r\n";
  const Reply reply = Ask("POST /Q9ACTION/Typed HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b0und\r\n"
                          "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  ASSERT_EQ(reply.status, 200) << reply.head << reply.body;
  EXPECT_EQ(reply.body, "number and text");
}

// A database whose web connection method answers every URL no file answers, with what was posted
// (the URL without its leading "/", as the settings ask by default).
class WebServerWithConnectionMethod : public WebServer {
 protected:
  void BeforeStart() override {
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // "nobody" is what the reply would show if the posted name were not set, or were set before
    // this method ran and then overwritten.
    ASSERT_TRUE(AppendProjectMethod(methodList, "COMPILER_WEB", 62, 0, {"vName:=\"nobody\""}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
    ASSERT_TRUE(WriteDatabaseMethod(2, 61, {"#677(\"<P id='c'>\"+$1+\":\"+vName+\"</P>\")"}));
  }
};

TEST_F(WebServerWithConnectionMethod, PostsAndConnectionUrlsReachTheConnectionMethodWithTheirValues) {
  struct Case {
    const char* what;
    std::string request;
    std::string body;
  };
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  // The expected texts show what the method gets as $1: the path without its leading slash, except
  // for the root, which stays "/". A query stays in it, while posted values do not appear there;
  // in both cases vName has been set.
  const Case cases[] = {
      {"a form posted to a page", "POST /form.html HTTP/1.1\r\nHost: x\r\n" + form + "Content-Length: 9\r\n\r\nvName=Ann",
       "<P id='c'>form.html:Ann</P>"},
      {"a value posted to the root", "POST / HTTP/1.1\r\nHost: x\r\n" + form + "Content-Length: 8\r\n\r\nvName=Bo",
       "<P id='c'>/:Bo</P>"},
      {"a connection URL with a query", Get("/Q9CGI/x?vName=Cy"), "<P id='c'>Q9CGI/x?vName=Cy:Cy</P>"},
      {"a connection URL posted to", "POST /Q9CGI/x HTTP/1.1\r\nHost: x\r\n" + form + "Content-Length: 8\r\n\r\nvName=Di",
       "<P id='c'>Q9CGI/x:Di</P>"},
  };
  for (const Case& c : cases) {
    const Reply r = Ask(c.request);
    EXPECT_EQ(r.status, 200) << c.what << "\n" << r.head;
    EXPECT_EQ(r.body, c.body) << c.what;
  }
}

TEST_F(WebServer, SendsALargeFileWholeInItsPieces) {
  // 3 * 1048576 + 12345 = 3158073 bytes. The odd rest makes sure that the last piece is not a full
  // one.
  const size_t streamed = (size_t(1) << 20) * 3 + 12345;  // read and sent as it goes
  // Sizes just at and beside 8192 and 16384, where a file would change from one piece to the next
  // and a byte could be lost or sent twice.
  for (const size_t size : {size_t(8191), size_t(8192), size_t(16384), size_t(16385), size_t(70001), streamed}) {
    std::string data(size, '\0');
    // The letters repeat every 26 bytes. As 8192 is not a multiple of 26 the pattern stands
    // shifted in each such block, so blocks in the wrong order or sent twice do not compare equal.
    for (size_t i = 0; i < size; ++i) data[i] = char('a' + i % 26);
    const std::string name = "/large" + std::to_string(size) + ".txt";
    std::ofstream(webFolder + name, std::ios::binary) << data;
    const Reply r = Ask(Get(name));
    ASSERT_EQ(r.status, 200) << r.head;
    EXPECT_EQ(WebPeer::Field(r.head, "Content-Length"), std::to_string(size));
    // The comparison is made inside EXPECT_TRUE so that a failure prints the two sizes and not
    // megabytes of text.
    EXPECT_TRUE(r.body == data) << size << " bytes came as " << r.body.size();
  }
  // The head of the streamed file tells its length, and one not modified since is answered 304; the
  // connection goes on after both.
  const std::string name = "/large" + std::to_string(streamed) + ".txt";
  // One connection for the three requests that follow: a byte of the large file sent after HEAD or
  // after the 304 would stand before the next head and spoil its reading.
  WebPeer peer(webPort);
  ASSERT_TRUE(peer.Send("HEAD " + name + " HTTP/1.1\r\nHost: x\r\n\r\n"));
  const Reply head = peer.Read(true);
  ASSERT_EQ(head.status, 200) << head.head;
  EXPECT_EQ(WebPeer::Field(head.head, "Content-Length"), std::to_string(streamed));
  ASSERT_TRUE(peer.Send(Get(name, "If-Modified-Since: " + WebPeer::Field(head.head, "Last-Modified") + "\r\n")));
  EXPECT_EQ(peer.Read().status, 304);
  ASSERT_TRUE(peer.Send(Get("/hello.txt")));
  EXPECT_EQ(peer.Read().body, "Hello from the demo's web folder.\n");
}

// Peers that go while the kernel sends them a file leave the server serving: the write that meets
// the closed connection raises no signal that would end the program. Some close once they sent
// their request, some reset once the reply began, some once a megabyte of it came.
TEST_F(WebServer, PeersGoneWhileAFileIsSentLeaveTheServerRunning) {
  std::ofstream(webFolder + "/gone.bin", std::ios::binary) << std::string(8 << 20, 'g');
  for (int n = 0; n < 40; ++n) {
    WebPeer peer(webPort);
    // Two requests for 8 MB each: when the peer goes, the server still has data of the first to
    // send or a whole second reply before it.
    ASSERT_TRUE(peer.Send(Get("/gone.bin") + Get("/gone.bin")));
    // The remainder picks the way a peer leaves: 0 closes in the destructor right after the
    // request, 1 resets once a byte has come, 2 once a megabyte has.
    if (n % 3 == 1) ASSERT_TRUE(peer.ResetAfterFirstBytes()) << "peer " << n << " read nothing";
    if (n % 3 == 2) ASSERT_TRUE(peer.ResetAfterFirstBytes(20, size_t(1) << 20)) << "peer " << n << " read too little";
  }
  const Reply r = Ask(Get("/hello.txt"));
  EXPECT_EQ(r.status, 200) << "the server no longer answers after peers went";
}

// The database's own character tables, as the settings dialog's table editor stores them: a page
// is read into the program through the incoming table and sent out through the outgoing one.
class WebServerWithOwnTables : public WebServer {
 protected:
  static constexpr int16_t kUserTables = 4;
  void BeforeStart() override {
    uint8_t incoming[256], outgoing[256];
    // Both tables map each byte to itself except for one entry each, so that a byte's way through
    // them can be told from the result.
    for (int c = 0; c < 256; ++c) incoming[c] = outgoing[c] = uint8_t(c);
    incoming[0xB0] = 0xA5;
    outgoing[0xA5] = 0xB1;
    // Each set has a pair of numbers going down by two: set 4 has -108 - 8 = -116 for the incoming
    // table and -109 - 8 = -117 for the outgoing one.
    ASSERT_TRUE(WriteStructureResource(TbFourCC("Webf"), int16_t(-108 - 2 * kUserTables), incoming, 256));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("Webf"), int16_t(-109 - 2 * kUserTables), outgoing, 256));
    ASSERT_TRUE(WriteSetting(TbFourCC("cset"), -1, kUserTables));
  }
};

TEST_F(WebServerWithOwnTables, APageGoesInAndOutThroughTheTables) {
  std::ofstream(webFolder + "/tables.html") << "<P>\xB0 \xA5 x</P>";
  const Reply page = Ask(Get("/tables.html"));
  ASSERT_EQ(page.status, 200) << page.head;
  // 0xB0 read as 0xA5 and written as 0xB1; 0xA5 read as itself and written as 0xB1 too.
  EXPECT_EQ(page.body, "<P>\xB1 \xB1 x</P>");
  EXPECT_EQ(WebPeer::Field(page.head, "Content-Type"), "text/html") << "own tables name no set";
}

// Methods of the tests' own: two that wait for each other halfway (each request must still see
// its own process variables, never the other's), and one that runs a record entry.
class WebServerWithOwnMethods : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void BeforeStart() override {
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // The first to come waits until the second has set its variable; the second holds its
    // semaphore until the first has ended (a process's semaphores go with it). Waits are bounded (10 s).
    ASSERT_TRUE(AppendProjectMethod(
        methodList, "Meet", 72, kOfferedToWeb,
        {"vMine:=$1", "If (#143(\"first\"))", "$taken:=#143(\"second\")", "$n:=0", "While ($n<600)",
         "If (#652(\"first\"))", "#323(#322;1)", "$n:=$n+1", "Else", "$n:=1000", "End if", "End while",
         "#677(vMine)", "Else", "$n:=0", "While ($n<600)", "If (#652(\"second\"))", "$n:=1000", "Else",
         "#323(#322;1)", "$n:=$n+1", "End if", "End while", "If ($n=1000)", "#677(vMine)", "Else",
         "#677(\"alone\")", "End if", "End if"}));
    // Each method makes a selection and opens the record's entry form; EditHere has a line after
    // it, whose text shows whether the method went on.
    ASSERT_TRUE(AppendProjectMethod(methodList, "EditHere", 75, kOfferedToWeb, {"#47([1])", "#57([1])", "#677(\"after\")"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "EditOrder", 76, kOfferedToWeb, {"#47([2])", "#57([2])"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
};

TEST_F(WebServer, NamesTheCharacterSetItsSettingsChoose) {
  EXPECT_EQ(WebPeer::Field(Ask(Get("/")).head, "Content-Type"), "text/html;Charset=UTF-8") << "the system's own set";
  struct Case {
    int32_t set;
    const char* type;
  };
  const Case cases[] = {{0, "text/html;Charset=ISO-8859-1"}, {5, "text/html;Charset=ISO-8859-2"},
                        {1, "text/html;Charset=UTF-8"}};
  for (const Case& c : cases) {
    // The server is stopped before each change and started again, since the structure must not be
    // open while it is written.
    ASSERT_EQ(server->Stop(SIGTERM).exitCode, 0);
    ASSERT_TRUE(WriteSetting(TbFourCC("cset"), -1, c.set));
    StartServer();
    ASSERT_TRUE(server);
    const Reply page = Ask(Get("/"));
    EXPECT_EQ(WebPeer::Field(page.head, "Content-Type"), c.type) << "set " << c.set << "\n" << page.head;
    // The page's own text must come through in each set, so the set's name was not changed at the
    // cost of the content.
    EXPECT_NE(page.body.find("Atelier Nord"), std::string::npos) << page.body;
  }
}

// What a browser sends in UTF-8 comes back as it was typed, whether the program's Macintosh set
// holds it (café) or not (東京): in a tag's escaped value, in text a method sends as it is, and in
// a template page of the web folder written in UTF-8.
class WebServerWithEcho : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void BeforeStart() override {
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // The reply shows the value twice: once through a tag, which escapes it, and once joined into
    // the method's text, which is sent as it is. The test compares both.
    ASSERT_TRUE(AppendProjectMethod(methodList, "Echo", 64, kOfferedToWeb,
                                    {"#677(\"<P id='e'><!--#Q9VAR vName--></P><P id='r'>\"+vName+\"</P>\")"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
};

TEST_F(WebServerWithEcho, TextTypedInUtf8ComesBackAsTyped) {
  // Two characters of three bytes each, a blank, "café" with its é as two bytes, then markup: 6 +
  // 1 + 5 = 12 bytes stand before the blank and "<&>".
  const std::string typed = "\xE6\x9D\xB1\xE4\xBA\xAC caf\xC3\xA9 <&>";
  const std::string escaped = "%E6%9D%B1%E4%BA%AC+caf%C3%A9+%3C%26%3E";
  const std::string form = "Content-Type: application/x-www-form-urlencoded\r\n";
  const std::string body = "vName=" + escaped;
  // The same text comes once in a URL's query and once in a posted form, and must take the same
  // way through the character sets.
  for (const std::string& request :
       {Get("/Q9ACTION/Echo?vName=" + escaped), "POST /Q9ACTION/Echo HTTP/1.1\r\nHost: x\r\n" + form +
                                                   "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body}) {
    const Reply r = Ask(request);
    ASSERT_EQ(r.status, 200) << r.head << r.body;
    EXPECT_EQ(WebPeer::Field(r.head, "Content-Type"), "text/html;Charset=UTF-8") << r.head;
    EXPECT_NE(r.body.find("<P id='e'>\xE6\x9D\xB1\xE4\xBA\xAC caf\xC3\xA9 &#60;&#38;&#62;</P>"), std::string::npos)
        << "the tag's value: " << r.body;
    EXPECT_NE(r.body.find("<P id='r'>" + typed + "</P>"), std::string::npos) << "the text sent as it is: " << r.body;
  }
  // The first 12 bytes are the words without the markup, which in a page file would be read as a
  // tag. The euro sign is added as a character of the page's own.
  std::ofstream(webFolder + "/utf8.html") << "<P>" << typed.substr(0, 12) << " \xE2\x82\xAC</P>";
  EXPECT_EQ(Ask(Get("/utf8.html")).body, "<P>" + typed.substr(0, 12) + " \xE2\x82\xAC</P>") << "a page in UTF-8";
}

// Stops the server to switch SOAP off, then sends a well-formed call. The answer must be a SOAP
// fault and not a plain error page, with its fields spelled as the reply writes them:
// "Content-type" here, which Field finds by exact spelling.
TEST_F(WebServer, AnswersASoapRequestWithAFaultWhileSoapIsSwitchedOff) {
  ASSERT_EQ(server->Stop(SIGTERM).exitCode, 0);
  ASSERT_TRUE(WriteSetting(TbFourCC("SOOK"), -1, 0));
  StartServer();
  ASSERT_TRUE(server);
  const std::string envelope =
      "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<SOAP-ENV:Body><ns1:Hello xmlns:ns1=\"urn:demo\"/></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  const Reply fault = Ask("POST /q9soap/rpc HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml\r\nSOAPAction: \"Hello\"\r\n"
                          "Content-Length: " + std::to_string(envelope.size()) + "\r\n\r\n" + envelope);
  EXPECT_EQ(fault.status, 500) << fault.head;
  EXPECT_EQ(fault.head.rfind("HTTP/1.1 500 Server Internal Error.\r\nServer: Q9_Ostrell_D/2004\r\nDate: ", 0), 0u) << fault.head;
  EXPECT_EQ(WebPeer::Field(fault.head, "Content-type"), "text/xml");
  // The length must fit the fault's bytes: Read has used it to cut the body, and the pieces looked
  // for below include the very last line.
  EXPECT_EQ(WebPeer::Field(fault.head, "Content-Length"), std::to_string(fault.body.size()));
  EXPECT_EQ(fault.body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SOAP-ENV:Envelope SOAP-ENV:encodingStyle=", 0), 0u)
      << fault.body;
  for (const char* piece : {"<faultcode>SOAP-ENV:Server</faultcode>",
                            "<faultstring>SOAP is not activated on this Server.</faultstring>",
                            "</SOAP-ENV:Fault>\n</SOAP-ENV:Body>\n</SOAP-ENV:Envelope>"})
    EXPECT_NE(fault.body.find(piece), std::string::npos) << piece << " in\n" << fault.body;
  EXPECT_EQ(Ask(Get("/Q9SOAP/rpc")).status, 404) << "only a POST is a SOAP request";
  EXPECT_EQ(Ask(Get("/Q9WSDL")).status, 404) << "no description while SOAP is off";
}

TEST_F(WebServer, AnswersPictureFieldUrlsOnlyForAPictureOfARecord) {
  // The demo's tables have no picture field: every one of these is refused.
  for (const char* url : {"/Q9ImgField/1.2.0-1", "/Q9ImgField/1.99.0-1", "/Q9ImgField/9.1.0-1", "/Q9ImgField/1.2.0",
                          "/Q9ImgField/1.2.99999999999-1", "/Q9ImgField/x.y.z-1", "/Q9ImgField/"}) {
    // The URLs name fields that hold no picture or do not exist, an unknown table, leave out a
    // part, give a number too large for 32 bits, letters, or nothing at all. Each has to end as
    // 404 and not in an error of the reading.
    const Reply reply = Ask(Get(url));
    EXPECT_EQ(reply.status, 404) << url << "\n" << reply.head;
  }
}

TEST_F(WebServerWithOwnMethods, AnEntryOutsideAContextAnswersWithItsFormAndEndsTheMethod) {
  const Reply page = Ask(Get("/Q9ACTION/EditHere"));
  ASSERT_EQ(page.status, 200) << page.head;
  // The title and the field's value show that the form was made from the method's record. The text
  // "after" would come from the line behind the entry, which is not reached outside a context.
  EXPECT_NE(page.body.find("<TITLE>Data Entry: Customers</TITLE>"), std::string::npos) << page.body;
  EXPECT_NE(page.body.find("Name=\"Q9Field-1-2\" Value=\"Hopper Instruments\""), std::string::npos) << page.body;
  EXPECT_EQ(page.body.find("after"), std::string::npos) << "the method ended with the form: " << page.body;
}

// Pages of two forms of different layouts, asked for in turn: each is its own table of cells with
// its own objects in it, the same every time it comes. The Customers input form is laid out anew,
// fields side by side, beside the Orders form's rows of labels and fields.
class WebServerWithTwoLayouts : public WebServerWithOwnMethods {
 protected:
  void BeforeStart() override {
    WebServerWithOwnMethods::BeforeStart();
    if (HasFatalFailure()) return;
    FormBytes f;
    f.Head(1);
    f.Field(10, 10, 30, 150, 1, 2);
    f.Field(10, 170, 30, 300, 1, 3);
    f.Field(60, 40, 80, 200, 1, 1);
    f.End();
    f.End();
    ASSERT_TRUE(WriteCustomersInput(f));
  }
};

TEST_F(WebServerWithTwoLayouts, PagesOfTwoFormsInTurnEachKeepTheirOwnTable) {
  // The context marker carries the serving process's number, which may differ from page to page.
  const auto table = [](const std::string& page) {
    // The part from the first table's start to the last table's end. An empty text stands for a
    // page without a table and makes the searches below fail.
    const size_t begin = page.find("<TABLE"), end = page.rfind("</TABLE>");
    std::string text = begin == std::string::npos || end == std::string::npos ? std::string() : page.substr(begin, end - begin);
    for (size_t at = 0; (at = text.find("%23%23", at)) != std::string::npos;) {
      const size_t dot = text.find('.', at);
      // Replaces the number between the marker and the dot: "%23%23123.1" becomes "%23%23N.1". The
      // 6 is the length of "%23%23", and the step of 7 goes past it and the N, so the same marker
      // is not found again.
      text.replace(at + 6, dot == std::string::npos ? 0 : dot - at - 6, "N");
      at += 7;
    }
    return text;
  };
  // Each form first after the other: its table still holds every object of its own.
  const std::string order = table(Ask(Get("/Q9ACTION/EditOrder")).body);
  const std::string customer = table(Ask(Get("/Q9ACTION/EditHere")).body);
  for (const char* object : {"Name=\"Q9Field-2-1\"", "Name=\"Q9Field-2-3\"", ">Amount</TD>"})
    EXPECT_NE(order.find(object), std::string::npos) << object << "\n" << order;
  for (const char* object : {"Name=\"Q9Field-1-1\" Value=\"1\"", "Name=\"Q9Field-1-2\" Value=\"Hopper Instruments\"",
                             "Name=\"Q9Field-1-3\" Value=\"Lyon\""})
    EXPECT_NE(customer.find(object), std::string::npos) << object << "\n" << customer;
  EXPECT_EQ(customer.find("Amount"), std::string::npos) << customer;
  // Without this the rounds could pass with both pages showing the same table.
  ASSERT_NE(customer, order);
  // In each round the forms alternate, so a layout kept from the form before would show up as a
  // difference from the first page.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(table(Ask(Get("/Q9ACTION/EditHere")).body), customer) << "round " << round;
    EXPECT_EQ(table(Ask(Get("/Q9ACTION/EditOrder")).body), order) << "round " << round;
  }
}

TEST_F(WebServerWithOwnMethods, EachRequestKeepsItsOwnProcessVariablesWhileTheirMethodsInterleave) {
  // Both connections are open and both requests sent before a reply is read. The two methods wait
  // for each other, so a server that ran them one after the other would answer "alone" to one of
  // them.
  WebPeer ann(webPort), bob(webPort);
  ASSERT_TRUE(ann.Send(Get("/Q9ACTION/Meet/ann")));
  ASSERT_TRUE(bob.Send(Get("/Q9ACTION/Meet/bob")));
  const Reply forAnn = ann.Read(), forBob = bob.Read();
  // vMine was set from $1 before the waiting and is sent after it. If the two processes shared
  // their variables, one of the replies would name the other.
  EXPECT_EQ(forAnn.body, "/ann") << forAnn.head;
  EXPECT_EQ(forBob.body, "/bob") << forBob.head;
}

// The page in headless Chromium: where no browser, driver or python3-selenium is installed, the
// script says so and the test is skipped.
TEST_F(WebServer, TheDemoPageRendersAndRunsItsMethodsInAHeadlessBrowser) {
  RunBrowserChecks("/", "");
}

// Context mode: each browser's requests go to a context process of its own, named by the marker
// its URLs carry. The connection method starts a trail in the context's process variables and the
// method Count extends it, so that the trail tells which context served a request and how often.
class WebServerInContextMode : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  // The settings' time-out, 60 to the second as the half second of 30 in a later fixture shows:
  // 18000 is five minutes, far longer than a test takes, so contexts here do not end by
  // themselves.
  virtual int32_t ContextTimeOut() const { return 18000; }
  void BeforeStart() override {
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // Count adds one "+" to the trail and sends it. After the connection method's "c", the text
    // "c++" thus tells of two calls in the same context.
    ASSERT_TRUE(AppendProjectMethod(methodList, "Count", 65, kOfferedToWeb, {"vTrail:=vTrail+\"+\"", "#677(vTrail)"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "Brief", 67, kOfferedToWeb, {"#622(1)", "#677(\"brief\")"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "ShowPage", 71, kOfferedToWeb, {"#619(\"ctx/links.html\")"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "Away", 78, kOfferedToWeb, {"#659(\"/hello.txt\")"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "Slow", 76, kOfferedToWeb,
                                    {"vTrail:=vTrail+\"s\"", "#323(#322;30)", "vTrail:=vTrail+\"e\"", "#677(vTrail)"}));
    const std::string pages = folder.Path() + "/q9/Demo/WebFolder/ctx";
    std::filesystem::create_directories(pages);
    // One link to a page and one picture by a relative address, to be rewritten when a method
    // sends the page inside a context. next.html shows the trail, so it tells which context
    // expanded it.
    std::ofstream(pages + "/links.html") << "<A HREF=\"next.html\">next</A><IMG SRC=\"dot.txt\">";
    std::ofstream(pages + "/next.html") << "<P>next <!--Q9VAR vTrail--></P>";
    std::ofstream(pages + "/dot.txt") << "dot";
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
    // The connection method runs once when a context begins and sets the trail to "c". It also
    // answers a new browser with a text of its own, which tests use to recognise a new context.
    ASSERT_TRUE(WriteDatabaseMethod(2, 66, {"vTrail:=\"c\"", "#677(\"<P>new context</P>\")"}));
    ASSERT_TRUE(WriteSetting(TbFourCC("wcgi"), -1, 0));
    ASSERT_TRUE(WriteSetting(TbFourCC("tim!"), -1, ContextTimeOut()));
    // The demo's bar 1 made "no such bar" (-1): a context with no page left to show says so instead
    // of showing the bar's page.
    const int16_t noBar[2] = {1, -1};
    // The connection method and the home page decide what is shown; with the bar's number set to
    // -1 there is no menu page to fall back on.
    ASSERT_TRUE(WriteStructureResource(TbFourCC("LIBA"), 0, noBar, sizeof noBar));
  }
  // The marker's context number of a redirect into a new context ("" when there is none).
  static std::string ContextOf(const Reply& reply) {
    // Takes the number out of a redirect: from "/Q9Method/Count/%23%23abc.0" it gives "abc". The 7
    // is the length of "/%23%23", and the number ends at the dot before the page counter.
    const std::string location = WebPeer::Field(reply.head, "Location");
    const size_t at = location.find("/%23%23");
    if (at == std::string::npos) return {};
    return location.substr(at + 7, location.find('.', at) - at - 7);
  }
  std::string Marked(const std::string& path, const std::string& context, int sequence) {
    // Builds the URL a page of that context would carry: the path, the marker, the context's
    // number and the page counter. Tests pass an old counter to play a page the browser kept from
    // before.
    return path + "/%23%23" + context + "." + std::to_string(sequence);
  }
  int32_t LiveContexts() {
    // Read from the statistics page, which can be asked for without opening a context, so counting
    // does not change the count. -1 means that the page had no such line.
    const Reply stats = Ask(Get("/Q9STATS"));
    const size_t at = stats.body.find("Contexts: ");
    return at == std::string::npos ? -1 : std::stoi(stats.body.substr(at + 10));
  }
};

TEST_F(WebServerInContextMode, KeepsNoConnectionAliveForTheNextRequest) {
  const Reply file = Ask(Get("/hello.txt", "Connection: Keep-Alive\r\n"));
  ASSERT_EQ(file.status, 200) << file.head;
  EXPECT_EQ(WebPeer::Field(file.head, "Connection"), "close") << "contexts keep no connection";
}

TEST_F(WebServerInContextMode, AMethodThatSendsTheBrowserElsewhereEndsItsContext) {
  const Reply start = Ask(Get("/Q9Method/Away"));
  // The first 302 is the server's own, leading into the new context. The method has not run yet.
  ASSERT_EQ(start.status, 302) << start.head;
  const std::string context = ContextOf(start);
  ASSERT_FALSE(context.empty());
  const int32_t before = LiveContexts();
  // Now the method runs, and this second 302 is its own: the address it names has no marker, so
  // the browser leaves the context.
  const Reply away = Ask(Get(Marked("/Q9Method/Away", context, 0)));
  EXPECT_EQ(away.status, 302) << away.head;
  EXPECT_EQ(WebPeer::Field(away.head, "Location"), "/hello.txt") << away.head;
  // The reply is out before the context's process has ended, so the count is asked for up to 100
  // times with 20 milliseconds between.
  for (int i = 0; i < 100 && LiveContexts() != before - 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(LiveContexts(), before - 1) << "the context ended";
  const Reply again = Ask(Get(Marked("/Q9Home", context, 1)));
  EXPECT_NE(again.body.find("<P>new context</P>"), std::string::npos) << "a new context answers: " << again.head << again.body;
}

// Two contexts are opened and then asked in turn. The trail in each reply tells which one served
// it and how often Count ran there, so a request that reached the wrong context, or ran when it
// should not have, changes a later text.
TEST_F(WebServerInContextMode, KeepsEachBrowsersVariablesInItsOwnContext) {
  const Reply start = Ask(Get("/Q9Method/Count"));
  ASSERT_EQ(start.status, 302) << start.head;
  const std::string first = ContextOf(start);
  ASSERT_GT(first.size(), 10u) << "a context number drawn from 62 random bits: " << start.head;
  EXPECT_EQ(WebPeer::Field(start.head, "Location"), Marked("/Q9Method/Count", first, 0));
  const std::string second = ContextOf(Ask(Get("/Q9Method/Count")));
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(LiveContexts(), 2);

  struct Case {
    const char* what;
    std::string context;
    int sequence;
    int status;
    const char* body;
  };
  // The first context expects counter 0, then 1. A request with 0 after that is out of date and
  // must not run Count, which the last case proves: the trail goes from "c++" to "c+++" and skips
  // nothing. A counter ahead of the expected one, 5, is taken and becomes the new state.
  const Case cases[] = {
      {"the first request of the first context", first, 0, 200, "c+"},
      {"its next page", first, 1, 200, "c++"},
      {"the second context keeps its own trail", second, 0, 200, "c+"},
      {"a page from before the resync threshold", first, 0, 200, "Page out of date"},
      {"a later page resynchronises", first, 5, 200, "c+++"},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(Marked("/Q9Method/Count", c.context, c.sequence)));
    EXPECT_EQ(reply.status, c.status) << c.what << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.body), std::string::npos) << c.what << ": " << reply.body;
  }

  // The number comes from the browser, so an unknown one must not become a context's number: the
  // new context has to be given one of its own.
  const Reply guessed = Ask(Get(Marked("/Q9Method/Count", "12345", 0)));
  ASSERT_EQ(guessed.status, 302) << "a number no context has opens a new one: " << guessed.head;
  EXPECT_NE(ContextOf(guessed), "12345");

  const Reply home = Ask(Get(Marked("", first, 0)));
  EXPECT_EQ(home.status, 200) << home.head;
  EXPECT_NE(home.body.find("Nothing to show"), std::string::npos) << "no page left to show: " << home.body;

  // An action URL belongs to no context. Asked for with a marker it is led to its plain address,
  // and the second context ends with it.
  const Reply action = Ask(Get(Marked("/Q9ACTION/Hello/x", second, 1)));
  EXPECT_EQ(action.status, 302) << action.head;
  EXPECT_EQ(WebPeer::Field(action.head, "Location"), "/Q9ACTION/Hello/x");
  const Reply after = Ask(Get(Marked("/Q9Method/Count", second, 1)));
  EXPECT_EQ(after.status, 302) << "the action ended the context: " << after.head;
  // The old marker opens a new context, whose number has to differ from the ended one's.
  EXPECT_NE(ContextOf(after), second);

  const Reply fresh = Ask(Get("/"));
  EXPECT_EQ(fresh.status, 200) << fresh.head;
  EXPECT_EQ(fresh.body, "<P>new context</P>") << "the connection method answers a new browser";
  EXPECT_EQ(Ask(Get("/Q9STATS")).status, 200) << "the statistics need no context";
}

TEST_F(WebServerInContextMode, ASecondRequestOfAContextWaitsUntilTheFirstIsAnswered) {
  const std::string context = ContextOf(Ask(Get("/Q9Method/Count")));
  ASSERT_FALSE(context.empty());
  // Counts the requests the contexts have served so far, from the statistics page; 18 is the
  // length of the text "Context requests: ".
  const auto contextRequests = [this] {
    const std::string stats = Ask(Get("/Q9STATS")).body;
    const size_t at = stats.find("Context requests: ");
    return at == std::string::npos ? -1 : std::stoi(stats.substr(at + 18));
  };
  const int before = contextRequests();
  ASSERT_GE(before, 0);
  WebPeer first(webPort), second(webPort);
  ASSERT_TRUE(first.Send(Get(Marked("/Q9Method/Slow", context, 0))));
  // The second comes once the first is being served, while its method waits half a second.
  for (int i = 0; i < 500 && contextRequests() == before; ++i) {
  }
  // Sending the second request only after this guarantees the order: the first has been handed to
  // the context, and its method is still in its half-second wait.
  ASSERT_EQ(contextRequests(), before + 1);
  ASSERT_TRUE(second.Send(Get(Marked("/Q9Method/Count", context, 1))));
  const Reply slow = first.Read(), count = second.Read();
  // Slow writes "s" before its wait and "e" after it. "cse+" for the second request shows that
  // Count ran after the "e"; had it run during the wait, its "+" would stand between them.
  EXPECT_EQ(slow.body, "cse") << slow.head;
  EXPECT_EQ(count.body, "cse+") << "the count ran after the slow method ended: " << count.head;
}

TEST_F(WebServerInContextMode, OpensNoMoreContextsThanWebProcessesMayRun) {
  ASSERT_EQ(server->Stop(SIGTERM).exitCode, 0);
  ASSERT_TRUE(WriteSetting(TbFourCC("wprs"), -3, 10));
  StartServer();
  ASSERT_TRUE(server);
  int opened = 0, busy = 0;
  // Opens contexts without using them until one is refused. 12 tries are more than the 10
  // processes allowed, so a server without the limit would end the loop with no refusal.
  for (int i = 0; i < 12 && busy == 0; ++i) {
    const Reply reply = Ask(Get("/Q9Method/Count"));
    if (reply.status == 302) ++opened;
    else if (reply.status == 503) ++busy;
    else ADD_FAILURE() << reply.head;
  }
  EXPECT_EQ(busy, 1) << "a browser is refused once the contexts fill the web processes";
  // The request that opens a context needs a web process too, so 10 processes leave room for at
  // most 9 contexts. The lower bound of 8 makes sure that the limit is not reached far too early.
  EXPECT_LE(opened, 9) << "one process stays for the request itself";
  EXPECT_GE(opened, 8);
}

// A structure with menu bar 1 of seven menus; the connection method leaves nothing to show, so a
// new browser is led to the menu-bar page.
class WebServerWithMenuBar : public WebServerInContextMode {
 protected:
  // Two bits of an item's flag word, as WriteMenu stores it. An item without the first is shown
  // but leads nowhere; one with the second gets a link that opens a window of its own.
  static constexpr uint16_t kEnabled = 0x100, kNewProcess = 0x1;
  struct Item {
    const char* text;
    const char* method;
    uint16_t flags;
  };
  // The pages name their context by the marker in each link unless a fixture asks for a BASE element.
  virtual bool BaseUrlMode() const { return false; }
  void BeforeStart() override {
    WebServerInContextMode::BeforeStart();
    if (HasFatalFailure()) return;
    // The setting chooses between the two ways a page can keep its context: 1 for a BASE element
    // with relative links, 0 for the marker in each link.
    ASSERT_TRUE(WriteSetting(TbFourCC("cook"), -1, BaseUrlMode() ? 1 : 0));
    // Written over the base fixture's connection method: it sets the trail and sends nothing, so
    // the server has to find the page itself and comes to the menu bar.
    ASSERT_TRUE(WriteDatabaseMethod(2, 66, {"vTrail:=\"c\""}));
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    // The method behind the menu item "Edit first", stored under code 74. Derived fixtures write
    // other lines under the same number, and the item at /Q9menu/1-1-6 then runs those.
    ASSERT_TRUE(AppendProjectMethod(methodList, "EditFirst", 74, 0, {"#47([1])", "#57([1])", "#677(\"after:\"+[1:2])"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "HomeHere", 77, kOfferedToWeb, {"#639($1)", "#677(\"home set\")"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
    // Bar 1 is described by the resource 700, which is written below. The base fixture had -1 in
    // its place.
    const int16_t index[2] = {1, 700};
    ASSERT_TRUE(WriteStructureResource(TbFourCC("LIBA"), 0, index, sizeof index));
    // A head of 12 bytes and 6 bytes for each of the seven menus. The count stands at byte 0, and
    // menu m has its resource number, 701 + m, at byte 12 + 6 * m.
    std::vector<uint8_t> bar(12 + 7 * 6, 0);
    bar[0] = 7;
    for (int m = 0; m < 7; ++m) {
      const int16_t menu = int16_t(701 + m);
      std::memcpy(&bar[size_t(12 + m * 6)], &menu, 2);
      // The first menu has one item for each case the tests choose: a text to be escaped, one that
      // runs, one switched off, one whose method does not exist, one for its own window and the
      // record entry. The tests name them by place, 1 to 6, so a new item belongs at the end.
      const std::vector<Item> items =
          m == 0 ? std::vector<Item>{{"Hello <you>", "Hello", kEnabled},
                                     {"Count", "Count", kEnabled},
                                     {"Switched off", "Count", 0},
                                     {"Gone", "NoSuchMethod", kEnabled},
                                     {"Apart", "Brief", kEnabled | kNewProcess},
                                     {"Edit first", "EditFirst", kEnabled}}
                 : std::vector<Item>{{"Other", "Count", kEnabled}};
      ASSERT_TRUE(WriteMenu(menu, m == 0 ? "Tools & Co" : "M" + std::to_string(m + 1), items));
    }
    ASSERT_TRUE(WriteStructureResource(TbFourCC("BAQ9"), 700, bar.data(), int32_t(bar.size())));
    // The bar's picture: red over blue.
    PictBuilder pict(4, 8);
    pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0).Word(0x0031).Word(0).Word(0).Word(4).Word(4);
    pict.Word(0x001A).Word(0).Word(0).Word(0xFFFF).Word(0x0031).Word(0).Word(4).Word(4).Word(8);
    pict.End();
    ASSERT_TRUE(WriteStructureResource(TbFourCC("MEPI"), 501, pict.Data(), pict.Size()));
    // The picture library lists picture 9001 as "Logo"; picture 9002 is no picture of it.
    ASSERT_TRUE(WriteStructureResource(TbFourCC("PICT"), 9001, pict.Data(), pict.Size()));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("PICT"), 9002, pict.Data(), pict.Size()));
    // The library's list: a count of 2 bytes, then entries of 34 bytes with the name's length, the
    // name and, at byte 32 of the entry, the picture's number. Picture 9002 is stored but not
    // listed, to show that the list decides.
    std::vector<uint8_t> library(2 + 34, 0);
    const int16_t count = 1, number = 9001;
    std::memcpy(library.data(), &count, 2);
    library[2] = 4;
    std::memcpy(&library[3], "Logo", 4);
    std::memcpy(&library[2 + 32], &number, 2);
    ASSERT_TRUE(WriteStructureResource(TbFourCC("PIC#"), 128, library.data(), int32_t(library.size())));
  }
  bool WriteMenu(int16_t id, const std::string& title, const std::vector<Item>& items) {
    // A head of 24 bytes, with the number of items at 0, the title's length at 2 and the title
    // from 3, then 86 bytes for each item: the text's length at 0 and the text from 1, the
    // method's at 32 and 33, the flags at 64. Texts and method names must therefore stay within 31
    // characters and the title within 21.
    std::vector<uint8_t> menu(24 + items.size() * 86, 0);
    menu[0] = uint8_t(items.size());
    menu[2] = uint8_t(title.size());
    std::memcpy(&menu[3], title.data(), title.size());
    for (size_t i = 0; i < items.size(); ++i) {
      uint8_t* at = &menu[24 + i * 86];
      at[0] = uint8_t(std::strlen(items[i].text));
      std::memcpy(at + 1, items[i].text, at[0]);
      at[32] = uint8_t(std::strlen(items[i].method));
      std::memcpy(at + 33, items[i].method, at[32]);
      std::memcpy(at + 64, &items[i].flags, 2);
    }
    return WriteStructureResource(TbFourCC("MENQ"), id, menu.data(), int32_t(menu.size()));
  }
  // A green picture as a GIF file of the test's folder, for methods to read; its path, "" when it
  // could not be written.
  std::string WriteGreenPictureFile() {
    PictBuilder green(4, 8);
    green.Word(0x001A).Word(0).Word(0xFFFF).Word(0).Word(0x0031).Word(0).Word(0).Word(4).Word(8);
    green.End();
    // The picture goes from the builder into a handle, because the converter takes one. Each
    // handle is given back as soon as its bytes have been used, also when the conversion fails.
    TbHandle pictHandle = TbNewHandle(green.Size());
    if (!pictHandle) return {};
    std::memcpy(*pictHandle, green.Data(), size_t(green.Size()));
    TbHandle gif = PictureToGif(pictHandle);
    TbDisposeHandle(pictHandle);
    if (!gif) return {};
    // The file lies in the test's folder and outside the web folder, so the server can read it by
    // a method while no URL leads to it.
    const std::string pictureFile = folder.Path() + "/green.gif";
    std::ofstream(pictureFile, std::ios::binary).write(*gif, std::streamsize(TbGetHandleSize(gif)));
    TbDisposeHandle(gif);
    return pictureFile;
  }
  static size_t Occurrences(const std::string& text, const std::string& piece) {
    size_t n = 0;
    // Goes on one character after each find, so pieces that overlap would each be counted.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  }
};

// Follows a browser from its first request to the menu page and from there to the items. The page
// is compared piece by piece, as its links carry a context number that differs in each run.
TEST_F(WebServerWithMenuBar, LeadsANewBrowserToItsMenusAndRunsTheItemItChooses) {
  const Reply start = Ask(Get("/"));
  ASSERT_EQ(start.status, 302) << start.head;
  const std::string context = ContextOf(start);
  ASSERT_FALSE(context.empty()) << start.head;
  const std::string home = WebPeer::Field(start.head, "Location");
  // The new context starts with page counter 0, and its home address is the menu page.
  EXPECT_EQ(home, Marked("/Q9Home", context, 0));

  const Reply page = Ask(Get(home));
  ASSERT_EQ(page.status, 200) << page.head;
  // A generated page is fetched afresh each time.
  EXPECT_EQ(WebPeer::Field(page.head, "Pragma"), "no-cache") << page.head;
  EXPECT_FALSE(WebPeer::Field(page.head, "Last-Modified").empty()) << page.head;
  EXPECT_FALSE(WebPeer::Field(page.head, "Expires").empty()) << page.head;
  // Generated pages must state their length as files do.
  EXPECT_EQ(WebPeer::Field(page.head, "Content-Length"), std::to_string(page.body.size()));
  const std::string marker = "/%23%23" + context + ".0";
  for (const std::string piece :
       {std::string("<TITLE>Menu Bar 1</TITLE>"), std::string("<BODY BGCOLOR=\"#EEEEEE\">"),
        std::string("<FONT COLOR=\"#FFFFFF\"><B>&nbsp;Tools &#38; Co&nbsp;&nbsp;&nbsp;</B></FONT>"),
        "<A Href=\"/Q9menu/1-1-1" + marker + "\">Hello &#60;you&#62;</A>",
        "<A Href=\"/Q9menu/1-1-2" + marker + "\">Count</A>",
        std::string("<BR><FONT COLOR=\"#777777\"><B>&nbsp;</B>Switched off   </FONT>"),
        std::string("<BR><FONT COLOR=\"#777777\"><B>&nbsp;</B>Gone   </FONT>"),
        std::string("<A Href=\"/Q9METHOD/Brief\" Target=\"_blank\">Apart</A>")})
    EXPECT_NE(page.body.find(piece), std::string::npos) << piece << "\nin\n" << page.body;
  // Seven menus: a row of five cells of 20 %, then one of 20 % and 80 %.
  EXPECT_EQ(Occurrences(page.body, "<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"1\" BGCOLOR"), 2u);
  // Seven cells in all: five in the first row and one in the second have 20 %, which makes six;
  // the seventh takes the 80 % left in its row, checked on the next line.
  EXPECT_EQ(Occurrences(page.body, "WIDTH=\"20%\" HEIGHT"), 6u) << page.body;
  EXPECT_EQ(Occurrences(page.body, "WIDTH=\"80%\" HEIGHT"), 1u) << page.body;
  EXPECT_NE(page.body.find("<BR><BR><CENTER><IMG SRC=\"/Q9img/Q9mbarpict/501\"></CENTER>"), std::string::npos)
      << page.body;
  const Reply picture = Ask(Get("/Q9img/Q9mbarpict/501"));
  ASSERT_EQ(picture.status, 200) << picture.head;
  EXPECT_EQ(WebPeer::Field(picture.head, "Content-Type"), "image/jpeg");
  EXPECT_EQ(picture.body.substr(0, 2), "\xFF\xD8") << "a JPEG";
  EXPECT_EQ(WebPeer::Field(picture.head, "Expires"), "") << "a picture of the structure is not kept";
  EXPECT_FALSE(WebPeer::Field(picture.head, "Last-Modified").empty()) << picture.head;

  struct Case {
    const char* what;
    std::string path;
    int status;
    const char* body;
  };
  // The counter goes up with each choice taken, also with one that runs nothing, so the cases use
  // 0 to 5 in turn and the repeated 0 is out of date. The last case gives "c++" after the first
  // one's "c+": the five between them ran no method.
  const Case cases[] = {
      {"the chosen item's method runs in the context", Marked("/Q9menu/1-1-2", context, 0), 200, "c+"},
      {"a page chosen from twice is out of date", Marked("/Q9menu/1-1-2", context, 0), 200, "Page out of date"},
      {"an item switched off runs nothing", Marked("/Q9menu/1-1-3", context, 1), 200, "Menu Bar 1"},
      {"an item of no method runs nothing", Marked("/Q9menu/1-1-4", context, 2), 200, "Menu Bar 1"},
      {"an item past the menu's end", Marked("/Q9menu/1-1-9", context, 3), 200, "Menu Bar 1"},
      {"a malformed choice", Marked("/Q9menu/1-x-1", context, 4), 200, "Menu Bar 1"},
      {"another menu's item", Marked("/Q9menu/1-7-1", context, 5), 200, "c++"},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(c.path));
    EXPECT_EQ(reply.status, c.status) << c.what << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.body), std::string::npos) << c.what << ": " << reply.body;
  }
}

TEST_F(WebServerWithMenuBar, AnswersItsWindowsResyncAndLayoutKeywords) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  // The server tells from this field whether a browser can place elements. Without the field a
  // page is written as a table of cells.
  const std::string modern = "User-Agent: Mozilla/5.0 (X11; Linux x86_64)\r\n";
  struct Case {
    const char* what;
    std::string path, more;
    const char* body;
  };
  // The counter the context expects stays 0 until a step of its pages is taken.
  const Case cases[] = {
      {"a browser that places elements is told HTML 4.0", Marked("/Q9Home", context, 0), modern,
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">"},
      {"another HTML 3.2", Marked("/Q9Home", context, 0), "", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">"},
      {"a layout's numbers change nothing", Marked("/Q9layout/3-4", context, 0), "", "<TITLE>Menu Bar 1</TITLE>"},
      {"a resync takes the context's counter whatever the URL carries", Marked("/Q9resync", context, 77), "",
       "/Q9menu/1-1-2/%23%23"},
      {"a step with the wrong counter is out of date", Marked("/Q9menu/1-7-1", context, 77), "", "Page out of date"},
  };
  // None of these requests takes a step of the context's pages, the last one because it is
  // refused, so the counter expected is still 0 when the loop ends.
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(c.path, c.more));
    EXPECT_EQ(reply.status, 200) << c.what << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.body), std::string::npos) << c.what << ": " << reply.body;
  }
  const Reply resynced = Ask(Get(Marked("/Q9resync", context, 77)));
  // The request carried 77, the links carry 0: after a resync the browser has links the context
  // accepts again.
  EXPECT_NE(resynced.body.find("/Q9menu/1-1-2" + Marked("", context, 0) + "\""), std::string::npos)
      << "the links carry the counter the context expects: " << resynced.body;

  // A context that shows a form keeps its window: the form is the reply.
  ASSERT_EQ(Ask(Get(Marked("/Q9menu/1-1-6", context, 0))).status, 200);
  const Reply showing = Ask(Get(Marked("/Q9Process", context, 1)));
  // The method started before has opened the record's entry and waits for its post. A request that
  // would close an idle window must show that form again and leave the context running.
  EXPECT_NE(showing.body.find("<TITLE>Data Entry: Customers</TITLE>"), std::string::npos) << showing.body;
  const Reply cancelled = Ask("POST " + Marked("/Q9dataentry/1/1", context, 1) +
                              " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: 13\r\n\r\ncancel=Cancel");
  ASSERT_EQ(cancelled.status, 200) << cancelled.head;

  // Once it shows nothing, the window closes and the context ends.
  const int32_t before = LiveContexts();
  WebPeer peer(webPort);
  ASSERT_TRUE(peer.Send(Get(Marked("/Q9Process", context, 2))));
  // Read to the close, as the page is compared as the raw bytes of the whole reply, its head
  // included.
  const std::string closing = peer.ReadToClose();
  EXPECT_EQ(closing.rfind("HTTP/1.1 200", 0), 0u) << closing;
  EXPECT_NE(closing.find("Pragma: no-cache"), std::string::npos) << closing;
  EXPECT_NE(closing.find("\r\n\r\n<HTML>\r\n<BODY onload=\"window.close();\">\r\n</BODY>\r\n</HTML>\r\n"), std::string::npos)
      << closing;
  for (int i = 0; i < 100 && LiveContexts() != before - 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(LiveContexts(), before - 1) << "the context ended";
  const Reply after = Ask(Get(Marked("/Q9Home", context, 2)));
  EXPECT_EQ(after.status, 302) << "a new context answers: " << after.head;
  EXPECT_NE(ContextOf(after), context);
}

// One method sets a home page for its context, which must not reach the other one. The path after
// the method's name is handed to it as $1 and becomes the home page's path.
TEST_F(WebServerWithMenuBar, AContextsHomePageIsItsOwn) {
  const std::string first = ContextOf(Ask(Get("/")));
  const std::string second = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(Ask(Get(Marked("/Q9Method/HomeHere/ctx/next.html", first, 0))).body, "home set");
  struct Case {
    const char* what;
    std::string path;
    const char* body;
  };
  // "c" in the first page is the trail of the context, so the tags were expanded with its
  // variables. The second context has set nothing and still shows its menu bar.
  const Case cases[] = {
      {"the context's home page, its tags run in the context", Marked("/Q9Home", first, 1), "<P>next c</P>"},
      {"another context keeps its menu bar", Marked("/Q9Home", second, 0), "<TITLE>Menu Bar 1</TITLE>"},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(c.path));
    EXPECT_EQ(reply.status, 200) << c.what << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.body), std::string::npos) << c.what << ": " << reply.body;
  }
  // Setting a home page that does not exist is answered like any other. The context finds out when
  // it has to show the page, and then falls back to its menu bar.
  EXPECT_EQ(Ask(Get(Marked("/Q9Method/HomeHere/gone.html", second, 0))).body, "home set");
  const Reply gone = Ask(Get(Marked("/Q9Home", second, 1)));
  EXPECT_NE(gone.body.find("<TITLE>Menu Bar 1</TITLE>"), std::string::npos) << "a home page that is gone: " << gone.body;
}

TEST_F(WebServerWithMenuBar, AnswersThePicturesOfItsPictureLibraryOnly) {
  struct Case {
    const char* path;
    int status;
  };
  // The number may carry a part after a dot or none. 9002 is stored as a picture of the structure
  // but absent from the library's list, so it gets the same 404 as letters, nothing and a number
  // too large for 32 bits.
  const Case kCases[] = {{"/Q9img/Q9static/9001.1", 200}, {"/Q9img/Q9static/9001", 200}, {"/Q9img/Q9static/9002.1", 404},
                         {"/Q9img/Q9static/x.1", 404},     {"/Q9img/Q9static/", 404},     {"/Q9img/Q9static/99999999999", 404}};
  for (const Case& c : kCases) {
    const Reply reply = Ask(Get(c.path));
    EXPECT_EQ(reply.status, c.status) << c.path << "\n" << reply.head;
    if (c.status == 200) {
      EXPECT_EQ(WebPeer::Field(reply.head, "Content-Type"), "image/jpeg") << c.path;
      EXPECT_EQ(reply.body.substr(0, 2), "\xFF\xD8") << c.path;
    }
  }
}

// Posts a new value for the trail to the address that sets variables without running the method
// named in it. The call of Count that follows shows both halves: the value was taken, and one "+"
// alone was added.
TEST_F(WebServerWithMenuBar, APostToQ9MethncSetsTheVariablesAndRunsNoMethod) {
  const std::string context = ContextOf(Ask(Get("/Q9Method/Count")));
  ASSERT_FALSE(context.empty());
  EXPECT_EQ(Ask(Get(Marked("/Q9Method/Count", context, 0))).body, "c+");
  const std::string body = "vTrail=posted";
  const Reply posted = Ask("POST " + Marked("/Q9Methnc/Count", context, 1) +
                           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(posted.body.find("posted+"), std::string::npos) << "the method did not run: " << posted.body;
  const Reply counted = Ask(Get(Marked("/Q9Method/Count", context, 2)));
  EXPECT_EQ(counted.body, "posted+") << "the variable was set and counted once: " << counted.head;
}

// Takes a record entry through its course: the form's page, a post from an old page, an accepted
// post, and a cancelled one. The record is looked at again after the last two by opening the entry
// anew.
TEST_F(WebServerWithMenuBar, ShowsARecordEntryAsAPageAndTakesItsPost) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(form.status, 200) << form.head;
  for (const std::string piece :
       {std::string("<TITLE>Data Entry: Customers</TITLE>"),
        "<FORM Method=\"POST\" Action=\"/Q9dataentry/1/1" + Marked("", context, 1) + "\">",
        std::string("<INPUT Type=\"text\" Name=\"Q9Field-1-2\" Value=\"Hopper Instruments\""),
        std::string("<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"360\">"),
        std::string("ROWSPAN=\"4\""), std::string(">Name</TD>")})
    EXPECT_NE(form.body.find(piece), std::string::npos) << piece << "\nin\n" << form.body;

  const auto post = [this](const std::string& path, const std::string& body) {
    return Ask("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  };
  // The form's page carries counter 1. A post with 0 comes from a page before it and must be
  // refused without taking the field's value.
  const Reply stale = post(Marked("/Q9dataentry/1/1", context, 0), "Q9Field-1-2=Old&accept=OK");
  EXPECT_NE(stale.body.find("Page out of date"), std::string::npos) << "an old page posts nothing: " << stale.body;
  // A field the form does not show takes nothing.
  const Reply saved = post(Marked("/Q9dataentry/1/1", context, 1), "Q9Field-1-2=Hopper+%26+Co&Q9Field-1-9=x&accept=OK");
  ASSERT_EQ(saved.status, 200) << saved.head;
  // The method waited inside the entry. The post lets it go on, and its next line sends the name
  // from the record, already in its new form.
  EXPECT_EQ(saved.body, "after:Hopper & Co") << "the method went on after the entry";

  const Reply again = Ask(Get(Marked("/Q9menu/1-1-6", context, 2)));
  EXPECT_NE(again.body.find("Name=\"Q9Field-1-2\" Value=\"Hopper &#38; Co\""), std::string::npos)
      << "the record was saved: " << again.body;
  const Reply cancelled = post(Marked("/Q9dataentry/1/1", context, 3), "Q9Field-1-2=Gone&cancel=Cancel");
  EXPECT_EQ(cancelled.status, 200) << cancelled.head;
  // The entry is opened a third time to read the record back: "Gone" was posted together with the
  // cancel and must not have been kept.
  const Reply kept = Ask(Get(Marked("/Q9menu/1-1-6", context, 4)));
  EXPECT_NE(kept.body.find("Name=\"Q9Field-1-2\" Value=\"Hopper &#38; Co\""), std::string::npos)
      << "a cancelled entry keeps the record as it was: " << kept.body;
}

TEST_F(WebServerWithMenuBar, PlacesTheEntrysObjectsForABrowserThatPlacesThem) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  // The same item as in the test above, asked for by a browser that can place elements, so each
  // object gets a position of its own in a style sheet.
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0), "User-Agent: Mozilla/5.0 (X11; Linux x86_64)\r\n"));
  ASSERT_EQ(form.status, 200) << form.head;
  for (const char* piece : {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">", "<STYLE TYPE=\"text/css\">",
                            "{ position: absolute; top: 42px; left: 100px; height: 20px; width: 200px; font-size: 12pt; "
                            "overflow: visible; }",
                            "<INPUT Type=\"checkbox\" Name=\"Q9Field-1-5\" checked>"})
    EXPECT_NE(form.body.find(piece), std::string::npos) << piece << "\nin\n" << form.body;
  EXPECT_EQ(form.body.find("<TABLE"), std::string::npos) << "no table of cells: " << form.body;
  // A browser sends nothing for a box that is not checked. The server has to take the absence of a
  // box its page showed as "off", which the last check reads back from the record.
  const std::string body = "Q9Field-1-2=Hopper+Instruments&accept=OK";  // the box left unchecked
  const Reply saved = Ask("POST " + Marked("/Q9dataentry/1/1", context, 1) +
                          " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(saved.body, "after:Hopper Instruments");
  const Reply again = Ask(Get(Marked("/Q9menu/1-1-6", context, 2)));
  EXPECT_NE(again.body.find("<INPUT Type=\"checkbox\" Name=\"Q9Field-1-5\">"), std::string::npos)
      << "a box not posted is off: " << again.body;
}

TEST_F(WebServerWithMenuBar, AnswersATimedPagesRefreshWithTheEntryAndTakesTheWordsThatEndIt) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const auto post = [this](const std::string& path, const std::string& body) {
    return Ask("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  };
  struct Case {
    const char* what;
    std::string body;
    const char* saved;
  };
  // The first case holds both ending words, in a value and in a pair whose name belongs to no
  // button, and accepting wins. The second ends the form by a variable's name. The third has a
  // line end behind the body which Content-Length counts here and which must not become part of
  // the value.
  const Case cases[] = {
      {"the words that end a form anywhere in a pair, accepting over cancelling",
       "Q9Field-1-2=Both&x=cancel&Q9Var.go=accept", "after:Both"},
      {"the variable that accepts", "Q9Field-1-2=Done&Q9Var.zzzdone=1", "after:Done"},
      {"the line end a browser leaves after the body", "Q9Field-1-2=Ended&accept=OK\r\n", "after:Ended"},
  };
  int sequence = 0;
  for (const Case& c : cases) {
    // Each case takes two steps, opening the entry and posting it, so sequence goes up twice in a
    // turn. The refresh and the layout request between them carry the counter 0 on purpose:
    // neither is judged by it.
    ASSERT_EQ(Ask(Get(Marked("/Q9menu/1-1-6", context, sequence++))).status, 200) << c.what;
    // The timer's refresh changes nothing the browser shows: it keeps its page, and the refresh is
    // no step of the pages.
    const Reply refreshed = Ask(Get(Marked("/Q9REFRESH", context, 0)));
    EXPECT_EQ(refreshed.status, 204) << c.what << "\n" << refreshed.head;
    EXPECT_TRUE(refreshed.body.empty()) << c.what << refreshed.body;
    // A 204 has no body, and the head may not announce a length for one.
    EXPECT_EQ(refreshed.head.find("Content-Length"), std::string::npos) << c.what << refreshed.head;
    // Any other request of the context shows the entry again.
    const Reply shown = Ask(Get(Marked("/Q9layout/1-1", context, 0)));
    EXPECT_NE(shown.body.find("<TITLE>Data Entry: Customers</TITLE>"), std::string::npos) << c.what << shown.body;
    // The page shown again still has the counter the next post needs, so the requests between have
    // not moved it.
    EXPECT_NE(shown.body.find("Action=\"/Q9dataentry/1/1" + Marked("", context, sequence) + "\""), std::string::npos)
        << c.what << ": " << shown.body;
    const Reply saved = post(Marked("/Q9dataentry/1/1", context, sequence++), c.body);
    EXPECT_EQ(saved.body, c.saved) << c.what;
  }
}

// The demo's entry with entry checks on, its ID field limited to 1 to 9999 and mandatory.
class WebServerWithEntryChecks : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    // The setting that puts the checks into the page as a script; the limits themselves are stored
    // with the field below.
    ASSERT_TRUE(WriteSetting(TbFourCC("wjsc"), -1, 1));
    const int16_t number = CustomersInputNumber();
    ASSERT_NE(number, 0);
    {
      std::vector<uint8_t> form = ReadStructureResource(TbFourCC("FOQ9"), number);
      const auto at = std::search(form.begin(), form.end(), kIdField.begin(), kIdField.end());
      // 32 bytes after the start of the field's pattern stands the word that says whether entry
      // settings follow. The next two checks make sure that the place lies inside the form and
      // that the word is still 0, before the form is cut open there.
      const size_t entryWord = size_t(at - form.begin()) + 32;  // after the payload and the empty format
      ASSERT_LT(entryWord + 2, form.size());
      ASSERT_EQ(form[entryWord] | form[entryWord + 1], 0) << "the field has no entry settings yet";
      EntryControls controls;
      controls.mandatory = true;
      controls.minimum = EntryLimit{kLimitNumber, 1, 0, 0, 0};
      controls.maximum = EntryLimit{kLimitNumber, 9999, 0, 0, 0};
      // The empty word is replaced by a block: a word of 1 for "settings follow", the settings
      // themselves and two more zero bytes. The form grows by the length of the settings and two
      // bytes, and what stood behind the word moves on unchanged.
      std::vector<uint8_t> block(2 + kEntryControlsSize + 2, 0);
      block[0] = 1;
      WriteEntryControls(controls, false, &block[2]);
      // erase and insert both make older iterators useless, so the place is worked out again from
      // the number entryWord each time.
      form.erase(form.begin() + std::ptrdiff_t(entryWord), form.begin() + std::ptrdiff_t(entryWord + 2));
      form.insert(form.begin() + std::ptrdiff_t(entryWord), block.begin(), block.end());
      ASSERT_TRUE(WriteStructureResource(TbFourCC("FOQ9"), number, form.data(), int32_t(form.size())));
    }
  }
};

TEST_F(WebServerWithEntryChecks, ChecksAnEntrysLimitsAndMandatoryFieldsInItsPage) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(form.status, 200) << form.head;
  // The expected script in full. The quote inside the last message is written as \x22, since a
  // bare one would end the script's text there.
  const std::string script = std::string("<SCRIPT LANGUAGE=\"JAVASCRIPT\">\r\n") +
                             "function check_min_num(obj,min)\r\n{\r\n\tif (parseFloat(obj.value) < min)\r\n\t{\r\n"
                             "\t\talert(\"The value must not be less than \" + String(min));\r\n\t}\r\n}\r\n"
                             "function check_max_num(obj,max)\r\n{\r\n\tif (parseFloat(obj.value) > max)\r\n\t{\r\n"
                             "\t\talert(\"The value must not be greater than \" + String(max));\r\n\t}\r\n}\r\n"
                             "function check_null(obj)\r\n{\r\n\tif (obj.value == \"\")\r\n\t{\r\n"
                             "\t\talert(\"The field \\x22 must be filled in.\");\r\n\t}\r\n}\r\n</SCRIPT>\r\n";
  struct Case {
    const char* what;
    std::string piece;
  };
  // The second case joins the script and the form's start in one text, which checks that nothing
  // stands between them and that the functions come first. The last one shows that a field without
  // limits gets no handler at all.
  const Case cases[] = {
      {"the check functions, the message's quote escaped", script},
      {"the script before the form", script + "<FORM Method="},
      {"a number field's limits and mark",
       "Name=\"Q9Field-1-1\" Value=\"1\" Size=\"22\" Maxlength=\"80\" onBlur=\"check_min_num(this,1); "
       "check_max_num(this,9999); check_null(this);\">"},
      {"a field without settings gets no handler", "Name=\"Q9Field-1-3\" Value=\"Lyon\" Size=\"22\" Maxlength=\"32700\">"},
  };
  for (const Case& c : cases) EXPECT_NE(form.body.find(c.piece), std::string::npos) << c.what << "\nin\n" << form.body;
}

TEST_F(WebServerWithEntryChecks, ItsChecksAlertInAHeadlessBrowser) {
  RunBrowserChecks("/", "checks");
}

// "Customers Input" made a form of two pages, each with a tab control that goes to its tab's page:
// the customer's name on the first beside a picture, the city on the second.
class WebServerWithTabs : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    // A picture file the method reads into the variable its area shows.
    const std::string pictureFile = WriteGreenPictureFile();
    ASSERT_FALSE(pictureFile.empty());
    // New lines for the menu item "Edit first". They fill the arrays behind the tab control and
    // the pop-up list, choose the second city and open the entry; afterwards they send the city
    // field and the element chosen in the list, so the reply shows what the post has changed.
    ASSERT_TRUE(WriteMethodCode(74, {"#678(\"" + pictureFile + "\";vPicture)", "#222(aTabs;2)", "aTabs{1}:=\"Who\"",
                                     "aTabs{2}:=\"Where\"", "#222(aCity;3)", "aCity{1}:=\"Lyon\"", "aCity{2}:=\"Nantes\"",
                                     "aCity{3}:=\"Lille & Co\"", "aCity:=2", "#47([1])", "#57([1])",
                                     "#677(\"after:\"+[1:3]+\":\"+aCity{aCity})"}));
    // A red picture beside the first page's field.
    PictBuilder pict(4, 8);
    pict.Word(0x001A).Word(0xFFFF).Word(0).Word(0).Word(0x0031).Word(0).Word(0).Word(4).Word(8);
    pict.End();
    FormBytes f;
    f.Head(2);
    // The loop makes the two pages: the name, field 2, on the first and the city, field 3, on the
    // second. Both begin with the same tab control, so the user can go either way.
    for (int16_t field : {2, 3}) {
      f.Active(kActiveTabControl, 0, 10, 20, 300, "aTabs", "", 0, 0, 0x30, kActionGoToPage);
      if (field == 2) {
        f.Entry(kRecordPicture).Rect(30, 10, 34, 18).Long(uint32_t(pict.Size()));
        f.bytes.insert(f.bytes.end(), pict.Data(), pict.Data() + pict.Size());
        // The picture's bytes stand inside the form, whose entries begin at even places, so an odd
        // length is filled up with one zero.
        if (f.bytes.size() & 1) f.bytes.push_back(0);
      }
      f.Field(30, 100, 50, 300, 1, field);
      if (field == 2) f.Active(kActiveDisplay, 60, 10, 68, 18, "vPicture", "");
      else f.Active(kActivePopUp, 60, 100, 80, 200, "aCity", "");
      f.End();
    }
    ASSERT_TRUE(WriteCustomersInput(f));
  }
};

// Follows the tabs back and forth, then posts the second page. It also asks for the pictures the
// pages name, which browsers fetch on their own and which must not disturb the page counter.
TEST_F(WebServerWithTabs, FollowsATabToItsPageShowsItsPictureAndKeepsItThroughThePost) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply first = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(first.status, 200) << first.head;
  for (const std::string piece : {"Who  <A HREF=\"/Q9TAB/Q9Var.aTabs=2" + Marked("", context, 1) + "\">Where</A>  <BR><HR><BR>",
                                  std::string("Name=\"Q9Field-1-2\" Value=\"Hopper Instruments\"")})
    EXPECT_NE(first.body.find(piece), std::string::npos) << piece << "\nin\n" << first.body;
  // The second page's field may not be in the first page, or its value could be posted from a page
  // that does not show it.
  EXPECT_EQ(first.body.find("Q9Field-1-3"), std::string::npos) << "the second page's field: " << first.body;
  const std::string picture = "/Q9img/Q9layout/1/%23%23" + context + ".1";
  EXPECT_NE(first.body.find("<IMG Src=\"" + picture + "\" Align=\"top\">"), std::string::npos) << first.body;
  EXPECT_NE(first.body.find("<IMG Src=\"/Q9img/Q9Var.vPicture/"), std::string::npos) << first.body;
  EXPECT_NE(first.body.find(Marked("", context, 1) + "\">"), std::string::npos) << first.body;

  // Pictures take no step of the context's pages.
  struct PictureCase {
    const char* what;
    std::string path;
    int status;
  };
  // A picture is sent when the page shown holds it. A variable or field that the page does not
  // show, a number past the form's pictures, letters in place of a number and an unknown context
  // each get 404.
  const PictureCase pictures[] = {
      {"the form's picture", picture, 200},
      {"a picture variable's", "/Q9img/Q9Var.vPicture/9/%23%23" + context + ".1", 200},
      {"a variable the page does not show", "/Q9img/Q9Var.vOther/9/%23%23" + context + ".1", 404},
      {"a picture the form has not", "/Q9img/Q9layout/2/%23%23" + context + ".2", 404},
      {"a malformed number", "/Q9img/Q9layout/x1/%23%23" + context + ".1", 404},
      {"a field that holds no picture", "/Q9img/Q9Field-1-2/7/%23%23" + context + ".1", 404},
      {"a field the page does not show", "/Q9img/Q9Field-1-4/7/%23%23" + context + ".1", 404},
      {"a context that is not there", "/Q9img/Q9layout/1/%23%2312345.1", 404},
  };
  for (const PictureCase& c : pictures) {
    const Reply reply = Ask(Get(c.path));
    EXPECT_EQ(reply.status, c.status) << c.what << "\n" << reply.head;
    if (c.status != 200) continue;
    EXPECT_EQ(WebPeer::Field(reply.head, "Content-Type"), "image/jpeg") << c.what;
    EXPECT_EQ(reply.body.substr(0, 2), "\xFF\xD8") << c.what << ": a JPEG";
    // Field is empty when there is no Expires, so the two sides agree when the form's own picture
    // has none and the variable's has one.
    EXPECT_EQ(WebPeer::Field(reply.head, "Expires").empty(), c.path == picture)
        << c.what << ": a form's picture is not kept, a variable's is";
  }

  struct Case {
    const char* what;
    std::string path;
    const char* shown;   // in the page answered
    const char* absent;  // not in it
  };
  // A tab number or a variable that is not valid keeps the page shown, the second one, but still
  // takes a step: the counters run from 1 to 6 without a gap. Only the page from before, with 0,
  // is refused and takes none.
  const Case cases[] = {
      {"a page from before", Marked("/Q9TAB/Q9Var.aTabs=2", context, 0), "Page out of date", "Q9Field"},
      {"the second tab", Marked("/Q9TAB/Q9Var.aTabs=2", context, 1), "Name=\"Q9Field-1-3\" Value=\"Lyon\"",
       "Q9Field-1-2"},
      {"a tab past the last", Marked("/Q9TAB/Q9Var.aTabs=3", context, 2), "Q9Field-1-3", "Q9Field-1-2"},
      {"a tab of no number", Marked("/Q9TAB/Q9Var.aTabs=x", context, 3), "Q9Field-1-3", "Q9Field-1-2"},
      {"another variable", Marked("/Q9TAB/Q9Var.aOther=1", context, 4), "Q9Field-1-3", "Q9Field-1-2"},
      {"back to the first", Marked("/Q9TAB/Q9Var.aTabs=1", context, 5), "Q9Field-1-2", "Q9Field-1-3"},
      {"the second again", Marked("/Q9TAB/Q9Var.aTabs=2", context, 6),
       "<SELECT Name=\"Q9Var.aCity\">\r\n<OPTION Value=\"1\">Lyon\r\n<OPTION Selected Value=\"2\">Nantes\r\n"
       "<OPTION Value=\"3\">Lille &#38; Co\r\n</SELECT>",
       "Q9Field-1-2"},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(c.path));
    EXPECT_EQ(reply.status, 200) << c.what << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.shown), std::string::npos) << c.what << ": " << reply.body;
    EXPECT_EQ(reply.body.find(c.absent), std::string::npos) << c.what << ": " << reply.body;
  }
  // Field 3 and the list stand on the second page, which the last tab has brought back. Element 3
  // of the list is "Lille & Co", so the reply must name it beside the new city.
  const std::string body = "Q9Field-1-3=Lille&Q9Var.aCity=3&accept=OK";
  const Reply saved = Ask("POST " + Marked("/Q9dataentry/1/1", context, 7) +
                          " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(saved.body, "after:Lille:Lille & Co") << "the field and the list of the tab's page took the post";
}

// "Customers Input" with a picture under two invisible buttons, the upper accepting and the lower
// cancelling, beside the customer's name: the picture is the page's image input.
class WebServerWithPictureButtons : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    PictBuilder pict(40, 80);
    pict.Word(0x001A).Word(0).Word(0).Word(0xFFFF).Word(0x0031).Word(0).Word(0).Word(40).Word(80);
    pict.End();
    FormBytes f;
    f.Head(1);
    f.Entry(kRecordPicture).Rect(30, 10, 70, 90).Long(uint32_t(pict.Size()));
    f.bytes.insert(f.bytes.end(), pict.Data(), pict.Data() + pict.Size());
    if (f.bytes.size() & 1) f.bytes.push_back(0);
    // Both buttons lie over the left half of the picture, which reaches from 10 to 90: the upper
    // from 30 to 50 and the lower from 50 to 70 downward, both from 10 to 50 across. The right
    // half stays without a button for the click that presses nothing.
    f.Active(kActiveInvisibleButton, 30, 10, 50, 50, "bAccept", "", 0, 0, 0x30, kActionAccept);
    f.Active(kActiveInvisibleButton, 50, 10, 70, 50, "bCancel", "", 0, 0, 0x30, kActionCancel);
    f.Field(30, 100, 50, 300, 1, 2);
    f.End();
    f.End();
    ASSERT_TRUE(WriteCustomersInput(f));
  }
};

TEST_F(WebServerWithPictureButtons, APictureUnderButtonsIsAnImageInputWhoseClickPressesTheButtonThere) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(form.status, 200) << form.head;
  // The picture's number in the form, 1, is also the input's name, so a browser sends the click as
  // 1.x and 1.y.
  const std::string input = "<INPUT Type=\"image\" Src=\"/Q9img/Q9layout/1/%23%23" + context + ".1\" Name=\"1\" Border=\"0\"";
  EXPECT_NE(form.body.find(input), std::string::npos) << form.body;
  EXPECT_EQ(form.body.find("<IMG Src=\"/Q9img/Q9layout/"), std::string::npos) << form.body;
  const auto post = [this](const std::string& path, const std::string& body) {
    return Ask("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body);
  };
  // Beside the buttons the click presses nothing: the page is shown again.
  const Reply missed = post(Marked("/Q9dataentry/1/1", context, 1), "Q9Field-1-2=Hopper+Instruments&1.x=60&1.y=3");
  // A click is counted from the picture's corner at 10 across and 30 down: x = 60 is 70 in the
  // form, past the buttons' edge at 50. The form comes back, compared without its marker as the
  // counter has moved on.
  EXPECT_NE(missed.body.find(input.substr(0, input.find("%23%23"))), std::string::npos) << missed.body;
  // x = 5 and y = 30 is the point 15 across and 60 down, inside the lower button, which cancels.
  // The name posted with it must not be kept.
  const Reply cancelled = post(Marked("/Q9dataentry/1/1", context, 2), "Q9Field-1-2=Gone&1.x=5&1.y=30");
  EXPECT_EQ(cancelled.status, 200) << cancelled.head;
  const Reply kept = Ask(Get(Marked("/Q9menu/1-1-6", context, 3)));
  EXPECT_NE(kept.body.find("Name=\"Q9Field-1-2\" Value=\"Hopper Instruments\""), std::string::npos)
      << "the lower button cancelled: " << kept.body;
  // y = 3 lies at 33, inside the upper button. The names come in capitals here, as some browsers
  // send them.
  const Reply accepted = post(Marked("/Q9dataentry/1/1", context, 4), "Q9Field-1-2=Clicked&1.X=5&1.Y=3");
  EXPECT_EQ(accepted.body, "after:Clicked") << "the upper button accepted";
}

// "Customers Input" with a bold red label, a white box, a static text that names a page of the web
// folder, and two that name none there.
class WebServerWithStyledForm : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    // A piece of a page with a link and a tag: both must be treated as part of the context's page
    // when the form includes it.
    std::ofstream(folder.Path() + "/q9/Demo/WebFolder/part.html")
        << "<P>Part of <A HREF=\"other.html\">the form</A> <!--Q9VAR vTrail--></P>";
    FormBytes f;
    f.Head(1);
    Text(f, 10, 10, 30, 90, "Name", 1, 2);  // bold, the red of the colour numbers
    f.Field(10, 100, 30, 300, 1, 2);
    f.Shape(kRecordRect, 40, 10, 60, 300, 1, 0);  // white
    Text(f, 70, 10, 90, 300, "{part.html}", 0, 0);
    Text(f, 100, 10, 120, 300, "{none.html}", 0, 0);
    Text(f, 130, 10, 150, 300, "{../Demo.Q9B}", 0, 0);
    // The form's own text written as HTML already, its link kept in the context.
    Text(f, 160, 10, 180, 300, "\x01<SPAN id=\"own\">own <A HREF=\"other.html\">html</A></SPAN>", 0, 0);
    f.End();
    f.End();
    ASSERT_TRUE(WriteCustomersInput(f));
  }
  static void Text(FormBytes& f, int16_t top, int16_t left, int16_t bottom, int16_t right, const std::string& text,
                   uint8_t style, int16_t color) {
    // Puts one static text into the form: its rectangle, its style and colour, the length and the
    // characters. The text is filled up to an even length, as the next entry begins at an even
    // place.
    f.Entry(kRecordText).Rect(top, left, bottom, right).Word(0).Word(12).Byte(style).Zeros(11).Word(color).Word(1001);
    f.Word(int32_t(text.size()));
    f.bytes.insert(f.bytes.end(), text.begin(), text.end());
    if (f.bytes.size() & 1) f.bytes.push_back(0);
  }
};

TEST_F(WebServerWithStyledForm, WritesEachObjectInItsColourStyleAndPlace) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  // What stands in the place of an included page that cannot be shown. Each of the two texts that
  // name no page of the web folder gives one such row.
  const std::string hyphens(24, '-');
  struct Case {
    const char* what;
    const char* agent;
    std::vector<std::string> present, absent;
  };
  // The same form for two kinds of browser. In the table the white box has no part, and there is
  // no border; with placed elements it becomes a DIV of its own. The label's style, the included
  // page and the hyphens appear in both.
  const Case cases[] = {
      {"a table of cells",
       "",
       {"<FONT color=\"#DD0806\"><B>Name</B></FONT></TD>", "<TD VALIGN=\"TOP\" COLSPAN=\"58\" ROWSPAN=\"4\"><P>Part of <A",
        // Its tags run in the context.
        "<P>Part of <A HREF=\"/Q9file/_/other.html" + Marked("", context, 1) + "\">the form</A> c</P>",
        ">" + hyphens + "</TD>",
        "<SPAN id=\"own\">own <A HREF=\"/Q9file/_/other.html" + Marked("", context, 1) + "\">html</A></SPAN>\r"},
       {"<B></B>", "border: solid"}},
      {"placed DIVs",
       "User-Agent: Mozilla/5.0 (X11; Linux x86_64)\r\n",
       {"{ position: absolute; top: 40px; left: 10px; height: 20px; width: 290px; border: solid white; border-width: 1px; "
        "background: white; overflow: visible; }",
        "<FONT color=\"#DD0806\"><B>Name</B></FONT></DIV>", "<DIV CLASS=x2>\r\n<B></B></DIV>",
        ">\r\n" + hyphens + "</DIV>"},
       {"<TABLE"}},
  };
  int sequence = 0;
  for (const Case& c : cases) {
    const Reply page = Ask(Get(Marked("/Q9menu/1-1-6", context, sequence), c.agent));
    ASSERT_EQ(page.status, 200) << c.what << "\n" << page.head;
    for (const std::string& piece : c.present)
      EXPECT_NE(page.body.find(piece), std::string::npos) << c.what << ": " << piece << "\nin\n" << page.body;
    for (const std::string& piece : c.absent)
      EXPECT_EQ(page.body.find(piece), std::string::npos) << c.what << ": " << piece << "\nin\n" << page.body;
    // Exactly two: one for the name that does not exist and one for the path that leads out of the
    // folder. The two look alike, so the page does not tell that the second file exists.
    EXPECT_EQ(Occurrences(page.body, hyphens), 2u) << c.what << ": a page outside the web folder is none of its pages";
    const Reply done = Ask("POST " + Marked("/Q9dataentry/1/1", context, sequence + 1) +
                           " HTTP/1.1\r\nHost: x\r\nContent-Length: 12\r\n\r\ncancel=Leave");
    EXPECT_EQ(done.status, 200) << done.head;
    // Each case takes two steps, the menu item and the cancel that ends its entry, so the next
    // case finds the context without an open form.
    sequence += 2;
  }
}

TEST_F(WebServerWithStyledForm, ShowsItsColoursAndIncludedPageInAHeadlessBrowser) {
  RunBrowserChecks("/", "styled");
}

// "Customers Input" holding the name field alone.
class WebServerWithOneObjectForm : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    // One object on the form, which is the case where no table is needed: the page puts line
    // breaks before it to bring it down to its place.
    FormBytes f;
    f.Head(1);
    f.Field(30, 100, 50, 300, 1, 2);
    f.End();
    f.End();
    ASSERT_TRUE(WriteCustomersInput(f));
  }
};

TEST_F(WebServerWithOneObjectForm, PlacesItsOnlyObjectOnTheLineItsTopLiesOnWithoutATable) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply page = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(page.status, 200) << page.head;
  // 30 pixels below the top in lines of 12: three lines and the one it stands on.
  EXPECT_NE(page.body.find("\">\r\n<BR>\r\n<BR>\r\n<BR>\r\n<BR>\r\n<INPUT Type=\"text\" Name=\"Q9Field-1-2\""),
            std::string::npos)
      << page.body;
  EXPECT_EQ(page.body.find("<TABLE"), std::string::npos) << page.body;
}

// "Customers Input" stored in chunks, as the form editor stores it, showing picture 9001 of the
// picture library.
class WebServerWithLibraryPicture : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    const StoredFormBytes f(false);
    // The form is a group of chunks: the version, the flags with the form's size, then page 0 with
    // its objects and page 1 without one. MoreObjects is put in after the picture, so what a
    // derived fixture adds lies over it on the same page.
    const std::string stored = f.Group(
        "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", f.Flags(400, 300) + f.L(0)) + f.Chunk("PAG#", f.W(1)) +
                    f.Chunk("PAGE", f.W(0)) +
                    f.Chunk("SPIC", f.Bounds(0, 20, 40, 100) + f.W(9001) + f.P("Logo") + f.P("Picture1")) +
                    MoreObjects(f) + f.Chunk("PAGE", f.W(1)));
    const int16_t number = CustomersInputNumber();
    ASSERT_NE(number, 0);
    ASSERT_TRUE(WriteStructureResource(TbFourCC("FOQ9"), number, stored.data(), int32_t(stored.size())));
  }
  // The chunks of the form's other objects on its page 0.
  virtual std::string MoreObjects(const StoredFormBytes&) { return {}; }
};

TEST_F(WebServerWithLibraryPicture, AFormsLibraryPictureIsAnImageOfThePictureLibrary) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(form.status, 200) << form.head;
  // The address names the library's picture and has no marker: it belongs to the structure and not
  // to the context, so it is the same in each page.
  const size_t image = form.body.find("<IMG Src=\"/Q9img/Q9static/9001.1\"");
  ASSERT_NE(image, std::string::npos) << form.body;
  const Reply picture = Ask(Get("/Q9img/Q9static/9001.1"));
  EXPECT_EQ(picture.status, 200) << picture.head;
  EXPECT_EQ(WebPeer::Field(picture.head, "Content-Type"), "image/jpeg");
}

// An invisible button over the library picture, with help tip 5.
class WebServerWithTippedPictureButton : public WebServerWithLibraryPicture {
 protected:
  void BeforeStart() override {
    WebServerWithLibraryPicture::BeforeStart();
    if (HasFatalFailure()) return;
    const std::string tip = std::string(1, char(15)) + "Open the <map>";
    ASSERT_TRUE(WriteStructureResource(TbFourCC("HEQ9"), 5, tip.data(), int32_t(tip.size())));
  }
  std::string MoreObjects(const StoredFormBytes& f) override {
    // A variable's head as the form editor stores it: bounds, two flag bytes, a word, the help tip
    // and the method; then its name padded to 8 bytes and its object type.
    std::string stored = f.P("bOpen");
    stored.resize(8, '\0');
    // The button's rectangle is the same as the picture's, so the picture lies under a button and
    // becomes an image input. The third word after the bounds names the help tip 5 written above.
    return f.Chunk("VAR ", f.Bounds(0, 20, 40, 100) + f.B(1) + f.B(0) + f.W(0) + f.W(5) + f.W(0) + f.P("") + f.B(0) +
                               f.B(uint8_t(stored.size())) + stored + f.L(kActiveInvisibleButton) + f.L(0) +
                               std::string(4, '\0') + f.W(0) + std::string(2, '\0') + f.W(0) + f.L(0) + f.W(0) +
                               f.P("Button1"));
  }
};

TEST_F(WebServerWithTippedPictureButton, AnImageInputTellsItsButtonsHelpTip) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(form.status, 200) << form.head;
  const size_t input = form.body.find("<INPUT Type=\"image\" Src=\"/Q9img/Q9static/9001.1\" Name=\"1\" Border=\"0\"");
  ASSERT_NE(input, std::string::npos) << form.body;
  // Cut out from the input's start to its first ">", so the tip is looked for in this tag alone.
  // The tip's own ">" is written as &#62; and does not end the cut early.
  const std::string tag = form.body.substr(input, form.body.find('>', input) - input + 1);
  EXPECT_NE(tag.find(" ALT=\"Open the &#60;map&#62;\">"), std::string::npos) << tag;
}

// "Customers Input" with a plug-in area "Dial" of the variable vArea beside the customer's name; the
// server loads the area's plug-in from its program folder. The plug-in answers a clickable picture
// until it is clicked, then a picture, then HTML at an address that is no handle, then nothing.
class WebServerWithPluginArea : public WebServerWithMenuBar {
 protected:
  // The areas of "Customers Input", before the customer's name.
  virtual void PutAreas(FormBytes& f) { f.Active(kActivePluginArea, 30, 10, 70, 90, "vArea", "Dial"); }
  // The server finds plug-ins beside its program, so the test makes a program folder of its own:
  // the extensions are copied from the real one and the test's plug-in is added. The installed
  // folder stays untouched.
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    FormBytes f;
    f.Head(1);
    PutAreas(f);
    f.Field(30, 100, 50, 300, 1, 2);
    f.End();
    f.End();
    ASSERT_TRUE(WriteCustomersInput(f));
    const std::string program = folder.Path() + "/program";
    std::filesystem::create_directories(program);
    std::filesystem::copy(std::filesystem::path(Q9_SERVER_PROGRAM).parent_path() / "Q9 Extensions",
                          program + "/Q9 Extensions", std::filesystem::copy_options::recursive);
    PutPluginFile(program + "/Plugins", "WebArea",
                  Plugin{Q9_WEB_AREA_PLUGIN, 15002, "WebArea", {"%Dial", "%Note", "%Snap"}});
    if (HasFatalFailure()) return;
    log = folder.Path() + "/area.log";
    // Set before the server starts, because a child program gets a copy of the environment at its
    // start. The first variable leads it to the folder made here, the second tells the plug-in
    // where to write its log.
    setenv("Q9_APPLICATION_FOLDER", program.c_str(), 1);
    setenv("Q9_TEST_AREA_LOG", log.c_str(), 1);
  }
  void TearDown() override {
    // The server is stopped first, so that it can still write its log, and then the variables are
    // taken away, so that later tests start their servers without them.
    WebServerWithMenuBar::TearDown();
    unsetenv("Q9_APPLICATION_FOLDER");
    unsetenv("Q9_TEST_AREA_LOG");
  }
  std::string Log() const {
    // Reads the file as it is at the moment of the call; empty when nothing has been logged or the
    // test has removed it.
    std::ifstream in(log);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  std::string log;
};

TEST_F(WebServerWithPluginArea, TheAreaPublishesItsPictureAndAClickThroughQ9mapReachesIt) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(form.status, 200) << form.head;
  const size_t link = form.body.find("<A HREF=\"/Q9map/Q9Var.vArea/");
  ASSERT_NE(link, std::string::npos) << form.body;
  // The address starts 9 characters after the tag's start, the length of the text up to the first
  // quote, and ends before the closing quote.
  const std::string href = form.body.substr(link + 9, form.body.find('"', link + 9) - link - 9);
  // The end of the address is compared by its length: the marker's 6 characters, the context's
  // number and ".1/" make the number's length plus 9. The part before it holds a tick that differs
  // from run to run.
  EXPECT_EQ(href.substr(href.size() - context.size() - 9), "%23%23" + context + ".1/") << href;
  const size_t image = form.body.find("<IMG ISMAP Src=\"/Q9img/Q9Var.vArea/", link);
  ASSERT_NE(image, std::string::npos) << form.body;
  EXPECT_NE(form.body.find("</A>", image), std::string::npos) << form.body;
  const std::string src = form.body.substr(image + 16, form.body.find('"', image + 16) - image - 16);
  EXPECT_EQ(src.substr(src.size() - context.size() - 8), "%23%23" + context + ".1") << src;

  // The area's picture lies at an address that is no handle: it is not read, and given back.
  const Reply picture = Ask(Get(src));
  // The server must not read from an address that is no handle, so there is no picture to send.
  // The log's line shows that the plug-in got its address back all the same.
  EXPECT_EQ(picture.status, 404) << picture.head;
  EXPECT_NE(Log().find("release 2 1\n"), std::string::npos) << Log();

  struct Case {
    const char* what;
    std::string path;
    const char* logged;  // the click the area was told of, empty for none
    const char* shown;   // in the page answered
    const char* absent;  // not in it
  };
  const std::string tail = "/1/%23%23" + context + ".";
  // A click is told to the area as form coordinates, down before across: the area starts at 30
  // down and 10 across, so ?20,15 becomes 15 + 30 = 45 and 20 + 10 = 30. A point outside is
  // brought to the edge: 30 and 89, the last column before 90. Without a point it is the corner,
  // 30 and 10.
  const Case cases[] = {
      {"another variable", "/Q9map/Q9Var.vOther" + tail + "1/?5,6", "", "<IMG ISMAP", ""},
      {"a name without its separator", "/Q9map/Q9VarvArea" + tail + "2/?5,6", "", "<IMG ISMAP", ""},
      {"a page from before", "/Q9map/Q9Var.vArea" + tail + "0/?5,6", "", "Page out of date", ""},
      {"the click", "/Q9map/Q9Var.vArea" + tail + "3/?20,15", "click 45 30\n", "<IMG Src=\"/Q9img/Q9Var.vArea/", "ISMAP"},
      {"a point past the area", "/Q9map/Q9Var.vArea" + tail + "4/?99999999999,-3", "click 30 89\n",
       "Name=\"Q9Field-1-2\"", "Q9img/Q9Var.vArea"},
      {"no point", "/Q9map/Q9Var.vArea" + tail + "5/", "click 30 10\n", "Name=\"Q9Field-1-2\"", "Q9Var.vArea"},
  };
  for (const Case& c : cases) {
    // The log is removed before each case, so that a click found afterwards belongs to this
    // request.
    std::remove(log.c_str());
    const Reply reply = Ask(Get(c.path));
    EXPECT_EQ(reply.status, 200) << c.what << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.shown), std::string::npos) << c.what << ": " << reply.body;
    if (*c.absent) {
      EXPECT_EQ(reply.body.find(c.absent), std::string::npos) << c.what << ": " << reply.body;
    }
    const std::string logged = Log();
    // Only the first line is compared, as the plug-in goes on logging while the page is built.
    const std::string click = *c.logged ? logged.substr(0, logged.find('\n') + 1) : std::string();
    // One comparison for two cases: with a click expected the log's first line must be it, and
    // without one the search for "click" must find nothing, which is compared as a number in text
    // form.
    EXPECT_EQ(*c.logged ? click : std::to_string(logged.find("click")), *c.logged ? c.logged : std::to_string(std::string::npos))
        << c.what << ": " << logged;
  }
}

// Areas whose plug-in answers from handles it makes through the call-back entry the server hands it
// at its initialisation: "Note" its HTML, "Snap" a GIF picture.
class WebServerWithPluginHandles : public WebServerWithPluginArea {
 protected:
  void PutAreas(FormBytes& f) override {
    // Two areas one above the other in the place of the base fixture's single one; the same
    // plug-in answers both.
    f.Active(kActivePluginArea, 30, 10, 50, 90, "vNote", "Note");
    f.Active(kActivePluginArea, 50, 10, 70, 90, "vSnap", "Snap");
  }
};

TEST_F(WebServerWithPluginHandles, APageShowsTheHtmlAndPictureAPluginMadeThroughItsCallBackEntry) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(form.status, 200) << form.head;
  EXPECT_NE(form.body.find("<B>A note from the plug-in</B>"), std::string::npos) << form.body;
  // The second number of the line tells that the handle was given back without an error. It
  // belongs to the plug-in, so the server has to return it once the HTML is in the page.
  EXPECT_NE(Log().find("disposed 1 0\n"), std::string::npos) << "the HTML's handle given back: " << Log();
  const size_t image = form.body.find("<IMG Src=\"/Q9img/Q9Var.vSnap/");
  ASSERT_NE(image, std::string::npos) << form.body;
  const std::string src = form.body.substr(image + 10, form.body.find('"', image + 10) - image - 10);
  // Removed between the page and the picture, so that the line looked for below must come from the
  // request for the picture.
  std::remove(log.c_str());
  const Reply picture = Ask(Get(src));
  EXPECT_EQ(picture.status, 200) << picture.head;
  EXPECT_NE(picture.head.find("Content-Type: image/gif"), std::string::npos) << picture.head;
  EXPECT_EQ(picture.body.substr(0, 6), "GIF89a");
  // The picture is already a GIF and is sent as the plug-in made it: the size is that of the
  // plug-in's own bytes, while the structure's pictures are sent as JPEG.
  EXPECT_EQ(picture.body.size(), 43u);
  EXPECT_NE(Log().find("disposed 2 0\n"), std::string::npos) << "the picture's handle given back: " << Log();
}

// In base-URL mode the area's links are relative, the page counter after the tick.
// The plug-in gives a request filter that adds a field to every head; "Header" answers the head.
class WebServerWithRequestFilter : public WebServerWithPluginArea {
 protected:
  void BeforeStart() override {
    WebServerWithPluginArea::BeforeStart();
    if (HasFatalFailure()) return;
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    // The method sends back the request's head as it gets it, so the reply shows whether the
    // filter's field was there before the method ran.
    ASSERT_TRUE(AppendProjectMethod(methodList, "Header", 75, kOfferedToWeb, {"#697(vText)", "#677(vText)"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
    // Tells the plug-in to offer its filter. It has to be set before the server starts, and
    // TearDown removes it once the server has ended.
    setenv("Q9_TEST_REQUEST_FILTER", "1", 1);
  }
  void TearDown() override {
    WebServerWithPluginArea::TearDown();
    unsetenv("Q9_TEST_REQUEST_FILTER");
  }
};

TEST_F(WebServerWithRequestFilter, AContextsRequestsPassThroughThePluginsFilterFirst) {
  const Reply start = Ask(Get("/Q9Method/Header"));
  ASSERT_EQ(start.status, 302) << start.head;
  const std::string context = ContextOf(start);
  const std::string asked = Get(Marked("/Q9Method/Header", context, 0));
  const Reply reply = Ask(asked);
  ASSERT_EQ(reply.status, 200) << reply.head;
  // The head without its closing empty line, then the added field and the empty line again. The
  // method must read exactly this text.
  const std::string filtered = asked.substr(0, asked.size() - 2) + "X-Filtered: yes\r\n\r\n";
  EXPECT_EQ(reply.body, filtered) << "the method reads the head the filter gave";
  EXPECT_NE(Log().find("filtered " + std::to_string(filtered.size()) + " 0\n"), std::string::npos)
      << "the replacement went back to the plug-in: " << Log();
  ASSERT_EQ(Ask(Get("/Q9STATS")).status, 200);
  // The request that opened the context and the one for the statistics came before or beside the
  // context, so the single line belongs to the marked request.
  EXPECT_EQ(Occurrences(Log(), "filtered "), 1u) << "requests of no context are not filtered: " << Log();
}

class WebServerWithPluginAreaAndBaseUrls : public WebServerWithPluginArea {
 protected:
  bool BaseUrlMode() const override { return true; }
};

TEST_F(WebServerWithPluginAreaAndBaseUrls, TheAreasLinksAreRelativeAndItsClickReachesIt) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  // In this mode the marker stands first in the path and the address proper after it, as a browser
  // puts them together from the page's BASE and a relative link.
  const Reply form = Ask(Get(Marked("", context, 0) + "/Q9menu/1-1-6"));
  ASSERT_EQ(form.status, 200) << form.head;
  const size_t link = form.body.find("<A HREF=\"Q9map/Q9Var.vArea/");
  ASSERT_NE(link, std::string::npos) << form.body;
  const std::string href = form.body.substr(link + 9, form.body.find('"', link + 9) - link - 9);
  EXPECT_EQ(href.substr(href.size() - 3), "/1/") << href;
  EXPECT_EQ(href.find("%23%23"), std::string::npos) << href;
  const size_t image = form.body.find("<IMG ISMAP Src=\"Q9img/Q9Var.vArea/", link);
  ASSERT_NE(image, std::string::npos) << form.body;
  // What stands between the area's name and the closing "/1/" is the tick, which differs from run
  // to run. sizeof counts the text's closing zero, therefore the 1 taken off.
  const std::string tick = href.substr(sizeof "Q9map/Q9Var.vArea/" - 1, href.size() - 3 - (sizeof "Q9map/Q9Var.vArea/" - 1));
  const std::string src = "Q9img/Q9Var.vArea/" + tick + "1\"";
  EXPECT_EQ(form.body.substr(image + 16, src.size()), src) << "the counter after the tick";
  // The relative link is joined to the marker of the page that showed it, whose counter is 1, and
  // the point is added as a browser adds it to a picture with ISMAP.
  const Reply clicked = Ask(Get(Marked("", context, 1) + "/" + href + "?20,15"));
  EXPECT_EQ(clicked.status, 200) << clicked.head;
  EXPECT_NE(clicked.body.find("<IMG Src=\"Q9img/Q9Var.vArea/"), std::string::npos) << clicked.body;
  EXPECT_NE(Log().find("click 45 30\n"), std::string::npos) << Log();
}

// The demo's customers given a picture field, "Photo", which "Customers Input" shows beside the
// name; the entry's method first stores a picture in the first customer.
class WebServerWithPictureField : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WithStructure([] {
      // The structure's head holds the number of tables in its first word and from byte 64 an
      // entry of 14 bytes for each, counted from 0, so table 1 has the second one. Its first word
      // is the number of the resource that describes the table.
      TbHandle head = GetPseudoResource(kStructureHeadType, 0, false);
      int16_t tables = 0, id = 0;
      constexpr int32_t kTableListAt = 64, kTableListEntrySize = 14;
      if (!head || !*head || TbGetHandleSize(head) < kTableListAt + 2 * kTableListEntrySize) return false;
      std::memcpy(&tables, *head, 2);
      std::memcpy(&id, *head + kTableListAt + kTableListEntrySize, 2);
      TbHandle customers = GetPseudoResource(kTableDefinitionType, id, false);
      // The step stops when the demo does not look as expected, before the table is defined anew.
      if (tables != 2 || !customers) return false;
      SetStructureCounts({5, 5});
      // Table 1 is defined again with its five known fields in their old order and the picture as
      // the sixth, so the values stored for the first five keep their meaning.
      const bool made = DefineTable(1, "Customers", customers,
                                    {{"ID", kFieldLong, 0, 0}, {"Name", kFieldText, 0, 0}, {"City", kFieldText, 0, 0},
                                     {"Since", kFieldDate, 0, 0}, {"Active", kFieldBoolean, 0, 0},
                                     {"Photo", kFieldPicture, 0, 0}}) == 0;
      // The descriptors belong to the structure file, which is closed next.
      SetStructureCounts({});
      return made;
    }));
    const std::string pictureFile = WriteGreenPictureFile();
    ASSERT_FALSE(pictureFile.empty());
    // The entry's method reads the picture file, puts it into field 6 of the first customer and
    // saves the record before it opens the form, so the page has a picture to show.
    ASSERT_TRUE(WriteMethodCode(74, {"#678(\"" + pictureFile + "\";vPhoto)", "#47([1])", "[1:6]:=vPhoto", "#53([1])",
                                     "#57([1])", "#677(\"after:\"+[1:2])"}));
    FormBytes f;
    f.Head(1).Field(30, 100, 50, 300, 1, 2).Field(60, 100, 100, 200, 1, 6).End().End();
    ASSERT_TRUE(WriteCustomersInput(f));
  }
};

TEST_F(WebServerWithPictureField, ShowsARecordsPictureFieldInItsEntryPageAndAnswersIt) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply form = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(form.status, 200) << form.head;
  const std::string start = "<IMG Src=\"/Q9img/Q9Field-1-6/";
  const size_t at = form.body.find(start);
  ASSERT_NE(at, std::string::npos) << form.body;
  // 10 characters lead from the tag's start to the address behind the first quote.
  const size_t src = at + 10;
  const std::string url = form.body.substr(src, form.body.find('"', src) - src);
  EXPECT_NE(url.find(Marked("", context, 1)), std::string::npos) << url;
  struct Case {
    const char* what;
    std::string url;
  };
  // The same picture by two ways: the address in the page, bound to the context, and the plain one
  // with table 1, field 6 and record 0. Records count from 0 there, as the check for record 1, the
  // second customer, shows.
  const Case shown[] = {{"in the context", url}, {"outside any context", "/Q9ImgField/1.6.0-1"}};
  for (const Case& c : shown) {
    const Reply picture = Ask(Get(c.url));
    ASSERT_EQ(picture.status, 200) << c.what << "\n" << picture.head;
    EXPECT_EQ(WebPeer::Field(picture.head, "Content-Type"), "image/jpeg") << c.what;
    EXPECT_EQ(picture.body.substr(0, 2), "\xFF\xD8") << c.what << ": a JPEG";
  }
  EXPECT_EQ(Ask(Get("/Q9ImgField/1.6.1-1")).status, 404) << "the second customer holds no picture";
  const std::string body = "Q9Field-1-2=Pictured&accept=OK";
  const Reply saved = Ask("POST " + Marked("/Q9dataentry/1/1", context, 1) +
                          " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  // The post names no picture, and the entry must be accepted all the same.
  EXPECT_EQ(saved.body, "after:Pictured") << "the entry with a picture field took its post";
}

// "Customers List" drawn in two column rectangles, ID and name, each headed by its title; the menu
// item "Edit first" lists every customer and tells when the list ends.
class WebServerWithSelection : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    // The item's method now lists the selection and says "listed" when the list has been closed,
    // so the last reply of a test shows that the method went on.
    ASSERT_TRUE(WriteMethodCode(74, {"#47([1])", "#204([1])", "#677(\"listed\")"}));
    // The ID field as the demo's list form stores it: table 1, field 1, in a rectangle from 26
    // down and 4 across to 44 and 44. It serves to find the form's number, as the input form is
    // found by its own ID field.
    const std::vector<uint8_t> firstRowField = {1, 0, 26, 0, 4, 0, 44, 0, 44, 0, 1, 0, 1, 0};
    for (int16_t number = 1; number < 20; ++number) {
      const std::vector<uint8_t> stored = ReadStructureResource(TbFourCC("FOQ9"), number);
      if (std::search(stored.begin(), stored.end(), firstRowField.begin(), firstRowField.end()) == stored.end()) continue;
      // The new form has two boxes as column frames, and in each a title above and the field
      // below. The server takes columns and headings from what lies inside the boxes, so the
      // titles and fields must stay within them.
      FormBytes f;
      f.Head(1)
          .Shape(kRecordRect, 0, 4, 44, 44, 0, 0)
          .Shape(kRecordRect, 0, 50, 44, 230, 0, 0)
          .StaticText(4, 6, 20, 40, "ID")
          .StaticText(4, 52, 20, 200, "Name")
          .Field(26, 6, 44, 40, 1, 1)
          .Field(26, 52, 44, 200, 1, 2)
          .End();
      ASSERT_TRUE(WriteStructureResource(TbFourCC("FOQ9"), number, f.bytes.data(), int32_t(f.bytes.size())));
      return;
    }
    // Reached when no stored form holds the pattern; the loop returns as soon as it has replaced
    // the one that does.
    FAIL() << "no stored \"Customers List\"";
  }
  Reply Post(const std::string& path, const std::string& body) {
    return Ask("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body);
  }
};

TEST_F(WebServerWithSelection, ListsTheSelectionInColumnsAndShowsARowsRecord) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply list = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(list.status, 200) << list.head;
  // Rows count from 0: the link with 1 belongs to the second customer, whose ID is 2. The link
  // goes through a picture the server has built in, since the method has chosen none.
  const std::string row = "<TR><TD><A Href=\"/Q9disprec/1" + Marked("", context, 1) +
                          "\"><IMG Src=\"/Q9img/Q9trueres/996\" Border=\"0\"></A></TD><TD>2</TD><TD>Mercier &#38; Fils</TD></TR>";
  for (const std::string piece : {std::string("<TITLE>Display Selection: Customers</TITLE>"),
                                  std::string("<TR><TH></TH><TH>ID</TH><TH>Name</TH></TR>"), row,
                                  std::string("<TD>3</TD><TD>Atelier Nord</TD>"),
                                  std::string("<INPUT Type=\"submit\" Name=\"Q9Var.zzzdone\"")})
    EXPECT_NE(list.body.find(piece), std::string::npos) << piece << "\nin\n" << list.body;

  struct Case {
    const char* what;
    std::string path;
    const char* shown;
  };
  // Rows that do not exist show the list again and take a step, the old page is refused and takes
  // none, so the valid choice comes with counter 3. It opens the record's form in the same
  // context.
  const Case cases[] = {
      {"a row past the last", Marked("/Q9disprec/3", context, 1), "Display Selection"},
      {"a row of no number", Marked("/Q9disprec/x", context, 2), "Display Selection"},
      {"a page from before", Marked("/Q9disprec/1", context, 0), "Page out of date"},
      {"the second row", Marked("/Q9disprec/1", context, 3), "Name=\"Q9Field-1-2\" Value=\"Mercier &#38; Fils\""},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(c.path));
    EXPECT_EQ(reply.status, 200) << c.what << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.shown), std::string::npos) << c.what << ": " << reply.body;
  }
  // Accepting the record's form leads back to the list, which must be built again from the data to
  // show the new name.
  const Reply back = Post(Marked("/Q9dataentry/1/1", context, 4), "Q9Field-1-2=Mercier+%26+Sons&accept=OK");
  EXPECT_NE(back.body.find("<TD>2</TD><TD>Mercier &#38; Sons</TD>"), std::string::npos)
      << "the list again, with the record as saved: " << back.body;
  const Reply done = Post(Marked("/Q9dataentry/1/1", context, 5), "Q9Var.zzzdone=Done");
  EXPECT_EQ(done.body, "listed") << "the closing button ended the list and the method went on";
}

// The name typed into the row's record in the browser and accepted is what a client of the server
// then loads.
TEST_F(WebServerWithSelection, ListsTheSelectionInAHeadlessBrowser) {
  EXPECT_NE(CustomerAsAClientLoadsIt(2).find("Atelier Nord"), std::string::npos) << "the third customer before";
  RunBrowserChecks("/", "selection");
  // RunBrowserChecks skips or fails inside itself and then returns here. Without this line a
  // skipped browser run would go on to compare a name nobody has typed.
  if (IsSkipped() || HasFailure()) return;
  // Loaded through the client port: the change made in the browser must have reached the data and
  // not just the page.
  const std::string record = CustomerAsAClientLoadsIt(2);
  EXPECT_NE(record.find("Atelier Sud"), std::string::npos) << "the third customer as a client loads it: " << record;
}

// The same list two rows a page.
class WebServerWithPagedSelection : public WebServerWithSelection {
 protected:
  void BeforeStart() override {
    WebServerWithSelection::BeforeStart();
    if (HasFatalFailure()) return;
    // The first number is the rows of a page. With three customers this gives a page of two and a
    // page of one.
    ASSERT_TRUE(WriteMethodCode(74, {"#620(2;5)", "#47([1])", "#204([1])", "#677(\"listed\")"}));
  }
};

TEST_F(WebServerWithPagedSelection, ListsAPageOfRowsWithLinksToTheOthers) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply first = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(first.status, 200) << first.head;
  EXPECT_NE(first.body.find("<TD>2</TD><TD>Mercier &#38; Fils</TD>"), std::string::npos) << first.body;
  EXPECT_EQ(first.body.find("Atelier Nord"), std::string::npos) << "the second page's row: " << first.body;
  // The page shown is a bare number and the other one a link, which carries the counter that the
  // next request needs.
  EXPECT_NE(first.body.find("1 <A Href=\"/Q9DisplaySel/2" + Marked("", context, 1) + "\">2</A> "), std::string::npos)
      << first.body;
  struct Case {
    const char* what;
    int page;
    const char* shown;
    const char* absent;
  };
  // Page 3 and page 0 do not exist. Each leaves the second page standing, so "Atelier Nord" is
  // still shown, and each takes a step all the same, as sequence goes up with each request.
  const Case cases[] = {
      {"the second page", 2, "<TD>3</TD><TD>Atelier Nord</TD>", "Hopper"},
      {"a page past the last", 3, "Atelier Nord", "Hopper"},
      {"page 0", 0, "Atelier Nord", "Hopper"},
      {"the first page again", 1, "Hopper", "Atelier Nord"},
  };
  int sequence = 1;
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(Marked("/Q9DisplaySel/" + std::to_string(c.page), context, sequence++)));
    EXPECT_EQ(reply.status, 200) << c.what << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.shown), std::string::npos) << c.what << ": " << reply.body;
    EXPECT_EQ(reply.body.find(c.absent), std::string::npos) << c.what << ": " << reply.body;
  }
  const Reply second = Ask(Get(Marked("/Q9DisplaySel/2", context, sequence++)));
  // sequence was raised by the request above, so it is now the counter that the links of the page
  // just received must carry.
  EXPECT_NE(second.body.find("<A Href=\"/Q9DisplaySel/1" + Marked("", context, sequence) + "\">1</A> 2 "),
            std::string::npos)
      << second.body;
  // The row stands first on its page, yet its link says 2: the place counts through the whole
  // selection, so the link opens the right record from either page.
  EXPECT_NE(second.body.find("/Q9disprec/2" + Marked("", context, sequence)), std::string::npos)
      << "a row keeps its place in the selection: " << second.body;
}

// The menu item "Edit first" runs the demo's "Find Customer" as a dialog and tells what it was left with.
// The list's row links shown by the structure's picture 9001 (8 pixels wide, 4 high).
class WebServerWithIconedSelection : public WebServerWithSelection {
 protected:
  void BeforeStart() override {
    WebServerWithSelection::BeforeStart();
    if (HasFatalFailure()) return;
    // With 0 rows a page there is no paging and the whole selection comes at once; the third
    // number is the picture that shows the row links.
    ASSERT_TRUE(WriteMethodCode(74, {"#620(0;5;9001)", "#47([1])", "#204([1])", "#677(\"listed\")"}));
  }
};

TEST_F(WebServerWithIconedSelection, LinksEachRowThroughTheIconItsMethodChoseWithThePicturesSize) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply list = Ask(Get(Marked("/Q9menu/1-1-6", context, 0), "User-Agent: Mozilla/5.0 (X11; Linux x86_64)\r\n"));
  ASSERT_EQ(list.status, 200) << list.head;
  EXPECT_EQ(list.body.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">", 0), 0u) << list.body;
  // The picture's size, 8 by 4, is written into the tag, as it was built in WebServerWithMenuBar.
  // The base fixture's list had the built-in picture here.
  EXPECT_NE(list.body.find("<A Href=\"/Q9disprec/0" + Marked("", context, 1) +
                           "\"><IMG Src=\"/Q9img/q9res/9001\" Width=8 Height=4 Border=\"0\"></A>"),
            std::string::npos)
      << list.body;
  EXPECT_NE(list.body.find("Atelier Nord"), std::string::npos) << "no paging lists every row: " << list.body;
  EXPECT_EQ(list.body.find("/Q9DisplaySel/"), std::string::npos) << "and links no page: " << list.body;
}

class WebServerWithDialog : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    // The variables get their values before the dialog opens, so the page must show "Ada" and a
    // checked box. After it the method sends both as they were left, which makes the effect of
    // each post readable.
    ASSERT_TRUE(WriteMethodCode(74, {"vFindName:=\"Ada\"", "vFindActive:=1", "#40([1];\"Find Customer\")",
                                     "If (vFindActive=1)", "#677(vFindName+\":on:\")", "Else",
                                     "#677(vFindName+\":off:\")", "End if"}));
  }
  Reply Post(const std::string& path, const std::string& body) {
    return Ask("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
               body);
  }
};

TEST_F(WebServerWithDialog, ShowsADialogsVariablesAndTakesWhatIsPosted) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply dialog = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(dialog.status, 200) << dialog.head;
  for (const char* piece : {"<TITLE>Q9 Dialog</TITLE>",
                            "<INPUT Type=\"text\" Name=\"Q9Var.vFindName\" Value=\"Ada\" Size=\"22\" Maxlength=\"32700\">",
                            "<INPUT Type=\"checkbox\" Name=\"Q9Var.vFindActive\" Value=\"on\" checked>Active customers only",
                            "<INPUT Type=\"submit\" Name=\"Q9Var.bFind\" Value=\"Find\">"})
    EXPECT_NE(dialog.body.find(piece), std::string::npos) << piece << "\nin\n" << dialog.body;

  struct Case {
    const char* what;
    std::string body;
    const char* told;
  };
  // The check box is the point of the cases: it was on before each dialog, and a post without it
  // must switch it off. The third case posts a variable the form does not have, which must change
  // nothing else.
  const Case cases[] = {
      {"a box left unchecked is off", "Q9Var.vFindName=Hopper+%3Cb%3E&Q9Var.bFind=Find", "Hopper <b>:off:"},
      {"a checked box is on", "Q9Var.vFindName=Nord&Q9Var.vFindActive=on&Q9Var.bFind=Find", "Nord:on:"},
      {"a variable the form has not is no area's", "Q9Var.vFindName=Lille&Q9Var.vOther=x&Q9Var.bFind=Find", "Lille:off:"},
  };
  int sequence = 1;
  for (const Case& c : cases) {
    // The first case finds the dialog open from the checks above. The later ones open it again
    // through the menu, which takes a step of its own, so sequence goes up twice for them.
    if (sequence > 1) {
      const Reply again = Ask(Get(Marked("/Q9menu/1-1-6", context, sequence++)));
      EXPECT_NE(again.body.find("Q9Var.vFindName"), std::string::npos) << c.what << ": " << again.body;
    }
    const Reply told = Post(Marked("/Q9dataentry/1/1", context, sequence++), c.body);
    EXPECT_EQ(told.body, c.told) << c.what;
  }
}

// The same with the database's authentication method judging every request: it refuses "blocked".
class WebServerWithMenuBarAndJudge : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WriteMethodCode(60, {"$0:=($5#\"blocked\")"}));
    // Two database methods are needed, the connection method at place 2 and the judging one at 3.
    // WriteDatabaseMethod would write a table with one of them, so the table is made here.
    int16_t methods[10];
    std::fill(std::begin(methods), std::end(methods), int16_t(-1));
    methods[2] = 66;
    methods[3] = 60;
    ASSERT_TRUE(WriteStructureResource(TbFourCC("DBPR"), 0, methods, sizeof methods));
    ASSERT_TRUE(WriteSetting(TbFourCC("wpas"), -2, 1));
  }
};

TEST_F(WebServerWithMenuBarAndJudge, JudgesEveryRequestOfAContextOnItsOwnCredentials) {
  const std::string ann = Basic("ann:pw");
  const Reply start = Ask(Get("/", ann));
  ASSERT_EQ(start.status, 302) << start.head;
  const std::string context = ContextOf(start);
  struct Case {
    const char* what;
    std::string path;
    std::string credentials;
    int status;
  };
  // A refused request takes no step: after two refusals the user's own requests still come with
  // counter 0. The last case asks for a form that is open in ann's context, which a valid marker
  // alone must not show to another user.
  const Case cases[] = {
      {"the menu-bar page for a refused user", Marked("/Q9Home", context, 0), Basic("blocked:pw"), 401},
      {"a menu item for a refused user", Marked("/Q9menu/1-1-6", context, 0), Basic("blocked:pw"), 401},
      {"the menu-bar page for the user", Marked("/Q9Home", context, 0), ann, 200},
      {"the entry for the user", Marked("/Q9menu/1-1-6", context, 0), ann, 200},
      {"the entry's page again for a refused user", Marked("", context, 1), Basic("blocked:pw"), 401},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(c.path, c.credentials));
    EXPECT_EQ(reply.status, c.status) << c.what << "\n" << reply.head;
  }
  const std::string body = "Q9Field-1-2=Taken&accept=OK";
  const Reply refused = Ask("POST " + Marked("/Q9dataentry/1/1", context, 1) + " HTTP/1.1\r\nHost: x\r\n" +
                            Basic("blocked:pw") + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(refused.status, 401) << refused.head;
  const Reply page = Ask(Get(Marked("", context, 1), ann));
  // The record's old name is still in the form, so the refused post has neither changed a value
  // nor closed the entry.
  EXPECT_NE(page.body.find("Value=\"Hopper Instruments\""), std::string::npos) << "nothing posted: " << page.body;
}

// The customers' table may be changed by the group of Ann alone (or, in the second fixture, read by
// it alone), and every browser names its user.
class WebServerWithTableGroups : public WebServerWithMenuBar {
 protected:
  // The table's entry keeps the read group at byte 2 and the change group at byte 4. A derived
  // fixture gives the other place and so tests the other right with the same data.
  virtual size_t GroupPlace() const { return 4; }  // the change group's place in the table's entry
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    const auto user = [](const char* name, const char* password) {
      UserRecord u;
      SetRecordName(u.name, sizeof u.name, name);
      SetRecordName(u.password, sizeof u.password, ScrambledText(password));
      return u;
    };
    UserList designer;
    // Ann is the third in the list, and the group names her by this number, counted from 1.
    designer.users = {user("Designer", "open sesame"), user("Administrator", "admin words"), user("Ann", "ann's secret")};
    GroupRecord editors;
    SetRecordName(editors.name, sizeof editors.name, "Editors");
    editors.members = {3};
    designer.groups = {editors};
    std::vector<uint8_t> stream;
    WriteUsersAndGroupsStream(designer, false, false, stream);
    CombineWithUsersKey(stream.data(), stream.size());
    ASSERT_TRUE(WriteStructureResource(TbFourCC("PAQ9"), 0, stream.data(), int32_t(stream.size())));
    ASSERT_TRUE(RemoveStructureResource(TbFourCC("PHQ9"), 0));
    std::vector<uint8_t> properties = ReadStructureResource(TbFourCC("PRQ9"), 0);
    // 64 + 14 + 4 = 82 for the change group, and 80 when GroupPlace gives 2. The size is checked
    // before the two bytes are written.
    const size_t at = 64 + 14 * 1 + GroupPlace();
    ASSERT_GE(properties.size(), at + 2);
    const int16_t group = 1;
    std::memcpy(&properties[at], &group, 2);
    ASSERT_TRUE(WriteStructureResource(TbFourCC("PRQ9"), 0, properties.data(), int32_t(properties.size())));
    ASSERT_TRUE(WriteSetting(TbFourCC("wpas"), -1, 1));
    ASSERT_TRUE(WriteSetting(TbFourCC("wpas"), -2, 1));
  }
  // The entry's page for the user, then a post of a new name by that user, accepted: its reply tells
  // the name the record then holds.
  void EntryFor(const std::string& credentials, Reply* page, std::string* after) {
    // The results go out through pointers because ASSERT can be used only in a function that
    // returns nothing. If it stops early, page keeps the status -1, which shows in the caller's
    // checks.
    const Reply start = Ask(Get("/", credentials));
    ASSERT_EQ(start.status, 302) << start.head;
    const std::string context = ContextOf(start);
    *page = Ask(Get(Marked("/Q9menu/1-1-6", context, 0), credentials));
    const std::string body = "Q9Field-1-2=Taken&accept=OK";
    // The credentials are a whole field line and go into the middle of the head; each request of
    // the context has to carry them again.
    const Reply posted = Ask("POST " + Marked("/Q9dataentry/1/1", context, 1) + " HTTP/1.1\r\nHost: x\r\n" + credentials +
                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(posted.status, 200) << posted.head;
    *after = posted.body;
  }
};

TEST_F(WebServerWithTableGroups, AUserOutsideTheChangeGroupSeesTheFieldAsTextAndPostsNothingToIt) {
  Reply page;
  std::string after;
  EntryFor(Basic("Administrator:admin words"), &page, &after);
  ASSERT_EQ(page.status, 200) << page.head << page.body;
  // The field is shown as plain text and has no input. The post names it all the same, as a
  // made-up request could, and the record must keep its name: the page alone is not what protects
  // it.
  EXPECT_EQ(page.body.find("Name=\"Q9Field-1-2\""), std::string::npos) << page.body;
  EXPECT_NE(page.body.find(">Hopper Instruments<"), std::string::npos) << page.body;
  EXPECT_EQ(after, "after:Hopper Instruments") << "the post changed nothing";
}

TEST_F(WebServerWithTableGroups, AUserOfTheChangeGroupEntersTheField) {
  Reply page;
  std::string after;
  EntryFor(Basic("Ann:ann's secret"), &page, &after);
  // The same steps with a user of the group, to show that the field is closed by the group and not
  // for everyone.
  EXPECT_NE(page.body.find("<INPUT Type=\"text\" Name=\"Q9Field-1-2\" Value=\"Hopper Instruments\""), std::string::npos)
      << page.body;
  EXPECT_EQ(after, "after:Taken") << "a user of the group changes it";
}

class WebServerWithTableReadGroup : public WebServerWithTableGroups {
 protected:
  size_t GroupPlace() const override { return 2; }
};

TEST_F(WebServerWithTableReadGroup, AUserOutsideTheReadGroupIsShownNoneOfItsFields) {
  Reply page;
  std::string after;
  EntryFor(Basic("Administrator:admin words"), &page, &after);
  // Neither the value nor an input of the table's fields may be in the page. The text after the
  // post is not compared here.
  EXPECT_EQ(page.body.find("Hopper Instruments"), std::string::npos) << page.body;
  EXPECT_EQ(page.body.find("Q9Field-1-"), std::string::npos) << page.body;
}

TEST_F(WebServerWithMenuBar, ShowsItsEntryInAHeadlessBrowser) {
  RunBrowserChecks("/", "menus");
}

// The same bar and entry in base-URL mode: each page's head names the context in a BASE element and
// its links are relative, so the browser puts the marker first.
class WebServerWithBaseUrls : public WebServerWithMenuBar {
 protected:
  bool BaseUrlMode() const override { return true; }
  Reply Post(const std::string& path, const std::string& body) {
    return Ask("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body);
  }
};

TEST_F(WebServerWithBaseUrls, PagesCarryABaseAndRelativeLinksThatLeadOnInTheContext) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const std::string host = "127.0.0.1";
  const Reply bar = Ask(Get(Marked("/Q9Home", context, 0)));
  ASSERT_EQ(bar.status, 200) << bar.head;
  // The BASE holds the marker once for the whole page and the links are short. The item that opens
  // its own window keeps a full address without a marker, since it must start outside this
  // context.
  for (const std::string piece : {"<HEAD>\r\n<BASE HREF=\"http://" + host + Marked("", context, 0) + "/\">\r\n",
                                  std::string("<A Href=\"Q9menu/1-1-6\">Edit first</A>"),
                                  std::string("<A Href=\"/Q9METHOD/Brief\" Target=\"_blank\">Apart</A>")})
    EXPECT_NE(bar.body.find(piece), std::string::npos) << piece << "\nin\n" << bar.body;
  EXPECT_EQ(bar.body.find("Q9menu/1-1-6/%23%23"), std::string::npos) << "no marker in the links: " << bar.body;

  // The link as the browser resolves it against the BASE: the marker first.
  const Reply form = Ask(Get(Marked("", context, 0) + "/Q9menu/1-1-6"));
  // The browser joins the BASE of the menu page, counter 0, with the link. The form that comes
  // back has a BASE with counter 1, so the counter moves on in the same way as with marked links.
  ASSERT_EQ(form.status, 200) << form.head;
  for (const std::string piece : {"<BASE HREF=\"http://" + host + Marked("", context, 1) + "/\">",
                                  std::string("<FORM Method=\"POST\" Action=\"Q9dataentry/1/1/\">")})
    EXPECT_NE(form.body.find(piece), std::string::npos) << piece << "\nin\n" << form.body;
  // The post uses the old page's BASE. The counter in front of the path must be judged as it is
  // when it stands behind it.
  const Reply stale = Post(Marked("", context, 0) + "/Q9dataentry/1/1/", "Q9Field-1-2=Old&accept=OK");
  EXPECT_NE(stale.body.find("Page out of date"), std::string::npos) << "an old base posts nothing: " << stale.body;
  const Reply saved = Post(Marked("", context, 1) + "/Q9dataentry/1/1/", "Q9Field-1-2=Based&accept=OK");
  EXPECT_EQ(saved.body, "after:Based") << saved.head;
}

// A request without a Host (or with one a BASE cannot hold) ends base-URL mode for its context: the
// links carry the marker from then on, also for later requests that name a host.
TEST_F(WebServerWithBaseUrls, AFramesPageIsTheFirstPageOfANewContext) {
  // The frame's page is answered directly, without the redirect other first requests get. The "c"
  // in it comes from the connection method, so the context was begun before the page's tags were
  // expanded.
  const Reply frame = Ask(Get("/Q9frame/_/ctx/next.html"));
  ASSERT_EQ(frame.status, 200) << frame.head << frame.body;
  EXPECT_NE(frame.body.find("<P>next c</P>"), std::string::npos) << "sent from the new context: " << frame.body;
  EXPECT_EQ(LiveContexts(), 1);
  const Reply root = Ask(Get("/ctx/next.html"));
  EXPECT_NE(root.status, 200) << "any other page of a new context is its root's: " << root.head;
}

TEST_F(WebServerWithBaseUrls, WithoutAHostTheContextGoesBackToMarkedLinks) {
  struct Case {
    const char* what;
    std::string host;  // the Host line, or none
  };
  // The second host holds a quote and a tag. Written into the BASE it would end the attribute and
  // put its own markup into the page, so the server must treat it as no host.
  const Case cases[] = {{"no Host", ""}, {"a Host that would end the attribute", "Host: a\"><SCRIPT>\r\n"}};
  for (const Case& c : cases) {
    const std::string context = ContextOf(Ask(Get("/")));
    ASSERT_FALSE(context.empty()) << c.what;
    // Sent as HTTP/1.0, because under 1.1 a request without a Host is refused with 400 before a
    // page is made.
    const Reply bar = Ask("GET " + Marked("/Q9Home", context, 0) + " HTTP/1.0\r\n" + c.host + "\r\n");
    ASSERT_EQ(bar.status, 200) << c.what << "\n" << bar.head;
    EXPECT_EQ(bar.body.find("<BASE"), std::string::npos) << c.what << ": " << bar.body;
    EXPECT_EQ(bar.body.find("SCRIPT"), std::string::npos) << c.what << ": " << bar.body;
    EXPECT_NE(bar.body.find("<A Href=\"/Q9menu/1-1-6" + Marked("", context, 0) + "\">"), std::string::npos)
        << c.what << ": " << bar.body;
    const Reply later = Ask(Get(Marked("/Q9Home", context, 0)));
    // This request names a proper host again, yet the context has changed its mode for good: pages
    // already shown carry marked links, and a mixture would lose the counter.
    EXPECT_EQ(later.body.find("<BASE"), std::string::npos) << c.what << ": the context stays marked: " << later.body;
  }
}

TEST_F(WebServerWithBaseUrls, ShowsItsEntryInAHeadlessBrowser) {
  RunBrowserChecks("/", "menus");
}

class WebServerWithShortContexts : public WebServerInContextMode {
 protected:
  int32_t ContextTimeOut() const override { return 30; }  // half a second
};

TEST_F(WebServerWithShortContexts, EndsAContextThatWaitsLongerThanItsTimeOut) {
  const std::string context = ContextOf(Ask(Get("/Q9Method/Count")));
  ASSERT_FALSE(context.empty());
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  // Asks for the statistics again and again until the context is gone; requests for them do not
  // reach the context, so they do not keep it alive. The 20 seconds are the bound on a loaded
  // machine.
  while (LiveContexts() != 0 && Clock::now() < deadline) {
  }
  ASSERT_EQ(LiveContexts(), 0) << "the context ended within its time-out";
  const Reply again = Ask(Get(Marked("/Q9Method/Count", context, 0)));
  EXPECT_EQ(again.status, 302) << "its marker now opens a new context: " << again.head;
  EXPECT_NE(ContextOf(again), context);
}

TEST_F(WebServerInContextMode, SendsAFileOfItsPagesAsItIs) {
  // The file has a tag that would give 2 if it were expanded. The address used below must send it
  // unchanged.
  std::ofstream(webFolder + "/ctx/raw.html") << "<P><!--Q9VAR 1+1--></P>";
  struct Case {
    const char* path;
    int status;
    const char* body;  // null: not compared
  } cases[] = {
      {"/Q9Bin/_ctx/raw.html", 200, "<P><!--Q9VAR 1+1--></P>"},
      {"/Q9Bin/_hello.txt", 200, "Hello from the demo's web folder.\n"},
      {"/Q9Bin/_../secret.txt", 404, nullptr},
      {"/Q9Bin/_.hidden", 404, nullptr},
      {"/Q9Bin/", 404, nullptr},
  };
  std::ofstream(webFolder + "/.hidden") << "hidden";
  for (const Case& c : cases) {
    const Reply r = Ask(Get(c.path));
    EXPECT_EQ(r.status, c.status) << c.path << "\n" << r.head;
    if (c.body) EXPECT_EQ(r.body, c.body) << c.path;
  }
}

TEST_F(WebServerInContextMode, AMethodSetsItsContextsTimeOut) {
  const std::string kept = ContextOf(Ask(Get("/Q9Method/Count")));
  const std::string brief = ContextOf(Ask(Get("/Q9Method/Brief")));
  ASSERT_FALSE(kept.empty());
  ASSERT_FALSE(brief.empty());
  // The first request into the context runs the method, which asks for a time-out of one second.
  // Until then it has the settings' five minutes.
  EXPECT_EQ(Ask(Get(Marked("/Q9Method/Brief", brief, 0))).body, "brief");
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (LiveContexts() != 1 && Clock::now() < deadline) {
  }
  EXPECT_EQ(LiveContexts(), 1) << "the context whose method asked one second ended";
  // The other context was opened earlier and has waited longer. That it still answers with its
  // first "c+" shows that the change was for the one context alone.
  EXPECT_EQ(Ask(Get(Marked("/Q9Method/Count", kept, 0))).body, "c+") << "the other keeps the settings' time-out";
}

// Methods that move their process's current folder below the web folder and send a file from it.
class WebServerWithFolderMethods : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void BeforeStart() override {
    // webFolder is not set yet while BeforeStart runs, so the path is put together here.
    const std::string web = folder.Path() + "/q9/Demo/WebFolder";
    std::filesystem::create_directories(web + "/sub/deeper");
    std::ofstream(web + "/sub/page.txt") << "in sub";
    std::ofstream(web + "/sub/deeper/page.txt") << "deeper";
    std::filesystem::create_directory(folder.Path() + "/outside");
    std::ofstream(folder.Path() + "/outside/page.txt") << "outside";
    // A link inside the web folder to a folder beside it: the file in it has the same name as the
    // others, so its text tells if the link was followed.
    std::filesystem::create_directory_symlink(folder.Path() + "/outside", web + "/out");
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // The method takes the folder from its URL and then sends page.txt by its bare name, so the
    // text that comes back shows which folder was current.
    ASSERT_TRUE(AppendProjectMethod(methodList, "SendFrom", 68, kOfferedToWeb,
                                    {"#634($1)", "#619(\"page.txt\")"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
};

TEST_F(WebServerWithFolderMethods, SendsFilesFromTheFolderAMethodSet) {
  struct Case {
    const char* path;  // given to 634 after "/"
    const char* body;
  };
  const char* kRefused = "The file was not found.";  // the error the command reports stops the method
  // The third path goes down, up to the root, over a doubled slash and down again; its last part
  // "__" leads one level up, so it ends in sub. "../../sub" would leave the web folder, but going
  // up stops at its root.
  const Case cases[] = {
      {"sub", "in sub"},
      {"sub/deeper", "deeper"},
      {"sub/deeper/../..//sub/deeper/__", "in sub"},
      {"../../sub", "in sub"},  // never above the web folder
      {"sub/no-such-folder", kRefused},
      {"out", kRefused},  // a link that leads out is no folder of the web folder
      {"sub/page.txt", kRefused},  // a file is no folder
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(Get(std::string("/Q9ACTION/SendFrom/") + c.path));
    EXPECT_EQ(reply.status, 200) << c.path << "\n" << reply.head;
    EXPECT_NE(reply.body.find(c.body), std::string::npos) << c.path << ": " << reply.body;
    EXPECT_EQ(reply.body.find("outside"), std::string::npos) << c.path;
  }
}

// Scripts of the web folder's cgi-bin folder, and a method that hands its request to one.
class WebServerWithScripts : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void Script(const std::string& name, const std::string& text) {
    // Writes the file first and then gives its owner all rights, the right to run included.
    const std::string path = folder.Path() + "/q9/Demo/WebFolder/cgi-bin/" + name;
    std::ofstream(path) << text;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  void BeforeStart() override {
    std::filesystem::create_directories(folder.Path() + "/q9/Demo/WebFolder/cgi-bin");
    // One of the cases posts 300000 bytes, which SetUp's 4096 would refuse before a script ran.
    ASSERT_TRUE(WriteSetting(TbFourCC("rmax"), -1, 1 << 20));
    // Shows a script's whole view of its request: variables from the request line, the fields and
    // the form, then its standard input. The last command turns zero bytes into "@", so the byte
    // the server adds after the body can be seen in the reply.
    Script("env.exe",
           "#!/bin/sh\nprintf 'Content-Type: text/plain\\r\\nX-Script: env\\r\\n\\r\\n'\n"
           "echo \"QS=$QUERY_STRING PI=$PATH_INFO RM=$REQUEST_METHOD FA=$FORMVAR_A CL=$CONTENT_LENGTH "
           "AL=$HTTP_ACCEPT_LANGUAGE PX=${HTTP_PROXY-none} SN=$DOCUMENT_NAME GI=$GATEWAY_INTERFACE SA=$SERVER_ADDR "
           "ARG=$1\"\n"
           "cat | tr '\\000' '@'\n");
    Script("nph-raw.exe", "#!/bin/sh\nprintf 'HTTP/1.0 299 Mine\\r\\nContent-Length: 3\\r\\n\\r\\nraw'\n");
    Script("gone.exe", "#!/bin/sh\nprintf 'Status: 410 Gone\\nContent-Type: text/plain\\n\\ngone'\n");
    Script("moved.exe", "#!/bin/sh\nprintf 'Location: /hello.txt\\n\\n'\n");
    Script("garbled.exe", "#!/bin/sh\nprintf 'no head at all'\n");
    Script("silent.exe", "#!/bin/sh\nexit 0\n");
    // Made executable like the others, so the 403 it gets later is due to its name and not to its
    // file rights.
    Script("notes.txt", "not a script");
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    ASSERT_TRUE(AppendProjectMethod(methodList, "ToScript", 69, kOfferedToWeb, {"#813(\"cgi-bin/env.exe\")"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
};

TEST_F(WebServerWithScripts, AnswersWithWhatItsScriptsWrite) {
  const std::string script = webFolder + "/cgi-bin/env.exe";
  struct Case {
    const char* what;
    std::string request;
    int status;
    std::string body;  // found in the body
  };
  const std::string form = "a=1&b=x";
  // "PX=none" in the POST case is what the script writes when HTTP_PROXY is not set: the request
  // did send a Proxy field, and handing it on would change where programs started by the script
  // connect. FORMVAR_A shows that a form's fields become variables of the script.
  const Case cases[] = {
      {"a GET with a query and an extra path", Get("/cgi-bin/env.exe/more/path?q=1", "Accept-Language: fr\r\n"), 200,
       "QS=q=1 PI=/more/path RM=GET FA= CL=0 AL=fr PX=none SN=env.exe GI=CGI/1.1 SA=127.0.0.1 ARG=" + script +
           "\n@"},
      {"a POST: the body and one zero byte on the input",
       "POST /cgi-bin/env.exe HTTP/1.1\r\nHost: x\r\nProxy: http://elsewhere/\r\n"
       "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 7\r\n\r\n" + form,
       200, "RM=POST FA=1 CL=7 AL= PX=none"},
      {"the posted body itself", "POST /cgi-bin/env.exe HTTP/1.1\r\nHost: x\r\nContent-Length: 7\r\n\r\n" + form, 200,
       "\na=1&b=x@"},
      {"a script's status", Get("/cgi-bin/gone.exe"), 410, "gone"},
      {"a script that reads none of a body larger than its pipe",
       "POST /cgi-bin/gone.exe HTTP/1.1\r\nHost: x\r\nContent-Length: 300000\r\n\r\n" + std::string(300000, 'x'), 410,
       "gone"},
      {"the server goes on after it", Get("/cgi-bin/gone.exe"), 410, "gone"},
      {"a script's redirect", Get("/cgi-bin/moved.exe"), 302, ""},
      {"an answer without its head", Get("/cgi-bin/garbled.exe"), 502, "502 Bad Gateway"},
      {"no answer at all", Get("/cgi-bin/silent.exe"), 500, ""},
      {"no such script", Get("/cgi-bin/missing.exe"), 404, ""},
      {"a file that is no script", Get("/cgi-bin/notes.txt"), 403, ""},
      {"an extra path going up", Get("/cgi-bin/env.exe/a/../b"), 403, ""},
      {"an extra path with two slashes", Get("/cgi-bin/env.exe/a//b"), 403, ""},
      {"a method hands the request to a script", Get("/Q9ACTION/ToScript/x"), 200, "RM=GET"},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(c.request);
    EXPECT_EQ(reply.status, c.status) << c.what << "\n" << reply.head << reply.body;
    EXPECT_NE(reply.body.find(c.body), std::string::npos) << c.what << ": " << reply.body;
  }
  // The script's own fields must come through, and its Content-Type takes the place of the
  // server's.
  const Reply env = Ask(Get("/cgi-bin/env.exe"));
  EXPECT_EQ(WebPeer::Field(env.head, "X-Script"), "env") << "the script's fields: " << env.head;
  EXPECT_EQ(WebPeer::Field(env.head, "Content-Type"), "text/plain");

  // A script whose name begins with "nph-" writes the whole reply. Status 299 is one that the
  // server would not choose, so it shows that the script's head was sent as written, and the
  // connection ends after it.
  WebPeer peer(webPort);
  ASSERT_TRUE(peer.Send(Get("/cgi-bin/nph-raw.exe")));
  const Reply raw = peer.Read();
  EXPECT_EQ(raw.status, 299) << "sent as the script wrote it: " << raw.head;
  EXPECT_EQ(raw.body, "raw");
  EXPECT_TRUE(peer.ClosedByServer());
}

// An extension library of the cgi-bin folder, loaded into the server: what it is told and what it
// writes, a posted body read in pieces, a pending request finished by an asynchronous write, and the
// libraries it refuses to load.
class WebServerWithExtensions : public WebServer {
 protected:
  // An extension's reply has no length: its body runs to the close.
  Reply AskToClose(const std::string& request) {
    WebPeer peer(webPort);
    EXPECT_TRUE(peer.Send(request));
    // Read takes the head and, finding no length, leaves the body empty; the bytes that came with
    // the head stay in the peer. ReadToClose then gives these and all that follows up to the
    // close.
    Reply reply = peer.Read();
    reply.body += peer.ReadToClose();
    return reply;
  }
  void BeforeStart() override {
    const std::string web = folder.Path() + "/q9/Demo/WebFolder";
    std::filesystem::create_directories(web + "/cgi-bin");
    std::filesystem::create_directories(web + "/docs/cgi-bin");
    // The same library is copied into two folders, so that the different answers to them can come
    // from the place alone.
    std::filesystem::copy_file(Q9_ISAPI_ECHO, web + "/cgi-bin/echo.dll");
    std::filesystem::copy_file(Q9_ISAPI_ECHO, web + "/docs/cgi-bin/echo.dll");
    std::ofstream(web + "/cgi-bin/text.dll") << "not a library";
  }
};

TEST_F(WebServerWithExtensions, AnswersWithWhatTheExtensionWrites) {
  const Reply first = AskToClose(Get("/cgi-bin/echo.dll?a=1"));
  ASSERT_EQ(first.status, 200) << first.head << first.body;
  EXPECT_EQ(WebPeer::Field(first.head, "Content-Type"), "text/plain") << "its own head: " << first.head;
  EXPECT_EQ(first.body, "call 1 method GET query a=1 length 0 url /cgi-bin/echo.dll?a=1 missing (none) small 0/4 "
                        "keep 0 read 0");
  // The library counts its calls in its own memory. "call 2" means that it was loaded once and
  // kept; loaded for each request it would count from 1 again.
  const Reply second = AskToClose(Get("/cgi-bin/echo.dll"));
  EXPECT_NE(second.body.find("call 2 "), std::string::npos) << "loaded once, kept: " << second.body;

  const std::string posted = std::string(100, 'p');
  const Reply post = AskToClose("POST /cgi-bin/echo.dll HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n" + posted);
  ASSERT_EQ(post.status, 200) << post.head << post.body;
  EXPECT_NE(post.body.find("method POST"), std::string::npos) << post.body;
  EXPECT_NE(post.body.find("length 100"), std::string::npos) << post.body;
  // The extension reads with a buffer of 64 bytes: 100 posted bytes come as 64 and then 36.
  EXPECT_NE(post.body.find("read 64 read 36"), std::string::npos) << "the body in pieces: " << post.body;

  const Reply pending = AskToClose(Get("/cgi-bin/echo.dll/pending"));
  ASSERT_EQ(pending.status, 200) << pending.head << pending.body;
  // The request was left open and finished later by a write from the extension; "written later"
  // has 13 characters, and the completion is told this count and the error 0.
  EXPECT_EQ(pending.body, "written later completed 13/0");
  const Reply forgotten = AskToClose(Get("/cgi-bin/echo.dll/forgotten"));
  EXPECT_EQ(forgotten.body, "queued") << "an order left when the extension answers is dropped";

  struct Case {
    const char* what;
    const char* path;
    int status;
  };
  // Four ways a request for a library ends without an answer from it. The first has loaded it and
  // failed, the next two find nothing to load, and the last finds a good library in a folder that
  // is not the one for extensions.
  for (const Case& c : {Case{"an extension that fails", "/cgi-bin/echo.dll/error", 502},
                        Case{"a file that is no library", "/cgi-bin/text.dll", 404},
                        Case{"no such library", "/cgi-bin/none.dll", 404},
                        Case{"a library outside the extension folder", "/docs/cgi-bin/echo.dll", 403}}) {
    const Reply reply = Ask(Get(c.path));
    EXPECT_EQ(reply.status, c.status) << c.what << "\n" << reply.head << reply.body;
  }
  // The library runs inside the server's own process, so its failures must leave the server able
  // to call it again.
  EXPECT_EQ(AskToClose(Get("/cgi-bin/echo.dll")).status, 200) << "the server goes on";
}

// The secure listener: the database's folder holds a certificate and key made for the test, and a
// method tells whether its request came over it.
class WebServerWithSecurePort : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void BeforeStart() override {
    const std::string database = folder.Path() + "/q9/Demo";
    // ServerRun is used here to run another program: openssl makes a key and a certificate signed
    // with it, valid for a day. The address is named in the certificate, because a client that
    // checks it compares the address it connects to.
    ServerRun make(folder.Path(),
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", database + "/key.pem", "-out",
                    database + "/cert.pem"},
                   "/usr/bin/openssl");
    ASSERT_TRUE(make.Started());
    ASSERT_EQ(make.Wait(60).exitCode, 0) << "the test's certificate";
    // The port is drawn before the server starts and kept in securePort for the client below,
    // since the server reads it from the structure.
    securePort = uint16_t(FreeLoopbackPort());
    ASSERT_TRUE(WriteSetting(TbFourCC("sslP"), -1, securePort));
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // The same address gives one of two texts, depending on how the request came, so the test can
    // tell the two listeners apart.
    ASSERT_TRUE(AppendProjectMethod(methodList, "HowSent", 70, kOfferedToWeb,
                                    {"If (#698)", "#677(\"over the secure port\")", "Else", "#677(\"in the clear\")",
                                     "End if"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
  // What a client that trusts the test's certificate reads from the secure port.
  ServerOutcome AskSecurely(const std::string& path) {
    const std::string client =
        "import socket, ssl, sys\n"
        "c = ssl.create_default_context(cafile=sys.argv[2])\n"
        "s = c.wrap_socket(socket.create_connection(('127.0.0.1', int(sys.argv[1])), timeout=20),"
        " server_hostname='127.0.0.1')\n"
        "s.sendall(('GET ' + sys.argv[3] + ' HTTP/1.1\\r\\nHost: x\\r\\nConnection: close\\r\\n\\r\\n').encode())\n"
        "data = b''\n"
        "while True:\n"
        "    piece = s.recv(65536)\n"
        "    if not piece: break\n"
        "    data += piece\n"
        "sys.stdout.write(data.decode('latin-1'))\n";
    ServerRun run(folder.Path(),
                  {"-c", client, std::to_string(securePort), folder.Path() + "/q9/Demo/cert.pem", path},
                  "/usr/bin/python3");
    return run.Wait(60);
  }
  uint16_t securePort = 0;
};

TEST_F(WebServerWithSecurePort, ServesTheSameRequestsOverTheSecurePort) {
  // StartServer waits for the plain port's line only. The secure listener may come up a moment
  // later, so its own line is waited for here.
  EXPECT_TRUE(server->WaitForOutput("web server on secure port " + std::to_string(securePort)));
  const ServerOutcome secure = AskSecurely("/Q9ACTION/HowSent");
  EXPECT_EQ(secure.exitCode, 0) << secure.err;
  EXPECT_NE(secure.out.find("HTTP/1.1 200"), std::string::npos) << secure.out;
  EXPECT_NE(secure.out.find("over the secure port"), std::string::npos) << secure.out;
  const ServerOutcome file = AskSecurely("/hello.txt");
  EXPECT_NE(file.out.find("Hello from the demo's web folder."), std::string::npos) << file.out << file.err;
  EXPECT_NE(Ask(Get("/Q9ACTION/HowSent")).body.find("in the clear"), std::string::npos);

  // Plain HTTP to the secure port is no valid start of a secure connection. The server must end it
  // and stay able to answer others.
  WebPeer plain(securePort);  // a peer that speaks no secure layer to the secure port
  ASSERT_TRUE(plain.Send(Get("/hello.txt")));
  EXPECT_TRUE(plain.ClosedByServer()) << "refused without a reply in the clear";
  EXPECT_NE(Ask(Get("/hello.txt")).status, -1) << "the server goes on";
}

TEST_F(WebServer, WritesAValueTagThroughItsFormat) {
  struct Case {
    const char* tag;
    const char* text;
  };
  // The format follows the expression after a ";". In the second case its two parts are for
  // positive and negative numbers, so -7 is written as (7). Without a format 1234.5 comes out as
  // it is.
  const Case cases[] = {
      {"<!--Q9VAR (1234.5));###,##0.00-->", "1,234.50"},
      {"<!--Q9VAR (-7));###;(###)-->", "(7)"},
      {"<!--Q9VAR 1234.5-->", "1234.5"},
      {"<!--Q9VAR Length(\"a;b\")-->", "3"},  // a ";" inside the call is no format
  };
  for (const Case& c : cases) {
    // c refers to an element of the array, so the difference of the addresses is its place, 0 to
    // 3.
    const std::string name = "/format" + std::to_string(&c - cases) + ".html";  // each its own page
    std::ofstream(webFolder + name) << "<P>" << c.tag << "</P>";
    const Reply page = Ask(Get(name));
    EXPECT_EQ(page.body, std::string("<P>") + c.text + "</P>") << c.tag;
  }
}

TEST_F(WebServer, ExpandsLoopsConditionsAndValuesByTheirLevels) {
  // Put before each page below: the loops run over the current selection of customers, and a
  // request starts without one. The action tag itself leaves no text.
  const std::string select = "<!--Q9ACTION/SelectCustomers-->";
  // Nested conditions, loops and their combinations, each with its exact result. The last cases
  // are tags without their end: the page goes on behind an error text, so one broken tag does not
  // lose the rest.
  std::vector<PageCase> cases = {
      {"<!--Q9IF (1=1)-->a<!--Q9ELSE-->b<!--Q9ENDIF-->", "a"},
      {"<!--Q9IF (1=2)  -->a<!--Q9ELSE  -->b<!--Q9ENDIF  -->", "b"},
      {"<!--Q9IF (1=1)--><!--Q9IF (2=3)-->x<!--Q9ELSE-->y<!--Q9ENDIF-->!<!--Q9ENDIF-->", "y!"},
      // A condition around a loop is decided by the loop level, a condition in a loop's body each turn.
      {"<!--Q9IF (1=1)--><!--Q9LOOP [Customers]--><!--Q9VAR [Customers]ID-->,<!--Q9ENDLOOP--><!--Q9ELSE-->none"
       "<!--Q9ENDIF-->",
       "1,2,3,"},
      {"<!--Q9IF (1=2)--><!--Q9LOOP [Customers]-->x<!--Q9ENDLOOP--><!--Q9ELSE-->none<!--Q9ENDIF-->", "none"},
      {"<!--Q9LOOP [Customers]--><!--Q9IF ([Customers]ID=2)-->two<!--Q9ELSE-->.<!--Q9ENDIF--><!--Q9ENDLOOP-->",
       ".two."},
      {"<!-- a note --><!--Q9ENDIF-->x", "<!-- a note --><!--Q9ENDIF-->x"},
      {"a<!--Q9VAR 1", "a&#60;!--Q9VAR 1 : the tag has no --&gt;<!--Q9VAR 1"},
      {"<!--Q9LOOP [Customers]-->x<!--Q9VAR 2-->", "&lt;!--Q9LOOP [Customers]--&gt; : Q9ENDLOOP is missingx2"},
      {"<!--Q9IF (1=1)-->x", "&lt;!--Q9IF (1&#61;1)--&gt; : Q9ENDIF is missingx"},
  };
  for (PageCase& c : cases) c.page = select + c.page;
  ExpectPages("levels", cases);
  // 3 is neither true nor false. The error names the tag, and as the condition has no answer,
  // neither of its two branches may be shown.
  std::ofstream(webFolder + "/notboolean.html") << "<!--Q9IF 3-->YES<!--Q9ELSE-->NO<!--Q9ENDIF-->";
  const std::string body = Ask(Get("/notboolean.html")).body;
  EXPECT_EQ(body.rfind("&lt;!--Q9IF 3--&gt; : ", 0), 0u) << body;
  EXPECT_EQ(body.find("YES"), std::string::npos) << "neither branch: " << body;
  EXPECT_EQ(body.find("NO"), std::string::npos) << "neither branch: " << body;
}

// A tag's prefix is compared as the language compares texts: its letters in any case, its length exact.
TEST_F(WebServer, FindsItsTagsInAnyCaseOfTheirLetters) {
  const std::string select = "<!--Q9ACTION/SelectCustomers-->";
  // Letters of either case and an optional "#" are accepted. "Q9VARx" is longer than the tag's
  // name and "<!--Q9VA" shorter, so both stay in the page as ordinary comments.
  std::vector<PageCase> cases = {
      {"<!--q9var 1+1-->", "2"},
      {"<!--#Q9Var 3-->", "3"},
      {"<!--q9If (1=2)-->a<!--Q9else-->b<!--q9EndIf-->", "b"},
      {"<!--q9loop [Customers]--><!--Q9VAR [Customers]ID-->;<!--#q9EndLoop-->", "1;2;3;"},
      {"<!--Q9VARx 1-->", "<!--Q9VARx 1-->"},
      {"<!--Q9VA", "<!--Q9VA"},
  };
  for (PageCase& c : cases) c.page = select + c.page;
  ExpectPages("cases", cases);
}

// With the 'wvar' setting off a tag is an expression between brackets.
class WebServerWithBracketTags : public WebServer {
 protected:
  void BeforeStart() override { ASSERT_TRUE(WriteSetting(TbFourCC("wvar"), -1, 0)); }
};

TEST_F(WebServerWithBracketTags, ExpandsBracketsOutsideScriptsAndAppletsOnly) {
  // Scripts and applets use brackets for their own purposes, so the text inside them is copied
  // unchanged and the expansion goes on behind them. The other kind of tag has no meaning in this
  // mode and stays as it is.
  ExpectPages("brackets", {
      {"<P>[1+2]</P>", "<P>3</P>"},
      {"[\"a<b\"]", "a&#60;b"},
      {"<SCRIPT>var a=[1];</SCRIPT>[2]", "<SCRIPT>var a=[1];</SCRIPT>2"},
      {"<applet>[1]</applet>[4]", "<applet>[1]</applet>4"},
      {"<!--Q9VAR 1--><!--Q9IF (1=1)-->", "<!--Q9VAR 1--><!--Q9IF (1=1)-->"},
      {"x[1", "x[1 : the tag has no --&gt;[1"},
  });
  std::ofstream(webFolder + "/bracketerror.html") << "[vNoSuchVariable]";
  const std::string body = Ask(Get("/bracketerror.html")).body;
  // An expression that fails is shown as written with an error behind it, whose exact words are
  // left open.
  EXPECT_EQ(body.rfind("[vNoSuchVariable]", 0), 0u) << body;
  EXPECT_GT(body.size(), std::string("[vNoSuchVariable]").size()) << "the error text follows";
}

// Contexts that never time out: pages carry no expiry date.
class WebServerWithoutExpiry : public WebServer {
 protected:
  // One less than the largest 32-bit number. Adding such a time to the present must not give a
  // date; the page is expected to carry no Expires at all.
  void BeforeStart() override { ASSERT_TRUE(WriteSetting(TbFourCC("tim!"), -1, 2147483646)); }
};

TEST_F(WebServerWithoutExpiry, SendsPagesWithoutAnExpiryDate) {
  const Reply page = Ask(Get("/"));
  ASSERT_EQ(page.status, 200) << page.head;
  EXPECT_EQ(WebPeer::Field(page.head, "Expires"), "") << page.head;
  EXPECT_NE(WebPeer::Field(page.head, "Last-Modified"), "") << page.head;
}

TEST_F(WebServer, AnswersTheTestUrlWithItsTokenAndTheClientsAgentAndAddress) {
  const Reply test = Ask(Get("/Q9WEBTEST", "User-Agent: tester/1\r\n"));
  ASSERT_EQ(test.status, 200) << test.head;
  EXPECT_EQ(test.body.rfind("Date: ", 0), 0u) << test.body;
  // The client's own User-Agent and its address come back in the body, so a user can see what the
  // server knows of the browser.
  EXPECT_NE(test.body.find("\r\nServer: Q9_Ostrell_D/2004\r\nUser-Agent:tester/1 @ 127.0.0.1\r\n"), std::string::npos)
      << test.body;
  EXPECT_EQ(WebPeer::Field(test.head, "Pragma"), "no-cache");
}

// Pages made of records (template tags, a method's reply) are never kept by a browser; a file keeps
// its validator, and a date still to come validates nothing.
TEST_F(WebServer, SendsGeneratedPagesAsNotCacheableAndFilesWithTheirValidators) {
  // The home page holds template tags and the other address is a method's reply: both are made
  // from records and must be fetched anew each time.
  for (const char* path : {"/", "/Q9ACTION/Hello/from-a-link"}) {
    const Reply page = Ask(Get(path));
    ASSERT_EQ(page.status, 200) << path << "\n" << page.head;
    EXPECT_EQ(WebPeer::Field(page.head, "Cache-Control"), "no-store") << path << "\n" << page.head;
    EXPECT_EQ(WebPeer::Field(page.head, "Pragma"), "no-cache") << path;
  }
  const Reply file = Ask(Get("/hello.txt"));
  ASSERT_EQ(file.status, 200) << file.head;
  EXPECT_EQ(WebPeer::Field(file.head, "Cache-Control"), "") << file.head;
  const std::string modified = WebPeer::Field(file.head, "Last-Modified");
  ASSERT_NE(modified, "") << file.head;
  EXPECT_EQ(Ask(Get("/hello.txt", "If-Modified-Since: " + modified + "\r\n")).status, 304);
  // 86400 seconds are one day. A date ahead of the server's clock cannot come from an earlier
  // reply, so the whole file is sent.
  const Reply future = Ask(Get("/hello.txt", "If-Modified-Since: " + FormatHttpDate(time(nullptr) + 86400) + "\r\n"));
  EXPECT_EQ(future.status, 200) << "a date still to come\n" << future.head;
  EXPECT_EQ(future.body, file.body);
}

TEST_F(WebServer, SendsPagesExpiringADayLater) {
  const Reply page = Ask(Get("/"));
  ASSERT_EQ(page.status, 200) << page.head;
  time_t expires = 0;
  ASSERT_TRUE(ParseHttpDate(WebPeer::Field(page.head, "Expires"), &expires)) << page.head;
  // One day with a minute's tolerance, which covers the time between the reply and the reading of
  // the clock here.
  EXPECT_NEAR(double(expires - time(nullptr)), 86400.0, 60.0);
}

TEST_F(WebServerInContextMode, APagesLinksLeadOnInsideItsContext) {
  const std::string context = ContextOf(Ask(Get("/Q9Method/ShowPage")));
  ASSERT_FALSE(context.empty());
  const Reply page = Ask(Get(Marked("/Q9Method/ShowPage", context, 0)));
  ASSERT_EQ(page.status, 200) << page.head;
  // The link was "next.html" in the folder ctx. In the page it is a full address with the marker
  // and the counter 1, so a click stays in the context, while the picture's address has no marker
  // and takes no step.
  const std::string next = Marked("/Q9file/_/ctx/next.html", context, 1);
  EXPECT_EQ(page.body, "<A HREF=\"" + next + "\">next</A><IMG SRC=\"/Q9Bin/_/ctx/dot.txt\">");
  const Reply followed = Ask(Get(next));
  EXPECT_EQ(followed.status, 200) << followed.head;
  EXPECT_EQ(followed.body, "<P>next c</P>") << "the page's tags see the context's variables";
  EXPECT_EQ(Ask(Get("/Q9Bin/_/ctx/dot.txt")).body, "dot");
}

TEST_F(WebServerInContextMode, AContextsPageLeadsOnInAHeadlessBrowser) {
  RunBrowserChecks("/Q9Method/ShowPage", "context");
}

}  // namespace

namespace {

// A SOAP call over a raw connection: the envelope of that version around the body's content.
std::string SoapPost(const std::string& path, const std::string& content, bool version12 = false,
                     const std::string& more = "") {
  // The envelopes differ in the namespaces they name, which is how a SOAP server tells version 1.1
  // from 1.2.
  const std::string envelope =
      version12 ? "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><env:Body>" + content +
                  "</env:Body></env:Envelope>"
                : "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                  "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body>" + content +
                  "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
  const std::string body = content == "<none/>" ? std::string() : envelope;
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + more +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A stored argument description: direction, name, variable and type of each argument.
std::vector<uint8_t> Description(const std::vector<std::vector<std::string>>& arguments) {
  // The texts stand one after the other, each closed by a zero byte, and one more zero ends the
  // list. {"OUT", "name", "$0", "2"} gives OUT, name, $0 and 2 with a zero behind each and the
  // closing zero.
  std::vector<uint8_t> bytes;
  for (const auto& argument : arguments)
    for (const std::string& text : argument) {
      bytes.insert(bytes.end(), text.begin(), text.end());
      bytes.push_back(0);
    }
  bytes.push_back(0);
  return bytes;
}

}  // namespace

// Methods offered as web services (attribute value 2), some also published in the description (4).
class WebServerWithSoapMethods : public WebServer {
 protected:
  static constexpr uint8_t kService = 0x02;
  static constexpr uint8_t kPublished = 0x04;
  void BeforeStart() override {
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    struct Method {
      const char* name;
      int16_t code;
      uint8_t attributes;
      std::vector<std::string> lines;
      std::vector<std::vector<std::string>> arguments;
    };
    // Each method stands for one case: the usual one, one that is callable but not described, one
    // that is described but not callable, a name that cannot be a tag, one that fails, arrays in
    // each direction, a fault of its own, and one that reads a record.
    const Method methods[] = {
        {"AddUp", 80, kService | kPublished, {"$0:=$1+$2"},
         {{"IN", "Q9_arg1", "$1", "9"}, {"IN", "Q9_arg2", "$2", "9"}, {"OUT", "Q9_arg0", "$0", "9"}}},
        {"Salute", 81, kService, {"vGreeting:=\"Hello \"+$1"},
         {{"IN", "who", "$1", "2"}, {"OUT", "greeting", "vGreeting", "2"}}},
        {"DescribedOnly", 82, kPublished, {"$0:=1"}, {{"OUT", "Q9_arg0", "$0", "9"}}},
        {"Bad Name", 83, kService | kPublished, {"$0:=1"}, {{"OUT", "Q9_arg0", "$0", "9"}}},
        {"Breaks", 84, kService, {"$0:=M:NoSuchMethod"}, {{"OUT", "Q9_arg0", "$0", "9"}}},
        {"ListNames", 86, kService | kPublished,
         {"#222(aNames;3)", "aNames{1}:=\"a\"", "aNames{2}:=\"b<\"", "aNames{3}:=\"c\""},
         {{"OUT", "names", "aNames", "18"}}},
        {"SumAll", 88, kService, {"vLast:=aWords{9}", "$0:=aValues{1}+aValues{2}+aValues{3}+9"},
         {{"IN", "values", "aValues", "16"}, {"IN", "words", "aWords", "18"}, {"OUT", "Q9_arg0", "$0", "9"}}},
        {"Refuses", 89, kService, {"#781(1;\"not <today>\")", "$0:=5"}, {{"OUT", "Q9_arg0", "$0", "9"}}},
        {"WhoCalls", 90, kService,
         {"vIn:=\"no\"", "If (#783)", "vIn:=\"yes\"", "End if", "$0:=#784(1)+\"/\"+#784(2)+\"/\"+#784(3)+\"/\"+vIn"},
         {{"OUT", "Q9_arg0", "$0", "2"}}},
        {"PointsAtList", 91, kService, {"#222(aList;2)", "aList{1}:=\"x\"", "aList{2}:=\"y\"", "$0:=->aList"},
         {{"OUT", "Q9_arg0", "$0", "18"}}},
        {"FirstCustomer", 85, kService | kPublished, {"#47([1])", "$0:=[1:2]"}, {{"OUT", "name", "$0", "2"}}},
    };
    // The number ties three things together: the entry in the list, the method's code and the
    // description of its arguments, both stored under this same number.
    for (const Method& m : methods) {
      ASSERT_TRUE(AppendProjectMethod(methodList, m.name, m.code, m.attributes, m.lines)) << m.name;
      const std::vector<uint8_t> description = Description(m.arguments);
      ASSERT_TRUE(WriteStructureResource(TbFourCC("PrTo"), m.code, description.data(), int32_t(description.size())));
    }
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
    // ListNames carries a comment as the comment pane stores it: no style runs, a text with a
    // character of the Macintosh set (0x8E) and markup.
    const std::string text = "Lists the <names>, caf\x8E\r";
    std::vector<uint8_t> comment;
    // Appends a number as the 4 bytes it has in memory, which is how the comment's record keeps
    // its numbers.
    const auto put = [&comment](int32_t v) { comment.insert(comment.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4); };
    put(int32_t(TbFourCC("HECO")));
    put(128);
    put(2);
    comment.push_back(0);
    comment.push_back(0);
    put(int32_t(text.size()));
    comment.insert(comment.end(), text.begin(), text.end());
    for (int n = 0; n < 4; ++n) put(0);
    ASSERT_TRUE(WriteStructureResource(TbFourCC("CCHE"), 86, comment.data(), int32_t(comment.size())));
  }
  Reply Call(const std::string& path, const std::string& content, bool version12 = false) {
    return Ask(SoapPost(path, content, version12));
  }
  static void ExpectPieces(const Reply& reply, const std::vector<std::string>& pieces, const std::string& what) {
    for (const std::string& piece : pieces)
      EXPECT_NE(reply.body.find(piece), std::string::npos) << what << ": " << piece << " in\n" << reply.body;
  }
};

TEST_F(WebServerWithSoapMethods, RunsAPublishedMethodAndAnswersItsOutputs) {
  // Two arguments, one with a type and one without, and an element the method does not know, which
  // must be passed over.
  const std::string addUp =
      "<m:AddUp xmlns:m=\"urn:demo\"><Q9_arg1 xsi:type=\"xsd:int\">40</Q9_arg1><Q9_arg2>2</Q9_arg2>"
      "<unknown>7</unknown></m:AddUp>";
  const Reply rpc = Call("/Q9SOAP/", addUp);
  ASSERT_EQ(rpc.status, 200) << rpc.head << rpc.body;
  EXPECT_EQ(rpc.head.rfind("HTTP/1.1 200 OK\r\nServer: Q9_Ostrell_D/2004\r\n", 0), 0u) << rpc.head;
  EXPECT_EQ(WebPeer::Field(rpc.head, "Content-type"), "text/xml");
  EXPECT_EQ(WebPeer::Field(rpc.head, "Connection"), "close");
  EXPECT_EQ(rpc.body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<SOAP-ENV:Envelope SOAP-ENV:encodingStyle=", 0), 0u);
  ExpectPieces(rpc, {"<SOAP-ENV:Body>\n<ns1:AddUpResponse xmlns:ns1=\"urn:demo\">\n",
                     "\t<Q9_arg0 xsi:type=\"xsd:int\">42</Q9_arg0>\n</ns1:AddUpResponse>\n</SOAP-ENV:Body>\n</SOAP-ENV:Envelope>"},
               "rpc style");
  // The same call to the other address: in document style the results carry the answer's namespace
  // and no type.
  const Reply document = Call("/Q9SOAP/DOC", addUp);
  ASSERT_EQ(document.status, 200) << document.head << document.body;
  ExpectPieces(document, {"\t<ns1:Q9_arg0>42</ns1:Q9_arg0>\n"}, "document style");
  const Reply version12 = Call("/Q9SOAP/", addUp, true);
  ASSERT_EQ(version12.status, 200) << version12.head << version12.body;
  ExpectPieces(version12, {"xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\"",
                           "\t<rpc:result xmlns:rpc=\"http://www.w3.org/2003/05/soap-rpc\">Q9_arg0</rpc:result>\n"
                           "\t<Q9_arg0 xsi:type=\"xsd:int\">42</Q9_arg0>"},
               "SOAP 1.2");
  // A method offered but not described, answering through a variable, to an element without a namespace.
  const Reply greet = Call("/Q9SOAP/", "<salute><who>Ad\xC3\xA9le &amp; Bo</who></salute>");
  // The element is written in small letters and without a namespace, yet finds the method Salute;
  // the answer then has none either. The accented letter and the "&" have to survive the way in
  // and out.
  ASSERT_EQ(greet.status, 200) << greet.head << greet.body;
  ExpectPieces(greet, {"<SaluteResponse>\n\t<greeting xsi:type=\"xsd:string\">Hello Ad\xC3\xA9le &amp; Bo</greeting>\n"
                       "</SaluteResponse>"},
               "a variable's output");
  // Against the demo's data file.
  const Reply greet12 = Call("/Q9SOAP/", "<salute><who>x</who></salute>", true);
  ExpectPieces(greet12, {"<SaluteResponse>\n\t<rpc:result xmlns:rpc=\"http://www.w3.org/2003/05/soap-rpc\">greeting"
                         "</rpc:result>\n\t<greeting xsi:type=\"xsd:string\">Hello x</greeting>\n</SaluteResponse>"},
               "SOAP 1.2 without a result");
  // The commands of a method the SOAP server runs.
  const Reply who = Ask(SoapPost("/Q9SOAP/", "<WhoCalls/>", false, "SOAPAction: \"urn:demo#WhoCalls\"\r\n"));
  // The method joins what it can learn of its call: its name as the caller wrote it, two parts
  // that are empty here, the action's field with its quotes, and whether it runs as a web service.
  ASSERT_EQ(who.status, 200) << who.head << who.body;
  ExpectPieces(who, {"<Q9_arg0 xsi:type=\"xsd:string\">whocalls//&quot;urn:demo#WhoCalls&quot;/yes</Q9_arg0>"},
               "the call as its method sees it");
  // An array variable as an output: a multi-reference array in rpc style, items in document style.
  const Reply rpcArray = Call("/Q9SOAP/", "<ListNames/>");
  // In rpc style the result refers to an array written behind the response element, under the
  // number ref-1. The markup in the second item must be escaped there too.
  ASSERT_EQ(rpcArray.status, 200) << rpcArray.head << rpcArray.body;
  ExpectPieces(rpcArray, {"<ListNamesResponse>\n\t<names href=\"#ref-1\"/></ListNamesResponse>\n"
                          "<SOAP-ENC:Array id=\"ref-1\" SOAP-ENC:arrayType=\"xsd:string[3]\"><item1>a</item1>\n"
                          "<item2>b&lt;</item2>\n<item3>c</item3>\n</SOAP-ENC:Array></SOAP-ENV:Body>"},
               "an array in rpc style");
  const Reply pointed = Call("/Q9SOAP/", "<PointsAtList/>");
  ExpectPieces(pointed, {"<Q9_arg0 href=\"#ref-1\"/></PointsAtListResponse>\n<SOAP-ENC:Array id=\"ref-1\" "
                         "SOAP-ENC:arrayType=\"xsd:string[2]\"><item1>x</item1>\n<item2>y</item2>\n</SOAP-ENC:Array>"},
               "a result that points to an array variable");
  const Reply documentArray = Call("/Q9SOAP/DOC", "<ListNames/>");
  ExpectPieces(documentArray, {"\t<ns1:names><ns1:item>a</ns1:item>\n<ns1:item>b&lt;</ns1:item>\n<ns1:item>c</ns1:item>\n"
                               "\t</ns1:names></ListNamesResponse>"},
               "an array in document style");
  // Arrays received into array variables.
  const Reply sum = Call("/Q9SOAP/", "<SumAll><values SOAP-ENC:arrayType=\"xsd:int[3]\"><item>1</item><item>2</item>"
                                     "<item>30</item><item>1000</item></values><words SOAP-ENC:arrayType=\"xsd:string[9]\"/>"
                                     "</SumAll>");
  ASSERT_EQ(sum.status, 200) << sum.head << sum.body;
  // 1 + 2 + 30 + 9 = 42. The fourth value, 1000, stands past the three the array declares and must
  // not be counted; words has no items, but its declared size of 9 makes the method's look at the
  // ninth element valid.
  ExpectPieces(sum, {"<Q9_arg0 xsi:type=\"xsd:int\">42</Q9_arg0>"}, "received arrays (an item past the count ignored)");
  const Reply first = Call("/Q9SOAP/", "<FirstCustomer/>");
  ASSERT_EQ(first.status, 200) << first.head << first.body;
  ExpectPieces(first, {"<name xsi:type=\"xsd:string\">Hopper Instruments</name>"}, "a record's field");
}

TEST_F(WebServerWithSoapMethods, AnswersEveryRefusalWithItsFault) {
  // A document type that defines an entity and uses it many times, a known way to make a parser
  // fill its memory. The whole type must be refused, and "boom" may not appear in an answer.
  static const char kEntities[] = "<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;&e;&e;&e;</a>";
  struct Case {
    const char* what;
    std::string request;
    const char* code;
    const char* message;
  };
  // The code says whose fault it is: Client for what the caller sent, Server for a method that
  // failed while running. A method that is described but not offered gets the same answer as one
  // that does not exist.
  const Case cases[] = {
      {"no body", SoapPost("/Q9SOAP/", "<none/>"), "Client", "<faultstring>No XML was provided.</faultstring>"},
      {"not well-formed", SoapPost("/Q9SOAP/", "<a></b>"), "Client", "<faultstring>error at line 1, column"},
      {"not well-formed in SOAP 1.2", SoapPost("/Q9SOAP/", "<a></b>", true), "Client", "<faultstring>error at line"},
      {"a document type", "POST /Q9SOAP/ HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(sizeof kEntities - 1) + "\r\n\r\n" + kEntities,
       "Client",
       "<faultstring>Document type declarations are not accepted.</faultstring>"},
      {"no method element", SoapPost("/Q9SOAP/", ""), "Client", "<faultstring>Bad Request.</faultstring>"},
      {"a method nobody offers", SoapPost("/Q9SOAP/", "<Nothing/>"), "Client",
       "<faultstring>No such function is published on this server.</faultstring>"},
      {"a method only described", SoapPost("/Q9SOAP/", "<DescribedOnly/>"), "Client",
       "<faultstring>No such function is published on this server.</faultstring>"},
      {"a method that fails", SoapPost("/Q9SOAP/", "<Breaks/>"), "Server", "<faultstring>"},
  };
  for (const Case& c : cases) {
    const Reply r = Ask(c.request);
    EXPECT_EQ(r.status, 500) << c.what << "\n" << r.head << r.body;
    EXPECT_NE(r.body.find(std::string("<faultcode>SOAP-ENV:") + c.code + "</faultcode>"), std::string::npos)
        << c.what << "\n" << r.body;
    EXPECT_NE(r.body.find(c.message), std::string::npos) << c.what << "\n" << r.body;
    EXPECT_EQ(r.body.find("boom"), std::string::npos) << c.what;
  }
  // A body of exactly the largest request size (the fixture's 4096 bytes) is too big already.
  const std::string padded = SoapPost("/Q9SOAP/", "<AddUp/>");
  // The request is put together again around a body padded with blanks to 4096 bytes. Blanks after
  // the envelope change nothing in the XML, so the size alone is the reason for the refusal.
  const std::string head = padded.substr(0, padded.find("Content-Length: "));
  std::string body = padded.substr(padded.find("\r\n\r\n") + 4);
  body += std::string(4096 - body.size(), ' ');
  const Reply big = Ask(head + "Content-Length: 4096\r\n\r\n" + body);
  EXPECT_EQ(big.status, 500) << big.head;
  EXPECT_NE(big.body.find("<faultstring>Request too big. Processing denied.</faultstring>"), std::string::npos) << big.body;
  {
    // A body that breaks off before its length is a problem of the connection, told as a fault.
    const std::string whole = SoapPost("/Q9SOAP/", "<AddUp/>");
    WebPeer peer(webPort);
    ASSERT_TRUE(peer.Send(whole.substr(0, whole.size() - 10)));
    // Ends this side's sending while the other direction stays open. The server sees that 10 bytes
    // of the announced body will not come, and its fault can still be read.
    peer.EndSending();
    const Reply broken = peer.Read();
    EXPECT_EQ(broken.status, 500) << broken.head;
    EXPECT_NE(broken.body.find("<faultcode>SOAP-ENV:Server</faultcode>\n\t\t<faultstring>Connection Problem.</faultstring>"),
              std::string::npos)
        << broken.body;
  }
  const Reply refused = Ask(SoapPost("/Q9SOAP/", "<Refuses/>"));
  EXPECT_EQ(refused.status, 500) << refused.head;
  // The method set a fault and then went on to give its result 5 a value. The fault has to win,
  // with its text escaped.
  EXPECT_NE(refused.body.find("<faultcode>SOAP-ENV:Client</faultcode>\n\t\t<faultstring>not &lt;today&gt;</faultstring>"),
            std::string::npos)
      << "the method's own fault, whatever its outputs: " << refused.body;
  // The namespace holds a quote and markup in escaped form. It is copied into the answer's
  // attribute, where it must be escaped again, or it would end the attribute.
  const Reply quoted = Ask(SoapPost("/Q9SOAP/", "<m:AddUp xmlns:m=\"urn:a&quot;&gt;&lt;x\"><Q9_arg1>1</Q9_arg1>"
                                                "<Q9_arg2>1</Q9_arg2></m:AddUp>"));
  EXPECT_NE(quoted.body.find("<ns1:AddUpResponse xmlns:ns1=\"urn:a&quot;&gt;&lt;x\">"), std::string::npos)
      << "the caller's namespace stays one attribute value: " << quoted.body;
  const Reply v12 = Ask(SoapPost("/Q9SOAP/", "<Nothing/>", true));
  // SOAP 1.2 has its own names for the codes: what 1.1 calls Client is Sender there.
  EXPECT_NE(v12.body.find("<SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value>"), std::string::npos) << v12.body;
  EXPECT_EQ(Ask(SoapPost("/Q9SOAP/", "<AddUp><Q9_arg1>1</Q9_arg1><Q9_arg2>1</Q9_arg2></AddUp>")).status, 200)
      << "still serving";
}

// Methods offered to the web that call the server's own web services through the web-service client:
// the call goes out through the HTTP client to the server's web port while the calling web process
// waits, and its results come back into the method's variables; a fault reaches the method's error
// method and is told by the client's state.
class WebServerWithSoapClient : public WebServerWithSoapMethods {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void BeforeStart() override {
    WebServerWithSoapMethods::BeforeStart();
    if (HasFatalFailure()) return;
    // The address of the server itself, in the quotes that the method's text needs. A method that
    // calls it occupies one web process while another one has to answer.
    const std::string service = "\"http://127.0.0.1:" + std::to_string(webPort) + "/Q9SOAP/\"";
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    // Sends two arguments, calls AddUp and reads the result into vSum. OK is kept in vOk right
    // after the call, before later commands can change it, and the reply joins the sum, the
    // status, the error and OK.
    ASSERT_TRUE(AppendProjectMethod(methodList, "CallsAddUp", 92, kOfferedToWeb,
                                    {"v1:=40", "v2:=2", "#777(\"Q9_arg1\";v1)", "#777(\"Q9_arg2\";v2)",
                                     "#778(" + service + ";\"AddUp\";\"AddUp\";\"urn:demo\")", "vOk:=OK", "vSum:=0",
                                     "#779(vSum;\"Q9_arg0\")",
                                     "#677(#10(vSum)+\"/\"+#780(2)+\"/\"+#780(0)+\"/\"+#10(vOk))"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "CallsRefuses", 93, kOfferedToWeb,
                                    {"#155(\"Noted\")", "#778(" + service + ";\"Refuses\";\"Refuses\";\"urn:demo\")",
                                     "vOk:=OK", "#677(#780(0)+\"/\"+#780(3)+\"/\"+#780(1)+\"/\"+#10(vOk))"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "Noted", 94, 0, {"vNoted:=1"}));
    ASSERT_TRUE(AppendProjectMethod(
        methodList, "CallsWithArrays", 96, kOfferedToWeb,
        {"#221(aIn;3)", "aIn{1}:=1", "aIn{2}:=2", "aIn{3}:=3", "#222(aWordsIn;9)", "aWordsIn{9}:=\"ninth <w>\"",
         "#777(\"values\";aIn)", "#777(\"words\";aWordsIn)", "#778(" + service + ";\"SumAll\";\"SumAll\";\"urn:demo\")",
         "vSum:=0", "#779(vSum)", "#778(" + service + ";\"ListNames\";\"ListNames\";\"urn:demo\")", "#222(aOut;0)",
         "#779(aOut;\"names\")", "#677(#10(vSum)+\"/\"+#10(#274(aOut))+\"/\"+aOut{1}+aOut{2}+aOut{3})"}));
    // The caller's own XML as the body: a text (its declaration left out) read back as typed results,
    // and a parsed document whose answer is read back as XML.
    const std::string body = "\"<?xml version='1.0'?><m:AddUp xmlns:m='urn:demo'><Q9_arg1>40</Q9_arg1>"
                             "<Q9_arg2>2</Q9_arg2></m:AddUp>\"";
    ASSERT_TRUE(AppendProjectMethod(methodList, "CallsAddUpWithItsXml", 97, kOfferedToWeb,
                                    {"vBody:=" + body, "#777(\"XMLIn\";vBody)",
                                     "#778(" + service + ";\"AddUp\";\"AddUp\";\"urn:demo\";1)", "vSum:=0",
                                     "#779(vSum;\"Q9_arg0\")", "#677(#10(vSum)+\"/\"+#780(0))"}));
    // The body is parsed first and handed over as a document. The answer is asked for as XML, so
    // the reply contains the whole envelope and not a single value.
    ASSERT_TRUE(AppendProjectMethod(methodList, "CallsAddUpWithADocument", 98, kOfferedToWeb,
                                    {"vBody:=" + body, "vRef:=#720(vBody)", "#777(\"XMLIn\";vRef)",
                                     "#778(" + service + ";\"AddUp\";\"AddUp\";\"urn:demo\";3)", "vOut:=\"\"",
                                     "#779(vOut;\"XMLOut\")", "#677(vOut+\"/\"+#780(0))"}));
    ASSERT_TRUE(AppendProjectMethod(methodList, "CallsNowhere", 95, kOfferedToWeb,
                                    {"#155(\"Noted\")", "#778(\"http://no-such-host.invalid/x\";\"a\";\"a\";\"urn:x\")",
                                     "#677(#780(0)+\"/\"+#780(1))"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
};

TEST_F(WebServerWithSoapClient, AMethodCallsAWebServiceAndReadsItsResults) {
  const Reply sum = Ask(Get("/Q9METHOD/CallsAddUp"));
  ASSERT_EQ(sum.status, 200) << sum.head << sum.body;
  EXPECT_EQ(sum.body, "42/200/0/1") << "the sum, the status of the answer, no error, OK";
  const Reply fault = Ask(Get("/Q9METHOD/CallsRefuses"));
  ASSERT_EQ(fault.status, 200) << fault.head << fault.body;
  // The error's number, the fault's kind, its text and OK as 0. Because the method has named an
  // error method it goes on after the failed call and can send this line.
  EXPECT_EQ(fault.body, "9910/Client Fault/not <today>/0") << "the service's fault, told by the client";
  const Reply arrays = Ask(Get("/Q9METHOD/CallsWithArrays"));
  ASSERT_EQ(arrays.status, 200) << arrays.head << arrays.body;
  // 1 + 2 + 3 + 9 = 15 is SumAll's result for the array sent, 3 the number of names received and
  // "ab<c" their texts joined, with the escaped "<" turned back.
  EXPECT_EQ(arrays.body, "15/3/ab<c") << "arrays sent as parameters and read back as results";
  const Reply ownXml = Ask(Get("/Q9METHOD/CallsAddUpWithItsXml"));
  ASSERT_EQ(ownXml.status, 200) << ownXml.head << ownXml.body;
  EXPECT_EQ(ownXml.body, "42/0") << "the method's own XML as the body, the result read typed";
  const Reply document = Ask(Get("/Q9METHOD/CallsAddUpWithADocument"));
  ASSERT_EQ(document.status, 200) << document.head << document.body;
  EXPECT_NE(document.body.find("AddUpResponse"), std::string::npos) << document.body;
  EXPECT_NE(document.body.find(">42<"), std::string::npos) << "the answer read back as XML: " << document.body;
  EXPECT_EQ(document.body.substr(document.body.size() - 2), "/0") << document.body;
  const Reply nowhere = Ask(Get("/Q9METHOD/CallsNowhere"));
  ASSERT_EQ(nowhere.status, 200) << nowhere.head << nowhere.body;
  // The name's ending, .invalid, is reserved and belongs to no host, so the look-up fails wherever
  // the test runs.
  EXPECT_EQ(nowhere.body.rfind("9913/", 0), 0u) << nowhere.body;
  EXPECT_NE(nowhere.body.find("no-such-host.invalid"), std::string::npos) << "the host is named: " << nowhere.body;
}

// The same call over the server's secure port, named as a host: the database's folder holds a
// certificate made out to "localhost", which the server's client trusts through the secure layer's
// usual certificate file setting. Asked by address, the certificate does not name the host asked for.
class WebServerWithSecureSoapClient : public WebServerWithSoapMethods {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  void BeforeStart() override {
    WebServerWithSoapMethods::BeforeStart();
    if (HasFatalFailure()) return;
    const std::string database = folder.Path() + "/q9/Demo";
    ServerRun make(folder.Path(),
                   {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=localhost",
                    "-addext", "subjectAltName=DNS:localhost", "-keyout", database + "/key.pem", "-out",
                    database + "/cert.pem"},
                   "/usr/bin/openssl");
    ASSERT_TRUE(make.Started());
    ASSERT_EQ(make.Wait(60).exitCode, 0) << "the test's certificate";
    // OpenSSL reads its trusted certificates from the file this variable names. It must be set
    // before the server is started, since the client that needs it runs inside the server.
    setenv("SSL_CERT_FILE", (database + "/cert.pem").c_str(), 1);
    securePort = uint16_t(FreeLoopbackPort());
    ASSERT_TRUE(WriteSetting(TbFourCC("sslP"), -1, securePort));
    struct Caller {
      const char* name;
      int16_t code;
      const char* host;
    };
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    // Two methods that differ in the host they name. Both reach the same port on the same machine,
    // so a different result can come only from the check of the certificate's name.
    for (const Caller& c : {Caller{"CallsSecurelyByName", 96, "localhost"}, Caller{"CallsSecurelyByAddress", 97, "127.0.0.1"}}) {
      const std::string service = "\"https://" + std::string(c.host) + ":" + std::to_string(securePort) + "/Q9SOAP/\"";
      ASSERT_TRUE(AppendProjectMethod(methodList, c.name, c.code, kOfferedToWeb,
                                      {"v1:=40", "v2:=2", "#777(\"Q9_arg1\";v1)", "#777(\"Q9_arg2\";v2)",
                                       "#155(\"Noted\")", "#778(" + service + ";\"AddUp\";\"AddUp\";\"urn:demo\")",
                                       "vCode:=#780(0)", "vText:=#780(1)", "vSum:=0", "#779(vSum;\"Q9_arg0\")",
                                       "#677(#10(vSum)+\"/\"+vCode+\"/\"+vText)"}));
    }
    ASSERT_TRUE(AppendProjectMethod(methodList, "Noted", 98, 0, {"vNoted:=1"}));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
  void TearDown() override {
    WebServerWithSoapMethods::TearDown();
    // Taken away after the server has stopped; otherwise later programs started by this test
    // program would trust this one certificate and no other.
    unsetenv("SSL_CERT_FILE");
  }
  uint16_t securePort = 0;
};

TEST_F(WebServerWithSecureSoapClient, AMethodCallsAWebServiceOverTheSecurePortByItsHostsName) {
  ASSERT_TRUE(server->WaitForOutput("web server on secure port " + std::to_string(securePort)));
  const Reply byName = Ask(Get("/Q9METHOD/CallsSecurelyByName"));
  ASSERT_EQ(byName.status, 200) << byName.head << byName.body;
  EXPECT_EQ(byName.body, "42/0/") << "the sum, no error";
  const Reply byAddress = Ask(Get("/Q9METHOD/CallsSecurelyByAddress"));
  ASSERT_EQ(byAddress.status, 200) << byAddress.head << byAddress.body;
  // The sum stays 0 and the call ends with an error: the connection was made, but the certificate
  // names localhost alone. The message has to tell the host and the reason, as the user must act
  // on it.
  EXPECT_EQ(byAddress.body.rfind("0/9913/", 0), 0u) << byAddress.body;
  EXPECT_NE(byAddress.body.find("127.0.0.1"), std::string::npos) << "the host is named: " << byAddress.body;
  EXPECT_NE(byAddress.body.find("not made out to the host"), std::string::npos) << byAddress.body;
}

// The description is compared in pieces, as its order and its layout are not the matter. It checks
// what is told of each method, and as much what is left out.
TEST_F(WebServerWithSoapMethods, DescribesThePublishedMethods) {
  const Reply rpc = Ask(Get("/Q9WSDL"));
  ASSERT_EQ(rpc.status, 200) << rpc.head;
  EXPECT_EQ(rpc.head.rfind("HTTP/1.1 200 OK\r\nServer: Q9_Ostrell_D/2004\r\n", 0), 0u) << rpc.head;
  EXPECT_EQ(WebPeer::Field(rpc.head, "Content-Type"), "text/xml");
  EXPECT_EQ(WebPeer::Field(rpc.head, "Content-Length"), std::to_string(rpc.body.size()));
  // The status line repeats the version of HTTP that the request used.
  EXPECT_EQ(Ask("GET /Q9WSDL HTTP/1.0\r\n\r\n").head.rfind("HTTP/1.0 200 OK\r\n", 0), 0u) << "in the asker's version";
  EXPECT_EQ(WebPeer::Field(rpc.head, "Pragma"), "no-cache");
  const std::string port = std::to_string(webPort);
  ExpectPieces(rpc, {"<definitions name=\"A_WebService\" targetNamespace=\"",
                     "\tThe method \"Bad Name\" could not be published because its name is not conform to the XML specs for tags.\n",
                     "\t<message name=\"AddUpRequest\">\n\t\t<part name=\"Q9_arg1\" type=\"xsd:int\"/>\n"
                     "\t\t<part name=\"Q9_arg2\" type=\"xsd:int\"/>\n\t</message>\n",
                     "\t<message name=\"AddUpResponse\">\n\t\t<part name=\"Q9_arg0\" type=\"xsd:int\"/>\n\t</message>\n",
                     "\t<portType name=\"A_WebServiceRPC\">\n",
                     "\t\t<operation name=\"AddUp\">\n\t\t\t<input message=\"tns:AddUpRequest\"/>\n",
                     "\t\t\t<soap:operation soapAction=\"A_WebService#AddUp\"/>\n",
                     "<documentation>no documentation is available</documentation>",
                     "\t\t<operation name=\"ListNames\">\n<documentation>Lists the &lt;names&gt;, caf\xC3\xA9\r</documentation>\n",
                     "<soap:address location=\"http://127.0.0.1:" + port + "/Q9SOAP/\"/>",
                     "\t<message name=\"FirstCustomerResponse\">\n\t\t<part name=\"name\" type=\"xsd:string\"/>\n",
                     "\t\t<part name=\"names\" type=\"tns:ArrayOfstring\"/>\n",
                     "</definitions>\n"},
               "rpc style");
  // Two places can need the type for a list of texts, but a second definition under the same name
  // would make the schema invalid, so the search goes on behind the first find and must find
  // nothing.
  const size_t arrayType = rpc.body.find("<complexType name=\"ArrayOfstring\" xmlns:wsdl=");
  EXPECT_NE(arrayType, std::string::npos) << rpc.body;
  EXPECT_EQ(rpc.body.find("<complexType name=\"ArrayOfstring\"", arrayType + 1), std::string::npos) << "written once";
  // Salute and Breaks can be called but are not published, and DescribedOnly cannot be called.
  // None of them may be named in the description.
  for (const char* absent : {"Salute", "DescribedOnly", "Breaks", "Sorry"})
    EXPECT_EQ(rpc.body.find(absent), std::string::npos) << absent << " in\n" << rpc.body;
  // The address in the description comes from the request's Host field, with its port, so that a
  // caller is led back by the name it used itself.
  const Reply document = Ask("GET /Q9WSDL/DOC HTTP/1.1\r\nHost: example.test:81\r\n\r\n");
  ASSERT_EQ(document.status, 200) << document.head;
  ExpectPieces(document, {"<types><schema targetNamespace=\"",
                          "<element name=\"AddUp\"> <complexType> <sequence><element minOccurs=\"1\" maxOccurs=\"1\" "
                          "name=\"Q9_arg1\" type=\"xsd:int\"/>\n",
                          "<element name=\"AddUpResponse\"> <complexType> <sequence>",
                          "\t\t<part name=\"Q9_ArgIn\" element=\"tns:AddUp\"/>\n",
                          "\t\t<part name=\"Q9_ArgOut\" element=\"tns:AddUpResponse\"/>\n",
                          "style=\"document\" />\n",
                          "<soap:address location=\"http://example.test:81/Q9SOAP/DOC\"/>"},
               "document style");
  EXPECT_EQ(Ask(Get("/Q9WSDLX")).status, 404) << "only the description's own URLs";
}

// A web service that only the group "Greeters" may call, where names and passwords are required.
class WebServerWithSoapUsers : public WebServerWithUsers {
 protected:
  void BeforeStart() override {
    WebServerWithUsers::BeforeStart();
    if (HasFatalFailure()) return;
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_TRUE(AppendProjectMethod(methodList, "Secret", 87, 0x02, {"$0:=\"kept\""}));
    const int16_t group = 1;
    // The new entry is the last 44 bytes of the list, and its group stands at byte 40 of it, so
    // the place is counted back from the end. Group 1 is the one the base fixture made for Ann.
    std::memcpy(&methodList[methodList.size() - 44 + 40], &group, 2);
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
    const std::vector<uint8_t> description = Description({{"OUT", "Q9_arg0", "$0", "2"}});
    ASSERT_TRUE(WriteStructureResource(TbFourCC("PrTo"), 87, description.data(), int32_t(description.size())));
  }
};

TEST_F(WebServerWithSoapUsers, CallsAServiceOnlyForItsGroupsUsers) {
  struct Case {
    const char* who;
    std::string field;
    int status;
    const char* piece;
  };
  // The refusals differ by their stage. Without a name or with a wrong password the request ends
  // before SOAP, with 401 or 403; a valid user outside the group gets as far as the method and is
  // told by a SOAP fault.
  const Case cases[] = {
      {"the group's user", Basic("Ann:ann's secret"), 200, "<Q9_arg0 xsi:type=\"xsd:string\">kept</Q9_arg0>"},
      {"a user outside the group", Basic("Administrator:admin words"), 500,
       "<faultstring>&lt;!--/Q9SOAP/Secret--&gt; : This user may not run the method.</faultstring>"},
      {"a wrong password", Basic("Ann:ann's guess"), 403, nullptr},
      {"no name", "", 401, nullptr},
  };
  for (const Case& c : cases) {
    const Reply r = Ask(SoapPost("/Q9SOAP/", "<Secret/>", false, c.field));
    EXPECT_EQ(r.status, c.status) << c.who << "\n" << r.head << r.body;
    if (c.piece) {
      EXPECT_NE(r.body.find(c.piece), std::string::npos) << c.who << "\n" << r.body;
    }
    if (c.status == 401) {
      EXPECT_EQ(WebPeer::Field(r.head, "WWW-Authenticate"), "Basic realm=\"Demo\"") << r.head;
      EXPECT_EQ(r.head.rfind("HTTP/1.1 401 Authorization Required.\r\n", 0), 0u) << r.head;
    }
    if (c.status == 403) {
      EXPECT_EQ(r.head.rfind("HTTP/1.1 403 Forbidden.\r\n", 0), 0u) << r.head;
      // The refusal has an empty body, so a wrong password gives the caller nothing to learn from.
      EXPECT_TRUE(r.body.empty()) << r.body;
    }
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << c.who;
  }
}

TEST_F(WebServer, TheDemosWebServiceAnswersACallAndIsDescribed) {
  // The demo as it is delivered, without changes to its structure: its one service is called and
  // then looked for in the description.
  const Reply call = Ask(SoapPost("/Q9SOAP/", "<m:Welcome xmlns:m=\"urn:demo\"><who>Ada</who></m:Welcome>"));
  ASSERT_EQ(call.status, 200) << call.head << call.body;
  EXPECT_NE(call.body.find("<ns1:WelcomeResponse xmlns:ns1=\"urn:demo\">\n\t<Q9_arg0 xsi:type=\"xsd:string\">Welcome, Ada!"
                           "</Q9_arg0>\n</ns1:WelcomeResponse>"),
            std::string::npos)
      << call.body;
  const Reply description = Ask(Get("/Q9WSDL"));
  ASSERT_EQ(description.status, 200) << description.head;
  EXPECT_NE(description.body.find("\t<message name=\"WelcomeRequest\">\n\t\t<part name=\"who\" type=\"xsd:string\"/>"),
            std::string::npos)
      << description.body;
  // The demo's other methods can be run from web pages. That does not make them web services, so
  // the description must not name them.
  for (const char* notService : {"Hello", "Greet", "SelectCustomers"})
    EXPECT_EQ(description.body.find(notService), std::string::npos) << notService << " is no web service";
}

// The commands of a method serving a web connection: a blob as the reply, the request's body read
// back, raw output with the method's own head (chunked or not), template tags expanded over a text
// of the method's, and the web folder's path.
class WebServerWithConnectionCommands : public WebServer {
 protected:
  static constexpr uint8_t kOfferedToWeb = 0x20;
  struct Method {
    const char* name;
    std::vector<std::string> lines;
  };
  void BeforeStart() override {
    // The cases post up to 40000 bytes; SetUp's 4096 would refuse them before a method ran.
    ASSERT_TRUE(WriteSetting(TbFourCC("rmax"), -1, 65536));
    std::vector<uint8_t> methodList = ReadStructureResource(TbFourCC("TPQ9"), 0);
    ASSERT_FALSE(methodList.empty());
    // The language's expression for a line end, put between the texts of a head that a method
    // writes itself.
    const std::string crlf = "#90(13)+#90(10)";
    // A method for each behaviour, its name telling the case. Several come in pairs that differ in
    // one argument, such as the tags kept and the tags expanded, so the test shows what this
    // argument changes.
    const Method methods[] = {
        {"BlobTyped", {"#604(vB)", "#554(\"<p>plain</p>\";vB;3)", "#654(vB;\"text/plain\")"}},
        {"BlobBySuffix", {"#604(vB)", "#554(\"by suffix\";vB;3)", "#654(vB;\"notes.txt\")"}},
        {"BlobEmpty", {"#604(vB)", "#654(vB;\"text/plain\")"}},
        {"BlobTagsKept", {"#604(vB)", "#554(\"<!--Q9VAR (2+3)-->\";vB;3)", "#654(vB;\"text/html\")"}},
        {"BlobTagsExpanded",
         {"#604(vB)", "#554(\"<!--Q9VAR (2+3)-->\";vB;3)", "#654(vB;\"text/html\";1=1)"}},
        {"BodyAsText", {"vT:=\"untouched\"", "#814(vT)", "#677(\"got \"+vT)"}},
        {"BodyLength", {"vT:=\"\"", "#814(vT)", "#677(#10(#16(vT)))"}},
        {"BodyAsBlob", {"#604(vB)", "#814(vB)", "#654(vB;\"application/octet-stream\")"}},
        {"RawPlain",
         {"#815(\"HTTP/1.1 201 Created\"+" + crlf + "+\"Content-Type: text/plain\"+" + crlf + "+" + crlf +
              "+\"first \")",
          "#815(\"second\")"}},
        {"RawChunked", {"#815(\"Content-Type: text/plain\"+" + crlf + "+" + crlf + "+\"A\";*)", "#815(\"BB\")"}},
        {"RawFromBlob",
         {"#604(vB)", "#554(\"Content-Length: 4\"+" + crlf + "+" + crlf + "+\"blob\";vB;3)", "#815(vB)"}},
        {"TagsToText", {"#816(\"sum <!--Q9VAR (2+3)-->\";vT)", "#677(vT+\" ok \"+#10(OK))"}},
        {"TagsToBlob",
         {"#604(vI)", "#554(\"x<!--Q9VAR (4*4)-->\";vI;3)", "#604(vB)", "#816(vI;vB)", "#654(vB;\"text/plain\")"}},
        {"RootFolder", {"#677(#715+\" ok \"+#10(OK))"}},
    };
    int16_t code = 80;
    // The numbers are given out in the order of the list, from 80 on. They stay clear of the
    // demo's own methods, so none of those is replaced.
    for (const Method& m : methods) ASSERT_TRUE(AppendProjectMethod(methodList, m.name, code++, kOfferedToWeb, m.lines));
    ASSERT_TRUE(WriteStructureResource(TbFourCC("TPQ9"), 0, methodList.data(), int32_t(methodList.size())));
  }
  std::string PostRequest(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n" +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }
};

TEST_F(WebServerWithConnectionCommands, AnswersWithTheBlobOrBodyEachMethodGives) {
  // The length is given because the text has a zero byte inside: 3 + 6 + 1 + 7 = 17. The literal
  // is split behind \x00, as the "a" that follows would otherwise be read as another hexadecimal
  // digit.
  const std::string binary("\x01\xff\x80 bytes\x00" "as sent", 17);
  const std::string large(40000, 'z');
  struct Case {
    const char* why;
    std::string request;
    const char* type;  // null: not compared
    std::string body;
  };
  // An empty type takes part in no comparison when it is null; the body is compared in each case,
  // byte for byte. 40000 posted bytes come out as 32000, the most a text holds, while a blob takes
  // the whole body unchanged.
  const Case cases[] = {
      {"a blob with its type", Get("/Q9ACTION/BlobTyped"), "text/plain", "<p>plain</p>"},
      {"a type given as a file name", Get("/Q9ACTION/BlobBySuffix"), "text/plain", "by suffix"},
      {"an empty blob", Get("/Q9ACTION/BlobEmpty"), "text/plain", ""},
      {"a blob's tags without the flag", Get("/Q9ACTION/BlobTagsKept"), "text/html", "<!--Q9VAR (2+3)-->"},
      {"a blob's tags with the flag", Get("/Q9ACTION/BlobTagsExpanded"), nullptr, "5"},
      {"no body leaves the variable", Get("/Q9ACTION/BodyAsText"), nullptr, "got untouched"},
      {"a body into a text", PostRequest("/Q9ACTION/BodyAsText", "posted words"), nullptr, "got posted words"},
      {"a long body cut to a text's size", PostRequest("/Q9ACTION/BodyLength", large), nullptr, "32000"},
      {"a body into a blob, byte for byte", PostRequest("/Q9ACTION/BodyAsBlob", binary), "application/octet-stream",
       binary},
      {"tags expanded into a text", Get("/Q9ACTION/TagsToText"), nullptr, "sum 5 ok 1"},
      {"tags of a blob into a blob", Get("/Q9ACTION/TagsToBlob"), "text/plain", "x16"},
      {"a raw reply of known length from a blob", Get("/Q9ACTION/RawFromBlob"), nullptr, "blob"},
  };
  for (const Case& c : cases) {
    const Reply reply = Ask(c.request);
    EXPECT_EQ(reply.status, 200) << c.why << "\n" << reply.head;
    EXPECT_EQ(reply.body, c.body) << c.why;
    if (c.type) EXPECT_EQ(WebPeer::Field(reply.head, "Content-Type"), c.type) << c.why << "\n" << reply.head;
  }
}

TEST_F(WebServerWithConnectionCommands, SendsRawOutputWithTheMethodsHead) {
  struct Case {
    const char* why;
    std::string request;
    const char* reply;  // all the bytes up to the close, the date field taken out
  };
  const Case cases[] = {
      {"a head of its own, then the pieces until the close", Get("/Q9ACTION/RawPlain"), "HTTP/1.1 201 Created\r\n"},
      {"the head once, each piece one chunk", Get("/Q9ACTION/RawChunked"), "HTTP/1.1 200 OK\r\n"},
      {"chunks collected for an older client", "GET /Q9ACTION/RawChunked HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n",
       "HTTP/1.0 200 OK\r\n"},
  };
  // The expected bodies, in the order of the cases. The second shows each piece as a chunk with
  // its size before it and the closing chunk of size 0; the third is the same method asked by
  // HTTP/1.0, which knows no chunks.
  const char* bodies[] = {"first second", "1\r\nA\r\n2\r\nBB\r\n0\r\n\r\n", "ABB"};
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    WebPeer peer(webPort);
    ASSERT_TRUE(peer.Send(c.request));
    // Read to the close and split here by hand: Read would go by a Content-Length and could not
    // show the chunks as they were sent.
    const std::string all = peer.ReadToClose();
    const size_t end = all.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos) << c.why << "\n" << all;
    const std::string head = all.substr(0, end + 4);
    EXPECT_EQ(head.rfind(c.reply, 0), 0u) << c.why << "\n" << head;
    EXPECT_EQ(all.substr(end + 4), bodies[n]) << c.why << "\n" << head;
    EXPECT_EQ(WebPeer::Field(head, "Content-Type"), "text/plain") << c.why << "\n" << head;
    // Only the second reply may be marked as chunked. The third is collected first, so its length,
    // 3, is known and must be sent.
    const bool chunked = n == 1;
    EXPECT_EQ(WebPeer::Field(head, "Transfer-Encoding"), chunked ? "chunked" : "") << c.why << "\n" << head;
    if (n == 2) EXPECT_EQ(WebPeer::Field(head, "Content-Length"), "3") << c.why << "\n" << head;
  }
}

TEST_F(WebServerWithConnectionCommands, TellsTheWebFolderEndingWithTheSeparator) {
  const Reply reply = Ask(Get("/Q9ACTION/RootFolder"));
  // The test's folder may be reached through a link, and the server tells the resolved path, so
  // the expected one is resolved as well.
  EXPECT_EQ(reply.body, std::filesystem::canonical(webFolder).string() + "/ ok 1");
}

// A root setting of "/" serves the database's own folder, and the path says so.
class WebServerRootedInTheDatabaseFolder : public WebServerWithConnectionCommands {
 protected:
  void BeforeStart() override {
    WebServerWithConnectionCommands::BeforeStart();
    if (HasFatalFailure()) return;
    // The path is stored with its length in front: one character, "/".
    const unsigned char root[] = {1, '/'};
    ASSERT_TRUE(WriteStructureResource(TbFourCC("path"), -1, root, sizeof root));
  }
};

TEST_F(WebServerRootedInTheDatabaseFolder, TellsTheDatabaseFolder) {
  const Reply reply = Ask(Get("/Q9ACTION/RootFolder"));
  // Compared with the database's folder and not the web folder, so the root setting has changed
  // both the place served and the path the command tells.
  EXPECT_EQ(reply.body, std::filesystem::canonical(folder.Path() + "/q9/Demo").string() + "/ ok 1");
}

// "Customers Input" with a chart area beside the name: its variable holds the chart the built-in
// chart component made for the area, and the page shows the chart's picture, which the context
// answers as an image.
class WebServerWithChart : public WebServerWithMenuBar {
 protected:
  void BeforeStart() override {
    WebServerWithMenuBar::BeforeStart();
    if (HasFatalFailure()) return;
    FormBytes f;
    f.Head(1);
    f.Field(30, 100, 50, 300, 1, 2);
    // The area's variable and the name of the component that fills it. The method of the item
    // makes no chart itself, so what the page shows comes from the component.
    f.Active(kActiveGraph, 60, 10, 160, 210, "vChart", "%Q9 Chart");
    f.End();
    ASSERT_TRUE(WriteCustomersInput(f));
  }
};

TEST_F(WebServerWithChart, ShowsAChartAreaAsItsChartsPicture) {
  const std::string context = ContextOf(Ask(Get("/")));
  ASSERT_FALSE(context.empty());
  const Reply page = Ask(Get(Marked("/Q9menu/1-1-6", context, 0)));
  ASSERT_EQ(page.status, 200) << page.head;
  const std::string tag = "<IMG Src=\"/Q9img/Q9Var.vChart/";
  const size_t at = page.body.find(tag);
  ASSERT_NE(at, std::string::npos) << page.body;
  // The address is taken from the page, as its last number belongs to this chart and is not known
  // beforehand; 10 characters lead from the tag's start to behind the quote.
  const std::string path = page.body.substr(at + 10, page.body.find('"', at + 10) - at - 10);
  EXPECT_EQ(path.find("/Q9img/Q9Var.vChart/0"), std::string::npos) << "a chart's serial is not 0: " << path;
  const Reply picture = Ask(Get(path));
  ASSERT_EQ(picture.status, 200) << path << "\n" << picture.head;
  EXPECT_EQ(WebPeer::Field(picture.head, "Content-Type"), "image/jpeg");
  EXPECT_EQ(picture.body.substr(0, 2), "\xFF\xD8") << "a JPEG";
}

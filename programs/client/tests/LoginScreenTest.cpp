// Q9Client logging in through its password forms on a desktop (Xvfb, the SDL2 screen) against a
// real Q9Server whose Designer has a password. Real X keys are typed as fast as a user types: a
// wrong password is refused and asked again, the keys typed meanwhile are kept, and the right one
// opens the client's frame; a user picked from the list by its first letters logs in with its own
// password.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/network/PasswordScrambler.h"
#include "app/shell/UsersAndGroups.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "tests/DemoOnItsOwnPort.h"
#include "tests/DesktopScripts.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

constexpr char kDesignerPassword[] = "open sesame";
constexpr char kAnnPassword[] = "ann's secret";
constexpr size_t kDialogKindAt = 7;  // in the structure's header: 0 the list form, else the typed name

UserRecord User(const char* name, const char* password) {
  UserRecord u;
  SetRecordName(u.name, sizeof u.name, name);
  SetRecordName(u.password, sizeof u.password, ScrambledText(password));
  return u;
}

// The demo's users: the Designer and Ann with passwords, kept the way an older structure kept them
// (the server turns them into hashes when it opens it); the login form the one asked.
void GiveTheDesignerAPassword(const std::string& structure, bool listForm) {
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec(structure.c_str(), &spec);
  const int16_t ref = OpenPseudoResFile(&spec, false);
  ASSERT_NE(ref, 0);
  UsePseudoResFile(ref);
  UserList designer;
  designer.users = {User("Designer", kDesignerPassword), User("Administrator", ""), User("Ann", kAnnPassword)};
  designer.users[1].password[0] = 0;
  TbHandle header = GetPseudoResource(TbFourCC("PRQ9"), 0, true);
  ASSERT_TRUE(header && TbGetHandleSize(header) > int32_t(kDialogKindAt));
  (*header)[kDialogKindAt] = listForm ? 0 : 1;
  ASSERT_TRUE(ChangedPseudoResource(header));
  std::vector<uint8_t> stream;
  WriteUsersAndGroupsStream(designer, false, false, stream);
  CombineWithUsersKey(stream.data(), stream.size());
  ASSERT_TRUE(WriteNewPseudoResource(stream.data(), int32_t(stream.size()), TbFourCC("PAQ9"), 0, 0));
  ClosePseudoResFile(ref, true);
}

// The client as a co-process on the SDL screen, its lines on fd 3; shown WHAT waits until the
// window's dump holds the form's texts, within a bound: some dark pixels, not a window's worth of
// them (a form whose window was never painted shows black).
constexpr const char* kScriptHead = R"script(set -u
client=$1 out=$2 address=$3 log=lines
export Q9_DISPLAY=sdl Q9_WINDOWS_FOLDER="$out/config"
coproc CLIENT { exec "$client" "$address" 2>"$out/stderr"; }
exec 3<&"${CLIENT[0]}"
pid=$CLIENT_PID
shown() {
  local n
  for n in $(seq 200); do
    xwd -id "$id" -silent > "$out/$1.xwd"
    python3 - "$out/$1.xwd" <<'EOF' && return 0
import struct, sys
d = open(sys.argv[1], 'rb').read()
f = struct.unpack('>25I', d[:100])
start = f[0] + f[19] * 12
w, h, line = f[4], f[5], f[12]
dark = 0
for y in range(0, h, 2):
    row = d[start + y * line: start + y * line + w * 4]
    for x in range(0, len(row) - 3, 8):
        if row[x] + row[x + 1] + row[x + 2] < 3 * 128:
            dark += 1
sys.exit(0 if 40 < dark < 5000 else 1)
EOF
    sleep 0.1
  done
  echo "(the $1 form was not shown)" >> "$out/$log"
  exit 1
}
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
)script";

constexpr const char* kScriptTail = R"script(until_line "ready"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/status"
)script";

// Typed without waiting for the answers: the wrong password, then the right one while the server
// still slows its refusal.
constexpr const char* kTypedNameKeys = R"script(shown login
xdotool type --delay 40 "Designer"
xdotool key --delay 40 Tab
xdotool type --delay 40 "wrong"
xdotool key --delay 40 Return BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 "open sesame"
xdotool key --delay 40 Return
)script";

// "An" picks Ann in the list (after the Administrator); Tab goes on to the password.
constexpr const char* kListKeys = R"script(shown list
xdotool type --delay 40 "An"
xdotool key --delay 40 Tab
xdotool type --delay 40 "ann's secret"
xdotool key --delay 40 Return
)script";

struct LoginRun {
  std::string lines, stderrText, status, server;
  int exitCode = -1;
};

LoginRun RunLogin(bool listForm, const char* keys) {
  LoginRun run;
  TempFolder folder;
  const std::string structure = folder / "q9/Demo/Demo.Q9B";
  const uint16_t port = MakeDemoOnItsOwnPort(folder.Path());
  EXPECT_NE(port, 0) << "the first run made the demo database";
  GiveTheDesignerAPassword(structure, listForm);
  const std::string address = "127.0.0.1," + std::to_string(port);
  ServerRun server(folder.Path(), {structure});
  EXPECT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
  TempFolder out;
  std::filesystem::create_directories(out / "config");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=100,50,900,650\n";
  std::ofstream(out / "login.sh") << kScriptHead << kDesktopScriptFunctions << keys << kScriptTail;
  // A program folder of its own: one copy runs per folder, and the other desktop tests may run beside.
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  const std::string command = "Q9_APPLICATION_FOLDER='" + (out / "program") + "' XDG_DATA_HOME='" + folder.Path() +
                              "' timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" + (out / "login.sh") +
                              "' '" + Q9_CLIENT_PROGRAM + "' '" + out.Path() + "' '" + address + "' 2>'" +
                              (out / "xvfb-stderr") + "'";
  run.exitCode = std::system(command.c_str());
  run.lines = ReadText(out / "lines");
  run.stderrText = ReadText(out / "stderr") + ReadText(out / "xvfb-stderr");
  run.status = ReadText(out / "status");
  run.server = server.Stop(SIGTERM).out;
  return run;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

bool Prerequisites() {
  return OnPath("xvfb-run") && OnPath("xdotool") && OnPath("xwd") && OnPath("python3");
}

TEST(LoginScreen, AWrongPasswordIsAskedAgainAndTheRightOneTypedAheadOpensTheFrame) {
  if (!Prerequisites()) GTEST_SKIP() << "xvfb-run, xdotool, xwd or python3 is missing (scripts/install-deps)";
  const LoginRun run = RunLogin(false, kTypedNameKeys);
  ASSERT_EQ(run.exitCode, 0) << run.lines << run.stderrText << run.server;
  EXPECT_NE(run.lines.find("Q9Client: connected to"), std::string::npos) << run.lines;
  EXPECT_NE(run.lines.find("form Customers Input shown at"), std::string::npos) << "the frame shows the start form\n"
                                                                              << run.lines;
  EXPECT_EQ(Count(run.server, "refused for user \"Designer\""), 1u) << "the wrong password alone\n" << run.server;
  EXPECT_EQ(run.status, "0\n") << run.lines << run.stderrText;
}

TEST(LoginScreen, AUserPickedFromTheListByItsFirstLettersLogsInWithItsPassword) {
  if (!Prerequisites()) GTEST_SKIP() << "xvfb-run, xdotool, xwd or python3 is missing (scripts/install-deps)";
  const LoginRun run = RunLogin(true, kListKeys);
  ASSERT_EQ(run.exitCode, 0) << run.lines << run.stderrText << run.server;
  EXPECT_NE(run.lines.find("Q9Client: connected to"), std::string::npos) << run.lines;
  EXPECT_EQ(run.server.find("refused"), std::string::npos) << "Ann's password was Ann's\n" << run.server;
  EXPECT_EQ(run.status, "0\n") << run.lines << run.stderrText;
}

}  // namespace

// Q9Server --choose on a desktop (Xvfb, the SDL2 screen): the open-database dialog lists the recent
// databases; a path typed that names no file is refused with the reason and the dialog stays; the
// Down arrow takes the recent demo, Return opens it and the server serves it. A second run types
// the path of a new database and its New Database button creates it (its data file's save
// dialog accepted as offered); a third clears the folder option's check box first, so that the new
// database lies where its path says; a fourth types nothing and names the new database in the save
// dialog New Database shows. Without a desktop the dialog
// cannot be shown and nothing opens.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/DemoOnItsOwnPort.h"
#include "tests/DesktopScripts.h"
#include "tests/ProgramRun.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"

namespace {

constexpr const char* kHead = R"script(set -u
program=$1 out=$2 new=$3 plain=$4 named=$5
export Q9_DISPLAY=sdl
)script";

// The dialog lies at (32, 150) of the screen: its recent list at 38, 22 to 180, 500, its status line
// at 248, 20 to 270, 500, its New Database button at 290, 250 to 310, 400. Each step waits for what it
// needs drawn: the recent list, then the reason of the refusal.
constexpr const char* kSteps = R"script(
log=first
coproc SERVER { exec "$program" --choose 2>"$out/stderr"; }
exec 3<&"${SERVER[0]}"
pid=$SERVER_PID
until_line "chosen in the open-database dialog"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
drawn shown 54 188 532 330
xdotool type --delay 60 "/no/such/None.Q9B"
xdotool key Return
drawn refused 54 400 532 418
xdotool key Down Return
until_line "serving on port"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/first-status"

log=second
coproc SERVER { exec "$program" --choose 2>"$out/stderr2"; }
exec 3<&"${SERVER[0]}"
pid=$SERVER_PID
until_line "chosen in the open-database dialog"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
drawn second-shown 54 188 532 330
xdotool type --delay 60 "$new"
settled typed "$out/second-shown.xwd"
xdotool mousemove --window "$id" 357 450 click 1
# The new data file's save dialog follows; Return takes the file it offers, unsegmented.
settled save "$out/typed.xwd"
xdotool key Return
until_line "database created"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/second-status"

# The folder option's check box (at 322, 20 to 340, 500) cleared: the next new database lies
# directly where its path says, and the installation keeps the choice.
log=third
coproc SERVER { exec "$program" --choose 2>"$out/stderr3"; }
exec 3<&"${SERVER[0]}"
pid=$SERVER_PID
until_line "chosen in the open-database dialog"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
drawn third-shown 54 188 532 330
xdotool mousemove --window "$id" 60 481 click 1
settled unchecked "$out/third-shown.xwd"
xdotool type --delay 60 "$plain"
settled third-typed "$out/unchecked.xwd"
xdotool mousemove --window "$id" 357 450 click 1
settled third-save "$out/third-typed.xwd"
xdotool key Return
until_line "database created"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/third-status"

# Nothing typed: New Database asks for the new database's name in a save dialog, where the name it
# proposes is erased and the path typed whole; the data file's save dialog follows as before.
log=fourth
coproc SERVER { exec "$program" --choose 2>"$out/stderr4"; }
exec 3<&"${SERVER[0]}"
pid=$SERVER_PID
until_line "chosen in the open-database dialog"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Server$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
drawn fourth-shown 54 188 532 330
xdotool mousemove --window "$id" 357 450 click 1
settled named "$out/fourth-shown.xwd"
xdotool key --delay 40 End
for n in $(seq 20); do xdotool key --delay 20 BackSpace; done
xdotool type --delay 40 "$named"
settled named-typed "$out/named.xwd"
xdotool key Return
settled fourth-save "$out/named-typed.xwd"
xdotool key Return
until_line "database created"
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/fourth-status"
)script";

TEST(OpenDatabaseScreen, TheDialogRefusesAMissingFileOpensARecentDatabaseAndCreatesANewOne) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd", "python3"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder folder;
  ASSERT_NE(MakeDemoOnItsOwnPort(folder.Path()), 0) << "the demo is made and becomes a recent database";
  TempFolder out;
  const std::string created = folder / "New.Q9B";
  const std::string plain = folder / "Plain.Q9B";
  const std::string named = folder / "Named.Q9B";
  std::ofstream(out / "choose.sh") << kHead << kDesktopScriptFunctions << kSteps;
  const std::string command = "XDG_DATA_HOME='" + folder.Path() + "' timeout 150 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" +
                              (out / "choose.sh") + "' '" + Q9_SERVER_PROGRAM + "' '" + out.Path() + "' '" + created + "' '" +
                              plain + "' '" + named + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string first = ReadText(out / "first"), second = ReadText(out / "second");
  const std::string third = ReadText(out / "third"), fourth = ReadText(out / "fourth");
  ASSERT_EQ(status, 0) << first << second << third << fourth << ReadText(out / "stderr") << ReadText(out / "stderr2")
                       << ReadText(out / "stderr3") << ReadText(out / "stderr4") << ReadText(out / "xvfb-stderr");
  XwdImage shown, refused;
  ASSERT_TRUE(ReadXwd(out / "shown.xwd", &shown));
  ASSERT_TRUE(ReadXwd(out / "refused.xwd", &refused));
  EXPECT_GT(DarkPixels(shown, 54, 188, 532, 330), 50) << "the recent list shows the demo";
  EXPECT_EQ(DarkPixels(shown, 54, 400, 532, 418), 0) << "no reason before a choice";
  EXPECT_GT(DarkPixels(refused, 54, 400, 532, 418), 50) << "the reason a missing file is refused";
  EXPECT_NE(first.find("database opened: " + (folder / "q9/Demo/Demo.Q9B")), std::string::npos) << first;
  EXPECT_EQ(ReadText(out / "first-status"), "0\n") << first << ReadText(out / "stderr");
  // A new database goes into a folder of its own unless the installation's option says otherwise.
  EXPECT_NE(second.find("database created: " + (folder / "New/New.Q9B")), std::string::npos)
      << second << ReadText(out / "stderr2");
  EXPECT_TRUE(std::filesystem::exists(folder / "New/New.Q9D")) << "its data file beside it";
  EXPECT_NE(third.find("database created: " + plain), std::string::npos) << "the folder option cleared: " << third
                                                                        << ReadText(out / "stderr3");
  EXPECT_TRUE(std::filesystem::exists(folder / "Plain.Q9D")) << "its data file beside it";
  // The folder option stays cleared, as the third run left it.
  EXPECT_NE(fourth.find("database created: " + named), std::string::npos)
      << "named in the save dialog: " << fourth << ReadText(out / "stderr4");
  EXPECT_TRUE(std::filesystem::exists(folder / "Named.Q9D")) << "its data file beside it";
  // The new database serves on the default port, which a test beside this one may hold: then it
  // stops by itself with status 3 rather than at the signal.
  for (const auto& [status, err] : {std::pair{"second-status", "stderr2"}, std::pair{"third-status", "stderr3"},
                                    std::pair{"fourth-status", "stderr4"}}) {
    const std::string text = ReadText(out / status);
    EXPECT_TRUE(text == "0\n" || (text != "" && ReadText(out / err).find("cannot be served") != std::string::npos))
        << status << ": " << text << ReadText(out / err);
  }
}

TEST(OpenDatabaseScreen, WithoutADesktopTheDialogCannotChooseAndNothingOpens) {
  TempFolder folder;
  ServerRun server(folder.Path(), {"--choose"});
  const ServerOutcome run = server.Wait();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("The open-database dialog needs a desktop"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("serving"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(folder / "q9/Demo")) << "no demo database instead";
}

}  // namespace

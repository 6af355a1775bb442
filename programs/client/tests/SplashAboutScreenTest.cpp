// Q9Client's splash and about picture on a desktop (Xvfb display :80, the SDL2 screen). The splash is
// a shaped window of its own in the middle of the screen while the client connects (to a server that
// accepts and stays silent), and goes when the connection fails and the connection dialog comes. The
// about picture comes from the Help menu's last item chosen with real clicks over the demo's input
// form, and goes at a click in it; the input form's zoom box zooms it and back.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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

const int kDisplay = FreeXDisplay();
const uint16_t kSilentPort = FreeLoopbackPort();
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

constexpr const char* kScriptHead = R"script(set -u
client=$1 out=$2 address=$3
export Q9_DISPLAY=sdl Q9_WINDOWS_FOLDER="$out/config"
coproc CLIENT { exec "$client" "$address" 2>"$out/stderr"; }
exec 3<&"${CLIENT[0]}"
pid=$CLIENT_PID
)script";

// What the scripts look up in the dumps (xwd files of the root or of the client's window):
//   blue FILE X Y: the pixel there is blue rather than red (the splash's picture);
//   shape WINDOW X Y...: for each point, 1 when it lies inside the window's shape (the X shape
//   extension's bounding rectangles), else 0;
//   title FILE: the middle of the band's last title, the Help menu's;
//   picture BEFORE FILE: a point of the about picture, below its dark blue band (what is that blue
//   in the dump before it came is left out);
//   item BEFORE PULLED X: the lowest line of text that the pulled menu under X changed, its last item;
//   border FILE X Y: the first dark pixel's x right of the point, the input form's right border;
//   column FILE X TOP BOTTOM: how many pixels of that column are dark.
constexpr const char* kFinder = R"script(import struct, sys
def read(path):
    d = open(path, 'rb').read()
    f = struct.unpack('>25I', d[:100])
    start, w, h, line, lsb = f[0] + f[19] * 12, f[4], f[5], f[12], f[7] == 0
    def px(x, y):
        p = start + y * line + x * 4
        if p + 4 > len(d): return (255, 255, 255)
        return (d[p + 2], d[p + 1], d[p]) if lsb else (d[p + 1], d[p + 2], d[p + 3])
    return w, h, px
def dark(c): return sum(c) < 3 * 100
def runs(values, gap):
    out, first, last = [], None, None
    for v in values:
        if last is not None and v - last > gap:
            out.append((first, last)); first = None
        if first is None: first = v
        last = v
    if first is not None: out.append((first, last))
    return out
if sys.argv[1] == 'shape':
    import ctypes
    class Rect(ctypes.Structure):
        _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short), ('w', ctypes.c_ushort), ('h', ctypes.c_ushort)]
    x11, ext = ctypes.CDLL('libX11.so.6'), ctypes.CDLL('libXext.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    ext.XShapeGetRectangles.restype = ctypes.POINTER(Rect)
    ext.XShapeGetRectangles.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    display = x11.XOpenDisplay(None)
    count, order = ctypes.c_int(), ctypes.c_int()
    rects = ext.XShapeGetRectangles(display, int(sys.argv[2], 16), 0, ctypes.byref(count), ctypes.byref(order))
    points = [(int(sys.argv[i]), int(sys.argv[i + 1])) for i in range(3, len(sys.argv), 2)]
    inside = lambda px, py: any(rects[i].x <= px < rects[i].x + rects[i].w and rects[i].y <= py < rects[i].y + rects[i].h for i in range(count.value))
    print(' '.join('1' if inside(px, py) else '0' for px, py in points))
elif sys.argv[1] == 'blue':
    w, h, px = read(sys.argv[2])
    r, g, b = px(int(sys.argv[3]), int(sys.argv[4]))
    sys.exit(0 if b > r + 30 else 1)
elif sys.argv[1] == 'picture':
    _, _, before = read(sys.argv[2])
    w, h, px = read(sys.argv[3])
    blue = lambda c: c[0] < 60 and c[1] < 90 and 60 < c[2] < 120
    band = [(x, y) for y in range(0, h, 4) for x in range(0, w, 4) if blue(px(x, y)) and not blue(before(x, y))]
    xs, ys = [p[0] for p in band], [p[1] for p in band]
    print((min(xs) + max(xs)) // 2, max(ys) + 40)
elif sys.argv[1] == 'border':
    w, h, px = read(sys.argv[2])
    x, y = int(sys.argv[3]), int(sys.argv[4])
    while x < w and not dark(px(x, y)): x += 1
    print(x)
elif sys.argv[1] == 'column':
    w, h, px = read(sys.argv[2])
    x = int(sys.argv[3])
    print(sum(1 for y in range(int(sys.argv[4]), int(sys.argv[5])) if dark(px(x, y))))
elif sys.argv[1] == 'title':
    w, h, px = read(sys.argv[2])
    a, b = runs([x for x in range(w) if any(dark(px(x, y)) for y in range(3, 17))], 8)[-1]
    print((a + b) // 2, 10)
else:
    w, h, before = read(sys.argv[2])
    _, _, pulled = read(sys.argv[3])
    x0 = int(sys.argv[4])
    xs = range(max(0, x0 - 5), min(w, x0 + 100))  # inside the menu, its side borders left out
    rows = [y for y in range(22, min(h, 400)) if any(dark(pulled(x, y)) and pulled(x, y) != before(x, y) for x in xs)]
    t, b = [r for r in runs(rows, 2) if r[1] - r[0] >= 5][-1]  # a line of text, not a rule
    print(x0 + 20, (t + b) // 2)
)script";

// The splash found by its place in the middle of the 1280 x 1024 screen, dumped once its middle shows the picture; then the silent server
// lets go, the opening fails and the splash window must go before the connection dialog.
constexpr const char* kSplashScript = R"script(log=lines
until_line "the splash is shown"
splash=
for n in $(seq 100); do
  splash=$(xwininfo -root -tree | awk '/ 400x400\+440\+312 /{print $1; exit}')
  [ -n "$splash" ] && break
  sleep 0.1
done
[ -n "$splash" ] || { echo "(no splash window)" >> "$out/$log"; exit 1; }
for n in $(seq 100); do
  xwd -id "$splash" -silent > "$out/splash.xwd"
  python3 "$out/find.py" blue "$out/splash.xwd" 30 200 && break
  sleep 0.1
done
python3 "$out/find.py" shape "$splash" 2 2 397 397 60 2 200 200 > "$out/shape"
touch "$out/release"
for n in $(seq 200); do
  xwininfo -id "$splash" > /dev/null 2>&1 || break
  sleep 0.1
done
xwininfo -id "$splash" > /dev/null 2>&1 && echo "(the splash stayed)" >> "$out/$log"
kill -TERM "$pid"
for n in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
kill -KILL "$pid" 2> /dev/null
while IFS= read -r -t 5 line <&3; do echo "$line" >> "$out/$log"; done
echo done > "$out/status"
)script";

// Then the input form's zoom box, at the right of its title bar (the form's content is at x y, its
// title bar above it): zoomed, the form's right border leaves its place; zoomed back, it returns.
constexpr const char* kAboutScript = R"script(log=lines
until_line "ready"
place=$(sed -n 's/.*form Customers Input shown at \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$out/lines")
set -- $place
fy=$2
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
settled before
set -- $(python3 "$out/find.py" title "$out/before.xwd")
hx=$1 hy=$2
xdotool mousemove --window "$id" "$hx" "$hy" click 1
settled pulled "$out/before.xwd"
set -- $(python3 "$out/find.py" item "$out/before.xwd" "$out/pulled.xwd" "$hx")
xdotool mousemove --window "$id" "$1" "$2" click 1
settled about "$out/pulled.xwd"
set -- $(python3 "$out/find.py" picture "$out/before.xwd" "$out/about.xwd")
xdotool mousemove --window "$id" "$1" "$2" click 1
settled closed "$out/about.xwd"
border=$(python3 "$out/find.py" border "$out/closed.xwd" 320 200)
echo "$border" > "$out/border"
xdotool mousemove --window "$id" $((border - 12)) $((fy - 10)) click 1
settled zoomed "$out/closed.xwd"
wide=$(python3 "$out/find.py" border "$out/zoomed.xwd" 320 200)
echo "$wide" >> "$out/border"
xdotool mousemove --window "$id" $((wide - 12)) $((fy - 10)) click 1
settled unzoomed "$out/zoomed.xwd"
for f in closed zoomed unzoomed; do python3 "$out/find.py" column "$out/$f.xwd" "$border" $((fy + 20)) $((fy + 200)) >> "$out/columns"; done
kill -TERM "$pid"
while IFS= read -r -t 20 line <&3; do echo "$line" >> "$out/$log"; done
wait "$pid"
echo $? > "$out/status"
)script";

int RunScript(const TempFolder& data, const TempFolder& out, const char* script, const std::string& address) {
  std::filesystem::create_directories(out / "config");
  std::ofstream(out / "config/win.ini") << "[Q9_Station]\nMDI=0,0," << kScreenWidth << "," << kScreenHeight << "\n";
  std::ofstream(out / "find.py") << kFinder;
  std::ofstream(out / "client.sh") << kScriptHead << kDesktopScriptFunctions << script;
  const std::filesystem::path built = std::filesystem::path(Q9_CLIENT_PROGRAM).parent_path() / "Q9 Extensions";
  std::filesystem::create_directories(out / "program");
  std::filesystem::copy(built, out / "program/Q9 Extensions", std::filesystem::copy_options::recursive);
  const std::string command = "Q9_APPLICATION_FOLDER='" + (out / "program") + "' XDG_DATA_HOME='" + data.Path() +
                              "' timeout 120 xvfb-run -n " + std::to_string(kDisplay) + " -s '-screen 0 " +
                              std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24' bash '" +
                              (out / "client.sh") + "' '" + Q9_CLIENT_PROGRAM + "' '" + out.Path() + "' '" + address +
                              "' 2>'" + (out / "xvfb-stderr") + "'";
  return std::system(command.c_str());
}

// A server that takes the connection and answers nothing until the release file appears.
class SilentServer {
 public:
  explicit SilentServer(const std::filesystem::path& release) {
    fListener = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(fListener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kSilentPort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    fListening = bind(fListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fListener, 4) == 0;
    if (!fListening) return;
    fChild = fork();
    if (fChild != 0) return;
    const int taken = accept(fListener, nullptr, nullptr);
    for (int i = 0; i < 1200 && !std::filesystem::exists(release); ++i) usleep(100000);
    close(taken);
    close(fListener);
    _exit(0);
  }
  ~SilentServer() {
    if (fChild > 0) {
      kill(fChild, SIGKILL);
      waitpid(fChild, nullptr, 0);
    }
    if (fListener >= 0) close(fListener);
  }
  bool Listening() const { return fListening && fChild > 0; }

 private:
  int fListener = -1;
  pid_t fChild = -1;
  bool fListening = false;
};

bool BlueRatherThanRed(uint32_t p) { return (p & 0xFF) > ((p >> 16) & 0xFF) + 30; }

void SaveShot(const XwdImage& image, const char* name) {
  const std::filesystem::path shots = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "screenshots";
  std::filesystem::create_directories(shots);
  WritePng(image, shots / name);
}

// The about picture's dark blue band.
int32_t BandPixels(const XwdImage& image) {
  int32_t n = 0;
  for (uint32_t p : image.pixels) {
    const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
    n += r < 60 && g < 90 && b > 60 && b < 120;
  }
  return n;
}

TEST(SplashAboutScreen, TheSplashShowsWhileTheClientConnectsTheAboutPictureComesFromTheHelpMenuAndTheFormZooms) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd", "xwininfo", "python3"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  {
    SCOPED_TRACE("the splash");
    TempFolder data, out;
    SilentServer silent(out / "release");
    ASSERT_TRUE(silent.Listening()) << "port " << kSilentPort;
    RunScript(data, out, kSplashScript, "127.0.0.1," + std::to_string(kSilentPort));
    const std::string lines = ReadText(out / "lines");
    ASSERT_EQ(ReadText(out / "status"), "done\n") << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
    EXPECT_EQ(lines.find("(the splash stayed)"), std::string::npos) << lines;
    XwdImage shown;
    ASSERT_TRUE(ReadXwd(out / "splash.xwd", &shown)) << lines << ReadText(out / "stderr");
    SaveShot(shown, "splash.png");
    ASSERT_EQ(shown.width, 400u);
    ASSERT_EQ(shown.height, 400u);
    EXPECT_TRUE(BlueRatherThanRed(shown.At(30, 200))) << std::hex << shown.At(30, 200);
    EXPECT_LT(std::count(shown.pixels.begin(), shown.pixels.end(), 0xFFFFFFu), 40000)
        << "the picture's white letters, not an unpainted window";
    EXPECT_EQ(ReadText(out / "shape"), "0 0 1 1\n") << "the rounded corners are cut away, the edge and middle kept";
  }
  {
    SCOPED_TRACE("the about picture");
    TempFolder data, out;
    const uint16_t port = MakeDemoOnItsOwnPort(data.Path());
    ASSERT_NE(port, 0);
    ServerRun server(data.Path(), {data / "q9/Demo/Demo.Q9B"});
    ASSERT_TRUE(server.WaitForOutput("serving on port " + std::to_string(port)));
    const int status = RunScript(data, out, kAboutScript, "127.0.0.1," + std::to_string(port));
    const std::string lines = ReadText(out / "lines");
    ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
    XwdImage before, about, closed;
    ASSERT_TRUE(ReadXwd(out / "before.xwd", &before));
    ASSERT_TRUE(ReadXwd(out / "about.xwd", &about));
    ASSERT_TRUE(ReadXwd(out / "closed.xwd", &closed));
    SaveShot(about, "about.png");
    EXPECT_GT(BandPixels(about), BandPixels(before) + 12000) << "the about picture's band, 360 x 70 less its title";
    EXPECT_EQ(BandPixels(closed), BandPixels(before)) << "gone at the click";
    XwdImage zoomed;
    ASSERT_TRUE(ReadXwd(out / "zoomed.xwd", &zoomed));
    SaveShot(zoomed, "input-form-zoomed.png");
    EXPECT_EQ(ReadText(out / "columns"), "180\n0\n180\n")
        << "the form's right border (at x before, zoomed) " << ReadText(out / "border") << " before, zoomed and back";
    EXPECT_EQ(ReadText(out / "status"), "0\n") << lines << ReadText(out / "stderr");
    server.Stop(SIGTERM);
  }
}

}  // namespace

// MethodEditorBench: a method of 10,000 lines (nested blocks, assignments, comments) opened in the method
// editor's view in a window of the headless screen, as the editor window holds it: the time to load and
// draw it, a page scrolled and drawn, and a keystroke typed at the end of a line in the middle of the
// method, from the key's event through the edit to the whole view drawn again (more than the band of the
// line a keystroke redraws), beside the budget of one frame (16 ms).
// Medians of 200 of each (of 5 opens), in milliseconds; with the longest keystroke.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "design/methods/CParser.h"
#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodsHooks.h"
#include "language/callback/CallBackHooks.h"
#include "language/commands/CommandsHooks.h"
#include "language/core/LanguageCoreHooks.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/looks/VI_Manager.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/VTask_Root.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr int32_t kLines = 10000;
constexpr int kRuns = 200;
constexpr int16_t kMethod = 1;
constexpr int32_t kWidth = 800, kHeight = 600;
constexpr double kFrameBudget = 16.0;

using Clock = std::chrono::steady_clock;

class BenchTask : public VTask_Root {
 public:
  void DelayMilliseconds(int32_t) override {}
  void FirstTaskOperation() override {}
  void Run() override {}
  void SecondTaskOperation() override {}
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double Millis(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// Blocks of ten lines: an If with a nested While, assignments and a comment.
std::vector<std::string> MethodLines() {
  static const char* const kBlock[] = {
      "If (vCount>0)", "vTotal:=vTotal+vCount*2", "While (vIndex<vCount)", "vIndex:=vIndex+1",
      "vText:=vText+\"item\"", "End while", "Else", "`nothing to count here", "vTotal:=0", "End if"};
  std::vector<std::string> lines;
  for (int32_t i = 0; i < kLines; ++i) lines.push_back(kBlock[i % 10]);
  return lines;
}

void StoreMethod(const std::vector<std::string>& lines) {
  std::vector<uint8_t> image(kMethodCodeLinesOffset, 0);
  const int16_t count = int16_t(-int32_t(lines.size()));
  std::memcpy(image.data() + kMethodCodeCountOffset, &count, 2);
  for (const std::string& l : lines) {
    const std::u16string u = TbUtf8ToUtf16(l);
    CParser parser;
    parser.Parse(nullptr, VSharedUniString(u.data(), int32_t(u.size())), false, nullptr);
    TbHandle stream = parser.Stream();
    FinishLineStream(stream);
    const int16_t size = int16_t(TbGetHandleSize(stream));
    const size_t at = image.size();
    image.resize(at + 2 + size_t(size));
    std::memcpy(image.data() + at, &size, 2);
    std::memcpy(image.data() + at + 2, *stream, size_t(size));
  }
  WriteNewPseudoResource(image.data(), int32_t(image.size()), kMethodCodeType, kMethod, 0);
  std::vector<uint8_t> entry(kMethodEntrySize, 0);
  entry[0] = 5;
  std::memcpy(entry.data() + 1, "bench", 5);
  std::memcpy(entry.data() + 32, &kMethod, 2);
  WriteNewPseudoResource(entry.data(), int32_t(entry.size()), kMethodListType, 0, 0);
  LoadMethodNameList();
}

void Deliver(BenchTask& task) {
  TbEventRecord event{};
  for (int guard = 0; guard < 1000 && TbGetNextEvent(kTbEveryEvent, &event); ++guard) DeliverTaskEvent(&task, event);
}

// The view's drawing pass over all it shows, at its scroll position, into a buffer of its size.
void DrawWhole(ME_EditorView& view, VOffscreenPainter& canvas) {
  int32_t x = 0, y = 0;
  view.GetScrollOrigin(&x, &y);
  canvas.PushOrigin(-x, -y);
  view.Draw(canvas);
  canvas.PopOrigin();
  canvas.FlushAll(false);
}

void Report(const char* what, double median, const char* note = "") {
  std::printf("%-58s %9.3f ms  %s\n", what, median, note);
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallLanguageCoreHooks();
  InstallCommandsHooks();
  InstallCallBackHooks();
  InstallMethodsHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  CreateLookManager();
  InitPseudoResources();
  VSystem system;
  gVSystem = &system;
  char folderName[] = "/tmp/q9-method-editor-bench-XXXXXX";
  if (!mkdtemp(folderName)) return 1;
  const std::filesystem::path folder = folderName;
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "bench.q9b").c_str(), &spec);
  UsePseudoResFile(CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure));
  StoreMethod(MethodLines());

  BenchTask task;
  const TbRect bounds{40, 20, int16_t(40 + kHeight), int16_t(20 + kWidth)};
  TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, reinterpret_cast<const unsigned char*>("\005Bench"), true, 0,
                                 kTbInFrontOfAll, true, 0);
  auto* window = new VWindow(nullptr, mac);
  window->SetOwnerTask(&task);
  TbShowWindow(mac);
  window->TakeFocus();
  auto* scroller = new VViewScroller(window, true, true, false);
  scroller->SetSize(kWidth, kHeight, kRedrawNone);
  ME_Document document(nullptr, nullptr, false);
  const VRect whole(0, 0, kWidth - 16, kHeight - 16);

  auto* view = new ME_EditorView(scroller, &whole, document);
  scroller->SetScrolledView(view, true);
  VOffscreenPainter canvas(kWidth, kHeight, 32);
  std::vector<double> opens;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    document.Load(kMethod);
    DrawWhole(*view, canvas);
    opens.push_back(Millis(start));
  }
  view->RequestFocus();
  Deliver(task);
  std::printf("a method of %d lines (%zu code units) in a view of %d x %d\n", document.LineCount(), document.Text().size(),
              kWidth, kHeight);
  Report("open: the method loaded, measured and drawn", Median(opens));

  std::vector<double> scrolls;
  for (int i = 0; i < kRuns; ++i) {
    int32_t x = 0, y = 0;
    view->GetScrollOrigin(&x, &y);
    const auto start = Clock::now();
    view->ScrollTo(x, (y + view->GetVerticalPageStep(true)) % (kLines * view->LineHeight() / 2));
    DrawWhole(*view, canvas);
    scrolls.push_back(Millis(start));
  }
  Report("scroll: one page down, the view drawn", Median(scrolls));
  std::vector<double> draws;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    DrawWhole(*view, canvas);
    draws.push_back(Millis(start));
  }
  Report("the view drawn whole", Median(draws));

  // The caret at the end of a line in the middle; each keystroke an event delivered, its band redrawn.
  const int32_t line = kLines / 2 + 1;
  int32_t s = 0, e = 0;
  document.GetLineRange(line, &s, &e);
  document.SetSelection(e - 1, e - 1);
  view->ShowSelection(1);
  scroller->Invalidate(kRedrawNow);
  Deliver(task);
  std::vector<double> keys;
  for (int i = 0; i < kRuns; ++i) {
    const uint8_t c = uint8_t('a' + i % 26);
    DisplayInjectKeyDown(c, 0);
    DisplayInjectKeyUp(c, 0);
    const auto start = Clock::now();
    Deliver(task);
    // The whole view drawn again: more than the band a keystroke invalidates.
    DrawWhole(*view, canvas);
    keys.push_back(Millis(start));
  }
  const double slowest = *std::max_element(keys.begin(), keys.end());
  char note[96];
  std::snprintf(note, sizeof note, "(slowest %.3f ms; budget %.0f ms: %s)", slowest, kFrameBudget,
                Median(keys) < kFrameBudget ? "within" : "OVER");
  Report("keystroke: delivered, typed, re-tokenised, the view drawn", Median(keys), note);
  std::printf("the line now reads %zu units; the method holds %d lines\n", document.GetLineText(line, false).size(),
              document.LineCount());

  std::filesystem::remove_all(folder);
  return 0;
}

// StructureWindowBench: a structure of 500 tables of 50 fields each (every table's first field related to
// the first field of the table before it) in a local structure file, shown in the structure window on the
// headless screen. It prints the time to open the window and draw it the first time, then the medians of
// 200 frames of a scroll step (16 pixels down) and of a step of a dragged box, each frame a full drawing
// of the window, in milliseconds; a frame is to stay under 16 ms and the opening under 1 s.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/dialogs/DialogsHooks.h"

namespace {

constexpr int16_t kTables = 500, kFields = 50;
constexpr int kFrames = 200;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Build() {
  for (int16_t t = 1; t <= kTables; ++t) {
    const std::string name = "Table " + std::to_string(t);
    unsigned char pascal[32] = {uint8_t(name.size())};
    std::copy(name.begin(), name.end(), pascal + 1);
    int16_t table = 0;
    AddTableResources(0, pascal, false, true, int16_t(20 + (t - 1) % 25 * 180), int16_t(20 + (t - 1) / 25 * 260), &table);
    TbHandle d = GetTableDescriptor(table);
    for (int16_t f = 1; f <= kFields; ++f) {
      const std::string field = "Field number " + std::to_string(f);
      unsigned char fp[32] = {uint8_t(field.size())};
      std::copy(field.begin(), field.end(), fp + 1);
      AppendFieldEntry(d, fp, f % 3 == 0 ? kFieldAlpha : kFieldLong, 20, kNewFieldFlags);
    }
    if (t > 1) {
      SetFieldWord(d, 1, kFieldEntryRelatedTable, int16_t(t - 1));
      SetFieldWord(d, 1, kFieldEntryRelatedField, 1);
    }
  }
}

}  // namespace

int main() {
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallTextHooks();
  InstallDialogsHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
  SetProgramIsServer(true);  // nothing is sent: the structure is a local file
  InitPseudoResources();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("q9structbench." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "Bench.q9b").c_str(), &spec);
  const int16_t file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  UsePseudoResFile(file);
  InitEmptyStructure(0);
  Build();

  const auto opening = Clock::now();
  OpenStructureWindow(TbRect{40, 10, 760, 1010}, reinterpret_cast<const unsigned char*>("\x09" "Structure"));
  DrawStructure();
  const double opened = Ms(Clock::now() - opening);

  std::vector<double> scroll, drag;
  for (int i = 0; i < kFrames; ++i) {
    const auto start = Clock::now();
    ScrollStructureBy(0, int16_t(i < kFrames / 2 ? kScrollStep : -kScrollStep));
    DrawStructure();
    scroll.push_back(Ms(Clock::now() - start));
  }
  TbHandle moved = GetTableDescriptor(1);
  for (int i = 0; i < kFrames; ++i) {
    const auto start = Clock::now();
    TbRect r = DescriptorBox(moved);
    r.left = int16_t(r.left + 1), r.right = int16_t(r.right + 1);
    SetDescriptorBox(moved, r);
    DrawStructure();
    drag.push_back(Ms(Clock::now() - start));
  }
  std::printf("structure window, %d tables x %d fields: open and first drawing %.1f ms; frame of a scroll step %.2f ms, "
              "of a dragged box %.2f ms (medians of %d)\n",
              kTables, kFields, opened, Median(scroll), Median(drag), kFrames);
  CloseStructureWindow();
  ClosePseudoResFile(file, false);
  std::filesystem::remove_all(folder);
  return 0;
}

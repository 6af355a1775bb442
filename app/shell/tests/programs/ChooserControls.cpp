/*
 * Encodes menus and control templates as bytes, stores them in a resource file and has the
 * toolbox's controls build themselves from it. The constructor stores the templates and makes the
 * commands before it creates the first control. While the object lives, engine calls pass through
 * EntryWithoutProcesses, which answers three selectors itself and hands the others to the entry
 * saved in gProgramEntry. The destructor puts that entry back, then closes the file and removes
 * its folder.
 */
#include "app/shell/tests/programs/ChooserControls.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VColorChooser.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VLineWidthChooser.h"
#include "toolbox/views/VMenuButton.h"
#include "toolbox/views/VPatternChooser.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VView.h"
#include "toolbox/views/tests/TemplateBytes.h"

namespace {

// The controls program keeps these commands in one map with its own and with 51 to 56 of the menu
// lines below. Adding a number twice replaces the earlier command, so each must stay unique.
constexpr int32_t kCity = 41;
constexpr int32_t kColour = 42;
constexpr int32_t kPattern = 43;
constexpr int32_t kWidth = 44;
constexpr int32_t kSize = 45;
constexpr int16_t kWidthsMenu = 700;
constexpr int16_t kSizesMenu = 701;

using Bytes = TemplateBytes;

struct MenuLine {
  const char* text;
  int32_t command;
  int16_t parameter;
};

// The count is written ahead of the lines and taken from the list itself, so the two cannot
// disagree.
Bytes Menu(const std::vector<MenuLine>& lines) {
  Bytes bytes;
  bytes.Text("Menu", 32).Long(0).Short(int16_t(lines.size()));
  for (const MenuLine& line : lines)
    bytes.Text(line.text, 32).Short(0).Short(0).Long(line.command).Code("TEXT").Byte(0).Byte(0).Short(line.parameter);
  return bytes;
}

// Every chooser is 40 wide and 22 high; placed 50 apart, they leave gaps of 10. The parameter is a
// menu's resource number for the width chooser and 0 for the other two.
Bytes Chooser(int32_t command, int32_t x, int32_t y, int32_t parameter) {
  return Bytes().Long(command).Long(x).Long(y).Long(40).Long(22).Short(0).Short(0).Long(parameter);
}

// The program runs no language process: the list loop's event routines and scheduler passes,
// which are a process's, are left out; every other selector goes to the program's entry.
EngineCallBackProc gProgramEntry = nullptr;

void EntryWithoutProcesses(int16_t selector, EngineBlock* block) {
  // Selectors arrive negated, so the sign is turned before comparing with the positive codes.
  const int16_t code = int16_t(-selector);
  if (code == kSelInstallEventRoutines || code == kSelRestoreEventRoutines || code == kSelYieldIfSliceOver) {
    // An error of 0 lets the caller carry on as if the call had been done.
    block->error = 0;
    return;
  }
  if (gProgramEntry) gProgramEntry(selector, block);
}

// The drop-down says when its list is open.
class TellingDropDown : public VTextDropDown {
 public:
  using VTextDropDown::VTextDropDown;
  void FillDropWindow(VDropWindow* window) override {
    // The list is filled first, so the test does not read the line before the items are there.
    VTextDropDown::FillDropWindow(window);
    std::printf("list open\n");
  }
};

}  // namespace

ChooserControls::ChooserControls(VView* host, VPainter* painter, int32_t x, int32_t y, const AddCommand& add) {
  // The old entry must be read before it is replaced. Only one object may live at a time: a second
  // would save EntryWithoutProcesses as the program's entry, which would then call itself without
  // end.
  gProgramEntry = VEngine::GetCallBack();
  VEngine::SetCallBack(EntryWithoutProcesses);
  char folder[] = "/tmp/q9-controls-XXXXXX";
  // mkdtemp writes the name into the array, which therefore cannot be a constant. On failure
  // fFolder stays empty and no control is made.
  if (!mkdtemp(folder)) return;
  fFolder = folder;
  VText path;
  PathTextFromNative(path, fFolder + "/templates");
  fFile = std::make_unique<VMacResFile>(VFile(path, 0, 0, 0), true);
  if (!fFile->IsOpen()) return;
  auto put = [&](TbTypeCode type, int16_t id, const Bytes& bytes) {
    fFile->AddResourceData(type, id, nullptr, bytes.Data().data(), int32_t(bytes.Data().size()));
  };
  // The numbers and names here repeat those of the two menus stored below and must be changed
  // together with them.
  for (const MenuLine& line : {MenuLine{"None", 51, 0}, MenuLine{"Thin", 52, 1}, MenuLine{"Thick", 53, 4}})
    add(line.command, line.text);
  for (const MenuLine& line : {MenuLine{"Small", 55, 9}, MenuLine{"Large", 56, 14}}) add(line.command, line.text);
  put(TbFourCC("XMNU"), kWidthsMenu, Menu({{"None", 51, 0}, {"Thin", 52, 1}, {"Thick", 53, 4}}));
  put(TbFourCC("XMNU"), kSizesMenu, Menu({{"Small", 55, 9}, {"Large", 56, 14}}));
  Bytes city;
  // The 3 near the end is the number of items that the loop below appends.
  city.Long(kCity).Long(x).Long(y).Long(150).Long(22).Text("", 36).Short(0).Code("TEXT").Byte(0).Byte(0x80).Short(3)
      .Short(0);
  for (const char* item : {"Berlin", "Lima", "Oslo"}) city.Text(item, 66);
  put(TbFourCC("XDRP"), 1, city);
  put(TbFourCC("XMBU"), 1, Bytes().Long(kSize).Long(0).Long(0).Long(0).Long(0).Text("Size", 32).Short(0).Short(0).Code("TEXT")
                     .Short(kSizesMenu));
  put(TbFourCC("XCCH"), 1, Chooser(kColour, x, y + 40, 0));
  put(TbFourCC("XCCH"), 2, Chooser(kPattern, x + 50, y + 40, 0));
  put(TbFourCC("XCCH"), 3, Chooser(kWidth, x + 100, y + 40, kWidthsMenu));
  fFile->UpdateFile();
  add(kCity, "City");
  add(kColour, "Colour")->SetLong(nullptr, 0x3366CC, kRedrawNone);
  add(kPattern, "Pattern")->SetLong(nullptr, 5, kRedrawNone);
  add(kWidth, "Width");
  add(kSize, "Size")->SetLong(nullptr, 0, kRedrawNone);
  // Number 1 is used three times because resources are told apart by type as well. No pointer to
  // the controls is kept, and the destructor deletes none of them.
  new TellingDropDown(host, painter, fFile.get(), 1, 0);
  new VColorChooser(host, painter, fFile.get(), 1, 0);
  new VPatternChooser(host, painter, fFile.get(), 2, 0);
  auto* width = new VLineWidthChooser(host, painter, fFile.get(), 3, 0);
  // 4 is the parameter of the line "Thick".
  width->GetCommand()->SetLong(nullptr, 4, kRedrawNone);
  auto* size = new VMenuButton(host, painter, fFile.get(), 1, 0);
  // The button's template holds zeros for its place, so it is positioned here, below the row of
  // choosers.
  size->SetPosition(x, y + 80, kRedrawNone);
}

ChooserControls::~ChooserControls() {
  VEngine::SetCallBack(gProgramEntry);
  // The file lies in the folder, so it is closed before the folder is removed.
  fFile.reset();
  if (!fFolder.empty()) {
    std::error_code ignored;
    // With an error code the call reports a failure instead of throwing, and an exception leaving
    // a destructor would end the program.
    std::filesystem::remove_all(fFolder, ignored);
  }
}

// ViewTemplatesFuzz: a resource file of view templates, as panels and plug-ins bring them, read by
// the view toolbox the way a window is built from them: the commands ('XCOM', with the groups'
// member lists found by name) answer the controls' numbers, every control template makes its
// control in a shown window, which is then drawn, the menus ('XMNU', with their submenus) build
// their native menus, the menu bars ('XMBR') are made on the frame window and the shortcut lists
// ('XKEY') are read. The seeds are files the resource file's own writer made.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "fuzz/FuzzTarget.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/GraphicsHooks.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VMacResFile.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/VTask_Root.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/ShortcutList.h"
#include "toolbox/views/VCheckRadioButton.h"
#include "toolbox/views/VCommandMgr.h"
#include "toolbox/views/VEditBox.h"
#include "toolbox/views/VIconControl.h"
#include "toolbox/views/VKeyListener.h"
#include "toolbox/views/VMenuBar.h"
#include "toolbox/views/VMenuButton.h"
#include "toolbox/views/VMenuChooser.h"
#include "toolbox/views/VPushButton.h"
#include "toolbox/views/VShortcut.h"
#include "toolbox/views/VTextBox.h"
#include "toolbox/views/VTextDropDown.h"
#include "toolbox/views/VTextMenu.h"
#include "toolbox/views/VView.h"
#include "toolbox/views/VWindow.h"
#include "toolbox/views/ViewsHooks.h"
#include "toolbox/views/tests/TemplateBytes.h"

namespace {

// Templates of a kind read per input: enough for a file of a few kilobytes.
constexpr int16_t kMostOfAType = 8;

// The view that holds the controls and answers their commands from the file's command list.
class TemplateHost : public VView {
 public:
  // The command manager is borrowed, not owned, and must outlive this view.
  TemplateHost(VFrame* parent, const VShape* shape, VCommandMgr* commands)
      : VView(parent, shape), fCommands(commands) {}
  // Deletes the first child until none is left, which relies on each child taking itself off the
  // list as it goes. It is done here, while the view is still whole, so that a control asking for
  // its command on the way out still reaches GetCommand below.
  ~TemplateHost() override {
    while (CountChildren() > 0) delete GetChild(1);
  }
  VCommand* GetCommand(int32_t number) override { return fCommands ? fCommands->GetCommand(number) : nullptr; }

 private:
  VCommandMgr* fCommands;
};

// A task that owns the window and takes the messages it passes on.
class TemplateTask : public VTask_Root {
 public:
  // The task has no work and no event loop: BuildWindow drives the window by direct calls, so
  // these operations stay empty.
  void DelayMilliseconds(int32_t) override {}
  void FirstTaskOperation() override {}
  void Run() override {}
  void SecondTaskOperation() override {}
  // Every message gets the same answer, 1, and none is acted on.
  intptr_t HandleMessage(VObject*, int32_t, intptr_t) override { return 1; }
};

// The ids of the templates of a type, at most kMostOfAType of them.
std::vector<int16_t> IdsOf(VResourceFile& file, TbTypeCode type) {
  std::vector<int16_t> ids;
  const int16_t count = file.CountResources(type);
  // Resource indexes count from 1. A file with 12 templates of a type gives the ids at indexes 1
  // to 8, which bounds the time an input can take.
  for (int16_t index = 1; index <= count && index <= kMostOfAType; ++index)
    ids.push_back(file.GetIndexedResourceID(type, index));
  return ids;
}

// Runs each maker over the ids of its type. The pointers returned are dropped, because the
// controls belong to the host, whose destructor deletes its children.
void MakeControls(VResourceFile& file, VFrame* host) {
  using Maker = VFrame* (*)(VFrame*, VResourceFile*, int16_t);
  struct Kind {
    TbTypeCode type;
    Maker make;
  };
  // One row per control class, not per type: 'XCHK' stands twice, so the same template is read
  // both as a check box and as a radio button. The lambdas capture nothing, as they must to become
  // plain function pointers.
  static const Kind kKinds[] = {
      {TbFourCC("XBUT"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VPushButton(p, nullptr, f, id, 0); }},
      {TbFourCC("XCHK"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VCheckBox(p, nullptr, f, id, 0); }},
      {TbFourCC("XCHK"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VRadioButton(p, nullptr, f, id, 0); }},
      {TbFourCC("XCCH"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VMenuChooser(p, nullptr, f, id, 0); }},
      {TbFourCC("XKLI"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VKeyListener(p, nullptr, f, id, 0); }},
      {TbFourCC("XICO"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VIconControl(p, nullptr, f, id, 0); }},
      {TbFourCC("XDRP"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VTextDropDown(p, nullptr, f, id, 0); }},
      {TbFourCC("XTXT"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VTextBox(p, nullptr, f, id, 0); }},
      {TbFourCC("XMBU"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VMenuButton(p, nullptr, f, id, 0); }},
      {TbFourCC("XEDT"), [](VFrame* p, VResourceFile* f, int16_t id) -> VFrame* { return new VEditBox(p, nullptr, f, id, 0); }},
  };
  // With ten rows and at most eight ids each, an input makes no more than 80 controls.
  for (const Kind& kind : kKinds)
    for (int16_t id : IdsOf(file, kind.type)) kind.make(host, &file, id);
}

// Each menu, bar and shortcut list lives for one turn of its loop, so no two resources are held at
// once and nothing is left on the host for the next.
void ReadMenus(VResourceFile& file, VFrame* host) {
  for (int16_t id : IdsOf(file, TbFourCC("XMNU"))) {
    VTextMenu menu(host, nullptr, 0, &file, id);
    menu.BuildNativeMenu(nullptr, true, false);
    // Pairs with the build above and comes before the menu object itself goes.
    menu.DisposeNativeMenu(true);
  }
  // The bar is made and destroyed in this one statement; constructing it is what reads the
  // template.
  for (int16_t id : IdsOf(file, TbFourCC("XMBR"))) VMenuBar bar(host, &file, id);
  for (int16_t id : IdsOf(file, TbFourCC("XKEY"))) {
    VArrayListPtrOf<VShortcut*> shortcuts;
    LoadShortcutList(shortcuts, file, id);
  }
}

// Puts the pieces together in the order they depend on one another: commands, task, window, host,
// controls. The manager and the task are locals declared before the window, and the window is
// deleted by hand at the end, so both are still there while it and its controls go.
void BuildWindow(VResourceFile& file) {
  const std::vector<int16_t> lists = IdsOf(file, TbFourCC("XCOM"));
  // The first list found serves the host. Without any 'XCOM' the manager is made with no file and
  // id 0, and the controls are still built.
  VCommandMgr commands(lists.empty() ? nullptr : &file, lists.empty() ? 0 : lists.front());
  // The remaining lists are only read: each manager goes as soon as it is made, and the controls
  // don't see its commands.
  for (size_t n = 1; n < lists.size(); ++n) VCommandMgr other(&file, lists[n]);
  TemplateTask task;
  auto* window = new VWindow(&task, kWindowDocument, true, true, true);
  window->SetPosition(40, 40, kRedrawLater);
  window->SetSize(400, 300, kRedrawLater);
  // The window is shown before the controls are made, so each control starts life in a visible
  // window.
  window->SetVisible(true);
  const VRect place(0, 0, 400, 300);
  // The host fills the window's 400 by 300 and is the parent of all the controls.
  auto* host = new TemplateHost(window, &place, &commands);
  MakeControls(file, host);
  // Without a painter the drawing is skipped; only a painter that was obtained is released.
  if (VPainter* painter = window->GetPainter()) {
    window->Draw(*painter);
    window->ReleasePainter();
  }
  ReadMenus(file, host);
  // Must stay before the end of the function, as the host still points to the manager declared
  // above.
  delete window;
}

using Bytes = TemplateBytes;

// The header every control template opens with: its command, place and size.
Bytes Control(int32_t command, int32_t left, int32_t top, int32_t width, int32_t height) {
  return Bytes().Long(command).Long(left).Long(top).Long(width).Long(height);
}

Bytes Commands(const std::vector<std::pair<int32_t, std::string>>& entries) {
  Bytes bytes;
  // The count is taken from the entries, so it always agrees with the records that follow: a
  // number and a name field of 32 for each.
  bytes.Short(int16_t(entries.size()));
  for (const auto& [number, name] : entries) bytes.Long(number).Text(name, 32);
  return bytes;
}

// One line of a menu template; the four-letter kind decides how the rest is used. In the seeds a
// "HIER" item carries its submenu's id as its text, and a "LINE" item has neither text nor
// command.
struct MenuItem {
  std::string text;
  const char* kind;
  int32_t command;
};

// Writes the title, command and item count, then a record for each item in the same field order,
// which the menu's reader depends on.
Bytes Menu(const std::string& title, int32_t command, const std::vector<MenuItem>& items) {
  Bytes bytes;
  bytes.Text(title, 32).Long(command).Short(int16_t(items.size()));
  for (const MenuItem& item : items)
    bytes.Text(item.text, 32).Short(0).Short(0).Long(item.command).Code(item.kind).Zeros(4);
  return bytes;
}

// Packs the code with its first character in the highest byte: "XCOM" gives 0x58434F4D. The string
// needs at least four characters. The casts to uint8_t keep a character above 127 from spreading
// its sign over the others.
TbTypeCode TbFourCCOf(const char* code) {
  return TbTypeCode(uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 |
                    uint32_t(uint8_t(code[2])) << 8 | uint8_t(code[3]));
}

// A resource to be written to a seed file; a null name leaves it unnamed.
struct Template {
  const char* type;
  int16_t id;
  const char* name;  // the member lists of the command groups are found by name
  Bytes bytes;
};

// The file the resource file's writer makes of the templates.
FuzzSeed Seed(const std::string& name, const std::vector<Template>& templates) {
  // The seed's name is part of the path, so seeds made in the same folder need different names.
  const std::string path = FuzzScratchFolder() + "/seed-" + name;
  {
    VText text;
    PathTextFromNative(text, path);
    // The block ends the file object before the path is read back; UpdateFile has written the
    // resources by then.
    VMacResFile file(VFile(text, 0, 0, 0), true);
    for (const Template& t : templates) {
      VStr<255> resourceName;
      if (t.name) resourceName.FromCString(t.name, kCharSetMac);
      file.AddResourceData(TbFourCCOf(t.type), t.id, t.name ? &resourceName : nullptr, t.bytes.Data().data(),
                           int32_t(t.bytes.Data().size()));
    }
    file.UpdateFile();
  }
  FuzzSeed seed{name, ReadFuzzScratchFile(path)};
  // The seed already holds the bytes, so the scratch file can go.
  std::remove(path.c_str());
  return seed;
}

// A drop-down's template with a fixed place and command 50, which the "controls" seed lists as
// "Fruit". The item count comes from the list given, and each item takes a field of 66.
Bytes DropDown(const char* kind, const std::vector<std::string>& items) {
  Bytes bytes = Control(50, 20, 30, 120, 20);
  bytes.Text("", 36).Short(0).Code(kind);
  bytes.Byte(4).Byte(0).Short(int16_t(items.size())).Short(0);
  for (const std::string& item : items) bytes.Text(item, 66);
  return bytes;
}

}  // namespace

// The hooks go in and the module's resource file is opened before the toolbox starts; the
// byte-swap templates are loaded last.
void FuzzStartUp() {
  InstallStreamsHooks();
  InstallSystemHooks();
  InstallGraphicsHooks();
  InstallViewsHooks();
  InstallResourceTypeConversion();
  TbOpenModuleResFile();
  StartToolbox(VEngine::GetCallBack(), kIntlUserDefaultLocale);
  LoadByteSwapTemplates();
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  // The negative entry -60 is a group: its name "Sizes" matches that of resource 1001, which lists
  // the members 61 and 62. Renaming either one breaks the link.
  seeds.push_back(Seed("commands", {{"XCOM", 1000, nullptr,
                                     Commands({{1, "Undo"}, {50, "Fruit"}, {-60, "Sizes"}, {72, "Remember"}})},
                                    {"XCOM", 1001, "Sizes", Commands({{61, "Small"}, {62, "Large"}})},
                                    {"XKEY", 1000, nullptr, Bytes().Short(1).Long(50).Byte('F').Byte(1)}}));
  // Item "1301" of menu 1300 leads to menu 1301 by its id, and the bar lists both menus. The other
  // items cover the remaining kinds, such as a line, a colour and a font.
  seeds.push_back(Seed("menus", {{"XCOM", 1000, nullptr, Commands({{80, "File"}, {81, "Open"}, {82, "More"}})},
                                 {"XMNU", 1300, nullptr,
                                  Menu("File", 80, {{"Open", "TEXT", 81}, {"", "LINE", 0}, {"1301", "HIER", 82},
                                                    {"", "NAME", 81}, {"Colour", "HCOL", 81}, {"Font", "FONT", 81}})},
                                 {"XMNU", 1301, nullptr, Menu("More", 82, {{"Inner", "TEXT", 81}})},
                                 {"XMBR", 1400, nullptr, Bytes().Zeros(64).Short(2).Short(1300).Short(1301)}}));
  // Commands 50, 72 and 80 are those the controls below name, so the host can answer each of them
  // from this file's list.
  seeds.push_back(Seed("controls",
                       {{"XCOM", 1000, nullptr, Commands({{50, "Fruit"}, {72, "Remember"}, {80, "Text"}})},
                        {"XDRP", 700, nullptr, DropDown("LIST", {"Apple", "Pear", "Plum"})},
                        {"XBUT", 600, nullptr, Control(50, 7, 9, 80, 0).Text("Go", 32).Short(0).Short(0)},
                        {"XCHK", 601, nullptr, Control(72, 3, 4, 0, 0).Text("Remember me", 32).Short(0).Byte(0x80)},
                        {"XTXT", 800, nullptr, Control(80, 10, 40, 300, 24).Short(0).Short(100)},
                        {"XEDT", 820, nullptr, Control(80, 10, 80, 200, 24).Zeros(40)},
                        {"XMBU", 830, nullptr, Control(80, 10, 120, 90, 20).Text("Menu", 32).Zeros(16)},
                        {"XCCH", 840, nullptr, Control(80, 10, 150, 40, 20).Zeros(40)},
                        {"XKLI", 850, nullptr, Control(80, 0, 0, 10, 10).Zeros(16)},
                        {"XICO", 860, nullptr, Control(80, 60, 160, 32, 32).Short(0).Text("", 30).Short(0).Short(0)}}));
  return seeds;
}

// Any input is accepted, even an empty one: it is written out as a file, and the resource file's
// own opening decides whether it is fit to read.
void FuzzOneInput(const uint8_t* data, size_t size) {
  const std::string path = WriteFuzzScratchFile("templates.rsr", data, size);
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  // The current resource file is shared by the whole process, so it is noted here and put back at
  // the end for the next run.
  const int16_t saved = TbCurResFile();
  const int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  if (refNum == -1) return;
  {
    // The file object works on the reference number opened above; the block ends it before that
    // number is closed.
    VMacResFile file(refNum);
    // Where the porting layer's look-ups start, as for a panel's own file.
    TbUseResFile(refNum);
    BuildWindow(file);
  }
  TbCloseResFile(refNum);
  TbUseResFile(saved);
}

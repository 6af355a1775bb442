// The layout editor's window on the SDL2 screen, for the list box screen test under Xvfb: a local
// structure whose table has a form with a list box of two columns, opened in the layout window, whose
// events it is handed as the design loop does. It prints where the test is to press ("places": inside
// the list box, its first header and its second header, in screen coordinates), then a "state" line
// whenever the list box's columns or selected headers change; it ends after 30 s without input or when
// it is killed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/tests/programs/ScreenProgram.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayNative.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "tests/StoredTableForms.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/StreamsHooks.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/SystemCodes.h"
#include "toolbox/system/SystemHooks.h"
#include "toolbox/system/ToolboxStartUp.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VWindow.h"

namespace {

// Drives the layout window from a form made in memory. GridChunks has a real grid write its two
// columns, FormWithListBox sets those bytes behind a list box object, and ShowLayout stores the
// form in a new structure file, opens it and polls it. RunScreenProgram starts the toolbox before
// ShowLayout and removes the scratch folder after it, so ShowLayout has to close its window and
// file before it returns.
constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;
constexpr int16_t kListNumber = 31, kFormNumber = 5;
// The list box's edges in form coordinates, used both for the stored object and for the points to
// press, so that the two agree.
constexpr int16_t kTop = 20, kLeft = 10, kBottom = 220, kRight = 330;


// The literals carry their length as a first byte written by hand, which must match the text:
// "\x05" for "Lines".
const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

std::string W(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string L(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// The size leaves out the pad byte that keeps the next chunk on an even offset: 3 bytes of data
// give a size of 3 and 12 bytes in all.
std::string Chunk(const char (&id)[5], const std::string& data) {
  std::string out = L(int32_t(TbFourCC(id))) + L(int32_t(data.size())) + data;
  if (data.size() & 1) out += '\0';
  return out;
}

// The two columns' chunks, as a grid writes them in this program's order.
std::string GridChunks() {
  // The grid needs a window to live in, so it gets an invisible one placed off the screen.
  const TbRect hidden{-500, -500, -400, -400};
  TbWindowPtr scratch = TbNewCWindow(nullptr, &hidden, P("\x00"), false, 2, kTbInFrontOfAll, false, 0);
  auto* host = new VWindow(nullptr, scratch);
  const VRect place(0, 0, 300, 200);
  auto* grid = new VGridView(host, &place);
  VStr<255> keys, key, names, name;
  keys.FromCString("keys", kCharSetMac), key.FromCString("Key", kCharSetMac);
  names.FromCString("names", kCharSetMac), name.FromCString("Name", kCharSetMac);
  grid->AppendBoundColumn(keys, key);
  grid->AppendBoundColumn(names, name);
  // The bytes are taken before the host view and then its window go.
  const std::vector<uint8_t> group = grid->ChunkBytes();
  delete host;
  TbDisposeWindow(scratch);
  // Drops the leading 12 bytes, the length of a FORM's id, size and type, since the columns go
  // inside this program's own FORM. A group of 12 bytes or fewer yields no columns.
  return group.size() > 12 ? std::string(group.begin() + 12, group.end()) : std::string();
}

std::vector<uint8_t> FormWithListBox() {
  // The fields follow one another without alignment and come to 61 bytes, so Chunk writes a size
  // of 61 and pads to 62. The name "lines" has a length byte, while "chosen" has a four-byte count
  // of 6 and two bytes a character.
  const std::string gdtl = W(kTop) + W(kLeft) + W(kBottom) + W(kRight) + std::string("\x05lines", 6) + W(0) + W(6) +
                           std::string(2, '\0') + L(6) + W('c') + W('h') + W('o') + W('s') + W('e') + W('n') + W(0) +
                           std::string(1, '\1') + std::string(3, '\0') + L(8) + L(0) + L(0) + W(0) +
                           std::string(1, '\0') + L(0);
  // The order carries the meaning: the column chunks come straight after their list box, and both
  // stand before the second PAGE.
  const std::string chunks = Chunk("PAG#", W(1)) + Chunk("PAGE", W(0)) + Chunk("GDTL", gdtl) + GridChunks() +
                             Chunk("PAGE", W(1));
  // The FORM's size counts the four bytes of "LAYO" and the chunks, but not its own id and size.
  const std::string form = L(int32_t(TbFourCC("FORM"))) + L(int32_t(chunks.size() + 4)) + L(int32_t(TbFourCC("LAYO"))) + chunks;
  return std::vector<uint8_t>(form.begin(), form.end());
}

// TbLocalToGlobal works from the current port, so the layout window's port is set first, and stays
// set. The window must be open.
TbPoint Global(TbPoint local) {
  TbSetPort(&LayoutEditorWindow()->port);
  TbLocalToGlobal(&local);
  return local;
}

// Gives one digit a header, in order: two columns with the second header selected read "state
// columns=2 headers=01".
std::string State() {
  const LayoutGridEditing* editing = TheFormEditorState().current ? TheFormEditorState().current->gridEditing.get() : nullptr;
  if (!editing || !editing->Grid()) return "state none";
  std::string headers;
  for (const auto& o : editing->HeaderObjects()) headers += o.selected ? '1' : '0';
  return "state columns=" + std::to_string(editing->Grid()->GetColumnCount()) + " headers=" + headers;
}

int ShowLayout(const std::filesystem::path& folder) {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  SetProgramIsServer(true);  // a local structure: nothing is sent
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "Layout.q9b").c_str(), &spec);
  const int16_t file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  // The file is made current before anything is stored, since the calls that follow are not given
  // its number.
  UsePseudoResFile(file);
  InitEmptyStructure(0);
  int16_t table = 0, field = 0;
  AddTableResources(0, P("\x05" "Lines"), false, true, 40, 40, &table);
  AddFieldToTable(0, table, 0, P("\x03" "Key"), kFieldLong, 0, kNewFieldFlags, &field);
  TbHandle d = GetTableDescriptor(table);
  const int16_t list = kListNumber;
  // Ties the table to form list 31, whose one entry names form 5; this and the form itself are
  // stored before the layout window is opened on them.
  if (d) std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
  StoreTableFormList(kListNumber, {FormEntry("Lines", kFormNumber)});
  StoreForm(kFormNumber, FormWithListBox());
  if (!OpenLayoutWindow(table, kFormNumber)) {
    std::printf("no layout window\n");
    return 1;
  }
  const TbRect box = CurrentLayoutEditor()->FormToWindowRect(TbRect{kTop, kLeft, kBottom, kRight});
  // A TbPoint takes the vertical first, yet "places" prints the horizontal first. A box at top 20,
  // left 10 gives v 80, h 210 here, before the change to screen coordinates.
  const TbPoint inside = Global(TbPoint{int16_t(box.top + 60), int16_t(box.left + 200)});
  const TbPoint first = Global(TbPoint{int16_t(box.top + 10), int16_t(box.left + 40)});
  const TbPoint second = Global(TbPoint{int16_t(box.top + 10), int16_t(box.left + 120)});
  std::printf("places %d %d %d %d %d %d\n", inside.h, inside.v, first.h, first.v, second.h, second.v);

  std::string reported;
  uint32_t lastInput = TbTickCount();
  // The unsigned difference stays right when the tick count wraps round.
  while (!gScreenProgramStop && TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      TakeLayoutWindowsEvent(event);
      // Presses and keys alone put off the end; other events, such as mouse moves or updates, do
      // not.
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    // Reached when no event is waiting, so the state is read once a burst has been handled. The
    // first pass prints a line, as nothing has been reported yet.
    const std::string now = State();
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
  }
  CloseLayoutWindow();
  ClosePseudoResFile(file, false);
  return 0;
}

}  // namespace

int main() { return RunScreenProgram("Q9 layout test", "q9layoutscreen", ShowLayout); }

// The form editor's properties window on the SDL2 screen, for its screen test under Xvfb: a local
// structure whose table has a form, opened in the layout window with a field and a button added, whose
// events it is handed as the design loop does. It prints where the test is to press ("places": the
// field's middle, in screen coordinates), then a "state" line whenever the properties window opens or
// closes, the field's left edge or style changes or the list's current row moves, with, while the
// window is open, the screen points of the value cells of the rows "Bold" and "Left" (the field found
// again each time: an undone change makes the objects again), and a "chooser" line
// whenever the object chooser or the tab changes; it ends after 30 s without input or when it is killed.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/tests/programs/ScreenProgram.h"
#include "language/core/TableDescriptors.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbWindows.h"
#include "tests/StoredTableForms.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/text/RichEditStartUp.h"
#include "toolbox/text/TextHooks.h"
#include "toolbox/views/VPushButton.h"

namespace {

constexpr uint32_t kWaitTicks = 2;
constexpr uint32_t kGiveUpTicks = 60 * 30;
constexpr int16_t kListNumber = 31, kFormNumber = 5;

const unsigned char* P(const char* pascal) { return reinterpret_cast<const unsigned char*>(pascal); }

std::string W(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string L(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Chunk(const char (&id)[5], const std::string& data) {
  std::string out = L(int32_t(TbFourCC(id))) + L(int32_t(data.size())) + data;
  if (data.size() & 1) out += '\0';
  return out;
}

// A form of two empty pages.
std::vector<uint8_t> EmptyForm() {
  const std::string chunks = Chunk("PAG#", W(1)) + Chunk("PAGE", W(0)) + Chunk("PAGE", W(1));
  const std::string form = L(int32_t(TbFourCC("FORM"))) + L(int32_t(chunks.size() + 4)) + L(int32_t(TbFourCC("LAYO"))) + chunks;
  return std::vector<uint8_t>(form.begin(), form.end());
}

TbPoint Global(TbPoint local) {
  TbSetPort(&LayoutEditorWindow()->port);
  TbLocalToGlobal(&local);
  return local;
}

// The field as the editor has it now: an undone or redone step makes the objects again.
const LayoutObject* FieldOf(LayoutEditor* editor) {
  for (const LayoutObject* o = editor->GetLayoutObjectAt(-1); o; o = o->next)
    if (o->IsField()) return o;
  return nullptr;
}

std::string State(const LayoutObject* field) {
  if (!field) return "state no field";
  const auto& font = static_cast<const EditableObject*>(field)->font;
  std::string line = "state props=" + std::string(IsPropertiesWindowShown() ? "1" : "0") +
                     " left=" + std::to_string(field->bounds.left) + " bold=" + std::to_string(font.style & 1) +
                     " italic=" + std::to_string((font.style >> 1) & 1);
  PropertiesPanel* panel = ThePropertiesPanel();
  TruePropertyDisplayer* row = panel ? panel->List()->RowOfProperty(kPropBold) : nullptr;
  if (!row || row->Row() == 0) return line;
  PropertyList& list = *panel->List();
  PropertyDisplayer* current = list.CurrentRow();
  line += " current=" + (current ? current->GetName() : std::string("none"));
  VCellScrolledView* pane = list.GetCellsPane();
  int32_t x = 0, y = 0, ox = 0, oy = 0;
  pane->GetScreenPosition(&x, &y);
  pane->GetScrollOrigin(&ox, &oy);
  // The points of the check box of "Bold" and of the value of "Left".
  const int32_t boldX = x + list.GetColumnLeft(2, true) - ox + 8;
  const int32_t boldY = y + list.GetRowTop(row->Row(), true) - oy + list.GetRowHeight(row->Row(), true) / 2;
  TruePropertyDisplayer* left = list.RowOfProperty(kPropLeft);
  if (!left || left->Row() == 0) return line;
  const int32_t leftX = x + list.GetColumnLeft(2, true) - ox + 30;
  const int32_t leftY = y + list.GetRowTop(left->Row(), true) - oy + list.GetRowHeight(left->Row(), true) / 2;
  return line + " at " + std::to_string(boldX) + " " + std::to_string(boldY) + " " + std::to_string(leftX) + " " +
         std::to_string(leftY);
}

// The chooser's state (the element shown, the objects selected, the tab) and the screen points of its
// step to the previous object and of the second tab.
std::string ChooserState(LayoutEditor* editor) {
  PropertiesPanel* panel = ThePropertiesPanel();
  if (!panel || panel->Tabs().size() < 2) return {};
  int32_t sx = 0, sy = 0, tx = 0, ty = 0;
  panel->GetScreenPosition(&sx, &sy);
  const int32_t stepX = sx + panel->GetWidth() - 27, stepY = sy + 10;
  panel->Tabs()[1]->GetScreenPosition(&tx, &ty);
  tx += panel->Tabs()[1]->GetWidth() / 2;
  ty += panel->Tabs()[1]->GetHeight() / 2;
  return "chooser chosen=" + std::to_string(panel->ChosenObject()) +
         " selected=" + std::to_string(editor->CountSelectedObjects()) +
         " tab=" + std::to_string(TheFormEditorState().currentThemeList) + " at " + std::to_string(stepX) + " " +
         std::to_string(stepY) + " " + std::to_string(tx) + " " + std::to_string(ty);
}

int ShowPropertyList(const std::filesystem::path& folder) {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    std::printf("headless\n");
    return 1;
  }
  // The edit boxes' editors, as the client has them (the toolbox started before these hooks came).
  InstallTextHooks();
  StartRichEdit();
  SetProgramIsServer(true);  // a local structure: nothing is sent
  InitPseudoResources();
  TbFileSpec spec{};
  TbPathToFileSpec((folder / "Properties.q9b").c_str(), &spec);
  const int16_t file = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
  UsePseudoResFile(file);
  InitEmptyStructure(0);
  int16_t table = 0, field = 0;
  AddTableResources(0, P("\x05" "Items"), false, true, 40, 40, &table);
  AddFieldToTable(0, table, 0, P("\x04" "Code"), kFieldLong, 0, kNewFieldFlags, &field);
  TbHandle d = GetTableDescriptor(table);
  const int16_t list = kListNumber;
  if (d) std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
  StoreTableFormList(kListNumber, {FormEntry("Items", kFormNumber)});
  StoreForm(kFormNumber, EmptyForm());
  if (!OpenLayoutWindow(table, kFormNumber)) {
    std::printf("no layout window\n");
    return 1;
  }
  LayoutEditor* editor = CurrentLayoutEditor();
  LayoutObject* made = editor->CreateObject(kToolField, TbRect{40, 10, 60, 160});
  editor->CreateObject(kToolButton, TbRect{90, 10, 110, 110});
  editor->SelectOnly(nullptr);
  RefreshLayoutWindow();
  const TbRect box = editor->FormToWindowRect(made->bounds);
  const TbPoint middle = Global(TbPoint{int16_t((box.top + box.bottom) / 2), int16_t((box.left + box.right) / 2)});
  std::printf("places %d %d\n", middle.h, middle.v);

  std::string reported, reportedChooser;
  uint32_t lastInput = TbTickCount();
  while (!gScreenProgramStop && TbTickCount() - lastInput < kGiveUpTicks) {
    TbEventRecord event{};
    if (TbWaitNextEvent(kTbEveryEvent, &event, kWaitTicks, nullptr)) {
      TakeLayoutWindowsEvent(event);
      if (event.what == kTbMouseDown || event.what == kTbKeyDown) lastInput = TbTickCount();
      continue;
    }
    PropertiesWindowIdle();
    const std::string now = State(FieldOf(editor));
    if (now != reported) {
      std::printf("%s\n", now.c_str());
      reported = now;
    }
    const std::string chooser = ChooserState(editor);
    if (chooser != reportedChooser) {
      if (!chooser.empty()) std::printf("%s\n", chooser.c_str());
      reportedChooser = chooser;
    }
  }
  ClosePropertiesWindow();
  CloseLayoutWindow();
  ClosePseudoResFile(file, false);
  return 0;
}

}  // namespace

int main() { return RunScreenProgram("Q9 property list test", "q9propertylistscreen", ShowPropertyList); }

// The form is read back from the structure through a new editor, as the layout window stored it.
#include "app/shell/tests/programs/PicturePageForm.h"

#include <cstring>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/structure/StructureRecords.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "tests/StoredTableForms.h"

namespace {

// The list number goes both into the table's descriptor and to the stored list, and the form
// number ties the list entry, the stored bytes, the window and the later reading together.
constexpr int16_t kFormList = 31, kFormNumber = 5;
constexpr int16_t kDropH = 150, kDropV = 60;  // the form's point the picture is dropped at
int16_t gTable = 0;

std::string Word(int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string Long(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// The length field counts the data without the pad byte that keeps chunks at even sizes: 3 bytes
// of data give a length of 3 and a chunk of 12 bytes.
std::string Chunk(const char (&id)[5], const std::string& data) {
  std::string out = Long(int32_t(TbFourCC(id))) + Long(int32_t(data.size())) + data;
  if (data.size() & 1) out += '\0';
  return out;
}

}  // namespace

// The table comes first, since its number gtable leads to the descriptor; the form and its list
// entry must be stored before the window is opened on them.
bool OpenEmptyForm() {
  InitEmptyStructure(0);
  AddTableResources(0, reinterpret_cast<const unsigned char*>("\x05" "Items"), false, true, 40, 40, &gTable);
  TbHandle descriptor = GetTableDescriptor(gTable);
  const int16_t list = kFormList;
  if (descriptor) std::memcpy(*descriptor + kDescriptorFieldListNumber, &list, 2);
  StoreTableFormList(kFormList, {FormEntry("Items", kFormNumber)});
  const std::string chunks = Chunk("PAG#", Word(1)) + Chunk("PAGE", Word(0)) + Chunk("PAGE", Word(1));
  // The outer length leaves out its own 8 bytes of id and length but counts the LAYO word: three
  // chunks of 10 bytes give 30 + 4 = 34, in a form of 42 bytes.
  const std::string form = Long(int32_t(TbFourCC("FORM"))) + Long(int32_t(chunks.size() + 4)) +
                           Long(int32_t(TbFourCC("LAYO"))) + chunks;
  StoreForm(kFormNumber, std::vector<uint8_t>(form.begin(), form.end()));
  return OpenLayoutWindow(gTable, kFormNumber);
}

std::vector<std::string> StoredFormLines() {
  // Closing comes before loading, because a changed form is saved by it; read earlier, the dropped
  // picture could be missing from the lines.
  CloseLayoutWindow();
  LayoutEditor stored(kFormNumber);
  stored.SetForm(gTable);
  if (!stored.LoadForm()) return {"placed unreadable"};
  std::vector<std::string> lines{"placed"};
  for (int16_t page : {int16_t(0), int16_t(1)})
    for (LayoutObject* o = stored.GetLayoutObjectAt(page); o; o = o->next) {
      // The cast holds just for the library picture kind, so other objects report -1 as their
      // picture.
      const int16_t number = o->GetKind() == kKindLibraryPicture ? static_cast<LibraryImageObject*>(o)->libraryNumber
                                                                  : int16_t(-1);
      lines.push_back("kind " + std::to_string(o->GetKind()) + " picture " + std::to_string(number) + " at " +
                      std::to_string(o->bounds.left) + " " + std::to_string(o->bounds.top) + " size " +
                      std::to_string(o->bounds.right - o->bounds.left) + " " +
                      std::to_string(o->bounds.bottom - o->bounds.top));
    }
  return lines;
}

std::string ShowFormBeside(const TbRect& page) {
  TbWindowPtr layout = LayoutEditorWindow();
  LayoutEditor* editor = CurrentLayoutEditor();
  if (!layout || !editor) return "no form";
  TbRect screen{};
  TbGetDocumentArea(&screen);
  // With page.bottom 500 and screen.bottom 700, 640 < 700 puts the window at top 590 and its
  // palette at 530; with screen.bottom 640 the window goes to the right of the page.
  const bool below = page.bottom + 140 < screen.bottom;
  const int16_t left = below ? int16_t(10) : int16_t(page.right + 10);
  const int16_t top = below ? int16_t(page.bottom + 90) : int16_t(screen.top + 90);
  TbMoveWindow(layout, left, top, false);
  // Its palette goes along, above it.
  if (TbWindowPtr palette = LayoutPaletteWindow()) TbMoveWindow(palette, left, int16_t(top - 60), false);
  // Taken after the move, so the screen point fits the window's final place. TbPoint has its
  // vertical part first.
  TbPoint at = editor->FormToWindowPoint(TbPoint{kDropV, kDropH});
  TbPort* saved = TbGetPort();
  // The conversion to screen coordinates works in the current port, so the layout window's port is
  // set for it and the former one put back.
  TbSetPort(&layout->port);
  TbLocalToGlobal(&at);
  TbSetPort(saved);
  return "form " + std::to_string(at.h) + " " + std::to_string(at.v);
}


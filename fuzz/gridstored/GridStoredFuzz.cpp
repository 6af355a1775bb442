// GridStoredFuzz: a list box's stored grid definition from outside (a form's list box block, a list
// box copied to the clipboard), read into a grid in either form: the first byte chooses the stream
// form (even) or the chunk form (odd, the rest being an IFF file whose first group holds the chunks).
// A definition that reads is written again and read back, which must work. The seeds are definitions
// the grid's own writers make: bound and unbound columns with every setting away from its default.
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/VStrInMem.h"

namespace {

using Bytes = std::vector<uint8_t>;

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

VGridView* NewGrid() {
  const VRect place(0, 0, 400, 260);
  return new VGridView(nullptr, &place);
}

VGridView* DressedGrid() {
  VGridView* grid = NewGrid();
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  grid->AppendBoundColumn(Text("<>amounts"), Text("Amount"));
  grid->InsertColumns(3, 1, false);
  VGridColumn* c = grid->GetColumn(1);
  c->SetObjectName(Text("NameColumn"));
  c->SetEntryFilter(Text("&9"));
  c->SetLists(4, -1, 7);
  c->SetMethodId(12);
  c->GetHeader().objectName = Text("NameHeader");
  c->GetHeader().pictureReference = Text("1024");
  c->GetHeader().helpTip = 5;
  c->GetFont().SetBold(true);
  grid->GetColumn(2)->SetNumberDisplay(VGridColumn::kNumbersAsCheckBoxes);
  grid->BindRowArray(VGridView::kRowStyle, Text("styles"));
  grid->SetLockedColumns(1);
  return grid;
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  VGridView* grid = DressedGrid();
  Bytes stream = grid->DefinitionBytes(), chunks = grid->ChunkBytes();
  delete grid;
  stream.insert(stream.begin(), 0);
  chunks.insert(chunks.begin(), 1);
  return {{"stream-form", stream}, {"chunk-form", chunks}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const bool chunks = (data[0] & 1) != 0;
  VGridView* grid = NewGrid();
  const int32_t answer = chunks ? grid->ReadChunkBytes(data + 1, size - 1) : grid->ReadDefinitionBytes(data + 1, size - 1);
  if (answer == 0) {
    // What was read is a definition the grid writes and reads again.
    const Bytes again = chunks ? grid->ChunkBytes() : grid->DefinitionBytes();
    VGridView* other = NewGrid();
    const int32_t back = chunks ? other->ReadChunkBytes(again.data(), again.size())
                              : other->ReadDefinitionBytes(again.data(), again.size());
    if (back != 0) __builtin_trap();
    delete other;
  }
  delete grid;
}

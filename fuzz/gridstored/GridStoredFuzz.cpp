// GridStoredFuzz: a list box's stored grid definition from outside (a form's list box block, a list
// box copied to the clipboard), read into a grid in either form: the first byte chooses the stream
// form (even) or the chunk form (odd, the rest being an IFF file whose first group holds the chunks).
// A definition that reads is written again and read back, which must work. The seeds are definitions
// the grid's own writers make: bound and unbound columns with every setting away from its default.
#include <cstring>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/IFFChunkStreams.h"
#include "toolbox/streams/VHandleStream.h"
#include "toolbox/streams/VPtrStream.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int32_t kKind = int32_t(TbFourCC("LBOX"));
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

Bytes StreamForm(const VGridView& grid) {
  TbHandle h = nullptr;
  Bytes bytes;
  {
    VHandleStream stream(&h);
    stream.OpenWriting();
    grid.WriteToStream(stream, 0);
    bytes.resize(size_t(stream.GetSize()));
    stream.CloseWriting(true);
  }
  if (!bytes.empty()) std::memcpy(bytes.data(), *h, bytes.size());
  DisposeMemHandleRef(&h);
  return bytes;
}

Bytes ChunkForm(const VGridView& grid) {
  TbHandle h = NewMemHandle(0);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, form;
  IFFOpenWrite(stream, &top, kIFFSizeUnknown);
  IFFStartWriteGroup(&top, int32_t(kIFFForm), kIFFSizeUnknown, kKind, &form);
  grid.WriteGridChunks(&form);
  IFFEndWriteGroup(&form);
  IFFCloseWriteGroup(&top);
  CloseChunkStream(stream);
  Bytes bytes(size_t(TbGetHandleSize(h)));
  if (!bytes.empty()) std::memcpy(bytes.data(), *h, bytes.size());
  DisposeMemHandle(h);
  return bytes;
}

int32_t ReadStream(VGridView& grid, const uint8_t* data, size_t size) {
  VPtrStream stream(data, int32_t(size));
  stream.OpenReading();
  const int32_t answer = grid.ReadFromStream(stream, 0);
  stream.CloseReading();
  return answer;
}

int32_t ReadChunks(VGridView& grid, const uint8_t* data, size_t size) {
  TbHandle h = NewMemHandle(int32_t(size));
  if (!h) return -1;
  if (size > 0) std::memcpy(*h, data, size);
  ChunkStream* stream = NewChunkStreamOnHandle(h, 0);
  IFFContext top, inner;
  int32_t answer = IFFOpenRead(stream, &top, nullptr);
  if (answer == 0 && IFFGetChunkHeader(&top) != int32_t(kIFFForm)) answer = kIFFNotIFF;
  if (answer == 0) answer = IFFOpenReadGroup(&top, &inner);
  if (answer == 0) answer = grid.ReadGridChunks(&inner);
  FreeChunkStream(stream);
  DisposeMemHandle(h);
  return answer;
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
  c->GetHeaderInfo().objectName = Text("NameHeader");
  c->GetHeaderInfo().pictureReference = Text("1024");
  c->GetHeaderInfo().helpTip = 5;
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
  Bytes stream = StreamForm(*grid), chunks = ChunkForm(*grid);
  delete grid;
  stream.insert(stream.begin(), 0);
  chunks.insert(chunks.begin(), 1);
  return {{"stream-form", stream}, {"chunk-form", chunks}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const bool chunks = (data[0] & 1) != 0;
  VGridView* grid = NewGrid();
  const int32_t answer = chunks ? ReadChunks(*grid, data + 1, size - 1) : ReadStream(*grid, data + 1, size - 1);
  if (answer == 0) {
    // What was read is a definition the grid writes and reads again.
    const Bytes again = chunks ? ChunkForm(*grid) : StreamForm(*grid);
    VGridView* other = NewGrid();
    const int32_t back = chunks ? ReadChunks(*other, again.data(), again.size()) : ReadStream(*other, again.data(), again.size());
    if (back != 0) __builtin_trap();
    delete other;
  }
  delete grid;
}

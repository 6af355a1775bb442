// StoredFormFuzz: a form as the form editor stores it (a 'FOQ9' resource of a structure from
// outside), read into its pages of objects; each list box's grid chunks are then read into a grid as
// the running form does. The seed is a form of one page with a list box of two bound columns.
#include <cstring>
#include <string>
#include <vector>

#include "design/formeditor/StoredFormReader.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VStrInMem.h"

namespace {

using Bytes = std::vector<uint8_t>;

VStr<255> Text(const char* s) {
  VStr<255> text;
  text.FromCString(s, kCharSetMac);
  return text;
}

void Put(Bytes& out, uint32_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void Chunk(Bytes& out, const char (&id)[5], const Bytes& data) {
  Put(out, TbFourCC(id), 4);
  Put(out, uint32_t(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
}

Bytes ListBoxChunk() {
  Bytes b;
  for (int16_t v : {10, 10, 160, 330}) Put(b, uint16_t(v), 2);
  b.push_back(5);
  for (char c : std::string("lines")) b.push_back(uint8_t(c));
  Put(b, 0, 2);
  Put(b, 6, 2);
  Put(b, 0, 2);  // resizing, layer
  Put(b, 6, 4);
  for (char c : std::string("chosen")) Put(b, uint8_t(c), 2);
  Put(b, 0, 2);
  Put(b, 0x0101, 4);  // mode 1, not draggable, not droppable, display option
  Put(b, 8, 4);
  Put(b, 0x9801F0, 4);
  Put(b, 0, 4);
  Put(b, 0, 2);
  b.push_back(0);
  Put(b, 0, 4);
  return b;
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const VRect place(0, 0, 300, 150);
  auto* grid = new VGridView(nullptr, &place);
  grid->AppendBoundColumn(Text("keys"), Text("Key"));
  grid->AppendBoundColumn(Text("names"), Text("Name"));
  const Bytes group = grid->ChunkBytes();
  delete grid;
  Bytes chunks;
  Chunk(chunks, "PAG#", {0, 0});
  Chunk(chunks, "GDTL", ListBoxChunk());
  if (group.size() > 12) chunks.insert(chunks.end(), group.begin() + 12, group.end());
  Chunk(chunks, "PAGE", {0, 0});
  Bytes form;
  Put(form, TbFourCC("FORM"), 4);
  Put(form, uint32_t(chunks.size() + 4), 4);
  Put(form, TbFourCC("LAYO"), 4);
  form.insert(form.end(), chunks.begin(), chunks.end());
  return {{"list-box-form", form}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return;
  TbHandle handle = NewMemHandle(int32_t(size));
  if (!handle) return;
  if (size > 0) std::memcpy(*handle, data, size);
  StoredForm form;
  if (ReadStoredFormChunks(handle, 0, &form) == 0) {
    const VRect place(0, 0, 300, 150);
    for (const StoredPage& page : form.pages)
      for (const StoredObject& object : page.objects) {
        if (object.gridChunks.empty()) continue;
        auto* grid = new VGridView(nullptr, &place);
        grid->ReadChunkBytes(object.gridChunks.data(), object.gridChunks.size());
        delete grid;
      }
  }
  DisposeMemHandle(handle);
}

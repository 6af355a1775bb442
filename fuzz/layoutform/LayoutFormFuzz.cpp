// LayoutFormFuzz: a form's 'FOQ9' data from outside opened by the layout editor (the chunked form or
// the older flat form) into its objects, written again and the written form opened once more. The
// seeds: a chunked form with a group and a field, and an older form with a text and a field.
#include <cstring>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ChunkedSeed() {
  LayoutEditor editor(1);
  editor.AddPage();
  editor.AddPage();
  editor.CreateObject(kToolField, TbRect{10, 20, 30, 120});
  editor.CreateObject(kToolText, TbRect{40, 20, 56, 120});
  editor.CreateObject(kToolRect, TbRect{0, 0, 100, 200});
  Bytes out;
  editor.WriteForm(&out);
  return out;
}

Bytes OlderSeed() {
  // The format, one page, a text and a field, the page's end.
  Bytes b = {13, 0, 1, 0};
  const uint8_t text[] = {5, 0, 14, 0, 12, 0, 30, 0, 92, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0, 0, 0, 0, 0xE9, 3, 2, 0, 'I', 'D'};
  const uint8_t field[] = {1, 0, 12, 0, 100, 0, 32, 0, 44, 1, 1, 0, 1, 0, 0, 0, 12, 0, 0, 0, 0, 0,
                           0x30, 1, 0, 0, 0xE9, 3, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), std::begin(text), std::end(text));
  b.insert(b.end(), std::begin(field), std::end(field));
  b.push_back(0);
  b.push_back(0);
  return b;
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() { return {{"chunked-form", ChunkedSeed()}, {"older-form", OlderSeed()}}; }

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return;
  LayoutEditor editor(1);
  if (editor.LoadFormData(data, int32_t(size)) != 0) return;
  Bytes written;
  if (!editor.WriteForm(&written)) return;
  LayoutEditor again(1);
  again.LoadFormData(written.data(), int32_t(written.size()));
}

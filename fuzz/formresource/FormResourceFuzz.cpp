// FormResourceFuzz: a form's resources from a structure file: the first byte chooses what the rest is.
// 0: a form resource (format 13 in either byte order, or the editor's chunked form with its fonts, its
// objects' text attributes, event sets and looks), read into a form
// record whose fonts the same bytes then remap as a font table; 1: a 270-byte entry of a table's form
// list, which must write and read back to the same bytes; 2: a font table applied to a read form. The
// seeds are forms, an entry and a font table as the system's own writers lay them out.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/tests/FormBytes.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Tagged(uint8_t tag, const Bytes& bytes) {
  Bytes out{tag};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

Bytes Flat(bool bigEndian) {
  FormBytes f(bigEndian);
  f.Head(1)
      .Shape(2, 10, 10, 40, 60, 0, 2)
      .StaticText(10, 70, 30, 160, "Name")
      .Active(0, 50, 10, 70, 150, "vName", "", 0, 0, 0x30, 0, 3)
      .Active(2, 110, 10, 130, 90, "bSave", "Save", 0, 0, 0x30, 1)
      .Field(80, 10, 100, 150, 1, 2)
      .End();
  return f.bytes;
}

Bytes Chunked() {
  const StoredFormBytes f(false);
  const std::string flags = f.Flags(300, 200) + f.L(0) + f.W(1) + f.P("Base");
  const std::string form = f.Group(
      "LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", flags) + f.Chunk("PAG#", f.W(1)) +
                  f.Chunk("RECT", f.Bounds(0, 0, 300, 400) + f.P("Frame")) + f.Chunk("PAGE", f.W(0)) +
                  f.Chunk("FILD", f.Field(1, 2, "Field1", 9, "###")) + f.Chunk("FONT", f.Font(3, 12, 1, 1)) +
                  f.Chunk("FILD", f.FieldWithEvents(1, "Field2", 3, 0x12, 0x4)) +
                  f.Chunk("VAR ", f.VariableWithEvents("vName", 0, "Var1", -1, 0x30)) + f.Chunk("PAGE", f.W(1)) +
                  f.Chunk("FON#", f.FontTable({{3, "Courier"}, {7, "Geneva"}})));
  return Bytes(form.begin(), form.end());
}

Bytes Entry() {
  TableFormEntry e;
  e.name = "Customers Input";
  e.formNumber = 3;
  e.methodNumber = 7;
  e.menuBar = -2;
  e.breakCount = 2;
  e.markers[kMarkerDetail] = 40;
  uint8_t bytes[kFormListEntrySize];
  WriteTableFormEntry(e, bytes);
  return Bytes(bytes, bytes + sizeof bytes);
}

// Two fonts, each its number and its length-prefixed name padded to an even length.
Bytes Fonts() {
  Bytes out{2, 0};
  const struct { uint8_t number; const char* name; } kFonts[] = {{3, "Courier"}, {7, "Times"}};
  for (const auto& font : kFonts) {
    out.insert(out.end(), {font.number, 0, uint8_t(std::strlen(font.name))});
    out.insert(out.end(), font.name, font.name + std::strlen(font.name));
    if (out.size() & 1) out.push_back(0);
  }
  return out;
}

std::unique_ptr<FormRecord> SeedForm() {
  const Bytes flat = Flat(false);
  std::unique_ptr<FormRecord> form;
  ReadFormResource(flat.data(), int64_t(flat.size()), 1, &form);
  return form;
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  return {{"flat-little", Tagged(0, Flat(false))}, {"flat-big", Tagged(0, Flat(true))},
          {"chunked", Tagged(0, Chunked())}, {"form-entry", Tagged(1, Entry())}, {"font-table", Tagged(2, Fonts())}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return;
  const uint8_t* rest = data + 1;
  const int64_t left = int64_t(size - 1);
  switch (data[0] % 3) {
    case 0: {
      std::unique_ptr<FormRecord> form;
      if (ReadFormResource(rest, left, 1, &form) == 0 && form) RemapFormFonts(*form, rest, left);
      return;
    }
    case 1: {
      TableFormEntry entry;
      if (!ReadTableFormEntry(rest, left, &entry)) return;
      // What was read writes the bytes it reads again.
      uint8_t once[kFormListEntrySize], twice[kFormListEntrySize];
      WriteTableFormEntry(entry, once);
      TableFormEntry again;
      if (!ReadTableFormEntry(once, sizeof once, &again)) __builtin_trap();
      WriteTableFormEntry(again, twice);
      if (std::memcmp(once, twice, sizeof once) != 0) __builtin_trap();
      return;
    }
    default: {
      std::unique_ptr<FormRecord> form = SeedForm();
      if (form) RemapFormFonts(*form, rest, left);
      return;
    }
  }
}

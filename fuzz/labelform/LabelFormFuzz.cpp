// LabelFormFuzz: label settings files from outside, read into a label as the open command and the
// label printing read them. The seed is a form the writer makes of a label with a text, a shape and
// a field object, its print settings beside them.
#include <vector>

#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelSettingsFile.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartValues.h"

namespace {

LabelRecord SeedLabel() {
  LabelRecord label;
  label.printRecord = {1, 2, 3};
  label.objects.resize(1);
  LabelObject text;
  text.text = "Dear customer";
  LabelObject box;
  box.kind = kLabelRectangle;
  box.bounds = TbRect{0, 0, 40, 50};
  LabelObject fields;
  fields.kind = kLabelFieldObject;
  fields.fields = {{1, 1}, {1, -2}};
  fields.text = "[A]B+[A]C";
  label.objects.insert(label.objects.end(), {text, box, fields});
  return label;
}

}  // namespace

void FuzzStartUp() { StartValuesForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<uint8_t> bytes;
  WriteLabelForm(SeedLabel(), &bytes);
  return {FuzzSeed{"label-form", bytes}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  LabelRecord label;
  label.objects.resize(1);
  ReadLabelForm(data, size, &label);
}

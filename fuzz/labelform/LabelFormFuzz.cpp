// LabelFormFuzz: label settings files from outside, read into a label as the open command and the
// label printing read them. The seed is a form the writer makes of a label with a text, a shape and
// a field object, its print settings beside them. The same bytes, cut or padded to the older fixed
// record's two sizes, are converted as an older settings record.
#include <algorithm>
#include <vector>

#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelSettingsFile.h"
#include "forms/printing/LegacyLabelSettings.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartGraphics.h"
#include "toolbox/streams/ByteSwapTemplates.h"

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

void FuzzStartUp() {
  StartGraphicsForFuzzing();
  LoadByteSwapTemplates();
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<uint8_t> bytes;
  WriteLabelForm(SeedLabel(), &bytes);
  return {FuzzSeed{"label-form", bytes}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  LabelRecord label;
  label.objects.resize(1);
  ReadLabelForm(data, size, &label);
  for (int64_t legacy : {kLegacyLabelSize, kShortLegacyLabelSize}) {
    std::vector<uint8_t> record(data, data + std::min<size_t>(size, size_t(legacy)));
    record.resize(size_t(legacy), 0);
    ImportLegacyLabelSettings(record.data(), record.size());
  }
}

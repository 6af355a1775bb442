/*
 * Shows a command's long value as a framed pattern sample and opens the pattern grid below it on a
 * click. Both constructors read the pattern list into the object, so drawing takes patterns from
 * memory, while the label for value 1 is fetched at each draw. The menu and the sample share
 * nothing but the command number: the menu is built with it, and the sample reads the value back
 * from that command.
 */
#include "toolbox/views/VPatternChooser.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/values/VValue.h"
#include "toolbox/views/PatternList.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VPatternMenu.h"

namespace {

constexpr int16_t kNoPatternLabel = 9016;
constexpr int32_t kPatternFore = 10;
constexpr int32_t kPatternBack = 0;
constexpr int16_t kPlainFillPattern = 6;

}  // namespace

VPatternChooser::VPatternChooser(VFrame* parent, int32_t commandNumber) : VMenuChooser(parent, commandNumber) {
  LoadPatterns();
}

VPatternChooser::VPatternChooser(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId,
                                 int32_t commandNumber)
    : VMenuChooser(parent, painter, file, templateId, commandNumber) {
  LoadPatterns();
}

void VPatternChooser::LoadPatterns() { fPatterns = ReadPatternList(); }

bool VPatternChooser::MouseDown(VClic&) {
  if (!IsCommandEnabled()) return true;
  VPatternMenu menu(this, GetCommandNumber());
  PopUpBelow(menu);
  return true;
}

VFrame* VPatternChooser::Clone(VFrame* newParent, int32_t value) {
  // The constructor reads the pattern list anew, so only the geometry is left to copy.
  auto* copy = new VPatternChooser(newParent, GetCommandNumber());
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}

void VPatternChooser::DrawSample(VPainter& painter, const VRect& rect) {
  VCommand* command = GetCommand();
  const VValueSingle* value = command ? command->GetValue() : nullptr;
  if (!value || value->IsNull()) {
    FillChecker(painter, rect);
    return;
  }
  const int32_t n = value->GetLong();
  if (n == 1) {
    VStr<255> label;
    if (VResourceFile* file = ProgramResourceFile()) file->GetIndString(label, kNoPatternLabel, 0);
    DrawSampleText(painter, label, rect);
    return;
  }
  // Value 2 takes fPatterns[0] and value 5 takes fPatterns[3]. A value of 0, a negative one or one
  // past the list leaves just the frame.
  if (n >= 2 && n - 1 <= CountPatterns()) {
    painter.SetFillPatternBits(fPatterns[size_t(n - 2)].data());
    painter.SetFillColor(kPatternFore);
    painter.SetBackColor(kPatternBack);
    painter.FillRect(rect);
  }
  painter.SetFillPattern(kPlainFillPattern);
  painter.SetLineColor(kPatternFore);
  painter.SetLineSize(1);
  painter.FrameRect(rect);
}

// LabelSheetLayout: the geometry of a label sheet as the editor shows it: the unit conversions of
// its length fields, the automatic label size, and the page preview in which the user sees the sheet
// and clicks the label to start printing at. Lengths of the label are points.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VPainter;
struct LabelRecord;

double PointsToUnit(double points, int16_t unit);
int32_t UnitToPoints(double value, int16_t unit);

// Label width and height worked out from the paper, the margins, the gaps and the counts; the first
// label kept within the sheet either way.
void AutoSizeLabels(LabelRecord& label, bool resize);

// The preview's geometry in an area: the paper's place and the scale, and the top-left of each cell.
struct PreviewGeometry {
  TbRect paper{};
  double scale = 1.0;
  TbRect labels{};  // the box within the margins
};
PreviewGeometry ComputePreview(LabelRecord& label, const TbRect& area, bool landscapePage);
// The cell of label number n (from 1, in fill order) in the preview.
TbRect PreviewCell(const LabelRecord& label, const PreviewGeometry& g, int32_t number);
void DrawPagePreview(VPainter& painter, LabelRecord& label, const TbRect& area, bool landscapePage);
// A click in the preview: the label clicked becomes the first label; true when that changed it.
bool ClickPagePreview(LabelRecord& label, const TbRect& area, bool landscapePage, TbPoint point);

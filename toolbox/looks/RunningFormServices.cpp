#include "toolbox/looks/RunningFormServices.h"

namespace {

bool NoDescription(VFormObject*, FormObjectLayout*) { return false; }
uint32_t NoOptions(VFormObject*) { return 0; }
bool NoRect(VFormObject*, TbRect*) { return false; }
bool NoTitle(VFormObject*, unsigned char*) { return false; }
VI_BevelInfoBlock* NoBlock(VFormObject*) { return nullptr; }
bool NoTabs(VFormObject*, FormObjectTabs*) { return false; }
void NoDrawing(VFormObject*) {}
bool NoText(VFormObject*, const TbRect&) { return false; }
bool NoRange(const unsigned char*, VI_RangeRecord*) { return false; }
void BoundsAsTheyAre(TbRect*, int16_t, const unsigned char*) {}

RunningFormServices gRunningForms{NoDescription, NoOptions, NoRect,  NoTitle, NoBlock,        NoTabs,
                                  NoDrawing,     NoDrawing, NoText, NoRange, BoundsAsTheyAre};

}  // namespace

void InstallRunningFormServices(const RunningFormServices& services) { gRunningForms = services; }

bool DescribeFormObject(VFormObject* object, FormObjectLayout* layout) {
  return object && gRunningForms.describe(object, layout);
}

uint32_t FormObjectOptionWord(VFormObject* object) { return object ? gRunningForms.optionWord(object) : 0; }

bool FormObjectWindowRect(VFormObject* object, TbRect* rect) {
  return object && gRunningForms.windowRect(object, rect);
}

bool FormObjectTitle(VFormObject* object, unsigned char* title) {
  return object && gRunningForms.title(object, title);
}

VI_BevelInfoBlock* FormObjectBevelBlock(VFormObject* object) {
  return object ? gRunningForms.bevelBlock(object) : nullptr;
}

bool FormObjectTabList(VFormObject* object, FormObjectTabs* tabs) {
  return object && gRunningForms.tabs(object, tabs);
}

void DrawFormObjectInto(VFormObject* object) {
  if (object) gRunningForms.drawInto(object);
}

void RedrawFormObject(VFormObject* object) {
  if (object) gRunningForms.redraw(object);
}

bool FormObjectDrawsOwnText(VFormObject* object, const TbRect& area) {
  return object && gRunningForms.drawOwnText(object, area);
}

bool ParseGaugeTitle(const unsigned char* title, VI_RangeRecord* range) {
  return title && gRunningForms.parseGaugeTitle(title, range);
}

void AdjustGaugeBounds(TbRect* bounds, int16_t format, const unsigned char* formatText) {
  gRunningForms.adjustGaugeBounds(bounds, format, formatText);
}

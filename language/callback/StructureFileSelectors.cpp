// StructureFileSelectors: a plug-in's changes to a structure file it holds (349 to 352), served by
// the structure editor's record operations through StructureFileServices. The block names the file
// at 0; every number is checked against the 16-bit range before it is passed on.
#include "language/callback/SelectorTable.h"
#include "language/callback/StructureFileServices.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int16_t kBadTable = 4001;
constexpr int16_t kBadField = 4003;

bool Fits(intptr_t v) { return v >= -32768 && v <= 32767; }

// 349: the name at 10; 8 the invisible mark, 9 the deletion-not-secured mark; the box at left 272,
// top 276; the new table's number comes back at 0.
void SelAddStructureTable(int16_t, EngineBlock& block) {
  if (!Fits(block.first) || !Fits(block.second)) {
    block.error = kBadParameterBlock;
    return;
  }
  int16_t table = 0;
  block.error = Installed<StructureFileServices>().addTable(block.table, block.text, block.flag != 0,
                                                            block.secondFlag != 0, int16_t(block.first),
                                                            int16_t(block.second), &table);
  if (block.error == 0) block.table = table;
}

// 350: table 2 takes the field named at 10 of the type at 272, or the subtable of its field at 276
// does; the new field's number comes back at 2.
void SelAddStructureField(int16_t, EngineBlock& block) {
  if (block.first < 0 || block.first > 255 || !Fits(block.second)) {
    block.error = kBadParameterBlock;
    return;
  }
  int16_t field = 0;
  block.error = Installed<StructureFileServices>().addField(block.table, block.field, int16_t(block.second),
                                                            block.text, uint8_t(block.first), &field);
  if (block.error == 0) block.field = field;
}

// 351: the relation of table 272's field 276 to table 280's field 284.
void SelChangeStructureTables(int16_t, EngineBlock& block) {
  if (!Fits(block.first) || !Fits(block.third)) {
    block.error = kBadTable;
    return;
  }
  if (!Fits(block.second) || !Fits(block.fourth)) {
    block.error = kBadField;
    return;
  }
  block.error = Installed<StructureFileServices>().changeRelation(block.table, int16_t(block.first),
                                                                  int16_t(block.second), int16_t(block.third),
                                                                  int16_t(block.fourth));
}

void SelCheckStructureFile(int16_t, EngineBlock& block) {
  block.error = Installed<StructureFileServices>().checkStructure(block.table);
}

const SelectorRow kRows[] = {
    {kSelAddStructureTable, SelAddStructureTable},
    {kSelAddStructureField, SelAddStructureField},
    {kSelChangeStructureTables, SelChangeStructureTables},
    {kSelCheckStructureFile, SelCheckStructureFile},
};

int16_t NoStructureEditor() { return kEngineNotAvailable; }

}  // namespace

std::span<const SelectorRow> StructureFileSelectorRows() { return kRows; }

template <>
const StructureFileServices ServiceHook<StructureFileServices>::kStandard{
    .addTable = [](int16_t, const unsigned char*, bool, bool, int16_t, int16_t, int16_t*) { return NoStructureEditor(); },
    .addField = [](int16_t, int16_t, int16_t, const unsigned char*, uint8_t, int16_t*) { return NoStructureEditor(); },
    .changeRelation = [](int16_t, int16_t, int16_t, int16_t, int16_t) { return NoStructureEditor(); },
    .checkStructure = [](int16_t) { return NoStructureEditor(); },
};

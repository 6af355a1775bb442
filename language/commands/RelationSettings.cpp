/*
 * Reads and changes the two switches that make relations automatic, one per direction, and reports
 * the settings held for a single relation. Both switches are reached through accessors that pick
 * their storage by asking whether records are on the client, so readers and writers here meet the
 * same byte. A relation is automatic when the switch of its direction is on; otherwise its entry
 * in the command state's map decides, looked up by table and field.
 */
#include "language/commands/RelationSettings.h"

#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/TableDescriptors.h"
#include "server/engine/EngineProcess.h"

namespace {

enum : int16_t {
  kCmdGetAutomaticRelations = 899,
  kCmdGetFieldRelationSettings = 920,
};

enum : int16_t {
  kErrorRelationRefused = 16,
  kSettingAsStructure = 0,
  kSettingAutomatic = 2,
  kStateManual = 2,
  kStateAutomatic = 3,
};

uint8_t& ManyToOneSwitch() {
  return RecordsOnClient() ? CommandState().manyToOneAutomatic : CurrentEngineProcess().manyToOneAutomatic;
}

uint8_t& OneToManySwitch() {
  return RecordsOnClient() ? CommandState().oneToManyAutomatic : CurrentEngineProcess().oneToManyAutomatic;
}

RelationSetting SettingOf(int16_t table, int16_t field) {
  const CommandProcessState& state = CommandState();
  // The table fills the high 16 bits and the field the low ones: table 2, field 5 gives
  // 0x00020005. The unsigned cast keeps a negative field from spreading its sign over the table's
  // bits.
  auto found = state.relationSettings.find(int32_t(table) << 16 | uint16_t(field));
  return found == state.relationSettings.end() ? RelationSetting{} : found->second;
}

void CmdGetAutomaticRelations(CommandCall& call) {
  SetOK(false);
  SetParameterBoolean(call, 1, ManyToOneSwitch());
  SetParameterBoolean(call, 2, OneToManySwitch());
  SetOK(true);
}

void CmdGetFieldRelationSettings(CommandCall& call) {
  SetOK(false);
  const ValueReference* r = call.paramCount >= 1 && call.params[0] && ParamIsReference(call, 0)
                                ? ParamReference(call, 0)
                                : nullptr;
  // Field number 0, a reference with a path, a plain value and an absent parameter all end here,
  // before any descriptor is read.
  if (!r || r->kind != kReferenceField || r->field.field == 0 || r->field.pathLength != 0) {
    RaiseCommandError(kErrorNoSuchTable, call);
    return;
  }
  const int16_t table = r->field.table, field = r->field.field;
  TbHandle d = DescriptorOf(table);
  if (!d) {
    RaiseCommandError(kErrorNoSuchTable, call);
    return;
  }
  const uint8_t type = FieldType(d, field);
  if (type == kFieldPicture || type == kFieldSubtable || FieldWord(d, field, kFieldEntryRelatedTable) == 0 ||
      FieldWord(d, field, kFieldEntryRelatedField) == 0) {
    RaiseCommandError(kErrorRelationRefused, call);
    return;
  }
  int32_t manyToOne, oneToMany;
  // With the star the answer is the state in force, switches included, so it is 2 or 3.
  if (IsStarParameter(call, 4)) {
    manyToOne = IsManyToOneAutomatic(table, field) ? kStateAutomatic : kStateManual;
    oneToMany = IsOneToManyAutomatic(table, field) ? kStateAutomatic : kStateManual;
  } else {
    // Without the star the switches are left out and the stored setting is returned plus one: a
    // stored 2 reads back as 3, the number the star form gives for automatic.
    const RelationSetting s = SettingOf(table, field);
    manyToOne = s.manyToOne + 1;
    oneToMany = s.oneToMany + 1;
  }
  SetParameterLong(call, 2, manyToOne);
  SetParameterLong(call, 3, oneToMany);
  SetOK(true);
}

}  // namespace

void SetAutomaticRelationSwitches(const bool* manyToOne, const bool* oneToMany) {
  if (manyToOne) ManyToOneSwitch() = *manyToOne ? 1 : 0;
  if (oneToMany) OneToManySwitch() = *oneToMany ? 1 : 0;
  // Both values are sent even if one pointer was null; the untouched switch goes out as it stands.
  if (RecordsOnClient())
    Installed<ClientRecordServices>().automaticRelations(ManyToOneSwitch() != 0, OneToManySwitch() != 0);
}

bool IsManyToOneAutomatic(int16_t table, int16_t field) {
  if (ManyToOneSwitch()) return true;
  return SettingOf(table, field).manyToOne == kSettingAutomatic;
}

bool IsOneToManyAutomatic(int16_t table, int16_t field) {
  if (OneToManySwitch()) return true;
  return SettingOf(table, field).oneToMany == kSettingAutomatic;
}

void RegisterRelationSettingCommands() {
  RegisterCommandRoutine(kCmdGetAutomaticRelations, CmdGetAutomaticRelations);
  RegisterCommandRoutine(kCmdGetFieldRelationSettings, CmdGetFieldRelationSettings);
}

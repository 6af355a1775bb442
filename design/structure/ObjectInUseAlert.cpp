/*
 * Asks who holds the edit lock of a design object and shows the object, user and station in a
 * modal dialog. A table's descriptor is first turned into a type and number, then takes the same
 * path as any other object.
 */
#include "design/structure/ObjectInUseAlert.h"

#include <cstring>

#include "language/core/ClientRecords.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ToolboxStrings.h"

namespace {

constexpr int16_t kObjectTexts = 301, kTableItem = 4;
constexpr int16_t kLongestText = 80;
constexpr char kForm[] = "alreadyedit";
const unsigned char kObject[] = "\x05" "mess0";
const unsigned char kUser[] = "\x05" "mess1";
const unsigned char kStation[] = "\x05" "mess2";

}  // namespace

void ObjectHolderTexts(TbTypeCode type, int16_t id, CPseudoResFile* file, unsigned char* user, unsigned char* station) {
  // With neither a file given nor a manager, the owner passed on is 0.
  if (!file && gPseudoResManager) file = gPseudoResManager->Current();
  unsigned char process[256];
  HolderDetails(file ? file->GetEditOwner(type, id) : int16_t(0), user, station, process);
  // Only the user text is shortened; the station stays as it was answered.
  TruncatePString(user, kLongestText);
}

void AlertObjectAlreadyEdited(const unsigned char* objectName, TbTypeCode type, int16_t id, CPseudoResFile* file) {
  unsigned char user[256] = {0}, station[256] = {0}, object[256];
  ObjectHolderTexts(type, id, file, user, station);
  // Copied with its length byte, because the shortening works in place and the caller's name is
  // const.
  std::memcpy(object, objectName, size_t(objectName[0]) + 1);
  TruncatePString(object, kLongestText);
  // Where no alert may show (a program without a desktop, a test), none shows.
  if (!AlertsAllowed()) return;
  SystemDialogRun run;
  // The texts are captured by reference, which holds because the dialog runs to its end inside
  // this function.
  run.fill = [&](DialogContext* c) {
    SetDialogVariableText(c, kObject, object);
    SetDialogVariableText(c, kUser, user);
    SetDialogVariableText(c, kStation, station);
  };
  RunSystemDialog(kForm, run);
}

void AlertResourceAlreadyEdited(TbHandle descriptor) {
  unsigned char text[256];
  GetIndexedString(text, kObjectTexts, kTableItem);
  int16_t id = 0;
  TbTypeCode type = 0;
  // A descriptor that is not a known pseudo-resource is still identified, by the table number it
  // carries.
  if (!GetPseudoResourceInfo(descriptor, &id, &type)) {
    type = kTableDescriptorType;
    id = DescriptorTableNumber(descriptor);
  }
  AlertObjectAlreadyEdited(text, type, id, nullptr);
}

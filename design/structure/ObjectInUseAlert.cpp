#include "design/structure/ObjectInUseAlert.h"

#include <algorithm>
#include <cstring>

#include "app/network/ClientServerProtocol.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/ClientRecords.h"
#include "language/core/LanguageTask.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ToolboxStrings.h"

namespace {

constexpr int16_t kObjectTexts = 301, kTableItem = 4;
constexpr int16_t kDialogWindowKind = 5, kAlertPosition = 5;
constexpr int32_t kNameBytes = 32, kHolderReplyBytes = 66;
constexpr int16_t kLongestText = 80;
const unsigned char kForm[] = "\x0b" "alreadyedit";
const unsigned char kObject[] = "\x05" "mess0";
const unsigned char kUser[] = "\x05" "mess1";
const unsigned char kStation[] = "\x05" "mess2";

void CopyName(const unsigned char* from, unsigned char* to) {
  to[0] = uint8_t(std::min<int>(from[0], kNameBytes - 1));
  std::memcpy(to + 1, from + 1, to[0]);
}

// The holder's user text and station, as request 46 answers for the client holding the lock.
void HolderOf(int16_t client, unsigned char* user, unsigned char* station) {
  user[0] = station[0] = 0;
  if (client <= 0) return;
  TbHandle reply = nullptr;
  if (Installed<ClientRecordServices>().request(kRequestHolderDetails, &client, 2, &reply) == 0 && reply &&
      TbGetHandleSize(reply) >= kHolderReplyBytes) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(*reply);
    CopyName(bytes, station);
    int16_t number;
    std::memcpy(&number, bytes + kNameBytes, 2);
    RecordHolderUserText(number, user);
    TruncatePString(user, kLongestText);
  }
  if (reply) TbDisposeHandle(reply);
}

}  // namespace

void ObjectHolderTexts(TbTypeCode type, int16_t id, CPseudoResFile* file, unsigned char* user, unsigned char* station) {
  if (!file && gPseudoResManager) file = gPseudoResManager->Current();
  HolderOf(file ? file->GetEditOwner(type, id) : int16_t(0), user, station);
}

void AlertObjectAlreadyEdited(const unsigned char* objectName, TbTypeCode type, int16_t id, CPseudoResFile* file) {
  unsigned char user[256] = {0}, station[256] = {0}, object[256];
  ObjectHolderTexts(type, id, file, user, station);
  std::memcpy(object, objectName, size_t(objectName[0]) + 1);
  TruncatePString(object, kLongestText);
  // Where no alert may show (a program without a desktop, a test), none shows.
  if (!AlertsAllowed()) return;
  TbPort* saved = TbGetPort();
  DialogContext* context = NewDialogContext(true);
  if (!OpenDialog(kForm, kDialogWindowKind, kAlertPosition, context)) {
    DiscardDialogContext(context);
    TbSetPort(saved);
    return;
  }
  RetainDialog(context);
  SetDialogVariableText(context, kObject, object);
  SetDialogVariableText(context, kUser, user);
  SetDialogVariableText(context, kStation, station);
  ReleaseDialog(context);
  unsigned char clicked[256];
  bool cancelled = false;
  while (!ProcessBeingStopped() && !RunDialogStep(context, clicked, &cancelled)) {
  }
  CloseDialog(context, false);
  TbSetPort(saved);
}

void AlertTableInUse(TbHandle descriptor) {
  unsigned char text[256];
  GetIndexedString(text, kObjectTexts, kTableItem);
  int16_t id = 0;
  TbTypeCode type = 0;
  if (!GetPseudoResourceInfo(descriptor, &id, &type)) {
    type = kTableDescriptorType;
    id = DescriptorTableNumber(descriptor);
  }
  AlertObjectAlreadyEdited(text, type, id, nullptr);
}

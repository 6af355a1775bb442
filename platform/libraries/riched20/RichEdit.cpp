// RichEdit: the stand-in of the system's rich-edit library ("riched20.dll"), a shared object the
// programs load by name. It offers the windowless text services (CreateTextServices) that the
// program's edit control hosts; the text is laid out with Pango and drawn through the program's
// drawing layer, in the fonts its own text uses.
#include "platform/host/HostLibraryServices.h"
#include "platform/host/HostTextServices.h"
#include "platform/libraries/riched20/TextServices.h"

namespace {

const HostLibraryServices* gServices = nullptr;

}  // namespace

#define Q9_EXPORT extern "C" __attribute__((visibility("default")))

Q9_EXPORT bool Q9LibraryAttach(const HostLibraryServices* services) {
  if (!services || services->version != kLibraryServicesVersion) return false;
  gServices = services;
  return true;
}

Q9_EXPORT TxResult CreateTextServices(ITextHost* host, ITextServices** services) {
  if (!services) return kTxFail;
  *services = nullptr;
  if (!host) return kTxFail;
  *services = new TextServices(host, gServices);
  return kTxOk;
}

/*
 * Reads labels and messages from indexed string lists, maps type codes to format lists, and turns
 * stored formats into the text a value is printed with.
 */
#include "services/quickreport/QuickReportTexts.h"

#include "platform/porting/TbResources.h"
#include "services/quickreport/QuickReportCodes.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VValue.h"

namespace {

void ListItem(int16_t list, int16_t item, VString& text) {
  unsigned char p[256] = {0};
  TbGetIndString(p, list, item);
  text.FromMacPString(p);
}

}  // namespace

void QROperationLabel(int32_t item, VString& label) { ListItem(kQROperationLabelsList, int16_t(item), label); }

void QRMessage(int16_t item, VString& text) { ListItem(kQRMessagesList, item, text); }

int16_t FormatListOfType(int16_t type) {
  switch (type) {
    case 3: case 10: case 19:
      return kQRPictureFormatsList;
    case 4: case 17:
      return kQRDateFormatsList;
    case kQRTypeTime:
      return kQRTimeFormatsList;
    default:
      return 0;
  }
}

// Probes the list from item 1 until an empty string comes back, so an empty item ends the count:
// three names followed by an empty one give 3. The count stops at 255.
int32_t PredefinedFormatCount(int16_t type) {
  const int16_t list = FormatListOfType(type);
  if (list == 0) return -1;
  int32_t count = 0;
  unsigned char p[256] = {0};
  for (;;) {
    TbGetIndString(p, list, int16_t(count + 1));
    if (p[0] == 0 || count >= 255) return count;
    ++count;
  }
}

// Character code 3 becomes the text "3", while a typed "3" has code 51 and passes unchanged. The
// two arguments must be different objects, since out is cleared before the code is read from
// format.
void QRFormatForOutput(const VString& format, VString& out) {
  out.AssignString(format);
  if (format.GetLength() == 1 && format.GetUniChar(1) >= 1 && format.GetUniChar(1) <= 9) {
    out.Clear();
    out.AppendUniChar(char16_t(u'0' + format.GetUniChar(1)));
  }
}

void QRValueText(const VValue* value, const VString& format, VString& out) {
  out.Clear();
  if (!value) return;
  VText f;
  QRFormatForOutput(format, f);
  value->GetString(out, f.GetLength() > 0 ? &f : nullptr);
}

std::string QRUtf8(const VString& text) { return NativePathOf(text); }

void QRFromUtf8(VString& text, const std::string& utf8) { PathTextFromNative(text, utf8); }

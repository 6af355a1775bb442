#include "server/shell/ShellTexts.h"

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbResources.h"
#include "server/shell/DatabaseFiles.h"

std::string ListText(int16_t list, int16_t index) { return TbIndText(list, index); }

void SetItemString(TbWindowPtr dialog, int16_t item, const std::string& text) {
  unsigned char p[256];
  SetPString(p, text.size() > 255 ? text.substr(text.size() - 255) : text);
  TbSetDialogItemText(dialog, item, p);
}

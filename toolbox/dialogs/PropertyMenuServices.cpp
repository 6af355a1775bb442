/*
 * Fills the standard service table: the font size is asked with the request dialog, while the two
 * command-menu entries answer null and 0, for no menu and no command.
 */
#include "toolbox/dialogs/PropertyMenuServices.h"

#include <cstdio>

#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/RequestDialog.h"
#include "toolbox/values/NumberTexts.h"

namespace {

constexpr int16_t kPropertyTexts = 6301;
constexpr int16_t kSizePrompt = 1;
constexpr int16_t kSmallestSize = 1, kLargestSize = 127, kOfferedSize = 12;

int16_t StandardAskOtherFontSize(int16_t currentSize) {
  unsigned char prompt[256];
  TbGetIndString(prompt, kPropertyTexts, kSizePrompt);
  // A current size outside 1 to 127, such as 0, is offered as 12.
  const int16_t offered = currentSize >= kSmallestSize && currentSize <= kLargestSize ? currentSize : kOfferedSize;
  unsigned char text[256];
  // The count snprintf returns becomes the length byte: 2 for "12".
  text[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(text + 1), 255, "%d", offered));
  if (!ShowRequestDialog(prompt, text, nullptr, nullptr)) return 0;
  const int32_t size = PStringToLong(text);
  // Checked before narrowing, so 65548 gives 0, as a cancel does, and does not wrap to 12.
  return size >= kSmallestSize && size <= kLargestSize ? int16_t(size) : 0;
}

TbMenuHandle StandardBuildCommandThemeMenus(int16_t) { return nullptr; }

int16_t StandardCommandOfMenuChoice(TbMenuHandle, int32_t) { return 0; }

}  // namespace

template <>
const PropertyMenuServices ServiceHook<PropertyMenuServices>::kStandard = {
    .askOtherFontSize = StandardAskOtherFontSize,
    .buildCommandThemeMenus = StandardBuildCommandThemeMenus,
    .commandOfMenuChoice = StandardCommandOfMenuChoice,
};

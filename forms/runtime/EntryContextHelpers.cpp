// EntryContextHelpers: the page named by an object's value (a list's selection, a number and an
// array's current element all name a page; nothing else does, and neither does 0 or below) and the
// window that menus and keys act on.
#include "forms/runtime/EntryContextHelpers.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdint>

#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/FormLooks.h"
#include "forms/runtime/PictureTrailers.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/TextScrollBars.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_List.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/FrontWindows.h"
#include "toolbox/system/WindowTable.h"

namespace {

// The list test comes first, so a list answers with its selected line, and an unbound one with 0,
// without its value being read. Other objects go by the tag of the value they return; one that
// yields no value names no page.
int32_t PageNumberOf(const VFormObject& object) {
  if (const auto* list = dynamic_cast<const VFormObject_List*>(&object)) {
    const HierList* bound = list->GetBoundList();
    return bound ? bound->selectedLine : 0;
  }
  LangValue value;
  if (!object.GetValue(value)) return 0;
  switch (value.tag) {
    // The finite and range tests run first because lround has no defined result for a value too
    // large for its type. Halves round away from zero: 2.5 names page 3 and 0.4 gives 0. 32767.6
    // passes the test and rounds to 32768, which GoToPageByValue then refuses.
    case kLangReal: return std::isfinite(value.real) && std::fabs(value.real) < 32768 ? int32_t(std::lround(value.real)) : 0;
    case kLangInteger: return value.integer;
    case kLangLong: return value.longValue;
    default: return IsChoiceArray(value.tag) ? value.array.current : 0;
  }
}

constexpr int32_t kButtonTitleRoom = 20;

// Searches the pages in order and returns the first active object whose variable matches, ignoring
// case, or null. Sizes are compared before the characters because std::equal reads as many
// characters of the name as the object's variable has. The casts to uint8_t matter as well:
// tolower is undefined for negative char values.
RuntimeObjectRecord* ButtonNamed(FormRecord& form, const char* variable) {
  for (ObjectChain& chain : form.pages)
    for (auto& o : chain)
      if (o->type == kRecordActive && o->variable.size() == std::strlen(variable) &&
          std::equal(o->variable.begin(), o->variable.end(), variable,
                     [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); }))
        return o.get();
  return nullptr;
}

struct TitleWidth {
  const RuntimeObjectRecord* button;
  int32_t width;
};

// Runs as the callback of WithFormPort, since it measures in whatever port is current; data is the
// caller's TitleWidth. Adding 0.5 before the cast rounds the width to the nearest pixel.
void MeasureTitle(void* data) {
  auto* t = static_cast<TitleWidth*>(data);
  VPainter painter(TbGetPortHDCOf(TbGetPort()), false);
  SetRecordFont(painter, *t->button);
  t->width = int32_t(TextWidth(painter, t->button->format) + 0.5f);
}

// How much the button grew to hold its title.
int16_t WidenForTitle(const VFormContext& context, RuntimeObjectRecord& button) {
  if (button.format.empty()) return 0;
  TitleWidth t{&button, 0};
  WithFormPort(context, MeasureTitle, &t);
  const int32_t wanted = t.width + kButtonTitleRoom, width = button.rect.right - button.rect.left;
  if (width >= wanted) return 0;
  // The right edge stays put and only the left one moves. A button from 100 to 160 with a title 75
  // wide wants 95, grows by 35 and starts at 65. The minimum stops the left edge at INT16_MIN, so
  // the 16-bit coordinate cannot wrap.
  const int16_t grown = int16_t(std::min<int32_t>(wanted - width, button.rect.left - INT16_MIN));
  button.rect.left = int16_t(button.rect.left - grown);
  return grown;
}

}  // namespace

void FitDialogButtons(VFormContext& context) {
  FormRecord* form = context.GetForm();
  if (!form) return;
  RuntimeObjectRecord* cancel = ButtonNamed(*form, "bCancel");
  if (RuntimeObjectRecord* ok = ButtonNamed(*form, "bOK")) {
    // OK is widened before Cancel, because Cancel must first shift by OK's growth as a whole,
    // keeping its width. Its own widening afterwards moves only its left edge, so the gap between
    // the two is kept.
    const int16_t grown = WidenForTitle(context, *ok);
    if (cancel && grown > 0) {
      cancel->rect.left = int16_t(cancel->rect.left - grown);
      cancel->rect.right = int16_t(cancel->rect.right - grown);
    }
  }
  if (cancel) WidenForTitle(context, *cancel);
}

bool GoToPageByValue(VFormObject& object) {
  const RuntimeObjectRecord& r = *object.GetRecord();
  if (r.type != kRecordActive || r.action != kActionGoToPage) return false;
  const int32_t page = PageNumberOf(object);
  // The upper bound guards the cast below: 65537 would otherwise become page 1.
  if (page <= 0 || page > INT16_MAX) return false;
  object.GetContext()->SetPendingPage(int16_t(page));
  return true;
}

TbWindowPtr FrontEntryWindow(TbWindowPtr window) {
  // The null test must precede the kind lookup; a null window is treated like any that is no
  // palette.
  if (window && TbGetWindowKind(window) == kWindowKindPalette) return FirstVisibleWindow();
  return GetFrontDocumentWindow();
}

namespace {

constexpr TbTypeCode kScrapPicture = TbFourCC("PICT");
constexpr int16_t kPastedTransferMode = 1;
constexpr int32_t kLargestSizedPicture = 32767;

}  // namespace

// The settings are reset to their defaults even though the answer is a refusal, so the caller
// never reads an uninitialised block.
int16_t AskPictureCompression(PictureCompression* settings) {
  *settings = PictureCompression{};
  return kPictureCompressionRefused;
}

int16_t PastePicture(bool, const PictureCompression&, TbHandle* picture) {
  // With a null handle the call only reports the length of the picture data; the second call below
  // copies it.
  const int32_t length = TbGetScrap(nullptr, kScrapPicture, nullptr);
  if (length > 0) {
    if (!*picture) *picture = TbNewHandle(length);
    else TbSetHandleSize(*picture, length);
  }
  // The order of these tests matters: the handle's size is compared with the length before the
  // copy, which catches a failed resize, and the trailer is appended only to a complete picture.
  // Any failure also discards the value that was there before.
  if (length <= 0 || !*picture || TbGetHandleSize(*picture) != length ||
      TbGetScrap(*picture, kScrapPicture, nullptr) != length ||
      !AppendPictureTrailer(*picture, PictureTrailer{0, 0, kPastedTransferMode})) {
    if (*picture) TbDisposeHandle(*picture);
    *picture = nullptr;
    return 0;
  }
  // The size is read again because it now includes the trailer. Above the limit the result is -1,
  // but the handle stays filled and remains the caller's to dispose of.
  const int32_t size = TbGetHandleSize(*picture);
  return size > kLargestSizedPicture ? int16_t(-1) : int16_t(size);
}

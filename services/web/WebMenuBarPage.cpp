// WebMenuBarPage: menus in rows of at most five, each row a table of two rows (titles, items); the
// last cell of a row takes what remains of 100 %. Texts are escaped for HTML; a structure picture
// 'MEPI' (500 + bar) is shown under the menus.
#include "services/web/WebMenuBarPage.h"

#include <algorithm>
#include <cstdlib>

#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "services/web/WebMethods.h"
#include "services/web/WebText.h"

namespace {

constexpr int kMenusPerRow = 5;
// Limits menu titles and item texts alike, counted in bytes before encoding.
constexpr size_t kMostTitle = 80;
constexpr TbTypeCode kMenuBarPictureType = TbFourCC("MEPI");
constexpr int16_t kMenuBarPictureBase = 500;
constexpr char kLineEnd[] = "\r\n";

// Stands in until a reader is installed: every bar is then reported as missing, and the list is
// left untouched.
bool NoBar(int16_t, std::vector<WebMenu>*) { return false; }

// The cut comes before the encoding, so an entity such as "&amp;" is never split; the result may
// therefore be longer than 80.
std::string Prepared(const std::string& text) {
  return EncodeWebTextDefault(text.substr(0, kMostTitle), kWebEncodeHtml);
}

// The width of a cell: 100 / count under five menus, else 20; the last of a row what remains.
int CellWidth(size_t count, size_t inRow, size_t column) {
  // The count is that of the whole bar, not of the row, and must not be 0. Three menus give 33, 33
  // and 34; seven give five cells of 20, then a second row of 20 and 80.
  const int each = count < size_t(kMenusPerRow) ? int(100 / count) : 100 / kMenusPerRow;
  return column + 1 == inRow ? 100 - each * int(column) : each;
}

std::string WidthAttribute(int width) {
  return width > 5 ? "WIDTH=\"" + std::to_string(width) + "%\"" : std::string();
}

// The bar, menu and item numbers all count from 1 and form the segment that ChosenMenuItemMethod
// takes apart again. An item with a window of its own is linked by its method's name instead, so
// its link carries no position.
void AppendItem(const WebMenuItem& item, int16_t bar, size_t menu, size_t number, const WebPageLinks& links,
                std::string& page) {
  if (!item.usable) {
    page += "<BR><FONT COLOR=\"#777777\"><B>&nbsp;</B>" + Prepared(item.text) + "   </FONT>";
    return;
  }
  const std::string target =
      item.newWindow ? "/Q9METHOD/" + UrlEncodeBlock(item.method)
                     : links.Url("/Q9menu/" + std::to_string(bar) + "-" + std::to_string(menu) + "-" + std::to_string(number));
  page += "<BR><B>&nbsp;</B><A Href=\"" + target + "\"";
  if (item.newWindow) page += " Target=\"_blank\"";
  page += ">" + Prepared(item.text) + "</A>&nbsp;&nbsp;&nbsp;";
}

void AppendRow(const std::vector<WebMenu>& menus, size_t first, int16_t bar, const WebPageLinks& links,
               std::string& page) {
  // The first index must lie below the number of menus, or the unsigned subtraction would wrap.
  const size_t inRow = std::min(menus.size() - first, size_t(kMenusPerRow));
  page += "<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"1\" BGCOLOR=\"#CCCCCC\">";
  page += "<TR><TD VALIGN=\"TOP\">";
  page += "<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"1\">";
  page += kLineEnd;
  page += "<TR>";
  for (size_t c = 0; c < inRow; ++c) {
    page += "<TD NOWRAP " + WidthAttribute(CellWidth(menus.size(), inRow, c)) +
            " HEIGHT=\"20\" VALIGN=\"MIDDLE\" BGCOLOR=\"#000000\"><FONT COLOR=\"#FFFFFF\"><B>&nbsp;" +
            Prepared(menus[first + c].title) + "&nbsp;&nbsp;&nbsp;</B></FONT></TD>";
  }
  page += "</TR>";
  page += kLineEnd;
  page += "<TR>";
  // This second pass repeats the widths of the title cells, so that each list of items stays under
  // its title.
  for (size_t c = 0; c < inRow; ++c) {
    page += "<TD NOWRAP " + WidthAttribute(CellWidth(menus.size(), inRow, c)) +
            " VALIGN=\"TOP\" BGCOLOR=\"#FFFFFF\">";
    const WebMenu& menu = menus[first + c];
    // Unusable items are counted too, so a number is the item's place in the menu's list: the
    // second menu of the second row is menu 7 (5 + 1 + 1).
    for (size_t i = 0; i < menu.items.size(); ++i) AppendItem(menu.items[i], bar, first + c + 1, i + 1, links, page);
    page += "</TD>";
  }
  page += "</TR></TABLE></TD></TR></TABLE>";
  page += kLineEnd;
}

bool HasMenuBarPicture(int16_t bar) {
  TbHandle picture = nullptr;
  const bool found =
      GetStoredResource(kMenuBarPictureType, int16_t(kMenuBarPictureBase + bar), &picture, true) == 0 && picture;
  // The picture is loaded only to learn that it exists, since the page refers to it by URL; the
  // handle is released whatever the result.
  if (picture) TbDisposeHandle(picture);
  return found;
}

// The item's method when the user may choose the item and run the method.
int16_t UsableItemMethod(const WebMenuItem& item) {
  // Both the composing of the page and the choice of an item go through this test, so a link is
  // shown and followed under the same rule.
  return item.usable && !item.method.empty() ? MethodNumberForUser(item.method) : int16_t(0);
}

}  // namespace

template <>
const WebMenuBarServices ServiceHook<WebMenuBarServices>::kStandard{.readMenuBar = NoBar};

bool WebMenuBarExists(int16_t bar) { return Installed<WebMenuBarServices>().readMenuBar(bar, nullptr); }

bool ComposeMenuBarPage(int16_t bar, const WebPageLinks& links, bool positioned, std::string* page) {
  std::vector<WebMenu> menus;
  // On failure the caller's page is left as it was.
  if (!Installed<WebMenuBarServices>().readMenuBar(bar, &menus)) return false;
  // An item whose method is gone, or refuses the user, is shown without its link.
  for (WebMenu& menu : menus)
    for (WebMenuItem& item : menu.items) item.usable = UsableItemMethod(item) != 0;
  std::string& p = *page;
  p = positioned ? "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">"
                 : "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">";
  p += kLineEnd;
  p += "<HTML>";
  p += kLineEnd;
  p += "<HEAD>";
  p += kLineEnd;
  p += links.BaseElement();
  p += "<META NAME=\"GENERATOR\" CONTENT=\"Mirval - Q9\">";
  p += kLineEnd;
  p += "<TITLE>Menu Bar " + std::to_string(bar) + "</TITLE>";
  p += kLineEnd;
  p += "</HEAD>";
  p += kLineEnd;
  p += "<BODY BGCOLOR=\"#EEEEEE\">";
  p += kLineEnd;
  // Twelve menus give rows starting at 0, 5 and 10; a bar without menus gives a page without
  // tables.
  for (size_t first = 0; first < menus.size(); first += kMenusPerRow) AppendRow(menus, first, bar, links, p);
  if (HasMenuBarPicture(bar)) {
    p += "<BR><BR><CENTER><IMG SRC=\"/Q9img/Q9mbarpict/" + std::to_string(kMenuBarPictureBase + bar) + "\"></CENTER>";
    p += kLineEnd;
  }
  p += "</BODY>";
  p += kLineEnd;
  p += "</HTML>";
  p += kLineEnd;
  return true;
}

// "1-7-2" yields the second item of the seventh menu of bar 1; a malformed or out-of-range segment
// yields 0.
int16_t ChosenMenuItemMethod(const std::string& segment) {
  // "bar-menu-item", each a decimal number from 1.
  int numbers[3] = {0, 0, 0};
  size_t at = 0;
  for (int n = 0; n < 3; ++n) {
    // The last number takes all that remains, so in "1-2-3-4" it is "3-4", which the digit test
    // refuses.
    const size_t end = n < 2 ? segment.find('-', at) : segment.size();
    if (end == std::string::npos) return 0;
    const std::string digits = segment.substr(at, end - at);
    // At most four digits keep the value at 9999 or less, within the int16_t that the bar number
    // is cast to below.
    if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    numbers[n] = std::atoi(digits.c_str());
    at = end + 1;
  }
  std::vector<WebMenu> menus;
  // The bar is read afresh, so the numbers are checked against its present menus and not those of
  // the page that carried the link.
  if (numbers[0] < 1 || !Installed<WebMenuBarServices>().readMenuBar(int16_t(numbers[0]), &menus)) return 0;
  if (numbers[1] < 1 || size_t(numbers[1]) > menus.size()) return 0;
  const WebMenu& menu = menus[size_t(numbers[1] - 1)];
  if (numbers[2] < 1 || size_t(numbers[2]) > menu.items.size()) return 0;
  // The right to the item is tested again here, because a URL can name an item that the page
  // showed without a link.
  return UsableItemMethod(menu.items[size_t(numbers[2] - 1)]);
}

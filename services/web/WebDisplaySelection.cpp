// WebDisplaySelection: the objects of a column are written with coordinates relative to it; a cell
// shows a field's value as text (a list is not entered in place) and a static text as it is. Rows
// are read from the table's selection with the records loaded read-only, one at a time.
#include "services/web/WebDisplaySelection.h"

#include <algorithm>
#include <vector>

#include "app/dataentry/ListEntryContext.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/FieldReferences.h"
#include "services/web/WebContexts.h"
#include "services/web/WebEntryPages.h"
#include "services/web/WebMethods.h"
#include "services/web/WebPictures.h"
#include "services/web/WebRequests.h"
#include "services/web/WebText.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
// ApplyPostedList looks for this text inside the posted names, so the button's input name,
// "Q9Var.zzzdone", is recognised by its end.
constexpr char kClosingButton[] = "zzzdone";
constexpr int16_t kClosingTitleList = 26, kClosingTitleItem = 4;
// A line this close to a column's edge counts as its border and does not split it.
constexpr int kNearLine = 3;
// Nine digits give at most 999999999, which fits an int32_t, so std::stoi cannot throw for a
// number too large.
constexpr int kMostDigits = 9;
constexpr int16_t kBuiltInLinkPicture = 996;

// An object refused here is left out of the page wherever it lies: of the active objects only the
// two plain button kinds pass.
bool IsShown(const RuntimeObjectRecord& o) {
  if (o.IsHidden()) return false;
  switch (o.type) {
    case kRecordField:
    case kRecordText:
    case kRecordGroupBox: return true;
    case kRecordActive: return o.kind == kActiveButton || o.kind == kActiveDefaultButton;
    default: return false;
  }
}

bool IsClosing(const RuntimeObjectRecord& o) {
  return o.type == kRecordActive &&
         (o.kind == kActiveButton || o.kind == kActiveInvisibleButton || o.kind == kActiveHighlightButton ||
          o.kind == kActiveBevelButton || o.kind == kActiveDefaultButton);
}

// A column or a heading: its rectangle and the objects in it, relative to its top left.
struct Column {
  // The rectangle stays in form coordinates; only the objects are moved.
  ObjectRect rect;
  std::vector<RuntimeObjectRecord> objects;
};

// The parts do not share one origin: head objects keep form coordinates, foot objects count from
// the break marker, and those of a column or heading from its own corner. Columns and headings are
// matched by their index.
struct ListAreas {
  std::vector<RuntimeObjectRecord> head, foot;
  std::vector<Column> columns, headings;
};

// A copy of the object that owns its own texts, lists and picture, moved up by dv and left by dh;
// it has no run-time object of its own.
RuntimeObjectRecord DuplicateFormObject(const RuntimeObjectRecord& o, int16_t dv, int16_t dh) {
  RuntimeObjectRecord copy;
  copy.type = o.type;
  copy.flags = o.flags;
  copy.name = o.name;
  // For example, an object at top 112, left 60 in a column at top 100, left 50 gets top 12, left
  // 10.
  copy.rect = ObjectRect{int16_t(o.rect.top - dv), int16_t(o.rect.left - dh), int16_t(o.rect.bottom - dv),
                         int16_t(o.rect.right - dh)};
  copy.tableIndex = o.tableIndex;
  copy.fieldNumber = o.fieldNumber;
  copy.kind = o.kind;
  copy.action = o.action;
  copy.variable = o.variable;
  copy.format = o.format;
  copy.text = o.text;
  copy.font = o.font;
  copy.size = o.size;
  copy.style = o.style;
  copy.alignment = o.alignment;
  copy.foreColor = o.foreColor;
  copy.backColor = o.backColor;
  copy.foreRGB = o.foreRGB;
  copy.backRGB = o.backRGB;
  copy.helpTip = o.helpTip;
  copy.entry = o.entry;
  copy.entryFormat = o.entryFormat;
  copy.picture = o.picture;
  copy.libraryPicture = o.libraryPicture;
  return copy;
}

// Vertical lines split the columns they cross, away from their edges.
void SplitByLines(std::vector<Column>& columns, const std::vector<const RuntimeObjectRecord*>& lines) {
  for (const RuntimeObjectRecord* line : lines) {
    const int x = line->rect.left;
    // The count is taken before the loop because pieces are appended to the same vector. A new
    // piece starts at the line itself, so this line need not be tried on it.
    const size_t existing = columns.size();
    for (size_t n = 0; n < existing; ++n) {
      Column& c = columns[n];
      if (c.rect.left + kNearLine < x && x < c.rect.right - kNearLine) {
        // The right piece is copied before the left one is narrowed, and c is not used after
        // push_back, which may move the vector's elements. A column from 0 to 200 with a line at
        // 80 becomes 0 to 80 and 80 to 200; a line at 2 or 198 changes nothing.
        const ObjectRect right{c.rect.top, int16_t(x), c.rect.bottom, c.rect.right};
        c.rect.right = int16_t(x);
        columns.push_back(Column{right, {}});
      }
    }
  }
  // Left-to-right order matters beyond looks: RenderDisplaySelection puts heading n over column n.
  std::stable_sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.rect.left < b.rect.left; });
}

// Works in two passes: rectangles and lines first make the columns and headings, then each shown
// object goes to the first area it touches. A list without a form gives empty areas, without even
// the closing button.
ListAreas BuildListFormAreas(const saisierec_list& list) {
  ListAreas areas;
  const FormRecord* form = list.GetForm();
  if (!form) return areas;
  const ListMarkers& m = list.Markers();
  std::vector<const RuntimeObjectRecord*> objects, lines;
  for (const ObjectChain& page : form->pages)
    for (const auto& o : page) objects.push_back(o.get());
  // The band is wide enough that in practice only the vertical position of a rectangle decides
  // whether it is a column.
  const ObjectRect band{m.header, -30000, m.detail, 30000};
  for (const RuntimeObjectRecord* o : objects) {
    if (o->type == kRecordLine && std::abs(o->rect.right - o->rect.left) < 5) lines.push_back(o);
    if (o->type != kRecordRect) continue;
    // One rectangle may give both a column and a heading. With the header marker at 40 and the
    // detail marker at 60, a rectangle from 10 to 60 gives a column from 40 to 60 and, below, a
    // heading from 10 to 40.
    if (o->rect.Intersects(band)) {
      ObjectRect r = o->rect;
      if (r.top < m.header) r.top = m.header;
      areas.columns.push_back(Column{r, {}});
    }
    if (o->rect.top < m.header) {
      ObjectRect r = o->rect;
      if (r.bottom > m.header) r.bottom = m.header;
      areas.headings.push_back(Column{r, {}});
    }
  }
  // The split must come before the objects are placed: a new piece starts with no objects, and
  // those already placed would all stay in the left piece.
  SplitByLines(areas.columns, lines);
  SplitByLines(areas.headings, lines);
  bool closing = false;
  for (const RuntimeObjectRecord* o : objects) {
    if (!IsShown(*o)) continue;
    // The object's top alone decides: one that begins above the header marker belongs to a heading
    // or the head even if it reaches into the detail band.
    if (o->rect.top < m.header) {
      auto heading = std::find_if(areas.headings.begin(), areas.headings.end(),
                                  [o](const Column& c) { return c.rect.Intersects(o->rect); });
      if (heading != areas.headings.end()) heading->objects.push_back(DuplicateFormObject(*o, heading->rect.top, heading->rect.left));
      else areas.head.push_back(DuplicateFormObject(*o, 0, 0));
      continue;
    }
    auto column = std::find_if(areas.columns.begin(), areas.columns.end(),
                               [o](const Column& c) { return c.rect.Intersects(o->rect); });
    // An object that touches a column but begins below the detail marker is still tried for the
    // foot; one that fits neither is dropped.
    if (column != areas.columns.end() && o->rect.top <= m.detail) {
      column->objects.push_back(DuplicateFormObject(*o, column->rect.top, column->rect.left));
    } else if (o->rect.top >= m.breakArea && o->rect.top <= m.footer) {
      areas.foot.push_back(DuplicateFormObject(*o, m.breakArea, 0));
      // Only a button of the foot counts, because the foot is the one part written inside the
      // page's FORM element.
      closing = closing || IsClosing(*o);
    }
  }
  if (!closing) {
    RuntimeObjectRecord done;
    done.type = kRecordActive;
    done.kind = kActiveButton;
    done.action = kActionAccept;
    done.variable = kClosingButton;
    // The title comes as a length byte followed by its characters. The zeroed buffer makes an
    // unfilled one read as empty, and the button is then called "Done".
    unsigned char title[256] = {0};
    GetIndexedString(title, kClosingTitleList, kClosingTitleItem);
    done.format.assign(reinterpret_cast<const char*>(title + 1), title[0]);
    if (done.format.empty()) done.format = "Done";
    // The place only sets the button's turn in WritePart: after foot objects that begin less than
    // 5 below the break marker, before those further down.
    done.rect = ObjectRect{5, 5, 50, 50};
    areas.foot.push_back(std::move(done));
  }
  return areas;
}

// The objects of a part in reading order: fields as their value's text, texts, buttons.
std::string WritePart(const std::vector<RuntimeObjectRecord>& part, int16_t table) {
  std::vector<const RuntimeObjectRecord*> objects;
  for (const RuntimeObjectRecord& o : part) objects.push_back(&o);
  // Tops are compared exactly: an object at top 10, left 100 comes before one at top 11, left 0.
  // Equal places keep the form's order.
  std::stable_sort(objects.begin(), objects.end(), [](const RuntimeObjectRecord* a, const RuntimeObjectRecord* b) {
    return a->rect.top != b->rect.top ? a->rect.top < b->rect.top : a->rect.left < b->rect.left;
  });
  std::string out;
  for (const RuntimeObjectRecord* object : objects) {
    const RuntimeObjectRecord& o = *object;
    switch (o.type) {
      case kRecordField: {
        // The value is read through a field reference, so it depends on the record loaded at that
        // moment; the row loop of RenderDisplaySelection loads each record before it writes the
        // cells.
        ValueReference field;
        field.kind = kReferenceField;
        field.field.field = o.fieldNumber;
        // A table index of 0 stands for the list's own table.
        field.field.table = o.tableIndex != 0 ? o.tableIndex : table;
        LangValue value;
        if (GetFieldReferenceValue(field, value) == 0 && value.tag != kLangUndefined)
          out += WebStyledText(o, LangValueToText(value, o.format));
        DisposeValue(value);
        break;
      }
      case kRecordText:
      case kRecordGroupBox: out += WebStyledText(o, o.text); break;
      case kRecordActive:
        out += "<INPUT Type=\"submit\" Name=\"" + WebHtml(MakeVariableInputName(o.variable, false)) + "\" Value=\"" + WebHtml(o.format) + "\">" +
               kLineEnd;
        break;
      default: break;
    }
  }
  return out;
}

}  // namespace

bool ShowListInBrowser(saisierec_list& list) {
  WebContextProcess* context = CurrentContext();
  if (!context) {
    list.EndList(false);
    return false;
  }
  // The context may already be showing another list, so its list and first row are kept and put
  // back at the end; otherwise the context would go on pointing at a list that is over.
  saisierec_list* outer = context->list;
  const int32_t outerFirst = context->firstListed;
  context->list = &list;
  context->firstListed = 0;
  // A false answer means that the context is to end or its time-out passed: the list is then ended
  // as not accepted, but the function still returns true, since there was a context to serve.
  while (!list.Done())
    if (!WaitForFormRequest([&list] { return list.Done(); })) {
      list.EndList(false);
      break;
    }
  context->list = outer;
  context->firstListed = outerFirst;
  return true;
}

std::string RenderDisplaySelection(saisierec_list& list, const WebPageLinks& links, bool positioned) {
  const int16_t table = list.Table();
  const ListAreas areas = BuildListFormAreas(list);
  std::string page = std::string(positioned ? "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Final//EN\">"
                                            : "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">") +
                     kLineEnd + "<HTML>" +
                     kLineEnd + "<HEAD>" + kLineEnd + links.BaseElement() + "<META NAME=\"GENERATOR\" CONTENT=\"Mirval - Q9\">" + kLineEnd +
                     "<TITLE>Display Selection: " + WebHtml(WebTableName(table)) + "</TITLE>" + kLineEnd + "</HEAD>" +
                     kLineEnd + "<BODY>" + kLineEnd;
  page += WritePart(areas.head, table) + "<BR><BR>" + kLineEnd + kLineEnd;
  page += std::string("<TABLE Border Cellpadding=\"10\">");
  if (!areas.columns.empty()) {
    // The empty first heading stands over the column of record links.
    page += std::string("<TR><TH></TH>");
    for (size_t n = 0; n < areas.columns.size(); ++n)
      page += "<TH>" + (n < areas.headings.size() ? WritePart(areas.headings[n].objects, table) : std::string()) + "</TH>";
    page += std::string("</TR>") + kLineEnd;
  }
  const int32_t rows = SelectionSizeOf(table);
  // A page of rows when the paging asks for one, every row otherwise.
  const WebProcessFields& paging = CurrentWebFields();
  const int32_t perPage = paging.recordsPerPage;
  int32_t first = 0, last = rows;
  if (perPage > 0 && rows > 0) {
    WebContextProcess* context = CurrentContext();
    // The kept first row may lie past the end if the selection has shrunk. With 45 rows, 20 a page
    // and a kept row of 60, first becomes 44 and last 45. The test for rows above 0 keeps the
    // clamp's bounds in order.
    first = std::clamp<int32_t>(context ? context->firstListed : 0, 0, rows - 1);
    last = first + std::min(perPage, rows - first);
  }
  const bool builtInIcon = paging.linkPicture == kBuiltInLinkPicture;
  // The text ends with the quote that closes Src, whose opening quote is written in the row loop,
  // so that the sizes can follow as attributes.
  std::string icon = (builtInIcon ? "/Q9img/Q9trueres/" : "/Q9img/q9res/") + std::to_string(paging.linkPicture) + "\"";
  int16_t iconWidth = 0, iconHeight = 0;
  if (StoredPictureSize(paging.linkPicture, builtInIcon, &iconWidth, &iconHeight))
    icon += " Width=" + std::to_string(iconWidth) + " Height=" + std::to_string(iconHeight);
  SetTableReadOnlyAccess(table, true);
  for (int32_t row = first; row < last; ++row) {
    // A record that cannot be loaded is passed over, so a page may show fewer rows than asked.
    if (!LoadCurrentRecord(GetSelectionRecordNumber(row, table), table)) continue;
    // The link carries the position in the whole selection, counted from 0, not the place on the
    // page: with 20 rows a page, the second page starts at 20.
    page += "<TR><TD><A Href=\"" + links.Url("/Q9disprec/" + std::to_string(row)) + "\"><IMG Src=\"" + icon +
            " Border=\"0\"></A></TD>";
    for (const Column& column : areas.columns) page += "<TD>" + WritePart(column.objects, table) + "</TD>";
    page += std::string("</TR>") + kLineEnd;
  }
  UnloadCurrentRecord(table);
  SetTableReadOnlyAccess(table, false);
  page += std::string("</TABLE>") + kLineEnd + kLineEnd;
  if (perPage > 0 && rows > perPage) {
    // The division rounds up: 45 rows at 20 a page make 3 pages. The setting pageLinks caps the
    // links, which always start from page 1; 0 or less gives none.
    const int32_t pages = std::min((rows + perPage - 1) / perPage, std::max(paging.pageLinks, 0));
    const int32_t shown = first / perPage + 1;
    for (int32_t n = 1; n <= pages; ++n)
      page += n == shown ? std::to_string(n) + " "
                         : "<A Href=\"" + links.Url("/Q9DisplaySel/" + std::to_string(n)) + "\">" + std::to_string(n) + "</A> ";
  }
  page += std::string(kLineEnd) + kLineEnd;
  page += "<FORM Method=\"POST\" Action=\"" +
          links.FolderUrl("/Q9dataentry/" + std::to_string(table) + "/" + std::to_string(table)) + "\">" + kLineEnd + WritePart(areas.foot, table) + "</FORM>" + kLineEnd;
  return page + "</BODY>" + kLineEnd + "</HTML>" + kLineEnd;
}

bool ShowSelectionRecord(saisierec_list& list, const std::string& position) {
  // Only plain digits pass, so the row cannot be negative and just the upper bound is left to
  // test.
  if (position.empty() || position.size() > size_t(kMostDigits) ||
      position.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int32_t row = std::stoi(position);
  if (row >= list.RowCount()) return false;
  return list.OpenRow(row);
}

bool ShowListPage(saisierec_list& list, const std::string& number) {
  WebContextProcess* context = CurrentContext();
  const int32_t perPage = CurrentWebFields().recordsPerPage;
  if (!context || perPage <= 0 || number.empty() || number.size() > size_t(kMostDigits) ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  // Pages count from 1 and rows from 0. The product is made in 64 bits, as a nine-digit page times
  // the page size can exceed 32. With 45 rows at 20 a page, page 3 starts at row 40, while page 4
  // would start at 60 and is refused; an empty list has no page 1.
  const int64_t page = std::stoll(number);
  if (page < 1 || (page - 1) * perPage >= list.RowCount()) return false;
  context->firstListed = int32_t((page - 1) * perPage);
  return true;
}

void ApplyPostedList(saisierec_list& list, const std::string& body) {
  // The first name that decides ends the list, and later pairs are not read. Only names are
  // tested, not values; a post that holds none of these words leaves the list open.
  for (const auto& [name, value] : DecodeFormData(body)) {
    if (FindNoCase(name, "cancel") != std::string::npos) {
      list.EndList(false);
      return;
    }
    if (FindNoCase(name, kClosingButton) != std::string::npos || FindNoCase(name, "accept") != std::string::npos) {
      list.EndList(true);
      return;
    }
  }
}

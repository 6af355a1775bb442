// WebEntryPages: browsers that place elements themselves get one absolutely positioned DIV per
// object; for the others the table layout places each object in the cell of its snapped top-left corner and
// spans it over the cells its rectangle covers; a form of one object is written without a table.
// Input sizes count the average of "i" and "M" of the default font, and rows the object's line
// height, measured in our fonts. A post reaches only the fields the form
// shows, and only while the entry may modify its record.
#include "services/web/WebEntryPages.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "app/dataentry/EntryValueChecks.h"
#include "app/dataentry/MandatoryFields.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "forms/runtime/FormArrays.h"
#include "forms/runtime/FormDrawing.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Indicator.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormObject_TabControl.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbTime.h"
#include "services/charts/ChartComponent.h"
#include "services/web/WebContextLinks.h"
#include "services/web/WebContexts.h"
#include "services/web/WebPaths.h"
#include "services/web/WebMethods.h"
#include "services/web/WebRequests.h"
#include "services/web/WebState.h"
#include "services/web/WebText.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int kCell = 5;
// The width of a character when the default font measures none.
constexpr int kAverageCharWidth = 7;
// Input sizes are counted in characters of the system font.
constexpr int16_t kWebDefaultFont = 0;
constexpr int kMostGridCells = 1 << 20;
constexpr char kLineEnd[] = "\r\n";
constexpr TbTypeCode kHelpTipType = TbFourCC("HEQ9");
constexpr char kFieldPrefix[] = "Q9Field";
constexpr char kVariablePrefix[] = "Q9Var";
// The prefixes a posted name is tested for, in this order and in any case of their letters.
constexpr char kPostedRadio[] = "Q9radio";
constexpr char kPostedVariable[] = "Q9var";
constexpr char kPostedField[] = "Q9field";
// The kinds of variable an object's input name tells by its separator.
constexpr int kProcessVariableKind = 1;
constexpr int kInterprocessVariableKind = 2;
constexpr int16_t kErrorFormShownToBrowser = -1000;
constexpr int16_t kErrorNoForm = -9700;  // ends the method without an error of its own

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A decimal number at the end of the text, without a string of its own: a table writes thousands.
void AppendNumber(std::string& out, int n) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, size_t(end - digits));
}
int Snap(int value) { return (value + 2) / kCell * kCell; }

int16_t TableOf(const RecordEntryContext& entry, const RuntimeObjectRecord& o) {
  return o.tableIndex != 0 ? o.tableIndex : entry.EntryTable();
}


bool IsButton(const RuntimeObjectRecord& o) {
  return o.type == kRecordActive && (o.kind == kActiveButton || o.kind == kActiveDefaultButton);
}

bool IsTabControl(const RuntimeObjectRecord& o) { return o.type == kRecordActive && o.kind == kActiveTabControl; }
bool IsVariableArea(const RuntimeObjectRecord& o) {
  return o.type == kRecordActive && (o.kind == kActiveEnterable || o.kind == kActiveDisplay);
}
bool IsCheckBox(const RuntimeObjectRecord& o) { return o.type == kRecordActive && o.kind == kActiveCheckBox; }
bool IsPluginArea(const RuntimeObjectRecord& o) { return o.type == kRecordActive && o.kind == kActivePluginArea; }
bool IsRadio(const RuntimeObjectRecord& o) { return o.type == kRecordActive && o.kind == kActiveRadio; }
bool IsChartArea(const RuntimeObjectRecord& o) { return o.type == kRecordActive && o.kind == kActiveGraph; }

// The chart reference a chart area's variable holds; 0 for none.
int32_t ChartReferenceOf(const RuntimeObjectRecord& o) {
  LangValue value;
  if (!o.runtime || !o.runtime->GetValue(value)) return 0;
  const int32_t reference = value.tag == kLangLong ? value.longValue : 0;
  DisposeValue(value);
  return reference;
}

// The chart's picture, drawn by the chart component: its objects all, with the chart's data.
std::vector<uint8_t> ChartPicture(int32_t reference) {
  std::vector<uint8_t> bytes;
  if (reference == 0) return bytes;
  int32_t chart = reference, objects = -1;
  void* parameters[] = {&chart, &objects};
  TbHandle picture = nullptr;
  ChartComponentEntry(9, parameters, nullptr, &picture);
  if (picture && TbIsHandle(picture) && *picture)
    bytes.assign(reinterpret_cast<const uint8_t*>(*picture),
                 reinterpret_cast<const uint8_t*>(*picture) + std::max<int32_t>(0, TbGetHandleSize(picture)));
  if (picture) TbDisposeHandle(picture);
  return bytes;
}
bool IsArrayList(const RuntimeObjectRecord& o) {
  if (o.type != kRecordActive) return false;
  switch (o.kind) {
    case kActivePopUp:
    case kActiveScrollArea:
    case kActiveDropDownList:
    case kActiveComboBox:
    case kActivePopUpList: return true;
    default: return false;
  }
}
bool IsChoice(const RuntimeObjectRecord& o) { return IsCheckBox(o) || IsRadio(o) || IsArrayList(o); }
bool IsInterprocess(const RuntimeObjectRecord& o) { return (o.flags & kRecordFlagInterprocess) != 0; }

// The active kinds a page shows: variable areas, buttons, choices and lists, charts, plug-in
// areas, tab controls and the bevel buttons that may lie over a picture.
bool IsRenderedActiveKind(uint8_t kind) {
  switch (kind) {
    case kActiveEnterable: case kActiveDisplay: case kActiveButton: case kActiveRadio: case kActiveCheckBox:
    case kActivePopUp: case kActiveScrollArea: case kActiveGraph: case kActivePluginArea: case kActiveTabControl:
    case kActiveBevelButton: case kActiveDropDownList: case kActiveComboBox: case kActivePopUpList:
    case kActiveDefaultButton: return true;
    default: return false;
  }
}

// Rectangles are drawn only by the positioned layout, as boxes of their own.
bool IsObjectRendered(const RuntimeObjectRecord& o, bool positioned) {
  if (o.IsHidden()) return false;
  switch (o.type) {
    case kRecordField:
    case kRecordText:
    case kRecordGroupBox:
    case kRecordPicture:
    case kRecordPicture2: return true;
    case kRecordRect: return positioned;
    case kRecordLine: return std::abs(o.rect.bottom - o.rect.top) < kCell;
    case kRecordActive: return IsRenderedActiveKind(o.kind);
    default: return false;
  }
}

// The object's own foreground as 0xRRGGBB; -1 when it has none.
int32_t ForegroundRGB(const RuntimeObjectRecord& o) {
  COLORREF c = 0;
  if (!RecordForeRGB(o, &c)) return -1;
  return (int32_t(c & 0xFF) << 16) | int32_t(c & 0xFF00) | int32_t((c >> 16) & 0xFF);
}

std::string HexColor(int32_t rgb) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%06X", unsigned(rgb & 0xFFFFFF));
  return hex;
}

}  // namespace

void WriteCssColor(std::string& out, int32_t rgb) {
  if (rgb == -1 || rgb == -2) return;
  struct Named {
    int32_t rgb;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {0x000000, "black"},  {0xC0C0C0, "silver"}, {0x808080, "gray"},  {0xFFFFFF, "white"},
      {0x800000, "maroon"}, {0xFF0000, "red"},    {0x800080, "purple"}, {0xFF00FF, "fuchsia"},
      {0x008000, "green"},  {0x00FF00, "lime"},   {0x808000, "olive"}, {0xFFFF00, "yellow"},
      {0x000080, "navy"},   {0x0000FF, "blue"},   {0x008080, "teal"},  {0x00FFFF, "aqua"}};
  for (const Named& n : kNames)
    if (n.rgb == (rgb & 0xFFFFFF)) {
      out += n.name;
      return;
    }
  out += HexColor(rgb);
}

// Black is the page's own text colour: only other colours are written.
void WriteFontColorStart(std::string& out, int32_t rgb) {
  if (rgb == 0 || rgb == -1 || rgb == -2) return;
  out += "<FONT color=\"" + HexColor(rgb) + "\">";
}

void WriteFontColorEnd(std::string& out, int32_t rgb) {
  if (rgb == 0 || rgb == -1 || rgb == -2) return;
  out += "</FONT>";
}

namespace {

std::string VariableInputName(const RuntimeObjectRecord& o) {
  return MakeVariableInputName(o.variable, (o.flags & kRecordFlagInterprocess) != 0);
}

std::vector<const RuntimeObjectRecord*> RenderedObjects(const RecordEntryContext& entry, bool positioned = false);
bool IsPictureObject(const RuntimeObjectRecord& o) { return o.type == kRecordPicture || o.type == kRecordPicture2; }

// A number for each picture URL of the process, so that a browser never shows a picture it kept
// from an earlier page; never 0.
uint32_t NextPictureSerial() {
  uint32_t& serial = CurrentWebState().pictureSerial;
  if (serial == 0) {
    std::random_device random;
    serial = (random() & 0x7FFFFFFF) + TbTickCount();
  }
  if (++serial == 0) serial = 1;
  return serial;
}

// Where a picture stands beside the next object of the page: tops or bottoms together, else middle.
std::string WriteAlignAttribute(const RecordEntryContext& entry, const RuntimeObjectRecord& o) {
  const std::vector<const RuntimeObjectRecord*> objects = RenderedObjects(entry);
  const auto at = std::find(objects.begin(), objects.end(), &o);
  if (at == objects.end() || at + 1 == objects.end()) return {};
  const RuntimeObjectRecord& next = **(at + 1);
  const char* align = std::abs(next.rect.top - o.rect.top) <= 2         ? "top"
                      : std::abs(next.rect.bottom - o.rect.bottom) <= 2 ? "bottom"
                                                                        : "middle";
  return std::string(" Align=\"") + align + "\"";
}

// The form's picture objects numbered from 1 over its pages, in form order.
int32_t PictureObjectNumber(const RecordEntryContext& entry, const RuntimeObjectRecord& o) {
  const FormRecord* form = entry.GetForm();
  if (!form) return 0;
  int32_t n = 0;
  for (const ObjectChain& page : form->pages)
    for (const auto& object : page)
      if (IsPictureObject(*object)) {
        ++n;
        if (object.get() == &o) return n;
      }
  return 0;
}

// The buttons that may lie over a picture, which the browser then clicks through the picture.
bool IsClickableOverPicture(const RuntimeObjectRecord& o) {
  if (o.type != kRecordActive || o.IsHidden()) return false;
  return o.kind == kActiveInvisibleButton || o.kind == kActiveHighlightButton || o.kind == kActiveBevelButton ||
         o.kind == kActiveButtonGrid;
}

// The objects of the page the entry shows (page 0 and its current page), in form order.
template <typename Visit>
void ForEachShownObject(const RecordEntryContext& entry, Visit visit) {
  const FormRecord* form = entry.GetForm();
  if (!form) return;
  const size_t page = size_t(std::max<int16_t>(1, entry.GetCurrentPage()));
  for (size_t p : {size_t(0), page})
    if (p < form->pages.size())
      for (const auto& o : form->pages[p])
        if (visit(*o)) return;
}

// The first button over the picture, in form order; null when none lies over it.
const RuntimeObjectRecord* FindButtonOverPicture(const RecordEntryContext& entry, const RuntimeObjectRecord& picture) {
  const RuntimeObjectRecord* found = nullptr;
  ForEachShownObject(entry, [&](const RuntimeObjectRecord& o) {
    if (IsClickableOverPicture(o) && o.rect.Intersects(picture.rect)) found = &o;
    return found != nullptr;
  });
  return found;
}

// The text of the structure's help tip of that number (at most 255 characters), empty without one.
std::string HelpTipText(int16_t tip) {
  if (tip <= 0) return {};
  TbHandle h = nullptr;
  if (GetStoredResource(kHelpTipType, tip, &h, true) != 0 || !h) return {};
  std::string text;
  if (TbGetHandleSize(h) > 0) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(*h);
    text.assign(reinterpret_cast<const char*>(bytes + 1), size_t(std::min<int32_t>(bytes[0], TbGetHandleSize(h) - 1)));
  }
  TbDisposeHandle(h);
  return text;
}

// A picture with a button over it is an image input named by its number: the browser posts where
// it was clicked ("n.x", "n.y"), which the post hands to the button under that point.
void WritePictureElement(const RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
  const int32_t number = PictureObjectNumber(entry, o);
  if (number == 0 || (o.picture.empty() && o.libraryPicture <= 0)) return;
  // The marker's counter is the picture's number: asking for a picture is no step of the pages. A
  // picture of the library needs no context.
  const std::string url =
      o.picture.empty() ? "/Q9img/Q9static/" + std::to_string(o.libraryPicture) + "." + std::to_string(number)
                        : links.Picture("/Q9img/Q9layout/" + std::to_string(number),
                                        links.ContextPart() + "." + std::to_string(number));
  const RuntimeObjectRecord* button = FindButtonOverPicture(entry, o);
  if (button)
    out += "<INPUT Type=\"image\" Src=" + Quoted(url) + " Name=" + Quoted(std::to_string(number)) + " Border=\"0\"";
  else
    out += "<IMG Src=" + Quoted(url);
  out += WriteAlignAttribute(entry, o);
  // The button's help tip tells what a click on the picture does.
  if (const std::string tip = button ? HelpTipText(button->helpTip) : std::string(); !tip.empty())
    out += " ALT=" + Quoted(WebHtml(tip));
  out += std::string(">") + kLineEnd;
}

// Radio buttons whose variables begin with the same character are one group of the page.
std::string RadioGroupName(const RuntimeObjectRecord& o) {
  return std::string("q9radio") + (IsInterprocess(o) ? "-" : ".") + (o.variable.empty() ? std::string() : o.variable.substr(0, 1));
}

std::string WriteEntryCheckHandler(const RuntimeObjectRecord& o, uint8_t type, bool mandatory);

uint8_t FieldTypeOfValue(const LangValue& value) {
  switch (value.tag) {
    case kLangReal: return kFieldReal;
    case kLangInteger: return kFieldInteger;
    case kLangLong: return kFieldLong;
    default: return kFieldText;
  }
}

// A variable's area: an input while the object may be entered, else its value as text; check
// boxes and radio buttons checked while their variable is not 0.
void WriteVariableElement(const RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links,
                   std::string& out) {
  if (!o.runtime) return;
  if (IsArrayList(o)) {
    // The array's elements as options, its current one selected; a scrollable area shows its lines.
    LangValue array;
    if (!o.runtime->GetValue(array) || !IsArrayReference(array)) return;
    WriteFontColorStart(out, ForegroundRGB(o));
    out += "<SELECT Name=" + Quoted(WebHtml(VariableInputName(o)));
    if (o.kind == kActiveScrollArea)
      out += " Size=" + Quoted(std::to_string(std::max(2, (o.rect.bottom - o.rect.top + 2) / GetFontLineHeight(o.font, o.size))));
    out += std::string(">") + kLineEnd;
    int32_t count = 0, selected = 0;
    GetArrayChoice(array, &count, &selected);
    for (int32_t n = 1; n <= count; ++n)
      out += std::string(n == selected ? "<OPTION Selected Value=" : "<OPTION Value=") + Quoted(std::to_string(n)) +
             ">" + WebHtml(ArrayItemToText(array, n, std::string())) + kLineEnd;
    out += std::string("</SELECT>") + kLineEnd;
    WriteFontColorEnd(out, ForegroundRGB(o));
    return;
  }
  if (IsChoice(o)) {
    const bool on = o.runtime->GetBooleanValue();
    const std::string name = IsRadio(o) ? RadioGroupName(o) : VariableInputName(o);
    const std::string value = IsRadio(o) ? o.variable : std::string("on");
    WriteFontColorStart(out, ForegroundRGB(o));
    out += std::string("<INPUT Type=\"") + (IsRadio(o) ? "radio" : "checkbox") + "\" Name=" + Quoted(WebHtml(name)) +
           " Value=" + Quoted(WebHtml(value)) + (on ? " checked" : "") + ">" + WebHtml(o.format);
    WriteFontColorEnd(out, ForegroundRGB(o));
    out += kLineEnd;
    return;
  }
  LangValue value;
  std::string text;
  const bool read = o.runtime->GetValue(value);
  if (read && value.tag != kLangUndefined) text = LangValueToText(value, o.format);
  if (read && value.tag == kLangPicture) {
    // A picture variable: an image the context answers, named to never come from a browser's cache.
    if (value.sized.size <= 0) return;
    out += "<IMG Src=\"" +
           links.Picture("/Q9img/" + WebHtml(VariableInputName(o)) + "/" + std::to_string(NextPictureSerial()) + links.Counter(),
                         links.marker) +
           "\"" + WriteAlignAttribute(entry, o) + ">" + kLineEnd;
    return;
  }
  const uint8_t type = read ? FieldTypeOfValue(value) : uint8_t(kFieldText);
  if (o.kind != kActiveEnterable || (o.flags & kRecordFlagEnterable) == 0 || o.runtime->IsDisabled()) {
    out += WebStyledText(o, text);
    return;
  }
  const int width = o.rect.right - o.rect.left;
  const int rows = (o.rect.bottom - o.rect.top) / GetFontLineHeight(o.font, o.size);
  const bool undefined = !read || value.tag == kLangUndefined;
  const int32_t color = ForegroundRGB(o);
  WriteFontColorStart(out, color);
  if (type == kFieldText && rows >= 2) {
    out += "<TEXTAREA Name=" + Quoted(WebHtml(VariableInputName(o))) + " rows=" + std::to_string(rows) +
           " cols=" + std::to_string(GetColumnsForWidth(width)) + WriteEntryCheckHandler(o, type, false) + ">" + kLineEnd;
    WriteTextBlock(out, text, kWebTextValue);
    out += std::string("</TEXTAREA>") + kLineEnd;
  } else {
    int maxLength = 0, size = 0;
    GetDefaultInputSize(type, 20, &maxLength, &size);
    out += "<INPUT Type=\"text\" Name=" + Quoted(WebHtml(VariableInputName(o))) +
           (undefined ? std::string() : " Value=" + Quoted(WebHtml(text))) +
           " Size=" + Quoted(std::to_string(GetColumnsForWidth(width))) + " Maxlength=" + Quoted(std::to_string(maxLength)) +
           WriteEntryCheckHandler(o, type, false) + ">" + kLineEnd;
  }
  WriteFontColorEnd(out, color);
}

// One link a tab, the tab of the page shown without one; the page's objects follow under a rule.
void WriteTabControl(RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
  auto* tabs = dynamic_cast<VFormObject_TabControl*>(o.runtime);
  if (!tabs) return;
  const std::vector<std::string> labels = tabs->TabLabels();
  const int16_t shown = entry.GetCurrentPage();
  for (size_t n = 1; n <= labels.size(); ++n) {
    const std::string label = labels[n - 1].empty() ? std::to_string(n) : WebHtml(labels[n - 1]);
    if (int16_t(n) == shown) {
      out += label + "  ";
      continue;
    }
    out += "<A HREF=\"" + links.Url("/Q9TAB/" + WebHtml(VariableInputName(o)) + "=" + std::to_string(n)) + "\">" + label +
           "</A>  ";
  }
  out += "<BR><HR><BR>";
}

// The form the area's plug-in answers: its HTML as it is, or its picture, which the browser asks
// for by the area's name and may click through "/Q9map/" when the area takes clicks there.
void WriteAreaElement(const RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
  auto* area = dynamic_cast<VFormObject_Plugin*>(o.runtime);
  if (!area) return;
  const AreaWebAnswer answer = area->Publish();
  const std::string name = WebHtml(VariableInputName(o));
  const std::string tick = std::to_string(TbTickCount());
  switch (answer.form) {
    case kAreaWebHtml:
      // Only a live handle is read: the plug-in's word could be anything.
      if (answer.bytes && TbIsHandle(answer.bytes) && *answer.bytes)
        out.append(*answer.bytes, size_t(std::max<int32_t>(0, TbGetHandleSize(answer.bytes))));
      break;
    case kAreaWebImage:
    case kAreaWebClickableImage: {
      const bool clickable = answer.form == kAreaWebClickableImage;
      // In base-URL mode the page counter follows the tick, else the marker does.
      const std::string counter = links.BaseUrl() ? links.Counter() : std::string();
      if (clickable)
        out += "<A HREF=\"" + links.Url("/Q9map/" + name + "/" + tick + (links.BaseUrl() ? "/" + counter : "")) + "/\">";
      out += std::string(clickable ? "<IMG ISMAP Src=\"" : "<IMG Src=\"") +
             links.Picture("/Q9img/" + name + "/" + tick + counter, links.marker) + "\" " + WriteAlignAttribute(entry, o) + ">";
      if (clickable) out += std::string("</A>") + kLineEnd;
      break;
    }
    default: break;
  }
  area->Release(answer);
}


}  // namespace

std::string WebHtml(const std::string& text) { return EncodeWebTextDefault(text, kWebEncodeHtml, CurrentWebSettings().extendedAsIs); }

void WriteEncodedText(std::string& out, const std::string& text, WebTextMode mode) {
  switch (mode) {
    case kWebTextRaw: out += text; break;
    case kWebTextHtml:
    case kWebTextValue: out += WebHtml(text); break;
    case kWebTextUrl: out += EncodeWebTextDefault(text, kWebEncodeUrl); break;
    case kWebTextCharset: out += ConvertToWebCharset(text); break;
  }
}

void WriteTextBlock(std::string& out, const std::string& text, WebTextMode mode, const std::string* htmlMarker) {
  if (htmlMarker && !text.empty() && text[0] == '\x01') {
    // The form's own text written as HTML already: its links are kept in the context.
    std::string html = text.substr(1);
    if (html.empty() || html.back() != '\r') html += '\r';
    out += RewriteContextLinks(ConvertToWebCharset(html), std::string(), std::string(), *htmlMarker);
    return;
  }
  if (mode != kWebTextHtml && mode != kWebTextValue) {
    WriteEncodedText(out, text, mode);
    return;
  }
  // Each line ended by a carriage return (a line feed after it belongs to it); the last may have none.
  size_t from = 0;
  while (from < text.size()) {
    const size_t cr = text.find('\r', from);
    if (cr == std::string::npos) {
      out += WebHtml(text.substr(from));
      break;
    }
    out += WebHtml(text.substr(from, cr - from));
    if (mode == kWebTextHtml) out += "<BR>";
    out += kLineEnd;
    from = cr + 1;
    if (from < text.size() && text[from] == '\n') ++from;
  }
}

namespace {

// Measured in our own fonts, as the form is drawn: the browser's differ, but in proportion.
WebState::FontMeasures MeasureFont(int16_t font, int16_t size, uint8_t face) {
  WebState::FontMeasures m;
  TbRect bounds{0, 0, 1, 1};
  TbGWorldPtr world = nullptr;
  if (TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != 0 || !world) return m;
  TbPort* savedPort = nullptr;
  void* savedDevice = nullptr;
  TbGetGWorld(&savedPort, &savedDevice);
  TbSetGWorld(&world->port, nullptr);
  TbTextFont(font);
  TbTextSize(size);
  TbTextFace(face);
  m.narrow = TbTextWidth("i", 0, 1);
  m.wide = TbTextWidth("M", 0, 1);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  m.lineHeight = int16_t(info.ascent + info.descent + info.leading);
  TbSetGWorld(savedPort, savedDevice);
  TbDisposeGWorld(world);
  return m;
}

// A page has many objects in few fonts: each is measured once.
WebState::FontMeasures FontMeasuresOf(int16_t font, int16_t size, uint8_t face) {
  const uint64_t key = (uint64_t(uint16_t(font)) << 24) | (uint64_t(uint16_t(size)) << 8) | face;
  std::map<uint64_t, WebState::FontMeasures>& known = CurrentWebState().fontMeasures;
  if (const auto it = known.find(key); it != known.end()) return it->second;
  const WebState::FontMeasures m = MeasureFont(font, size, face);
  // A few hundred fonts at most are told apart; past that each is measured again.
  if (known.size() < 1024) known[key] = m;
  return m;
}

}  // namespace

bool IsMonospacedFont(const RuntimeObjectRecord& o) {
  // The program's own set is the only one whose pages keep the form's font.
  if (CurrentWebSettings().characterSet.number >= 0) return false;
  const WebState::FontMeasures m = FontMeasuresOf(o.font, o.size, o.style);
  return m.narrow > 0 && m.narrow == m.wide;
}

int GetFontLineHeight(int16_t font, int16_t size) {
  return std::max<int>(1, FontMeasuresOf(font, size > 0 ? size : kDefaultFontSize, 0).lineHeight);
}

int GetColumnsForWidth(int width) {
  const WebState::FontMeasures m = FontMeasuresOf(kWebDefaultFont, kDefaultFontSize, 0);
  const int average = (m.narrow + m.wide) / 2;
  return std::max(1, width / (average > 0 ? average : kAverageCharWidth));
}

std::string WebStyledText(const RuntimeObjectRecord& o, const std::string& text) {
  const int32_t color = ForegroundRGB(o);
  std::string open, close;
  WriteFontColorStart(open, color);
  if (o.style & 1) open += "<B>", close = "</B>" + close;
  if (o.style & 2) open += "<I>", close = "</I>" + close;
  if (o.style & 4) open += "<U>", close = "</U>" + close;
  if (IsMonospacedFont(o)) open += "<TT>", close = "</TT>" + close;
  WriteFontColorEnd(close, color);
  WriteTextBlock(open, text, kWebTextHtml);
  return open + close;
}

void GetDefaultInputSize(uint8_t type, int16_t declared, int* maxLength, int* size) {
  switch (type) {
    case kFieldAlpha: *maxLength = *size = declared > 0 ? declared : 80; break;
    case kFieldReal:
    case kFieldInteger:
    case kFieldLong: *maxLength = 80, *size = 15; break;
    case kFieldDate:
    case kFieldTime: *maxLength = 80, *size = 10; break;
    default: *maxLength = 32700, *size = 30; break;
  }
}

namespace {

int MaxLength(uint8_t type, int16_t declared) {
  int maxLength = 0, size = 0;
  GetDefaultInputSize(type, declared, &maxLength, &size);
  return maxLength;
}

// One check box, or two radio buttons when the format names both states ("yes;no").
void WriteBooleanFieldInputs(const std::string& name, const std::string& format, bool isTrue, std::string& out) {
  const size_t semicolon = format.find(';');
  if (semicolon == std::string::npos) {
    out += "<INPUT Type=\"checkbox\" Name=" + Quoted(WebHtml(name)) + (isTrue ? " checked" : "") + ">" + WebHtml(format) + kLineEnd;
    return;
  }
  out += "<INPUT Type=\"radio\" Name=" + Quoted(WebHtml(name)) + " Value=\"on\"" + (isTrue ? " checked" : "") + ">" +
         WebHtml(format.substr(0, semicolon)) + kLineEnd;
  out += "<INPUT Type=\"radio\" Name=" + Quoted(WebHtml(name)) + " Value=\"off\"" + (isTrue ? "" : " checked") + ">" +
         WebHtml(format.substr(semicolon + 1)) + kLineEnd;
}

std::string ListItem(int16_t list, int16_t item) {
  unsigned char text[256] = {0};
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// A text inside a script's double quotes: nothing in it can end the string or the script.
std::string ScriptString(const std::string& text) {
  std::string out;
  for (const char ch : ConvertToWebCharset(text)) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\' || c == '\'' || c == '<' || c == '>' || c == '&' || c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out;
}

std::string BeforeCaret(const std::string& text) { return text.substr(0, text.find('^')); }

std::string LimitText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// The functions the fields' blur handlers call: a number under its minimum, over its maximum, an
// entry that may not stay empty, each told in an alert.
std::string WriteEntryCheckScript() {
  const std::string tooSmall = ScriptString(BeforeCaret(ListItem(kLimitEntryStrings, kBelowTheMinimum)));
  const std::string tooLarge = ScriptString(BeforeCaret(ListItem(kLimitEntryStrings, kAboveTheMaximum)));
  const std::string mandatory = ScriptString(ListItem(kMandatoryStrings, 1) + ListItem(kMandatoryStrings, 5));
  std::string s = std::string("<SCRIPT LANGUAGE=\"JAVASCRIPT\">") + kLineEnd;
  const auto limit = [&s](const char* name, const char* bound, const char* test, const std::string& message) {
    s += std::string("function ") + name + "(obj," + bound + ")" + kLineEnd + "{" + kLineEnd + "\tif (parseFloat(obj.value) " +
         test + " " + bound + ")" + kLineEnd + "\t{" + kLineEnd + "\t\talert(\"" + message + "\" + String(" + bound +
         "));" + kLineEnd + "\t}" + kLineEnd + "}" + kLineEnd;
  };
  limit("check_min_num", "min", "<", tooSmall);
  limit("check_max_num", "max", ">", tooLarge);
  s += std::string("function check_null(obj)") + kLineEnd + "{" + kLineEnd + "\tif (obj.value == \"\")" + kLineEnd + "\t{" +
       kLineEnd + "\t\talert(\"" + mandatory + "\");" + kLineEnd + "\t}" + kLineEnd + "}" + kLineEnd;
  return s + "</SCRIPT>" + kLineEnd;
}

bool IsNumberType(uint8_t type) { return type == kFieldReal || type == kFieldInteger || type == kFieldLong; }

// The blur handler of an entry area: its number limits and its mandatory mark.
std::string WriteEntryCheckHandler(const RuntimeObjectRecord& o, uint8_t type, bool mandatory) {
  if (!CurrentWebSettings().entryChecks) return {};
  std::string calls;
  if (IsNumberType(type) && o.entry) {
    if (o.entry->minimum.kind == kLimitNumber) calls += "check_min_num(this," + LimitText(o.entry->minimum.real) + ");";
    if (o.entry->maximum.kind == kLimitNumber)
      calls += " check_max_num(this," + LimitText(o.entry->maximum.real) + ");";
  }
  if (mandatory) calls += " check_null(this);";
  return calls.empty() ? std::string() : " onBlur=\"" + calls + "\"";
}

// The field's own mark, or its object's, for the kinds of value an empty entry can be told of.
bool IsMandatoryEntry(const RuntimeObjectRecord& o, TbHandle descriptor, uint8_t type) {
  if (type != kFieldAlpha && !IsNumberType(type)) return false;
  return (uint16_t(FieldWord(descriptor, o.fieldNumber, kFieldEntryFlags)) & kFieldFlagMandatory) != 0 ||
         (o.entry && o.entry->mandatory);
}

// A picture field holding a picture of the current record; nothing when it holds none.
void WritePictureField(RecordEntryContext& entry, const RuntimeObjectRecord& o, int16_t table, const WebPageLinks& links,
                       std::string& out) {
  LangValue value;
  const bool held = entry.ReadFieldValue(o, value) && value.tag == kLangPicture && value.sized.size > 0;
  DisposeValue(value);
  if (!held) return;
  out += "<IMG Src=\"" +
         links.Picture("/Q9img/" + WebHtml(MakeFieldInputName(table, o.fieldNumber)) + "/" + std::to_string(NextPictureSerial()) +
                           links.Counter(),
                       links.marker) +
         "\"" + WriteAlignAttribute(entry, o) + ">" + kLineEnd;
}

// A field shown as text: its value through the object's format (a Boolean's its label of the two).
std::string FormattedFieldText(RecordEntryContext& entry, const RuntimeObjectRecord& o, uint8_t type) {
  LangValue value;
  if (!entry.ReadFieldValue(o, value)) return {};
  std::string text;
  const size_t semicolon = o.format.find(';');
  if (type == kFieldBoolean && value.tag == kLangBoolean && semicolon != std::string::npos)
    text = value.boolean ? o.format.substr(0, semicolon) : o.format.substr(semicolon + 1);
  else
    text = LangValueToText(value, o.format);
  DisposeValue(value);
  return text;
}

// The user of the context process in the table's group at that place (0: everybody).
bool UserInTableGroup(int16_t table, int32_t at) {
  const int16_t group = TableAccessGroup(table, at);
  return group == 0 || Installed<ApplicationServices>().isUserInGroup(group);
}

// A field is entered in the page only while the entry may change its record and the user is in
// its table's change group; the post takes no other.
bool FieldEnterable(const RecordEntryContext& entry, int16_t table) {
  return entry.Modifiable() && UserInTableGroup(table, kTableReadGroupAt) && UserInTableGroup(table, kTableChangeGroupAt);
}

void WriteFieldElement(RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
  const int16_t table = TableOf(entry, o);
  // A user outside the table's read group is shown nothing of it.
  if (!UserInTableGroup(table, kTableReadGroupAt)) return;
  const bool enterable = FieldEnterable(entry, table);
  TbHandle descriptor = GetTableDescriptor(table);
  const uint8_t type = FieldType(descriptor, o.fieldNumber);
  if (type == kFieldPicture) {
    WritePictureField(entry, o, table, links, out);
    return;
  }
  if (type == kFieldSubtable || type == kFieldBlob || type == 255) return;
  bool isTrue = false;
  const std::string text = FieldValueToText(o.format, entry, o, &isTrue);
  const std::string name = MakeFieldInputName(table, o.fieldNumber);
  if (type == kFieldBoolean && enterable) {
    WriteBooleanFieldInputs(name, o.format, isTrue, out);
    // A box left unchecked is not posted: it reads false when the form comes back.
    LangValue off;
    off.tag = kLangBoolean;
    off.boolean = 0;
    entry.WriteFieldValue(o, off);
    return;
  }
  if (!enterable) {
    out += WebStyledText(o, FormattedFieldText(entry, o, type));
    return;
  }
  const int rows = (o.rect.bottom - o.rect.top) / GetFontLineHeight(o.font, o.size);
  const int width = o.rect.right - o.rect.left;
  const int32_t color = ForegroundRGB(o);
  WriteFontColorStart(out, color);
  if (type == kFieldText && rows > 1) {
    out += "<TEXTAREA Name=" + Quoted(WebHtml(name)) + " rows=" + std::to_string(rows) + " cols=" +
           std::to_string(GetColumnsForWidth(width)) + WriteEntryCheckHandler(o, type, false) + ">" + kLineEnd;
    WriteTextBlock(out, text, kWebTextValue);
    out += std::string("</TEXTAREA>") + kLineEnd;
    WriteFontColorEnd(out, color);
    return;
  }
  const int16_t declared = FieldWord(descriptor, o.fieldNumber, kFieldEntryAlphaLength);
  out += "<INPUT Type=\"text\" Name=\"";
  out += WebHtml(name);
  out += "\" Value=\"";
  out += WebHtml(text);
  out += "\" Size=\"";
  AppendNumber(out, GetColumnsForWidth(width));
  out += "\" Maxlength=\"";
  AppendNumber(out, MaxLength(type, declared));
  out += '"';
  out += WriteEntryCheckHandler(o, type, IsMandatoryEntry(o, descriptor, type));
  out += '>';
  out += kLineEnd;
  WriteFontColorEnd(out, color);
}

// A static text: "{page}" places that page of the web folder here (its template tags run, its links
// kept in the context); any other text in its colour and style.
void WriteStaticTextElement(const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
  const std::string& text = o.text;
  if (!text.empty() && text[0] == '{') {
    const std::string page = text.substr(1, text.find('}') == std::string::npos ? std::string::npos : text.find('}') - 1);
    if (SendWebFolderPage(out, page, links.marker, CurrentContext() != nullptr) != 0) out += "------------------------";
    return;
  }
  const int32_t color = ForegroundRGB(o);
  WriteFontColorStart(out, color);
  std::string close;
  if (o.style & 4) out += "<U>", close = "</U>" + close;
  if (o.style & 1) out += "<B>", close = "</B>" + close;
  if (o.style & 2) out += "<I>", close = "</I>" + close;
  if (IsMonospacedFont(o)) out += "<TT>", close = "</TT>" + close;
  // Only the form's own text may be HTML already: values typed by users never are.
  WriteTextBlock(out, text, kWebTextHtml, &links.marker);
  out += close;
  WriteFontColorEnd(out, color);
}

void WriteLineElement(const RuntimeObjectRecord& o, std::string& out) {
  if (std::abs(o.rect.bottom - o.rect.top) < kCell) out += std::string("<HR>") + kLineEnd;
}

// A button posts its name, which tells the post which one was clicked.
void WriteButtonElement(const RuntimeObjectRecord& o, std::string& out) {
  const int32_t color = ForegroundRGB(o);
  WriteFontColorStart(out, color);
  out += "<INPUT Type=\"submit\" Name=\"";
  out += WebHtml(VariableInputName(o));
  out += "\" Value=\"";
  out += WebHtml(o.format);
  out += "\">";
  out += kLineEnd;
  WriteFontColorEnd(out, color);
}

// A chart area: the picture of the chart its variable names, which the context answers when the
// browser asks for it; a variable of no chart gives the serial 0.
void WriteChartElement(RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links,
                       std::string& out) {
  const int32_t serial = ChartReferenceOf(o) == 0 ? 0 : NextPictureSerial();
  out += "<IMG Src=\"" +
         links.Picture("/Q9img/" + WebHtml(VariableInputName(o)) + "/" + std::to_string(serial) + links.Counter(), links.marker) +
         "\"" + WriteAlignAttribute(entry, o) + ">" + kLineEnd;
}

void WriteActiveObjectElement(RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links,
                              std::string& out) {
  if (IsPluginArea(o)) WriteAreaElement(entry, o, links, out);
  else if (IsChartArea(o)) WriteChartElement(entry, o, links, out);
  else if (IsTabControl(o)) WriteTabControl(entry, o, links, out);
  else if (IsVariableArea(o) || IsChoice(o)) WriteVariableElement(entry, o, links, out);
  else if (IsButton(o)) WriteButtonElement(o, out);
}

void WriteObjectElement(RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
  switch (o.type) {
    case kRecordField: WriteFieldElement(entry, o, links, out); break;
    case kRecordPicture:
    case kRecordPicture2: WritePictureElement(entry, o, links, out); break;
    case kRecordText:
    case kRecordGroupBox: WriteStaticTextElement(o, links, out); break;
    case kRecordLine: WriteLineElement(o, out); break;
    // A box shows by its style rule; the element only has to be there.
    case kRecordRect: out += "<B></B>"; break;
    case kRecordActive: WriteActiveObjectElement(entry, o, links, out); break;
    default: break;
  }
}

std::vector<const RuntimeObjectRecord*> RenderedObjects(const RecordEntryContext& entry, bool positioned) {
  std::vector<const RuntimeObjectRecord*> objects;
  ForEachShownObject(entry, [&](const RuntimeObjectRecord& o) {
    if (IsObjectRendered(o, positioned)) objects.push_back(&o);
    return false;
  });
  return objects;
}

struct Cell {
  ObjectRect rect;
  int row = 0, column = 0;  // where it begins in the grid
  int32_t first = -1, last = -1;  // its objects in the form's order, linked through their pieces
};

// An object's HTML: where it lies in the buffer all objects are written into, and the next object
// of its cell.
struct Piece {
  size_t begin = 0, end = 0;
  int32_t next = -1;
};

// What a part of a form is for: its detail, its header or its footer.
struct RenderedPart {
  bool fullPage = true;
  int16_t part = 0;
};

struct RenderedBounds {
  size_t count = 0;
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The count and extent of the objects; the left edge is always the page's own.
RenderedBounds ComputeRenderedBounds(const std::vector<const RuntimeObjectRecord*>& objects) {
  RenderedBounds b;
  for (const RuntimeObjectRecord* o : objects) {
    if (b.count++ == 0) {
      b.top = o->rect.top, b.left = o->rect.left, b.bottom = o->rect.bottom, b.right = o->rect.right;
      continue;
    }
    b.top = std::min<int>(b.top, o->rect.top);
    b.left = std::min<int>(b.left, o->rect.left);
    b.bottom = std::max<int>(b.bottom, o->rect.bottom);
    b.right = std::max<int>(b.right, o->rect.right);
  }
  b.left = 0;
  return b;
}

bool IsMeasuredObject(const RuntimeObjectRecord& o) {
  return o.type == kRecordField || o.type == kRecordText || o.type == kRecordGroupBox || o.type == kRecordActive;
}

// Fewer than two objects go without a table: each begins on the line its top lies on.
void WriteSequentially(RecordEntryContext& entry, const std::vector<const RuntimeObjectRecord*>& objects,
                       const WebPageLinks& links, const RenderedPart& part, std::string& out) {
  int lineHeight = 12;
  int bottom = 0;
  bool wrote = false;
  for (const RuntimeObjectRecord* o : objects) {
    if (o->rect.top > bottom) {
      const int gap = std::max(0, o->rect.top - bottom);
      int count = (gap + lineHeight / 2) / lineHeight + 1;
      if (!part.fullPage && !wrote) --count;
      for (int n = 0; n < count; ++n) out += std::string("<BR>") + kLineEnd;
      bottom = o->rect.bottom;
    } else {
      bottom = std::max<int>(bottom, o->rect.bottom);
    }
    if (IsMeasuredObject(*o)) lineHeight = GetFontLineHeight(o->font, o->size);
    WriteObjectElement(entry, *o, links, out);
    wrote = true;
  }
}

// A short tag written into a buffer of the caller, without a string of its own.
struct TagWriter {
  char* at;
  char* const start = at;
  template <size_t N>
  TagWriter& Put(const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    at += N - 1;
    return *this;
  }
  TagWriter& Number(int n) {
    at = std::to_chars(at, at + 11, n).ptr;
    return *this;
  }
  size_t Length() const { return size_t(at - start); }
};

// The cells of a table's row: spans of rows above that still cover columns, and the cells that
// begin in the row, both in the order of their columns.
struct CoveredColumns {
  int left, right;  // [left, right)
  int lastRow;
};

// One row of the table: runs of empty columns become one empty cell each, a cell spans the columns
// its objects cover up to the next thing in the row, and a column a span above covers gets nothing
// (a cell beginning there is not shown). A row costs its cells and spans, not its columns.
// Each cell's place in the text is noted in slots, where its objects' HTML goes.
void WriteTableRow(int row, int rows, int columns, std::vector<Cell>& cells, const std::vector<int32_t>& starts,
                   std::vector<CoveredColumns>& covering, std::vector<std::pair<size_t, int32_t>>& slots,
                   std::string& out) {
  std::erase_if(covering, [row](const CoveredColumns& c) { return c.lastRow < row; });
  out += "<TR>";
  size_t span = 0, start = 0;
  for (int column = 0; column < columns;) {
    while (start < starts.size() && cells[size_t(starts[start])].column < column) ++start;
    while (span < covering.size() && covering[span].right <= column) ++span;
    if (span < covering.size() && covering[span].left <= column) {
      column = covering[span].right;
      continue;
    }
    const int nextSpan = span < covering.size() ? covering[span].left : columns;
    Cell* cell = start < starts.size() && cells[size_t(starts[start])].column == column ? &cells[size_t(starts[start])] : nullptr;
    const size_t next = cell ? start + 1 : start;
    const int nextStart = next < starts.size() ? cells[size_t(starts[next])].column : columns;
    const int free = std::min({nextSpan, nextStart, columns}) - column;
    int columnSpan = free, rowSpan = 1;
    if (cell) {
      rowSpan = std::max(1, (cell->rect.bottom - cell->rect.top + 2) / kCell);
      columnSpan = std::clamp((cell->rect.right - cell->rect.left + 2) / kCell, 1, free);
      // A span past the last row would leave the table's rows uneven.
      rowSpan = std::min(rowSpan, rows - row);
    }
    if (rowSpan >= 2)
      // Written at its first row, a span covers the columns below it: no two cover one place.
      covering.insert(covering.begin() + std::ptrdiff_t(span), CoveredColumns{column, column + columnSpan, row + rowSpan - 1});
    // The cell's tag is put together in place: a table has hundreds of them.
    char tag[96];
    TagWriter w{tag};
    if (cell) w.Put("<TD VALIGN=\"TOP\"");
    else w.Put("<TD HEIGHT=\"5\"");
    if (columnSpan >= 2) w.Put(" COLSPAN=\"").Number(columnSpan).Put("\"");
    if (rowSpan >= 2) w.Put(" ROWSPAN=\"").Number(rowSpan).Put("\"");
    w.Put(">");
    if (cell) {
      out.append(tag, w.Length());
      slots.emplace_back(out.size(), int32_t(cell - cells.data()));
      out += "</TD>\r\n";
    } else {
      w.Put("</TD>\r\n");
      out.append(tag, w.Length());
    }
    column += columnSpan;
  }
  out += "</TR>\r\n";
}

// The objects in a grid of 5-pixel cells, each cell spanning the cells its objects cover.
void RenderFormAsTable(RecordEntryContext& entry, const std::vector<const RuntimeObjectRecord*>& objects,
                       const WebPageLinks& links, const RenderedPart& part, std::string& out) {
  const RenderedBounds bounds = ComputeRenderedBounds(objects);
  const int columns = bounds.count ? std::max(1, bounds.right / kCell + 1) : 1;
  const int rows = bounds.count ? std::max(1, bounds.bottom / kCell + 1) : 1;
  // A form too large for a grid of cells keeps its objects in order.
  if (objects.size() < 2 || int64_t(columns) * rows > kMostGridCells) {
    WriteSequentially(entry, objects, links, part, out);
    return;
  }
  // Objects whose corners snap to one cell share it; most of a form's cells are empty. The cells
  // are made in the order of their places (rows, then columns); each object is then written into its
  // cell in the form's order.
  std::vector<ObjectRect> snappedRects(objects.size());
  std::vector<std::pair<int64_t, int32_t>> places(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    const RuntimeObjectRecord* o = objects[i];
    ObjectRect snapped{int16_t(Snap(o->rect.top)), int16_t(Snap(o->rect.left)), int16_t(Snap(o->rect.bottom)),
                       int16_t(Snap(o->rect.right))};
    if (o->type == kRecordGroupBox || IsTabControl(*o)) snapped.bottom = int16_t(snapped.top + 4);
    const int column = std::clamp(snapped.left / kCell, 0, columns - 1);
    const int row = std::clamp(snapped.top / kCell, 0, rows - 1);
    snappedRects[i] = snapped;
    places[i] = {int64_t(row) * columns + column, int32_t(i)};
  }
  std::sort(places.begin(), places.end());
  std::vector<Cell> cells;
  std::vector<int32_t> cellOf(objects.size());
  for (size_t k = 0; k < places.size(); ++k) {
    const auto [place, i] = places[k];
    if (k == 0 || places[k - 1].first != place)
      cells.push_back(Cell{snappedRects[size_t(i)], int(place / columns), int(place % columns)});
    cellOf[size_t(i)] = int32_t(cells.size() - 1);
  }
  // Every object is written into one buffer, in the form's order; its cell takes its piece from there.
  std::string html;
  html.reserve(objects.size() * 128);
  std::vector<Piece> pieces(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    Cell& cell = cells[size_t(cellOf[i])];
    const ObjectRect& snapped = snappedRects[i];
    ObjectRect& r = cell.rect;
    r.top = std::min(r.top, snapped.top);
    r.left = std::min(r.left, snapped.left);
    r.bottom = std::max(r.bottom, snapped.bottom);
    r.right = std::max(r.right, snapped.right);
    pieces[i].begin = html.size();
    WriteObjectElement(entry, *objects[i], links, html);
    pieces[i].end = html.size();
    if (cell.last >= 0) pieces[size_t(cell.last)].next = int32_t(i);
    else cell.first = int32_t(i);
    cell.last = int32_t(i);
  }
  // The table's tags follow from its grid and its cells alone: made once for a layout, kept for the
  // pages after it.
  WebState::TableLayout& layout = CurrentWebState().tableLayout;
  std::vector<int32_t> key{columns, rows, bounds.right - bounds.left, int32_t(cells.size())};
  key.reserve(key.size() + cells.size() * 6);
  for (const Cell& c : cells)
    key.insert(key.end(), {c.rect.top, c.rect.left, c.rect.bottom, c.rect.right, c.row, c.column});
  if (key != layout.key) {
    layout.key.clear();
    layout.slots.clear();
    std::string& tags = layout.tags;
    tags.clear();
    tags.reserve(size_t(rows) * 64 + cells.size() * 48);
    tags += "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"";
    AppendNumber(tags, bounds.right - bounds.left);
    tags += "\">\r\n";
    // The cells are in the order of their places: each row takes the next of them.
    size_t next = 0;
    std::vector<int32_t> starts;
    std::vector<CoveredColumns> covering;
    for (int row = 0; row < rows; ++row) {
      starts.clear();
      for (; next < cells.size() && cells[next].row == row; ++next) starts.push_back(int32_t(next));
      WriteTableRow(row, rows, columns, cells, starts, covering, layout.slots, tags);
    }
    tags += "</TABLE>\r\n";
    layout.key = std::move(key);
  }
  out.reserve(out.size() + html.size() + layout.tags.size());
  size_t done = 0;
  for (const auto& [at, c] : layout.slots) {
    out.append(layout.tags, done, at - done);
    done = at;
    for (int32_t i = cells[size_t(c)].first; i >= 0; i = pieces[size_t(i)].next)
      out.append(html, pieces[size_t(i)].begin, pieces[size_t(i)].end - pieces[size_t(i)].begin);
  }
  out.append(layout.tags, done, std::string::npos);
}

// The rectangle a positioned object takes: group boxes and tab controls 20 pixels high, boxes and
// lines at least 1 pixel thick.
ObjectRect PlacedRect(const RuntimeObjectRecord& o) {
  ObjectRect r = o.rect;
  if (o.type == kRecordGroupBox || IsTabControl(o)) r.bottom = int16_t(r.top + 20);
  if ((o.type == kRecordLine || o.type == kRecordRect) && r.bottom == r.top) r.bottom = int16_t(r.top + 1);
  if ((o.type == kRecordLine || o.type == kRecordRect) && r.right == r.left) r.right = int16_t(r.left + 1);
  return r;
}

std::string DivClass(size_t n) {
  char hex[20];
  std::snprintf(hex, sizeof hex, "x%zX", n);
  return hex;
}

bool IsVisibleActiveKind(uint8_t kind) {
  switch (kind) {
    case kActiveEnterable: case kActiveButton: case kActiveRadio: case kActiveCheckBox: case kActivePopUp:
    case kActiveScrollArea: case kActiveDropDownList: case kActiveComboBox: case kActivePopUpList:
    case kActiveDefaultButton: return true;
    default: return false;
  }
}

// A box: a side alone when it is one pixel wide or high, else its frame (and its fill) in its colour.
void WriteBoxRule(const RuntimeObjectRecord& o, const ObjectRect& r, std::string& out) {
  const int32_t color = ForegroundRGB(o);
  const int width = r.right - r.left, height = r.bottom - r.top;
  out += "border: solid ";
  WriteCssColor(out, color);
  if (width == 1) {
    out += "; border-left-width: " + std::to_string(o.penWidth) + "px; " +
           " border-top-width: 0px; border-bottom-width: 0px; border-right-width: 0px;";
  } else if (height == 1) {
    out += "; border-top-width: " + std::to_string(o.penHeight) + "px; " +
           " border-left-width: 0px; border-bottom-width: 0px; border-right-width: 0px;";
  } else {
    out += "; border-width: " + std::to_string((o.penWidth + o.penHeight) / 2) + "px; ";
    if (o.fillShown) {
      out += "background: ";
      WriteCssColor(out, color);
      out += "; ";
    }
  }
  out += "overflow: visible; ";
}

void WriteKindRule(const RuntimeObjectRecord& o, const ObjectRect& r, std::string& out) {
  const std::string size = "font-size: " + std::to_string(o.size > 0 ? o.size : kDefaultFontSize) + "pt; ";
  switch (o.type) {
    case kRecordField: out += size + "overflow: visible; "; break;
    case kRecordRect: WriteBoxRule(o, r, out); break;
    case kRecordText: out += size + "overflow: hidden; "; break;
    case kRecordActive:
      out += size + (IsVisibleActiveKind(o.kind) ? "overflow: visible; " : "overflow: hidden; ");
      break;
    default: out += "overflow: hidden; "; break;
  }
}

// Whether the object has a rule of the style sheet, and so a DIV of its own.
bool HasStyleRule(const RuntimeObjectRecord& o) {
  if (o.type == kRecordActive && o.kind == kActiveBevelButton) return false;
  const ObjectRect r = PlacedRect(o);
  return r.bottom - r.top >= 1 && r.right - r.left >= 1;
}

// The style sheet of the positioned layout: one absolutely placed class per object.
void WriteStyleSheet(const std::vector<const RuntimeObjectRecord*>& objects, std::string& out) {
  out += std::string("<STYLE TYPE=\"text/css\">") + kLineEnd;
  for (size_t n = 0; n < objects.size(); ++n) {
    if (!HasStyleRule(*objects[n])) continue;
    const ObjectRect r = PlacedRect(*objects[n]);
    out += "DIV." + DivClass(n) + " { position: absolute; top: " + std::to_string(r.top) + "px; left: " +
           std::to_string(r.left) + "px; height: " + std::to_string(r.bottom - r.top) + "px; width: " +
           std::to_string(r.right - r.left) + "px; ";
    WriteKindRule(*objects[n], r, out);
    out += std::string("}") + kLineEnd;
  }
  out += std::string("</STYLE>") + kLineEnd;
}

void RenderFormAsDivs(RecordEntryContext& entry, const std::vector<const RuntimeObjectRecord*>& objects,
                      const WebPageLinks& links, std::string& out) {
  for (size_t n = 0; n < objects.size(); ++n) {
    if (!HasStyleRule(*objects[n])) continue;
    std::string html;
    WriteObjectElement(entry, *objects[n], links, html);
    if (html.empty()) continue;
    out += "<DIV CLASS=" + DivClass(n) + ">" + kLineEnd + html + "</DIV>" + kLineEnd;
  }
}

// The form's timer in milliseconds, 0 without one.
int32_t RefreshPeriod(const RecordEntryContext& entry) {
  const int32_t ticks = entry.GetFormTimer();
  return ticks > 0 ? int32_t(int64_t(ticks) * 1000 / 60) : 0;
}

const RuntimeObjectRecord* FindShownField(const RecordEntryContext& entry, int16_t table, int16_t field) {
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (o->type == kRecordField && TableOf(entry, *o) == table && o->fieldNumber == field) return o;
  return nullptr;
}

// The active object the page shows of that variable and kind (1 a process, 2 an interprocess
// variable) that the test admits; null when none.
template <typename Test>
const RuntimeObjectRecord* FindObjectByName(const RecordEntryContext& entry, const std::string& name, int kind, Test test) {
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (o->type == kRecordActive && o->variable == name &&
        IsInterprocess(*o) == (kind == kInterprocessVariableKind) && test(*o))
      return o;
  return nullptr;
}

// The picture object (kinds 10 and 21) of that number the page shows; null when none.
const RuntimeObjectRecord* FindObjectByNumber(const RecordEntryContext& entry, int32_t number) {
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (IsPictureObject(*o) && PictureObjectNumber(entry, *o) == number) return o;
  return nullptr;
}

const RuntimeObjectRecord* FindButton(const RecordEntryContext& entry, const std::string& variable, int kind) {
  return FindObjectByName(entry, variable, kind, [](const RuntimeObjectRecord& o) { return IsButton(o); });
}

// "table-field", each a decimal number; false when the text is not that.
bool TableAndField(const std::string& text, int16_t* table, int16_t* field) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos || dash == 0 || dash > 5 || text.size() - dash - 1 > 5 || text.size() == dash + 1) return false;
  const std::string t = text.substr(0, dash), f = text.substr(dash + 1);
  if (t.find_first_not_of("0123456789") != std::string::npos || f.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const long tn = std::stol(t), fn = std::stol(f);
  if (tn < 1 || tn > INT16_MAX || fn < 1 || fn > INT16_MAX) return false;
  *table = int16_t(tn);
  *field = int16_t(fn);
  return true;
}

// A process without a context cannot wait for the browser's post: it answers with the form's page,
// as the page of its own process, and the method that showed it ends.
bool ShowEntryWithoutContext(RecordEntryContext& entry) {
  WebRequestState* r = CurrentWebRequest();
  if (!r) return false;
  const WebPageLinks links = MarkerLinks(ContextMarker(uint64_t(CurrentProcessNumber()), 0));
  const std::string page = RenderFormPage(entry, links, IsModernBrowser(*r));
  WriteNoCacheReplyHeader(*r, int64_t(page.size()));
  ComposeReply(*r, 200, HtmlContentType(), page);
  entry.EndWith(kEntryActionCancel);
  FinishEntryStep(entry);
  PendingRuntimeError() = kErrorFormShownToBrowser;
  return false;
}

}  // namespace

std::string WebTableName(int16_t table) {
  unsigned char name[256] = {0};
  StructureTableName(table, name);
  if (name[0] == 0) {
    // A web process may be the first to ask.
    ReadStructureProperties();
    StructureTableName(table, name);
  }
  return std::string(reinterpret_cast<char*>(name + 1), name[0]);
}

bool ContextServesBrowser() {
  return CurrentContext() != nullptr || (CurrentWebRequest() != nullptr && CurrentLanguageTask()->webNesting > 0);
}

bool IsModernBrowser(const WebRequestState& r) {
  std::string agent;
  if (!r.context.GetRequestField("User-Agent", &agent)) return false;
  return FindNoCase(agent, "Mozilla/4") != std::string::npos || FindNoCase(agent, "Mozilla/5") != std::string::npos;
}

bool EnterRecordInBrowser(RecordEntryContext& entry) {
  WebContextProcess* context = CurrentContext();
  if (!context) return ShowEntryWithoutContext(entry);
  RecordEntryContext* outer = context->entry;
  context->entry = &entry;
  bool accepted = false;
  for (;;) {
    if (!WaitForFormRequest([&entry] { return entry.Done(); })) {
      entry.EndWith(kEntryActionCancel);
      FinishEntryStep(entry);
      break;
    }
    const bool cancelled = entry.Cancelled();
    if (FinishEntryStep(entry)) {
      accepted = !cancelled;
      break;
    }
  }
  context->entry = outer;
  return accepted;
}

void WritePageHead(const std::string& title, const WebPageLinks& links, std::string& out) {
  out += std::string("<HEAD>") + kLineEnd + links.BaseElement() + "<META NAME=\"GENERATOR\" CONTENT=\"Mirval - Q9\">" + kLineEnd +
         "<TITLE>" + title + "</TITLE>" + kLineEnd;
}

void WritePageBody(std::string& out, const std::string& backgroundUrl, const std::string& color, int32_t refreshPeriod,
                   const WebPageLinks& links) {
  const std::string period = std::to_string(refreshPeriod);
  out += "<BODY";
  if (!backgroundUrl.empty()) out += " BACKGROUND =\"" + backgroundUrl + "\"";
  if (!color.empty()) out += " BGCOLOR=\"" + color + "\"";
  if (refreshPeriod > 0) out += " onload=\"wtimer=window.setTimeout('fdrefresh()'," + period + ")\"";
  out += std::string(">") + kLineEnd;
  if (refreshPeriod <= 0) return;
  // The refresh asks for the context's page afresh, whatever its counter has come to.
  const std::string refresh = links.BaseUrl() ? std::string("Q9REFRESH") : "/Q9REFRESH" + links.ContextPart() + ".0";
  out += std::string("<script language=\"JavaScript\">") + kLineEnd + "window.onerror = null;" + kLineEnd +
         "function fdrefresh()" + kLineEnd + "{" + kLineEnd + "\tlocation.href=\"" + refresh + "\";" + kLineEnd +
         "\twtimer=window.setTimeout('fdrefresh()'," + period + ");" + kLineEnd + "}" + kLineEnd + "</script>" + kLineEnd;
}

bool HasNoEnterableObject(const RecordEntryContext& entry, const std::vector<const RuntimeObjectRecord*>& objects) {
  for (const RuntimeObjectRecord* o : objects) {
    if (o->type == kRecordField && FieldType(GetTableDescriptor(TableOf(entry, *o)), o->fieldNumber) == kFieldBoolean)
      return false;
    if (o->type != kRecordActive) continue;
    if (o->kind != kActiveEnterable && o->kind != kActiveDisplay) return false;
    if ((o->flags & kRecordFlagEnterable) != 0) return false;
  }
  return true;
}

int16_t RenderFormPage(bool fullPage, int16_t part, RecordEntryContext& entry, const WebPageLinks& links, bool modernBrowser,
                       std::string& out) {
  if (!entry.GetForm()) return kErrorNoForm;
  // A list of records keeps its rows in one table: only a single record is placed.
  const bool positioned = modernBrowser;
  const RenderedPart rendered{fullPage, part};
  const int16_t table = entry.EntryTable();
  const std::vector<const RuntimeObjectRecord*> objects = RenderedObjects(entry, positioned);
  if (fullPage) {
    out += std::string("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML ") + (positioned ? "4.0" : "3.2") + " Final//EN\">" +
           kLineEnd + "<HTML>" + kLineEnd;
    WritePageHead(entry.DialogMode() ? std::string("Q9 Dialog") : "Data Entry: " + WebHtml(WebTableName(table)), links, out);
    if (positioned) WriteStyleSheet(objects, out);
    out += std::string("</HEAD>") + kLineEnd;
    WritePageBody(out, std::string(), std::string(), RefreshPeriod(entry), links);
    if (CurrentWebSettings().entryChecks) out += WriteEntryCheckScript();
  }
  const bool formElement = fullPage || !HasNoEnterableObject(entry, objects);
  if (formElement)
    out += "<FORM Method=\"POST\" Action=\"" +
           links.FolderUrl("/Q9dataentry/" + std::to_string(table) + "/" + std::to_string(table)) + "\">" + kLineEnd;
  if (!entry.Notice().empty()) out += "<P>" + WebHtml(entry.Notice()) + "</P>" + kLineEnd;
  if (positioned) RenderFormAsDivs(entry, objects, links, out);
  else RenderFormAsTable(entry, objects, links, rendered, out);
  if (formElement) out += std::string("</FORM>") + kLineEnd;
  if (fullPage) out += std::string("</BODY>") + kLineEnd + "</HTML>" + kLineEnd;
  return 0;
}

std::string RenderFormPage(RecordEntryContext& entry, const WebPageLinks& links, bool modernBrowser) {
  std::string page;
  RenderFormPage(true, 0, entry, links, modernBrowser, page);
  return page;
}

namespace {

// A posted value for a variable the page shows as an input or a check box: a number for a variable
// that holds one, else the text.
void SetPostedObject(RecordEntryContext& entry, const std::string& variable, int kind, const std::string& text) {
  for (const RuntimeObjectRecord* o : RenderedObjects(entry)) {
    if (!o->runtime || o->variable != variable || o->runtime->IsDisabled()) continue;
    if (IsInterprocess(*o) != (kind == kInterprocessVariableKind)) continue;
    if (IsCheckBox(*o)) {
      o->runtime->SetBooleanValue(text == "on");
      return;
    }
    if (IsArrayList(*o)) {
      if (!text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos) {
        LangValue array;
        const int32_t item = std::stoi(text);
        if (o->runtime->GetValue(array) && item >= 1 && item <= HeldElementCount(array))
          o->runtime->StoreArrayCurrentElement(item);
      }
      return;
    }
    if (o->kind != kActiveEnterable || (o->flags & kRecordFlagEnterable) == 0) continue;
    LangValue current;
    const bool number = o->runtime->GetValue(current) && FieldTypeOfValue(current) != kFieldText;
    LangValue posted;
    if (number) {
      char* end = nullptr;
      const double real = std::strtod(text.c_str(), &end);
      if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(real)) return;
      posted.tag = kLangReal;
      posted.real = real;
    } else {
      SetWebText(posted, text);
    }
    o->runtime->SetValue(posted);
    DisposeValue(posted);
    return;
  }
}

// Where a picture of the page was clicked, as its image input posts it.
struct PictureClick {
  const RuntimeObjectRecord* picture = nullptr;
  int32_t h = 0, v = 0;
};

// "n.x" or "n.y" of a picture object n the page shows: the coordinate taken; false for any other
// name, which is then a process variable's.
bool SetPictureClick(const RecordEntryContext& entry, const std::string& name, const std::string& value,
                      PictureClick* click) {
  const size_t dot = name.find('.');
  if (dot == 0 || dot == std::string::npos || dot > 5 || name.find_first_not_of("0123456789") != dot) return false;
  const int32_t number = std::stoi(name.substr(0, dot));
  const RuntimeObjectRecord* picture = FindObjectByNumber(entry, number);
  if (!picture) return false;
  const long coordinate = std::strtol(value.c_str(), nullptr, 10);
  const int32_t bounded = int32_t(std::clamp<long>(coordinate, 0, INT16_MAX));
  click->picture = picture;
  const char axis = dot + 1 < name.size() ? name[dot + 1] : '\0';
  if (axis == 'x' || axis == 'X') click->h = bounded;
  else click->v = bounded;
  return true;
}

// The button under the click, in form order: it takes its cell (a button grid) or 1 and is the
// clicked object; null when the click fell on none.
const RuntimeObjectRecord* ClickPictureAt(const RecordEntryContext& entry, const PictureClick& click) {
  const int32_t v = click.picture->rect.top + click.v, h = click.picture->rect.left + click.h;
  if (v > INT16_MAX || h > INT16_MAX) return nullptr;
  const RuntimeObjectRecord* hit = nullptr;
  ForEachShownObject(entry, [&](const RuntimeObjectRecord& o) {
    if (IsClickableOverPicture(o) && o.rect.Contains(int16_t(v), int16_t(h))) hit = &o;
    return hit != nullptr;
  });
  if (!hit || !hit->runtime) return hit;
  int32_t cell = 1;
  if (auto* grid = dynamic_cast<VFormObject_Indicator*>(hit->runtime); grid && grid->IsButtonGrid()) {
    // The grid finds its cell in window coordinates.
    const ObjectRect place = grid->GetWindowRect();
    cell = grid->GridCellAt(int16_t(v - hit->rect.top + place.top), int16_t(h - hit->rect.left + place.left));
    if (cell == 0) return nullptr;
  }
  hit->runtime->SetLongValue(cell);
  return hit;
}

// The radio button of the group whose variable the post names is on, the group's others off.
void ApplyPostedRadio(RecordEntryContext& entry, std::string group, const std::string& variable) {
  // The prefix is taken in any case of its letters, the group's character as it is.
  for (size_t i = 0; i < group.size() && i < 7; ++i) group[i] = char(std::tolower(static_cast<unsigned char>(group[i])));
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (IsRadio(*o) && o->runtime && RadioGroupName(*o) == group) o->runtime->SetBooleanValue(o->variable == variable);
}

}  // namespace

bool EntryPicture(RecordEntryContext& entry, const std::string& name, std::vector<uint8_t>* picture, int32_t* kind) {
  picture->clear();
  if (kind) *kind = 0;
  if (StartsWithNoCase(name, "Q9layout/")) {
    const std::string digits = name.substr(9, name.find('/', 9) - 9);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const RuntimeObjectRecord* o = FindObjectByNumber(entry, std::stoi(digits));
    if (!o) return false;
    *picture = o->picture;
    return true;
  }
  if (StartsWithNoCase(name, kVariablePrefix)) {
    const std::string input = name.substr(0, name.find('/'));
    for (const RuntimeObjectRecord* o : RenderedObjects(entry)) {
      if (IsChartArea(*o) && input == VariableInputName(*o)) {
        *picture = ChartPicture(ChartReferenceOf(*o));
        return !picture->empty();
      }
      if (IsPluginArea(*o) && input == VariableInputName(*o)) {
        auto* area = dynamic_cast<VFormObject_Plugin*>(o->runtime);
        if (!area) return false;
        int32_t answered = 0;
        const AreaWebAnswer answer = area->AskPicture(&answered);
        // Only a live handle is read, and only a kind the replies know.
        if (answered >= 0 && answered <= 2 && answer.bytes && TbIsHandle(answer.bytes) && *answer.bytes) {
          const auto* bytes = reinterpret_cast<const uint8_t*>(*answer.bytes);
          picture->assign(bytes, bytes + std::max<int32_t>(0, TbGetHandleSize(answer.bytes)));
          if (kind) *kind = answered;
        }
        area->Release(answer);
        return !picture->empty();
      }
      if (!IsVariableArea(*o) || !o->runtime || input != VariableInputName(*o)) continue;
      LangValue value;
      if (o->runtime->GetValue(value) && value.tag == kLangPicture && value.sized.handle && value.sized.size > 0)
        picture->assign(reinterpret_cast<const uint8_t*>(*value.sized.handle),
                        reinterpret_cast<const uint8_t*>(*value.sized.handle) + value.sized.size);
      return !picture->empty();
    }
    return false;
  }
  if (!StartsWithNoCase(name, kFieldPrefix) || name.size() <= sizeof kFieldPrefix) return false;
  int16_t table = 0, field = 0;
  if (!TableAndField(name.substr(sizeof kFieldPrefix, name.find('/') - sizeof kFieldPrefix), &table, &field)) return false;
  // Only a picture field the page shows is answered.
  const RuntimeObjectRecord* o = FindShownField(entry, table, field);
  if (!o || !UserInTableGroup(table, kTableReadGroupAt) || FieldType(GetTableDescriptor(table), field) != kFieldPicture)
    return false;
  LangValue value;
  if (entry.ReadFieldValue(*o, value) && value.tag == kLangPicture && value.sized.handle && value.sized.size > 0)
    picture->assign(reinterpret_cast<const uint8_t*>(*value.sized.handle),
                    reinterpret_cast<const uint8_t*>(*value.sized.handle) + value.sized.size);
  DisposeValue(value);
  return !picture->empty();
}

std::string FieldValueToText(const std::string& format, RecordEntryContext& entry, const RuntimeObjectRecord& field,
                             bool* isTrue) {
  if (isTrue) *isTrue = false;
  LangValue value;
  if (!entry.ReadFieldValue(field, value)) return {};
  std::string text;
  switch (FieldType(GetTableDescriptor(TableOf(entry, field)), field.fieldNumber)) {
    case kFieldAlpha:
    case kFieldReal:
    case kFieldText:
    case kFieldInteger:
    case kFieldLong:
      text = LangValueToText(value, std::string());
      break;
    case kFieldDate:
    case kFieldTime:
      // Only a control-code format names a style: a picture format is not for these.
      text = LangValueToText(value, format);
      break;
    case kFieldBoolean:
      if (isTrue) *isTrue = value.tag == kLangBoolean && value.boolean;
      text = LangValueToText(value, std::string());
      break;
    default: break;
  }
  DisposeValue(value);
  return text;
}

bool ClickEntryArea(RecordEntryContext& entry, const std::string& name, const std::string& point) {
  // "Q9Var" and its separator, then at most 31 characters of the variable's name.
  const std::string input = UrlDecode(name.substr(0, name.find('/')), false);
  if (!StartsWithNoCase(input, kVariablePrefix) || input.size() <= sizeof kVariablePrefix) return false;
  const char separator = input[sizeof kVariablePrefix - 1];
  if (separator != '-' && separator != '.') return false;
  unsigned char given[256], variable[256];
  BlockToPString(input.substr(sizeof kVariablePrefix), given, 255);
  HexTextToPString(given, variable);
  // The point as the browser gives it, "h,v"; a missing or malformed one is the corner.
  int32_t h = 0, v = 0;
  const size_t comma = point.find(',');
  const auto coordinate = [](const std::string& digits) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return digits.size() > 5 ? int(INT16_MAX) : std::min(std::stoi(digits), int(INT16_MAX));
  };
  if (comma != std::string::npos) {
    h = coordinate(point.substr(0, comma));
    v = coordinate(point.substr(comma + 1));
  }
  for (const RuntimeObjectRecord* o : RenderedObjects(entry)) {
    if (!IsPluginArea(*o) || !NamesEqual(variable, o->variable.substr(0, 31).c_str()) ||
        (separator == '-') != IsInterprocess(*o))
      continue;
    auto* area = dynamic_cast<VFormObject_Plugin*>(o->runtime);
    if (!area) return false;
    area->ClickPicture(v, h);
    return true;
  }
  return false;
}

bool ChooseEntryTab(RecordEntryContext& entry, const std::string& choice) {
  const size_t equals = choice.rfind('=');
  if (equals == std::string::npos || equals + 1 >= choice.size() || choice.size() - equals - 1 > 5 ||
      choice.find_first_not_of("0123456789", equals + 1) != std::string::npos)
    return false;
  const int32_t tab = std::stoi(choice.substr(equals + 1));
  const std::string name = UrlDecode(choice.substr(0, equals), false);
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (IsTabControl(*o) && name == VariableInputName(*o))
      if (auto* tabs = dynamic_cast<VFormObject_TabControl*>(o->runtime)) return tabs->ChooseTab(tab, 1);
  return false;
}

namespace {

// What one post tells the entry.
struct PostedForm {
  bool accept = false, cancel = false;
  const RuntimeObjectRecord* clicked = nullptr;
  PictureClick pictureClick;
};

// The inputs a browser does not post when they are off: the page's buttons, check boxes and radio
// buttons are off and its lists choose nothing until the post says otherwise. Only the objects the
// page shows are reset: those of the form's other pages were not posted at all. A tab control keeps
// its tab, which its links choose, not the post.
void ResetPostedObjects(RecordEntryContext& entry) {
  for (const RuntimeObjectRecord* o : RenderedObjects(entry)) {
    if (!o->runtime || o->type != kRecordActive || o->runtime->IsDisabled()) continue;
    if (IsCheckBox(*o) || IsRadio(*o)) {
      o->runtime->SetBooleanValue(false);
    } else if (IsButton(*o)) {
      o->runtime->SetLongValue(0);
    } else if (IsArrayList(*o)) {
      LangValue array;
      if (o->runtime->GetValue(array) && IsArrayReference(array)) o->runtime->StoreArrayCurrentElement(0);
    }
  }
}

// "table-field" of a field the form shows: the field takes the value by its type.
void SetPostedField(RecordEntryContext& entry, const std::string& tableAndField, const std::string& value) {
  int16_t table = 0, field = 0;
  if (!TableAndField(tableAndField, &table, &field)) return;
  // Only a field the form shows as an input takes a posted value.
  const RuntimeObjectRecord* o = FindShownField(entry, table, field);
  if (!o || !FieldEnterable(entry, table)) return;
  LangValue posted;
  if (FieldType(GetTableDescriptor(table), field) == kFieldBoolean) {
    posted.tag = kLangBoolean;
    posted.boolean = value == "on";
  } else {
    SetWebText(posted, value);
  }
  entry.WriteFieldValue(*o, posted);
  DisposeValue(posted);
}

void SetPostedProcessVariable(std::string name, const std::string& value) {
  std::replace(name.begin(), name.end(), '.', '_');
  SetPostedVariable(name, value);
}

// One pair of the post, by the prefix its name holds.
void ApplyPostedPair(RecordEntryContext& entry, const std::string& name, const std::string& value, PostedForm& form) {
  const size_t separator = name.find_first_of("-.");
  if (separator == std::string::npos) {
    SetPostedProcessVariable(name, value);
    return;
  }
  if (const size_t at = FindNoCase(name, kPostedRadio); at != std::string::npos) {
    ApplyPostedRadio(entry, name.substr(at), value);
    return;
  }
  if (const size_t at = FindNoCase(name, kPostedVariable); at != std::string::npos && at + sizeof kPostedVariable <= name.size()) {
    const int kind = name[at + sizeof kPostedVariable - 1] == '-' ? kInterprocessVariableKind : kProcessVariableKind;
    const std::string variable = name.substr(at + sizeof kPostedVariable);
    if (variable == "zzzdone") {
      form.accept = true;
      return;
    }
    if (const RuntimeObjectRecord* button = FindButton(entry, variable, kind)) {
      if (button->runtime) button->runtime->SetLongValue(1);
      form.clicked = button;
    } else {
      SetPostedObject(entry, variable, kind, value);
    }
    return;
  }
  if (const size_t at = FindNoCase(name, kPostedField); at != std::string::npos) {
    SetPostedField(entry, name.substr(at + sizeof kPostedField), value);
    return;
  }
  if (!SetPictureClick(entry, name, value, &form.pictureClick)) SetPostedProcessVariable(name, value);
}

// The body without the line end a browser may leave after it.
std::string WithoutFinalLineEnd(std::string body) {
  if (body.size() >= 2 && ((body.compare(body.size() - 2, 2, "\r\n") == 0) || body.compare(body.size() - 2, 2, "\n\r") == 0))
    body.resize(body.size() - 2);
  else if (!body.empty() && (body.back() == '\r' || body.back() == '\n'))
    body.pop_back();
  return body;
}

}  // namespace

void ApplyPostedForm(RecordEntryContext& entry, const std::string& body) {
  ResetPostedObjects(entry);
  PostedForm form;
  for (const auto& [name, value] : DecodeFormData(WithoutFinalLineEnd(body))) {
    if (FindNoCase(name, "cancel") != std::string::npos || FindNoCase(value, "cancel") != std::string::npos)
      form.cancel = true;
    if (FindNoCase(name, "accept") != std::string::npos || FindNoCase(value, "accept") != std::string::npos)
      form.accept = true;
    ApplyPostedPair(entry, name, value, form);
  }
  if (form.pictureClick.picture)
    if (const RuntimeObjectRecord* button = ClickPictureAt(entry, form.pictureClick)) form.clicked = button;
  // Accepting wins over cancelling when a post says both.
  if (form.accept) {
    entry.EndWith(kEntryActionAccept);
  } else if (form.cancel) {
    entry.EndWith(kEntryActionCancel);
  } else if (form.clicked) {
    if (form.clicked->action == kActionAccept) entry.EndWith(kEntryActionAccept);
    else if (form.clicked->action == kActionCancel) entry.EndWith(kEntryActionCancel);
    else entry.RunEntryAction(form.clicked->action);
  }
}

int16_t HandleWebFormRequest(RecordEntryContext& entry, const std::string& path, const std::string& body) {
  if (FindNoCase(path, "Q9Refresh") != std::string::npos) {
    // The page's timer asks: the form's timer event runs when it is due, then the page is sent afresh.
    entry.TimerIdle();
    entry.UpdateObjects();
    return 0;
  }
  if (FindNoCase(path, "Q9dataentry") == std::string::npos) return -1;
  ApplyPostedForm(entry, body);
  return 0;
}

std::string MakeFieldInputName(int16_t table, int16_t field) {
  return std::string(kFieldPrefix) + "-" + std::to_string(table) + "-" + std::to_string(field);
}

std::string MakeVariableInputName(const std::string& variable, bool interprocess) {
  return std::string(kVariablePrefix) + (interprocess ? "-" : ".") + variable;
}

// WebEntryPages: browsers that place elements themselves get one absolutely positioned DIV per
// object; for the others the table layout places each object in the cell of its snapped top-left corner and
// spans it over the cells its rectangle covers; a form of one object is written without a table.
// Text is measured by a fixed average width of 7 pixels and a line height of 4/3 of the font size,
// since the page is drawn by the browser's fonts, not ours. A post reaches only the fields the form
// shows, and only while the entry may modify its record.
#include "services/web/WebEntryPages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "app/dataentry/EntryValueChecks.h"
#include "app/dataentry/MandatoryFields.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryLoop.h"
#include "forms/runtime/FormArrays.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Indicator.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormObject_TabControl.h"
#include "language/core/LanguageTask.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "services/web/WebContexts.h"
#include "services/web/WebMethods.h"
#include "services/web/WebRequests.h"
#include "services/web/WebState.h"
#include "services/web/WebText.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProcessTable.h"

namespace {

constexpr int kCell = 5;
constexpr int kAverageCharWidth = 7;
constexpr int kDefaultFontSize = 12;
constexpr int kMostGridCells = 1 << 20;
constexpr char kLineEnd[] = "\r\n";
constexpr TbTypeCode kHelpTipType = TbFourCC("HEQ9");
constexpr char kFieldPrefix[] = "Q9Field";
constexpr char kVariablePrefix[] = "Q9Var";
constexpr int16_t kErrorFormShownToBrowser = -1000;  // ends the method without an error of its own

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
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

bool IsRendered(const RuntimeObjectRecord& o) {
  if (o.IsHidden()) return false;
  switch (o.type) {
    case kRecordField:
    case kRecordText:
    case kRecordGroupBox:
    case kRecordPicture: return true;
    case kRecordLine: return std::abs(o.rect.bottom - o.rect.top) < kCell;
    case kRecordActive: return IsButton(o) || IsTabControl(o) || IsVariableArea(o) || IsChoice(o) || IsPluginArea(o);
    default: return false;
  }
}

std::string VariableInputName(const RuntimeObjectRecord& o) {
  return MakeVariableInputName(o.variable, (o.flags & kRecordFlagInterprocess) != 0);
}

std::vector<const RuntimeObjectRecord*> RenderedObjects(const RecordEntryContext& entry);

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
std::string AlignAttribute(const RecordEntryContext& entry, const RuntimeObjectRecord& o) {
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
      if (object->type == kRecordPicture) {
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
void WritePicture(const RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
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
  out += AlignAttribute(entry, o);
  // The button's help tip tells what a click on the picture does.
  if (const std::string tip = button ? HelpTipText(button->helpTip) : std::string(); !tip.empty())
    out += " ALT=" + Quoted(WebHtml(tip));
  out += std::string(">") + kLineEnd;
}

// Radio buttons whose variables begin with the same character are one group of the page.
std::string RadioGroupName(const RuntimeObjectRecord& o) {
  return std::string("q9radio") + (IsInterprocess(o) ? "-" : ".") + (o.variable.empty() ? std::string() : o.variable.substr(0, 1));
}

std::string EntryCheckHandler(const RuntimeObjectRecord& o, uint8_t type, bool mandatory);
int Columns(int width);
int LineHeight(const RuntimeObjectRecord& o);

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
void WriteVariable(const RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links,
                   std::string& out) {
  if (!o.runtime) return;
  if (IsArrayList(o)) {
    // The array's elements as options, its current one selected; a scrollable area shows its lines.
    LangValue array;
    if (!o.runtime->GetValue(array) || !IsArrayReference(array)) return;
    out += "<SELECT Name=" + Quoted(WebHtml(VariableInputName(o)));
    if (o.kind == kActiveScrollArea)
      out += " Size=" + Quoted(std::to_string(std::max(2, (o.rect.bottom - o.rect.top + 2) / LineHeight(o))));
    out += std::string(">") + kLineEnd;
    int32_t count = 0, selected = 0;
    GetArrayChoice(array, &count, &selected);
    for (int32_t n = 1; n <= count; ++n)
      out += std::string(n == selected ? "<OPTION Selected Value=" : "<OPTION Value=") + Quoted(std::to_string(n)) +
             ">" + WebHtml(ArrayItemToText(array, n, std::string())) + kLineEnd;
    out += std::string("</SELECT>") + kLineEnd;
    return;
  }
  if (IsChoice(o)) {
    const bool on = o.runtime->GetBooleanValue();
    const std::string name = IsRadio(o) ? RadioGroupName(o) : VariableInputName(o);
    const std::string value = IsRadio(o) ? o.variable : std::string("on");
    out += std::string("<INPUT Type=\"") + (IsRadio(o) ? "radio" : "checkbox") + "\" Name=" + Quoted(WebHtml(name)) +
           " Value=" + Quoted(WebHtml(value)) + (on ? " checked" : "") + ">" + WebHtml(o.format) + kLineEnd;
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
           "\"" + AlignAttribute(entry, o) + ">" + kLineEnd;
    return;
  }
  const uint8_t type = read ? FieldTypeOfValue(value) : uint8_t(kFieldText);
  if (o.kind != kActiveEnterable || (o.flags & kRecordFlagEnterable) == 0 || o.runtime->IsDisabled()) {
    out += WebStyledText(o, text);
    return;
  }
  const int width = o.rect.right - o.rect.left;
  out += "<INPUT Type=\"text\" Name=" + Quoted(WebHtml(VariableInputName(o))) + " Value=" + Quoted(WebHtml(text)) +
         " Size=" + Quoted(std::to_string(Columns(width))) +
         " Maxlength=" + Quoted(std::to_string(type == kFieldText ? 32700 : 80)) + EntryCheckHandler(o, type, false) +
         ">" + kLineEnd;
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
void WriteArea(const RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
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
             links.Picture("/Q9img/" + name + "/" + tick + counter, links.marker) + "\" " + AlignAttribute(entry, o) + ">";
      if (clickable) out += std::string("</A>") + kLineEnd;
      break;
    }
    default: break;
  }
  area->Release(answer);
}

int LineHeight(const RuntimeObjectRecord& o) { return std::max(1, (o.size > 0 ? o.size : kDefaultFontSize) * 4 / 3); }
int Columns(int width) { return std::max(1, width / kAverageCharWidth); }

}  // namespace

std::string WebHtml(const std::string& text) { return EncodeWebTextDefault(text, kWebEncodeHtml, CurrentWebSettings().extendedAsIs); }

std::string WebStyledText(const RuntimeObjectRecord& o, const std::string& text) {
  std::string open, close;
  if (o.style & 1) open += "<B>", close = "</B>" + close;
  if (o.style & 2) open += "<I>", close = "</I>" + close;
  if (o.style & 4) open += "<U>", close = "</U>" + close;
  return open + WebHtml(text) + close;
}

namespace {

int MaxLength(uint8_t type, int16_t declared) {
  switch (type) {
    case kFieldAlpha: return declared > 0 ? declared : 80;
    case kFieldText: return 32700;
    default: return 80;
  }
}

// One check box, or two radio buttons when the format names both states ("yes;no").
void WriteBooleanInputs(const std::string& name, const std::string& format, bool isTrue, std::string& out) {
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
std::string EntryCheckScript() {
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
std::string EntryCheckHandler(const RuntimeObjectRecord& o, uint8_t type, bool mandatory) {
  if (!CurrentWebSettings().entryChecks) return {};
  std::string calls;
  if (IsNumberType(type) && o.entry) {
    if (o.entry->minimum.kind == kLimitNumber) calls += "check_min_num(this," + LimitText(o.entry->minimum.real) + ");";
    if (o.entry->maximum.kind == kLimitNumber)
      calls += std::string(calls.empty() ? "" : " ") + "check_max_num(this," + LimitText(o.entry->maximum.real) + ");";
  }
  if (mandatory) calls += std::string(calls.empty() ? "" : " ") + "check_null(this);";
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
         "\"" + AlignAttribute(entry, o) + ">" + kLineEnd;
}

void WriteField(RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
  const int16_t table = TableOf(entry, o);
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
  if (type == kFieldBoolean && entry.Modifiable()) {
    WriteBooleanInputs(name, o.format, isTrue, out);
    // A box left unchecked is not posted: it reads false when the form comes back.
    LangValue off;
    off.tag = kLangBoolean;
    off.boolean = 0;
    entry.WriteFieldValue(o, off);
    return;
  }
  if (!entry.Modifiable()) {
    out += WebStyledText(o, text);
    return;
  }
  const int rows = (o.rect.bottom - o.rect.top) / LineHeight(o);
  const int width = o.rect.right - o.rect.left;
  if (type == kFieldText && rows > 1) {
    out += "<TEXTAREA Name=" + Quoted(WebHtml(name)) + " rows=" + std::to_string(rows) + " cols=" +
           std::to_string(Columns(width)) + EntryCheckHandler(o, type, false) + ">" + kLineEnd + WebHtml(text) +
           "</TEXTAREA>" + kLineEnd;
    return;
  }
  const int16_t declared = FieldWord(descriptor, o.fieldNumber, kFieldEntryAlphaLength);
  out += "<INPUT Type=\"text\" Name=" + Quoted(WebHtml(name)) + " Value=" + Quoted(WebHtml(text)) +
         " Size=" + Quoted(std::to_string(Columns(width))) + " Maxlength=" + Quoted(std::to_string(MaxLength(type, declared))) +
         EntryCheckHandler(o, type, IsMandatoryEntry(o, descriptor, type)) + ">" + kLineEnd;
}

void WriteObject(RecordEntryContext& entry, const RuntimeObjectRecord& o, const WebPageLinks& links, std::string& out) {
  if (IsPluginArea(o)) {
    WriteArea(entry, o, links, out);
    return;
  }
  if (IsTabControl(o)) {
    WriteTabControl(entry, o, links, out);
    return;
  }
  if (IsVariableArea(o) || IsChoice(o)) {
    WriteVariable(entry, o, links, out);
    return;
  }
  switch (o.type) {
    case kRecordField: WriteField(entry, o, links, out); break;
    case kRecordPicture: WritePicture(entry, o, links, out); break;
    case kRecordText:
    case kRecordGroupBox: out += WebStyledText(o, o.text); break;
    case kRecordLine: out += std::string("<HR>") + kLineEnd; break;
    case kRecordActive:
      out += "<INPUT Type=\"submit\" Name=" + Quoted(WebHtml(MakeVariableInputName(o.variable, false))) +
             " Value=" + Quoted(WebHtml(o.format)) + ">" + kLineEnd;
      break;
    default: break;
  }
}

std::vector<const RuntimeObjectRecord*> RenderedObjects(const RecordEntryContext& entry) {
  std::vector<const RuntimeObjectRecord*> objects;
  ForEachShownObject(entry, [&](const RuntimeObjectRecord& o) {
    if (IsRendered(o)) objects.push_back(&o);
    return false;
  });
  return objects;
}

struct Cell {
  std::string html;
  ObjectRect rect;
  bool used = false;
};

struct Span {
  int firstRow, lastRow, firstColumn, lastColumn;
};

// The objects in a grid of 5-pixel cells, each cell spanning the cells its objects cover.
void WriteTable(RecordEntryContext& entry, const std::vector<const RuntimeObjectRecord*>& objects,
                const WebPageLinks& links, std::string& out) {
  int right = 0, bottom = 0;
  for (const RuntimeObjectRecord* o : objects) {
    right = std::max<int>(right, o->rect.right);
    bottom = std::max<int>(bottom, o->rect.bottom);
  }
  const int columns = std::max(1, right / kCell + 1), rows = std::max(1, bottom / kCell + 1);
  if (int64_t(columns) * rows > kMostGridCells) {
    for (const RuntimeObjectRecord* o : objects) WriteObject(entry, *o, links, out);
    return;
  }
  std::vector<Cell> grid(size_t(columns) * size_t(rows));
  for (const RuntimeObjectRecord* o : objects) {
    ObjectRect snapped{int16_t(Snap(o->rect.top)), int16_t(Snap(o->rect.left)), int16_t(Snap(o->rect.bottom)),
                       int16_t(Snap(o->rect.right))};
    if (o->type == kRecordGroupBox || IsTabControl(*o)) snapped.bottom = int16_t(snapped.top + 4);
    const int column = std::clamp(snapped.left / kCell, 0, columns - 1);
    const int row = std::clamp(snapped.top / kCell, 0, rows - 1);
    Cell& cell = grid[size_t(row) * size_t(columns) + size_t(column)];
    if (!cell.used) {
      cell.rect = snapped;
      cell.used = true;
    } else {
      cell.rect.top = std::min(cell.rect.top, snapped.top);
      cell.rect.left = std::min(cell.rect.left, snapped.left);
      cell.rect.bottom = std::max(cell.rect.bottom, snapped.bottom);
      cell.rect.right = std::max(cell.rect.right, snapped.right);
    }
    WriteObject(entry, *o, links, cell.html);
  }
  out += "<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" WIDTH=\"" + std::to_string(right) + "\">" + kLineEnd;
  std::vector<Span> spans;
  const auto covered = [&spans](int row, int column) {
    for (const Span& s : spans)
      if (row >= s.firstRow && row <= s.lastRow && column >= s.firstColumn && column <= s.lastColumn) return true;
    return false;
  };
  for (int row = 0; row < rows; ++row) {
    spans.erase(std::remove_if(spans.begin(), spans.end(), [row](const Span& s) { return s.lastRow < row; }), spans.end());
    out += "<TR>";
    for (int column = 0; column < columns;) {
      if (covered(row, column)) {
        ++column;
        continue;
      }
      Cell& cell = grid[size_t(row) * size_t(columns) + size_t(column)];
      int free = 1;
      while (column + free < columns && !covered(row, column + free) &&
             !grid[size_t(row) * size_t(columns) + size_t(column + free)].used)
        ++free;
      int columnSpan = free, rowSpan = 1;
      if (cell.used) {
        rowSpan = std::max(1, (cell.rect.bottom - cell.rect.top + 2) / kCell);
        columnSpan = std::clamp((cell.rect.right - cell.rect.left + 2) / kCell, 1, free);
        rowSpan = std::min(rowSpan, rows - row);
        out += "<TD VALIGN=\"TOP\"";
      } else {
        out += "<TD HEIGHT=\"5\"";
      }
      if (columnSpan >= 2) out += " COLSPAN=\"" + std::to_string(columnSpan) + "\"";
      if (rowSpan >= 2) {
        out += " ROWSPAN=\"" + std::to_string(rowSpan) + "\"";
        spans.push_back(Span{row, row + rowSpan - 1, column, column + columnSpan - 1});
      }
      out += ">" + cell.html + "</TD>" + kLineEnd;
      cell.html.clear();
      column += columnSpan;
    }
    out += std::string("</TR>") + kLineEnd;
  }
  out += std::string("</TABLE>") + kLineEnd;
}

// The rectangle a positioned object takes: group boxes 20 pixels high, lines at least 1 pixel.
ObjectRect PlacedRect(const RuntimeObjectRecord& o) {
  ObjectRect r = o.rect;
  if (o.type == kRecordGroupBox || IsTabControl(o)) r.bottom = int16_t(r.top + 20);
  if (o.type == kRecordLine && r.bottom == r.top) r.bottom = int16_t(r.top + 1);
  if (o.type == kRecordLine && r.right == r.left) r.right = int16_t(r.left + 1);
  return r;
}

std::string DivClass(size_t n) {
  char hex[20];
  std::snprintf(hex, sizeof hex, "x%zX", n);
  return hex;
}

std::string Overflow(const RuntimeObjectRecord& o) {
  const std::string size = "font-size: " + std::to_string(o.size > 0 ? o.size : kDefaultFontSize) + "pt; ";
  switch (o.type) {
    case kRecordField: return size + "overflow: visible; ";
    case kRecordText: return size + "overflow: hidden; ";
    case kRecordActive: return size + (IsButton(o) ? "overflow: visible; " : "overflow: hidden; ");
    default: return "overflow: hidden; ";
  }
}

// The style sheet of the positioned layout: one absolutely placed class per object.
std::string StyleSheet(const std::vector<const RuntimeObjectRecord*>& objects) {
  std::string sheet = std::string("<STYLE TYPE=\"text/css\">") + kLineEnd;
  for (size_t n = 0; n < objects.size(); ++n) {
    const ObjectRect r = PlacedRect(*objects[n]);
    const int height = r.bottom - r.top, width = r.right - r.left;
    if (height < 1 || width < 1) continue;
    sheet += "DIV." + DivClass(n) + " { position: absolute; top: " + std::to_string(r.top) + "px; left: " +
             std::to_string(r.left) + "px; height: " + std::to_string(height) + "px; width: " + std::to_string(width) +
             "px; " + Overflow(*objects[n]) + "}" + kLineEnd;
  }
  return sheet + "</STYLE>" + kLineEnd;
}

void WriteDivs(RecordEntryContext& entry, const std::vector<const RuntimeObjectRecord*>& objects,
               const WebPageLinks& links, std::string& out) {
  for (size_t n = 0; n < objects.size(); ++n) {
    const ObjectRect r = PlacedRect(*objects[n]);
    if (r.bottom - r.top < 1 || r.right - r.left < 1) continue;
    std::string html;
    WriteObject(entry, *objects[n], links, html);
    if (html.empty()) continue;
    out += "<DIV CLASS=" + DivClass(n) + ">" + kLineEnd + html + "</DIV>" + kLineEnd;
  }
}

const RuntimeObjectRecord* FindShownField(const RecordEntryContext& entry, int16_t table, int16_t field) {
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (o->type == kRecordField && TableOf(entry, *o) == table && o->fieldNumber == field) return o;
  return nullptr;
}

const RuntimeObjectRecord* FindButton(const RecordEntryContext& entry, const std::string& variable) {
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (IsButton(*o) && o->variable == variable) return o;
  return nullptr;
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
  const std::string page = RenderEntryPage(entry, links, IsModernBrowser(*r));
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
    if (!ServeRequestsWhileShowing([&entry] { return entry.Done(); })) {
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

std::string RenderEntryPage(RecordEntryContext& entry, const WebPageLinks& links, bool positioned) {
  const int16_t table = entry.EntryTable();
  const std::vector<const RuntimeObjectRecord*> objects = RenderedObjects(entry);
  std::string page = std::string("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML ") + (positioned ? "4.0" : "3.2") +
                     " Final//EN\">" + kLineEnd + "<HTML>" + kLineEnd + "<HEAD>" + kLineEnd + links.BaseElement() +
                     "<META NAME=\"GENERATOR\" CONTENT=\"Mirval - Q9\">" + kLineEnd + "<TITLE>Data Entry: " +
                     WebHtml(WebTableName(table)) + "</TITLE>" + kLineEnd;
  if (positioned) page += StyleSheet(objects);
  page += std::string("</HEAD>") + kLineEnd + "<BODY>" + kLineEnd;
  if (CurrentWebSettings().entryChecks) page += EntryCheckScript();
  page += "<FORM Method=\"POST\" Action=\"" +
          links.FolderUrl("/Q9dataentry/" + std::to_string(table) + "/" + std::to_string(table)) + "\">" + kLineEnd;
  if (!entry.Notice().empty()) page += "<P>" + WebHtml(entry.Notice()) + "</P>" + kLineEnd;
  if (positioned) {
    WriteDivs(entry, objects, links, page);
  } else if (objects.size() < 2) {
    for (const RuntimeObjectRecord* o : objects) WriteObject(entry, *o, links, page);
  } else {
    WriteTable(entry, objects, links, page);
  }
  page += std::string("</FORM>") + kLineEnd + "</BODY>" + kLineEnd + "</HTML>" + kLineEnd;
  return page;
}

namespace {

// A posted value for a variable the page shows as an input or a check box: a number for a variable
// that holds one, else the text.
void ApplyPostedVariable(RecordEntryContext& entry, const std::string& variable, const std::string& text) {
  for (const RuntimeObjectRecord* o : RenderedObjects(entry)) {
    if (!o->runtime || o->variable != variable || o->runtime->IsDisabled()) continue;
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
bool TakePictureClick(const RecordEntryContext& entry, const std::string& name, const std::string& value,
                      PictureClick* click) {
  const size_t dot = name.find('.');
  if (dot == 0 || dot == std::string::npos || dot > 5 || name.find_first_not_of("0123456789") != dot) return false;
  const int32_t number = std::stoi(name.substr(0, dot));
  const RuntimeObjectRecord* picture = nullptr;
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (o->type == kRecordPicture && PictureObjectNumber(entry, *o) == number) picture = o;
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
void ApplyPostedRadio(RecordEntryContext& entry, const std::string& group, const std::string& variable) {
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
    const int32_t number = std::stoi(digits);
    for (const RuntimeObjectRecord* o : RenderedObjects(entry))
      if (o->type == kRecordPicture && PictureObjectNumber(entry, *o) == number) {
        *picture = o->picture;
        return true;
      }
    return false;
  }
  if (StartsWithNoCase(name, kVariablePrefix)) {
    const std::string input = name.substr(0, name.find('/'));
    for (const RuntimeObjectRecord* o : RenderedObjects(entry)) {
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
  if (!o || FieldType(GetTableDescriptor(table), field) != kFieldPicture) return false;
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

void ApplyPostedEntry(RecordEntryContext& entry, const std::string& body) {
  // A box left unchecked is not posted: every box of the page is off until the post says otherwise.
  for (const RuntimeObjectRecord* o : RenderedObjects(entry))
    if (IsCheckBox(*o) && o->runtime) o->runtime->SetBooleanValue(false);
  bool accept = false, cancel = false;
  const RuntimeObjectRecord* clicked = nullptr;
  PictureClick pictureClick;
  for (const auto& [name, value] : DecodeFormData(body)) {
    if (FindNoCase(name, "cancel") != std::string::npos || FindNoCase(value, "cancel") != std::string::npos) cancel = true;
    if (FindNoCase(name, "accept") != std::string::npos || FindNoCase(value, "accept") != std::string::npos) accept = true;
    if (StartsWithNoCase(name, "q9radio")) {
      ApplyPostedRadio(entry, name, value);
      continue;
    }
    const size_t separator = name.find_first_of("-.");
    if (separator == std::string::npos) {
      SetPostedVariable(name, value);
      continue;
    }
    const size_t fieldAt = FindNoCase(name, kFieldPrefix);
    const size_t variableAt = FindNoCase(name, kVariablePrefix);
    if (fieldAt != std::string::npos) {
      int16_t table = 0, field = 0;
      if (!TableAndField(name.substr(fieldAt + sizeof kFieldPrefix), &table, &field)) continue;
      // Only a field the form shows takes a posted value.
      if (const RuntimeObjectRecord* o = FindShownField(entry, table, field)) {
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
    } else if (variableAt != std::string::npos) {
      const std::string variable = name.substr(variableAt + sizeof kVariablePrefix);
      if (const RuntimeObjectRecord* o = FindButton(entry, variable)) clicked = o;
      else ApplyPostedVariable(entry, variable, value);
    } else if (!TakePictureClick(entry, name, value, &pictureClick)) {
      std::string variable = name;
      std::replace(variable.begin(), variable.end(), '.', '_');
      SetPostedVariable(variable, value);
    }
  }
  if (pictureClick.picture)
    if (const RuntimeObjectRecord* button = ClickPictureAt(entry, pictureClick)) clicked = button;
  if (accept) {
    entry.EndWith(kEntryActionAccept);
  } else if (cancel) {
    entry.EndWith(kEntryActionCancel);
  } else if (clicked) {
    if (clicked->action == kActionAccept) entry.EndWith(kEntryActionAccept);
    else if (clicked->action == kActionCancel) entry.EndWith(kEntryActionCancel);
    else entry.RunEntryAction(clicked->action);
  }
}

std::string MakeFieldInputName(int16_t table, int16_t field) {
  return std::string(kFieldPrefix) + "-" + std::to_string(table) + "-" + std::to_string(field);
}

std::string MakeVariableInputName(const std::string& variable, bool interprocess) {
  return std::string(kVariablePrefix) + (interprocess ? "-" : ".") + variable;
}

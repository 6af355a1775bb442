// WebEntryPages: a record entry that a context process runs for a browser. Its form becomes a page
// (absolutely placed DIVs for a browser that can place them, else a table of 5-pixel cells holding
// the objects where the form places them: fields as inputs named
// "Q9Field-table-field", variables as inputs, check boxes, radio buttons and selection lists named
// "Q9Var.variable" ("q9radio." and a first character for a group of radio buttons), texts, lines,
// pictures, tab controls as links, buttons as submit inputs) that posts to "/Q9dataentry/"; the
// post's values go into the fields and variables the form shows and its button, or an "accept" or
// "cancel" in it, ends the entry, after which the method that ran it goes on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/web/WebPageLinks.h"
#include "services/web/WebServer.h"

class RecordEntryContext;
struct RuntimeObjectRecord;

bool ContextServesBrowser();
// How a text goes into a page: as it is, as HTML text (a text block's lines each followed by "<BR>"),
// as the value of an attribute or a text area (its lines by the line end only), URL-encoded, or only
// in the web character set.
enum WebTextMode : uint8_t { kWebTextRaw, kWebTextHtml, kWebTextValue, kWebTextUrl, kWebTextCharset };
void WriteEncodedText(std::string& out, const std::string& text, WebTextMode mode);
// A text block: with htmlMarker (the form's own texts only), one whose first character is code 1 is
// HTML already and goes in with its links kept in the context that marker names.
void WriteTextBlock(std::string& out, const std::string& text, WebTextMode mode, const std::string* htmlMarker = nullptr);
// Whether the pages keep the form's characters (the program's own set) and the object's font gives
// "i" and "M" one width; its texts are then written in a fixed-width font.
bool IsMonospacedFont(const RuntimeObjectRecord& object);
// The line height (ascent, descent and leading) of the font at that size (0: 12 points), at least 1.
int GetFontLineHeight(int16_t font, int16_t size);
// How many characters of the default font at 12 points fill the width: its average of "i" and "M"
// (7 when it measures none), at least 1.
int GetColumnsForWidth(int width);
// The text HTML-escaped in the object's bold, italic, underline and fixed width.
std::string WebStyledText(const RuntimeObjectRecord& object, const std::string& text);
// The table's name as the structure gives it, for the pages' titles.
std::string WebTableName(int16_t table);
// A text as the pages write it: HTML-escaped, the extended characters as the settings say.
std::string WebHtml(const std::string& text);
// Runs in the context process: serves the browser's requests until the entry ends.
bool EnterRecordInBrowser(RecordEntryContext& entry);
// The entry's form as a page, its links naming the context (in the context process): with
// fullPage the whole page, else only its elements (in a form element when one of them can be
// entered); part 0 the detail, 1 the header, 2 the footer. A browser that places elements itself gets
// absolutely placed DIVs, any other a table of 5-pixel cells. 0, or -9700 when the entry has no form.
int16_t RenderFormPage(bool fullPage, int16_t part, RecordEntryContext& entry, const WebPageLinks& links,
                       bool modernBrowser, std::string& out);
// The whole page.
std::string RenderFormPage(RecordEntryContext& entry, const WebPageLinks& links, bool modernBrowser);
// A colour (0xRRGGBB) in a style sheet: one of the sixteen names when it is theirs, else "#RRGGBB";
// nothing for -1 and -2.
void WriteCssColor(std::string& out, int32_t rgb);
// A FONT element of the colour around an element, and its end; nothing for black, -1 and -2.
void WriteFontColorStart(std::string& out, int32_t rgb);
void WriteFontColorEnd(std::string& out, int32_t rgb);
// The Maxlength and Size of an input for a value of the field type (an alpha its declared length).
void GetDefaultInputSize(uint8_t type, int16_t declared, int* maxLength, int* size);
// Whether the request's browser places elements itself ("Mozilla/4" or "Mozilla/5" in its User-Agent).
bool IsModernBrowser(const WebRequestState& state);
// The picture a "/Q9img/" URL of the entry's page names (in the context process): "Q9layout/n"
// the form's picture object n, "Q9Field-table-field" a picture field the page shows,
// "Q9Var.variable" a picture variable it shows, or the picture of a plug-in area it shows (its
// kind, 0 'PICT', 1 'GIF ', 2 'JPEG', in *kind); false when there is no such picture.
bool EntryPicture(RecordEntryContext& entry, const std::string& name, std::vector<uint8_t>* picture,
                  int32_t* kind = nullptr);
// "Q9Var.variable" of a plug-in area the entry's page shows, clicked at "h,v" (the query an ISMAP
// picture's link gets) from its top-left corner: the area is told (in the context process); false
// when the page shows no such area.
// The field's value in the entry's record as text, by its type: alpha, numbers and texts as they
// are, dates and times in the style a control-code format names, a Boolean's word (its value in
// isTrue); others empty.
std::string FieldValueToText(const std::string& format, RecordEntryContext& entry, const RuntimeObjectRecord& field,
                             bool* isTrue = nullptr);
bool ClickEntryArea(RecordEntryContext& entry, const std::string& name, const std::string& point);
// "Q9Var.variable=n" (as a tab's link carries it): the entry's tab control of that variable
// chooses its tab n as a click would (in the context process); false when there is none.
bool ChooseEntryTab(RecordEntryContext& entry, const std::string& choice);
// The posted body applied to the entry (in the context process).
void ApplyPostedForm(RecordEntryContext& entry, const std::string& body);
// A request of the entry's page (in the context process): its timer's refresh ("/Q9REFRESH"), or a
// post of its form. 0 when taken, -1 when it was neither.
int16_t HandleWebFormRequest(RecordEntryContext& entry, const std::string& path, const std::string& body);

// The names a posted form gives an entry's inputs: "Q9Field-table-field" for a field, and for a
// variable "Q9Var-" and its name when it is interprocess, "Q9Var." and its name otherwise.
std::string MakeFieldInputName(int16_t table, int16_t field);
std::string MakeVariableInputName(const std::string& variable, bool interprocess);

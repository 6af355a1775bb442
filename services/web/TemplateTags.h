// TemplateTags: the template tags of pages, HTML comments whose text is an expression (Q9VAR, whose
// value is HTML-escaped, and Q9HTMLVAR, written as it is), a method call (Q9ACTION/, Q9SCRIPT/), a
// page of the web folder (Q9INCLUDE), a condition (Q9IF, Q9ELSE, Q9ENDIF) or a loop (Q9LOOP,
// Q9ENDLOOP) over an array, the selection of a table ("[Table]") or the answers of a method. With
// the 'wvar' setting off a tag is an expression between "[" and "]" instead (outside "<script>"
// and "<applet>" regions), and only value tags exist. A tag that cannot be served becomes a
// visible error text quoting it with "&lt;", never a tag again. Texts are in the program's
// characters; expressions run in the calling web process.
#pragma once

#include <string>

// What every level of one page's expansion is handed: whether the page is itself included (it
// may include no other) and its file (empty for a text a method sent), refused as its own include.
struct PageContext {
  bool included = false;
  std::string page;
};

// Expands the page in place, again while a pass replaced a tag (a bounded number of passes).
void RunTemplateTags(std::string& page, const PageContext& context);

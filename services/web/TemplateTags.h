// TemplateTags: the template tags of pages, HTML comments whose text is an expression (Q9VAR, whose
// value is HTML-escaped, and Q9HTMLVAR, written as it is), a method call (Q9ACTION/, Q9SCRIPT/), a
// page of the web folder (Q9INCLUDE), a condition (Q9IF, Q9ELSE, Q9ENDIF) or a loop (Q9LOOP,
// Q9ENDLOOP) over an array, the selection of a table ("[Table]") or the answers of a method. A tag
// that cannot be served becomes a visible error text quoting it with "&lt;", never a tag again.
// Texts are in the program's characters; expressions run in the calling web process.
#pragma once

#include <string>

// Expands the page in place; pagePath (empty for a text a method sent) is refused as its own include.
void ExpandPageTags(std::string& page, const std::string& pagePath);

// WebDisplaySelection: a selection that a context process lists for its browser. The list form is
// cut into a page head (objects above the header marker outside every column heading), columns
// (the rectangles that reach the detail band, split by vertical lines, left to right) with their
// headings (the rectangles above the header marker) and a page foot (the footer area), which gets
// a closing button "zzzdone" when it has none. The page is a table of one row per record (a page of
// them with links to the others, as the process's list paging asks), its first
// cell a link to "/Q9disprec/position", which shows the record in the table's input form; the
// closing button posts to "/Q9dataentry/" and ends the list.
#pragma once

#include <string>

#include "services/web/WebPageLinks.h"

class saisierec_list;

// Runs in the context process: serves the browser's requests until the list ends; false when there
// is no context to serve.
bool ShowListInBrowser(saisierec_list& list);
// The whole page of the list, its links naming the context (in the context process); declared
// HTML 4.0 for a browser that places elements, 3.2 otherwise.
std::string RenderDisplaySelection(saisierec_list& list, const WebPageLinks& links, bool positioned);
// "position" of a "/Q9disprec/" URL: that row's record in the input form (in the context process);
// false when the text names no row.
bool ShowSelectionRecord(saisierec_list& list, const std::string& position);
// "n" of a "/Q9DisplaySel/" URL: the list's page n is the one shown (in the context process); false
// when there is no such page.
bool ShowListPage(saisierec_list& list, const std::string& number);
// A post of the list's page: its closing button, or an accept or cancel, ends the list.
void ApplyPostedList(saisierec_list& list, const std::string& body);

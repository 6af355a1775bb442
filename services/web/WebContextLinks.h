// WebContextLinks: a page of the web folder sent from a context keeps the browser in it: each link
// to a page or a file of the folder is rewritten to go through a context keyword URL ("/Q9file/_",
// "/Q9frame/_" for the pages of FRAME elements, "/Q9Bin/_" for other files) and pages and methods
// carry the context marker. Links with a host, mail and script links are left as they are.
#pragma once

#include <cstdint>
#include <string>

// The next token of the text from the position, whitespace skipped: one character, or the longest
// run of letters and digits in upper case; false at the end.
bool NextHtmlToken(const std::string& text, std::string* token, size_t* position);
// The page's text with its links rewritten; pageFolder is the page's folder below the web folder
// ("" its root), marker the context marker ("/%23%23", the number, ".", the page counter).
std::string RewriteContextLinks(const std::string& page, const std::string& pageFolder, const std::string& pageName,
                                const std::string& marker);
// A page of the web folder that a form's static text places in its own page, its template tags run
// (it may include no other page): in a context with its links rewritten, outside one only its body
// as it is.
std::string InsertedPageText(const std::string& page, const std::string& pageFolder, const std::string& pageName,
                             const std::string& marker, bool contextual);
// That page of the web folder (a path below it) appended to out as InsertedPageText makes it; 0, or
// the file's error with nothing appended.
int16_t SendWebFolderPage(std::string& out, const std::string& page, const std::string& marker, bool contextual);

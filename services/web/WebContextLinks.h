// WebContextLinks: a page of the web folder sent from a context keeps the browser in it: each link
// to a page or a file of the folder is rewritten to go through a context keyword URL ("/Q9file/_",
// "/Q9frame/_" for the pages of FRAME elements, "/Q9Bin/_" for other files) and pages and methods
// carry the context marker. Links with a host, mail and script links are left as they are.
#pragma once

#include <string>

// The page's text with its links rewritten; pageFolder is the page's folder below the web folder
// ("" its root), marker the context marker ("/%23%23", the number, ".", the page counter).
std::string RewriteContextLinks(const std::string& page, const std::string& pageFolder, const std::string& pageName,
                                const std::string& marker);

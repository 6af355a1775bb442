// The links of a page a context sends: through the context's keyword URLs, with its marker.
#include <gtest/gtest.h>

#include <string>

#include "services/web/WebContextLinks.h"

namespace {

TEST(ContextLinks, KeepTheBrowserInsideItsContext) {
  const std::string m = "/%23%2342.7";
  struct Case {
    const char* page;
    std::string expected;
  };
  const Case cases[] = {
      {"<A HREF=\"other.html\">", "<A HREF=\"/Q9file/_/sub/other.html" + m + "\">"},
      {"<a href = \"../top.htm#part\">", "<a href = \"/Q9file/_/top.htm" + m + "#part\">"},
      {"<a href=\"../../../top.htm\">", "<a href=\"/Q9file/_/top.htm" + m + "\">"},  // never above the folder
      {"<IMG SRC=\"logo.png\">", "<IMG SRC=\"/Q9Bin/_/sub/logo.png\">"},
      {"<A HREF=\"http://elsewhere/x.html\">", "<A HREF=\"http://elsewhere/x.html\">"},
      {"<A HREF=\"mailto:ann@example.org\">", "<A HREF=\"mailto:ann@example.org\">"},
      {"<A HREF=\"/Q9METHOD/Count\">", "<A HREF=\"/Q9METHOD/Count" + m + "\">"},
      {"<A HREF=\"/cgi-bin/s.exe\">", "<A HREF=\"/cgi-bin/s.exe\">"},
      {"<FRAME SRC=\"f.html\"><IMG SRC=\"f.html\">",
       "<FRAME SRC=\"/Q9frame/_/sub/f.html" + m + "\"><IMG SRC=\"/Q9file/_/sub/f.html" + m + "\">"},
      {"<FORM ACTION=\"\">", "<FORM ACTION=\"/Q9file/_/sub/page.html" + m + "\">"},  // the page itself
      {"<A HREF=\"a%20b.html?x=1\">", "<A HREF=\"/Q9file/_/sub/a%20b.html" + m + "?x=1\">"},
      {"HREF and SRC without values", "HREF and SRC without values"},
  };
  for (const Case& c : cases) EXPECT_EQ(RewriteContextLinks(c.page, "/sub", "page.html", m), c.expected) << c.page;
}

}  // namespace

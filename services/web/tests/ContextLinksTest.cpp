// The links of a page a context sends: through the context's keyword URLs, with its marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/web/WebContextLinks.h"

namespace {

// Relative links are resolved against the folder "/sub" and put behind a keyword that suits the
// tag: Q9file for links and forms, Q9frame for frames, Q9Bin for images. Links with a scheme, such
// as http or mailto, pass unchanged.
TEST(ContextLinks, KeepTheBrowserInsideItsContext) {
  const std::string m = "/%23%2342.7";
  struct Case {
    const char* page;
    std::string expected;
  };
  // The marker closes the path, so it stands before "#" or "?". For "../top.htm#part" the ".."
  // cancels "/sub", leaving "/top.htm", then the marker, then "#part". Images under Q9Bin get no
  // marker, but an IMG naming an .html page goes through Q9file and does.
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
      {"<A HREF=\"javascript:go()\"><IMG SRC=\"/Q9Img/Q9Var.v\"><IMG SRC=\"/q9img/q9field-1-2\">",
       "<A HREF=\"javascript:go()\"><IMG SRC=\"/Q9Img/Q9Var.v\"><IMG SRC=\"/q9img/q9field-1-2\">"},
      // A script reached from a page or a method of the context stays in it; after a file it does not.
      {"<A HREF=\"p.html\"><A HREF=\"/cgi-bin/s\">", "<A HREF=\"/Q9file/_/sub/p.html" + m + "\"><A HREF=\"/cgi-bin/s" + m + "\">"},
      {"<A HREF=\"/Q9resync\"><A HREF=\"/Q9CGI/s\">", "<A HREF=\"/Q9resync" + m + "\"><A HREF=\"/Q9CGI/s" + m + "\">"},
      {"<IMG SRC=\"x.png\"><A HREF=\"/cgi-bin/s\">", "<IMG SRC=\"/Q9Bin/_/sub/x.png\"><A HREF=\"/cgi-bin/s\">"},
      {"< frame src=\"f.html\">", "< frame src=\"/Q9frame/_/sub/f.html" + m + "\">"},
  };
  // The third argument is the page's own name; it is what the empty form action resolves to.
  for (const Case& c : cases) EXPECT_EQ(RewriteContextLinks(c.page, "/sub", "page.html", m), c.expected) << c.page;
}

TEST(ContextLinks, NextHtmlTokenSkipsBlanksAndJoinsLettersAndDigits) {
  const std::string text = " <a\thref =\"x1.htm\">\r\n";
  std::vector<std::string> tokens;
  size_t at = 0;
  // The loop relies on NextHtmlToken answering false once only blanks are left. Letters come back
  // as capitals, and punctuation comes one character at a time, so "x1.htm" gives X1, ".", HTM.
  for (std::string token; NextHtmlToken(text, &token, &at);) tokens.push_back(token);
  const std::vector<std::string> expected = {"<", "A", "HREF", "=", "\"", "X1", ".", "HTM", "\"", ">"};
  EXPECT_EQ(tokens, expected);
  // The closing line end is consumed too, although it gives no token.
  EXPECT_EQ(at, text.size());
}

// Outside a context only what stands between the BODY tags is kept, with its links untouched;
// inside one the whole page stays, tags included. With an empty folder the link becomes
// "/Q9file/_/b.html", without a doubled slash. A text that has no BODY is given back whole.
TEST(ContextLinks, AnInsertedPageGivesItsBodyOutsideAContextAndItsRewrittenLinksInOne) {
  const std::string page = "<HTML><BODY BGCOLOR=\"#FFFFFF\"><A HREF=\"b.html\">b</A></BODY></HTML>";
  const std::string m = "/%23%2342.7";
  EXPECT_EQ(InsertedPageText(page, "", "a.html", m, false), "<A HREF=\"b.html\">b</A>");
  EXPECT_EQ(InsertedPageText(page, "", "a.html", m, true),
            "<HTML><BODY BGCOLOR=\"#FFFFFF\"><A HREF=\"/Q9file/_/b.html" + m + "\">b</A></BODY></HTML>");
  EXPECT_EQ(InsertedPageText("<P>no body</P>", "", "a.html", m, false), "<P>no body</P>");
}

}  // namespace

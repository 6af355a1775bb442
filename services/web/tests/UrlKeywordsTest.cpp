// The beginnings of URLs that decide, in context mode, whether a request goes to a context.
#include <gtest/gtest.h>

#include <string>

#include "services/web/WebContextRequests.h"

namespace {

// The first path piece alone does not decide: "/Q9Img/Q9Static" needs no context, while
// "/Q9Img/Q9Layout" belongs to one.
TEST(UrlKeywords, TheFirstBeginningAUrlHasInAnyCaseGivesItsCode) {
  // "cgi-bin" counts deeper in the path too, as "/docs/cgi-bin/echo" shows. An empty URL and a
  // bare "/" are valid input and give kUrlNoKeyword.
  struct Case {
    const char* url;
    int16_t code;
  } cases[] = {
      {"/Q9Bin/logo.gif", kUrlWithoutContext},
      {"/q9img/q9static/9001.1", kUrlWithoutContext},
      {"/Q9Img/Q9trueres/996", kUrlWithoutContext},
      {"/Q9Img/Q9Layout/1/%23%231.2", kUrlOfContext},
      {"/Q9Method/Hello", kUrlMethod},
      {"/Q9MENU/1-1-2", kUrlOfContext},
      {"/Q9dataentry/1/1", kUrlOfContext},
      {"/Q9ImgField/1-3/4", kUrlContextless},
      {"/Q9Stats", kUrlContextless},
      {"/Q9Cgi/run", kUrlContextless},
      {"/docs/cgi-bin/echo", kUrlContextless},
      {"/Q9REFRESH/%23%231.0", kUrlRefresh},
      {"/Q9Action/Hello", kUrlOutsideContext},
      {"/Q9Wsdl", kUrlOutsideContext},
      {"/index.html", kUrlNoKeyword},
      {"/", kUrlNoKeyword},
      {"", kUrlNoKeyword},
  };
  // The URL in the message tells which row failed.
  for (const Case& c : cases) EXPECT_EQ(UrlKeywordCode(c.url), c.code) << c.url;
}

}  // namespace

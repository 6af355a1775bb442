// The parts of a reply that need no connection: file kinds by suffix, the page cache's bounds and
// order, replies a method asks to be chunked, and the program's error pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "language/commands/WebCommands.h"
#include "services/web/HttpHeader.h"
#include "services/web/WebCodes.h"
#include "services/web/WebContext.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebPaths.h"
#include "services/web/WebRequests.h"
#include "services/web/WebText.h"

namespace {

TEST(WebFileKinds, FollowTheFirstPlaceOfTheirSuffix) {
  struct Case {
    const char* path;
    uint16_t kinds;
    const char* mime;
  };
  // Letter case does not count, as PAGE.HTM and logo.PNG show. Kinds and MIME type are separate
  // answers: "/x.php" has a kind but no type, and "/notes.txt" a type but no kind. A dot in a
  // folder's name, as in "/dir.v2/file", gives neither.
  const Case cases[] = {
      {"/PAGE.HTM", 0x10, "text/html"},
      {"/a.htm.htm", 0, ""},  // the first ".htm" is not at the end
      {"/a.html", 0x10, "text/html"},
      {"/archive.tar.gz", 0, "application/x-gzip"},
      {"/x.php", 0x800, ""},
      {"/logo.PNG", 0x20, "image/png"},
      {"/notes.txt", 0, "text/plain"},
      {"/no-suffix", 0, ""},
      {"/dir.v2/file", 0, ""},
  };
  for (const Case& c : cases) {
    // Starts filled, so a path without a known type passes only if GetSuffixKind empties the
    // string.
    std::string mime = "left over";
    EXPECT_EQ(GetSuffixKind(c.path, &mime), c.kinds) << c.path;
    EXPECT_EQ(mime, c.mime) << c.path;
  }
}

// The cache belongs to the program, not to the fixture, so each test first calls ResetPageCache
// with the size its numbers are worked out for.
class PageCache : public ::testing::Test {
 protected:
  // Stores a template page of the given number of bytes, with 100 as the time of its last check. A
  // new entry starts with one hit.
  static void Put(const std::string& key, size_t size, time_t modified = 1) {
    CachePageFile(key, "/web" + key, "text/html", kKindTemplate, modified, std::string(size, 'x'), 100);
  }
  // Lists the entries as "key=hits " in the cache's own order, counting from 1 until
  // GetCachedPageInfo finds no more. Listing adds no hits, so it can be called between steps; an
  // empty cache gives an empty string.
  static std::string Order() {
    std::string order, name;
    uint16_t kinds = 0;
    int32_t hits = 0;
    for (int32_t n = 1; GetCachedPageInfo(n, &name, &kinds, &hits); ++n)
      order += name + "=" + std::to_string(hits) + " ";
    return order;
  }
};

TEST_F(PageCache, KeepsNothingWhenOffAndNothingLargerThanItself) {
  ResetPageCache(0);
  Put("/a.html", 10);
  EXPECT_EQ(FindCachedPage("/a.html"), nullptr);
  // With a size of 0 even a ten-byte template is turned down, though the same kind is accepted
  // once the cache is on.
  EXPECT_FALSE(PageMayBeCached(kKindTemplate, 10));
  ResetPageCache(4096);
  // An entry is charged 292 bytes beyond its data, so 4096 bytes of data need 4388.
  Put("/big.html", 4096);  // its overhead makes it larger than the cache
  EXPECT_EQ(FindCachedPage("/big.html"), nullptr);
  EXPECT_TRUE(PageMayBeCached(kKindTemplate, 1000));
  // Pictures have a limit of their own, and a picture of exactly that size still passes.
  EXPECT_TRUE(PageMayBeCached(kKindPicture, kMostCachedPicture));
  EXPECT_FALSE(PageMayBeCached(kKindPicture, kMostCachedPicture + 1));
  EXPECT_FALSE(PageMayBeCached(0, 10)) << "a plain file is sent, not kept";
}

TEST_F(PageCache, ANewSizeKeepsTheMostHitEntriesThatFit) {
  ResetPageCache(8192);
  Put("/a.html", 1000);
  Put("/b.html", 1000);
  Put("/c.html", 1000);
  // Each find adds a hit. Finding /c.html before /b.html brings both to 2, and with equal hits the
  // one that got there first stays ahead.
  ASSERT_NE(FindCachedPage("/c.html"), nullptr);
  ASSERT_NE(FindCachedPage("/b.html"), nullptr);
  ApplyPageCacheSettings(8192 * 2);
  EXPECT_EQ(Order(), "/c.html=2 /b.html=2 /a.html=1 ") << "a larger size keeps every entry";
  // An entry of 1000 bytes is charged 1292. Two of them take 2584 and fit into 2600; three would
  // take 3876.
  ApplyPageCacheSettings(2600);
  EXPECT_EQ(Order(), "/c.html=2 /b.html=2 ") << "the least hit goes";
  ApplyPageCacheSettings(0);
  EXPECT_EQ(Order(), "");
  Put("/d.html", 10);
  EXPECT_EQ(FindCachedPage("/d.html"), nullptr) << "a cache switched off keeps nothing";
}

TEST_F(PageCache, AChangedFileTakesItsEntryWithItsHits) {
  ResetPageCache(4096);
  Put("/a.html", 100);
  Put("/b.html", 100);
  ASSERT_NE(FindCachedPage("/a.html"), nullptr);
  ASSERT_NE(FindCachedPage("/a.html"), nullptr);
  // The entry has 3 hits by now, one from Put and two from the finds. Updating replaces its bytes,
  // file time and check time, but keeps its kind and hits and does not count as a hit itself.
  const CachedPage* page = UpdateCachedPage("/a.html", "/web/a.html", 7, "new bytes", 200);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->data, "new bytes");
  EXPECT_EQ(page->modified, 7);
  EXPECT_EQ(page->lastCheck, 200);
  EXPECT_EQ(page->kinds, kKindTemplate);
  EXPECT_EQ(Order(), "/a.html=3 /b.html=1 ");
  // Only an entry already in the cache is updated; an unknown key gives null and adds nothing.
  EXPECT_EQ(UpdateCachedPage("/none.html", "/web/none.html", 7, "x", 200), nullptr);
  // 5000 bytes cannot fit into 4096, so the update gives null and /b.html is gone afterwards. The
  // old bytes are not kept, as they no longer match the file.
  EXPECT_EQ(UpdateCachedPage("/b.html", "/web/b.html", 7, std::string(5000, 'x'), 200), nullptr) << "no room";
  EXPECT_EQ(Order(), "/a.html=3 ");
}

TEST_F(PageCache, OrdersByHitsAndGivesRoomByDroppingTheLeastHit) {
  // Three entries of 1292 take 3876 of the 4096 bytes, which leaves 220, too little for a fourth.
  ResetPageCache(4096);
  Put("/a.html", 1000);
  Put("/b.html", 1000);
  Put("/c.html", 1000);
  ASSERT_NE(FindCachedPage("/c.html"), nullptr);
  ASSERT_NE(FindCachedPage("/c.html"), nullptr);
  ASSERT_NE(FindCachedPage("/b.html"), nullptr);
  EXPECT_EQ(Order(), "/c.html=3 /b.html=2 /a.html=1 ");
  Put("/d.html", 1000);  // no room for a fourth: the least hit goes
  EXPECT_EQ(Order(), "/c.html=3 /b.html=2 /d.html=1 ");
  // The new data is smaller, so this entry's charge falls from 1292 to 792 while its place in the
  // order stays.
  Put("/b.html", 500, 2);  // replacing keeps the hits
  EXPECT_EQ(Order(), "/c.html=3 /b.html=2 /d.html=1 ");
  const CachedPage* b = FindCachedPage("/b.html");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->data.size(), 500u);
  EXPECT_EQ(b->modified, 2);
  int32_t percent = 0, count = 0;
  GetPageCacheStatistics(&percent, &count);
  EXPECT_EQ(count, 3);
  // The percentage is worked out in whole kilobytes: 1292 + 1292 + 792 is 3376, which is 3 KB
  // after the division, and 300 / 4 gives 75. Dividing last would give 82, so the order of the
  // steps matters.
  EXPECT_EQ(percent, ((1292 + 1292 + 792) / 1024) * 100 / 4) << "charges of data plus the entry's overhead";
  ClearPageCache();
  GetPageCacheStatistics(&percent, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(percent, 0);
}

// Builds a request state from the text of a request head. It uses EXPECT_TRUE because a fatal
// ASSERT can only stand in a function that returns void, so a bad head is reported but the test
// goes on.
WebRequestState Request(const std::string& head) {
  WebRequestState r;
  EXPECT_TRUE(r.context.ParseRequest(head));
  return r;
}

TEST(WebReplies, AreChunkedWhenAMethodAsksAndTheClientCanTakeIt) {
  struct Case {
    const char* version;
    const char* extra;
    const char* wanted;  // the reply after its head
    bool lengthField;
  };
  // A chunk's length is written in hex, so the 26 letters are announced as 1A, and a chunk of
  // length 0 ends the body. An HTTP/1.0 client gets the bytes whole with Content-Length, and the
  // Transfer-Encoding the method asked for is left out of the head.
  const Case cases[] = {
      {"HTTP/1.1", "Transfer-Encoding: chunked", "1A\r\nabcdefghijklmnopqrstuvwxyz\r\n0\r\n\r\n", false},
      {"HTTP/1.0", "Transfer-Encoding: chunked", "abcdefghijklmnopqrstuvwxyz", true},
      {"HTTP/1.1", "", "abcdefghijklmnopqrstuvwxyz", true},
  };
  for (const Case& c : cases) {
    WebRequestState r = Request(std::string("GET /x ") + c.version + "\r\nHost: a\r\n\r\n");
    r.extraHead = c.extra;
    ComposeReply(r, 200, "text/plain", "abcdefghijklmnopqrstuvwxyz");
    const size_t end = r.out.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos) << r.out;
    // The head keeps the line end of its last field, so a search for "Content-Length: 26\r\n"
    // works wherever the field stands. The body starts after all four bytes of the blank line.
    const std::string head = r.out.substr(0, end + 2);
    EXPECT_EQ(r.out.substr(end + 4), c.wanted) << c.version << " " << c.extra;
    EXPECT_EQ(head.find("Content-Length: 26\r\n") != std::string::npos, c.lengthField) << head;
    EXPECT_EQ(head.find("Transfer-Encoding") != std::string::npos, !c.lengthField) << head;
  }
}

TEST(WebReplyHeads, ReadTheirLengthAndTellTheirCoding) {
  struct Case {
    const char* fields;
    int64_t length;
    bool chunked;
  } cases[] = {
      {"Content-Length: 12\r\n", 12, false},
      {"Content-Length: x\r\n", 0, false},
      {"Content-Length: -4\r\n", 0, false},
      {"", 0, false},
      {"Transfer-Encoding: CHUNKED\r\n", 0, true},
      {"Transfer-Encoding: gzip\r\n", 0, false},
  };
  // A length that is missing, negative or no number reads as 0, so 0 alone does not tell whether
  // the field was there. The coding's name is compared without regard to case, and gzip does not
  // count as chunked.
  for (const Case& c : cases) {
    VHTTPHeader h;
    h.Parse(std::string(c.fields) + "\r\n");
    EXPECT_EQ(h.GetContentLength(), c.length) << c.fields;
    EXPECT_EQ(h.IsChunked(), c.chunked) << c.fields;
    // Returns true just where the head was chunked and takes the field out, so IsChunked has to be
    // asked before it.
    EXPECT_EQ(h.UnchunkForOldClient(kHttp10), c.chunked) << c.fields;
    if (c.chunked) EXPECT_FALSE(h.HasField("Transfer-Encoding")) << "an old client gets no chunks: " << c.fields;
  }
  VHTTPHeader h;
  h.SetLastModified(false);
  std::string date;
  ASSERT_TRUE(h.GetField("Last-Modified", &date));
  time_t when = 0;
  EXPECT_TRUE(ParseHttpDate(date, &when));
  // The date has whole seconds and the clock runs on between the calls, so a few seconds of
  // difference are allowed.
  EXPECT_LE(std::llabs(static_cast<long long>(when - time(nullptr))), 5);
}

// A method's head as it goes out: the fields that set the status line and the version are not
// written, the others keep their order, a body with no type is told it is HTML.
TEST(WebReplyHeads, WriteTheirFieldsInOrderAndTheStatusTheyName) {
  // X-STATUS wins over Status: 404 with 403 goes out as 403. A status that cannot be read becomes
  // 500, and a Location without any status becomes 302. Content-Type is added only for a length
  // above 0 and only if the method gave none, in whatever letter case.
  struct Case {
    const char* fields;
    const char* written;
  } cases[] = {
      {"A: 1\r\nB: 2\r\n", "HTTP/1.0 200 OK\r\nA: 1\r\nB: 2\r\n\r\n"},
      {"Status: 404\r\nA: 1\r\n", "HTTP/1.0 404 Not Found\r\nA: 1\r\n\r\n"},
      {"Status: nonsense\r\n", "HTTP/1.0 500 Internal Server Error\r\n\r\n"},
      {"Status: 404\r\nX-STATUS: 403\r\nA: 1\r\n", "HTTP/1.0 403 Forbidden\r\nA: 1\r\n\r\n"},
      {"X-VERSION: HTTP/1.1\r\nA: 1\r\n", "HTTP/1.1 200 OK\r\nA: 1\r\n\r\n"},
      {"X-VERSION: HTTP/0.9\r\n", "HTTP/0.9 200 OK\r\n\r\n"},
      {"Status: 201\r\nStatus: 202\r\n", "HTTP/1.0 201 Created\r\nStatus: 202\r\n\r\n"},  // the first one counts
      {"Location: /x\r\nA: 1\r\n", "HTTP/1.0 302 Found\r\nLocation: /x\r\nA: 1\r\n\r\n"},
      {"Content-Length: 3\r\nA: 1\r\n",
       "HTTP/1.0 200 OK\r\nContent-Length: 3\r\nA: 1\r\nContent-Type: text/html\r\n\r\n"},
      {"content-type: text/plain\r\nContent-Length: 3\r\n",
       "HTTP/1.0 200 OK\r\ncontent-type: text/plain\r\nContent-Length: 3\r\n\r\n"},
      {"Content-Length: 0\r\n", "HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n"},
  };
  for (const Case& c : cases) {
    VHTTPHeader h;
    // With their own server and date the written head holds nothing of the moment.
    h.Parse(std::string("Server: S\r\nDate: D\r\n") + c.fields + "\r\n");
    std::string out;
    h.Write(out, "realm");
    std::string wanted = c.written;
    // Puts the two fixed fields right after the status line, where they belong because Parse was
    // given them first.
    wanted.insert(wanted.find("\r\n") + 2, "Server: S\r\nDate: D\r\n");
    EXPECT_EQ(out, wanted) << c.fields;
  }
  // A 401 must tell the client how to log in, so Write adds WWW-Authenticate with its second
  // argument as the realm, ahead of the method's own fields.
  VHTTPHeader refused;
  refused.Parse("Server: S\r\nDate: D\r\nStatus: 401\r\n\r\n");
  std::string out;
  refused.Write(out, "the base");
  EXPECT_EQ(out, "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"the base\"\r\nServer: S\r\n"
                 "Date: D\r\n\r\n");
}

TEST(WebDates, ReadEachFormAPeerMaySend) {
  struct Case {
    const char* text;
    bool read;
  };
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", true},
      {"Sunday, 06-Nov-94 08:49:37 GMT", true},      // the older form, a two-digit year
      {"Sun Nov  6 08:49:37 1994", true},            // the C library's form
      {"Sun, 06 Nov 1994 08:49:37 GMT; length=34", true},  // what an old browser adds
      {"Sun, 06 Nov 1994 08:49:37", false},           // no zone
      {"Sun, 06 Foo 1994 08:49:37 GMT", false},       // no month
      {"Sun, 06 Nov 1994 25:49:37 GMT", false},       // no hour
      {"06 Nov 1994 08:49:37 GMT", false},            // no day
      {"", false},
  };
  for (const Case& c : cases) {
    time_t when = 0;
    EXPECT_EQ(ParseHttpDate(c.text, &when), c.read) << c.text;
    if (c.read) {
      // The readable forms all name one moment, 6 November 1994 08:49:37 GMT, in seconds since
      // 1970. The two-digit year 94 must therefore be read as 1994.
      EXPECT_EQ(when, time_t(784111777)) << c.text;
    }
  }
}

TEST(WebRequestUrls, SplitIntoPathAndQueryWithoutSchemeAndHost) {
  struct Case {
    const char* url;
    const char* path;
    const char* query;
    bool hasQuery;
  } cases[] = {
      {"/a?b=1", "/a", "b=1", true},        {"http://h:80/x/y?q", "/x/y", "q", true},
      {"http://h", "/", "", false},         {"/p", "/p", "", false},
      {"/p?", "/p", "", true},              {"/p?a?b", "/p", "a?b", true},
      {"/path://x", "/path://x", "", false},
  };
  for (const Case& c : cases) {
    std::string path, query;
    // Starts as the opposite of the expected value, so the case passes only if ParseURL sets it.
    // The flag is what tells "/p?" from "/p", since both have an empty query.
    bool hasQuery = !c.hasQuery;
    ParseURL(c.url, &path, &query, &hasQuery);
    EXPECT_EQ(path, c.path) << c.url;
    EXPECT_EQ(query, c.query) << c.url;
    EXPECT_EQ(hasQuery, c.hasQuery) << c.url;
  }
}

TEST(WebReplies, OfOpenLengthGoInChunksOrWholeToAnOldClient) {
  struct Case {
    const char* version;
    bool force;
    const char* extra;
    const char* wanted;  // the reply after its head
    bool lengthField;
  };
  // The two pieces, 3 and 2 bytes, stay separate chunks for an HTTP/1.1 client if chunking is
  // forced or named in the method's head. An HTTP/1.0 client gets them joined, with a length of 5
  // that is known only once the last piece is in. With neither request, HTTP/1.1 gets plain bytes
  // and no length.
  const Case cases[] = {
      {"HTTP/1.1", true, "", "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", false},
      {"HTTP/1.1", false, "Transfer-Encoding: chunked", "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", false},
      {"HTTP/1.0", true, "", "abcde", true},
      {"HTTP/1.1", false, "", "abcde", false},
  };
  for (const Case& c : cases) {
    WebRequestState r = Request(std::string("GET /x ") + c.version + "\r\nHost: a\r\n\r\n");
    // Text that names a field needs its own line end and then the blank line; without a field the
    // blank line alone is the whole head.
    r.context.reply.Parse(std::string(c.extra) + (*c.extra ? "\r\n\r\n" : "\r\n"));
    // The force flag matters on the first piece: the second is passed false and still goes out as
    // a chunk.
    WriteReplyData(r, "abc", c.force);
    WriteReplyData(r, "de", false);
    // Writes the closing chunk where the reply is chunked and marks the reply as sent.
    EndReply(r);
    const size_t end = r.out.find("\r\n\r\n");
    ASSERT_NE(end, std::string::npos) << r.out;
    const std::string head = r.out.substr(0, end + 2);
    EXPECT_EQ(r.out.substr(end + 4), c.wanted) << c.version << " " << c.force;
    EXPECT_EQ(head.find("Content-Length: 5\r\n") != std::string::npos, c.lengthField) << head;
    // Whether the head must name chunking is read from the expected body, which ends in the zero
    // chunk only when it is chunked.
    EXPECT_EQ(head.find("Transfer-Encoding: chunked") != std::string::npos, std::string(c.wanted).find("0\r\n\r\n") != std::string::npos) << head;
    EXPECT_TRUE(r.replySent);
  }
}

TEST(WebReplies, LetOtherProcessesRunAfterTwiceTheYieldFrequencyOfPieces) {
  VWebContext c;
  const int16_t frequency = CurrentWebSettings().sendYieldFrequency;
  ASSERT_GT(frequency, 0);
  for (int round = 0; round < 2; ++round) {
    // Only the last call of a round returns true: with a frequency of 2, pieces 1 to 3 give false
    // and piece 4 gives true. The second round shows that the count then starts again from
    // nothing.
    for (int n = 1; n < 2 * frequency; ++n) EXPECT_FALSE(c.CountSentBlock()) << "piece " << n;
    EXPECT_TRUE(c.CountSentBlock()) << "round " << round;
  }
}

// The walk splits at slashes only, so "x?y" stays one segment, and a missing first slash makes no
// difference. "/a//b" has an empty segment in its middle, so an empty answer alone does not prove
// that the URL is at its end.
TEST(WebRequestUrls, AreTakenSegmentBySegment) {
  struct Case {
    const char* url;
    std::vector<std::string> segments;  // then an empty one
  } cases[] = {
      {"/a/b", {"a", "b"}}, {"/Q9ACTION/Hello/x?y", {"Q9ACTION", "Hello", "x?y"}}, {"a/b", {"a", "b"}},
      {"/a//b", {"a", "", "b"}}, {"/", {}}, {"", {}},
  };
  for (const Case& c : cases) {
    // The position belongs to the caller: it starts at -1, before the first character, and each
    // call moves it on.
    int32_t at = -1;
    for (const std::string& segment : c.segments) EXPECT_EQ(NextUrlSegment(c.url, &at), segment) << c.url;
    EXPECT_EQ(NextUrlSegment(c.url, &at), "") << c.url;
    EXPECT_EQ(NextUrlSegment(c.url, &at), "") << c.url << " stays at its end";
  }
}

// A chunk of length 0 means the end of the body. Writing the empty text as a chunk of its own
// would therefore end the reply twice.
TEST(WebReplies, EmptyChunkedBodyIsTheLastChunkAlone) {
  WebRequestState r = Request("GET /x HTTP/1.1\r\n\r\n");
  r.extraHead = "Transfer-Encoding: chunked";
  ComposeReply(r, 200, "text/plain", "");
  EXPECT_EQ(r.out.substr(r.out.find("\r\n\r\n") + 4), "0\r\n\r\n");
}

TEST(WebErrorPages, AreTheProgramsPages) {
  for (int16_t page : {45, 46, 48, 51, 54, 56}) {
    const std::string text = WebErrorPage(page);
    // Searching backwards from position 0 can match only at the very start, so the page must begin
    // with the tag.
    EXPECT_EQ(text.rfind("<HTML>", 0), 0u) << page;
    EXPECT_NE(text.find("</HTML>"), std::string::npos) << page;
  }
  EXPECT_NE(WebErrorPage(45).find("404 Not Found"), std::string::npos);
  EXPECT_EQ(WebErrorPage(47), "") << "a page the program does not have is empty";
}

}  // namespace

namespace {

TEST(WebCommandUrls, AreEncodedAfterTheHostUnlessGivenAsTheyAre) {
  struct Case {
    const char* url;
    bool asIs;
    const char* prepared;
  };
  // Everything after the host is encoded except slashes, so the "?" and "=" of a query become %3F
  // and %3D. A caller who wants a working query has to pass the URL as it is, with its blanks
  // encoded already. Text without "://", such as a mailto or a relative page, comes back unchanged
  // either way.
  const Case cases[] = {
      {"http://127.0.0.1:8080/a b/c?d=e", false, "http://127.0.0.1:8080/a%20b/c%3Fd%3De"},
      {"http://127.0.0.1:8080/a b/c?d=e", true, "http://127.0.0.1:8080/a b/c?d=e"},
      {"http://127.0.0.1", false, "http://127.0.0.1"},
      {"mailto:ann@example.org", false, "mailto:ann@example.org"},
      {"page.html?x=1", false, "page.html?x=1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Installed<WebCommandServices>().prepareUrl(c.url, c.asIs), c.prepared) << c.url << " " << c.asIs;
}

}  // namespace

// CompilerErrorListTest: the compiler's messages through the pending list, the filter and the tree,
// the walk from one message to the next, and the error file's document.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "language/core/CompilerErrorList.h"

namespace {

// Builds messages by hand, hands them to a list and checks the counts, tree, current message and
// document that come back. The list takes ownership of each message through Add. The tests that
// read the tree call ShowFiltered after adding, whereas the document is asked for straight after
// Add. Messages are grouped by codeRef, so those with an equal number share one tree node or one
// Method element. Two further tests check the free functions for the date and the file name, which
// need no list.
std::unique_ptr<ACompilerError> Message(int32_t method, int32_t line, const std::string& text, bool error,
                                        const std::string& name = "M") {
  auto e = std::make_unique<ACompilerError>();
  e->codeRef = method;
  e->line = line;
  e->message = text;
  e->isError = error ? 1 : 0;
  e->name = name;
  return e;
}

TEST(CompilerErrorList, TheSameWarningTwiceIsOneChildCountedOnce) {
  ACompilerErrorList list;
  list.Add(Message(1, 3, "cut", false));
  list.Add(Message(1, 3, "cut", false));
  // Showing between the adds covers both cases: the second message meets its twin still pending,
  // the third meets it already in the tree.
  list.ShowFiltered();
  list.Add(Message(1, 3, "cut", false));
  list.ShowFiltered();
  EXPECT_EQ(list.Warnings(), 1);
  ASSERT_EQ(list.Tree().size(), 1u);
  EXPECT_EQ(list.Tree()[0].children.size(), 1u);
  EXPECT_EQ(list.Tree()[0].style, 2);
}

TEST(CompilerErrorList, HiddenErrorsStayPendingAndComeBackInTheirOrder) {
  ACompilerErrorList list;
  list.ShowErrors(false);
  list.Add(Message(1, 1, "first", true));
  list.Add(Message(2, 5, "warned", false));
  list.Add(Message(1, 2, "second", true));
  list.ShowFiltered();
  // The count includes errors the filter holds back, so it is 2 while the tree shows none of them.
  EXPECT_EQ(list.Errors(), 2);
  ASSERT_EQ(list.Tree().size(), 1u);
  EXPECT_EQ(list.Tree()[0].reference, 2);
  list.ShowErrors(true);
  ASSERT_EQ(list.Tree().size(), 2u);
  // Method 2 already had its node from the warning, so method 1 comes after it, although its error
  // was added first.
  EXPECT_EQ(list.Tree()[1].children[0]->message, "first");
  EXPECT_EQ(list.Tree()[1].children[1]->message, "second");
  EXPECT_EQ(list.Tree()[1].style, 1);
}

TEST(CompilerErrorList, HidingWarningsDropsTheirMethodsAndShowingThemPutsThemLast) {
  ACompilerErrorList list;
  list.Add(Message(1, 1, "w", false));
  list.Add(Message(2, 1, "e", true));
  list.ShowFiltered();
  ASSERT_EQ(list.Tree().size(), 2u);
  // Switching the filter changes the tree at once, with no further ShowFiltered. Method 1 had only
  // a warning, so its node goes as well.
  list.ShowWarnings(false);
  ASSERT_EQ(list.Tree().size(), 1u);
  EXPECT_EQ(list.Tree()[0].reference, 2);
  list.ShowWarnings(true);
  ASSERT_EQ(list.Tree().size(), 2u);
  EXPECT_EQ(list.Tree()[1].reference, 1);
}

TEST(CompilerErrorList, NextAndPreviousStopAtTheEnds) {
  ACompilerErrorList list;
  list.Add(Message(1, 1, "a", true));
  list.Add(Message(1, 2, "b", true));
  list.Add(Message(2, 7, "c", true));
  list.ShowFiltered();
  // The first message shown is current without any call of SetCurrent.
  ASSERT_EQ(list.Current()->message, "a");
  EXPECT_EQ(list.PreviousError(), nullptr);
  const ACompilerError* next = list.NextError();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->message, "b");
  list.SetCurrent(next);
  next = list.NextError();
  ASSERT_NE(next, nullptr);
  // The step from "b" to "c" crosses from the node of method 1 into that of method 2.
  EXPECT_EQ(next->message, "c");
  list.SetCurrent(next);
  EXPECT_EQ(list.NextError(), nullptr);
  // A NextError that finds nothing leaves the current message at "c", so the one before it is
  // still "b".
  EXPECT_EQ(list.PreviousError()->message, "b");
}

TEST(CompilerErrorList, TheDocumentEscapesNamesAndMessages) {
  ACompilerErrorList list;
  list.Add(Message(4, 12, "a&<b> here", true, "Say \"hi\" <now>"));
  list.Add(Message(4, 13, "careful", false, "Say \"hi\" <now>"));
  const std::string doc = list.ErrorDocument("Tue, 29 Dec 2026 01:00:00 GMT");
  // In the name's attribute the quote and < are escaped but > stays as it is, while in the
  // message's text > becomes an entity too.
  EXPECT_EQ(doc,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!-- Created by Mirval on: Tue, 29 Dec 2026 01:00:00 GMT-->\r\n"
            "<ErrorList>\r\n"
            "\t<Method name=\"Say &quot;hi&quot; &lt;now>\">\r\n"
            "\t\t<Error line=\"12\">a&amp;&lt;b&gt; here</Error>\r\n"
            "\t\t<Warning line=\"13\">careful</Warning>\r\n"
            "\t</Method>\r\n"
            "</ErrorList>\r\n");
}

// Names and messages are cut to 255 characters of their own set before they are escaped, so that an
// entity is never cut in two, and reach the file as UTF-8.
TEST(CompilerErrorList, LongTextsAreCutBeforeTheirEntitiesAndWrittenAsUtf8) {
  ACompilerErrorList list;
  // 254 letters and two signs make 256 characters: the cut keeps the quote and drops the <. The
  // message below has 253 letters and three signs, so & and < stay and > goes.
  const std::string name = std::string(254, 'n') + "\"<";
  list.Add(Message(4, 1, std::string(253, 'm') + "&<>", true, name));
  list.Add(Message(4, 2, "K\x8Ase", true, "M\x8A"));
  const std::string doc = list.ErrorDocument("Tue, 29 Dec 2026 01:00:00 GMT");
  EXPECT_NE(doc.find("\t<Method name=\"" + std::string(254, 'n') + "&quot;\">\r\n"), std::string::npos) << doc;
  EXPECT_NE(doc.find(">" + std::string(253, 'm') + "&amp;&lt;</Error>\r\n"), std::string::npos) << doc;
  EXPECT_NE(doc.find("<Error line=\"2\">K\xC3\xA4se</Error>"), std::string::npos) << doc;
}

// The date of the file's comment: Greenwich time in the form of RFC 1123.
TEST(CompilerErrorList, TheCommentsDateIsGreenwichTimeInTheMailForm) {
  const std::time_t before = std::time(nullptr);
  const std::string date = FormatGmtDate();
  const std::time_t after = std::time(nullptr);
  std::vector<std::string> allowed;
  // The clock may tick while the date is being made, so every second from before to after is
  // accepted.
  for (std::time_t t = before; t <= after; ++t) {
    std::tm gmt{};
    gmtime_r(&t, &gmt);
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &gmt);
    allowed.emplace_back(text);
  }
  EXPECT_NE(std::find(allowed.begin(), allowed.end(), date), allowed.end()) << date;
  EXPECT_EQ(date.size(), 29u) << date;
}

TEST(CompilerErrorList, TheFileIsNamedAfterTheStructure) {
  struct Case {
    const char* structure;
    const char* file;
  };
  // Only the two endings .Q9S and .Q9B are replaced. Another ending is kept and .xml added, and
  // Q9B without a dot counts as a whole name.
  const Case kCases[] = {{"Base.Q9S", "Base.xml"}, {"Base.Q9B", "Base.xml"}, {"Base.dat", "Base.dat.xml"}, {"Q9B", "Q9B.xml"}};
  for (const Case& c : kCases) EXPECT_EQ(ErrorFileName(c.structure), c.file) << c.structure;
}

TEST(CompilerErrorList, ClearForgetsEverything) {
  ACompilerErrorList list;
  list.Add(Message(1, 1, "a", true));
  list.ShowFiltered();
  // Read after ShowFiltered, so that the rise checked below can come only from Clear.
  const int32_t before = list.ChangeCount();
  list.Clear();
  EXPECT_EQ(list.Errors(), 0);
  EXPECT_TRUE(list.Tree().empty());
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_GT(list.ChangeCount(), before);
}

}  // namespace

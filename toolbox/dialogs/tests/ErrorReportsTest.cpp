// The error reports: where a code's text lies, the text made when no item names it, and what a report
// leaves as the process's pending error when an error method is in force.
#include <gtest/gtest.h>

#include <string>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/dialogs/LanguageErrorServices.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Checks error reporting from two sides: the lookup that turns a code into a list and item or a
// finished text, and the reports that hand a code on to an error method. Text reads the Pascal
// strings the lookup functions fill. For the reports, ErrorMethodInForce installs services that
// write the pending code to gPending, and each case clears gPending, reports, then compares.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

TEST(ErrorReportsTest, EachCodeFindsItsTextInItsList) {
  struct Case {
    int32_t code;
    int16_t list, item;
  };
  // The sign makes no difference for codes such as 9996 and -9996. Runs map by distance: 9750
  // gives item 1 of list 196 and 9758 gives item 9, but 9759 leaves the run for list 600. Item 0
  // means that no item names the code, as for 9870, one past the last network code here.
  const Case kCases[] = {
      {9996, 90, 17},  {-9996, 90, 17}, {9999, 90, 15},  {-9750, 196, 1}, {9758, 196, 9},   {9760, 196, 12},
      {9759, 600, 10}, {9850, 14903, 2}, {-9851, 14903, 3}, {9869, 14903, 3}, {9910, 90, 94}, {9915, 90, 101},
      {9922, 90, 109}, {9924, 90, 114}, {9925, 90, 83},  {9935, 90, 93},  {10500, 90, 34}, {10504, 90, 38},
      {10505, 90, 111}, {10507, 90, 113}, {-43, 90, 9},  {44, 90, 10},    {46, 90, 10},    {201, 90, 48},
      {8151, 90, 28},  {4100, 90, 25},  {1, 90, 0},      {9870, 90, 0},   {-12345, 90, 0},
  };
  for (const Case& c : kCases) {
    const ErrorTextPlace place = ErrorCodeTextPlace(c.code);
    EXPECT_EQ(place.list, c.list) << c.code;
    EXPECT_EQ(place.item, c.item) << c.code;
  }
}

// The network codes' text has its first "%i" or "%S" replaced by the code's distance from 9850.
class NetworkErrorTextTest : public ResourceFilesFixture {};

TEST_F(NetworkErrorTextTest, TheFirstMarkerBecomesTheCodesNumberInTheNetworksText) {
  struct Case {
    const char* item;
    int16_t code;
    const char* expected;
  };
  // The number shown is the code without its sign less 9850, so -9853 gives 3 and 9869 gives 19.
  // Only the first marker is replaced, which leaves the "%i" in the second case, and a lone "%" is
  // no marker.
  const Case kCases[] = {{"Network error %i.", -9853, "Network error 3."},
                         {"%S failed, %i", 9869, "19 failed, %i"},
                         {"At the end %i", 9851, "At the end 1"},
                         {"No marker %", -9860, "No marker %"}};
  const int16_t file = CreateAndOpen("network.rsrc");
  for (const Case& c : kCases) {
    // The Get1 lookup and the adding of a resource both work on the current resource file, so the
    // test's own file has to be the current one.
    TbUseResFile(file);
    // The list of the previous case goes first, or two lists would share one number. Removing a
    // resource only detaches its handle, so the handle is disposed of separately.
    if (TbHandle old = TbGet1Resource(TbFourCC("STR#"), kNetworkErrorList)) {
      TbRemoveResource(old);
      TbDisposeHandle(old);
    }
    // The tested text is the third string because codes past 9850 use item 3, as the lookup table
    // above has it for 9851 and 9869.
    TbAddResource(MakeStringList({"", "Network", c.item}), TbFourCC("STR#"), kNetworkErrorList, nullptr);
    unsigned char text[256];
    MakeNetworkErrorText(c.code, text);
    EXPECT_EQ(Text(text), c.expected) << c.item;
  }
}

TEST(ErrorReportsTest, ACodeWithoutItsOwnTextGetsTheGenericTextAndTheCode) {
  unsigned char text[256];
  ErrorCodeToText(-12345, text);
  EXPECT_EQ(Text(text), "Error code -12345");
  ErrorCodeToText(1, text);
  EXPECT_EQ(Text(text), "Error code 1");
}

// The service lambdas capture nothing, so the code they receive is kept in a global.
int16_t gPending = 0;

// Keeps an error method in force for as long as the object lives, with alerts not allowed. The
// destructor installs empty services, not whatever was installed before, so two of these must not
// overlap.
struct ErrorMethodInForce {
  ErrorMethodInForce() {
    LanguageErrorServices s;
    s.errorMethodInstalled = [] { return true; };
    s.alertsAllowed = [] { return false; };
    s.setPendingError = [](int16_t code) { gPending = code; };
    InstallHook<LanguageErrorServices>(s);
  }
  ~ErrorMethodInForce() { InstallHook<LanguageErrorServices>(LanguageErrorServices{}); }
};

TEST(ErrorReportsTest, ReportsLeaveTheirCodeForTheErrorMethod) {
  ErrorMethodInForce inForce;
  struct Case {
    void (*report)();
    int16_t pending;
  };
  // The sign left pending depends on the report: 9999 from the database and 9852 with a text
  // become negative, while 9934 from list 93 and 9913 stay positive. Marking an error as reported
  // leaves 10001 in place of the code, except on the server.
  const Case kCases[] = {
      {[] { ReportDatabaseError(22, 9999, 1, 3, false); }, -9999},
      {[] { ReportDatabaseError(22, -43, 1, -1, true); }, -43},
      {[] { ReportError(1, 35); }, 35},
      {[] { ReportErrorAndMarkReported(1, -108); }, 10001},
      {[] {
         SetProgramIsServer(true);  // the server keeps the code itself
         ReportErrorAndMarkReported(1, -108);
         // The server setting outlives this lambda, so it is cleared before the next case runs.
         SetProgramIsServer(false);
       },
       -108},
      {[] { ReportXSLTError("not closed", 4, 2); }, 9980},
      {[] { ReportErrorFromList93(1, 9934, nullptr); }, 9934},
      {[] { ReportErrorText(9852, "QR SET INFO COLUMN"); }, -9852},
      {[] { ReportErrorTextOrEmpty(9850, nullptr); }, -9850},
      {[] {
         std::string text;
         ReportErrorWithHandleText(5, 9913, "no-such-host.invalid", &text);
       },
       9913},
      {[] {
         const std::string detail = "at line 3";
         ReportErrorFromList93(1, 9933, &detail);
       },
       9933},
  };
  for (const Case& c : kCases) {
    // Cleared so that a report which leaves nothing cannot pass with the code of the case before.
    gPending = 0;
    c.report();
    EXPECT_EQ(gPending, c.pending);
  }
}

// The web-service client's failures: the message of list 94 and the detail make the error's text.
TEST(ErrorReportsTest, AWebServiceFailureGivesItsMessageAndDetailAsTheErrorsText) {
  ErrorMethodInForce inForce;
  struct Case {
    int16_t message, code;
    const char* detail;
    const char* expected;
  };
  // Message and detail are joined by " : ", and an empty detail drops the separator too.
  const Case kCases[] = {
      {5, 9913, "no-such-host.invalid", "The web service could not be reached. : no-such-host.invalid"},
      {8, 9910, "not <today>", "The web service answered a fault. : not <today>"},
      {4, 9914, "", "A name is empty, holds a blank or begins with a digit."},
  };
  for (const Case& c : kCases) {
    gPending = 0;
    // The text starts filled to show that the report replaces it and does not append to it.
    std::string text = "before";
    ReportErrorWithHandleText(c.message, c.code, c.detail, &text);
    EXPECT_EQ(text, c.expected) << c.message;
    EXPECT_EQ(gPending, c.code) << "left for the error method";
  }
}

// The ODBC commands' own codes take their message from list 49, which the caller gets back; the
// driver's failure and an unlisted code keep the caller's text. Each is left for the error method.
TEST(ErrorReportsTest, AnODBCReportGivesTheCommandsOwnCodesTheListsMessage) {
  ErrorMethodInForce inForce;
  struct Case {
    int16_t code;
    const char* text;
    const char* expected;
  };
  // 9902 and 9911 have messages in the list, and 9911 shows that such a message overwrites text
  // already there. 9900 and 9912 leave the text alone.
  const Case kCases[] = {{9902, "", "No ODBC connection is open."},
                         {9911, "before", "A variable cannot be bound after fields."},
                         {9900, "the driver's text", "the driver's text"},
                         {9912, "kept", "kept"}};
  for (const Case& c : kCases) {
    gPending = 0;
    std::string text = c.text;
    ReportODBCError(c.code, &text, "HY000", 7);
    EXPECT_EQ(text, c.expected) << c.code;
    EXPECT_EQ(gPending, c.code) << c.code;
  }
}

}  // namespace

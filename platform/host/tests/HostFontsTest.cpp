/*
 * Lists the installed font families through a callback, which gets one family per call together
 * with the caller's own pointer. The callback's answer decides whether the listing goes on, and
 * the two tests cover both answers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/host/HostFonts.h"

namespace {

TEST(HostFonts, EachInstalledFamilyIsReportedOnce) {
  std::set<std::string> families;
  int reports = 0;
  const ENUMLOGFONTA* dejaVu = nullptr;
  // The callback captures nothing, so what it collects travels through this struct behind the void
  // pointer.
  struct Context {
    std::set<std::string>* families;
    int* reports;
    ENUMLOGFONTA sans;
    bool found;
  } context{&families, &reports, {}, false};
  HostEnumerateFontFamilies(
      [](const ENUMLOGFONTA* font, void* c) {
        auto* ctx = static_cast<Context*>(c);
        ++*ctx->reports;
        ctx->families->insert(font->elfLogFont.lfFaceName);
        if (std::string(font->elfLogFont.lfFaceName) == "DejaVu Sans") {
          // Copied by value, so the checks after the enumeration do not depend on the callback's
          // pointer staying valid.
          ctx->sans = *font;
          ctx->found = true;
        }
        return true;
      },
      &context);
  // The set drops repeated names, so any repeat would leave it smaller than the number of reports.
  EXPECT_EQ(int(families.size()), reports) << "a family reported twice";
  ASSERT_TRUE(context.found) << "DejaVu Sans is installed with the build's packages";
  dejaVu = &context.sans;
  EXPECT_EQ(dejaVu->elfLogFont.lfOutPrecision, kHostOutStrokePrecision);
  EXPECT_EQ(dejaVu->elfLogFont.lfCharSet, kHostAnsiCharSet);
  EXPECT_EQ(dejaVu->elfLogFont.lfWeight, 400);
  EXPECT_EQ(dejaVu->elfLogFont.lfItalic, 0);
  EXPECT_TRUE(families.count("DejaVu Sans Mono"));
}

TEST(HostFonts, TheCallbackCanStopTheEnumeration) {
  int reports = 0;
  HostEnumerateFontFamilies(
      [](const ENUMLOGFONTA*, void* c) {
        ++*static_cast<int*>(c);
        return false;
      },
      &reports);
  EXPECT_EQ(reports, 1);
}

}  // namespace

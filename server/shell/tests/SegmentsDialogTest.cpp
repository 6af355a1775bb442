// The lines of the segments dialog's list: each segment's path and limit, a long path shortened to the
// list's width from its folders inward.
#include <string>

#include "server/engine/SegmentCreation.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/shell/SegmentsDialog.h"

namespace {

using SegmentsDialogTest = EngineFixture;

TEST_F(SegmentsDialogTest, AListLineIsThePathAndTheLimitShortenedToTheList) {
  const int32_t start = SegmentCount();
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, SegmentCount(), true));
  InitSegments(start, kSegmentsCreateFiles, false);
  ASSERT_EQ(SegmentCount(), 2);
  SetSegmentLimit(2, true, 7);
  EXPECT_EQ(BuildSegmentListLine(2), std::string(folder / "Data.Q9S") + " (limit 7 MB)");
  EXPECT_EQ(BuildSegmentListLine(1), std::string(folder / "Data.Q9D"));
  EXPECT_EQ(BuildSegmentListLine(3), "");
  // One unit per character, so that the widths can be counted.
  const auto count = [](const std::string& text) { return int32_t(text.size()); };
  struct Case {
    const char* path;
    int32_t width;
    const char* line;
  } const kCases[] = {
      {"/home/ann/Data.Q9S", 40, "/home/ann/Data.Q9S"},
      {"/home/ann/databases/2024/Data.Q9S", 28, "/home/.../2024/Data.Q9S"},
      {"/home/ann/databases/2024/Data.Q9S", 20, "/home/.../Data.Q9S"},
      {"/home/ann/databases/2024/Data.Q9S", 10, "...Data.Q9S"},
      {"Data.Q9S", 4, "Data.Q9S"},
  };
  for (const Case& c : kCases) EXPECT_EQ(ShortenPathToWidth(c.path, c.width, count), c.line) << c.path << " in " << c.width;
}

}  // namespace

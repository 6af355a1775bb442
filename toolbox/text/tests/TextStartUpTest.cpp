/*
 * Two resources shared by the text editors are taken through their life here: the rich-edit
 * library and the drawing world. Each test releases what it used, and the library is started again
 * because the whole test program shares it.
 */
#include <gtest/gtest.h>

#include "toolbox/text/RichEditStartUp.h"
#include "toolbox/text/TextEditorWorld.h"

namespace {

TEST(TextStartUp, TheStartUpLoadsTheRichEditLibraryAndTheShutDownReleasesIt) {
  EXPECT_TRUE(IsRichEditAvailable()) << "the toolbox start-up loaded riched20.dll";
  EXPECT_NE(RichEditCreateTextServices(), nullptr);
  StopRichEdit();
  EXPECT_FALSE(IsRichEditAvailable());
  EXPECT_EQ(RichEditCreateTextServices(), nullptr) << "without the library no text services are made";
  StartRichEdit();
  EXPECT_TRUE(IsRichEditAvailable());
}

TEST(TextStartUp, TheEditorsWorldGrowsWithTheLargestEditorAndGoesAtShutDown) {
  TbGWorldPtr small = TextEditorWorldFor(100, 40);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(TextEditorWorldFor(80, 40), small) << "a smaller editor draws in the same world";
  // Width and height grow separately: 100 by 40 followed by 300 by 20 gives 300 by 40. The earlier
  // pointer is not used after this, since growing may replace the world.
  TbGWorldPtr wide = TextEditorWorldFor(300, 20);
  ASSERT_NE(wide, nullptr);
  TbRect bounds = wide->port.portRect;
  EXPECT_EQ(bounds.right - bounds.left, 300);
  EXPECT_EQ(bounds.bottom - bounds.top, 40) << "still room for the first editor";
  EXPECT_EQ(TextEditorWorldFor(100, 40), wide);
  ReleaseTextEditorWorld();
  // A second release finds nothing left and must do no harm.
  ReleaseTextEditorWorld();
}

}  // namespace

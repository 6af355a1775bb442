/*
 * Connects the toolkit's functions to code that reaches them through service structures instead of
 * calling them directly. Each structure is filled with function pointers and handed to
 * InstallHook; none of the toolkit functions runs during the installation itself.
 */
#include "design/toolkit/ToolkitHooks.h"

#include "design/formobjects/LibraryPictureServices.h"
#include "design/formobjects/PictureLibraryServices.h"
#include "design/formobjects/StyleSheetServices.h"
#include "design/toolkit/PictureLibrary.h"
#include "design/toolkit/PictureEditorDialogs.h"
#include "design/toolkit/StyleSheetTable.h"
#include "design/toolkit/StyleTextBox.h"
#include "design/toolkit/ToolkitPicturePage.h"
#include "design/toolkit/ToolkitWindow.h"
#include "language/callback/PictureEditorServices.h"
#include "language/commands/ToolkitCommandServices.h"
#include "toolbox/grids/GridStyleSheetServices.h"
#include "toolbox/graphics/TextBoxServices.h"

void InstallToolkitHooks() {
  InstallHook<TextBoxServices>(TextBoxServices{.drawMultiLineTextBox = DrawStyleTextBox});
  InstallHook<ToolkitCommandServices>(ToolkitCommandServices{.openToolkit = OpenToolkit});
  InstallHook<PictureEditorServices>(PictureEditorServices{.editPicture = EditPictureStandalone});
  // Designated initializers must follow the order in which the structure declares its members. The
  // place and number functions are each other's inverse for listed styles, and both use -1 for
  // none, so they should change together.
  InstallHook<StyleSheetServices>(StyleSheetServices{.styleSheetFont = GetStyleFont,
                                                     .styleSheetLineHeight = StyleLineHeight,
                                                     .applyStyleSheetFont = ApplyStyleFont,
                                                     .styleSheetAt = StyleIdAtListPosition,
                                                     .styleSheetPlace = StyleListPosition,
                                                     .styleSheetNames = ListStyleNames});
  InstallHook<PictureLibraryServices>(
      PictureLibraryServices{.pictureOfNumber = LibraryPictureOfNumber, .addPicture = AddLibraryPicture});
  InstallHook<LibraryPictureServices>(LibraryPictureServices{.chosenPicture = ChosenLibraryPicture, .showPicture = ShowLibraryPicture});
  // The same function also serves StyleSheetServices above, so a change to its results or
  // parameters reaches both groups of callers.
  InstallHook<GridStyleSheetServices>(GridStyleSheetServices{.styleSheetFont = GetStyleFont});
}

// ObjectBestSize: the size an object of a shown form would need for what it shows, measured in its
// font in the form window's port: a static text or an entry area wraps its text at the maximum
// width; a button, check box, radio button or pop-up measures its title and adds the margins its
// look gives that kind; any other object keeps its size, and the kinds that show only a title
// need none without one.
#pragma once

#include <cstdint>

class VFormObject;

// Width and height; maxWidth 0 means none given (a static text then wraps at 10 pixels).
void ObjectBestSize(VFormObject& object, int32_t maxWidth, int32_t* width, int32_t* height);

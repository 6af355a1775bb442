// DefaultObjects: the program-wide default object of each kind of layout object. The context menu's
// Use as Default makes the first selected object its kind's default; a new object the editor makes
// then takes the default's attributes (colours, patterns, pen, border, font, texts, formats, entry
// and display settings) while it keeps its place, size, name and what binds it. The defaults are kept
// in the local preferences ('FOpt' 1001: a 'FORM' group of type 'Tmpl' of their chunks).
#pragma once

#include <cstdint>
#include <memory>

class LayoutObject;

// The registry's entry of an object: its kind, a library picture a picture's, a variable 100 and its
// object type; -1 for groups and list boxes, which have no default.
int32_t DefaultObjectKey(const LayoutObject& object);
// A copy of the object becomes its kind's default and the defaults are written to the preferences;
// false when its kind has none or they could not be written.
bool SaveAsDefaults(const LayoutObject& object);
const LayoutObject* DefaultObjectOf(int32_t key);
// The new object as its kind's default makes it (itself when the kind has none).
std::unique_ptr<LayoutObject> WithDefaults(std::unique_ptr<LayoutObject> made);
// The defaults read again from the preferences (a missing resource gives none).
void LoadDefaultObjects();

// FormCommandServices: what the form-object and page commands ask of the form their method runs
// in. The forms runtime owns the forms and installs the answers; without it no method runs in a
// form, so the commands change nothing and answer as outside a form.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

// The objects a command means: every object whose name matches (the wildcard "@" standing for any
// characters), or every object that shows the variable or the field.
struct FormObjectDesignation {
  bool byName = false;
  unsigned char name[32] = {};  // the object's or the variable's name
  bool field = false;
  int16_t table = 0, fieldNumber = 0;
};

enum FormObjectChangeKind : int16_t {
  kChangeFont = 1,
  kChangeFontSize,
  kChangeFontStyle,
  kChangeColors,     // values: foreground and background colour numbers
  kChangeFormat,     // text
  kChangeEnterable,  // flag
  kChangeEnabled,    // flag
  kChangeRect,       // values: left, top, right, bottom; flag: absolute, else offsets
  kChangeRedraw,     // nothing but drawn again
};

struct FormObjectChange {
  int16_t kind = 0;
  int32_t values[4] = {};
  bool flag = false;
  bool resize = false;  // a move that gives right and bottom too
  unsigned char text[256] = {};
};

enum FormPageRequest : int16_t { kPageGoTo = 1, kPageNext, kPagePrevious, kPageCurrent };

struct FormCommandServices {
  // Applies the change to every matching object of the form; the number of objects changed.
  int32_t (*change)(void* form, const FormObjectDesignation& objects, const FormObjectChange& change);
  // The union of the matching objects' rectangles (left, top, right, bottom); false when none.
  bool (*rect)(void* form, const FormObjectDesignation& objects, int32_t rect[4]);
  // The first matching object's title; false when none.
  bool (*title)(void* form, const FormObjectDesignation& objects, unsigned char* title);
  bool (*focus)(void* form, const FormObjectDesignation& objects);
  // Pages: the page shown after the request (the current one for kPageCurrent), 0 outside a form.
  int16_t (*page)(void* form, int16_t request, int32_t page);
  void (*accept)(void* form);
  // Calls visit with the name and page of each object of the form, in page and chain order (with
  // currentOnly, of page 0 and the current page only).
  void (*listObjects)(void* form, bool currentOnly, void (*visit)(void* data, const unsigned char* name, int16_t page),
                      void* data);
  // The text being typed in the entry area that has the focus; false when none has it.
  bool (*enteredText)(void* form, unsigned char* text);
};
template <>
const FormCommandServices ServiceHook<FormCommandServices>::kStandard;

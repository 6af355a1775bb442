// StoredFormContainer: the 'FORM' group of type 'LAYO' that a form's 'FOQ9' resource holds, written
// from and read into pages of layout objects: the form-level chunks ('Vers', 'KhPr', 'Layr',
// 'Nam#', the writer's first 'DRAW' and 'FONT', 'FLAG', 'PAG#'), each page's objects followed by its
// 'PAGE', and the font table 'FON#'. What the reader does not change it writes back as it was read,
// so an unchanged form is written again byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/formobjects/LayoutObjects.h"
#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kLayoutStream = TbFourCC("LAYO");
constexpr int32_t kNameCounters = 21;
constexpr uint32_t kDefaultFormEventsLow = 0x1EBD27FF, kDefaultFormEventsHigh = 0xFFFFF9C0;
constexpr int32_t kLongestFormEventBytes = 32;

struct FormLayer {
  bool visible = true;
  bool active = true;
  std::string name;
};

struct FormHeader {
  int16_t version = 3;
  uint32_t userEditStamp = 0;
  int16_t horizontalResolution = 0, verticalResolution = 0;
  TbRect paperRect{0, 0, -1, -1};
  uint8_t currentLayer = 0;
  std::array<FormLayer, kLayerCount> layers{};
  std::array<int32_t, kNameCounters> nameCounters{};
  DrawAttributes draw;
  FontAttributes font;
  uint8_t manualEntryOrder = 0;
  std::vector<uint32_t> events{kDefaultFormEventsLow, kDefaultFormEventsHigh};
  // A width or height of 0 or less follows the objects with that margin: a new form has 20 pixels
  // around its objects.
  int16_t minWidth = 0, maxWidth = 0x7FFF, minHeight = 0, maxHeight = 0x7FFF, width = -20, height = -20;
  // A new form is as the form wizard makes one: the sizing switch and the first size option (the
  // flag of property 161) on, fixed in neither direction, so that it may be resized both ways.
  // Without the sizing switch the form is fixed both ways, whatever its fixed bytes say.
  bool flag161 = true, fixedWidth = false, fixedHeight = false, sizingSwitch = true;
  std::string sizeReference, title;
  int32_t lookNumber = 0;
  int16_t inheritedTable = 0;
  std::string inheritedName;
  std::vector<std::pair<int16_t, std::string>> fonts;  // the font table as read
};

// The pages of a form, page 0 shown behind every other; each a chain that the pages own.
class FormPages {
 public:
  struct Chain {
    LayoutObject* first = nullptr;
    LayoutObject* last = nullptr;
  };
  FormPages() = default;
  ~FormPages() { Clear(); }
  FormPages(const FormPages&) = delete;
  FormPages& operator=(const FormPages&) = delete;
  FormPages(FormPages&& o) noexcept : fPages(std::move(o.fPages)) { o.fPages.clear(); }
  FormPages& operator=(FormPages&& o) noexcept;

  void Clear();
  void Resize(size_t count);
  // An empty page put in before page `at` (at the end for the count); page `at` taken out with its objects.
  void Insert(size_t at);
  void Erase(size_t at);
  size_t Count() const { return fPages.size(); }
  Chain& operator[](size_t i) { return fPages[i]; }
  const Chain& operator[](size_t i) const { return fPages[i]; }

 private:
  std::vector<Chain> fPages;
};

// Writes the form into `out`: 0, or an error of the objects' writers.
int32_t WriteStoredForm(std::vector<uint8_t>* out, const FormPages& pages, const FormHeader& header);
// Reads a stored form made of chunks (either byte order): 0 and the pages and header, or a negative
// error (-36 an object no reader knows or no memory, -8 damaged data) and nothing.
int32_t ReadStoredFormChunks(const uint8_t* data, int32_t size, LayoutEditor* editor, FormPages* pages,
                             FormHeader* header);

// PStrings: the plain functions on length-prefixed strings (a length byte, then at most 255 bytes),
// the common currency of the older code, and their conversions to and from zero-terminated strings.
// They work on bytes whatever the character set, never allocate and never report: every bound is
// kept by cutting the result. A destination of size S holds at most S - 1 characters.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

int16_t PStringLength(const unsigned char* s);
void CopyPString(const unsigned char* source, unsigned char* destination, int16_t size);
void CopyPStringToBuffer(const unsigned char* source, unsigned char* destination, int16_t size);
void CopyPSubString(unsigned char* output, int16_t size, const unsigned char* source, int16_t start,
                    int16_t count);
void MakePStringFromBytes(unsigned char* output, const void* source, int16_t offset, int16_t count);
void InsertPString(const unsigned char* source, unsigned char* destination, int16_t position);
void DeletePChars(unsigned char* s, int16_t position, int16_t count);
int16_t ComparePStrings(const unsigned char* first, const unsigned char* second);
int16_t FindPString(const unsigned char* pattern, const unsigned char* text);

// Output may be any of the inputs; results are cut to 255 characters.
void ConcatPString(unsigned char* output, const unsigned char* first, const unsigned char* second);
void ConcatThreePStrings(unsigned char* output, const unsigned char* a, const unsigned char* b,
                         const unsigned char* c);
void ConcatFourPStrings(unsigned char* output, const unsigned char* a, const unsigned char* b,
                        const unsigned char* c, const unsigned char* d);
void ConcatFivePStrings(unsigned char* output, const unsigned char* a, const unsigned char* b,
                        const unsigned char* c, const unsigned char* d, const unsigned char* e);

// An item of ConcatPStrings: one character (a code 0 to 255) or a length-prefixed string;
// the item kPStringListEnd ends the list.
constexpr int kPStringListEnd = -1;
struct PStringItem {
  const unsigned char* string = nullptr;
  int code = 0;  // the character when string is null; kPStringListEnd ends the list
  PStringItem(const unsigned char* s) : string(s) {}
  PStringItem(int c) : code(c) {}
  PStringItem(char c) : code(static_cast<unsigned char>(c)) {}
};
void ConcatPStringList(unsigned char* destination, int16_t size, std::initializer_list<PStringItem> items);

template <typename... Items>
void ConcatPStrings(unsigned char* destination, int16_t size, Items... items) {
  ConcatPStringList(destination, size, {PStringItem(items)...});
}

// A text as a length-prefixed string of at most `most` characters (never more than 255), cut.
void ToPString(const std::string& text, unsigned char* out, size_t most = 255);

// Zero-terminated strings.
void CStringToPString(const char* source, unsigned char* destination, int16_t size);
void PStringToCStringInPlace(unsigned char* buffer);
void PStringToCString(const unsigned char* source, char* output, int16_t size);
bool CStringEqualsPString(const char* cstring, const unsigned char* pstring);
void CopyCString(const char* source, char* destination);
int32_t CStringLength(const char* s);
int32_t UniCStringLength(const char16_t* s);

// A variable name that begins with the interprocess mark (0xD7) gets the language's prefix instead.
void ExpandInterprocessMark(unsigned char* name);
// "a$b.sel", the name of a stored set (at most 63 characters).
void MakeSetFileName(int16_t a, int16_t b, unsigned char* output);

// ArrayElements: the operations on one array value that list boxes, pop-up menus and tab controls of a
// dialog show, and that the language's array commands share: making an empty array of a type, appending,
// reading and writing one element (numbered from 1; element 0 always stays in front), finding, deleting
// and counting. Elements are laid out as toolbox/values/ArrayLayouts says. A value of the wrong type, an
// index out of range or a memory error answers false, -1 or does nothing; nothing is reported.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/LangValue.h"

// Makes the value an empty array of the type (14 to 22), releasing what it held; width is a string
// array's element size (w bytes: at most w - 1 characters). False for other types or without memory.
bool InitArrayOfType(LangValue& value, uint8_t type, int16_t width);
bool InitTextArray(LangValue& value);
bool InitLongArray(LangValue& value);
bool InitRealArray(LangValue& value);
bool InitIntegerArray(LangValue& value);
bool InitDateArray(LangValue& value);
bool InitPictureArray(LangValue& value);
bool InitPointerArray(LangValue& value);
bool InitStringArray(LangValue& value, int16_t width);
bool InitBooleanArray(LangValue& value);
// A text or string array emptied; any other value becomes an empty text array. The declared type a
// compiled-code variable hook would give is not asked: compiled code does not run here.
void PrepareTextArray(LangValue& value);
// The same for real, integer and long arrays; other values become an empty long array.
void PrepareNumberArray(LangValue& value);

bool AppendTextToArray(LangValue& value, const unsigned char* text);
bool AppendTextHandleToArray(LangValue& value, TbHandle text);
bool AppendNumberToArray(LangValue& value, int32_t number);
bool AppendRealToArray(LangValue& value, double number);
bool AppendIntegerToArray(LangValue& value, int16_t number);
bool AppendBooleanToArray(LangValue& value, bool on);
bool AppendDateToArray(LangValue& value, const LangDatePayload& date);
// A copy of the picture is stored (none for null or when the copy fails).
bool AppendPictureToArray(LangValue& value, TbHandle picture);
// The record is copied, or zeros for null.
bool AppendPointerToArray(LangValue& value, const PointerRecord* pointer);
// A scalar appended by its type: strings and texts as text, reals, dates, Booleans, integers, longs and
// times, pictures and BLOBs as pictures, pointers; false for other types.
bool AppendValueToArray(LangValue& array, const LangValue& value);

// Index 0 is element 0, the text a pop-up shows when none of its elements is chosen.
void SetArrayElementText(LangValue& value, int32_t index, const unsigned char* text);
void SetArrayElementTextHandle(LangValue& value, int32_t index, TbHandle text);
// At most most characters of the element into out (length-prefixed); answers the length.
int16_t GetArrayElementText(const LangValue& value, int32_t index, unsigned char* out, int16_t most);
void GetStringArrayElement(const LangValue& value, int32_t index, unsigned char* out, int16_t most);
// The handle emptied, then given the element's characters.
void GetArrayElementLongText(const LangValue& value, int32_t index, TbHandle text);
void SetArrayElementLong(LangValue& value, int32_t index, int32_t number);
void SetArrayElementInteger(LangValue& value, int32_t index, int16_t number);
void SetArrayElementReal(LangValue& value, int32_t index, double number);
int32_t GetArrayElementNumber(const LangValue& value, int32_t index);
double GetArrayElementReal(const LangValue& value, int32_t index);
int16_t GetIntegerArrayElement(const LangValue& value, int32_t index);
void GetArrayElementDate(const LangValue& value, int32_t index, LangDatePayload* date);
// Dates, Booleans and pictures are written from element 0 on, numbers too.
void SetArrayElementDate(LangValue& value, int32_t index, const LangDatePayload& date);
void SetArrayElementBoolean(LangValue& value, int32_t index, bool on);
void SetPictureArrayElement(LangValue& value, int32_t index, TbHandle picture);
// The element's own handle, not a copy; null out of range.
TbHandle GetPictureArrayElement(const LangValue& value, int32_t index);
bool GetArrayElementBoolean(const LangValue& value, int32_t index);
// Reads that reach the zero element too (0 to the count); outside it 0, false or an empty text. The real
// read gives a real array's element itself and other number arrays' elements as whole numbers.
int16_t GetArrayElementTextFromZero(const LangValue& value, int32_t index, unsigned char* out, int16_t most);
double GetArrayElementRealFromZero(const LangValue& value, int32_t index);
int32_t GetArrayElementNumberFromZero(const LangValue& value, int32_t index);
bool GetArrayElementBooleanFromZero(const LangValue& value, int32_t index);
// The element count, -1 for a value that is no array.
int32_t GetArraySize(const LangValue& value);

// The first element from start (at least 1) on that equals the number or text, -1 when none.
int32_t FindLongInArray(const LangValue& value, int32_t number, int32_t start);
int32_t FindIntegerInArray(const LangValue& value, int16_t number, int32_t start);
int32_t FindRealInArray(const LangValue& value, double number, int32_t start);
int32_t FindTextInArray(const LangValue& value, const unsigned char* text, int32_t start);

// Elements first to first + count - 1 (cut at the end) freed and the later ones moved down.
void DeleteArrayElements(LangValue& value, int32_t first, int32_t count);

// ObjectProperties: what the property list reads from and writes into the layout objects, by
// property number: each object's value of a property, a change of it, and whether the object has
// that property at all (1), has it but not in its present state (-1), or not (0).
#pragma once

#include <cstdint>
#include <string>

class LayoutObject;

// A property's value as the objects hold it: a number (long, choice position, flag, colour in the
// painter's form) or a text; null when the selected objects differ.
struct PropertyValue {
  enum class Kind : uint8_t { kNull, kNumber, kText };
  Kind kind = Kind::kNull;
  int32_t number = 0;
  std::string text;  // Mac Roman

  static PropertyValue Number(int32_t n) { return PropertyValue{Kind::kNumber, n, {}}; }
  static PropertyValue Text(std::string s) { return PropertyValue{Kind::kText, 0, std::move(s)}; }
  bool IsNull() const { return kind == Kind::kNull; }
  bool operator==(const PropertyValue&) const = default;
};

// 1 applicable, 0 not, -1 applicable to the kind but not in the object's present state.
int16_t GetPropertyState(const LayoutObject& object, int32_t property);
// False when the object does not hold that property.
bool GetProperty(const LayoutObject& object, int32_t property, PropertyValue* value);
// False when the change was not made (a property the object lacks, a value it refuses).
bool SetProperty(LayoutObject& object, int32_t property, const PropertyValue& value);
// Whether the object takes part in the user-editable theme of that switch (470 to 482).
bool TakesPartInTheme(const LayoutObject& object, int32_t switchProperty);

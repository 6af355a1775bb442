/*
 * Converts between a variable's string list data and text with one string per line, and runs the
 * dialog that edits this text. EditDefaultStrings hands the first selected variable's text to the
 * dialog, rebuilds the data from what was accepted and stores it if the bytes differ. Both
 * conversions rely on one layout, a six-byte head followed by length-prefixed strings, and must
 * change together.
 */
#include "design/formeditor/DefaultStringsDialog.h"

#include <cstring>

#include "design/formeditor/LayoutEditor.h"

namespace {

constexpr char kForm[] = "Dflt Strings";
constexpr int16_t kModalDialog = 1;
constexpr TbTypeCode kStringListTag = TbFourCC("STR#");
constexpr size_t kHead = 6, kLongestString = 255, kMostStrings = 32767;

}  // namespace

std::string DefaultStringsText(const std::vector<uint8_t>& data) {
  if (data.size() < kHead) return {};
  TbTypeCode tag = 0;
  int16_t count = 0;
  std::memcpy(&tag, data.data(), 4);
  std::memcpy(&count, data.data() + 4, 2);
  if (tag != kStringListTag) return {};
  std::string text;
  size_t at = kHead;
  // Bounded by the data: a count past its strings reads as far as they go.
  for (int16_t i = 0; i < count && at < data.size(); ++i) {
    // The length is cut to the bytes that remain: in 10 bytes of data, a string at 6 claiming 200
    // gets min(200, 3) = 3.
    const size_t length = std::min<size_t>(data[at], data.size() - at - 1);
    if (i > 0) text += '\r';
    text.append(reinterpret_cast<const char*>(data.data() + at + 1), length);
    at += 1 + length;
  }
  return text;
}

std::vector<uint8_t> DefaultStringsData(const std::string& text) {
  if (text.empty()) return {};
  std::vector<std::string> lines(1);
  for (char c : text) {
    // Each break starts a new line, so "A" with a trailing break makes two strings and 6 + 2 + 1 =
    // 9 bytes.
    if (c == '\r' || c == '\n') lines.emplace_back();
    else lines.back() += c;
  }
  if (lines.size() > kMostStrings) lines.resize(kMostStrings);
  std::vector<uint8_t> data(kHead);
  const TbTypeCode tag = kStringListTag;
  const int16_t count = int16_t(lines.size());
  std::memcpy(data.data(), &tag, 4);
  std::memcpy(data.data() + 4, &count, 2);
  for (const std::string& line : lines) {
    const std::string kept = line.substr(0, kLongestString);
    data.push_back(uint8_t(kept.size()));
    data.insert(data.end(), kept.begin(), kept.end());
  }
  return data;
}

CDefaultStringsDialog::CDefaultStringsDialog(std::string text) : VDialQ9(nullptr, kForm, true), fText(std::move(text)) {
  SetWindowType(2, false, false, true);
}

bool CDefaultStringsDialog::BeforeOpen() {
  SetVariableText("vTexte", fText);
  return true;
}

bool CDefaultStringsDialog::Accepted() {
  fText = GetVariableText("vTexte");
  return true;
}

bool EditDefaultStrings(LayoutEditor& editor) {
  VarObject* variable = nullptr;
  for (LayoutObject* o = editor.GetLayoutObjectAt(-1); o && !variable; o = o->next)
    if (o->selected && o->IsVariable()) variable = static_cast<VarObject*>(o);
  if (!variable) return false;
  CDefaultStringsDialog dialog(DefaultStringsText(variable->choiceData));
  if (!dialog.Open(0, kModalDialog)) return false;
  std::vector<uint8_t> data = DefaultStringsData(dialog.Text());
  // Comparing first keeps an accepted but unchanged text from opening an undo step or marking the
  // form modified.
  if (data == variable->choiceData) return false;
  editor.BeginUndoStep("Default Values");
  variable->choiceData = std::move(data);
  editor.SetModified();
  return true;
}

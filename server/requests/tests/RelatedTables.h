// RelatedTables: the tests' structure of people whose city field relates to a table of cities, and
// its records, with the related selections worked out from the records' own values. People have
// two long integer fields (an identifier in no order of the record numbers, and the city's code);
// cities have one (the code). Some people live in a city the table lacks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/requests/tests/TestServer.h"
#include "toolbox/values/StructureCounts.h"

namespace related_tables {

constexpr int16_t kPeople = 1, kCities = 2, kNotes = 3;
constexpr int16_t kId = 1, kCity = 2, kCode = 1;
constexpr int32_t kPersons = 12, kCityCount = 4;

inline int32_t IdOf(int32_t person) { return (person * 7) % kPersons; }
inline int32_t CityOf(int32_t person) { return person % 5 == 4 ? 99 : ((person * 3) % kCityCount) * 10; }
inline int32_t CodeOf(int32_t city) { return city * 10; }

// The descriptors, in whichever program describes them (the server's and the client's the same).
inline void Describe() {
  SetStructureCounts({2, 1, 1});
  TbHandle people = NewTableDescriptor(kPeople, 2);
  SetFieldType(people, kId, kFieldLong);
  SetFieldType(people, kCity, kFieldLong);
  SetFieldWord(people, kCity, kFieldEntryRelatedTable, kCities);
  SetFieldWord(people, kCity, kFieldEntryRelatedField, kCode);
  SetTableDescriptor(kPeople, people);
  TbHandle cities = NewTableDescriptor(kCities, 1);
  SetFieldType(cities, kCode, kFieldLong);
  SetTableDescriptor(kCities, cities);
  TbHandle notes = NewTableDescriptor(kNotes, 1);
  SetFieldType(notes, 1, kFieldText);
  SetTableDescriptor(kNotes, notes);
}

// The records saved through a client's connection: cities 0 to 3, then people 0 to 11; false when
// one was not saved under the number its place gives.
inline bool SaveRecords(TestClient& client) {
  auto save = [&](int16_t table, const Fields& packed, int32_t expected) {
    const Reply r =
        client.Send(kRequestSaveNewRecord, Fields().W(table).Put(packed.bytes.data(), packed.bytes.size()));
    return r.status == 0 && r.Long() == expected;
  };
  for (int32_t c = 0; c < kCityCount; ++c)
    if (!save(kCities, Fields().W(1).W(1).L(CodeOf(c)), c)) return false;
  for (int32_t p = 0; p < kPersons; ++p)
    if (!save(kPeople, Fields().W(1).W(2).L(IdOf(p)).L(CityOf(p)), p)) return false;
  return true;
}

// The cities whose code the people's city fields hold, by record number (cities 0 to 3 in saving
// order, people 0 to 11).
inline std::vector<int32_t> CitiesOf(const std::vector<int32_t>& people) {
  std::set<int32_t> codes;
  for (int32_t p : people) codes.insert(CityOf(p));
  std::vector<int32_t> out;
  for (int32_t c = 0; c < kCityCount; ++c)
    if (codes.count(CodeOf(c))) out.push_back(c);
  return out;
}

inline std::vector<int32_t> PeopleOf(const std::vector<int32_t>& cities) {
  std::set<int32_t> codes;
  for (int32_t c : cities) codes.insert(CodeOf(c));
  std::vector<int32_t> out;
  for (int32_t p = 0; p < kPersons; ++p)
    if (codes.count(CityOf(p))) out.push_back(p);
  return out;
}

// The first n people in the order of their identifiers, or the last n from the highest down.
inline std::vector<int32_t> PeopleInIdOrder(int32_t n, bool fromEnd) {
  std::vector<int32_t> all;
  for (int32_t p = 0; p < kPersons; ++p) all.push_back(p);
  std::sort(all.begin(), all.end(), [](int32_t a, int32_t b) { return IdOf(a) < IdOf(b); });
  if (fromEnd) std::reverse(all.begin(), all.end());
  all.resize(size_t(std::clamp(n, 0, kPersons)));
  return all;
}

}  // namespace related_tables

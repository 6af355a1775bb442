// ClientLocalSets: the sets a client keeps itself ("UserSet" and names with the local prefix), as
// set records in this machine's order: the head (saved current record, table, bit count, name) and
// one bit per record. Each process has its own; names with the interprocess prefix are shared by
// the client's processes. The same records travel to and from the server (head swapped by hand).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using SetRecord = std::vector<uint8_t>;

bool ClientIsLocalSetName(const std::string& name);

SetRecord NewSetRecord(const std::string& name, int16_t table, int32_t bits, int32_t savedRecord);
int16_t SetRecordTable(const SetRecord& set);
int32_t SetRecordBitCount(const SetRecord& set);
int32_t SetRecordSaved(const SetRecord& set);
void SetRecordSetSaved(SetRecord& set, int32_t record);
void SetRecordRename(SetRecord& set, const std::string& name);
// Covers `bits` records (the added ones clear); a smaller count changes nothing.
void GrowSetRecord(SetRecord& set, int32_t bits);
bool SetRecordHas(const SetRecord& set, int32_t record);
void SetRecordPut(SetRecord& set, int32_t record, bool member);
int32_t SetRecordCount(const SetRecord& set);
// The head's numbers between this machine's order and the other one.
void SwapSetRecordHead(SetRecord& set);
// A set record read from a peer: false when its head or bits run past the bytes.
bool IsWholeSetRecord(const SetRecord& set);

// The calling process's local set of the name, null when none; adding replaces one of its name.
SetRecord* FindLocalSet(const std::string& name);
void AddLocalSet(SetRecord set);
// The names of the calling process's local sets, then of the shared ones, in the order they were made.
std::vector<std::string> LocalSetNames();
void DeleteLocalSet(const std::string& name);
void ForgetLocalSets(int16_t process);

// FuzzMutator: the mutations of the project's own fuzzing driver, modelled on libFuzzer's: bit
// flips, bytes and words set to values at the edges of their range (in both byte orders, since the
// formats read are of both), small sums, erased, inserted, copied and spliced ranges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

class FuzzMutator {
 public:
  explicit FuzzMutator(uint64_t seed) : fRandom(seed) {}

  // A few mutations stacked on the input; another corpus input may be spliced in. The result
  // holds at most maxLength bytes.
  void Mutate(std::vector<uint8_t>* input, const std::vector<uint8_t>& other, size_t maxLength);

 private:
  size_t Below(size_t bound) { return bound == 0 ? 0 : size_t(fRandom() % bound); }
  void MutateOnce(std::vector<uint8_t>* input, const std::vector<uint8_t>& other, size_t maxLength);
  void FlipBit(std::vector<uint8_t>* input);
  void SetByte(std::vector<uint8_t>* input);
  void SetEdgeValue(std::vector<uint8_t>* input);
  void AddSmall(std::vector<uint8_t>* input);
  void EraseRange(std::vector<uint8_t>* input);
  void InsertBytes(std::vector<uint8_t>* input, size_t maxLength);
  void CopyRange(std::vector<uint8_t>* input);
  void Splice(std::vector<uint8_t>* input, const std::vector<uint8_t>& other, size_t maxLength);

  std::mt19937_64 fRandom;
};

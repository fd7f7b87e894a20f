// The two sources of a sweep's cases, each limited to one shard: `--shard K/N` takes cases K,
// K+N, K+2N, … (numbered from 1 in case order), so the N shards together hold every case once
// and their rows, concatenated in shard order K = 1..N, hold the same cases as the whole sweep
// (interleaved: shard 1 has cases 1, N+1, …).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/study/case_file.h"
#include "core/study/case_grid.h"
#include "core/study/sweep_run.h"

namespace vorta {

struct Shard {
  long index = 1;  // K, from 1
  long count = 1;  // N
  // The cases of this shard out of `total`.
  long CasesOf(long total) const { return total >= index ? (total - index) / count + 1 : 0; }
};

// "K/N" with 1 <= K <= N; nothing with `reason` otherwise.
std::optional<Shard> ParseShard(std::string_view text, std::string& reason);

class GridCases : public CaseSource {
 public:
  GridCases(const CaseGrid& grid, Shard shard) : grid_(grid), shard_(shard) {}
  bool Next(std::vector<double>& values, long& number, std::string& error) override;

 private:
  const CaseGrid& grid_;
  Shard shard_;
  long next_ = 0;  // cases of the shard handed out
};

class FileCases : public CaseSource {
 public:
  // `reader` has read its header.
  FileCases(CaseFileReader& reader, Shard shard) : reader_(reader), shard_(shard) {}
  bool Next(std::vector<double>& values, long& number, std::string& error) override;

 private:
  CaseFileReader& reader_;
  Shard shard_;
  long read_ = 0;  // case lines read
};

}  // namespace vorta

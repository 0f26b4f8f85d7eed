// Which records "Eliminate Duplicates" removes: of every group of equal images, every one
// after the first.
#pragma once

#include <cstddef>
#include <vector>

#include "core/icon_pane.h"

namespace glyph {

// Positions to delete, ascending.
std::vector<std::size_t> FindDuplicates(const IconRecords& records);

// The same positions, each with the position of the first equal record, the one that stays.
struct Duplicate {
    std::size_t position;
    std::size_t kept;
    bool operator==(const Duplicate&) const = default;
};
std::vector<Duplicate> FindDuplicatesWithKept(const IconRecords& records);

// The same search one candidate at a time, so that each step of a long search does its share
// and a stopped search keeps what it found: step k takes record k, unless it equals an
// earlier one, and finds every later record equal to it.
class DuplicateScan {
  public:
    // The records must outlive the scan and stay as they are meanwhile.
    explicit DuplicateScan(const IconRecords& records);

    bool Done() const { return m_nScanned >= m_records.size(); }
    // Examines the next candidate.
    void Next();
    // Candidates examined so far.
    std::size_t Scanned() const { return m_nScanned; }
    // The duplicates of the candidates examined so far, in ascending position.
    std::vector<Duplicate> Found() const;

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    const IconRecords& m_records;
    std::vector<std::size_t> m_nextSameHash;  // the next later record of the same hash
    std::vector<std::size_t> m_keptOf;        // for a duplicate, the record that stays
    std::size_t m_nScanned = 0;
};

}  // namespace glyph

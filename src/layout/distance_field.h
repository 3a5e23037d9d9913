// Distances on a grid of samples: how far every sample lies from the
// nearest marked one, exact in the Euclidean sense, in time linear in the
// number of samples. The thin-part lamps and the dark-point measure use it
// to find how wide a stroke is at a sample and how far a sample lies from
// a lamp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumidot {

// A Columns × Rows grid of squared distances, row by row: sample
// Row * Columns + Column holds the squared distance, in samples, to the
// nearest sample whose Marked flag is set; kFar where none is.
// Marked holds Columns × Rows flags, non-zero for marked.
std::vector<double> SquaredDistances(const std::vector<std::uint8_t>& Marked, std::size_t Columns,
                                     std::size_t Rows);

inline constexpr double kFar = 1e30;

}  // namespace lumidot

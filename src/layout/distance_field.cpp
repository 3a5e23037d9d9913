// Exact squared distances by two passes of the lower envelope of parabolas,
// first down the columns, then along the rows.
#include "layout/distance_field.h"

#include <algorithm>
#include <limits>

namespace lumidot {

namespace {

// One line of the transform: F holds squared distances along the line's
// other axis (kFar for none); Out receives min over q of (p - q)^2 + F[q].
// V and Z are scratch of at least N and N + 1 entries.
void Envelope(const double* F, double* Out, std::size_t N, std::vector<std::size_t>& V,
              std::vector<double>& Z) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::size_t k = 0;
  bool any = false;
  for (std::size_t q = 0; q < N; ++q) {
    if (F[q] >= kFar)
      continue;
    if (!any) {
      V[0] = q;
      Z[0] = -kInf;
      Z[1] = kInf;
      any = true;
      continue;
    }
    const double fq = F[q] + static_cast<double>(q) * static_cast<double>(q);
    // Z[0] is minus infinity, so this stops at the first parabola at the
    // latest.
    double s = 0;
    for (;;) {
      const double p = static_cast<double>(V[k]);
      s = (fq - (F[V[k]] + p * p)) / (2.0 * (static_cast<double>(q) - p));
      if (s > Z[k])
        break;
      --k;
    }
    ++k;
    V[k] = q;
    Z[k] = s;
    Z[k + 1] = kInf;
  }
  if (!any) {
    for (std::size_t p = 0; p < N; ++p)
      Out[p] = kFar;
    return;
  }
  k = 0;
  for (std::size_t p = 0; p < N; ++p) {
    const double x = static_cast<double>(p);
    while (Z[k + 1] < x)
      ++k;
    const double d = x - static_cast<double>(V[k]);
    Out[p] = d * d + F[V[k]];
  }
}

}  // namespace

std::vector<double> SquaredDistances(const std::vector<std::uint8_t>& Marked, std::size_t Columns,
                                     std::size_t Rows) {
  std::vector<double> field(Columns * Rows, kFar);
  if (Columns == 0 || Rows == 0)
    return field;
  // Down the columns, a row at a time so memory is read in order: the
  // distance in rows to the nearest marked sample above, then below.
  for (std::size_t r = 0; r < Rows; ++r) {
    double* row = field.data() + r * Columns;
    const double* above = r > 0 ? row - Columns : nullptr;
    for (std::size_t c = 0; c < Columns; ++c) {
      if (Marked[r * Columns + c])
        row[c] = 0;
      else if (above != nullptr && above[c] < kFar)
        row[c] = above[c] + 1;
    }
  }
  for (std::size_t r = Rows - 1; r-- > 0;) {
    double* row = field.data() + r * Columns;
    const double* below = row + Columns;
    for (std::size_t c = 0; c < Columns; ++c)
      if (below[c] + 1 < row[c])
        row[c] = below[c] + 1;
  }
  for (double& d : field)
    if (d < kFar)
      d *= d;
  // Along every row.
  std::vector<std::size_t> v(Columns);
  std::vector<double> z(Columns + 1);
  std::vector<double> line(Columns);
  for (std::size_t r = 0; r < Rows; ++r) {
    double* row = field.data() + r * Columns;
    std::copy(row, row + Columns, line.begin());
    Envelope(line.data(), row, Columns, v, z);
  }
  return field;
}

}  // namespace lumidot

// Snapping a position to the lamp lattice.
#include "layout/lattice_snap.h"

#include <cmath>
#include <stdexcept>

namespace lumidot {

void CheckLatticePitches(const TLayoutParameters& Parameters) {
  // Written so that NaN fails too.
  if (!(Parameters.FRealWidth >= 1) || !(Parameters.FRealHeight >= 1))
    throw std::runtime_error("灯管中心距不能小于1毫米");
}

double SnapToLattice(double Position, double Pitch, double Gap) {
  // Cells lie at whole multiples of the rounded pitch, as the layout and the
  // grid lines place them. Rounded in double (halves to even in the default
  // rounding mode), so a huge position cannot overflow an integer.
  const double Cell = std::nearbyint(Pitch);
  return Cell * std::nearbyint(Position / Cell - 0.5) + Gap / 2;
}

}  // namespace lumidot

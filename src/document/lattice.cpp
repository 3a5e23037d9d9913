// The lamp lattice of a document.
#include "document/lattice.h"

#include <cmath>
#include <stdexcept>

#include "document/limits.h"

namespace lumidot {

namespace {

bool Finite(double Value) {
  return std::isfinite(Value) && std::fabs(Value) <= kMaxCoordinate;
}

// The index k with k · Pitch <= Position < (k + 1) · Pitch. The quotient
// may round across an edge; the edges are the products, so the products
// decide.
std::int64_t IndexOf(double Position, double Pitch) {
  constexpr double kLimit = static_cast<double>(kMaxLatticeIndex);
  const double Q = std::floor(Position / Pitch);
  if (!(Q > -kLimit))
    return -kMaxLatticeIndex;
  if (!(Q < kLimit))
    return kMaxLatticeIndex;
  auto K = static_cast<std::int64_t>(Q);
  if (static_cast<double>(K) * Pitch > Position)
    --K;
  else if (static_cast<double>(K + 1) * Pitch <= Position)
    ++K;
  return K;
}

}  // namespace

TLattice TLattice::Of(const TLayoutParameters& Parameters) {
  TLattice Lattice;
  Lattice.W = Parameters.FRealWidth;
  Lattice.H = Parameters.FRealHeight;
  Lattice.D = Parameters.FRealDiameter;
  Lattice.GapH = Parameters.FRealInterH;
  Lattice.GapV = Parameters.FRealInterV;
  // Written so that NaN fails too.
  if (!(Lattice.W >= 1) || !(Lattice.H >= 1))
    throw std::runtime_error("灯管中心距不能小于1毫米");
  if (!Finite(Lattice.W) || !Finite(Lattice.H) || !Finite(Lattice.D) || !Finite(Lattice.GapH) ||
      !Finite(Lattice.GapV))
    throw std::runtime_error("灯管直径或间距过大");
  if (Lattice.W < Lattice.D || Lattice.H < Lattice.D)
    throw std::runtime_error("灯管中心距不能小于灯管直径");
  return Lattice;
}

std::int64_t TLattice::ColumnOf(double Position) const {
  return IndexOf(Position, W);
}

std::int64_t TLattice::RowOf(double Position) const {
  return IndexOf(Position, H);
}

}  // namespace lumidot

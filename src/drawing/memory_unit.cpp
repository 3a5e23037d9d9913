// Units of a sheet in memory: coordinate checks, the exact box of a
// polyline, point properties and writes, which change nothing once the unit
// left its sheet.
#include "drawing/memory_unit.h"
#include "geometry/polygon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace lumidot {

// Carries out the writes on circles and polylines held in memory. Values with a limit are checked
// before FOnSheet is looked at, so a bad value throws even on a unit that left its sheet, while a
// good one is then dropped silently. A circle stores its box directly. A polyline derives its box
// from FPoints and caches it in FBox, with FBoxValid telling whether the cache still holds; point
// writes clear that flag, while box writes move or scale the points and store the value asked for
// in the cache.
void CheckUnitCoordinate(double Value, const char* What) {
  if (!std::isfinite(Value) || std::fabs(Value) > kMaxUnitCoordinate)
    throw std::runtime_error(std::string(What) + " must be a number from -1e8 to 1e8 mm");
}

void CheckUnitSize(double Value, const char* What) {
  // NaN compares false with everything, so the two range tests alone would let it through;
  // isfinite is what stops it. Zero is a legal size.
  if (!std::isfinite(Value) || Value < 0 || Value > kMaxUnitCoordinate)
    throw std::runtime_error(std::string(What) + " must be a number from 0 to 1e8 mm");
}

std::string TMemoryUnit::UnitName() const {
  // Built afresh on each call from the kind and the number, so a unit stores no name string.
  return (FCircle ? kCircleKind : kLineKind) + std::to_string(FNumber);
}

// --- circle ---

void TMemoryCircle::SetLeft(double Value) {
  CheckUnitCoordinate(Value, "The left of a unit");
  if (FOnSheet)
    FLeft = Value;
}

void TMemoryCircle::SetTop(double Value) {
  CheckUnitCoordinate(Value, "The top of a unit");
  if (FOnSheet)
    FTop = Value;
}

void TMemoryCircle::SetWidth(double Value) {
  CheckUnitSize(Value, "The width of a unit");
  if (FOnSheet)
    FWidth = Value;
}

void TMemoryCircle::SetHeight(double Value) {
  CheckUnitSize(Value, "The height of a unit");
  if (FOnSheet)
    FHeight = Value;
}

void TMemoryCircle::SetLocked(bool Value) {
  if (FOnSheet)
    FLocked = Value;
}

void TMemoryCircle::SetFixed(bool Value) {
  if (FOnSheet)
    FFixed = Value;
}

void TMemoryCircle::SetProperty(const std::string& Name, double /*Value*/) {
  throw std::runtime_error("The unit " + UnitName() + " has no property \"" + Name + "\"");
}

double TMemoryCircle::GetProperty(const std::string& Name) const {
  throw std::runtime_error("The unit " + UnitName() + " has no property \"" + Name + "\"");
}

void TMemoryCircle::SetGeometry(const TUnitGeometry& Geometry) {
  // All four values are checked before the first is stored, so a throw leaves the old box whole.
  // Geometry.Points is ignored for a circle.
  CheckUnitCoordinate(Geometry.Left, "The left of a unit");
  CheckUnitCoordinate(Geometry.Top, "The top of a unit");
  CheckUnitSize(Geometry.Width, "The width of a unit");
  CheckUnitSize(Geometry.Height, "The height of a unit");
  if (FOnSheet) {
    FLeft = Geometry.Left;
    FTop = Geometry.Top;
    FWidth = Geometry.Width;
    FHeight = Geometry.Height;
  }
}

// --- polyline ---

const TMemoryLine::TBox& TMemoryLine::EnsureBox() const {
  // Point writes only clear the flag, so a run of them costs one pass over the points, at the next
  // read of the box. The members are mutable because the const getters come through here.
  if (!FBoxValid) {
    const TBoundBox B = BoundsOf(FPoints);
    FBox = TBox{B.MinX, B.MinY, B.MaxX - B.MinX, B.MaxY - B.MinY};
    FBoxValid = true;
  }
  return FBox;
}

// The box keeps the value as written, so Left reads back bit for bit even
// where Left + (x - Left) rounds a point one unit off the new edge.
void TMemoryLine::SetLeft(double Value) {
  CheckUnitCoordinate(Value, "The left of a unit");
  if (!FOnSheet)
    return;
  // EnsureBox must run before the points move: it refreshes a stale box, so that replacing Left
  // alone afterwards leaves the other three values right. With Left at 10 and Value 25, each point
  // moves by 15.
  const double DX = Value - EnsureBox().Left;
  for (TFloatPoint& P : FPoints)
    P.X += DX;
  FBox.Left = Value;
}

void TMemoryLine::SetTop(double Value) {
  CheckUnitCoordinate(Value, "The top of a unit");
  if (!FOnSheet)
    return;
  const double DY = Value - EnsureBox().Top;
  for (TFloatPoint& P : FPoints)
    P.Y += DY;
  FBox.Top = Value;
}

// Scales x about the left edge. A polyline without width (a vertical line or
// no points) cannot be stretched and keeps its width.
void TMemoryLine::SetWidth(double Value) {
  CheckUnitSize(Value, "The width of a unit");
  if (!FOnSheet)
    return;
  const TBox B = EnsureBox();
  if (B.Width == 0)
    return;
  // With Left 10, Width 20 and Value 50 the factor is 2.5: a point at x = 20 goes to 35 and one at
  // 10 stays. A Value of 0 puts the points on the left edge, and the width can't be stretched
  // again after that.
  const double Factor = Value / B.Width;
  for (TFloatPoint& P : FPoints)
    P.X = B.Left + (P.X - B.Left) * Factor;
  FBox.Width = Value;
}

void TMemoryLine::SetHeight(double Value) {
  CheckUnitSize(Value, "The height of a unit");
  if (!FOnSheet)
    return;
  const TBox B = EnsureBox();
  // A flat polyline has no height to scale and would divide by zero below, so it keeps its height,
  // and the call returns without an error.
  if (B.Height == 0)
    return;
  const double Factor = Value / B.Height;
  for (TFloatPoint& P : FPoints)
    P.Y = B.Top + (P.Y - B.Top) * Factor;
  FBox.Height = Value;
}

void TMemoryLine::SetLocked(bool Value) {
  if (FOnSheet)
    FLocked = Value;
}

void TMemoryLine::SetFixed(bool Value) {
  if (FOnSheet)
    FFixed = Value;
}

// Cuts the name down from the front: for "Points[12].Y" the prefix goes first, then the digits,
// which leaves "].Y". A malformed name and an index past the end throw different messages.
std::pair<std::size_t, char> TMemoryLine::ParsePointProperty(const std::string& Name) const {
  static constexpr std::string_view kPrefix = "Points[";
  const auto Unknown = [&] {
    return std::runtime_error("The unit " + UnitName() + " has no property \"" + Name + "\"");
  };
  std::string_view Rest(Name);
  if (!Rest.starts_with(kPrefix))
    throw Unknown();
  Rest.remove_prefix(kPrefix.size());
  std::size_t Index = 0;
  const auto [End, Error] = std::from_chars(Rest.data(), Rest.data() + Rest.size(), Index);
  // from_chars takes no leading space or sign for an unsigned type, and reports a number too large
  // for size_t as an error instead of wrapping it.
  if (Error != std::errc() || End == Rest.data())
    throw Unknown();
  Rest.remove_prefix(static_cast<std::size_t>(End - Rest.data()));
  // The exact length refuses trailing text and also makes the reads of Rest[0] to Rest[2] valid.
  if (Rest.size() != 3 || Rest[0] != ']' || Rest[1] != '.')
    throw Unknown();
  // Setting this bit turns 'X' (0x58) into 'x' (0x78) and leaves lower case as it is.
  const char Axis = static_cast<char>(Rest[2] | 0x20);  // either case
  if (Axis != 'x' && Axis != 'y')
    throw Unknown();
  // SetProperty and GetProperty index FPoints with the result unchecked, so the range must be
  // settled here.
  if (Index >= FPoints.size()) {
    throw std::runtime_error("The unit " + UnitName() + " has no point " + std::to_string(Index) +
                             " (it has " + std::to_string(FPoints.size()) + " points)");
  }
  return {Index, Axis};
}

void TMemoryLine::SetProperty(const std::string& Name, double Value) {
  const auto [Index, Axis] = ParsePointProperty(Name);
  CheckUnitCoordinate(Value, "A point of a unit");
  if (!FOnSheet)
    return;
  (Axis == 'x' ? FPoints[Index].X : FPoints[Index].Y) = Value;
  FBoxValid = false;
}

double TMemoryLine::GetProperty(const std::string& Name) const {
  const auto [Index, Axis] = ParsePointProperty(Name);
  return Axis == 'x' ? FPoints[Index].X : FPoints[Index].Y;
}

void TMemoryLine::SetPointCount(int Value) {
  if (Value < 0 || Value > kMaxMemoryLinePoints) {
    throw std::runtime_error("A polyline holds from 0 to " + std::to_string(kMaxMemoryLinePoints) +
                             " points, not " + std::to_string(Value));
  }
  if (!FOnSheet)
    return;
  // Shrinking drops points from the end; growing keeps those there and appends default ones.
  FPoints.resize(static_cast<std::size_t>(Value));
  FBoxValid = false;
}

void TMemoryLine::SetPoints(std::vector<TFloatPoint> Points) {
  if (Points.size() > static_cast<std::size_t>(kMaxMemoryLinePoints)) {
    throw std::runtime_error("A polyline holds at most " + std::to_string(kMaxMemoryLinePoints) +
                             " points");
  }
  // Every point is checked before FPoints is replaced, so one bad coordinate leaves the old
  // polyline untouched.
  for (const TFloatPoint& P : Points) {
    CheckUnitCoordinate(P.X, "A point of a unit");
    CheckUnitCoordinate(P.Y, "A point of a unit");
  }
  if (!FOnSheet)
    return;
  FPoints = std::move(Points);
  FBoxValid = false;
}

void TMemoryLine::SetLineColor(TColor Value) {
  if (FOnSheet)
    FLineColor = Value;
}

void TMemoryLine::SetLineKind(int Value) {
  if (FOnSheet)
    FLineKind = Value;
}

TUnitGeometry TMemoryLine::Geometry() const {
  const TBox& B = EnsureBox();
  return {B.Left, B.Top, B.Width, B.Height, FPoints};
}

// The box is taken as given, so a box written earlier reads back as it did.
void TMemoryLine::SetGeometry(const TUnitGeometry& Geometry) {
  CheckUnitCoordinate(Geometry.Left, "The left of a unit");
  CheckUnitCoordinate(Geometry.Top, "The top of a unit");
  CheckUnitSize(Geometry.Width, "The width of a unit");
  CheckUnitSize(Geometry.Height, "The height of a unit");
  if (Geometry.Points.size() > static_cast<std::size_t>(kMaxMemoryLinePoints)) {
    throw std::runtime_error("A polyline holds at most " + std::to_string(kMaxMemoryLinePoints) +
                             " points");
  }
  for (const TFloatPoint& P : Geometry.Points) {
    CheckUnitCoordinate(P.X, "A point of a unit");
    CheckUnitCoordinate(P.Y, "A point of a unit");
  }
  if (!FOnSheet)
    return;
  FPoints = Geometry.Points;
  FBox = TBox{Geometry.Left, Geometry.Top, Geometry.Width, Geometry.Height};
  // Marked valid without a pass over the points. The given box lasts until a later point write
  // clears the flag, and from then on it is derived from the points.
  FBoxValid = true;
}

}  // namespace lumidot

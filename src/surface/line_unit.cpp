// TLineUnit: points, the cached exact box, moves and scaling.
#include "surface/line_unit.h"
#include "geometry/polygon.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace lumidot {

// Keeps a polyline's points together with a cached bounding box. Readings of the box go through
// EnsureBox, which rescans the points only after a write has marked the box stale. The edge and
// size setters transform the points and then store the requested value in the box, so it stays
// valid, while writes of points mark it stale or, in SetGeometry, replace it. Where a setter
// checks its argument, it does so before asking OnSheet: a bad value throws even for a unit off
// the sheet, a good one is then silently ignored there.
TLineUnit::TLineUnit(TSheet& Sheet, std::string Name, double Left, double Top, double Width,
                     double Height)
    : TUnitOf<ILine>(Sheet, std::move(Name)), FBox{Left, Top, Width, Height} {
}

// Const for callers, yet it refreshes the mutable cache. The flag starts out true, so the
// constructor's box holds until a write of points clears it. Points (2, 3) and (10, 7) give Left
// 2, Top 3, Width 8, Height 4.
const TLineUnit::TBox& TLineUnit::EnsureBox() const {
  if (!FBoxValid) {
    const TBoundBox B = BoundsOf(FPoints);
    FBox = TBox{B.MinX, B.MinY, B.MaxX - B.MinX, B.MaxY - B.MinY};
    FBoxValid = true;
  }
  return FBox;
}

double TLineUnit::Left() const {
  return EnsureBox().Left;
}
double TLineUnit::Top() const {
  return EnsureBox().Top;
}
double TLineUnit::Width() const {
  return EnsureBox().Width;
}
double TLineUnit::Height() const {
  return EnsureBox().Height;
}

QRectF TLineUnit::Box() const {
  const TBox& B = EnsureBox();
  return QRectF(B.Left, B.Top, B.Width, B.Height);
}

// The box keeps the value as written, so Left reads back bit for bit even
// where Left + (x - Left) rounds a point one unit off the new edge.
void TLineUnit::SetLeft(double Value) {
  CheckCoordinate(Value, "图元的左边");
  if (!OnSheet()) {
    return;
  }
  // Taken before FBox.Left is overwritten; the call also makes the box valid, so the write below
  // changes a current box. With Left 10 and Value 25 the shift is 15, and a point at 12 goes to
  // 27.
  const double DX = Value - EnsureBox().Left;
  for (TFloatPoint& P : FPoints) {
    P.X += DX;
  }
  FBox.Left = Value;
  GeometryChanged(true);
}

void TLineUnit::SetTop(double Value) {
  CheckCoordinate(Value, "图元的上边");
  if (!OnSheet()) {
    return;
  }
  const double DY = Value - EnsureBox().Top;
  for (TFloatPoint& P : FPoints) {
    P.Y += DY;
  }
  FBox.Top = Value;
  GeometryChanged(true);
}

// Scales x about the left edge. A polyline without width (a vertical line or
// no points) cannot be stretched and keeps its width.
void TLineUnit::SetWidth(double Value) {
  CheckSize(Value, "图元的宽度");
  if (!OnSheet()) {
    return;
  }
  const TBox B = EnsureBox();
  if (B.Width == 0) {
    return;
  }
  // With Left 10, Width 20 and Value 50 the factor is 2.5: a point at 14 goes to 10 + 4 * 2.5 =
  // 20, and the left edge stays put.
  const double Factor = Value / B.Width;
  for (TFloatPoint& P : FPoints) {
    P.X = B.Left + (P.X - B.Left) * Factor;
  }
  FBox.Width = Value;
  GeometryChanged(true);
}

// Scales y about the top edge. With Top 5, Height 10 and Value 30 the factor is 3, so a point at 7
// goes to 5 + 2 * 3 = 11. A flat line returns before the division by its zero height.
void TLineUnit::SetHeight(double Value) {
  CheckSize(Value, "图元的高度");
  if (!OnSheet()) {
    return;
  }
  const TBox B = EnsureBox();
  if (B.Height == 0) {
    return;
  }
  const double Factor = Value / B.Height;
  for (TFloatPoint& P : FPoints) {
    P.Y = B.Top + (P.Y - B.Top) * Factor;
  }
  FBox.Height = Value;
  GeometryChanged(true);
}

// Strips the name from the front: "Points[12].X" becomes "12].X", then "].X", and yields {12,
// 'x'}. A malformed name and an index past the end throw different messages.
std::pair<std::size_t, char> TLineUnit::ParsePointProperty(const std::string& Name) const {
  static constexpr std::string_view kPrefix = "Points[";
  const auto Unknown = [&] {
    return std::runtime_error("The unit " + FName + " has no property \"" + Name + "\"");
  };
  std::string_view Rest(Name);
  if (!Rest.starts_with(kPrefix)) {
    throw Unknown();
  }
  Rest.remove_prefix(kPrefix.size());
  std::size_t Index = 0;
  // Reading into an unsigned type refuses a minus sign, and from_chars skips no blanks. A number
  // too large for Index comes back as an error, while leading zeros pass: "007" reads as 7.
  const auto [End, Error] = std::from_chars(Rest.data(), Rest.data() + Rest.size(), Index);
  if (Error != std::errc() || End == Rest.data()) {
    throw Unknown();
  }
  Rest.remove_prefix(static_cast<std::size_t>(End - Rest.data()));
  if (Rest.size() != 3 || Rest[0] != ']' || Rest[1] != '.') {
    throw Unknown();
  }
  const char Axis = static_cast<char>(Rest[2] | 0x20);  // either case
  if (Axis != 'x' && Axis != 'y') {
    throw Unknown();
  }
  // SetProperty and GetProperty index FPoints with the result without another test, so the range
  // must be settled here.
  if (Index >= FPoints.size()) {
    throw std::runtime_error("The unit " + FName + " has no point " + std::to_string(Index) +
                             " (it has " + std::to_string(FPoints.size()) + " points)");
  }
  return {Index, Axis};
}

void TLineUnit::SetProperty(const std::string& Name, double Value) {
  const auto [Index, Axis] = ParsePointProperty(Name);
  CheckCoordinate(Value, "图元的顶点");
  if (!OnSheet()) {
    return;
  }
  (Axis == 'x' ? FPoints[Index].X : FPoints[Index].Y) = Value;
  // One vertex can shrink the box as well as widen it, so only a scan of all points gives the new
  // one.
  FBoxValid = false;
  GeometryChanged(false);
}

double TLineUnit::GetProperty(const std::string& Name) const {
  const auto [Index, Axis] = ParsePointProperty(Name);
  return Axis == 'x' ? FPoints[Index].X : FPoints[Index].Y;
}

void TLineUnit::SetPointCount(int Value) {
  // Negative counts must be stopped before the cast below, which would turn -1 into a huge size.
  if (Value < 0 || Value > kMaxLinePoints) {
    throw std::runtime_error("A polyline holds from 0 to " + std::to_string(kMaxLinePoints) +
                             " points, not " + std::to_string(Value));
  }
  if (!OnSheet()) {
    return;
  }
  // Points at the front keep their values; growing appends new ones and shrinking drops the last.
  // SetProperty refuses an index past the end, so the count has to be raised before added vertices
  // are written.
  FPoints.resize(static_cast<std::size_t>(Value));
  FBoxValid = false;
  GeometryChanged(false);
}

void TLineUnit::SetPoints(std::vector<TFloatPoint> Points) {
  if (Points.size() > static_cast<std::size_t>(kMaxLinePoints)) {
    throw std::runtime_error("A polyline holds at most " + std::to_string(kMaxLinePoints) +
                             " points");
  }
  // Every point is checked before the old ones are replaced, so a throw leaves the line as it was.
  for (const TFloatPoint& P : Points) {
    CheckCoordinate(P.X, "A point of a unit");
    CheckCoordinate(P.Y, "A point of a unit");
  }
  if (!OnSheet()) {
    return;
  }
  FPoints = std::move(Points);
  FBoxValid = false;
  GeometryChanged(true);
}

void TLineUnit::SetLineColor(TColor Value) {
  if (OnSheet()) {
    FLineColor = Value;
    LookChanged();
  }
}

void TLineUnit::SetLineKind(int Value) {
  if (OnSheet()) {
    FLineKind = Value;
    LookChanged();
  }
}

void TLineUnit::MoveBy(double DX, double DY) {
  if (!OnSheet()) {
    return;
  }
  for (TFloatPoint& P : FPoints) {
    P.X += DX;
    P.Y += DY;
  }
  // Unlike SetLeft, no edge was asked for by value, so the box is measured again from the moved,
  // rounded points.
  FBoxValid = false;
  GeometryChanged(true);
}

TUnitGeometry TLineUnit::Geometry() const {
  const TBox& B = EnsureBox();
  return {B.Left, B.Top, B.Width, B.Height, FPoints};
}

// The box is taken as given, so a box written earlier reads back as it did.
void TLineUnit::SetGeometry(const TUnitGeometry& Geometry) {
  CheckCoordinate(Geometry.Left, "图元的左边");
  CheckCoordinate(Geometry.Top, "图元的上边");
  CheckSize(Geometry.Width, "图元的宽度");
  CheckSize(Geometry.Height, "图元的高度");
  if (Geometry.Points.size() > static_cast<std::size_t>(kMaxLinePoints)) {
    throw std::runtime_error("A polyline holds at most " + std::to_string(kMaxLinePoints) +
                             " points");
  }
  for (const TFloatPoint& P : Geometry.Points) {
    CheckCoordinate(P.X, "图元的顶点");
    CheckCoordinate(P.Y, "图元的顶点");
  }
  if (!OnSheet()) {
    return;
  }
  FPoints = Geometry.Points;
  FBox = TBox{Geometry.Left, Geometry.Top, Geometry.Width, Geometry.Height};
  // Stops EnsureBox from measuring the points. The box is not compared with them, so the caller
  // must pass a matching pair, such as one that Geometry returned.
  FBoxValid = true;
  GeometryChanged(true);
}

void TLineUnit::MovePoint(int Index, double X, double Y) {
  // A bad index is ignored here, where SetProperty would throw. The signed test comes before the
  // cast to size_t.
  if (!OnSheet() || Index < 0 || Index >= PointCount()) {
    return;
  }
  FPoints[static_cast<std::size_t>(Index)] = TFloatPoint{X, Y};
  FBoxValid = false;
  GeometryChanged(true);
}

}  // namespace lumidot

// TLineUnit, a polyline on the sheet: outlines of strokes and grid lines.
// Its box is the exact minimum and maximum of its points; writes of a box
// value are kept as written, so they read back bit for bit.
#pragma once

#include <vector>

#include "geometry/point.h"
#include "surface/unit.h"

namespace lumidot {

// A polyline never holds more points than this; a larger point count is
// refused rather than allocated.
inline constexpr int kMaxLinePoints = 10'000'000;

class TLineUnit final : public TUnitOf<ILine> {
 public:
  // A new polyline has no points; until it gets some its box is the one
  // given here.
  TLineUnit(TSheet& Sheet, std::string Name, double Left, double Top, double Width, double Height);

  double Left() const override;
  double Top() const override;
  double Width() const override;
  double Height() const override;
  void SetLeft(double Value) override;
  void SetTop(double Value) override;
  void SetWidth(double Value) override;
  void SetHeight(double Value) override;
  int UnitType() const override { return kLineUnitType; }
  void SetProperty(const std::string& Name, double Value) override;
  double GetProperty(const std::string& Name) const override;

  int PointCount() const override { return static_cast<int>(FPoints.size()); }
  void SetPointCount(int Value) override;
  TColor LineColor() const override { return FLineColor; }
  void SetLineColor(TColor Value) override;
  int LineKind() const override { return FLineKind; }
  void SetLineKind(int Value) override;

  bool IsCircle() const override { return false; }
  QRectF Box() const override;
  void MoveBy(double DX, double DY) override;
  TUnitGeometry Geometry() const override;
  void SetGeometry(const TUnitGeometry& Geometry) override;

  const std::vector<TFloatPoint>& Points() const override { return FPoints; }
  void SetPoints(std::vector<TFloatPoint> Points) override;
  // Moves point Index (the user's vertex drag); refreshes the item at once.
  void MovePoint(int Index, double X, double Y);

 private:
  struct TBox {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
  };
  const TBox& EnsureBox() const;
  // Point index and axis ('x' or 'y') of "Points[i].x"; throws otherwise.
  std::pair<std::size_t, char> ParsePointProperty(const std::string& Name) const;

  std::vector<TFloatPoint> FPoints;
  mutable TBox FBox;
  mutable bool FBoxValid = true;
  TColor FLineColor = 0;
  int FLineKind = 0;
};

}  // namespace lumidot

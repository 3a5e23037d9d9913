// Collecting the shop drawing from the document.
#include "files/shop_drawing.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "document/lattice.h"

namespace lumidot {

namespace {

// More lattice lines than this either way are no help on a shop drawing.
constexpr double kMaxGridLines = 100000;

struct TBounds {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  bool Any = false;

  void Add(double X, double Y) {
    if (!Any) {
      MinX = MaxX = X;
      MinY = MaxY = Y;
      Any = true;
      return;
    }
    MinX = std::min(MinX, X);
    MaxX = std::max(MaxX, X);
    MinY = std::min(MinY, Y);
    MaxY = std::max(MaxY, Y);
  }
  void Add(const TBounds& B) {
    if (B.Any) {
      Add(B.MinX, B.MinY);
      Add(B.MaxX, B.MaxY);
    }
  }
};

std::vector<TFloatPoint> OnceAround(const TPolygon& Outline) {
  std::vector<TFloatPoint> Points = Outline.FPoints;
  while (Points.size() > 1 && Points.back() == Points.front()) {
    Points.pop_back();
  }
  return Points;
}

void AddGrid(const TDocument& Words, const TLayoutParameters& Hole, TShopDrawing& Drawing) {
  TLattice Lattice;
  try {
    Lattice = TLattice::Of(Hole);
  } catch (const std::runtime_error&) {
    return;  // no lattice, no grid
  }
  const double Columns = Words.Count() * Hole.FWordWidth / Lattice.W;
  const double Rows = 1.2 * Hole.FWordHeight / Lattice.H;
  if (!(Columns >= 0 && Columns <= kMaxGridLines && Rows >= 0 && Rows <= kMaxGridLines)) {
    return;
  }
  const auto NV = Round(Columns);
  const auto NH = Round(Rows);
  for (std::int64_t l = 0; l < NH; ++l) {
    const double Y = Lattice.Y(l);
    Drawing.GridLines.push_back({{0, Y}, {Lattice.X(NV), Y}});
  }
  for (std::int64_t m = 0; m < NV; ++m) {
    const double X = Lattice.X(m);
    Drawing.GridLines.push_back({{X, 0}, {X, Lattice.Y(NH)}});
  }
}

// The chains of Route as polylines.
void AddChains(const TRoute& Route, TShopDrawing& Drawing) {
  for (const TChain& Chain : Route.Chains) {
    std::vector<TFloatPoint>& Line = Drawing.Chains.emplace_back();
    Line.reserve(static_cast<std::size_t>(Chain.Count));
    for (int I = 0; I < Chain.Count; ++I) {
      Line.push_back(Route.Lamps[static_cast<std::size_t>(Chain.First + I)].Centre);
    }
  }
}

// The chains' numbers and every tenth lamp's number, right of the lamps
// (after any mirroring, so they stay there).
void AddChainNumbers(double Diameter, TShopDrawing& Drawing) {
  const double D = std::isfinite(Diameter) && Diameter > 0 ? Diameter : 0;
  const double Height = std::max(0.6 * D, 2.0);
  const double Aside = D / 2 + Height / 4;
  for (std::size_t K = 0; K < Drawing.Chains.size(); ++K) {
    const std::vector<TFloatPoint>& Line = Drawing.Chains[K];
    for (std::size_t I = 9; I < Line.size(); I += 10) {
      Drawing.LampNumbers.push_back(
          {{Line[I].X + Aside, Line[I].Y - Aside}, Height, QString::number(I + 1)});
    }
    Drawing.ChainNumbers.push_back({{Line.front().X + Aside, Line.front().Y + Aside + Height},
                                    1.25 * Height,
                                    ChainCaption(static_cast<int>(K))});
  }
}

}  // namespace

QString ChainCaption(int Index) {
  return QStringLiteral("第%1路").arg(Index + 1);
}

QString ShopLabelText(int Index, const TCharacterStats& Character) {
  QString Text = QString::number(Index + 1) + QLatin1Char(' ') + Character.Text.trimmed();
  if (Character.Supplies.Count > 0) {
    Text += QStringLiteral(" 电源") + SupplyNumbersText(Character.Supplies);
  }
  return Text;
}

TShopDrawing BuildShopDrawing(const TDocument& Words, const TLayoutParameters& Hole,
                              const TLampStats& Stats, bool Mirror, const TRoute* Route) {
  TShopDrawing Drawing;
  if (Route != nullptr) {
    AddChains(*Route, Drawing);
  }
  const double Radius = Hole.FRealDiameter / 2;
  Drawing.LampRadius = Radius;
  std::vector<TBounds> Characters;
  TBounds All;
  for (const auto& Word : Words) {
    TBounds Bounds;
    for (const auto& Stroke : Word->FStrokes) {
      auto AddOutline = [&](const TPolygon& Outline) {
        std::vector<TFloatPoint> Points = OnceAround(Outline);
        if (Points.size() < 2) {
          return;
        }
        for (const TFloatPoint& P : Points) {
          Bounds.Add(P.X, P.Y);
        }
        Drawing.Outlines.push_back(std::move(Points));
      };
      AddOutline(Stroke->FMainOutline);
      for (const auto& Inner : Stroke->FHoles) {
        AddOutline(*Inner);
      }
      for (const auto& Lamp : Stroke->FLamps) {
        const TFloatPoint C = Lamp->Centre(Hole.FRealDiameter);
        Bounds.Add(C.X - Radius, C.Y - Radius);
        Bounds.Add(C.X + Radius, C.Y + Radius);
        Drawing.LampCentres.push_back(C);
      }
    }
    All.Add(Bounds);
    Characters.push_back(Bounds);
  }

  if (Mirror && All.Any) {
    const double Axis = All.MinX + All.MaxX;
    for (auto& Outline : Drawing.Outlines) {
      for (TFloatPoint& P : Outline) {
        P.X = Axis - P.X;
      }
    }
    for (TFloatPoint& C : Drawing.LampCentres) {
      C.X = Axis - C.X;
    }
    for (auto& Line : Drawing.Chains) {
      for (TFloatPoint& P : Line) {
        P.X = Axis - P.X;
      }
    }
    for (TBounds& B : Characters) {
      const double Left = Axis - B.MaxX;
      B.MaxX = Axis - B.MinX;
      B.MinX = Left;
    }
  }

  AddChainNumbers(Hole.FRealDiameter, Drawing);

  TBounds Extent = All;
  int Index = 0;
  for (const auto& Word : Words) {
    const TBounds& B = Characters[static_cast<std::size_t>(Index)];
    if (B.Any && Word->FStrokes.Count() > 0) {
      const double BoxHeight = Word->FRealBound.Height / 25;
      const double Height = std::isfinite(BoxHeight) ? std::clamp(BoxHeight, 5.0, 40.0) : 5.0;
      TShopLabel Label;
      Label.Height = Height;
      Label.Baseline = {B.MinX, B.MinY - Height / 2};
      Label.Text = ShopLabelText(Index, Stats.Characters[static_cast<std::size_t>(Index)]);
      Extent.Add(B.MinX, B.MinY - Height * 1.5);
      Extent.Add(B.MinX + Height * static_cast<double>(Label.Text.size()), B.MinY);
      Drawing.Labels.push_back(Label);
    }
    ++Index;
  }
  if (Extent.Any) {
    Drawing.Extent = QRectF(QPointF(Extent.MinX, Extent.MinY), QPointF(Extent.MaxX, Extent.MaxY));
  }

  AddGrid(Words, Hole, Drawing);
  if (Mirror && All.Any) {
    const double Axis = All.MinX + All.MaxX;
    for (TShopLine& Line : Drawing.GridLines) {
      Line.From.X = Axis - Line.From.X;
      Line.To.X = Axis - Line.To.X;
    }
  }
  return Drawing;
}

}  // namespace lumidot

// Collecting the shop drawing from the document.
#include "files/shop_drawing.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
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

// How wide Text runs at Height: a wide (East Asian) character about one
// height, any other about 0.6 of it, rounded up a little so no font
// outruns it.
double TextWidth(const QString& Text, double Height) {
  double Ems = 0;
  for (const uint Code : Text.toUcs4()) {
    Ems += Code >= 0x1100 ? 1.0 : 0.62;
  }
  return Ems * Height;
}

// A number beside its lamp at Centre: to the lamp's lower right at first,
// flipped to the left and above where it would stand outside Inside, so
// the number stays on the page (a "30" at the sheet's edge must not show
// as "3"). The text runs from Baseline.X right and from Baseline.Y up by
// Height.
TFloatPoint NumberPlace(const TFloatPoint& Centre, double Aside, double Height, double Width,
                        bool Below, const TBounds& Inside) {
  TFloatPoint At{Centre.X + Aside, Below ? Centre.Y + Aside + Height : Centre.Y - Aside};
  if (At.X + Width > Inside.MaxX) {
    At.X = std::max(Centre.X - Aside - Width, Inside.MinX);
  }
  if (At.Y - Height < Inside.MinY) {
    At.Y = Centre.Y + Aside + Height;
  } else if (At.Y > Inside.MaxY) {
    At.Y = Centre.Y - Aside;
  }
  return At;
}

// The chains' numbers and every tenth lamp's number, beside the lamps
// (after any mirroring, so they stay there) and within Inside.
void AddChainNumbers(double Diameter, const TBounds& Inside, TShopDrawing& Drawing) {
  const double D = std::isfinite(Diameter) && Diameter > 0 ? Diameter : 0;
  const double Height = std::max(0.6 * D, 2.0);
  const double Aside = D / 2 + Height / 4;
  for (std::size_t K = 0; K < Drawing.Chains.size(); ++K) {
    const std::vector<TFloatPoint>& Line = Drawing.Chains[K];
    for (std::size_t I = 9; I < Line.size(); I += 10) {
      const QString Text = QString::number(I + 1);
      Drawing.LampNumbers.push_back(
          {NumberPlace(Line[I], Aside, Height, TextWidth(Text, Height), false, Inside), Height,
           Text});
    }
    const QString Caption = ChainCaption(static_cast<int>(K));
    Drawing.ChainNumbers.push_back({NumberPlace(Line.front(), Aside, 1.25 * Height,
                                                TextWidth(Caption, 1.25 * Height), true, Inside),
                                    1.25 * Height, Caption});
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

  AddChainNumbers(Hole.FRealDiameter, All, Drawing);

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
  // Numbers that found no room inside (a sign one lamp high) widen it.
  for (const auto* Numbers : {&Drawing.ChainNumbers, &Drawing.LampNumbers}) {
    for (const TShopLabel& Number : *Numbers) {
      Extent.Add(Number.Baseline.X, Number.Baseline.Y - Number.Height);
      // A font's descent below the baseline: about a quarter of the height.
      Extent.Add(Number.Baseline.X + TextWidth(Number.Text, Number.Height),
                 Number.Baseline.Y + Number.Height / 4);
    }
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

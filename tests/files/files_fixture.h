// Small documents and helpers shared by the file tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>

#include "document/character.h"
#include "document/layout_parameters.h"

namespace lumidot::testing {

inline QString DataPath(const QString& Name) {
  return QStringLiteral(LUMIDOT_TEST_DATA "/files/") + Name;
}

inline QByteArray ReadBytes(const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) {
    return {};
  }
  return File.readAll();
}

using TPoints = std::initializer_list<std::pair<double, double>>;

inline void FillPolygon(TPolygon& Polygon, TPoints Points) {
  for (const auto& [X, Y] : Points) {
    Polygon.AddXY(X, Y);
  }
}

// A stroke with a main outline, holes and lamps (top-left corners).
inline TStroke& AddStroke(TCharacter& Word, TPoints Main, std::initializer_list<TPoints> Holes,
                          TPoints Lamps) {
  auto Stroke = std::make_unique<TStroke>();
  FillPolygon(Stroke->FMainOutline, Main);
  for (const TPoints& Hole : Holes) {
    auto Polygon = std::make_unique<TPolygon>();
    Polygon->FIsOuter = false;
    FillPolygon(*Polygon, Hole);
    Stroke->FHoles.Add(std::move(Polygon));
  }
  for (const auto& [X, Y] : Lamps) {
    Stroke->AddLamp({X, Y});
  }
  TStroke& Added = *Stroke;
  Word.FStrokes.Add(std::move(Stroke));
  return Added;
}

inline TCharacter& AddWord(TDocument& Words, const QString& Text, double Left = 20) {
  auto Word = std::make_unique<TCharacter>(Text);
  Word->FRealBound = {Left, 0, 1000, 1000};
  TCharacter& Added = *Word;
  Words.Add(std::move(Word));
  return Added;
}

// The dialog's first-use parameters: gaps 12, diameter 26, box 1000.
inline TLayoutParameters DefaultHole() {
  TLayoutParameters Hole;
  Hole.SetRealInterH(12);
  Hole.SetRealInterV(12);
  Hole.SetRealDiameter(26);
  Hole.FWordWidth = 1000;
  Hole.FWordHeight = 1000;
  Hole.FFont.SetPixelsPerInch(96);
  return Hole;
}

// A small sign for pictures: a ring and a triangle (its corners off the
// millimetres, lamps at quarter millimetres) on a lattice of 12 mm, lamps
// 8 mm across, and a free circle right of the grid.
inline TLayoutParameters SmallSign(TDocument& Words) {
  TLayoutParameters Hole;
  Hole.SetRealInterH(4);
  Hole.SetRealInterV(4);
  Hole.SetRealDiameter(8);
  Hole.FWordWidth = 60;
  Hole.FWordHeight = 60;
  TCharacter& Ring = AddWord(Words, QStringLiteral("口"));
  Ring.FRealBound = {20, 0, 60, 60};
  AddStroke(Ring, {{22.5, 2.5}, {77.5, 2.5}, {77.5, 57.5}, {22.5, 57.5}, {22.5, 2.5}},
            {{{37.5, 17.5}, {62.5, 17.5}, {62.5, 42.5}, {37.5, 42.5}, {37.5, 17.5}}},
            {{26, 6},
             {38, 6},
             {50, 6},
             {62, 6},
             {26, 18},
             {62, 18},
             {26, 30},
             {62, 30},
             {26, 42},
             {38, 42},
             {50, 42},
             {62, 42}});
  TCharacter& Roof = AddWord(Words, QStringLiteral("人"));
  Roof.FRealBound = {80, 0, 60, 60};
  AddStroke(Roof, {{90.1, 55}, {110.3, 5.2}, {130, 55}, {90.1, 55}}, {},
            {{106, 30}, {102.5, 42.25}, {114.75, 42.5}});
  auto Free = std::make_unique<TFreeCircle>();
  Free->FX = 150;
  Free->FY = 20;
  Free->FWidth = 8;
  Free->FHeight = 8;
  Words.FFreeCircles.Add(std::move(Free));
  return Hole;
}

}  // namespace lumidot::testing

// Small documents and helpers shared by the file tests.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>

#include "document/layout_parameters.h"
#include "document/character.h"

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

}  // namespace lumidot::testing

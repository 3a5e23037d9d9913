// What the session tests share: small new-text parameters, reaching a
// stroke and selecting units.
#pragma once

#include <QString>
#include <vector>

#include "session/document_session.h"

namespace lumidot::testing {

// Small characters with small lamps, so the tests stay quick.
inline TNewTextParams SmallTextParams(const QString& Text) {
  TNewTextParams P;
  P.Text = Text;
  P.Font.SetName(QStringLiteral("宋体"));
  P.WordWidth = 200;
  P.WordHeight = 200;
  P.Diameter = 8;
  P.IntervalH = 4;
  P.IntervalV = 4;
  return P;
}

inline TStroke& StrokeOf(TDocumentSession& Session, int Character, int Index) {
  return *Session.Words.Items(Character)->GetStroke(Index);
}

// Makes Units the whole selection.
inline void SelectOnly(TDocumentSession& Session, const std::vector<IUnitPtr>& Units) {
  Session.Sheet().Selection().Clear();
  for (const IUnitPtr& Unit : Units)
    Session.Sheet().Selection().Add(Unit);
}

}  // namespace lumidot::testing

// What the session tests share: small new-text parameters, reaching a
// stroke, selecting units, and a tree that follows the session.
#pragma once

#include <QString>
#include <vector>

#include "session/document_session.h"
#include "window/tree_model.h"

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

// The window's tree over the session's document, refreshed on every change
// the session announces, as the window does it: what it lists shows that
// each command announced its change.
struct TFollowingTree {
  explicit TFollowingTree(TDocumentSession& Session) : Model(Session.Words, Session.Drawing()) {
    Session.OnDocumentChanged = [this] { Model.Refresh(); };
  }
  TTreeModel Model;
};

}  // namespace lumidot::testing

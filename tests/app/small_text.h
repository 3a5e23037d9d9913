// New-text parameters the session tests share: small characters with small
// lamps, so the tests stay quick.
#pragma once

#include <QString>

#include "app/document_session.h"

namespace lumidot::testing {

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

}  // namespace lumidot::testing

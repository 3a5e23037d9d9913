// The sign the benchmarks lay out (the 20-character shop sign) and New's
// parameters for it: first-use values with the given lamps.
#pragma once

#include <QString>

#include "document/new_text_parameters.h"

namespace lumidot {

inline const QString kSign = QStringLiteral("欢迎光临本店铺发光字广告制作中心联系电话");

inline TNewTextParams Params(const QString& Text, double Diameter, double Gap) {
  TNewTextParams params;
  params.Text = Text;
  params.Diameter = Diameter;
  params.IntervalH = Gap;
  params.IntervalV = Gap;
  return params;
}

}  // namespace lumidot

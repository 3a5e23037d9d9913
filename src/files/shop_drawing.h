// The shop drawing of a document, as the DXF and PDF exports draw it:
// closed outlines, lamp centres, one label per character naming its number
// and its supplies, and the lamp lattice, all in sheet millimetres (y
// downwards), mirrored left to right on request for marking from the back.
#pragma once

#include <QRectF>
#include <QString>

#include <vector>

#include "document/character.h"
#include "document/layout_parameters.h"
#include "geometry/point.h"
#include "layout/lamp_stats.h"
#include "layout/wiring.h"

namespace lumidot {

struct TShopLabel {
  TFloatPoint Baseline;  // left end of the text's baseline
  double Height = 0;     // of a capital, mm
  QString Text;          // "1 您 电源1"
};

struct TShopLine {
  TFloatPoint From;
  TFloatPoint To;
};

struct TShopDrawing {
  // Each outline once around, without the repeated closing vertex; outlines
  // of fewer than two distinct vertices are left out.
  std::vector<std::vector<TFloatPoint>> Outlines;
  std::vector<TFloatPoint> LampCentres;
  double LampRadius = 0;
  std::vector<TShopLabel> Labels;  // characters with strokes only
  std::vector<TShopLine> GridLines;
  // The route, when one was given: a polyline per chain through its lamps'
  // centres, the chain's number ("第1路") beside its first lamp, and the
  // number of every tenth lamp of a chain within it ("10", "20", ...).
  std::vector<std::vector<TFloatPoint>> Chains;
  std::vector<TShopLabel> ChainNumbers;
  std::vector<TShopLabel> LampNumbers;
  // Outlines, lamps, labels (a label taken as one height per character
  // wide) and the route's numbers; empty for a document with nothing to
  // draw.
  QRectF Extent;
};

// The text of a character's label: its number from 1, the character and,
// when it has lamps, "电源" and its supply numbers.
QString ShopLabelText(int Index, const TCharacterStats& Character);

// Outlines and lamps as the document holds them (callers read the drawing
// back first), lamps of diameter Hole.FRealDiameter. Each label stands above
// its character's outlines, at their left, one twenty-fifth of the
// character's box high (5 to 40 mm). The grid is the lamp lattice of the
// window (Round(N × FWordWidth / FRealWidth) columns of FRealWidth rounded,
// Round(1.2 × FWordHeight / FRealHeight) rows) unless it would be absurdly
// large. Route (of the same document), when given, adds the chains; their
// numbers are 0.6 lamp diameters high (at least 2 mm) beside the lamps, to
// the right (lamp numbers above, chain numbers below), turned to the left
// or the other side where they would leave the outlines' and lamps' extent;
// Extent holds every number (one that finds no room inside widens it).
// Mirror reflects everything about the middle of the outlines' and lamps'
// extent; label texts still read left to right.
TShopDrawing BuildShopDrawing(const TDocument& Words, const TLayoutParameters& Hole,
                              const TLampStats& Stats, bool Mirror, const TRoute* Route = nullptr);

// "第1路": how drawings and the window name chain Index (from 0).
QString ChainCaption(int Index);

}  // namespace lumidot

// The lattice layout of one stroke: the stroke is painted into a two-colour
// raster, every lattice cell over its box is tested for stroke pixels, and a
// lamp goes where the raster and the centre test agree.
//
// The raster is a QImage of format Grayscale8: byte 0 is a stroke pixel,
// 255 background. (On one-bit images Qt's painter fills long runs of spans
// from several threads at once, and two threads writing bits of the same
// byte lose one of the writes: the raster, and so the lamps, could change
// from run to run. Whole bytes cannot collide.) It stands for raster columns 0 .. width - 1
// (document x minus the stroke's rounded MinX) and rows 0 .. height - 1
// (document y, not shifted), but only the part that can hold stroke pixels
// is stored: the image's offset() is the raster position of its top-left
// pixel, and every pixel outside the image counts as background.
#pragma once

#include <QImage>
#include <cstdint>

#include "document/lattice.h"
#include "document/layout_parameters.h"
#include "document/progress.h"
#include "document/stroke.h"
#include "drawing/drawing_interface.h"
#include "geometry/point.h"
#include "layout/drawing_binding.h"
#include "layout/thin_parts.h"

namespace lumidot {

struct TIntPoint {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  friend bool operator==(const TIntPoint&, const TIntPoint&) = default;
};

// (Round(P.X), Round(P.Y)), halves to even. P must be finite and well inside
// the 64-bit range.
inline TIntPoint RoundPoint(const TFloatPoint& P) {
  return {Round(P.X), Round(P.Y)};
}

// Whether the raster holds a stroke pixel in the (Across + 1) × (Down + 1)
// block whose top-left pixel is (CX, CY), both ends included; the lamp test
// of one lattice cell. The block is one cell wide and high in whole pixels
// (plus one): for a pitch of whole millimetres it is the pitch, for another
// the distance between the rounded edges of the cell, so the blocks follow
// the pitch along a row.
bool CellHasStroke(const QImage& Raster, std::int64_t CX, std::int64_t CY, std::int64_t Across,
                   std::int64_t Down);

// Paints the stroke area into Bitmap, x shifted by -XOrigin, for the lamp
// placement; outline edges count as stroke pixels with Pen Inside, as
// background with Pen Outside. Bitmap is a Grayscale8 image (as LayoutGrid
// prepares it).
void Rasterize(const TStroke& Stroke, QImage& Bitmap, int XOrigin, TEdgePen Pen);
// Places lamps on the lattice of Parameters inside the stroke (appended to
// its lamps); nothing else. With Lit, a cell in it gets no lamp (another
// stroke lit it first).
void PlaceLatticeLamps(TStroke& Stroke, const TLayoutParameters& Parameters, TEdgePen Pen,
                       QImage& Bitmap, IProgress& Progress, const TLampCells* Lit = nullptr);
// After the lattice lamps: lamps along the thin parts the lattice missed,
// on cells not in Occupied (which takes the new cells; with FFillThinParts,
// and only when Occupied is given), then (with FAutoExpand) the outlines
// pushed out past the lamps. A thin-part lamp the push cannot take in whole
// is given up for another cell; after the last try it just goes.
void CompleteLayout(TStroke& Stroke, const TLayoutParameters& Parameters, TLampCells* Occupied);
// Pushes the stroke's outlines, as they stand, out past its lamps (each lamp
// marked touched as the push meets it); a bay whose mouth the push closed
// stays open as a hole, and so does the part of a hole the push pinched off.
void PushOutStroke(TStroke& Stroke, const TLayoutParameters& Parameters);
// The lattice cells of the strokes' lamps.
TLampCells LampCellsOf(const TStrokes& Strokes, const TLayoutParameters& Parameters);
// The whole layout of one stroke: lattice lamps, thin-part lamps, push-out.
// With Character (the stroke's own character, as it is now) the lamps keep
// off the cells of the other strokes' lamps: a cell is lit once.
void LayoutGrid(TStroke& Stroke, const TLayoutParameters& Parameters, TEdgePen Pen, QImage& Bitmap,
                IProgress& Progress, const TStrokes* Character = nullptr);
// Whether pixel (X, Y) of a raster painted by Rasterize is a stroke pixel.
inline bool IsStrokePixel(const QImage& Raster, int X, int Y) {
  return Raster.constScanLine(Y)[X] != 0xFF;
}
// Lays out and draws every stroke in order, with progress: the lattice
// lamps of all strokes first, each cell lit once, by the first stroke in
// order whose raster and centre test take it (overlapping contours of a
// font or a drawing light a cell once), then each stroke's thin-part lamps
// (off the cells of all lamps of the character so far), push-out and
// drawing.
void LayoutAndDraw(TStrokes& Strokes, const TLayoutParameters& Parameters, TEdgePen Pen,
                   TDrawingBinding& Drawing, QImage& Bitmap, IProgress& Progress);

}  // namespace lumidot

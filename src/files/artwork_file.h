// Reading an artwork file (SVG, a picture to trace, a DXF drawing) from disk.
#pragma once

#include <QString>

#include "document/limits.h"
#include "outline/bitmap_trace.h"
#include "outline/svg_artwork.h"

namespace lumidot {

// An artwork file may not be larger than this (nor a compressed one once
// inflated); a logo is a few hundred kilobytes.
inline constexpr qsizetype kMaxArtworkFileBytes = kMaxArtworkBytes;

// Reads the SVG file at Path (links followed, never waiting on a named
// pipe) and makes its outlines as ReadSvgArtwork does. Throws
// std::runtime_error with one line of Chinese naming the file when it cannot
// be read, is too large, or is refused by ReadSvgArtwork.
TArtwork ReadArtworkFile(const QString& Path, TArtworkFit Fit, double Size);

// What an artwork file holds.
enum class TArtworkKind {
  Svg,      // an SVG drawing: its filled shapes
  Picture,  // a PNG, JPG or BMP picture: its dark (or light) shapes traced
  Drawing,  // a DXF drawing: its closed shapes
};

// The kind a file's name tells: .dxf a drawing, .png, .jpg, .jpeg and .bmp a
// picture, anything else SVG.
TArtworkKind ArtworkKindOf(const QString& Path);

// How an artwork file is read and sized.
struct TArtworkRequest {
  TArtworkKind Kind = TArtworkKind::Svg;
  TArtworkFit Fit = TArtworkFit::OwnSize;
  double Size = 0;
  TTraceOptions Trace;  // pictures only
};

// Reads the file at Path as Request asks (ReadSvgArtwork, ReadPictureArtwork
// or ReadDxfArtwork), with the same checks as above.
TArtwork ReadArtworkFile(const QString& Path, const TArtworkRequest& Request);

}  // namespace lumidot

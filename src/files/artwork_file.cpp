// Reading an artwork file: the bytes through the safe reader, then through
// the reader of its kind.
#include "files/artwork_file.h"

#include <QFileInfo>
#include <stdexcept>

#include "files/safe_file.h"
#include "outline/artwork_curves.h"
#include "outline/dxf_drawing.h"

namespace lumidot {

namespace {

// Turns an artwork file into outlines: the bytes are read under a size limit and handed to the
// reader for SVG, pictures or DXF drawings. The caller chooses the kind through the request;
// ArtworkKindOf can supply it from the file name, but the reading functions don't call it.
QByteArray ReadArtworkBytes(const QString& Path) {
  const QByteArray Bytes = ReadRegularFile(Path, kMaxArtworkFileBytes);
  if (Bytes.size() > kMaxArtworkFileBytes)
    throw std::runtime_error(QStringLiteral("图形文件“%1”太大（超过 %2 MB），无法导入")
                                 .arg(Path)
                                 .arg(kMaxArtworkFileBytes / (1024 * 1024))
                                 .toStdString());
  return Bytes;
}

}  // namespace

TArtwork ReadArtworkFile(const QString& Path, TArtworkFit Fit, double Size) {
  return ReadSvgArtwork(ReadArtworkBytes(Path), Path, Fit, Size);
}

TArtworkKind ArtworkKindOf(const QString& Path) {
  // Only the text after the last dot counts, in lower case: "Logo.DXF" is a drawing, and
  // "a.png.svg" is SVG.
  const QString Suffix = QFileInfo(Path).suffix().toLower();
  if (Suffix == QLatin1String("dxf"))
    return TArtworkKind::Drawing;
  for (const char* Picture : {"png", "jpg", "jpeg", "bmp"}) {
    if (Suffix == QLatin1String(Picture))
      return TArtworkKind::Picture;
  }
  return TArtworkKind::Svg;
}

TArtwork ReadArtworkFile(const QString& Path, const TArtworkRequest& Request) {
  switch (Request.Kind) {
    case TArtworkKind::Picture:
      // Checked before the file is read, so a bad size is refused without touching the disk.
      CheckArtworkSize(Request.Fit, Request.Size);
      return ReadPictureArtwork(ReadArtworkBytes(Path), Path, Request.Fit, Request.Size,
                                Request.Trace);
    case TArtworkKind::Drawing:
      CheckArtworkSize(Request.Fit, Request.Size);
      return ReadDxfArtwork(ReadArtworkBytes(Path), Path, Request.Fit, Request.Size);
    case TArtworkKind::Svg:
      break;
  }
  // This calls the overload with a separate fit and size, not this function again.
  return ReadArtworkFile(Path, Request.Fit, Request.Size);
}

}  // namespace lumidot

// Reading an artwork file: the bytes through the safe reader, the drawing
// through the SVG artwork reader.
#include "files/artwork_file.h"

#include <stdexcept>

#include "files/safe_file.h"

namespace lumidot {

TArtwork ReadArtworkFile(const QString& Path, TArtworkFit Fit, double Size) {
  const QByteArray Bytes = ReadRegularFile(Path, kMaxArtworkFileBytes);
  if (Bytes.size() > kMaxArtworkFileBytes)
    throw std::runtime_error(QStringLiteral("图形文件“%1”太大（超过 %2 MB），无法导入")
                                 .arg(Path)
                                 .arg(kMaxArtworkFileBytes / (1024 * 1024))
                                 .toStdString());
  return ReadSvgArtwork(Bytes, Path, Fit, Size);
}

}  // namespace lumidot

// Fuzzes the DXF drawing reader: any bytes must give artwork with at least
// one closed outline inside its box, or one std::runtime_error.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "outline/dxf_drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  try {
    const lumidot::TArtwork Artwork = lumidot::ReadDxfArtwork(Bytes, QStringLiteral("fuzz.dxf"),
                                                              lumidot::TArtworkFit::Height, 600);
    if (Artwork.FOutlines.Count() == 0 || !(Artwork.FHeight == 600)) {
      std::fprintf(stderr, "read without outlines or at another height\n");
      std::abort();
    }
    for (const auto& Outline : Artwork.FOutlines) {
      for (const auto& P : Outline->FPoints) {
        if (!(P.X >= 0 && P.X <= Artwork.FWidth + 1e-6 && P.Y >= 0 &&
              P.Y <= Artwork.FHeight + 1e-6)) {
          std::fprintf(stderr, "vertex outside the artwork's box\n");
          std::abort();
        }
      }
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}

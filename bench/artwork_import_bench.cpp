// Importing a logo picture of 20 megapixels (5,000 × 4,000, made here: a
// ring, a star and two characters, antialiased, saved as PNG): reading and
// tracing it into outlines 600 mm tall, and the whole import command into a
// document of one character, lamps laid out.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "bench_sign.h"
#include "files/safe_file.h"
#include "outline/bitmap_trace.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "surface/drawing_view.h"

namespace lumidot {
namespace {

// The logo's file, written once.
const QString& LogoPath() {
  // Dir is static because the path handed out must stay valid for every later benchmark;
  // QTemporaryDir deletes its folder, picture included, when destroyed at exit.
  static QTemporaryDir Dir;
  static const QString Path = [] {
    QImage Picture(5000, 4000, QImage::Format_RGB32);
    Picture.fill(Qt::white);
    QPainter Painter(&Picture);
    Painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath Ring;
    // Both ellipses go into one path, whose default odd-even fill leaves the inner one empty: a
    // band 1700 - 1450 = 250 pixels wide.
    Ring.addEllipse(QPointF(1800, 2000), 1700, 1700);
    Ring.addEllipse(QPointF(1800, 2000), 1450, 1450);
    Painter.fillPath(Ring, Qt::black);
    QPainterPath Star;
    // Ten corners 36 degrees apart alternate between radius 1100 and 450, giving five points. With
    // y growing downwards, i = 0 has angle -90 degrees and lands at (1800, 900), the top; 1100
    // keeps the star inside the ring's hole.
    for (int i = 0; i < 10; ++i) {
      const double R = i % 2 == 0 ? 1100 : 450;
      const double A = i * 3.14159265358979 / 5 - 3.14159265358979 / 2;
      const QPointF P(1800 + R * std::cos(A), 2000 + R * std::sin(A));
      i == 0 ? Star.moveTo(P) : Star.lineTo(P);
    }
    Star.closeSubpath();
    Painter.fillPath(Star, Qt::black);
    QFont Font(QStringLiteral("WenQuanYi Zen Hei"));
    Font.setPixelSize(1400);
    Painter.setFont(Font);
    Painter.setPen(Qt::black);
    Painter.drawText(QRectF(3500, 500, 1500, 3000), Qt::AlignCenter, QStringLiteral("欢\n迎"));
    Painter.end();
    const QString File = Dir.filePath(QStringLiteral("logo.png"));
    Picture.save(File);
    return File;
  }();
  return Path;
}

void BM_TraceLogoPicture(benchmark::State& State) {
  // Fetched before the loop, so drawing and encoding the picture on the first call stays out of
  // the measured time.
  const QString& Path = LogoPath();
  std::int64_t Outlines = 0;
  for (auto _ : State) {
    const QByteArray Bytes = ReadRegularFile(Path, 64 * 1024 * 1024);
    const TArtwork Artwork =
        ReadPictureArtwork(Bytes, Path, TArtworkFit::Height, 600, TTraceOptions{});
    Outlines = Artwork.FOutlines.Count();
  }
  State.counters["outlines"] = static_cast<double>(Outlines);
}
BENCHMARK(BM_TraceLogoPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

struct TBenchDocument {
  // Session is built from Control and Progress, so it must stay declared after them: members are
  // constructed in declaration order and destroyed in reverse.
  TBenchDocument() : Session(Control, Progress) {}
  TDrawingView Control;
  TNullProgress Progress;
  TDocumentSession Session;
};

void BM_ImportLogoPicture(benchmark::State& State) {
  InstallFontSubstitutions();
  const QString& Path = LogoPath();
  const TNewTextParams Text = Params(QStringLiteral("欢"), 26, 12);
  TArtworkRequest Request;
  Request.Kind = TArtworkKind::Picture;
  Request.Fit = TArtworkFit::Height;
  Request.Size = 600;
  std::int64_t Lamps = 0;
  for (auto _ : State) {
    // Each round imports into a fresh document, so no round starts with the outlines of the one
    // before; its setup is not timed.
    State.PauseTiming();
    auto Document = std::make_unique<TBenchDocument>();
    Document->Session.NewText(Text);
    State.ResumeTiming();
    Document->Session.ImportArtwork(Path, Request);
    State.PauseTiming();
    Lamps = Document->Session.Words.LampCount();
    Document.reset();
    // The timer must be running again when the round ends, because the loop itself stops it after
    // the last round and the next round begins by pausing it.
    State.ResumeTiming();
  }
  State.counters["lamps"] = static_cast<double>(Lamps);
}
BENCHMARK(BM_ImportLogoPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lumidot

// Drawing the pattern through QPdfWriter, one painter for every page; the
// painter works in millimetres of the paper.
#include "files/pdf_export.h"

#include <QFileInfo>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "files/safe_file.h"
#include "files/shop_drawing.h"
#include "geometry/polygon.h"
#include "layout/document_wiring.h"

namespace lumidot {

namespace {

// Content of a page with nothing to draw: room for the scale bar.
constexpr double kMinContentWidth = 120;
constexpr double kMinContentHeight = 20;
constexpr double kOutlinePen = 0.3;
constexpr double kLampPen = 0.25;
constexpr double kMarkPen = 0.2;
constexpr double kWirePen = 0.2;
// A chain goes to the pages in pieces of this many lamps, so a page draws
// little more of it than it shows.
constexpr std::size_t kWirePiece = 64;
constexpr double kScaleBar = 100;
constexpr double kCaptionHeight = 3.5;

std::runtime_error PdfError(const QString& Path, const QString& Reason) {
  return std::runtime_error(
      QStringLiteral("无法导出PDF图样“%1”：%2").arg(Path, Reason).toStdString());
}

QSizeF PaperSize(TPaper Paper) {
  return Paper == TPaper::A3 ? QSizeF(297, 420) : QSizeF(210, 297);
}

// How one page shows the drawing: the paper, and the drawing's point that
// lies at the paper's content corner (kPdfMarginMm, kPdfMarginMm).
struct TPage {
  QSizeF Paper;
  QPointF Origin;
  QString Caption;  // "第r行第c列", empty on a plot page
  bool Marks = false;
};

// The pages of a pattern: Rows × Columns tiles in rows from the top left
// (one page for a plot), each showing Content of the drawing, the next one
// Step further on.
struct TPlan {
  std::vector<TPage> Pages;
  int Columns = 1;
  int Rows = 1;
  QPointF Start;
  QSizeF Content;
  QSizeF Step;
};

// Tiles needed along one side: the first shows Content, each further one
// Content − overlap more.
double TileCount(double Length, double Content) {
  if (Length <= Content) {
    return 1;
  }
  return std::ceil((Length - Content) / (Content - kPdfOverlapMm)) + 1;
}

TPlan PlanPages(const QRectF& Extent, TPaper Paper, const QString& Path) {
  const QRectF Shown = Extent.isNull() ? QRectF(0, 0, 0, 0) : Extent;
  if (Paper == TPaper::Plot) {
    const double Width = std::max(Shown.width(), kMinContentWidth) + 2 * kPdfMarginMm;
    const double Height = std::max(Shown.height(), kMinContentHeight) + 2 * kPdfMarginMm;
    if (!(Width <= kMaxPdfPageMm && Height <= kMaxPdfPageMm)) {
      throw PdfError(Path, QStringLiteral("图样页面%1 × %2毫米，超过了PDF单页的最大尺寸%3毫米；"
                                          "请改用A4或A3分页输出")
                               .arg(QString::number(std::ceil(Width), 'f', 0))
                               .arg(QString::number(std::ceil(Height), 'f', 0))
                               .arg(QString::number(kMaxPdfPageMm, 'f', 0)));
    }
    TPlan Plan;
    Plan.Pages = {{QSizeF(Width, Height), Shown.topLeft(), QString(), false}};
    Plan.Start = Shown.topLeft();
    Plan.Content = QSizeF(Width, Height);
    Plan.Step = Plan.Content;
    return Plan;
  }
  const QSizeF Sheet = PaperSize(Paper);
  const double ContentW = Sheet.width() - 2 * kPdfMarginMm;
  const double ContentH = Sheet.height() - 2 * kPdfMarginMm;
  const double Columns = TileCount(Shown.width(), ContentW);
  const double Rows = TileCount(Shown.height(), ContentH);
  if (!(Columns * Rows <= kMaxPdfPages)) {
    throw PdfError(Path, QStringLiteral("需要%1页，超过了%2页的上限")
                             .arg(QString::number(Columns * Rows, 'f', 0))
                             .arg(kMaxPdfPages));
  }
  TPlan Plan;
  Plan.Columns = static_cast<int>(Columns);
  Plan.Rows = static_cast<int>(Rows);
  Plan.Start = Shown.topLeft();
  Plan.Content = QSizeF(ContentW, ContentH);
  Plan.Step = QSizeF(ContentW - kPdfOverlapMm, ContentH - kPdfOverlapMm);
  Plan.Pages.reserve(static_cast<std::size_t>(Columns * Rows));
  for (int r = 0; r < Plan.Rows; ++r) {
    for (int c = 0; c < Plan.Columns; ++c) {
      const QPointF Origin(Shown.left() + c * Plan.Step.width(),
                           Shown.top() + r * Plan.Step.height());
      Plan.Pages.push_back(
          {Sheet, Origin, QStringLiteral("第%1行第%2列").arg(r + 1).arg(c + 1), true});
    }
  }
  return Plan;
}

// What each page shows: the indices of the outlines, lamps, labels, pieces
// of chains (WirePieces) and chain and lamp numbers whose boxes meet its
// content, found from each box's range of pages, so the cost grows with the
// things and the pages they touch, never with pages × things.
struct TPageContents {
  std::vector<std::vector<std::size_t>> Outlines;
  std::vector<std::vector<std::size_t>> Lamps;
  std::vector<std::vector<std::size_t>> Labels;
  std::vector<std::vector<std::size_t>> Wires;
  std::vector<std::vector<std::size_t>> ChainNumbers;
  std::vector<std::vector<std::size_t>> LampNumbers;
};

// The chains of Drawing cut into pieces of at most kWirePiece + 1 lamps,
// each piece starting where the last ended.
std::vector<std::vector<TFloatPoint>> WirePieces(const TShopDrawing& Drawing) {
  std::vector<std::vector<TFloatPoint>> Pieces;
  for (const auto& Chain : Drawing.Chains) {
    for (std::size_t First = 0; First + 1 < Chain.size() || (First == 0 && !Chain.empty());
         First += kWirePiece) {
      const std::size_t Last = std::min(First + kWirePiece, Chain.size() - 1);
      Pieces.emplace_back(Chain.begin() + static_cast<std::ptrdiff_t>(First),
                          Chain.begin() + static_cast<std::ptrdiff_t>(Last) + 1);
    }
  }
  return Pieces;
}

// The pages among 0 .. Count − 1 of one side whose content [Start + i × Step,
// + Content] meets [Low, High].
std::pair<int, int> PageRange(double Low, double High, double Start, double Step, double Content,
                              int Count) {
  if (!(High >= Low)) {
    return {0, -1};
  }
  const double First = std::ceil((Low - Start - Content) / Step);
  const double Last = std::floor((High - Start) / Step);
  return {static_cast<int>(std::clamp(First, 0.0, static_cast<double>(Count))),
          static_cast<int>(std::clamp(Last, -1.0, static_cast<double>(Count - 1)))};
}

QRectF OutlineBox(const std::vector<TFloatPoint>& Outline) {
  if (Outline.empty()) {
    return QRectF();
  }
  const TBoundBox B = BoundsOf(Outline);
  // A straight outline has an empty box; grow it so it still meets.
  return QRectF(QPointF(B.MinX, B.MinY), QPointF(B.MaxX, B.MaxY)).adjusted(-1, -1, 1, 1);
}

QRectF LampBox(const TFloatPoint& C, double R) {
  return QRectF(QPointF(C.X - R - 1, C.Y - R - 1), QPointF(C.X + R + 1, C.Y + R + 1));
}

QRectF LabelBox(const TShopLabel& Label) {
  const double H = Label.Height;
  return QRectF(Label.Baseline.X, Label.Baseline.Y - 1.5 * H,
                H * static_cast<double>(Label.Text.size() + 1), 2 * H);
}

TPageContents SortIntoPages(const TShopDrawing& Drawing,
                            const std::vector<std::vector<TFloatPoint>>& Wires, const TPlan& Plan) {
  TPageContents Contents;
  const std::size_t Pages = Plan.Pages.size();
  Contents.Outlines.resize(Pages);
  Contents.Lamps.resize(Pages);
  Contents.Labels.resize(Pages);
  Contents.Wires.resize(Pages);
  Contents.ChainNumbers.resize(Pages);
  Contents.LampNumbers.resize(Pages);
  const auto Add = [&Plan](std::vector<std::vector<std::size_t>>& Lists, const QRectF& Box,
                           std::size_t Index) {
    const auto [C0, C1] = PageRange(Box.left(), Box.right(), Plan.Start.x(), Plan.Step.width(),
                                    Plan.Content.width(), Plan.Columns);
    const auto [R0, R1] = PageRange(Box.top(), Box.bottom(), Plan.Start.y(), Plan.Step.height(),
                                    Plan.Content.height(), Plan.Rows);
    for (int r = R0; r <= R1; ++r) {
      for (int c = C0; c <= C1; ++c) {
        Lists[static_cast<std::size_t>(r) * static_cast<std::size_t>(Plan.Columns) +
              static_cast<std::size_t>(c)]
            .push_back(Index);
      }
    }
  };
  for (std::size_t i = 0; i < Drawing.Outlines.size(); ++i) {
    Add(Contents.Outlines, OutlineBox(Drawing.Outlines[i]), i);
  }
  for (std::size_t i = 0; i < Drawing.LampCentres.size(); ++i) {
    Add(Contents.Lamps, LampBox(Drawing.LampCentres[i], Drawing.LampRadius), i);
  }
  for (std::size_t i = 0; i < Drawing.Labels.size(); ++i) {
    Add(Contents.Labels, LabelBox(Drawing.Labels[i]), i);
  }
  for (std::size_t i = 0; i < Wires.size(); ++i) {
    Add(Contents.Wires, OutlineBox(Wires[i]), i);
  }
  for (std::size_t i = 0; i < Drawing.ChainNumbers.size(); ++i) {
    Add(Contents.ChainNumbers, LabelBox(Drawing.ChainNumbers[i]), i);
  }
  for (std::size_t i = 0; i < Drawing.LampNumbers.size(); ++i) {
    Add(Contents.LampNumbers, LabelBox(Drawing.LampNumbers[i]), i);
  }
  return Contents;
}

// Text of the given height (mm) with its baseline's left end at At. Fonts
// take whole pixel sizes, so the text is drawn at ten times the size into a
// tenfold smaller space.
void DrawText(QPainter& Painter, const QPointF& At, double Height, const QString& Text) {
  Painter.save();
  Painter.translate(At);
  Painter.scale(0.1, 0.1);
  QFont Font(QStringLiteral("Sans Serif"));
  Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Height * 10))));
  Painter.setFont(Font);
  Painter.drawText(QPointF(0, 0), Text);
  Painter.restore();
}

// Draws the outlines, lamps, labels and the route of page Page; a tile
// draws only its own, which keeps a file of many tiles small.
void DrawDrawing(QPainter& Painter, const TShopDrawing& Drawing,
                 const std::vector<std::vector<TFloatPoint>>& Wires, const TPageContents& Contents,
                 std::size_t Page) {
  const std::vector<std::size_t>& Outlines = Contents.Outlines[Page];
  const std::vector<std::size_t>& Lamps = Contents.Lamps[Page];
  const std::vector<std::size_t>& Labels = Contents.Labels[Page];
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(Qt::black, kOutlinePen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (const std::size_t i : Outlines) {
    const auto& Outline = Drawing.Outlines[i];
    QPolygonF Points;
    Points.reserve(static_cast<qsizetype>(Outline.size()));
    for (const TFloatPoint& P : Outline) {
      Points.append(QPointF(P.X, P.Y));
    }
    Painter.drawPolygon(Points);
  }
  const double R = Drawing.LampRadius;
  Painter.setPen(QPen(Qt::red, kLampPen));
  for (const std::size_t i : Lamps) {
    const QPointF Centre(Drawing.LampCentres[i].X, Drawing.LampCentres[i].Y);
    Painter.drawEllipse(Centre, R, R);
    Painter.drawLine(Centre - QPointF(R / 2, 0), Centre + QPointF(R / 2, 0));
    Painter.drawLine(Centre - QPointF(0, R / 2), Centre + QPointF(0, R / 2));
  }
  Painter.setPen(QPen(Qt::black));
  for (const std::size_t i : Labels) {
    const TShopLabel& Label = Drawing.Labels[i];
    DrawText(Painter, QPointF(Label.Baseline.X, Label.Baseline.Y), Label.Height, Label.Text);
  }
  const QColor Wire(0, 80, 220);
  Painter.setPen(QPen(Wire, kWirePen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (const std::size_t i : Contents.Wires[Page]) {
    QPolygonF Points;
    Points.reserve(static_cast<qsizetype>(Wires[i].size()));
    for (const TFloatPoint& P : Wires[i]) {
      Points.append(QPointF(P.X, P.Y));
    }
    Painter.drawPolyline(Points);
  }
  Painter.setPen(QPen(Wire));
  for (const auto& [Numbers, Indices] :
       {std::pair(&Drawing.ChainNumbers, &Contents.ChainNumbers[Page]),
        std::pair(&Drawing.LampNumbers, &Contents.LampNumbers[Page])}) {
    for (const std::size_t i : *Indices) {
      const TShopLabel& Label = (*Numbers)[i];
      DrawText(Painter, QPointF(Label.Baseline.X, Label.Baseline.Y), Label.Height, Label.Text);
    }
  }
}

// A cross in a circle centred on At.
void DrawMark(QPainter& Painter, const QPointF& At) {
  Painter.drawLine(At - QPointF(5, 0), At + QPointF(5, 0));
  Painter.drawLine(At - QPointF(0, 5), At + QPointF(0, 5));
  Painter.drawEllipse(At, 2.5, 2.5);
}

// The page's own things, in paper millimetres: caption, alignment marks in
// the middle of the overlap strips, and the scale bar in the bottom margin.
void DrawPageFurniture(QPainter& Painter, const TPage& Page) {
  const double W = Page.Paper.width();
  const double H = Page.Paper.height();
  Painter.setBrush(Qt::NoBrush);
  Painter.setPen(QPen(Qt::black, kMarkPen));
  if (!Page.Caption.isEmpty()) {
    DrawText(Painter, QPointF(kPdfMarginMm, kPdfMarginMm - 2.5), kCaptionHeight, Page.Caption);
  }
  if (Page.Marks) {
    const double In = kPdfMarginMm + kPdfOverlapMm / 2;
    for (const QPointF& At :
         {QPointF(In, In), QPointF(W - In, In), QPointF(In, H - In), QPointF(W - In, H - In)}) {
      DrawMark(Painter, At);
    }
  }
  const double Y = H - kPdfMarginMm / 2;
  const double X = kPdfMarginMm;
  Painter.setPen(QPen(Qt::black, kOutlinePen, Qt::SolidLine, Qt::FlatCap));
  Painter.drawLine(QPointF(X, Y), QPointF(X + kScaleBar, Y));
  for (int i = 0; i <= 10; ++i) {
    const double Tick = (i % 5 == 0) ? 2.5 : 1.5;
    Painter.drawLine(QPointF(X + i * 10, Y), QPointF(X + i * 10, Y - Tick));
  }
  DrawText(Painter, QPointF(X + kScaleBar + 3, Y), kCaptionHeight - 0.5,
           QStringLiteral("100 mm（1:1）"));
}

}  // namespace

std::optional<TPaper> PaperFromName(const QString& Name) {
  const QString Lower = Name.trimmed().toLower();
  if (Lower == QLatin1String("plot")) {
    return TPaper::Plot;
  }
  if (Lower == QLatin1String("a4")) {
    return TPaper::A4;
  }
  if (Lower == QLatin1String("a3")) {
    return TPaper::A3;
  }
  return std::nullopt;
}

int WritePdfPattern(const TDocument& Words, const TLayoutParameters& Hole,
                    const TPowerSettings& Power, const QString& Path, TPaper Paper, bool Mirror,
                    IProgress* Progress, const std::optional<TWiringSettings>& Wiring) {
  const TLampStats Stats = ComputeLampStats(Words, Power);
  std::optional<TRoute> Route;
  if (Wiring) {
    Route = RouteDocument(Words, Hole, *Wiring, Stats.Supplies);
  }
  const TShopDrawing Drawing =
      BuildShopDrawing(Words, Hole, Stats, Mirror, Route ? &*Route : nullptr);
  const TPlan Plan = PlanPages(Drawing.Extent, Paper, Path);
  const std::vector<TPage>& Pages = Plan.Pages;
  const std::vector<std::vector<TFloatPoint>> Wires = WirePieces(Drawing);
  const TPageContents Contents = SortIntoPages(Drawing, Wires, Plan);
  if (Progress != nullptr) {
    Progress->SetStatus(QStringLiteral("正在导出PDF图样"));
    Progress->SetOverallMax(static_cast<int>(Pages.size()));
    Progress->SetOverallPosition(0);
  }

  WriteFileAtomically(Path, [&](QIODevice& Out) {
    QPdfWriter Writer(&Out);
    Writer.setCreator(QStringLiteral("Lumidot"));
    Writer.setTitle(QFileInfo(Path).completeBaseName());
    Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    Writer.setPageSize(
        QPageSize(Pages.front().Paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    const double PerMm = Writer.resolution() / 25.4;
    QPainter Painter;
    if (!Painter.begin(&Writer)) {
      throw PdfError(Path, QStringLiteral("无法建立PDF"));
    }
    Painter.setRenderHint(QPainter::Antialiasing);
    bool First = true;
    for (std::size_t p = 0; p < Pages.size(); ++p) {
      const TPage& Page = Pages[p];
      if (!First && !Writer.newPage()) {
        throw PdfError(Path, QStringLiteral("无法添加页面"));
      }
      First = false;
      Painter.resetTransform();
      Painter.scale(PerMm, PerMm);
      const QRectF Content(kPdfMarginMm, kPdfMarginMm, Page.Paper.width() - 2 * kPdfMarginMm,
                           Page.Paper.height() - 2 * kPdfMarginMm);
      Painter.save();
      if (Page.Marks) {
        Painter.setClipRect(Content);
      }
      Painter.translate(Content.topLeft() - Page.Origin);
      DrawDrawing(Painter, Drawing, Wires, Contents, p);
      Painter.restore();
      DrawPageFurniture(Painter, Page);
      if (Progress != nullptr) {
        Progress->StepOverall();
      }
    }
    if (!Painter.end()) {
      throw PdfError(Path, QStringLiteral("无法完成PDF"));
    }
  });
  return static_cast<int>(Pages.size());
}

}  // namespace lumidot

// The sign the document remembers: every stroke keeps its design (the
// outlines as the glyph, the artwork or the user made them) beside the
// outlines pushed out past its lamps, so a relayout starts from the shape
// asked for and never fattens the letters; edits keep the rule that the
// outlines are the design pushed out past the lamps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <optional>

#include "document/lattice.h"
#include "drawing/memory_view.h"
#include "files/project_file.h"
#include "layout/edge_grid.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "session_test_support.h"
#include "test_support.h"

namespace lumidot {
namespace {

class DesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFontSubstitutions();
    ASSERT_TRUE(Dir.isValid());
    Session.KeepsUndo = true;
  }

  // The project file as a save would write it.
  QByteArray Saved() const {
    return EncodeProject(Session.Words, Session.Parameters, QStringLiteral("p"), Session.Flow);
  }

  TMemoryView Vg;
  TNullProgress Quiet;
  TDocumentSession Session{Vg, Quiet};
  QTemporaryDir Dir;
};

// Whether every lamp of the document lies wholly inside its stroke: inside
// the main outline and outside every hole, a radius clear of every edge.
bool EveryLampWhole(const TDocument& Words, double Diameter) {
  const double Radius = Diameter / 2;
  for (const auto& Word : Words)
    for (const auto& Stroke : Word->FStrokes)
      for (const auto& Lamp : Stroke->FLamps) {
        const TFloatPoint C{Lamp->FX + Radius, Lamp->FY + Radius};
        // By the edges' own count, which no vertex level with the centre
        // misleads.
        bool Inside = TEdgeGrid(Stroke->FMainOutline.FPoints).Inside(C);
        for (const auto& Hole : Stroke->FHoles)
          Inside = Inside && !TEdgeGrid(Hole->FPoints).Inside(C);
        if (!Inside) {
          ADD_FAILURE() << "centre outside " << C.X << "," << C.Y;
          return false;
        }
        const auto Clear = [&](const TPolygon& Outline) {
          const auto& P = Outline.FPoints;
          for (std::size_t I = 0; I + 1 < P.size(); ++I)
            if (SegmentDistance(C, P[I], P[I + 1]) < Radius - 1e-6) {
              ADD_FAILURE() << "cut " << C.X << "," << C.Y << " by "
                            << Radius - SegmentDistance(C, P[I], P[I + 1]);
              return false;
            }
          return true;
        };
        if (!Clear(Stroke->FMainOutline))
          return false;
        for (const auto& Hole : Stroke->FHoles)
          if (!Clear(*Hole))
            return false;
      }
  return true;
}

struct TSignCase {
  const char* Name;
  const char* Font;
  const char* Text;
  double Box, Diameter, Gap;
  bool Vertical;
  bool Artwork;
};

class RelayoutCases : public DesignTest, public ::testing::WithParamInterface<TSignCase> {};

// A ring drawn as an SVG, for the artwork case.
constexpr char kRing[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
    "<path fill-rule='evenodd' d='M5,50 A45,45 0 1,0 95,50 A45,45 0 1,0 5,50 Z "
    "M25,50 A25,25 0 1,0 75,50 A25,25 0 1,0 25,50 Z'/></svg>";

TEST_P(RelayoutCases, RelayoutGivesWhatNewGaveAndNeverFattens) {
  const TSignCase& Case = GetParam();
  TNewTextParams P = testing::SmallTextParams(QString::fromUtf8(Case.Text));
  P.Font.SetName(QString::fromUtf8(Case.Font));
  P.WordWidth = P.WordHeight = Case.Box;
  P.Diameter = Case.Diameter;
  P.IntervalH = P.IntervalV = Case.Gap;
  if (Case.Vertical)
    P.Flow.Direction = TTextDirection::Vertical;
  Session.NewText(P);
  if (Case.Artwork) {
    QFile Svg(Dir.filePath(QStringLiteral("ring.svg")));
    ASSERT_TRUE(Svg.open(QIODevice::WriteOnly));
    Svg.write(kRing);
    Svg.close();
    Session.ImportArtwork(Svg.fileName(), TArtworkFit::Height, Case.Box);
  }
  const QByteArray Laid = Saved();
  const std::int64_t Lamps = Session.LampCount();
  ASSERT_GT(Lamps, 0);

  // From the design every time: what New gave, byte for byte, however often.
  for (int Round = 1; Round <= 3; ++Round) {
    Session.RelayoutAll();
    SCOPED_TRACE(Round);
    EXPECT_EQ(Session.LampCount(), Lamps);
    EXPECT_EQ(Saved(), Laid);
  }
  EXPECT_TRUE(EveryLampWhole(Session.Words, Case.Diameter));

  // Another lamp size, then back: the first layout again.
  Session.RelayoutAll(TLampSize{Case.Diameter / 2, Case.Gap / 2, Case.Gap / 2});
  EXPECT_NE(Session.LampCount(), Lamps);
  EXPECT_EQ(Session.Parameters.FRealDiameter, Case.Diameter / 2);
  EXPECT_TRUE(EveryLampWhole(Session.Words, Case.Diameter / 2));
  Session.RelayoutAll(TLampSize{Case.Diameter, Case.Gap, Case.Gap});
  EXPECT_EQ(Saved(), Laid);
  // Each relayout is one step.
  Session.Undo();
  Session.Undo();
  EXPECT_EQ(Saved(), Laid);
}

INSTANTIATE_TEST_SUITE_P(
    Signs, RelayoutCases,
    ::testing::Values(TSignCase{"SongFirstUse", "宋体", "欢迎", 600, 26, 12, false, false},
                      TSignCase{"HeiSmall", "黑体", "光临", 300, 5, 5, false, false},
                      TSignCase{"KaiSmall", "楷体", "本店", 300, 5, 5, false, false},
                      TSignCase{"Vertical", "宋体", "欢迎\n光临", 200, 8, 4, true, false},
                      TSignCase{"Artwork", "宋体", "口", 300, 8, 4, false, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// An edit, then relayouts: the second relayout changes nothing, and no lamp
// is cut.
struct TEditCase {
  const char* Name;
  std::function<void(TDocumentSession&)> Edit;
};

class EditThenRelayout : public DesignTest, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(EditThenRelayout, SecondRelayoutChangesNothing) {
  Session.NewText(testing::SmallTextParams(QStringLiteral("回口")));
  GetParam().Edit(Session);
  EXPECT_TRUE(EveryLampWhole(Session.Words, Session.Parameters.FRealDiameter));
  Session.RelayoutAll();
  const QByteArray Once = Saved();
  const std::int64_t Lamps = Session.LampCount();
  Session.RelayoutAll();
  EXPECT_EQ(Saved(), Once);
  EXPECT_EQ(Session.LampCount(), Lamps);
  EXPECT_TRUE(EveryLampWhole(Session.Words, Session.Parameters.FRealDiameter));
}

TStroke& FirstStroke(TDocumentSession& S) {
  return *S.Words.Items(0)->GetStroke(0);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditThenRelayout,
    ::testing::Values(
        TEditCase{"Enlarge",
                  [](TDocumentSession& S) {
                    S.PopupUnit = S.Drawing().UnitOf(FirstStroke(S).FMainOutline);
                    S.EnlargeOutline();
                  }},
        TEditCase{"Shrink",
                  [](TDocumentSession& S) {
                    S.PopupUnit = S.Drawing().UnitOf(FirstStroke(S).FMainOutline);
                    S.ShrinkOutline();
                  }},
        TEditCase{"VertexDrag",
                  [](TDocumentSession& S) {
                    const IUnitPtr Outline = S.Drawing().UnitOf(FirstStroke(S).FMainOutline);
                    S.BeginUnitsEdit({Outline});
                    Outline->SetProperty("Points[1].x", Outline->GetProperty("Points[1].x") + 9);
                    S.EndUnitsEdit(QStringLiteral("移动顶点"));
                  }},
        TEditCase{"StrokeMoved",
                  [](TDocumentSession& S) {
                    std::vector<IUnitPtr> Units;
                    S.Drawing().ForEachUnit(*S.Words.Items(0),
                                            [&](const IUnitPtr& U) { Units.push_back(U); });
                    S.BeginUnitsEdit(Units);
                    for (const IUnitPtr& Unit : Units)
                      Unit->SetTop(Unit->Top() + 12);
                    S.EndUnitsEdit(QStringLiteral("移动"));
                  }},
        TEditCase{"HoleDeleted",
                  [](TDocumentSession& S) {
                    TStroke& Ring = FirstStroke(S);
                    ASSERT_GT(Ring.FHoles.Count(), 0);
                    testing::SelectOnly(S, {S.Drawing().UnitOf(*Ring.FHoles.Items(0))});
                    const int Designed = static_cast<int>(Ring.Design().Holes.size());
                    S.DeleteSelection();
                    EXPECT_EQ(static_cast<int>(Ring.Design().Holes.size()), Designed - 1);
                  }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(DesignTest, MovedStrokeKeepsItsShapeAndItsDesignMovesAlong) {
  Session.NewText(testing::SmallTextParams(QStringLiteral("口")));
  TStroke& S = FirstStroke(Session);
  const TStrokeDesign Before = S.Design();
  const std::vector<TFloatPoint> Cut = S.FMainOutline.FPoints;
  std::vector<IUnitPtr> Units;
  Session.Drawing().ForEachUnit(*Session.Words.Items(0),
                                [&](const IUnitPtr& U) { Units.push_back(U); });
  Session.BeginUnitsEdit(Units);
  for (const IUnitPtr& Unit : Units)
    Unit->SetLeft(Unit->Left() + 24);
  Session.EndUnitsEdit(QStringLiteral("移动"));
  ASSERT_EQ(S.Design().Main.size(), Before.Main.size());
  for (std::size_t I = 0; I < Before.Main.size(); ++I)
    EXPECT_NEAR(S.Design().Main[I].X, Before.Main[I].X + 24, 1e-9);
  for (std::size_t I = 0; I < Cut.size(); ++I)
    EXPECT_NEAR(S.FMainOutline.FPoints[I].X, Cut[I].X + 24, 1e-9);
  Session.Undo();
  EXPECT_EQ(FirstStroke(Session).Design(), Before);
}

TEST_F(DesignTest, PenLampAtTheEdgeIsClearedAndUndoTakesBothBack) {
  Session.NewText(testing::SmallTextParams(QStringLiteral("口")));
  const QByteArray Laid = Saved();
  TStroke& S = FirstStroke(Session);
  const std::int64_t Lamps = Session.LampCount();
  // A lamp on the left edge of the design, inside it by a little.
  TPolygon Design;
  Design.FPoints = S.Design().Main;
  const TBoundBox Bounds = Design.GetBounds();
  const double D = Session.Parameters.FRealDiameter;
  const double Y = (Bounds.MinY + Bounds.MaxY) / 2;
  // Find the left edge of the design at height Y.
  double EdgeX = Bounds.MinX;
  while (EdgeX < Bounds.MaxX && !Design.IsPointInside(EdgeX, Y))
    EdgeX += 0.25;
  const IUnitPtr Pen = Session.Sheet().AddUnit(kCircleKind, EdgeX - D / 2 + 1, Y - D / 2, D, D);
  const TDocumentSession::TPenLamp Taken = Session.AddPenLamp(Pen);
  if (Taken == TDocumentSession::TPenLamp::OnALamp)
    GTEST_SKIP() << "the lattice already holds a lamp there";
  ASSERT_EQ(Taken, TDocumentSession::TPenLamp::Taken);
  EXPECT_EQ(Session.LampCount(), Lamps + 1);
  EXPECT_TRUE(EveryLampWhole(Session.Words, D));
  Session.Undo();
  EXPECT_EQ(Saved(), Laid);
}

// A reader that knows only the original sections of the file: inside a
// stroke it acts on exactly "Begin BHM", "Begin BHSub", "Begin BHC" and
// "End BH"; at the top level on "Begin Word", "Begin Hole", "End Words" and
// a "Name" key. It collects the point blocks and lamps it reads.
QStringList OriginalReading(const QStringList& Lines) {
  QStringList Read;
  int I = 0;
  const auto PointBlock = [&] {
    while (Lines[I] != QLatin1String("Begin PolygonPts"))
      ++I;
    ++I;
    const int Count = Lines[I].mid(Lines[I].indexOf('=') + 1).trimmed().toInt();
    ++I;
    for (int K = 0; K < Count; ++K, ++I)
      Read.append(Lines[I]);
  };
  while (Lines[I] != QLatin1String("End Words")) {
    if (Lines[I] == QLatin1String("Begin Hole")) {
      for (int K = 0; K < 15; ++K)
        Read.append(Lines[++I]);
    } else if (Lines[I] == QLatin1String("Begin Word")) {
      for (int K = 0; K < 5; ++K)
        Read.append(Lines[++I]);
      while (Lines[++I] != QLatin1String("End BHS")) {
        if (Lines[I] != QLatin1String("Begin BH"))
          continue;
        while (Lines[++I] != QLatin1String("End BH")) {
          if (Lines[I] == QLatin1String("Begin BHM")) {
            PointBlock();
          } else if (Lines[I] == QLatin1String("Begin BHSub")) {
            while (Lines[++I] != QLatin1String("End Polygons"))
              if (Lines[I] == QLatin1String("Begin Polygon"))
                PointBlock();
          } else if (Lines[I] == QLatin1String("Begin BHC")) {
            while (Lines[++I] != QLatin1String("Begin Circle")) {
            }
            while (Lines[++I] != QLatin1String("End  Circle"))
              Read.append(Lines[I]);
          }
        }
      }
    }
    ++I;
  }
  return Read;
}

QStringList SavedLines(const TDocument& Words, const TLayoutParameters& Parameters,
                       const TTextFlow& Flow) {
  QStringList Lines;
  SaveToStrings(Words, Parameters, QStringLiteral("p"), Lines, Flow);
  return Lines;
}

TEST_F(DesignTest, FileKeepsDesignAndFlowInBlocksTheOriginalReaderPassesOver) {
  TNewTextParams P = testing::SmallTextParams(QStringLiteral("欢迎\n光临"));
  P.Flow = {TTextDirection::Vertical, -20, 5};
  Session.NewText(P);
  const QStringList With = SavedLines(Session.Words, Session.Parameters, Session.Flow);
  EXPECT_TRUE(With.contains(QStringLiteral("Begin Flow")));
  EXPECT_TRUE(With.contains(QStringLiteral("Begin Design")));

  // Without the blocks: the same document with no designs, horizontal.
  QString Name;
  TDocument Plain;
  TLayoutParameters Read;
  const QByteArray Bytes = EncodeProject(Session.Words, Session.Parameters, "p", Session.Flow);
  const TTextLines Text(Bytes, QStringLiteral("p.lmd"));
  TTextFlow Flow;
  LoadFromStrings(Plain, Read, TLineReader(Text), Name, &Flow);
  EXPECT_EQ(Flow, Session.Flow);
  ASSERT_EQ(Plain.Count(), Session.Words.Count());
  EXPECT_EQ(Plain.Items(0)->GetStroke(0)->Design(), Session.Words.Items(0)->GetStroke(0)->Design());
  // Save -> open -> save: the same bytes.
  EXPECT_EQ(EncodeProject(Plain, Read, "p", Flow), Bytes);

  for (const auto& Word : Plain)
    for (const auto& Stroke : Word->FStrokes)
      Stroke->FDesign.reset();
  const QStringList Without = SavedLines(Plain, Read, TTextFlow{});
  EXPECT_FALSE(Without.contains(QStringLiteral("Begin Flow")));
  EXPECT_FALSE(Without.contains(QStringLiteral("Begin Design")));
  EXPECT_EQ(OriginalReading(With), OriginalReading(Without));
}

TEST_F(DesignTest, OldFileOpensWithItsOutlinesAsDesignAndSavesUnchanged) {
  Session.NewText(testing::SmallTextParams(QStringLiteral("口")));
  for (const auto& Word : Session.Words)
    for (const auto& Stroke : Word->FStrokes)
      Stroke->FDesign.reset();
  Session.Flow = TTextFlow{};
  const QByteArray Old = Saved();
  ASSERT_FALSE(Old.contains("Begin Design"));
  QFile File(Dir.filePath(QStringLiteral("old.lmd")));
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Old);
  File.close();

  TMemoryView OtherVg;
  TDocumentSession Other(OtherVg, Quiet);
  Other.OpenProject(File.fileName());
  EXPECT_EQ(Other.Flow, TTextFlow{});
  EXPECT_EQ(EncodeProject(Other.Words, Other.Parameters, "p", Other.Flow), Old);
  // The first relayout starts from the outlines as they stood; the next
  // ones change nothing.
  Other.RelayoutAll();
  const QByteArray Once = EncodeProject(Other.Words, Other.Parameters, "p", Other.Flow);
  Other.RelayoutAll();
  EXPECT_EQ(EncodeProject(Other.Words, Other.Parameters, "p", Other.Flow), Once);
}

TEST_F(DesignTest, AddTextAfterOpenContinuesTheFileFlow) {
  TNewTextParams P = testing::SmallTextParams(QStringLiteral("欢迎光临\n本店"));
  P.Flow = {TTextDirection::Vertical, -100, 0};
  Session.NewText(P);
  const QStringList Written = Session.SaveProject(Dir.filePath(QStringLiteral("v.lmd")));
  ASSERT_EQ(Written.size(), 2);

  TMemoryView OtherVg;
  TDocumentSession Other(OtherVg, Quiet);
  Other.OpenProject(Written[1]);
  EXPECT_EQ(Other.Flow, P.Flow);
  Other.AddText(QStringLiteral("喜"));
  ASSERT_EQ(Other.Words.Count(), 7);
  // 喜 goes below 店, the last character, in the second column.
  const TRealBound& Last = Other.Words.Items(5)->FRealBound;
  const TRealBound& Added = Other.Words.Items(6)->FRealBound;
  EXPECT_DOUBLE_EQ(Added.Left, Last.Left);
  EXPECT_DOUBLE_EQ(Added.Top, Last.Top + Last.Height - 100);
  // No lamp of it within a pitch of another character's lamp.
  const double Pitch = Other.Parameters.FRealWidth;
  for (const auto& Stroke : Other.Words.Items(6)->FStrokes)
    for (const auto& Lamp : Stroke->FLamps)
      for (int W = 0; W < 6; ++W)
        for (const auto& OtherStroke : Other.Words.Items(W)->FStrokes)
          for (const auto& OtherLamp : OtherStroke->FLamps)
            EXPECT_GE(std::hypot(Lamp->FX - OtherLamp->FX, Lamp->FY - OtherLamp->FY), Pitch - 1e-6);
}

// A lamp dragged in the drawing lands on the lattice, in a free cell of
// the stroke it is dropped in; lamps dragged together move by whole steps;
// a drop on a lamp, snapped or free, takes the drag back.
TEST_F(DesignTest, DraggedLampsSnapToTheLatticeAndNeverOntoALamp) {
  Session.NewText(testing::SmallTextParams(QStringLiteral("口")));
  TStroke& S = FirstStroke(Session);
  ASSERT_GE(S.LampCount(), 3);
  const TLattice Lattice = TLattice::Of(Session.Parameters);
  const auto OnLattice = [&](const IUnitPtr& Unit) {
    const TFloatPoint Corner = Lattice.Corner(Lattice.CellOfLamp({Unit->Left(), Unit->Top()}));
    return std::fabs(Corner.X - Unit->Left()) < 1e-9 && std::fabs(Corner.Y - Unit->Top()) < 1e-9;
  };
  const auto NoLampOnALamp = [&] {
    std::vector<TFloatPoint> Centres;
    for (const auto& Stroke : Session.Words.Items(0)->FStrokes)
      for (const auto& Lamp : Stroke->FLamps)
        Centres.push_back(Lamp->Centre(Session.Parameters.FRealDiameter));
    for (std::size_t A = 0; A < Centres.size(); ++A)
      for (std::size_t B = A + 1; B < Centres.size(); ++B)
        if (std::hypot(Centres[A].X - Centres[B].X, Centres[A].Y - Centres[B].Y) <
            Session.Parameters.FRealDiameter - 1e-6)
          return false;
    return true;
  };

  // One lamp, dropped a little off the lattice: a free cell of its stroke.
  const IUnitPtr One = Session.Drawing().UnitOf(*S.FLamps.Items(0));
  Session.BeginUnitsEdit({One});
  One->SetLeft(One->Left() + 3.3);
  One->SetTop(One->Top() - 2.1);
  EXPECT_EQ(Session.EndUnitsEdit(QStringLiteral("移动"), false),
            TDocumentSession::TUnitsEdit::Kept);
  EXPECT_TRUE(OnLattice(One));
  EXPECT_TRUE(NoLampOnALamp());

  // Two lamps together: whole steps, both on the lattice.
  const IUnitPtr A = Session.Drawing().UnitOf(*S.FLamps.Items(1));
  const IUnitPtr B = Session.Drawing().UnitOf(*S.FLamps.Items(2));
  const double Apart = B->Left() - A->Left();
  Session.BeginUnitsEdit({A, B});
  for (const IUnitPtr& Unit : {A, B})
    Unit->SetTop(Unit->Top() + 0.4);
  Session.EndUnitsEdit(QStringLiteral("移动"), false);
  EXPECT_TRUE(OnLattice(A));
  EXPECT_TRUE(OnLattice(B));
  EXPECT_DOUBLE_EQ(B->Left() - A->Left(), Apart);

  // Dropped on another lamp, free or snapped: nothing changes.
  const QByteArray Before = Saved();
  for (const bool Free : {true, false}) {
    const IUnitPtr Moved = Session.Drawing().UnitOf(*S.FLamps.Items(0));
    const IUnitPtr Target = Session.Drawing().UnitOf(*S.FLamps.Items(1));
    Session.BeginUnitsEdit({Moved});
    Moved->SetLeft(Target->Left() + (Free ? 0.5 : 0));
    Moved->SetTop(Target->Top());
    const TDocumentSession::TUnitsEdit Result = Session.EndUnitsEdit(QStringLiteral("移动"), Free);
    if (!Free && Result == TDocumentSession::TUnitsEdit::Kept) {
      // Snapped to a free cell beside the lamp instead.
      EXPECT_TRUE(NoLampOnALamp());
      Session.Undo();
    } else {
      EXPECT_EQ(Result, TDocumentSession::TUnitsEdit::OnALamp);
    }
    EXPECT_EQ(Saved(), Before);
  }
}

}  // namespace
}  // namespace lumidot

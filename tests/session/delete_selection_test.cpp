// Delete selection and Delete text find the characters that drew the
// selected units through the owner tags on the units: whatever the tags say
// (fresh, missing, stale, naming the wrong character) the result is the one
// a search of the whole document gives, and deleting one lamp looks at its
// own character only.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "document/layout_parameters.h"
#include "drawing/memory_view.h"
#include "layout/lattice_grid.h"
#include "layout/manual_edit.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"
#include "session_test_support.h"

namespace lumidot {
namespace {

// The real control seen through a sheet that counts how often a unit is
// looked up by name: every check whether a unit is still drawn is one.
class TCountingControl final : public IDrawingView, public ISheet {
 public:
  explicit TCountingControl(TMemoryView& Real) : FReal(Real), FSheet(Real.ActiveSheet()) {
    FReal.OnAddUnit = [this](const IUnitPtr& Unit) {
      if (OnAddUnit)
        OnAddUnit(Unit);
    };
  }

  int Lookups = 0;

  // IDrawingView
  ISheet& ActiveSheet() override { return *this; }
  int Zoom() const override { return FReal.Zoom(); }
  void SetZoom(int Percent) override { FReal.SetZoom(Percent); }
  void ScrollTo(double X, double Y) override { FReal.ScrollTo(X, Y); }
  int ViewWidth() const override { return FReal.ViewWidth(); }
  int ViewHeight() const override { return FReal.ViewHeight(); }
  void BeginDrawUnit(const std::string& Kind, int Flags) override {
    FReal.BeginDrawUnit(Kind, Flags);
  }
  void CancelTool() override { FReal.CancelTool(); }
  void InitView(int Mode) override { FReal.InitView(Mode); }
  void Execute(const std::string& Command) override { FReal.Execute(Command); }
  bool ShowRuler() const override { return FReal.ShowRuler(); }
  void SetShowRuler(bool Value) override { FReal.SetShowRuler(Value); }

  // ISheet
  IUnitPtr AddUnit(const std::string& Kind, double Left, double Top, double Width,
                   double Height) override {
    return FSheet.AddUnit(Kind, Left, Top, Width, Height);
  }
  void DeleteUnit(const IUnitPtr& Unit) override { FSheet.DeleteUnit(Unit); }
  void DeleteUnits(std::span<const IUnitPtr> Units) override { FSheet.DeleteUnits(Units); }
  void SelectAll() override { FSheet.SelectAll(); }
  void DeleteSelected() override { FSheet.DeleteSelected(); }
  IGroup& Selection() override { return FSheet.Selection(); }
  IUnitPtr FindUnit(const std::string& Name) const override {
    ++const_cast<TCountingControl*>(this)->Lookups;
    return FSheet.FindUnit(Name);
  }
  IUnitPtr UnitAt(int Index) const override { return FSheet.UnitAt(Index); }
  void RestoreUnits(const std::vector<IUnitPtr>& Units) override { FSheet.RestoreUnits(Units); }
  TFloatPoint ClientToSheet(const TFloatPoint& Client) const override {
    return FSheet.ClientToSheet(Client);
  }
  void ForEachUnit(const std::function<void(const IUnit&)>& Visit) const override {
    FSheet.ForEachUnit(Visit);
  }

 private:
  TMemoryView& FReal;
  ISheet& FSheet;
};

class DeleteSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFontSubstitutions();
    ASSERT_TRUE(Dir.isValid());
    Session.KeepsUndo = true;
  }

  void New(const QString& Text) { Session.NewText(testing::SmallTextParams(Text)); }
  TStroke& Stroke(int Character, int Index) { return testing::StrokeOf(Session, Character, Index); }
  void Select(const std::vector<IUnitPtr>& Units) { testing::SelectOnly(Session, Units); }
  // The saved project and the units on the sheet by name.
  std::string Saved() {
    const QStringList Written = Session.SaveProject(Dir.filePath(QStringLiteral("p.lmd")));
    EXPECT_EQ(Written.size(), 2);
    QFile File(Written.value(1));
    EXPECT_TRUE(File.open(QIODevice::ReadOnly));
    QByteArray Result = File.readAll();
    QStringList Units;
    // The grid follows the document on its own, outside the steps.
    for (const IUnitPtr& Unit : Vg.Sheet().Units())
      if (Unit->OwnerTag() != kGridOwnerTag)
        Units << QString::fromStdString(Unit->Name());
    Units.sort();
    return (Result + Units.join(QLatin1Char(' ')).toUtf8()).toStdString();
  }

  QTemporaryDir Dir;
  TMemoryView Vg;
  TCountingControl Counting{Vg};
  TNullProgress Progress;
  TDocumentSession Session{Counting, Progress};
};

// What a tag says about the selected lamp of character 0 and main outline
// of character 1.
struct TTagCase {
  const char* Name;
  std::function<void(TDocumentSession&, const IUnitPtr& Lamp, const IUnitPtr& Outline)> Tag;
};

const TTagCase kTagCases[] = {
    {"as the commands left them", [](TDocumentSession&, const IUnitPtr&, const IUnitPtr&) {}},
    {"none",
     [](TDocumentSession&, const IUnitPtr& Lamp, const IUnitPtr& Outline) {
       Lamp->SetOwnerTag(0);
       Outline->SetOwnerTag(0);
     }},
    {"a character that is gone",
     [](TDocumentSession&, const IUnitPtr& Lamp, const IUnitPtr& Outline) {
       const std::uint64_t Gone = TCharacter().Id();
       Lamp->SetOwnerTag(Gone);
       Outline->SetOwnerTag(Gone);
     }},
    {"the other selected character",
     [](TDocumentSession& S, const IUnitPtr& Lamp, const IUnitPtr& Outline) {
       Lamp->SetOwnerTag(S.Words.Items(1)->Id());
       Outline->SetOwnerTag(S.Words.Items(0)->Id());
     }},
    {"a character nothing selected belongs to",
     [](TDocumentSession& S, const IUnitPtr& Lamp, const IUnitPtr& Outline) {
       Lamp->SetOwnerTag(S.Words.Items(2)->Id());
       Outline->SetOwnerTag(S.Words.Items(2)->Id());
     }},
};

TEST_F(DeleteSelectionTest, AnyTagsGiveTheResultOfSearchingTheWholeDocument) {
  for (const TTagCase& Case : kTagCases) {
    for (const bool DeleteText : {false, true}) {
      SCOPED_TRACE(std::string(Case.Name) + (DeleteText ? ", delete text" : ", delete selection"));
      New(QStringLiteral("您好口"));
      const IUnitPtr Lamp = Session.Drawing().UnitOf(*Stroke(0, 0).FLamps.Items(0));
      const IUnitPtr Outline = Session.Drawing().UnitOf(Stroke(1, 0).FMainOutline);
      const IUnitPtr Stray = Session.Sheet().AddUnit(kCircleKind, 5000, 5000, 8, 8);
      const std::vector<IUnitPtr> Selected{Lamp, Outline, Stray};
      Case.Tag(Session, Lamp, Outline);
      Select(Selected);

      const TChangeScope Scope = Session.SelectionScope();
      EXPECT_EQ(Scope.Characters, (std::vector<int>{0, 1}));
      EXPECT_EQ(Scope.Units, std::vector<IUnitPtr>{Stray});
      // A search mends the tags it passes: spoilt again for the command.
      Case.Tag(Session, Lamp, Outline);

      const std::string Before = Saved();
      const int Strokes = Session.Words.Items(1)->FStrokes.Count();
      if (DeleteText)
        Session.DeleteText(2);
      else
        Session.DeleteSelection();
      const std::string After = Saved();
      EXPECT_EQ(Session.Words.Items(1)->FStrokes.Count(), Strokes - 1);
      for (int Round = 0; Round < 2; ++Round) {
        Session.Undo();
        EXPECT_EQ(Saved(), Before);
        Session.Redo();
        EXPECT_EQ(Saved(), After);
      }

      // The same change by a search of the whole document.
      Session.Undo();
      Select(Selected);
      if (DeleteText)
        Session.Drawing().Select(*Session.Words.Items(2));
      Session.Sheet().DeleteSelected();
      if (DeleteText)
        Session.Words.Delete(2);
      ForgetErasedUnits(Session.Words, Session.Drawing(), Session.Parameters);
      EXPECT_EQ(Saved(), After);
    }
  }
}

TEST_F(DeleteSelectionTest, DeletingOneLampLooksAtItsCharacterOnly) {
  // The same first character alone and before four more: deleting one of
  // its lamps, undoing and redoing that look up as many units either way.
  std::vector<int> Counts;
  for (const QString& Text : {QStringLiteral("您"), QStringLiteral("您好口您好")}) {
    SCOPED_TRACE(Text.toStdString());
    New(Text);
    const std::int64_t Lamps = Session.Words.LampCount();
    // A tag only a search of the other characters would mend.
    if (Session.Words.Count() > 1)
      Session.Drawing().UnitOf(Stroke(1, 0).FMainOutline)->SetOwnerTag(0);
    Select({Session.Drawing().UnitOf(*Stroke(0, 0).FLamps.Items(0))});
    Counting.Lookups = 0;
    Session.DeleteSelection();
    Counts.push_back(Counting.Lookups);
    EXPECT_EQ(Session.Words.LampCount(), Lamps - 1);
    Counting.Lookups = 0;
    Session.Undo();
    Session.Redo();
    Counts.push_back(Counting.Lookups);
    if (Session.Words.Count() > 1) {
      EXPECT_EQ(Session.Drawing().UnitOf(Stroke(1, 0).FMainOutline)->OwnerTag(), 0u);
    }
  }
  ASSERT_EQ(Counts.size(), 4u);
  EXPECT_GT(Counts[0], 0);
  EXPECT_EQ(Counts[2], Counts[0]);
  EXPECT_EQ(Counts[3], Counts[1]);
}

}  // namespace
}  // namespace lumidot

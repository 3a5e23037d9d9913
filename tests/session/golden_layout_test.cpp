// Golden layouts: a few characters in two installed fonts, laid out by New
// with fixed parameters and saved, must give the stored project file byte
// for byte. A change of the lattice, the push-out, the glyph extraction or
// the file writer shows here as a difference in a file a sign maker keeps.
// When a change is meant, the test leaves the new file in its temporary
// folder and names it, to be checked and copied over the stored one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "document/new_text_parameters.h"
#include "drawing/memory_view.h"
#include "files/files_fixture.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"

namespace lumidot {
namespace {

struct TGoldenCase {
  const char* Name;  // the stored file is tests/data/golden/NAME.lmd
  const char* Text;
  const char* Font;
  bool Bold;
  double Width, Height, Diameter, GapH, GapV;
  bool UseMargin;
};

// 宋体 and 黑体 come from the font packages the project installs; a Latin
// letter with a descender and a character with holes in each.
constexpr TGoldenCase kCases[] = {
    {"song_bold", "永A口", "宋体", true, 300, 300, 10, 5, 5, false},
    {"hei_margin", "字g回", "黑体", false, 400, 300, 12, 6, 4, true},
};

TEST(GoldenLayout, NewTextSavesTheStoredProjectByteForByte) {
  InstallFontSubstitutions();
  QTemporaryDir Dir;
  ASSERT_TRUE(Dir.isValid());
  for (const TGoldenCase& Case : kCases) {
    SCOPED_TRACE(Case.Name);
    TMemoryView Control;
    TNullProgress Progress;
    TDocumentSession Session(Control, Progress);
    TNewTextParams Params;
    Params.Text = QString::fromUtf8(Case.Text);
    Params.Font.SetName(QString::fromUtf8(Case.Font));
    Params.Font.SetBold(Case.Bold);
    Params.WordWidth = Case.Width;
    Params.WordHeight = Case.Height;
    Params.Diameter = Case.Diameter;
    Params.IntervalH = Case.GapH;
    Params.IntervalV = Case.GapV;
    Params.UseMargin = Case.UseMargin;
    // Every character in a full box, as the stored layouts were made.
    Params.Flow.Proportional = false;
    Session.NewText(Params);
    ASSERT_TRUE(Session.SkippedCharacters.isEmpty()) << "a font is missing";
    ASSERT_GT(Session.LampCount(), 0);

    const QString Saved = Dir.filePath(QString::fromUtf8(Case.Name) + QStringLiteral(".lmd"));
    Session.SaveProject(Saved);
    const QByteArray Made = testing::ReadBytes(Saved);
    const QByteArray Stored = testing::ReadBytes(QStringLiteral(LUMIDOT_TEST_DATA "/golden/") +
                                                 QString::fromUtf8(Case.Name) + ".lmd");
    EXPECT_FALSE(Stored.isEmpty()) << "no stored file; the new one is " << Saved.toStdString();
    EXPECT_TRUE(Made == Stored) << "differs from the stored file; the new one is "
                                << Saved.toStdString();
  }
  // Keep the new files for a look when something differed.
  Dir.setAutoRemove(!::testing::Test::HasFailure());
}

}  // namespace
}  // namespace lumidot

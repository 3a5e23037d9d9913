// What the document session refuses before it changes anything: line breaks
// that would break the line-based project file, and work that would pass
// the document's memory budget.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include "document/budget.h"
#include "document/layout_parameters.h"
#include "document/limits.h"
#include "drawing/memory_view.h"
#include "files/codepage.h"
#include "files/files_fixture.h"
#include "files/project_file.h"
#include "files/safe_file.h"
#include "files/text_file.h"
#include "outline/glyph_outlines.h"
#include "session/document_session.h"

namespace lumidot {
namespace {

using testing::AddStroke;
using testing::AddWord;
using testing::ReadBytes;

// Count squares of Side mm side by side, no lamps, on a lattice of Pitch.
QByteArray Squares(int Count, double Side, double Pitch) {
  TDocument Words;
  for (int i = 0; i < Count; ++i) {
    const double Left = 20 + i * (Side + 11);
    TCharacter& Word = AddWord(Words, QStringLiteral("口"), Left);
    AddStroke(Word, {{Left, 0}, {Left + Side, 0}, {Left + Side, Side}, {Left, Side}, {Left, 0}}, {},
              {});
  }
  TLayoutParameters Hole = testing::DefaultHole();
  Hole.FRealWidth = Pitch;
  Hole.FRealHeight = Pitch;
  Hole.FRealDiameter = Pitch / 2;
  QStringList Lines;
  SaveToStrings(Words, Hole, QStringLiteral("squares"), Lines);
  return EncodeLines(Lines);
}

class SessionLimits : public ::testing::Test {
 protected:
  void SetUp() override { InstallFontSubstitutions(); }

  static TNewTextParams Params(const QString& Text) {
    TNewTextParams Params;
    Params.Text = Text;
    Params.Font.SetName(QStringLiteral("宋体"));
    Params.Font.SetBold(true);
    return Params;
  }
  static QString ErrorOf(const std::function<void()>& Run) {
    try {
      Run();
    } catch (const std::runtime_error& Error) {
      return QString::fromUtf8(Error.what());
    }
    return QStringLiteral("(no error)");
  }

  TMemoryView Control;
  TNullProgress Progress;
  TDocumentSession Session{Control, Progress};
  QTemporaryDir Dir;
};

TEST_F(SessionLimits, LineBreaksSeparateLinesAreRefusedInFontsAndReplacedInTheName) {
  // Every line break starts a new line; no character holds one.
  for (const char16_t Break : {u'\n', u'\v', u'\f', u'\r', u'\x85', u'\u2028', u'\u2029'}) {
    SCOPED_TRACE(static_cast<int>(Break));
    const QString Text = QStringLiteral("a") + QChar(Break) + QStringLiteral("b");
    Session.NewText(Params(Text));
    Session.AddText(Text);
    ASSERT_EQ(Session.Words.Count(), 4);
    for (const auto& Word : Session.Words)
      EXPECT_FALSE(HasLineBreak(Word->FText));
    EXPECT_GT(Session.Words.Items(1)->FRealBound.Top, Session.Words.Items(0)->FRealBound.Top);
  }
  Session.NewText(Params(QStringLiteral("您")));
  const std::int64_t Lamps = Session.LampCount();
  const int Units = Control.Sheet().UnitCount();
  for (const char16_t Break : {u'\n', u'\v', u'\f', u'\r', u'\x85', u'\u2028', u'\u2029'}) {
    SCOPED_TRACE(static_cast<int>(Break));
    TNewTextParams Font = Params(QStringLiteral("a"));
    Font.Font.SetName(QStringLiteral("宋体") + QChar(Break) + QStringLiteral("End Words"));
    EXPECT_EQ(ErrorOf([&] { Session.NewText(Font); }), kLineBreakInFont);
  }
  // Refused before anything changed.
  EXPECT_EQ(Session.Words.Count(), 1);
  EXPECT_EQ(Session.LampCount(), Lamps);
  EXPECT_EQ(Control.Sheet().UnitCount(), Units);

  // A file name with a line break: its Name= line gets "_", and the file
  // opens back whole.
  const QStringList Written = Session.SaveProject(Dir.filePath("x\nEnd Words.lmd"));
  ASSERT_EQ(Written.size(), 2);
  EXPECT_TRUE(ReadBytes(Written[1]).contains("\r\nName=x_End Words\r\n"));
  EXPECT_TRUE(ReadBytes(Written[0]).startsWith("(defun c:x_End_Words ()"));
  Session.OpenProject(Written[1]);
  EXPECT_EQ(Session.LampCount(), 2 * Lamps);

  // A file that carries one is refused, naming the line.
  QByteArray Bytes = ReadBytes(Written[1]);
  Bytes.replace("FWordStr=" + ToGb18030(QStringLiteral("您")),
                "FWordStr=a" + ToGb18030(QString(QChar(0x2028))) + "z");
  WriteFileAtomically(Dir.filePath("broken.lmd"), Bytes);
  const QString Message = ErrorOf([&] { Session.OpenProject(Dir.filePath("broken.lmd")); });
  EXPECT_TRUE(Message.contains(QStringLiteral("不含换行符"))) << Message.toStdString();
  // After the flow block's six lines.
  EXPECT_TRUE(Message.contains(QStringLiteral("第 27 行"))) << Message.toStdString();
  EXPECT_EQ(Session.LampCount(), 2 * Lamps);
}

TEST_F(SessionLimits, WorkPastTheDocumentBudgetIsRefusedBeforeItStarts) {
  // 40 squares of 489 mm on a 1 mm lattice would take about 9.5 million
  // lamps: the relayout is refused up front and nothing changes.
  WriteFileAtomically(Dir.filePath("squares.lmd"), Squares(40, 489, 1));
  Session.OpenProject(Dir.filePath("squares.lmd"));
  const int Units = Control.Sheet().UnitCount();
  QString Message = ErrorOf([&] { Session.RelayoutAll(); });
  EXPECT_TRUE(Message.startsWith(kTooLargeDocument)) << Message.toStdString();
  EXPECT_EQ(Control.Sheet().UnitCount(), Units);
  EXPECT_EQ(Session.LampCount(), 0);

  // Ten squares of 100 mm fit (nearly 100000 lamps).
  Session.Words.Clear();
  WriteFileAtomically(Dir.filePath("small.lmd"), Squares(10, 100, 1));
  Session.OpenProject(Dir.filePath("small.lmd"));
  Session.RelayoutAll();
  EXPECT_GT(Session.LampCount(), 85000);
  EXPECT_LE(DocumentItems(Session.Words), kMaxDocumentItems);

  // New text the same: sixty characters a metre high on a 1.5 mm lattice.
  TNewTextParams Big = Params(QString(60, QChar(0x6587)));  // 文
  Big.Diameter = 1;
  Big.IntervalH = 0.5;
  Big.IntervalV = 0.5;
  Message = ErrorOf([&] { Session.NewText(Big); });
  EXPECT_TRUE(Message.startsWith(kTooLargeDocument)) << Message.toStdString();
  EXPECT_EQ(Session.Words.Count(), 0);  // the refused characters are taken back
}

TEST_F(SessionLimits, TheReaderStopsAtTheBudgetNamingTheLine) {
  const TTextLines Text(Squares(3, 10, 38), QStringLiteral("three.lmd"));
  TDocument Words;
  TLayoutParameters Hole;
  QString Name;
  // Each square: its character (3), its stroke (2), five vertices and the
  // outline's unit.
  EXPECT_NO_THROW(LoadFromStrings(Words, Hole, TLineReader(Text, 33), Name));
  Words.Clear();
  const QString Message =
      ErrorOf([&] { LoadFromStrings(Words, Hole, TLineReader(Text, 32), Name); });
  EXPECT_TRUE(Message.startsWith(kTooLargeDocument)) << Message.toStdString();
  EXPECT_TRUE(Message.contains(QStringLiteral("three.lmd"))) << Message.toStdString();
  EXPECT_TRUE(Message.contains(QStringLiteral("33 项"))) << Message.toStdString();
}

}  // namespace
}  // namespace lumidot

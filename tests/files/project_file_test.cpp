// The project file: golden files read and written back byte for byte, the
// positional readers' leniency, and refusal of broken files with one clear
// error.
#include "files/project_file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "document/budget.h"
#include "document/limits.h"
#include "files/font_codec.h"
#include "files/script_export.h"
#include "files/text_file.h"
#include "files_fixture.h"

namespace lumidot {
namespace {

using testing::AddStroke;
using testing::AddWord;
using testing::DataPath;
using testing::DefaultHole;
using testing::ReadBytes;

// Takes the two steps of a save by hand: the project as lines, then the lines as encoded bytes.
// FilesBuiltACharacterAtATimeEqualTheirLines checks that EncodeProject gives the same bytes in one
// go. The name is a separate argument because it lives neither in the document nor in the layout.
QByteArray SaveBytes(const TDocument& Words, const TLayoutParameters& Hole, const QString& Name) {
  QStringList Lines;
  SaveToStrings(Words, Hole, Name, Lines);
  return EncodeLines(Lines);
}

// Reads bytes as if they came from a file called test.lmd, the name the refusal tests look for in
// the messages. Start supplies the layout values that stay in force when the bytes do not set
// them.
TProjectFile Parse(const QByteArray& Bytes, const TLayoutParameters& Start = DefaultHole()) {
  return ParseProjectFile(TTextLines(Bytes, QStringLiteral("test.lmd")), Start);
}

// NameLine keeps the whole line, so the five characters of "Name=" are cut off: "Name=招牌" gives
// "招牌". The prefix is not checked, and a line shorter than five characters gives an empty name.
QString ProjectName(const TProjectFile& File) {
  return File.NameLine.mid(5);
}

TEST(ProjectFileGolden, OpensAndSavesBackByteForByte) {
  const struct {
    const char* File;
    // Differs from File where the reader accepts a form the writer does not produce; the second
    // file then pins what such a project turns into when saved.
    const char* Saved;
  } Cases[] = {
      {"two_characters.lmd", "two_characters.lmd"},
      {"equals_sign.lmd", "equals_sign.lmd"},
      {"missing_laypttype.lmd", "missing_laypttype.saved.lmd"},
      {"coverline_true.lmd", "coverline_true.saved.lmd"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.File);
    const TProjectFile File = ReadProjectFile(DataPath(Case.File), DefaultHole());
    const QByteArray Expected = ReadBytes(DataPath(Case.Saved));
    // An empty expectation says nothing about the writer, so the test stops here instead of
    // comparing against it.
    ASSERT_FALSE(Expected.isEmpty());
    EXPECT_EQ(SaveBytes(File.Words, File.Hole, ProjectName(File)), Expected);
  }
}

TEST(ProjectFileGolden, ReadsEveryField) {
  const TProjectFile File = ReadProjectFile(DataPath("two_characters.lmd"), DefaultHole());
  EXPECT_EQ(File.NameLine, QStringLiteral("Name=招牌"));
  // 38.5 and 12.5 have exact binary forms, so plain equality needs no tolerance.
  EXPECT_EQ(File.Hole.FRealHeight, 38.5);
  EXPECT_EQ(File.Hole.FRealInterV, 12.5);
  EXPECT_EQ(File.Hole.FRelativeH, 5);
  EXPECT_EQ(File.Hole.FRelativeD, -3);
  EXPECT_TRUE(File.Hole.FEnableCoverLine);
  EXPECT_EQ(File.Hole.FFont.Name(), QStringLiteral("宋体"));
  EXPECT_EQ(File.Hole.FFont.Height(), -56);
  EXPECT_TRUE(File.Hole.FFont.Bold());
  // ASSERT where the lines below index into a list: a wrong count ends the test before an item
  // that is not there is touched. The stroke, hole and lamp counts below do the same.
  ASSERT_EQ(File.Words.Count(), 2);
  const TCharacter& First = *File.Words.Items(0);
  EXPECT_EQ(First.FText, QStringLiteral("您"));
  EXPECT_EQ(First.FRealBound, (TRealBound{20, 0, 1000, 1000}));
  ASSERT_EQ(First.FStrokes.Count(), 2);
  const TStroke& Stroke = *First.FStrokes.Items(0);
  EXPECT_EQ(Stroke.FMainOutline.PointCount(), 5);
  EXPECT_EQ(Stroke.FMainOutline.GetPoint(1), (TFloatPoint{520.25, 100}));
  EXPECT_TRUE(Stroke.FMainOutline.FIsOuter);
  ASSERT_EQ(Stroke.FHoles.Count(), 1);
  // The flag tells a hole from the outline around it; the reader has to clear it for polygons of
  // the hole section, as the file has no line for it.
  EXPECT_FALSE(Stroke.FHoles.Items(0)->FIsOuter);
  EXPECT_EQ(Stroke.FHoles.Items(0)->GetPoint(2), (TFloatPoint{150, 1e-5}));
  ASSERT_EQ(Stroke.FLamps.Count(), 3);
  EXPECT_EQ(Stroke.FLamps.Items(1)->FX, -7.5);
  // A stroke with nothing in it is still a stroke: dropping it on reading would lose its sections
  // from the next save.
  const TStroke& Empty = *First.FStrokes.Items(1);
  EXPECT_EQ(Empty.FMainOutline.PointCount(), 0);
  EXPECT_EQ(Empty.FHoles.Count(), 0);
  EXPECT_EQ(Empty.FLamps.Count(), 0);
  // The total runs over all characters: 3 lamps in the first stroke, 0 in the second, which leaves
  // 1 for the second character.
  EXPECT_EQ(File.Words.LampCount(), 4);
}

TEST(ProjectFileReader, EqualsSignCharacterAndLenientHeader) {
  const TProjectFile Equals = ReadProjectFile(DataPath("equals_sign.lmd"), DefaultHole());
  // The separator is itself the value here. Splitting the line at its last "=" instead of its
  // first would leave an empty text.
  EXPECT_EQ(Equals.Words.Items(0)->FText, QStringLiteral("="));

  TLayoutParameters Start = DefaultHole();
  // DefaultHole has 0 here, as the writer test below shows, so a 7 after reading can only have
  // come from Start.
  Start.LayPtType = 7;
  Start.SetEnableCoverLine(false);
  const TProjectFile Missing = ReadProjectFile(DataPath("missing_laypttype.lmd"), Start);
  EXPECT_EQ(Missing.Hole.LayPtType, 7);  // kept: "End Hole" stood in its place
  EXPECT_EQ(Missing.Words.Count(), 1);

  const TProjectFile Cover = ReadProjectFile(DataPath("coverline_true.lmd"), DefaultHole());
  // The writer spells an enabled cover line as 1. What this file holds in that field does not
  // switch it on, and saving gives the separate expected file of the golden test.
  EXPECT_FALSE(Cover.Hole.FEnableCoverLine);
}

TEST(ProjectFileReader, AnyLineEndAndPointOrComma) {
  // The variants below are made by replacing CR LF pairs, so the data file must keep those line
  // ends on disk; a checkout that converts them would change what is tested.
  QByteArray Crlf = ReadBytes(DataPath("two_characters.lmd"));
  QByteArray Lf = Crlf;
  Lf.replace("\r\n", "\n");
  QByteArray Cr = Crlf;
  Cr.replace("\r\n", "\r");
  // Drops the two bytes of the last CR LF, so "End Words" is ended by the end of the data alone.
  QByteArray NoFinalEnd = Crlf.left(Crlf.size() - 2);
  QByteArray Comma = Crlf;
  Comma.replace("520.25", "520,25");
  // The common yardstick is the saved form, which is the same whatever line end or decimal sign
  // was read. The fixed name "x" leaves the name line out of the comparison.
  const QByteArray Expected = SaveBytes(Parse(Crlf).Words, Parse(Crlf).Hole, "x");
  for (const QByteArray* Bytes : {&Lf, &Cr, &NoFinalEnd, &Comma}) {
    const TProjectFile File = Parse(*Bytes);
    EXPECT_EQ(SaveBytes(File.Words, File.Hole, "x"), Expected);
  }
}

TEST(ProjectFileReader, PositionalReadersSkipLinesWithAnotherKey) {
  // A file written by hand: the box lines in the wrong order keep the
  // fields they would have set; unknown lines between sections are ignored.
  const QByteArray Bytes =
      "Begin Words\r\nsomething else\r\nBegin Word\r\nFWordStr=A\r\nFRealBound.Top=5\r\n"
      "FRealBound.Left=30\r\nFRealBound.Width=9\r\nFRealBound.Height=8\r\nBegin BHS\r\n"
      "Begin BH\r\nnoise\r\nBegin BHM\r\nBegin PolygonPts\r\nCount =  1\r\n1=2\r\n"
      "End PolygonPts\r\nEnd BHM\r\nEnd BH\r\nEnd BHS\r\nEnd Word\r\nEnd Words\r\ntrailing\r\n";
  const TProjectFile File = Parse(Bytes);
  ASSERT_EQ(File.Words.Count(), 1);
  // Each box field reads the line at its own place. Top=5 stands where Left is due and Left=30
  // where Top is due, so both lines are used up without effect and both fields stay 0; Width and
  // Height stand in their places and give 9 and 8.
  EXPECT_EQ(File.Words.Items(0)->FRealBound, (TRealBound{0, 0, 9, 8}));
  // The vertex arrives although its count line has a second blank before the number, a noise line
  // opens the stroke and the hole and lamp sections are absent.
  EXPECT_EQ(File.Words.Items(0)->FStrokes.Items(0)->FMainOutline.GetPoint(0), (TFloatPoint{1, 2}));
}

TEST(ProjectFileWriter, DefaultDocumentLayout) {
  TDocument Words;
  TCharacter& Word = AddWord(Words, QStringLiteral("您"));
  // Three vertices, no holes and one lamp: the empty hole list must still write its Begin and End
  // lines.
  AddStroke(Word, {{20, 0}, {30, 0}, {20, 0}}, {}, {{58, 120}});
  TLayoutParameters Hole = DefaultHole();
  Hole.SetEnableCoverLine(true);
  QStringList Lines;
  SaveToStrings(Words, Hole, "shop", Lines);
  // The order and the exact spelling are the format, because the reader goes by position. Vertices
  // are preceded by their count, while lamps have none and run until "End  Circle", whose two
  // blanks therefore matter. The font line is built with FontToStr, so this test does not pin the
  // font encoding itself.
  const QStringList Expected = {"Begin Words",
                                "Name=shop",
                                "Begin Hole",
                                "FRealWidth=38",
                                "FRealHeight=38",
                                "FRealInterH=12",
                                "FRealInterV=12",
                                "FRealDiameter=26",
                                "FWordHeight=1000",
                                "FWordWidth=1000",
                                "FRelativeH=0",
                                "FRelativeW=0",
                                "FRelativeD=0",
                                "FRelativeSH=0",
                                "FRelativeSW=0",
                                "FEnableCoverLine=1",
                                "FFont=" + FontToStr(Hole.FFont),
                                "LayPtType=0",
                                "End Hole",
                                "Begin Word",
                                QStringLiteral("FWordStr=您"),
                                "FRealBound.Left=20",
                                "FRealBound.Top=0",
                                "FRealBound.Width=1000",
                                "FRealBound.Height=1000",
                                "Begin BHS",
                                "Begin BH",
                                "Begin BHM",
                                "Begin PolygonPts",
                                "Count = 3",
                                "20=0",
                                "30=0",
                                "20=0",
                                "End PolygonPts",
                                "End BHM",
                                "Begin BHSub",
                                "Begin Polygons",
                                "End Polygons",
                                "End BHSub",
                                "Begin BHC",
                                "Begin Circle",
                                "58=120",
                                "End  Circle",
                                "End BHC",
                                "End BH",
                                "End BHS",
                                "End Word",
                                "End Words"};
  EXPECT_EQ(Lines, Expected);
  // The last line is ended like the others, not merely separated from them.
  EXPECT_TRUE(EncodeLines(Lines).endsWith("End Words\r\n"));
}

TEST(ProjectFileWriter, CharacterOutsideGbkSurvives) {
  TDocument Words;
  // This character lies beyond the 16-bit range, so it takes two QChars in memory and four bytes
  // in GB18030.
  AddWord(Words, QStringLiteral("𠀀"));
  const QByteArray Bytes = SaveBytes(Words, DefaultHole(), QStringLiteral("𠀀"));
  // A lossy encoder puts a question mark for what it cannot write. No byte of a multi-byte GB18030
  // character has that value, so finding one would mean a lost character.
  EXPECT_FALSE(Bytes.contains('?'));
  const TProjectFile File = Parse(Bytes);
  EXPECT_EQ(File.Words.Items(0)->FText, QStringLiteral("𠀀"));
  EXPECT_EQ(SaveBytes(File.Words, File.Hole, ProjectName(File)), Bytes);
}

// Every refusal names the file and the line, and says what was expected.
TEST(ProjectFileReader, RefusesBrokenFilesWithOneClearError) {
  const QByteArray Good = ReadBytes(DataPath("two_characters.lmd"));
  // Changes all occurrences of From in a fresh copy of the good file. If From is not found, the
  // bytes stay good, the parse succeeds and the case is reported as "read without error", so a
  // stale pattern does not go unnoticed.
  auto Replaced = [&](const QByteArray& From, const QByteArray& To) {
    QByteArray Bytes = Good;
    return Bytes.replace(From, To);
  };
  const struct {
    const char* What;
    QByteArray Bytes;
    const char* Message;
  } Cases[] = {
      {"empty file", "", "缺少“Begin Words”"},
      {"another text file", "hello\r\nworld\r\n", "第 1 行"},
      {"no End Words", Good.left(Good.lastIndexOf("End Words")), "缺少“End Words”"},
      {"cut inside a lamp list", Good.left(Good.indexOf("End  Circle")), "缺少“End  Circle”"},
      {"cut inside a number", Good.left(Good.indexOf("520.25") + 3), "第 "},
      {"not a real", Replaced("FRealWidth=38", "FRealWidth=abc"), "第 4 行"},
      {"huge count", Replaced("Count = 5", "Count = 2000000000"), "第 30 行"},
      {"negative count", Replaced("Count = 5", "Count = -1"), "第 30 行"},
      {"count past the end", Replaced("Count = 0", "Count = 99"), "顶点数"},
      {"short font text", Replaced("FFont=00000000FFFFFFC8002A00600861", "FFont=0"),
       "字体文本太短，不是有效的字体格式"},
      {"lamp list end with one blank", Replaced("End  Circle", "End Circle"), "End  Circle"},
      {"lamp beyond the drawing", Replaced("58=120", "1.5E20=120"), "第 53 行"},
      {"vertex without =", Replaced("20=100", "20 100"), "顶点坐标"},
      {"integer field with a fraction", Replaced("FRelativeH=5", "FRelativeH=5.5"), "第 11 行"},
      {"LayPtType out of range", Replaced("LayPtType=0", "LayPtType=256"), "第 18 行"},
      {"stray byte", Replaced("FWordStr=\xC4\xFA", "FWordStr=\x80"), "GB18030"},
      {"NUL byte", Replaced("Begin Hole", QByteArray("Begin\0Hole", 10)), "零字节"},
      // Numbers the layout would refuse.
      {"huge gap", Replaced("FRealInterH=12", "FRealInterH=1e308"), "第 6 行"},
      {"huge diameter", Replaced("FRealDiameter=26", "FRealDiameter=-1.5e8"), "第 8 行"},
      {"huge box", Replaced("FRealBound.Width=1000", "FRealBound.Width=1e9"), "第 24 行"},
      {"box reaching past the limit", Replaced("FRealBound.Left=20", "FRealBound.Left=99999500"),
       "字符框"},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    try {
      Parse(Case.Bytes);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "read without error";
    } catch (const std::runtime_error& Error) {
      // The messages carry Chinese text as UTF-8 and have to be decoded that way before searching.
      const QString Message = QString::fromUtf8(Error.what());
      EXPECT_TRUE(Message.contains("test.lmd")) << Error.what();
      EXPECT_TRUE(Message.contains(QString::fromUtf8(Case.Message))) << Error.what();
    }
  }
}

// Lamp and vertex lines are read from their bytes; one that is not plain
// ASCII is still named as text, or refused as no text, and a line that is
// no text is refused as such before the lamp counts against the budget.
TEST(ProjectFileReader, PointLinesOutsideAsciiAreNamedAsText) {
  const QByteArray Good = ReadBytes(DataPath("two_characters.lmd"));
  auto Replaced = [&](const QByteArray& From, const QByteArray& To) {
    QByteArray Bytes = Good;
    return Bytes.replace(From, To);
  };
  // A lamp list has no count, so at each of its lines either a point or the end line is
  // acceptable, and the message offers both.
  const QString Lamp = QStringLiteral("灯位“x=y”或“End  Circle”（两个空格）");
  const QString Wide = QStringLiteral("１２０");  // full-width digits
  // The GB18030 bytes of the three characters in Wide, two bytes each: the file holds these, while
  // the message must show the decoded text.
  const QByteArray WideBytes = "\xA3\xB1\xA3\xB2\xA3\xB0";
  // The line number is filled in first; the two texts then go in with a single call, so a percent
  // sign in one of them cannot be taken for a place marker.
  auto Wrong = [](int Line, const QString& Expected, const QString& Found) {
    return QStringLiteral("项目文件“test.lmd”第 %1 行有误：应为%2，读到的是“%3”")
        .arg(Line)
        .arg(Expected, Found);
  };
  const QString NoText = QStringLiteral("“test.lmd”第 53 行不是有效的 GB18030 文本");
  // The cases together fix the order of the checks on a lamp line: valid text first, then the
  // budget, then the numbers. "58=x" under a budget of 16 is refused for the budget and not for
  // the x, while the stray byte is reported as no text under the same budget. A lamp costs two
  // items, hence 16 + 2 = 18 in the message.
  const struct {
    const char* What;
    QByteArray Bytes;
    std::int64_t MaxItems;
    QString Message;
  } Cases[] = {
      {"lamp in wide digits", Replaced("58=120", "58=" + WideBytes), kMaxDocumentItems,
       Wrong(53, Lamp, "58=" + Wide)},
      {"lamp with a stray byte", Replaced("58=120", "58=\x80"), kMaxDocumentItems, NoText},
      {"vertex in wide digits", Replaced("20=100\r\n520.25", WideBytes + "=100\r\n520.25"),
       kMaxDocumentItems, Wrong(31, QStringLiteral("顶点坐标“x=y”"), Wide + "=100")},
      // Before the lamp: a character (3), a stroke (2 and its outline's
      // unit), the outlines' vertices and units: 16 items.
      {"lamp past the budget with a stray byte", Replaced("58=120", "58=\x80"), 16, NoText},
      {"lamp past the budget", Replaced("58=120", "58=x"), 16,
       QStringLiteral("项目过大，无法处理：项目文件“test.lmd”读到第 53 行已需 18 "
                      "项（灯管、顶点与图元），最多 16 项")},
      {"lamp beyond the drawing", Replaced("58=120", "58=-1E10"), kMaxDocumentItems,
       Wrong(53, QStringLiteral("绝对值不超过 100000000 毫米的坐标"), "58=-1E10")},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.What);
    // Built outside the try block: the stray byte must not be refused here but when its line is
    // read, or the exception would escape the test.
    const TTextLines Text(Case.Bytes, QStringLiteral("test.lmd"));
    TDocument Words;
    TLayoutParameters Hole;
    QString Name;
    try {
      // Calls the loader directly, since Parse offers no way to set the item budget.
      LoadFromStrings(Words, Hole, TLineReader(Text, Case.MaxItems), Name);
      ADD_FAILURE() << "read without error";
    } catch (const std::runtime_error& Error) {
      // Compares the whole message, not a fragment as above, so a change of wording or line number
      // in the reader must be matched here.
      EXPECT_EQ(QString::fromUtf8(Error.what()), Case.Message);
    }
  }
}

TEST(ProjectFileReader, EveryTruncationIsRefused) {
  const QByteArray Good = ReadBytes(DataPath("two_characters.lmd"));
  // Stops short of the final "End Words", because a file that has that line and merely lacks its
  // line end is a good one, as NoFinalEnd shows.
  for (qsizetype Size = 0; Size < Good.lastIndexOf("End Words"); ++Size) {
    EXPECT_THROW(Parse(Good.left(Size)), std::runtime_error) << Size;
  }
}

TEST(TextFile, BytesOfEachLineWhateverItsEnd) {
  // Holds CR LF, a lone CR, a lone LF, an empty line between two LFs and a last line with no end,
  // which makes five lines.
  const TTextLines Lines(QByteArray("a\r\nbb\rc\n\n\xB6\xFE"), QStringLiteral("t"));
  ASSERT_EQ(Lines.Count(), 5);
  const char* const Expected[] = {"a", "bb", "c", "", "\xB6\xFE"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Lines.Bytes(i), Expected[i]) << i;
  }
  EXPECT_EQ(Lines.Line(4), QStringLiteral("二"));
  EXPECT_EQ(Lines.Bytes(1), "bb");  // going back starts over
  EXPECT_EQ(Lines.Line(2), "c");
  // A bad index is the caller's mistake and raises a logic error, which handlers for
  // std::runtime_error, the type used for broken files, do not catch.
  EXPECT_THROW(Lines.Bytes(5), std::out_of_range);
}

TEST(TextFile, WriteIsAtomicAndFailuresNameThePath) {
  QTemporaryDir Dir;
  const QString Path = Dir.filePath("a.lmd");
  WriteTextFile(Path, {"one", QStringLiteral("二")});
  EXPECT_EQ(ReadBytes(Path), QByteArray("one\r\n\xB6\xFE\r\n"));
  const TTextLines Lines = ReadTextFile(Path);
  ASSERT_EQ(Lines.Count(), 2);
  EXPECT_EQ(Lines.Line(1), QStringLiteral("二"));
  EXPECT_EQ(Lines.Line(0), "one");  // going back starts over

  // The folders do not exist, and the writer is expected to fail instead of creating them.
  const QString Missing = Dir.filePath("no/such/folder/b.lmd");
  try {
    WriteTextFile(Missing, {"x"});
    ADD_FAILURE();
  } catch (const std::runtime_error& Error) {
    EXPECT_TRUE(QString::fromUtf8(Error.what()).contains(Missing));
  }
  EXPECT_THROW(ReadTextFile(Missing), std::runtime_error);
  // A folder is refused as input just like a missing file.
  EXPECT_THROW(ReadTextFile(Dir.path()), std::runtime_error);
  // The file has 9 bytes, 5 for the first line and 4 for the second, so a limit of 4 refuses it.
  EXPECT_THROW(ReadTextFile(Path, 4), std::runtime_error);  // larger than allowed
  EXPECT_EQ(ReadBytes(Path), QByteArray("one\r\n\xB6\xFE\r\n"));
}

TEST(ProjectFileWriter, FilesBuiltACharacterAtATimeEqualTheirLines) {
  const TProjectFile File = ReadProjectFile(DataPath("two_characters.lmd"), TLayoutParameters());
  QStringList Lines;
  // The name contains a line break, which written as it is would split the name line in two and
  // push the following lines out of place.
  SaveToStrings(File.Words, File.Hole, QStringLiteral("a\nb"), Lines);
  EXPECT_EQ(EncodeProject(File.Words, File.Hole, QStringLiteral("a\nb")), EncodeLines(Lines));
  EXPECT_EQ(Lines[1], "Name=a_b");  // a line break never reaches the file
  // Lines still holds the project here, so the comparison below also needs WriteScript to replace
  // the content and not append to it.
  WriteScript(File.Words, File.Hole, QStringLiteral("two"), Lines);
  EXPECT_EQ(EncodeScript(File.Words, File.Hole, QStringLiteral("two")), EncodeLines(Lines));
  // Without lamps the script keeps its frame: the command named after the project, the zoom and
  // the closing bracket.
  EXPECT_EQ(EncodeScript(TDocument(), File.Hole, QStringLiteral("two")),
            "(defun c:two ()\r\n(command \"zoom\" \"e\")\r\n)\r\n");
}

}  // namespace
}  // namespace lumidot

namespace lumidot {
namespace {

// A document of Count things of one kind, each as long in the file as it
// can be: the longest numbers, a character of four bytes.
TDocument Filled(const char* Kind, int Count) {
  TDocument Words;
  // Just inside the coordinate limit of 100000000, with 15 significant digits and a sign: 17
  // characters. The small value used with it below takes 20, because of its exponent.
  const double Far = -99999999.9999999;
  TCharacter& First = testing::AddWord(Words, QStringLiteral("𠀀"), Far);
  First.FRealBound = {Far, Far, Far, Far};
  // Present for each kind, also at Count 0, so two documents of one kind differ just in the things
  // the loop adds.
  TStroke& Stroke = testing::AddStroke(First, {}, {}, {});
  // As a QString the comparisons below go by content; two const char pointers would be compared by
  // address.
  const QString K = QString::fromLatin1(Kind);
  for (int i = 0; i < Count; ++i) {
    if (K == "characters") {
      testing::AddWord(Words, QStringLiteral("𠀀"), Far).FRealBound = {Far, Far, Far, Far};
    } else if (K == "strokes") {
      testing::AddStroke(First, {}, {}, {});
    } else if (K == "holes") {
      auto Hole = std::make_unique<TPolygon>();
      // Marks the polygon as the reader marks holes, before the stroke takes ownership of it.
      Hole->FIsOuter = false;
      Stroke.FHoles.Add(std::move(Hole));
    } else if (K == "vertices") {
      Stroke.FMainOutline.AddXY(Far, -1.23456789012345E-7);
    } else {
      // Any kind not named above ends up here, so a misspelt one would silently measure lamps.
      Stroke.AddLamp({Far, -1.23456789012345E-7});
    }
  }
  return Words;
}

TEST(ProjectFileBudget, WhatADocumentWithinTheBudgetSavesReadsBack) {
  for (const char* Kind : {"characters", "strokes", "holes", "vertices", "lamps"}) {
    SCOPED_TRACE(Kind);
    const TDocument None = Filled(Kind, 0);
    const TDocument Many = Filled(Kind, 1000);
    const QByteArray Saved = EncodeProject(Many, DefaultHole(), QStringLiteral("招牌"));
    // Every item takes at most so many bytes, so the reader's size limit
    // takes a whole budget's worth.
    const double PerItem =
        static_cast<double>(Saved.size() - EncodeProject(None, DefaultHole(), "招牌").size()) /
        static_cast<double>(DocumentItems(Many) - DocumentItems(None));
    // The difference of the two saves cancels the header and the first character. Dividing by the
    // difference in items, not by 1000, matters because one thing can cost several items.
    EXPECT_LE(PerItem, kMaxProjectBytesPerItem);
    // The reader counts the items the document holds, no more and no less:
    // empty strokes and characters too.
    const TTextLines Text(Saved, QStringLiteral("test.lmd"));
    TDocument Read;
    TLayoutParameters Hole = DefaultHole();
    QString Name;
    // A budget of exactly the document's items must be enough; the call below with one less must
    // fail. Together they show that reader and DocumentItems count alike.
    LoadFromStrings(Read, Hole, TLineReader(Text, DocumentItems(Many)), Name);
    EXPECT_EQ(DocumentItems(Read), DocumentItems(Many));
    TDocument Refused;
    EXPECT_THROW(LoadFromStrings(Refused, Hole, TLineReader(Text, DocumentItems(Many) - 1), Name),
                 std::runtime_error);
  }
  // Ties the three constants together at compile time: raising the item budget or the bytes per
  // item without the file size limit stops the build once a full budget could no longer be read
  // back.
  static_assert(kMaxTextFileBytes >= kMaxDocumentItems * kMaxProjectBytesPerItem);
}

TEST(ProjectFileBudget, EmptyStrokesWithoutTheirSectionsAreCounted) {
  QByteArray Bytes = "Begin Words\r\nName=x\r\nBegin Word\r\nFWordStr=a\r\nBegin BHS\r\n";
  for (int i = 0; i < 100; ++i) {
    // No outline, hole or lamp section, so a reader that charged items only on meeting those
    // sections would let any number of such strokes through.
    Bytes += "Begin BH\r\nEnd BH\r\n";
  }
  Bytes += "End BHS\r\nEnd Word\r\nEnd Words\r\n";
  const TTextLines Text(Bytes, QStringLiteral("empty.lmd"));
  TDocument Words;
  TLayoutParameters Hole = DefaultHole();
  QString Name;
  try {
    // The character costs 3 items and a stroke at least 2, so the hundred strokes need more than
    // 200 and the budget of 100 runs out partway.
    LoadFromStrings(Words, Hole, TLineReader(Text, 100), Name);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& Error) {
    // Other refusals have the same exception type, so the start of the message is what proves that
    // the budget was the reason.
    EXPECT_TRUE(QString::fromUtf8(Error.what()).startsWith(kTooLargeDocument)) << Error.what();
  }
}

}  // namespace
}  // namespace lumidot

// The settings file: defaults, integer rules, writes that reach the file,
// refused writes and files written by hand.
#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include "files/font_codec.h"

namespace lumidot {
namespace {

// Checks the settings store against a System.ini in a temporary folder, which is new for each test
// because gtest builds a new fixture each time. The tests work from both sides: some write through
// the store and compare the bytes on disk, others put raw bytes on disk and read them through the
// store. Both depend on the store going to the file at each call. A separate test at the end
// covers how the file's path is chosen.
class SettingsStoreTest : public ::testing::Test {
 protected:
  QString Path() const { return FDir.filePath(QStringLiteral("System.ini")); }
  // A file that cannot be opened gives the same empty bytes as an empty file.
  QByteArray FileBytes() const {
    QFile file(Path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void WriteFile(const QByteArray& Bytes) const {
    QFile file(Path());
    // A failed ASSERT leaves only this helper; the calling test goes on. The file is closed on
    // return, so the store sees the bytes at the next read.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
  }
  QString Read(const char* Key, const QString& Default = QString()) const {
    return FIni.ReadString(kSystemSection, Key, Default);
  }

  // Must stay above FIni: members are initialised in the order declared, and FIni's initialiser
  // calls Path(), which needs the folder.
  QTemporaryDir FDir;
  TSettingsStore FIni{Path()};
};

TEST_F(SettingsStoreTest, MissingFileReadsDefaults) {
  EXPECT_EQ(Read(kKeyRatio, kDefaultRatio), QStringLiteral("100%"));
  EXPECT_EQ(FIni.ReadInteger(kSystemSection, kKeyGridColor, kDefaultGridColor), 12632256);
  EXPECT_TRUE(FIni.ReadBool(kSystemSection, kKeyUseMargin, true));
  TFont font;
  TFont fallback;
  fallback.SetName(QStringLiteral("黑体"));
  FIni.ReadFont(kSystemSection, kKeyWordFont, font, fallback);
  EXPECT_EQ(font, fallback);
  // Reading must not create the file.
  EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(SettingsStoreTest, IntegersAndBooleansFollowTheTextRules) {
  struct TCase {
    const char* Text;
    int Integer;  // read with default -7
  };
  // Hexadecimal takes 0x or $, after a sign if there is one, and eight digits wrap to a signed
  // value: $FFFFFFFF is -1. A ninth digit, a decimal beyond the int range, trailing letters and
  // full-width digits all give the default. The smallest int is written as a subtraction because
  // 2147483648 alone does not fit an int.
  const TCase cases[] = {
      {"0x1F", 31},       {"$1F", 31},
      {"abc", -7},        {"0X1f", 31},
      {"0x", -7},         {"$", -7},
      {"-12", -12},       {"+5", 5},
      {" 42 ", 42},       {"12abc", -7},
      {"", -7},           {"$FFFFFFFF", -1},
      {"$100000000", -7}, {"2147483647", 2147483647},
      {"2147483648", -7}, {"-2147483648", -2147483647 - 1},
      {"１２", -7},       {"-$1F", -31},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    FIni.WriteString(kSystemSection, "Value", QString::fromUtf8(c.Text));
    EXPECT_EQ(FIni.ReadInteger(kSystemSection, "Value", -7), c.Integer);
    // The default -7 doubles as the mark for text that is no number, so no row may hold a real -7.
    const bool number = c.Integer != -7;
    // Asking with both defaults shows whether the answer comes from the text or from the default.
    EXPECT_EQ(FIni.ReadBool(kSystemSection, "Value", true), number ? c.Integer != 0 : true);
    EXPECT_EQ(FIni.ReadBool(kSystemSection, "Value", false), number ? c.Integer != 0 : false);
  }
}

TEST_F(SettingsStoreTest, WritesReachTheFileAtOnceAsUtf8) {
  FIni.WriteString(kSystemSection, kKeyWord, QStringLiteral("您好, \"世界\" = \U00020000"));
  FIni.WriteInteger(kSystemSection, kKeyBorder, -3);
  FIni.WriteBool(kSystemSection, kKeyUseMargin, true);
  FIni.WriteString(kSystemSection, kKeyWord, QStringLiteral("您\n好"));
  // The second Word replaced the first in its old place, ahead of Border. Its line break became a
  // space, since a value has to stay on one line.
  EXPECT_EQ(FileBytes(), QStringLiteral("[system]\nWord=您 好\nBorder=-3\nUseMargin=1\n").toUtf8());

  const TSettingsStore other(Path());  // nothing is cached between objects
  // Section and key are found whatever their case.
  EXPECT_EQ(other.ReadString(QStringLiteral("SYSTEM"), QStringLiteral("word"), QString()),
            QStringLiteral("您 好"));
  // The other store was built before this write and must still see it. Quotes inside the value and
  // a further = come back unchanged.
  FIni.WriteString(kSystemSection, kKeyWord, QStringLiteral("您好, \"世界\" = \U00020000"));
  EXPECT_EQ(other.ReadString(kSystemSection, kKeyWord, QString()),
            QStringLiteral("您好, \"世界\" = \U00020000"));
}

TEST_F(SettingsStoreTest, HandWrittenFileKeepsItsOtherLines) {
  // By hand here means a byte order mark, CRLF line ends, a Word in a foreign section, spaces
  // around a key, a quoted value and bytes that are not UTF-8.
  const QByteArray original =
      "\xEF\xBB\xBF; made by hand\r\n"
      "[Other]\r\nWord=elsewhere\r\n"
      "[System]\r\n Ratio = \"150%\" \r\nGGridColor=$FF\r\n\r\n"
      "[last]\r\nbinary=\xFF\xFE\r\n";
  WriteFile(original);
  EXPECT_EQ(Read(kKeyRatio), QStringLiteral("150%"));
  // The Word under [Other] must not leak into [System].
  EXPECT_EQ(Read(kKeyWord, QStringLiteral("default")), QStringLiteral("default"));
  EXPECT_EQ(FIni.ReadInteger(kSystemSection, kKeyGridColor, 0), 255);

  FIni.WriteString(kSystemSection, kKeyWord, QStringLiteral("您"));
  FIni.WriteString(kSystemSection, kKeyRatio, QStringLiteral("75%"));
  // Ratio is rewritten in place without its spaces and quotes, and Word joins the end of its own
  // section, before the blank line. Everything else stays byte for byte, even the bytes that are
  // not UTF-8.
  EXPECT_EQ(FileBytes(),
            "\xEF\xBB\xBF; made by hand\r\n"
            "[Other]\r\nWord=elsewhere\r\n"
            "[System]\r\nRatio=75%\r\nGGridColor=$FF\r\nWord=\xE6\x82\xA8\r\n\r\n"
            "[last]\r\nbinary=\xFF\xFE\r\n");
}

TEST_F(SettingsStoreTest, MalformedFilesReadAsDefaults) {
  // The first entry needs its length, 3 + 7 + 1 + 7 = 18, because a plain literal would end at its
  // first zero byte.
  const QByteArray files[] = {
      QByteArray("\0\0\0[system\0Ratio=1", 18),
      "[system\nRatio",
      "=\n[]\n[[system]]\nRatio=x\n",
      QByteArray(100000, '['),
      "Ratio=outside any section\n",
  };
  for (const QByteArray& bytes : files) {
    WriteFile(bytes);
    EXPECT_EQ(Read(kKeyRatio, kDefaultRatio), QStringLiteral("100%"));
    EXPECT_EQ(FIni.ReadInteger(kSystemSection, kKeyBorder, 4), 4);
    // A write to such a file must still leave a value that can be read back.
    FIni.WriteString(kSystemSection, kKeyRatio, QStringLiteral("90%"));
    EXPECT_EQ(Read(kKeyRatio), QStringLiteral("90%"));
  }
}

TEST_F(SettingsStoreTest, ReadOnlyFileRefusesEveryWriteAndStays) {
  WriteFile("[system]\nRatio=50%\n");
  ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadGroup));
  const QFile::Permissions permissions = QFile::permissions(Path());
  const std::string message =
      "Unable to write to " + QDir::toNativeSeparators(Path()).toStdString();
  const std::function<void()> writes[] = {
      [&] { FIni.WriteString(kSystemSection, kKeyRatio, QStringLiteral("80%")); },
      [&] { FIni.WriteInteger(kSystemSection, kKeyBorder, 1); },
      [&] { FIni.WriteBool(kSystemSection, kKeyUseMargin, true); },
      [&] { FIni.WriteFont(kSystemSection, kKeyWordFont, TFont()); },
  };
  for (const auto& write : writes) {
    try {
      write();
      // Reached only if the write did not throw; the failure is recorded and the next writer is
      // still tried.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
  EXPECT_EQ(FileBytes(), QByteArray("[system]\nRatio=50%\n"));
  // A refused write must not loosen the permissions either.
  EXPECT_EQ(QFile::permissions(Path()), permissions);
}

TEST_F(SettingsStoreTest, MissingFolderRefusesTheWrite) {
  const QString path = FDir.filePath(QStringLiteral("absent/System.ini"));
  TSettingsStore ini(path);
  EXPECT_THROW(ini.WriteString(kSystemSection, kKeyRatio, QStringLiteral("1")), std::runtime_error);
  // Only writing needs the folder; reading still falls back to the default.
  EXPECT_EQ(ini.ReadString(kSystemSection, kKeyRatio, kDefaultRatio), QStringLiteral("100%"));
}

TEST_F(SettingsStoreTest, FontsTravelAsFontText) {
  TFont font;
  font.SetPixelsPerInch(96);
  font.SetName(QStringLiteral("华文行楷"));
  font.SetSize(42);
  font.SetBold(true);
  FIni.WriteFont(kSystemSection, kKeyWordFont, font);
  EXPECT_EQ(Read(kKeyWordFont), FontToStr(font));

  TFont read;
  read.SetPixelsPerInch(96);
  FIni.ReadFont(kSystemSection, kKeyWordFont, read, TFont());
  EXPECT_EQ(read.Name(), QStringLiteral("华文行楷"));
  // 42 points at 96 pixels per inch are 42 * 96 / 72 = 56 pixels, held as a negative height.
  EXPECT_EQ(read.Height(), -56);
  EXPECT_TRUE(read.Bold());

  FIni.WriteString(kSystemSection, kKeyWordFont,
                   QStringLiteral("00000000FFFFFFC8002A006008610004"));
  const TFont before = read;
  // Unlike a missing key, font text that cannot be read throws instead of using the fallback, and
  // the target font keeps its old state.
  EXPECT_THROW(FIni.ReadFont(kSystemSection, kKeyWordFont, read, TFont()), std::runtime_error);
  EXPECT_EQ(read, before);
}

TEST(SettingsPathTest, CommandLineThenEnvironmentThenBesideTheExecutable) {
  // The environment belongs to the whole process, so the old value is put back at the end. The
  // checks between are EXPECTs, which do not return early and skip that.
  const QByteArray saved = qgetenv(kSettingsEnvironment);
  qunsetenv(kSettingsEnvironment);
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("System.ini");
  EXPECT_EQ(DefaultSettingsPath(), beside);
  EXPECT_EQ(ResolveSettingsPath(QString()), beside);
  qputenv(kSettingsEnvironment, "env.ini");
  EXPECT_EQ(ResolveSettingsPath(QString()), QStringLiteral("env.ini"));
  EXPECT_EQ(ResolveSettingsPath(QStringLiteral("cli.ini")), QStringLiteral("cli.ini"));
  TSettingsStore store(ResolveSettingsPath(QStringLiteral("cli.ini")));
  EXPECT_EQ(store.FileName(), QStringLiteral("cli.ini"));
  store.SetFileName(QString());
  // An empty name goes back to the file beside the executable, although the environment still
  // names env.ini.
  EXPECT_EQ(store.FileName(), beside);
  // A null array means the variable was not set, which differs from set but empty.
  if (saved.isNull()) {
    qunsetenv(kSettingsEnvironment);
  } else {
    qputenv(kSettingsEnvironment, saved);
  }
}

}  // namespace
}  // namespace lumidot

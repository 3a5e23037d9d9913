// Writing files without losing any: hostile targets refused before
// anything is written, a full disk leaving the old file, several files
// replaced together or not at all, and concurrent writers taking turns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "files/safe_file.h"
#include "files_fixture.h"

namespace lumidot {
namespace {

using testing::ReadBytes;

class SafeFile : public ::testing::Test {
 protected:
  QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
  void Put(const char* Name, const QByteArray& Bytes) {
    QFile File(Path(Name));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
  }
  QStringList Names() const {
    return QDir(Dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                   QDir::Name);
  }
  // The message of the error Run throws; fails the test when it throws none.
  template <class F>
  QString ErrorOf(F Run) {
    try {
      Run();
    } catch (const std::runtime_error& Error) {
      return QString::fromUtf8(Error.what());
    }
    ADD_FAILURE() << "no error";
    return {};
  }

  QTemporaryDir Dir;
};

TEST_F(SafeFile, ReplacesWholeKeepingPermissionsAndLeavesNothingBeside) {
  Put("a.txt", "old");
  ASSERT_EQ(::chmod(Path("a.txt").toUtf8().constData(), 0640), 0);
  WriteFileAtomically(Path("a.txt"), "new content");
  EXPECT_EQ(ReadBytes(Path("a.txt")), "new content");
  EXPECT_EQ(
      QFileInfo(Path("a.txt")).permissions() & 0x7777,
      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
  WriteFileAtomically(Path("b.txt"), [](QIODevice& Out) { Out.write("streamed"); });
  EXPECT_EQ(ReadBytes(Path("b.txt")), "streamed");
  EXPECT_EQ(Names(), (QStringList{"a.txt", "b.txt"}));

  // A writer that gives up takes its temporary with it.
  EXPECT_THROW(WriteFileAtomically(Path("a.txt"),
                                   [](QIODevice& Out) {
                                     Out.write("half");
                                     throw std::runtime_error("gave up");
                                   }),
               std::runtime_error);
  EXPECT_EQ(ReadBytes(Path("a.txt")), "new content");
  EXPECT_EQ(Names(), (QStringList{"a.txt", "b.txt"}));
}

TEST_F(SafeFile, HostileTargetsAreRefusedBeforeAnythingIsWritten) {
  Put("readonly.txt", "keep");
  ASSERT_EQ(::chmod(Path("readonly.txt").toUtf8().constData(), 0444), 0);
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder"));
  ASSERT_EQ(::mkfifo(Path("pipe").toUtf8().constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(Path("pipe"), Path("to_pipe.png")));
  ASSERT_TRUE(QFile::link(Path("loop2"), Path("loop1")));
  ASSERT_TRUE(QFile::link(Path("loop1"), Path("loop2")));
  ASSERT_TRUE(QFile::link("/dev/null", Path("to_device.xlsx")));
  const QStringList Before = Names();

  struct Case {
    const char* Name;
    const char* Reason;
  };
  const Case Cases[] = {
      {"readonly.txt", "只读"},   {"folder", "文件夹"},        {"to_pipe.png", "命名管道"},
      {"to_device.xlsx", "设备"}, {"loop1", "symbolic links"}, {"missing/new.txt", "No such file"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    const QString Message = ErrorOf([&] { WriteFileAtomically(Path(C.Name), "x"); });
    EXPECT_TRUE(Message.contains(Path(C.Name))) << Message.toStdString();
    EXPECT_TRUE(Message.contains(QString::fromUtf8(C.Reason))) << Message.toStdString();
    EXPECT_THROW(WriteFilesTogether({{Path("fine.txt"), "y"}, {Path(C.Name), "x"}}, QString()),
                 std::runtime_error);
  }
  EXPECT_EQ(Names(), Before);
  EXPECT_EQ(ReadBytes(Path("readonly.txt")), "keep");
}

TEST_F(SafeFile, LinksToRegularFilesAreFollowed) {
  Put("real.txt", "old");
  ASSERT_TRUE(QFile::link(Path("real.txt"), Path("link.txt")));
  ASSERT_TRUE(QFile::link(Path("later.txt"), Path("dangling.txt")));
  WriteFileAtomically(Path("link.txt"), "new");
  WriteFileAtomically(Path("dangling.txt"), "made");
  EXPECT_TRUE(QFileInfo(Path("link.txt")).isSymLink());
  EXPECT_EQ(ReadBytes(Path("real.txt")), "new");
  EXPECT_TRUE(QFileInfo(Path("dangling.txt")).isSymLink());
  EXPECT_EQ(ReadBytes(Path("later.txt")), "made");
  EXPECT_TRUE(SameFile(Path("link.txt"), Path("real.txt")));
  EXPECT_FALSE(SameFile(Path("link.txt"), Path("later.txt")));
}

TEST_F(SafeFile, FullDiskLeavesTheOldFileAndSaysWhy) {
  Put("a.txt", "old");
  // A file-size limit stands in for a full disk; only a child process takes
  // it, so nothing else of the test is limited.
  int Pipe[2];
  ASSERT_EQ(::pipe(Pipe), 0);
  const pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    ::close(Pipe[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit Limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &Limit);
    int Code = 1;
    try {
      WriteFileAtomically(Path("a.txt"), QByteArray(100000, 'x'));
    } catch (const std::runtime_error& Error) {
      const auto Written = ::write(Pipe[1], Error.what(), std::strlen(Error.what()));
      Code = Written > 0 ? 0 : 2;
    }
    ::_exit(Code);
  }
  ::close(Pipe[1]);
  QByteArray Message;
  char Buffer[512];
  for (ssize_t Got; (Got = ::read(Pipe[0], Buffer, sizeof Buffer)) > 0;) {
    Message.append(Buffer, Got);
  }
  ::close(Pipe[0]);
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0);
  EXPECT_TRUE(Message.contains(Path("a.txt").toUtf8())) << Message.toStdString();
  EXPECT_TRUE(Message.contains("File too large")) << Message.toStdString();
  EXPECT_EQ(ReadBytes(Path("a.txt")), "old");
  EXPECT_EQ(Names(), QStringList{"a.txt"});
}

TEST_F(SafeFile, AFailedSecondMoveUndoesTheFirst) {
  for (const bool FirstExisted : {true, false}) {
    SCOPED_TRACE(FirstExisted);
    QFile::remove(Path("a.lsp"));
    if (FirstExisted) {
      Put("a.lsp", "old script");
    }
    Put("a.lmd", "old project");
    {
      TPendingFile Script(Path("a.lsp"));
      TPendingFile Project(Path("a.lmd"));
      Script.Write("new script");
      Project.Write("new project");
      // The project's place is taken by a folder between the checks and the
      // moves: its move fails.
      ASSERT_TRUE(QFile::remove(Path("a.lmd")));
      ASSERT_TRUE(QDir(Dir.path()).mkpath("a.lmd/inside"));
      EXPECT_THROW(CommitTogether({&Script, &Project}), std::runtime_error);
    }
    EXPECT_EQ(QFileInfo::exists(Path("a.lsp")), FirstExisted);
    if (FirstExisted) {
      EXPECT_EQ(ReadBytes(Path("a.lsp")), "old script");
    }
    EXPECT_EQ(Names(), FirstExisted ? QStringList({"a.lmd", "a.lsp"}) : QStringList{"a.lmd"});
    ASSERT_TRUE(QDir(Path("a.lmd")).removeRecursively());
  }
}

TEST_F(SafeFile, ASecondWriterWaitsForTheLock) {
  Put("a.lsp", "1");
  Put("a.lmd", "1");
  QLockFile Held(Path("a.lmd.lock"));
  ASSERT_TRUE(Held.lock());
  std::atomic<bool> Done = false;
  std::thread Writer([&] {
    WriteFilesTogether({{Path("a.lsp"), "2"}, {Path("a.lmd"), "2"}}, Path("a.lmd.lock"));
    Done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(Done);
  EXPECT_EQ(ReadBytes(Path("a.lsp")), "1");
  Held.unlock();
  Writer.join();
  EXPECT_EQ(ReadBytes(Path("a.lsp")), "2");
  EXPECT_EQ(ReadBytes(Path("a.lmd")), "2");
  EXPECT_EQ(Names(), (QStringList{"a.lmd", "a.lsp"}));  // the lock file went too
}

TEST_F(SafeFile, InputsThatAreNotRegularFilesAreRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(Path("pipe").toUtf8().constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(Path("pipe"), Path("to_pipe.lmd")));
  const QString Message = ErrorOf([&] { ReadRegularFile(Path("to_pipe.lmd"), 100); });
  EXPECT_TRUE(Message.contains(Path("to_pipe.lmd"))) << Message.toStdString();
  EXPECT_TRUE(Message.contains("命名管道")) << Message.toStdString();
  EXPECT_THROW(CheckRegularInput(Dir.path()), std::runtime_error);
  EXPECT_THROW(CheckRegularInput(Path("missing.lmd")), std::runtime_error);
  Put("a.lmd", "12345");
  EXPECT_EQ(ReadRegularFile(Path("a.lmd"), 100), "12345");
  EXPECT_EQ(ReadRegularFile(Path("a.lmd"), 3), "1234");  // one more than allowed
}

}  // namespace
}  // namespace lumidot

// Writing files without losing any: hostile targets refused before
// anything is written, a full disk leaving the old file, several files
// replaced together or not at all, and concurrent writers taking turns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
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
      {"readonly.txt", "只读"},   {"folder", "文件夹"},      {"to_pipe.png", "命名管道"},
      {"to_device.xlsx", "设备"}, {"loop1", "符号链接太多"}, {"missing/new.txt", "没有这个文件"},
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

// The message Write throws in a child process that may write no file past
// 1000 bytes, a stand-in for a full disk; empty when it throws none. Only
// the child takes the limit, so nothing else of the test is limited.
QByteArray FullDiskError(const std::function<void()>& Write) {
  int Pipe[2];
  if (::pipe(Pipe) != 0) {
    return "no pipe";
  }
  const pid_t Child = ::fork();
  if (Child == 0) {
    ::close(Pipe[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit Limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &Limit);
    int Code = 1;
    try {
      Write();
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
  ::waitpid(Child, &Status, 0);
  return Message;
}

TEST_F(SafeFile, FullDiskLeavesTheOldFileAndSaysWhy) {
  Put("a.txt", "old");
  const QByteArray Big(100000, 'x');
  struct TCase {
    const char* Name;
    std::function<void()> Write;
  };
  const TCase Cases[] = {
      {"written", [&] { WriteFileAtomically(Path("a.txt"), Big); }},
      // A writer that closes the device when done, as the PDF writer does:
      // the failed write is still known.
      {"streamed and closed",
       [&] {
         WriteFileAtomically(Path("a.txt"), [&](QIODevice& Out) {
           Out.write(Big);
           Out.close();
         });
       }},
      {"two together",
       [&] {
         WriteFilesTogether({{Path("b.txt"), "b"}, {Path("a.txt"), Big}}, QString());
       }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const QByteArray Message = FullDiskError(Case.Write);
    EXPECT_TRUE(Message.contains(Path("a.txt").toUtf8())) << Message.toStdString();
    EXPECT_TRUE(Message.contains(SystemReason(EFBIG).toUtf8())) << Message.toStdString();
    EXPECT_EQ(ReadBytes(Path("a.txt")), "old");
    EXPECT_EQ(Names(), QStringList{"a.txt"});
  }
}

TEST_F(SafeFile, SystemReasonsAreChinese) {
  for (const int Errno : {ENOENT, EACCES, ENOSPC, EFBIG, EROFS, ENAMETOOLONG, ELOOP, EIO, 12345}) {
    SCOPED_TRACE(Errno);
    const QString Reason = SystemReason(Errno);
    EXPECT_FALSE(Reason.isEmpty());
    EXPECT_FALSE(Reason.contains(QRegularExpression("[A-Za-z]"))) << Reason.toStdString();
  }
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

// A lock file Age seconds old holding Content.
void PutLock(const QString& Path, const QByteArray& Content, int Age) {
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly));
  File.write(Content);
  File.close();
  timeval Times[2] = {};
  ::gettimeofday(&Times[0], nullptr);
  Times[0].tv_sec -= Age;
  Times[1] = Times[0];
  ASSERT_EQ(::utimes(Path.toUtf8().constData(), Times), 0);
}

TEST_F(SafeFile, ALockNoProcessHoldsIsTakenOverAtOnceWhateverItSays) {
  // A process of ours that has ended.
  const pid_t Gone = ::fork();
  if (Gone == 0) {
    ::_exit(0);
  }
  ::waitpid(Gone, nullptr, 0);
  const QByteArray Host = QSysInfo::machineHostName().toUtf8();
  struct TCase {
    const char* Name;
    QByteArray Content;
    int Age;         // seconds
    bool TakenOver;  // else refused
  };
  const TCase Cases[] = {
      {"empty", "", 60, true},
      {"empty and made a moment ago", "", 0, true},
      {"garbage", "not a lock\n\x01\x02", 60, true},
      {"50 MB of garbage", QByteArray(50 << 20, 'x'), 0, true},
      {"of a process that is gone", QByteArray::number(Gone) + "\nlumidot\n" + Host + "\n", 0,
       true},
      // A live process named as the program that is not saving: a process
      // number used again after the save that wrote it was killed.
      {"of a live process that holds no lock",
       QByteArray::number(::getpid()) + "\nlumidot\n" + Host + "\n", 0, true},
      {"of another machine", "4242\nlumidot\nfaraway-pc\n", 60, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Put("a.lmd", "1");
    PutLock(Path("a.lmd.lock"), Case.Content, Case.Age);
    const auto Start = std::chrono::steady_clock::now();
    if (Case.TakenOver) {
      WriteFilesTogether({{Path("a.lmd"), "2"}}, Path("a.lmd.lock"));
      EXPECT_EQ(ReadBytes(Path("a.lmd")), "2");
      EXPECT_EQ(Names(), QStringList{"a.lmd"});
    } else {
      const QString Message = ErrorOf([&] {
        WriteFilesTogether({{Path("a.lmd"), "2"}}, Path("a.lmd.lock"));
      });
      EXPECT_TRUE(Message.contains(Path("a.lmd.lock"))) << Message.toStdString();
      EXPECT_TRUE(Message.contains("faraway-pc")) << Message.toStdString();
      EXPECT_TRUE(Message.contains("删除")) << Message.toStdString();
      EXPECT_EQ(ReadBytes(Path("a.lmd")), "1");
      EXPECT_EQ(Names(), (QStringList{"a.lmd", "a.lmd.lock"}));
      QFile::remove(Path("a.lmd.lock"));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(2));
  }
}

TEST_F(SafeFile, ALockHeldByAnotherProcessIsWaitedForUntilItLetsGo) {
  Put("a.lmd", "1");
  // A save of another process holding the lock for a while, then killed:
  // its file lock goes with it and the file stays behind.
  int Ready[2];
  ASSERT_EQ(::pipe(Ready), 0);
  const pid_t Holder = ::fork();
  if (Holder == 0) {
    WriteFilesTogether({{Path("a.lmd"), "held"}}, Path("a.lmd.lock"));  // leaves no lock
    QLockFile Lock(Path("a.lmd.lock"));
    Lock.lock();
    ::write(Ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char Byte = 0;
  ASSERT_EQ(::read(Ready[0], &Byte, 1), 1);
  std::atomic<bool> Done = false;
  std::thread Writer([&] {
    WriteFilesTogether({{Path("a.lmd"), "2"}}, Path("a.lmd.lock"));
    Done = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(Done);
  EXPECT_EQ(ReadBytes(Path("a.lmd")), "held");
  ::kill(Holder, SIGKILL);
  ::waitpid(Holder, nullptr, 0);
  Writer.join();
  EXPECT_EQ(ReadBytes(Path("a.lmd")), "2");
  EXPECT_EQ(Names(), QStringList{"a.lmd"});
  ::close(Ready[0]);
  ::close(Ready[1]);
}

TEST_F(SafeFile, AKillAtAnyPointOfASaveLeavesTheProjectWholeAndTheNextSaveCleansUp) {
  // A project and its script of a few megabytes each, so a save takes a
  // while; the save is killed at points spread over it.
  const QByteArray OldProject(1 << 20, 'p');
  const QByteArray OldScript(1 << 20, 's');
  Put("a.lmd", OldProject);
  Put("a.lsp", OldScript);
  const QByteArray NewProject(1 << 20, 'P');
  const QByteArray NewScript(1 << 20, 'S');
  const auto Save = [&] {
    WriteFilesTogether({{Path("a.lsp"), NewScript}, {Path("a.lmd"), NewProject}},
                       Path("a.lmd.lock"));
  };
  // How long a whole save takes here.
  const auto Start = std::chrono::steady_clock::now();
  Save();
  const auto Whole = std::chrono::steady_clock::now() - Start;
  int SawNew = 0;
  for (int Step = 0; Step < 16; ++Step) {
    SCOPED_TRACE(Step);
    Put("a.lmd", OldProject);
    Put("a.lsp", OldScript);
    const pid_t Child = ::fork();
    if (Child == 0) {
      Save();
      ::pause();
      ::_exit(0);
    }
    if (Step + 1 < 16) {
      std::this_thread::sleep_for(Whole * Step / 12);
    } else {
      // The last kill comes after the save, however slow the machine is
      // meanwhile: at least one save must have finished.
      const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (ReadBytes(Path("a.lmd")) != NewProject && std::chrono::steady_clock::now() < Deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
    const QByteArray Project = ReadBytes(Path("a.lmd"));
    EXPECT_TRUE(Project == OldProject || Project == NewProject);
    const QByteArray Script = ReadBytes(Path("a.lsp"));
    EXPECT_TRUE(Script == OldScript || Script == NewScript);
    SawNew += Project == NewProject;
    // The next save takes the lock over, writes both and leaves nothing
    // hidden beside them.
    Save();
    EXPECT_EQ(ReadBytes(Path("a.lmd")), NewProject);
    EXPECT_EQ(ReadBytes(Path("a.lsp")), NewScript);
    EXPECT_EQ(Names(), (QStringList{"a.lmd", "a.lsp"}));
  }
  EXPECT_GT(SawNew, 0);
}

TEST_F(SafeFile, TemporariesOfAKilledSaveAreRemovedByTheNextSaveOfTheTarget) {
  Put("a.lmd", "old");
  Put("b.lmd", "other");
  // A save killed halfway: its process ends without a word.
  for (const char* Name : {"a.lmd", "b.lmd"}) {
    const pid_t Child = ::fork();
    if (Child == 0) {
      TPendingFile File(Path(Name));
      File.Write(Name, std::strlen(Name));
      ::_exit(0);
    }
    ::waitpid(Child, nullptr, 0);
  }
  QStringList Left = Names().filter(QRegularExpression("^\\.lumidot-[0-9a-f]{16}-[0-9]+-.{6}$"));
  ASSERT_EQ(Left.size(), 2);
  // The name of a's temporary up to its process number; a kept copy of old
  // content a message may have named, and a temporary of a live process.
  QString OfA;
  for (const QString& Name : Left) {
    if (ReadBytes(Path(Name.toUtf8().constData())) == "a.lmd") {
      OfA = Name.left(Name.indexOf('-', 9) + 1);  // ".lumidot-HASH-"
    }
  }
  Put((OfA + "77777-old-abcdef").toUtf8().constData(), "old copy");
  Put((OfA + "77777-kept-abcdef").toUtf8().constData(), "kept copy");
  Put((OfA + "1-abcdef").toUtf8().constData(), "live");
  const QStringList Before = Names();

  WriteFileAtomically(Path("a.lmd"), "new");
  EXPECT_EQ(ReadBytes(Path("a.lmd")), "new");
  QStringList Expected = Before;
  // The dead temporary of a.lmd and the old content a killed save kept
  // went; b.lmd's stays until b.lmd is saved.
  int Removed = 0;
  for (const QString& Name : Before) {
    if (Name.startsWith(OfA) && !Names().contains(Name)) {
      Expected.removeAll(Name);
      ++Removed;
    }
  }
  EXPECT_EQ(Removed, 2);
  EXPECT_EQ(Names(), Expected);
  EXPECT_FALSE(Names().contains(OfA + "77777-old-abcdef"));
  // A copy a message named, and a temporary of a live process, stay.
  EXPECT_TRUE(Names().contains(OfA + "77777-kept-abcdef"));
  EXPECT_TRUE(Names().contains(OfA + "1-abcdef"));
  WriteFileAtomically(Path("b.lmd"), "b");
  EXPECT_EQ(Names().filter(QRegularExpression("^\\.lumidot-")).size(), 2);
}

TEST_F(SafeFile, LongAndNonUtf8NamesAreWrittenAsGiven) {
  // Names of up to 255 bytes, the most a file system takes: the
  // temporaries and the lock must not make them longer.
  for (const int Length : {245, 251, 255}) {
    SCOPED_TRACE(Length);
    const QString Stem = Path(QByteArray(Length - 4, 'a').constData());
    WriteFilesTogether({{Stem + ".lsp", "script"}, {Stem + ".lmd", "project"}},
                       LockPathFor(Stem + ".lmd"));
    EXPECT_EQ(ReadBytes(Stem + ".lmd"), "project");
    EXPECT_EQ(Names().size(), 2);
    QFile::remove(Stem + ".lsp");
    QFile::remove(Stem + ".lmd");
  }
  EXPECT_EQ(LockPathFor(Path("a.lmd")), Path("a.lmd.lock"));

  // GBK bytes of 店 (B5 EA) are no UTF-8: the name reaches the disk as
  // those bytes, and reads back.
  const QByteArray Raw = QFile::encodeName(Dir.path()) + "/\xb5\xea.lmd";
  const QString Name = PathFromNative(Raw);
  EXPECT_EQ(NativePath(Name), Raw);
  EXPECT_EQ(NativePath(PathFromNative("店\xff\xc0\x80.lmd")), "店\xff\xc0\x80.lmd");
  WriteFileAtomically(Name, "gbk");
  struct stat Stat {};
  EXPECT_EQ(::stat(Raw.constData(), &Stat), 0);
  EXPECT_EQ(ReadRegularFile(Name, 100), "gbk");
  CheckRegularInput(Name);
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

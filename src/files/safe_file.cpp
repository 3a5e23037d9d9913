// Checked targets, temporary files beside them and renames (POSIX).
#include "files/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lumidot {

namespace {

// More links than this in a row are taken for a loop.
constexpr int kMaxLinks = 40;

std::runtime_error Error(const QString& Text) {
  return std::runtime_error(Text.toStdString());
}

QString Reason(int Errno) {
  return QString::fromLocal8Bit(std::strerror(Errno));
}

QByteArray Native(const QString& Path) {
  return QFile::encodeName(Path);
}

// "“path”", or "“path”（链接到“target”）" when links were followed.
QString Named(const QString& Path, const QString& Target) {
  if (Target.isEmpty() || Target == Path) {
    return QStringLiteral("“%1”").arg(Path);
  }
  return QStringLiteral("“%1”（链接到“%2”）").arg(Path, Target);
}

QString FolderOf(const QString& Path) {
  const qsizetype Slash = Path.lastIndexOf(QLatin1Char('/'));
  if (Slash < 0) {
    return QStringLiteral(".");
  }
  return Slash == 0 ? QStringLiteral("/") : Path.left(Slash);
}

QString WhatItIs(mode_t Mode) {
  if (S_ISDIR(Mode)) {
    return QStringLiteral("这是一个文件夹");
  }
  if (S_ISFIFO(Mode)) {
    return QStringLiteral("这是一个命名管道，不是普通文件");
  }
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) {
    return QStringLiteral("这是一个设备，不是普通文件");
  }
  return QStringLiteral("这不是普通文件");
}

struct TResolved {
  QString Target;  // Path with every link followed
  bool Exists = false;
  struct stat Stat {};
};

// Follows symbolic links one by one, so a link to a file that does not
// exist yet still names that file. Throws naming Path on a loop or an error
// other than "no such file".
TResolved Resolve(const QString& Path, const QString& Verb) {
  TResolved Result;
  QString Current = Path;
  for (int Step = 0; Step <= kMaxLinks; ++Step) {
    const QByteArray Name = Native(Current);
    if (::lstat(Name.constData(), &Result.Stat) != 0) {
      const int Errno = errno;
      if (Errno == ENOENT) {
        Result.Target = Current;
        return Result;
      }
      throw Error(QStringLiteral("无法%1%2：%3").arg(Verb, Named(Path, Current), Reason(Errno)));
    }
    if (!S_ISLNK(Result.Stat.st_mode)) {
      Result.Target = Current;
      Result.Exists = true;
      return Result;
    }
    QByteArray Link(static_cast<qsizetype>(Result.Stat.st_size > 0 ? Result.Stat.st_size : 256) + 1,
                    '\0');
    const ssize_t Length =
        ::readlink(Name.constData(), Link.data(), static_cast<size_t>(Link.size()));
    if (Length < 0) {
      const int Errno = errno;
      throw Error(QStringLiteral("无法%1%2：%3").arg(Verb, Named(Path, Current), Reason(Errno)));
    }
    const QString To = QFile::decodeName(Link.left(Length));
    Current = QDir::isAbsolutePath(To) ? To : FolderOf(Current) + QLatin1Char('/') + To;
  }
  throw Error(QStringLiteral("无法%1%2：%3").arg(Verb, Named(Path, Current), Reason(ELOOP)));
}

// The mode a new file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  const mode_t Mask = ::umask(0);
  ::umask(Mask);
  return 0666 & ~Mask;
}

bool WriteAll(int Fd, const char* Data, std::size_t Size) {
  while (Size > 0) {
    const ssize_t Written = ::write(Fd, Data, Size);
    if (Written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    Data += Written;
    Size -= static_cast<std::size_t>(Written);
  }
  return true;
}

// A name beside Target that no file has: ".NAME.XXXXXX" made unique by
// mkostemp. The file is created (mode 0600) and its descriptor returned.
int CreateBeside(const QString& Target, const QString& Tag, QString& Name) {
  const QString Folder = FolderOf(Target);
  const QString File = Target.mid(Target.lastIndexOf(QLatin1Char('/')) + 1);
  QByteArray Pattern =
      Native(Folder + QStringLiteral("/.") + File + Tag + QStringLiteral(".XXXXXX"));
  const int Fd = ::mkostemp(Pattern.data(), O_CLOEXEC);
  if (Fd >= 0) {
    Name = QFile::decodeName(Pattern);
  }
  return Fd;
}

// Keeps the old content of Target under a new name beside it: a second
// link to the same file, or a copy where links are not possible. Returns
// the name, or throws.
QString KeepOldContent(const TPendingFile& File) {
  QString Backup;
  const int Fd = CreateBeside(File.Target(), QStringLiteral(".old"), Backup);
  if (Fd < 0) {
    const int Errno = errno;
    throw Error(
        QStringLiteral("无法写入%1：%2").arg(Named(File.Path(), File.Target()), Reason(Errno)));
  }
  const QByteArray BackupName = Native(Backup);
  const QByteArray TargetName = Native(File.Target());
  ::close(Fd);
  ::unlink(BackupName.constData());
  if (::link(TargetName.constData(), BackupName.constData()) == 0) {
    return Backup;
  }
  // No hard links on this file system: copy.
  const int Out = ::open(BackupName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const int In = ::open(TargetName.constData(), O_RDONLY | O_CLOEXEC);
  bool Copied = Out >= 0 && In >= 0;
  int Errno = Copied ? 0 : errno;
  char Buffer[1 << 16];
  while (Copied) {
    const ssize_t Got = ::read(In, Buffer, sizeof Buffer);
    if (Got < 0 && errno == EINTR) {
      continue;
    }
    if (Got <= 0) {
      Copied = Got == 0;
      Errno = Copied ? 0 : errno;
      break;
    }
    if (!WriteAll(Out, Buffer, static_cast<std::size_t>(Got))) {
      Copied = false;
      Errno = errno;
    }
  }
  if (In >= 0) {
    ::close(In);
  }
  if (Out >= 0 && ::close(Out) != 0 && Copied) {
    Copied = false;
    Errno = errno;
  }
  if (!Copied) {
    ::unlink(BackupName.constData());
    throw Error(QStringLiteral("无法写入%1：无法保留原文件：%2")
                    .arg(Named(File.Path(), File.Target()), Reason(Errno)));
  }
  return Backup;
}

}  // namespace

QString WritableTarget(const QString& Path) {
  if (Path.isEmpty()) {
    throw Error(QStringLiteral("没有给出要写入的文件名"));
  }
  const TResolved Resolved = Resolve(Path, QStringLiteral("写入"));
  const QString Name = Named(Path, Resolved.Target);
  if (Resolved.Exists) {
    if (!S_ISREG(Resolved.Stat.st_mode)) {
      throw Error(QStringLiteral("无法写入%1：%2").arg(Name, WhatItIs(Resolved.Stat.st_mode)));
    }
    // A file nobody may write is meant to stay, even for an administrator
    // who could replace it.
    if ((Resolved.Stat.st_mode & 0222) == 0 ||
        ::access(Native(Resolved.Target).constData(), W_OK) != 0) {
      throw Error(QStringLiteral("无法写入%1：文件是只读的").arg(Name));
    }
  }
  const QString Folder = FolderOf(Resolved.Target);
  struct stat FolderStat {};
  if (::stat(Native(Folder).constData(), &FolderStat) != 0) {
    const int Errno = errno;
    throw Error(QStringLiteral("无法写入%1：文件夹“%2”：%3").arg(Name, Folder, Reason(Errno)));
  }
  if (!S_ISDIR(FolderStat.st_mode)) {
    throw Error(QStringLiteral("无法写入%1：“%2”不是文件夹").arg(Name, Folder));
  }
  if (::access(Native(Folder).constData(), W_OK | X_OK) != 0) {
    const int Errno = errno;
    throw Error(QStringLiteral("无法写入%1：文件夹“%2”：%3").arg(Name, Folder, Reason(Errno)));
  }
  return Resolved.Target;
}

void CheckRegularInput(const QString& Path) {
  const TResolved Resolved = Resolve(Path, QStringLiteral("读取"));
  if (!Resolved.Exists) {
    throw Error(
        QStringLiteral("无法打开文件%1：%2").arg(Named(Path, Resolved.Target), Reason(ENOENT)));
  }
  if (!S_ISREG(Resolved.Stat.st_mode)) {
    throw Error(QStringLiteral("无法读取%1：%2")
                    .arg(Named(Path, Resolved.Target), WhatItIs(Resolved.Stat.st_mode)));
  }
}

QByteArray ReadRegularFile(const QString& Path, qsizetype MaxBytes) {
  // Opened without waiting, so a named pipe with no writer is refused at
  // once instead of blocking the open.
  const int Fd = ::open(Native(Path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) {
    const int Errno = errno;
    throw Error(QStringLiteral("无法打开文件“%1”：%2").arg(Path, Reason(Errno)));
  }
  struct stat Stat {};
  if (::fstat(Fd, &Stat) != 0 || !S_ISREG(Stat.st_mode)) {
    const int Errno = errno;
    ::close(Fd);
    if (Stat.st_mode != 0) {
      throw Error(QStringLiteral("无法读取“%1”：%2").arg(Path, WhatItIs(Stat.st_mode)));
    }
    throw Error(QStringLiteral("无法读取文件“%1”：%2").arg(Path, Reason(Errno)));
  }
  QByteArray Bytes;
  const qsizetype Wanted = MaxBytes + 1;
  Bytes.resize(std::min<qsizetype>(Wanted, Stat.st_size > 0 ? Stat.st_size + 1 : 4096));
  qsizetype Size = 0;
  while (Size < Wanted) {
    if (Size == Bytes.size()) {
      Bytes.resize(std::min<qsizetype>(Wanted, Bytes.size() * 2));
    }
    const ssize_t Got = ::read(Fd, Bytes.data() + Size, static_cast<size_t>(Bytes.size() - Size));
    if (Got < 0 && errno == EINTR) {
      continue;
    }
    if (Got < 0) {
      const int Errno = errno;
      ::close(Fd);
      throw Error(QStringLiteral("无法读取文件“%1”：%2").arg(Path, Reason(Errno)));
    }
    if (Got == 0) {
      break;
    }
    Size += Got;
  }
  ::close(Fd);
  Bytes.resize(Size);
  return Bytes;
}

bool SameFile(const QString& A, const QString& B) {
  struct stat SA {};
  struct stat SB {};
  return ::stat(Native(A).constData(), &SA) == 0 && ::stat(Native(B).constData(), &SB) == 0 &&
         SA.st_dev == SB.st_dev && SA.st_ino == SB.st_ino;
}

// --- TPendingFile ---

TPendingFile::TPendingFile(const QString& Path) : FPath(Path), FTarget(WritableTarget(Path)) {
  FFd = CreateBeside(FTarget, QString(), FTemp);
  if (FFd < 0) {
    Fail(errno);
  }
  struct stat Old {};
  if (::stat(Native(FTarget).constData(), &Old) == 0) {
    ::fchmod(FFd, Old.st_mode & 07777);
    if (Old.st_uid != ::geteuid() || Old.st_gid != ::getegid()) {
      // Keeps the owner when we may (as an administrator); else ours.
      if (::fchown(FFd, Old.st_uid, Old.st_gid) != 0) {
        ::fchmod(FFd, Old.st_mode & 0777);
      }
    }
  } else {
    ::fchmod(FFd, NewFileMode());
  }
}

TPendingFile::~TPendingFile() {
  FDevice.reset();
  if (FFd >= 0) {
    ::close(FFd);
  }
  if (!FCommitted && !FTemp.isEmpty()) {
    ::unlink(Native(FTemp).constData());
  }
}

void TPendingFile::Fail(int Errno) const {
  throw Error(QStringLiteral("无法写入文件%1：%2").arg(Named(FPath, FTarget), Reason(Errno)));
}

void TPendingFile::Write(const char* Data, std::size_t Size) {
  if (FFinished || FFd < 0) {
    throw std::logic_error("TPendingFile::Write after Finish");
  }
  if (!WriteAll(FFd, Data, Size)) {
    Fail(errno);
  }
}

QIODevice& TPendingFile::Device() {
  if (!FDevice) {
    FDevice = std::make_unique<QFile>();
    if (FFinished || FFd < 0 ||
        !FDevice->open(FFd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                       QFileDevice::DontCloseHandle)) {
      throw Error(
          QStringLiteral("无法写入文件%1：%2").arg(Named(FPath, FTarget), FDevice->errorString()));
    }
  }
  return *FDevice;
}

void TPendingFile::Finish() {
  if (FFinished) {
    return;
  }
  if (FDevice) {
    const bool Failed = FDevice->error() != QFileDevice::NoError;
    const QString Why = FDevice->errorString();
    FDevice.reset();
    if (Failed) {
      throw Error(QStringLiteral("无法写入文件%1：%2").arg(Named(FPath, FTarget), Why));
    }
  }
  if (::fsync(FFd) != 0 && errno != EINVAL) {
    Fail(errno);
  }
  const int Fd = FFd;
  FFd = -1;
  if (::close(Fd) != 0) {
    Fail(errno);
  }
  FFinished = true;
}

void TPendingFile::Commit() {
  CommitTogether({this});
}

void CommitTogether(const std::vector<TPendingFile*>& Files) {
  for (TPendingFile* File : Files) {
    File->Finish();
  }
  // The old content of each target, kept until every move succeeded.
  std::vector<QString> Backups(Files.size());
  auto DropBackups = [&Backups] {
    for (const QString& Backup : Backups) {
      if (!Backup.isEmpty()) {
        ::unlink(Native(Backup).constData());
      }
    }
  };
  for (std::size_t i = 0; i < Files.size(); ++i) {
    TPendingFile& File = *Files[i];
    try {
      if (Files.size() > 1 && QFileInfo::exists(File.FTarget)) {
        Backups[i] = KeepOldContent(File);
      }
    } catch (...) {
      // Nothing moved for this file; undo the ones before it.
      for (std::size_t j = i; j-- > 0;) {
        const QByteArray Target = Native(Files[j]->FTarget);
        if (!Backups[j].isEmpty()) {
          ::rename(Native(Backups[j]).constData(), Target.constData());
          Backups[j].clear();
        } else {
          ::unlink(Target.constData());
        }
      }
      DropBackups();
      throw;
    }
    if (::rename(Native(File.FTemp).constData(), Native(File.FTarget).constData()) != 0) {
      const int Errno = errno;
      bool Restored = true;
      for (std::size_t j = i; j-- > 0;) {
        const QByteArray Target = Native(Files[j]->FTarget);
        if (!Backups[j].isEmpty()) {
          if (::rename(Native(Backups[j]).constData(), Target.constData()) == 0) {
            Backups[j].clear();
          } else {
            Restored = false;
          }
        } else {
          Restored = ::unlink(Target.constData()) == 0 && Restored;
        }
      }
      if (Restored) {
        DropBackups();
        File.Fail(Errno);
      }
      // Keep what could not be put back, and say where it is.
      QStringList Kept;
      for (const QString& Backup : Backups) {
        if (!Backup.isEmpty()) {
          Kept << Backup;
        }
      }
      throw Error(QStringLiteral("无法写入文件%1：%2；已写入的文件无法复原，原内容保存在：%3")
                      .arg(Named(File.FPath, File.FTarget), Reason(Errno), Kept.join("、")));
    }
    File.FCommitted = true;
    File.FTemp.clear();
  }
  DropBackups();
  // The renames reach the disk with their folders.
  for (TPendingFile* File : Files) {
    const int Folder = ::open(Native(FolderOf(File->FTarget)).constData(), O_RDONLY | O_CLOEXEC);
    if (Folder >= 0) {
      ::fsync(Folder);
      ::close(Folder);
    }
  }
}

void WriteFileAtomically(const QString& Path, const std::function<void(QIODevice& Out)>& Fill) {
  TPendingFile File(Path);
  Fill(File.Device());
  File.Commit();
}

void WriteFileAtomically(const QString& Path, const QByteArray& Bytes) {
  TPendingFile File(Path);
  File.Write(Bytes);
  File.Commit();
}

QStringList WriteFilesTogether(const std::vector<TFileContent>& Files, const QString& LockPath) {
  // Every target first, so a refused one stops the save before anything is
  // written.
  for (const TFileContent& File : Files) {
    WritableTarget(File.Path);
  }
  QLockFile Lock(LockPath);
  if (!LockPath.isEmpty()) {
    // Only a lock whose process has ended is stale, however long a save
    // takes.
    Lock.setStaleLockTime(0);
    if (!Lock.lock()) {
      const QString Why = Lock.error() == QLockFile::PermissionError
                              ? QStringLiteral("没有权限")
                              : QStringLiteral("锁文件无法建立");
      throw Error(QStringLiteral("无法锁定“%1”：%2").arg(LockPath, Why));
    }
  }
  std::vector<std::unique_ptr<TPendingFile>> Pending;
  std::vector<TPendingFile*> Order;
  for (const TFileContent& File : Files) {
    Pending.push_back(std::make_unique<TPendingFile>(File.Path));
    Pending.back()->Write(File.Bytes);
    Order.push_back(Pending.back().get());
  }
  CommitTogether(Order);
  QStringList Written;
  for (const TFileContent& File : Files) {
    Written << File.Path;
  }
  return Written;
}

}  // namespace lumidot

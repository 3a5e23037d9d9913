// Checked targets, temporary files beside them and renames (POSIX).
#include "files/safe_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace lumidot {

namespace {

// More links than this in a row are taken for a loop.
constexpr int kMaxLinks = 40;

std::runtime_error Error(const QString& Text) {
  return std::runtime_error(Text.toStdString());
}

QString Reason(int Errno) {
  return SystemReason(Errno);
}

QByteArray Native(const QString& Path) {
  return NativePath(Path);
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
    const QString To = PathFromNative(Link.left(Length));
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

// The start of every temporary beside Target: ".lumidot-" and a hash of
// the target's full path (its folder with links followed), so a later save
// of the same target knows its temporaries by name, however long the
// target's own name is.
QByteArray TemporaryPrefix(const QString& Target) {
  const QByteArray Folder = Native(FolderOf(Target));
  char Real[PATH_MAX];
  const QByteArray Full = (::realpath(Folder.constData(), Real) ? QByteArray(Real) : Folder) + '/' +
                          Native(Target.mid(Target.lastIndexOf(QLatin1Char('/')) + 1));
  return ".lumidot-" + QCryptographicHash::hash(Full, QCryptographicHash::Sha1).toHex().left(16) +
         '-';
}

// A name beside Target that no file has: ".lumidot-HASH-PID-XXXXXX", or
// with Tag ".lumidot-HASH-PID-TAG-XXXXXX", made unique by mkostemp. The
// file is created (mode 0600) and its descriptor returned.
int CreateBeside(const QString& Target, const QByteArray& Tag, QString& Name) {
  QByteArray Pattern = Native(FolderOf(Target)) + '/' + TemporaryPrefix(Target) +
                       QByteArray::number(static_cast<qint64>(::getpid())) + '-' +
                       (Tag.isEmpty() ? QByteArray() : Tag + '-') + "XXXXXX";
  const int Fd = ::mkostemp(Pattern.data(), O_CLOEXEC);
  if (Fd >= 0) {
    Name = PathFromNative(Pattern);
  }
  return Fd;
}

// Removes the temporaries of Target left by saves whose process is gone
// (killed, or its machine stopped): ".lumidot-HASH-PID-XXXXXX" and the old
// content a save kept while it moved its files, ".lumidot-HASH-PID-old-
// XXXXXX", with that process no longer running. Copies a message sent the
// user to (".lumidot-HASH-PID-kept-XXXXXX") stay.
void RemoveLeftTemporaries(const QString& Target) {
  const QByteArray Folder = Native(FolderOf(Target));
  const QByteArray Prefix = TemporaryPrefix(Target);
  DIR* Entries = ::opendir(Folder.constData());
  if (!Entries) {
    return;
  }
  while (const dirent* Entry = ::readdir(Entries)) {
    const std::string_view Name(Entry->d_name);
    if (Name.size() <= static_cast<std::size_t>(Prefix.size()) + 7 ||
        Name.substr(0, static_cast<std::size_t>(Prefix.size())) != Prefix.constData()) {
      continue;
    }
    // PID, "-", "old-" or nothing, and the six characters mkostemp chose.
    const std::string_view Rest = Name.substr(static_cast<std::size_t>(Prefix.size()));
    const std::size_t Dash = Rest.find('-');
    if (Dash == 0 || Dash == std::string_view::npos ||
        Rest.find_first_not_of("0123456789") != Dash) {
      continue;
    }
    const std::string_view Tail = Rest.substr(Dash + 1);
    if (!(Tail.size() == 6 || (Tail.size() == 10 && Tail.substr(0, 4) == "old-"))) {
      continue;
    }
    const long long Pid = std::atoll(std::string(Rest.substr(0, Dash)).c_str());
    if (Pid <= 0 || Pid > INT_MAX || Pid == ::getpid()) {
      continue;
    }
    if (::kill(static_cast<pid_t>(Pid), 0) != 0 && errno == ESRCH) {
      ::unlinkat(::dirfd(Entries), Entry->d_name, 0);
    }
  }
  ::closedir(Entries);
}

// The temporary file as a device for writers that stream: every write goes
// straight to the descriptor and the first failure is kept for Finish. (A
// QFile would forget it when the writer closes the device, as the PDF
// writer does.)
class TTemporaryDevice : public QIODevice {
 public:
  explicit TTemporaryDevice(int Fd) : FFd(Fd) {
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }
  int Errno() const { return FErrno; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* Data, qint64 Size) override {
    if (FErrno != 0) {
      return -1;
    }
    if (!WriteAll(FFd, Data, static_cast<std::size_t>(Size))) {
      FErrno = errno != 0 ? errno : EIO;
      setErrorString(Reason(FErrno));
      return -1;
    }
    return Size;
  }

 private:
  int FFd;
  int FErrno = 0;
};

// Keeps the old content of Target under a new name beside it: a second
// link to the same file, or a copy where links are not possible. Returns
// the name, or throws.
QString KeepOldContent(const TPendingFile& File) {
  QString Backup;
  const int Fd = CreateBeside(File.Target(), "old", Backup);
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

// The lock file of a save. It is honoured only while a process holds an
// open file lock (flock) on it, as a save does from taking it to removing
// it: a lock file that nobody holds is left over from a save that ended
// without removing it (killed, or its machine stopped), whatever it says,
// and is taken over at once. Only its first bytes are ever read, to tell a
// lock another machine wrote ("PID\nlumidot\nHOST\n"): a save there may
// still be running where our file lock does not reach, so that one is
// refused with a message instead.
class TSaveLock {
 public:
  explicit TSaveLock(const QString& Path) : FPath(Path) {
    const QByteArray Name = Native(Path);
    for (;;) {
      FFd = ::open(Name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
      if (FFd < 0) {
        const int Errno = errno;
        const QString Why = Errno == EACCES || Errno == EPERM
                                ? QStringLiteral("没有权限在这个文件夹建立锁文件")
                                : QStringLiteral("锁文件无法建立（%1）").arg(Reason(Errno));
        throw Error(QStringLiteral("无法锁定“%1”：%2").arg(Path, Why));
      }
      struct stat Held {};
      if (::fstat(FFd, &Held) != 0 || !S_ISREG(Held.st_mode)) {
        Release(false);
        throw Error(QStringLiteral("无法锁定“%1”：锁文件不是普通文件，请删除它后再保存").arg(Path));
      }
      // A save that holds it is waited for, however long it takes.
      while (::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
          const int Errno = errno;
          Release(false);
          throw Error(
              QStringLiteral("无法锁定“%1”：锁文件无法加锁（%2）").arg(Path, Reason(Errno)));
        }
        ::usleep(50 * 1000);
      }
      // The save we waited for may have removed the file as it ended, and
      // another taken a new one: the lock counts only on the file the name
      // still gives.
      struct stat Now {};
      if (::lstat(Name.constData(), &Now) != 0 || Now.st_dev != Held.st_dev ||
          Now.st_ino != Held.st_ino) {
        Release(false);
        continue;
      }
      break;
    }
    const QString Host = WrittenHost();
    if (!Host.isEmpty() && Host != QSysInfo::machineHostName()) {
      Release(false);
      throw Error(QStringLiteral("无法保存：锁文件“%1”是电脑“%2”上的保存建立的；"
                                 "如果那里没有正在保存这个项目，请删除这个锁文件后再保存")
                      .arg(Path, Host));
    }
    // Ours now: what it says is for the people looking at it.
    const QByteArray Says = QByteArray::number(static_cast<qint64>(::getpid())) + "\nlumidot\n" +
                            QSysInfo::machineHostName().toUtf8() + "\n";
    if (::ftruncate(FFd, 0) == 0) {
      static_cast<void>(::pwrite(FFd, Says.constData(), static_cast<size_t>(Says.size()), 0));
    }
  }
  ~TSaveLock() { Release(true); }
  TSaveLock(const TSaveLock&) = delete;
  TSaveLock& operator=(const TSaveLock&) = delete;

 private:
  // The host a lock file names on its third line, from its first bytes
  // only (a huge file of garbage is not read); empty when it names none.
  QString WrittenHost() const {
    char Head[1024];
    const ssize_t Got = ::pread(FFd, Head, sizeof Head, 0);
    if (Got <= 0) {
      return {};
    }
    const QList<QByteArray> Lines = QByteArray(Head, Got).split('\n');
    bool Number = false;
    Lines[0].toLongLong(&Number);
    if (Lines.size() < 4 || !Number || Lines[1].isEmpty() || Lines[2].isEmpty()) {
      return {};
    }
    return QString::fromUtf8(Lines[2]);
  }

  // Lets go of the file; with Remove, removes it first when the name still
  // gives it, so a save waiting for it starts over on a new one.
  void Release(bool Remove) {
    if (FFd < 0) {
      return;
    }
    if (Remove) {
      struct stat Held {};
      struct stat Now {};
      const QByteArray Name = Native(FPath);
      if (::fstat(FFd, &Held) == 0 && ::lstat(Name.constData(), &Now) == 0 &&
          Held.st_dev == Now.st_dev && Held.st_ino == Now.st_ino) {
        ::unlink(Name.constData());
      }
    }
    ::close(FFd);
    FFd = -1;
  }

  QString FPath;
  int FFd = -1;
};

}  // namespace

QString SystemReason(int Errno) {
  switch (Errno) {
    case ENOENT:
      return QStringLiteral("没有这个文件或文件夹");
    case EACCES:
    case EPERM:
      return QStringLiteral("没有权限");
    case ENOSPC:
      return QStringLiteral("磁盘已满");
    case EDQUOT:
      return QStringLiteral("磁盘配额已用完");
    case EFBIG:
      return QStringLiteral("文件超过了允许的大小（磁盘已满或文件大小受限）");
    case EROFS:
      return QStringLiteral("这个磁盘是只读的");
    case ENAMETOOLONG:
      return QStringLiteral("文件名太长");
    case ELOOP:
      return QStringLiteral("符号链接太多（可能是循环链接）");
    case ENOTDIR:
      return QStringLiteral("路径中有一部分不是文件夹");
    case EISDIR:
      return QStringLiteral("这是一个文件夹");
    case EIO:
      return QStringLiteral("磁盘读写出错");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("打开的文件太多");
    case ENOMEM:
      return QStringLiteral("内存不足");
    case EEXIST:
      return QStringLiteral("文件已存在");
    case EXDEV:
      return QStringLiteral("不能跨磁盘移动");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("文件正被使用");
    case ENXIO:
    case ENODEV:
      return QStringLiteral("设备不存在");
    case EAGAIN:
      return QStringLiteral("暂时无法访问，请稍后重试");
    default:
      return QStringLiteral("系统错误 %1").arg(Errno);
  }
}

QByteArray NativePath(const QString& Path) {
  QByteArray Bytes;
  Bytes.reserve(Path.size() * 3);
  for (qsizetype i = 0; i < Path.size(); ++i) {
    const char16_t U = Path[i].unicode();
    // A byte that was no UTF-8 in the name it came from.
    if (U >= 0xDC80 && U <= 0xDCFF) {
      Bytes += static_cast<char>(U - 0xDC00);
      continue;
    }
    char32_t Code = U;
    if (QChar::isHighSurrogate(U) && i + 1 < Path.size() && Path[i + 1].isLowSurrogate()) {
      Code = QChar::surrogateToUcs4(U, Path[++i].unicode());
    } else if (QChar::isSurrogate(U)) {
      Code = 0xFFFD;
    }
    if (Code < 0x80) {
      Bytes += static_cast<char>(Code);
    } else if (Code < 0x800) {
      Bytes += static_cast<char>(0xC0 | (Code >> 6));
      Bytes += static_cast<char>(0x80 | (Code & 0x3F));
    } else if (Code < 0x10000) {
      Bytes += static_cast<char>(0xE0 | (Code >> 12));
      Bytes += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
      Bytes += static_cast<char>(0x80 | (Code & 0x3F));
    } else {
      Bytes += static_cast<char>(0xF0 | (Code >> 18));
      Bytes += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
      Bytes += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
      Bytes += static_cast<char>(0x80 | (Code & 0x3F));
    }
  }
  return Bytes;
}

QString PathFromNative(const QByteArray& Bytes) {
  QString Path;
  Path.reserve(Bytes.size());
  const auto* P = reinterpret_cast<const unsigned char*>(Bytes.constData());
  const qsizetype Size = Bytes.size();
  for (qsizetype i = 0; i < Size;) {
    const unsigned char B = P[i];
    int Length = 0;
    char32_t Code = 0;
    char32_t Least = 0;
    if (B < 0x80) {
      Path += QChar(B);
      ++i;
      continue;
    }
    if (B >= 0xC2 && B <= 0xDF) {
      Length = 2, Code = B & 0x1F, Least = 0x80;
    } else if (B >= 0xE0 && B <= 0xEF) {
      Length = 3, Code = B & 0x0F, Least = 0x800;
    } else if (B >= 0xF0 && B <= 0xF4) {
      Length = 4, Code = B & 0x07, Least = 0x10000;
    }
    bool Valid = Length > 0 && i + Length <= Size;
    for (int k = 1; Valid && k < Length; ++k) {
      Valid = (P[i + k] & 0xC0) == 0x80;
      Code = (Code << 6) | (P[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are no
    // UTF-8 either.
    Valid = Valid && Code >= Least && Code <= 0x10FFFF && !(Code >= 0xD800 && Code <= 0xDFFF);
    if (!Valid) {
      Path += QChar(static_cast<char16_t>(0xDC00 + B));
      ++i;
      continue;
    }
    Path += QString::fromUcs4(&Code, 1);
    i += Length;
  }
  return Path;
}

QString LockPathFor(const QString& Target) {
  const QString File = Target.mid(Target.lastIndexOf(QLatin1Char('/')) + 1);
  if (Native(File).size() + 5 <= NAME_MAX) {
    return Target + QStringLiteral(".lock");
  }
  return FolderOf(Target) + QLatin1Char('/') + PathFromNative(TemporaryPrefix(Target)) +
         QStringLiteral("lock");
}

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
  RemoveLeftTemporaries(FTarget);
  FFd = CreateBeside(FTarget, QByteArray(), FTemp);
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
    if (FFinished || FFd < 0) {
      throw std::logic_error("TPendingFile::Device after Finish");
    }
    FDevice = std::make_unique<TTemporaryDevice>(FFd);
  }
  return *FDevice;
}

void TPendingFile::Finish() {
  if (FFinished) {
    return;
  }
  if (FDevice) {
    const int Errno = static_cast<TTemporaryDevice&>(*FDevice).Errno();
    FDevice.reset();
    if (Errno != 0) {
      Fail(Errno);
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
      // Keep what could not be put back, under names the next save leaves
      // alone, and say where it is.
      QStringList Kept;
      for (std::size_t j = 0; j < Backups.size(); ++j) {
        if (Backups[j].isEmpty()) {
          continue;
        }
        QString Name;
        const int Fd = CreateBeside(Files[j]->FTarget, "kept", Name);
        if (Fd >= 0) {
          ::close(Fd);
          if (::rename(Native(Backups[j]).constData(), Native(Name).constData()) == 0) {
            Backups[j] = Name;
          } else {
            ::unlink(Native(Name).constData());
          }
        }
        Kept << Backups[j];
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
  std::optional<TSaveLock> Lock;
  if (!LockPath.isEmpty()) {
    Lock.emplace(LockPath);
  }
  std::vector<std::unique_ptr<TPendingFile>> Pending;
  std::vector<TPendingFile*> Order;
  for (const TFileContent& File : Files) {
    Pending.push_back(std::make_unique<TPendingFile>(File.Path));
    if (File.Stream)
      File.Stream(*Pending.back());
    else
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

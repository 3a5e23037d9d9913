// Writing files so that nothing is lost and nothing is half written: a
// target is checked before anything is written (reached through any
// symbolic links, it must be a regular file or not exist yet, be writable
// and lie in a folder we may write in), the new content goes to a temporary
// file beside it, and only a complete file is renamed over the target.
// Inputs are checked the same way: only regular files are read.
//
// Temporaries are named ".lumidot-HASH-PID-XXXXXX" (HASH from the
// target's path), and the old content a save of several files keeps while
// it moves them ".lumidot-HASH-PID-old-XXXXXX", so a later save of the same
// target removes those a killed save left.
//
// Every error is a std::runtime_error naming the path and the system's
// reason in Chinese ("磁盘已满", "没有权限").
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

namespace lumidot {

// The system's reason for Errno, in Chinese.
QString SystemReason(int Errno);

// A path as the system takes it and back. The file name's bytes need not
// be UTF-8 (a name copied from a GBK system): each byte that is no UTF-8
// is held as the lone surrogate U+DC80..U+DCFF and given back unchanged.
QByteArray NativePath(const QString& Path);
QString PathFromNative(const QByteArray& Bytes);

// The file a save to Path replaces: Path with every symbolic link followed
// (a link to a file that does not exist yet gives the file it names).
// Throws naming Path when that is not a regular file (a folder, a device, a
// pipe), when it exists and is read-only, or when its folder is missing or
// may not be written in.
QString WritableTarget(const QString& Path);

// Throws naming Path unless it is, with links followed, a regular file.
// Never blocks, not even on a named pipe.
void CheckRegularInput(const QString& Path);

// The bytes of the regular file Path (links followed), at most MaxBytes + 1
// of them, so a caller can tell a file larger than MaxBytes. Throws naming
// Path when it cannot be opened or read or is not a regular file; never
// blocks on a named pipe.
QByteArray ReadRegularFile(const QString& Path, qsizetype MaxBytes);

// Whether A and B are the same file on disk (links followed); false when
// either does not exist.
bool SameFile(const QString& A, const QString& B);

// A new content for one file, being written to a temporary file beside its
// target. Commit renames the temporary over the target; a pending file
// destroyed without Commit removes its temporary and leaves the target as
// it was.
class TPendingFile {
 public:
  // Checks the target (WritableTarget) and creates an empty temporary file
  // in its folder with the permissions of the file it replaces (a new file
  // gets the usual ones).
  explicit TPendingFile(const QString& Path);
  ~TPendingFile();
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  const QString& Path() const { return FPath; }      // as given
  const QString& Target() const { return FTarget; }  // links followed

  // Appends bytes; throws naming Path with the system's reason.
  void Write(const char* Data, std::size_t Size);
  void Write(const QByteArray& Bytes) {
    Write(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
  }
  // The temporary as a device, for writers that stream into a QIODevice
  // (an image writer, a PDF writer). Its write errors are reported by
  // Finish. Do not mix with Write.
  QIODevice& Device();
  // Makes the content complete: flushed to the disk and closed. Throws
  // naming Path when any write failed.
  void Finish();
  // Finishes when not done yet, then renames the temporary over the target.
  void Commit();

 private:
  friend void CommitTogether(const std::vector<TPendingFile*>& Files);
  [[noreturn]] void Fail(int Error) const;

  QString FPath;
  QString FTarget;
  QString FTemp;
  int FFd = -1;
  bool FFinished = false;
  bool FCommitted = false;
  std::unique_ptr<QIODevice> FDevice;
};

// Moves every finished file into place, in order. When one move fails, the
// files moved before it get their old content back (or are removed when
// they did not exist), and the error is thrown: either all are replaced or
// none.
void CommitTogether(const std::vector<TPendingFile*>& Files);

// Writes Path through Fill (which writes the whole content into the
// device) into a temporary beside it, then renames it over Path: an
// existing file is replaced whole or left as it was. An exception from Fill
// removes the temporary and passes on.
void WriteFileAtomically(const QString& Path, const std::function<void(QIODevice& Out)>& Fill);
void WriteFileAtomically(const QString& Path, const QByteArray& Bytes);

// One file of WriteFilesTogether: its bytes, or, when Stream is set, what
// writes them into the temporary piece by piece (a large project is never
// whole in memory).
struct TFileContent {
  TFileContent(QString Path, QByteArray Bytes, std::function<void(TPendingFile&)> Stream = nullptr)
      : Path(std::move(Path)), Bytes(std::move(Bytes)), Stream(std::move(Stream)) {}
  QString Path;
  QByteArray Bytes;
  std::function<void(TPendingFile&)> Stream;
};

// Writes all the files or none: every target is checked before anything is
// written, each content goes to a temporary beside its target, and only
// when all are complete are they moved into place (CommitTogether). While
// it works it holds the lock file LockPath (none when empty) with an open
// file lock, so a second call with the same lock, from this or another
// process, waits for the first as long as it runs: two saves of one project
// never end with files of both. A lock file that no process holds is left
// over from a save that was killed, and is taken over at once, whatever it
// holds; one that names another machine is refused with a message naming
// it (a save there may still be running). Returns the paths written, in
// order.
QStringList WriteFilesTogether(const std::vector<TFileContent>& Files, const QString& LockPath);

// The lock file of a save to Target: Target + ".lock", or where that name
// would be too long for the file system, a name of bounded length beside
// it.
QString LockPathFor(const QString& Target);

}  // namespace lumidot

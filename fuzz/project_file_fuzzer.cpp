// Fuzzes the project-file reader with the checks the corpus replay makes:
// any bytes must either read or give one std::runtime_error naming the
// file, never crash, hang or allocate without bound; what reads must save
// and read back to the same text.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "files/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  const lumidot::checks::TInputCheck Check =
      lumidot::checks::CheckProjectFileInput(Bytes, QStringLiteral("fuzz.lmd"));
  if (!Check.Fault.empty()) {
    std::fprintf(stderr, "%s\n", Check.Fault.c_str());
    std::abort();
  }
  return 0;
}

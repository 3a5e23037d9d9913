// Fuzzes the font text reader with the checks the corpus replay makes: any
// text must decode or give one std::runtime_error, and a decoded font must
// encode to a text that decodes to the same font.
#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "files/reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
  const lumidot::checks::TInputCheck Check = lumidot::checks::CheckFontTextInput(Bytes);
  if (!Check.Fault.empty()) {
    std::fprintf(stderr, "%s\n", Check.Fault.c_str());
    std::abort();
  }
  return 0;
}

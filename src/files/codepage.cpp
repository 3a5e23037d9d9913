// GB18030 conversions through the C library's iconv.
#include "files/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace lumidot {
namespace {

class TIconv {
 public:
  TIconv(const char* To, const char* From) : FHandle(iconv_open(To, From)) {
    if (FHandle == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("The code page conversion from ") + From + " to " + To +
                               " is not available on this system");
    }
  }
  ~TIconv() { iconv_close(FHandle); }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;

  // Converts In[*Offset..] into Out until the input ends or a sequence
  // fails; advances *Offset past what converted. Returns 0 when all input
  // converted, else the errno of the failure (EILSEQ, EINVAL).
  int Convert(const QByteArray& In, qsizetype* Offset, QByteArray* Out) {
    char* in = const_cast<char*>(In.constData()) + *Offset;
    size_t inLeft = static_cast<size_t>(In.size() - *Offset);
    while (inLeft > 0) {
      char buffer[1024];
      char* out = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = iconv(FHandle, &in, &inLeft, &out, &outLeft);
      const int error = errno;
      Out->append(buffer, static_cast<qsizetype>(out - buffer));
      *Offset = In.size() - static_cast<qsizetype>(inLeft);
      if (result == static_cast<size_t>(-1) && error != E2BIG) {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
        return error;
      }
    }
    return 0;
  }

 private:
  iconv_t FHandle;
};

const QByteArray kReplacementUtf8 = QByteArrayLiteral("\xEF\xBF\xBD");

}  // namespace

QByteArray ToGb18030(const QString& Text) {
  // toUtf8 turns unpaired surrogates into "?", so the input is always valid.
  const QByteArray utf8 = Text.toUtf8();
  TIconv converter("GB18030", "UTF-8");
  QByteArray result;
  qsizetype offset = 0;
  if (converter.Convert(utf8, &offset, &result) != 0) {
    throw std::runtime_error("Text cannot be converted to the GB18030 code page");
  }
  return result;
}

QString FromGb18030(const QByteArray& Bytes) {
  TIconv converter("UTF-8", "GB18030");
  QByteArray utf8;
  qsizetype offset = 0;
  if (converter.Convert(Bytes, &offset, &utf8) != 0) {
    throw std::runtime_error("Invalid GB18030 text at byte " + std::to_string(offset + 1));
  }
  return QString::fromUtf8(utf8);
}

QString FromGb18030Lenient(const QByteArray& Bytes) {
  TIconv converter("UTF-8", "GB18030");
  QByteArray utf8;
  qsizetype offset = 0;
  while (converter.Convert(Bytes, &offset, &utf8) != 0) {
    utf8.append(kReplacementUtf8);
    ++offset;  // skip the offending byte and go on after it
  }
  return QString::fromUtf8(utf8);
}

}  // namespace lumidot

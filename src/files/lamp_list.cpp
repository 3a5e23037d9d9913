// Writing the lamp list.
#include "files/lamp_list.h"

#include <string>

#include "files/number_format.h"

namespace lumidot {

namespace {

// A field as RFC 4180 has it: quoted, with doubled quotes, when it holds a
// comma, a quote or a line break.
void AppendField(std::string& Out, const QString& Text) {
  const std::string Bytes = Text.toStdString();
  if (Bytes.find_first_of(",\"\r\n") == std::string::npos) {
    Out += Bytes;
    return;
  }
  Out += '"';
  for (const char C : Bytes) {
    if (C == '"') {
      Out += '"';
    }
    Out += C;
  }
  Out += '"';
}

}  // namespace

QByteArray LampListCsv(const TRoute& Route, const QStringList& CharacterTexts) {
  std::string Out;
  Out.reserve(40 * (Route.Lamps.size() + 1));
  Out += kLampListHeader;
  Out += "\r\n";
  for (const TRouteLamp& Lamp : Route.Lamps) {
    Out += std::to_string(Lamp.Chain + 1);
    Out += ',';
    Out += std::to_string(Lamp.Index + 1);
    Out += ',';
    AppendReal(Out, Lamp.Centre.X);
    Out += ',';
    AppendReal(Out, Lamp.Centre.Y);
    Out += ',';
    AppendField(Out, CharacterTexts.value(Lamp.Character));
    Out += ',';
    Out += std::to_string(Lamp.Stroke + 1);
    Out += "\r\n";
  }
  return QByteArray::fromStdString(Out);
}

}  // namespace lumidot

#include "protocol/ParamCommands.h"

#include "protocol/PayloadReader.h"

void TDeviceCmd_37_S::DoPacking() {
  FCmdData = QByteArray(1, static_cast<char>(FParamVer));
}

void TDeviceCmd_37_R::DoParse() {
  const TPayloadReader in(FCmdData);
  FParamVer = in.Byte(1);
  FModal = AnsiToTrimmedText(in.BytesUpTo(2, 10));
}

#include "ui/ErrorText.h"

#include "common/Errors.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageStr.h"
#include "ops/RoomTableOps.h"

namespace {

const char* RoomFieldCaptionKey(const QString& field) {
  if (field == QLatin1String("RouterID")) {
    return "Field_Query_NameListRouterID";
  }
  if (field == QLatin1String("GatewayID")) {
    return "Field_Query_NameListGatewayID";
  }
  return "Field_Query_NameListAddress";
}

}  // namespace

QString ErrorText(const EVkdError& error) {
  if (const auto* row = dynamic_cast<const ERoomEntryError*>(&error)) {
    return LangText(row->Key())
        .arg(QString::number(row->Row()), LangText(RoomFieldCaptionKey(row->Field())),
             QString::number(row->Value()), row->OwnerName());
  }
  if (!error.Key().isEmpty() && LanguageKeyIndex(error.Key()) >= 0) {
    return LangText(error.Key());
  }
  return error.Message();
}

/*
 * Turns an operation's error into user text by testing its dynamic type in a fixed order, where
 * the first match decides. Each branch uses the current language's text when its key exists in the
 * language table, and otherwise falls back to the error's own message.
 */
#include "ui/ErrorText.h"

#include "common/Errors.h"
#include "data/DataErrors.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageStr.h"
#include "ops/ArgsError.h"
#include "ops/DeviceLimits.h"
#include "ops/DeviceOpError.h"
#include "ops/RoomTableOps.h"
#include "ui/LimitText.h"

namespace {

// Any field other than the router and gateway IDs gets the address caption.
const char* RoomFieldCaptionKey(const QString& field) {
  if (field == QLatin1String("RouterID")) {
    return "Field_Query_NameListRouterID";
  }
  if (field == QLatin1String("GatewayID")) {
    return "Field_Query_NameListGatewayID";
  }
  return "Field_Query_NameListAddress";
}

QString TextOf(const QString& key, const QString& english) {
  return !key.isEmpty() && LanguageKeyIndex(key) >= 0 ? LangText(key) : english;
}

// A device operation's stop: its text, the suffix every language shares, and its note.
QString StopText(const EDeviceOpError& stop) {
  // A stop whose key the language lacks shows its own message alone, without suffix, refusal code
  // or note.
  if (LanguageKeyIndex(stop.Key()) < 0) {
    return stop.Message();
  }
  QString text = LangText(stop.Key()) + stop.Suffix();
  // The refusal code and the note each add their own line; in the note every %s is replaced by its
  // argument.
  if (const QString code = stop.RefusalCode(); !code.isEmpty()) {
    text += QLatin1Char('\n') + LangText(OpMsg::kStationRefusedCode.Key).arg(code);
  }
  if (!stop.NoteKey().isEmpty()) {
    text += QLatin1Char('\n') +
            TextOf(stop.NoteKey(), stop.NoteText()).replace(QLatin1String("%s"), stop.NoteArg());
  }
  return text;
}

}  // namespace

QString ErrorText(const EVkdError& error) {
  // A room table row error fills its text with the row number, the field's caption, the value and
  // the owner name, in that order.
  if (const auto* row = dynamic_cast<const ERoomEntryError*>(&error)) {
    return LangText(row->Key())
        .arg(QString::number(row->Row()), LangText(RoomFieldCaptionKey(row->Field())),
             QString::number(row->Value()), row->OwnerName());
  }
  if (const auto* limits = dynamic_cast<const ELimitError*>(&error)) {
    return LangText(limits->Key()) + QLatin1Char('\n') + LimitProblemsText(limits->Problems());
  }
  if (const auto* filled = dynamic_cast<const EDeviceOpArgsError*>(&error)) {
    return LanguageKeyIndex(filled->Key()) < 0
               ? filled->Message()
               : EDeviceOpArgsError::Fill(LangText(filled->Key()), filled->Args());
  }
  if (const auto* stop = dynamic_cast<const EDeviceOpError*>(&error)) {
    return StopText(*stop);
  }
  if (const auto* check = dynamic_cast<const EFieldCheckError*>(&error)) {
    const TFieldCheckText& text = check->Text();
    return FormatFieldText(TextOf(QLatin1String(text.Key), QString::fromUtf8(text.English)),
                           check->Field());
  }
  return TextOf(error.Key(), error.Message());
}

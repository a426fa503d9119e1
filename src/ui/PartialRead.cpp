/*
 * When the store reports a partial read, shows an error filled with the count the station reported
 * and the count actually read.
 */
#include "ui/PartialRead.h"

#include "gui/MessageBoxes.h"
#include "lang/LanguageStr.h"
#include "ops/ArgsError.h"
#include "ops/CardOps.h"

void WarnPartial(const TCardStore& store) {
  if (store.Partial()) {
    ShowError(EDeviceOpArgsError::Fill(
        LangText("APP_CardsReadPartly"),
        {QString::number(store.Reported), QString::number(store.Cards.Count())}));
  }
}

#include "gui/SafeConnect.h"

#include "common/Errors.h"
#include "gui/Abort.h"
#include "gui/MessageBoxes.h"
#include "lang/LanguageKeys.h"
#include "lang/LanguageStr.h"

namespace {

// The error's text in the current language when it names a language key, else its own.
QString ErrorText(const EVkdError& error) {
  const QString& key = error.Key();
  if (!key.isEmpty() && LanguageKeyIndex(key) >= 0 && !LangText(key).isEmpty()) {
    return LangText(key);
  }
  return error.Message();
}

void Report(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const EAbort&) {
    // The operation was abandoned on purpose and has said all it had to say.
  } catch (const EVkdError& e) {
    ShowError(ErrorText(e));
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowError(LangText("APP_UnexpectedError"));
  }
}

}  // namespace

void ReportHandlerException(std::exception_ptr error) {
  // Showing the box runs an event loop and may itself fail; nothing may leave this function.
  try {
    Report(std::move(error));
  } catch (...) {
  }
}

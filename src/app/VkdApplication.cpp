/*
 * Wraps Qt's event delivery so that an exception thrown by any event handler is reported, instead
 * of leaving the event loop. ReportEscapedException sorts the exception by type: silence for an
 * abandoned operation, the error's own text, or a generic line.
 */
#include "app/VkdApplication.h"

#include "app/Abort.h"
#include "app/MessageBoxes.h"
#include "common/Errors.h"

TVkdApplication::TVkdApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVkdApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportEscapedException(std::current_exception());
    // The event counts as not handled, and the program carries on with the next event.
    return false;
  }
}

void ReportEscapedException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // The operation was abandoned on purpose and has said all it had to say.
  } catch (const EVkdError& e) {
    // Only the English Message is shown here; the error's Key is not looked up.
    ShowError(e.Message());
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowError(QStringLiteral("An unexpected error ended the operation."));
  }
}

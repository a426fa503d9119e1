#include "ui/BusyState.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace {

// Swallows user input for every object of the application; a quiet one only the closing of
// the window, as the input waits in the window system's queue meanwhile.
class TInputDropper : public QObject {
 public:
  explicit TInputDropper(bool quiet) : FQuiet(quiet) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (FQuiet && event->type() != QEvent::Close) {
      return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::Drop:
        return true;
      case QEvent::Close:
        // Closing the window would pull the link away under the running exchange.
        return event->spontaneous();
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  const bool FQuiet;
};

int gBusyDepth = 0;
TInputDropper* gDropper = nullptr;
bool gQuiet = false;

}  // namespace

TBusyScope::TBusyScope(TBusyLook look) {
  if (gBusyDepth++ > 0) {
    return;
  }
  gQuiet = look == TBusyLook::Quiet;
  if (QCoreApplication* app = QCoreApplication::instance()) {
    gDropper = new TInputDropper(gQuiet);
    app->installEventFilter(gDropper);
  }
  if (!gQuiet && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

TBusyScope::~TBusyScope() {
  if (--gBusyDepth > 0) {
    return;
  }
  if (!gQuiet && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::restoreOverrideCursor();
  }
  delete gDropper;  // removes itself from the application's filters
  gDropper = nullptr;
}

bool ExchangeRunning() {
  return gBusyDepth > 0;
}

void PumpEvents() {
  const TBusyScope busy;  // never let input through, even for a careless caller
  QCoreApplication::processEvents(
      gQuiet ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents, 20);
}

TBusyWidgets::TBusyWidgets(std::initializer_list<QWidget*> widgets)
    : FFocus(QApplication::focusWidget()) {
  for (QWidget* widget : widgets) {
    if (widget != nullptr) {
      FWidgets.emplace_back(widget, widget->isEnabled());
      widget->setEnabled(false);
    }
  }
}

TBusyWidgets::~TBusyWidgets() {
  for (const auto& [widget, enabled] : FWidgets) {
    if (widget) {
      widget->setEnabled(enabled);
    }
  }
  if (FFocus && FFocus->isEnabled()) {
    FFocus->setFocus();
  }
}

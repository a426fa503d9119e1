#include "ui/BusyState.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace {

// Swallows user input for every object of the application.
class TInputDropper : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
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
};

int gBusyDepth = 0;
TInputDropper* gDropper = nullptr;

}  // namespace

TBusyScope::TBusyScope() {
  if (gBusyDepth++ > 0) {
    return;
  }
  if (QCoreApplication* app = QCoreApplication::instance()) {
    gDropper = new TInputDropper;
    app->installEventFilter(gDropper);
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

TBusyScope::~TBusyScope() {
  if (--gBusyDepth > 0) {
    return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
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
  QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

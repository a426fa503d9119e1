/*
 * Shows the start-up splash in a QSplashScreen owned by the form. The constructor sets up a
 * single-shot timer and calls ApplyLanguage. ApplyLanguage loads Splash.png when the file exists,
 * composes the splash, clips it to a rounded mask, shows it and starts the timer. HideSplash,
 * called by the timer or by the main window, stops the timer and hides the screen.
 */
#include "app/SplashForm.h"

#include <QBitmap>
#include <QFileInfo>
#include <QPainter>
#include <QSplashScreen>

#include "app/SplashArt.h"
#include "gui/AppPath.h"
#include "gui/SafeConnect.h"

namespace {

constexpr int kDisplayTimeOutMs = 5000;

QBitmap RoundedMask(const QSize& size) {
  QBitmap mask(size);
  // color0 is clear: only the rounded rectangle painted with color1 stays visible. The 42-pixel
  // radius matches the picture's outline.
  mask.fill(Qt::color0);
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::color1);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRect(QPoint(0, 0), size), 42, 42);
  return mask;
}

}  // namespace

TSplashForm::TSplashForm(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("SplashForm"));
  FDisplayTimeOut.setSingleShot(true);
  FDisplayTimeOut.setInterval(kDisplayTimeOutMs);
  SafeConnect(&FDisplayTimeOut, &QTimer::timeout, this, &TSplashForm::HideSplash);
  ApplyLanguage();
}

TSplashForm::~TSplashForm() = default;

void TSplashForm::ApplyLanguage() {
  QPixmap picture;
  const QString file = AppPath() + QStringLiteral("Splash.png");
  if (QFileInfo(file).isFile()) {
    picture.load(file, "PNG");
  }
  const QPixmap splash = ComposeSplash(picture);
  // Assigning a new screen destroys any screen made by an earlier call.
  FSplashScreen = std::make_unique<QSplashScreen>(splash, Qt::WindowStaysOnTopHint);
  FSplashScreen->setObjectName(QStringLiteral("SplashScreen"));
  FSplashScreen->setMask(RoundedMask(splash.size()));
  FSplashScreen->show();
  FDisplayTimeOut.start();
}

void TSplashForm::HideSplash() {
  FDisplayTimeOut.stop();
  if (FSplashScreen) {
    FSplashScreen->hide();
  }
}

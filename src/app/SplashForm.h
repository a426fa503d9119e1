#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

class QSplashScreen;

// Start-up splash. The form itself is never shown; its SplashScreen shows the picture
// ("Splash.png" beside the program) in a window of its own, above all others, until the main
// window hides it, and for 5 seconds at most.
class TSplashForm : public QWidget {
  Q_OBJECT

 public:
  explicit TSplashForm(QWidget* owner = nullptr);
  ~TSplashForm() override;

  QSplashScreen* SplashScreen() const { return FSplashScreen.get(); }
  void HideSplash();

 private:
  void ApplyLanguage();  // loads the picture and shows the splash

  std::unique_ptr<QSplashScreen> FSplashScreen;
  QTimer FDisplayTimeOut;
};

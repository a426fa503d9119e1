#pragma once

#include <QDialog>

class QFrame;

// Base of the program's dialogs: a background panel filling the window, centred on its
// owner, and the language hook. A constructor cannot reach an override, so the most-derived
// class calls ApplyLanguage() at the end of its own constructor.
class TBaseForm : public QDialog {
  Q_OBJECT

 public:
  explicit TBaseForm(QWidget* owner);

  // Copies the current language's texts into the captions. Overrides call the inherited one
  // first.
  virtual void ApplyLanguage() {}

  QFrame* BKPanel() const { return FBKPanel; }

 private:
  QFrame* FBKPanel;
};

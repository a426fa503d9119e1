#pragma once

#include <QFrame>

// Base of the work frame: the language hook. As with the forms, the most-derived class calls
// ApplyLanguage() at the end of its constructor.
class TBaseFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TBaseFrame(QWidget* owner) : QFrame(owner) {}

  virtual void ApplyLanguage() {}
};

#pragma once

#include <QList>
#include <QString>
#include <deque>

#include "gui/MessageBoxes.h"

// Message boxes for tests: records every box shown and answers questions and file dialogs
// from queues (Yes, and a cancelled dialog, when a queue is empty). Installs itself for its
// lifetime.
class TScriptedBoxes final : public IMessageBoxes {
 public:
  enum class TKind { Error, Info, YesNo, YesNoCancel, OpenFile, SaveFile };
  struct TShown {
    TKind Kind;
    QString Title;
    QString Text;
  };

  TScriptedBoxes() : FPrevious(SetMessageBoxes(this)) {}
  ~TScriptedBoxes() override { SetMessageBoxes(FPrevious); }

  void Error(const QString& title, const QString& text) override {
    Shown.append({TKind::Error, title, text});
  }
  void Info(const QString& text) override { Shown.append({TKind::Info, QString(), text}); }
  bool YesNo(const QString& title, const QString& text) override {
    Shown.append({TKind::YesNo, title, text});
    return Next(Answers, TConfirmResult::Yes) == TConfirmResult::Yes;
  }
  TConfirmResult YesNoCancel(const QString& title, const QString& text) override {
    Shown.append({TKind::YesNoCancel, title, text});
    return Next(Answers, TConfirmResult::Yes);
  }
  QString OpenFileName(const TFileDialogOptions& options) override {
    Shown.append({TKind::OpenFile, options.Title, QString()});
    return Next(FileNames, QString());
  }
  QString SaveFileName(const TFileDialogOptions& options) override {
    Shown.append({TKind::SaveFile, options.Title, QString()});
    return Next(FileNames, QString());
  }

  QList<TShown> Shown;
  std::deque<TConfirmResult> Answers;
  std::deque<QString> FileNames;

 private:
  template <class T>
  static T Next(std::deque<T>& queue, T fallback) {
    if (queue.empty()) {
      return fallback;
    }
    T value = queue.front();
    queue.pop_front();
    return value;
  }

  IMessageBoxes* FPrevious;
};

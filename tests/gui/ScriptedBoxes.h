#pragma once

#include <QList>
#include <QString>
#include <deque>
#include <functional>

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
    QString Text;  // a file dialog's proposed file or folder
    QString Filter;
  };

  TScriptedBoxes() : FPrevious(SetMessageBoxes(this)) {}
  ~TScriptedBoxes() override { SetMessageBoxes(FPrevious); }

  void Error(const QString& title, const QString& text) override {
    Record({TKind::Error, title, text});
  }
  void Info(const QString& text) override { Record({TKind::Info, QString(), text}); }
  bool YesNo(const QString& title, const QString& text) override {
    Record({TKind::YesNo, title, text});
    return Next(Answers, TConfirmResult::Yes) == TConfirmResult::Yes;
  }
  TConfirmResult YesNoCancel(const QString& title, const QString& text) override {
    Record({TKind::YesNoCancel, title, text});
    return Next(Answers, TConfirmResult::Yes);
  }
  QString OpenFileName(const TFileDialogOptions& options) override {
    Record({TKind::OpenFile, options.Title, options.FileName, options.Filter});
    return Next(FileNames, QString());
  }
  QString SaveFileName(const TFileDialogOptions& options) override {
    Record({TKind::SaveFile, options.Title, options.FileName, options.Filter});
    return Next(FileNames, QString());
  }

  QList<TShown> Shown;
  std::deque<TConfirmResult> Answers;
  std::deque<QString> FileNames;
  // Called as each box comes up, for tests that look at the screen at that moment.
  std::function<void(const TShown&)> OnShown;

 private:
  void Record(const TShown& shown) {
    Shown.append(shown);
    if (OnShown) {
      OnShown(shown);
    }
  }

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

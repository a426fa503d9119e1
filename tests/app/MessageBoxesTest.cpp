#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "AppFixture.h"
#include "common/Errors.h"
#include "gui/Abort.h"
#include "gui/QtMessageBoxes.h"

using MessageBoxesTest = TAppFolderTest;

TEST_F(MessageBoxesTest, BoxesCarryTheLanguageTitlesAndTheErrorStopAborts) {
  EXPECT_THROW(ShowErrorAndAbort(QStringLiteral("Download failed")), EAbort);
  FBoxes.Answers = {TConfirmResult::No, TConfirmResult::Cancel};
  EXPECT_FALSE(ConfirmYesNo(QStringLiteral("q1")));
  EXPECT_EQ(ConfirmYesNoCancel(QStringLiteral("q2")), TConfirmResult::Cancel);
  ShowInfo(QStringLiteral("done"));

  ASSERT_EQ(FBoxes.Shown.size(), 4);
  EXPECT_EQ(FBoxes.Shown[0].Kind, TScriptedBoxes::TKind::Error);
  EXPECT_EQ(FBoxes.Shown[0].Title, QStringLiteral("Error"));
  EXPECT_EQ(FBoxes.Shown[0].Text, QStringLiteral("Download failed"));
  EXPECT_EQ(FBoxes.Shown[1].Title, QStringLiteral("Confirm"));
  EXPECT_EQ(FBoxes.Shown[2].Title, QStringLiteral("Confirm"));
  EXPECT_EQ(FBoxes.Shown[3].Title, QString());
}

namespace {

// An object whose event handler fails the way a user operation can.
class TFailingReceiver : public QObject {
 public:
  std::function<void()> Fail;
  int Handled = 0;

 protected:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) {
      return QObject::event(event);
    }
    ++Handled;
    Fail();
    return true;
  }
};

struct TEscape {
  const char* Name;
  std::function<void()> Fail;
  const char* Shown;  // text of the error box, none when empty
};

}  // namespace

TEST_F(MessageBoxesTest, EscapedErrorsEndTheOperationNotTheProgram) {
  const TEscape cases[] = {
      {"abort", [] { Abort(); }, ""},
      {"error stop", [] { ShowErrorAndAbort(QStringLiteral("stopped")); }, "stopped"},
      {"core error", [] { throw EDecodeError(QStringLiteral("bad length")); }, "bad length"},
      {"core error with a language key",
       [] { throw EVkdError(QStringLiteral("file?"), QStringLiteral("APP_InvalidFile")); },
       "Invalid file"},
      {"std error", [] { throw std::runtime_error("out of range"); }, "out of range"},
      {"anything", [] { throw 42; }, "An unexpected error ended the operation."},
  };
  for (const TEscape& c : cases) {
    SCOPED_TRACE(c.Name);
    FBoxes.Shown.clear();
    TFailingReceiver receiver;
    receiver.Fail = c.Fail;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&receiver, &event);
    QCoreApplication::sendEvent(&receiver, &event);  // still served after the failure
    EXPECT_EQ(receiver.Handled, 2);
    if (*c.Shown == '\0') {
      EXPECT_TRUE(FBoxes.Shown.isEmpty());
    } else {
      ASSERT_EQ(FBoxes.Shown.size(), 2);
      EXPECT_EQ(FBoxes.Shown[0].Text, QLatin1String(c.Shown));
    }
  }
}

namespace {

// Closes the next modal box with its window's close button, as a user would.
void CloseNextBox() {
  QTimer::singleShot(20, [] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      box->close();
    } else {
      CloseNextBox();
    }
  });
}

}  // namespace

TEST_F(MessageBoxesTest, ClosingTheDesktopQuestionBoxesCountsAsCancelOrNo) {
  TQtMessageBoxes desktop;
  CloseNextBox();
  EXPECT_EQ(desktop.YesNoCancel(QStringLiteral("Confirm"), QStringLiteral("Save?")),
            TConfirmResult::Cancel);
  CloseNextBox();
  EXPECT_FALSE(desktop.YesNo(QStringLiteral("Confirm"), QStringLiteral("Read?")));
}

/*
 * Checks the message helpers through the fixture's scripted boxes: the title each kind of box
 * carries, and that ShowErrorAndAbort throws EAbort. It also checks that SafeConnect and Guarded
 * turn an exception escaping a handler into an error box while the sender keeps working. Finally,
 * closing a real Qt question box must count as Cancel or No. Every box shown is appended to
 * FBoxes.Shown, and questions consume FBoxes.Answers in order.
 */
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>

#include "AppFixture.h"
#include "common/Errors.h"
#include "gui/Abort.h"
#include "gui/QtMessageBoxes.h"
#include "gui/SafeConnect.h"

using MessageBoxesTest = TAppFolderTest;

TEST_F(MessageBoxesTest, BoxesCarryTheLanguageTitlesAndTheErrorStopAborts) {
  EXPECT_THROW(ShowErrorAndAbort(QStringLiteral("Download failed")), EAbort);
  // No answers the first question and Cancel the second; the error box and the info box consume no
  // answer.
  FBoxes.Answers = {TConfirmResult::No, TConfirmResult::Cancel};
  EXPECT_FALSE(ConfirmYesNo(QStringLiteral("q1")));
  EXPECT_EQ(ConfirmYesNoCancel(QStringLiteral("q2")), TConfirmResult::Cancel);
  ShowInfo(QStringLiteral("done"));

  // Four boxes appear in call order: error, two questions, info. Only the info box has an empty
  // title.
  ASSERT_EQ(FBoxes.Shown.size(), 4);
  EXPECT_EQ(FBoxes.Shown[0].Kind, TScriptedBoxes::TKind::Error);
  EXPECT_EQ(FBoxes.Shown[0].Title, QStringLiteral("Error"));
  EXPECT_EQ(FBoxes.Shown[0].Text, QStringLiteral("Download failed"));
  EXPECT_EQ(FBoxes.Shown[1].Title, QStringLiteral("Confirm"));
  EXPECT_EQ(FBoxes.Shown[2].Title, QStringLiteral("Confirm"));
  EXPECT_EQ(FBoxes.Shown[3].Title, QString());
}

namespace {

// A receiver with a member handler that fails the way a user operation can.
class THandler : public QObject {
 public:
  std::function<void()> Fail;
  QStringList Names;

  // Records the argument before failing, so Names proves the handler was reached even on the runs
  // where it throws.
  void NameChanged(const QString& name) {
    Names.append(name);
    Fail();
  }
};

struct TEscape {
  const char* Name;
  std::function<void()> Fail;
  const char* Shown;  // text of the error box, none when empty
};

}  // namespace

TEST_F(MessageBoxesTest, AHandlerEndsItsOperationNotTheProgram) {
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
    QObject sender;
    THandler handler;
    handler.Fail = c.Fail;
    int lambdaCalls = 0;
    // A member handler with the signal's argument, and a callable that takes none of them.
    SafeConnect(&sender, &QObject::objectNameChanged, &handler, &THandler::NameChanged);
    // This callable ignores the signal's QString argument altogether.
    SafeConnect(&sender, &QObject::objectNameChanged, &handler, [&] {
      ++lambdaCalls;
      c.Fail();
    });
    sender.setObjectName(QStringLiteral("a"));
    sender.setObjectName(QStringLiteral("b"));  // still served after the failure
    EXPECT_EQ(handler.Names, QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(lambdaCalls, 2);
    // An empty Shown text means the failure must end the operation without any box.
    if (*c.Shown == '\0') {
      EXPECT_TRUE(FBoxes.Shown.isEmpty());
    } else {
      // Two connections times two name changes give four failures, hence four boxes.
      ASSERT_EQ(FBoxes.Shown.size(), 4);
      EXPECT_EQ(FBoxes.Shown[0].Text, QLatin1String(c.Shown));
    }
  }
}

TEST_F(MessageBoxesTest, GuardedCallsAndEventHandlersReportTheirFailureToo) {
  bool ran = false;
  EXPECT_TRUE(RunGuarded([&] { ran = true; }));
  // RunGuarded returns true when the callable finishes and false when it throws, after showing the
  // error text.
  EXPECT_FALSE(RunGuarded([] { throw EVkdError(QStringLiteral("lost")); }));
  EXPECT_TRUE(ran);
  int queued = 0;
  QMetaObject::invokeMethod(
      qApp, Guarded([&] {
        ++queued;
        Abort();
      }),
      Qt::QueuedConnection);
  // processEvents delivers the queued call. The Abort inside it adds no box, so the only box is
  // the earlier "lost" one.
  QCoreApplication::processEvents();
  EXPECT_EQ(queued, 1);
  ASSERT_EQ(FBoxes.Shown.size(), 1);
  EXPECT_EQ(FBoxes.Shown[0].Text, QStringLiteral("lost"));
}

namespace {

// Closes the next modal box with its window's close button, as a user would.
void CloseNextBox() {
  // Polls every 20 ms until a modal widget is up, then closes it as its title-bar close button
  // would.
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

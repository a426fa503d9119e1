// A long operation abandoned under a station fault, started by mouse events that travel the
// event queue as a user's click does: the error ends at the handler, Qt's own frames unwind
// normally, and the window serves the next click. Under LeakSanitizer the test also shows that
// the abandoned click left nothing behind.
#include <QMouseEvent>
#include <QPushButton>

#include "WorkFrameFixture.h"
#include "lang/LanguageStr.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VKD_LEAK_CHECK 1
#endif

namespace {

// Press and release in the middle of the button, posted so the event loop delivers them.
void PostClick(QPushButton* button) {
  const QPointF at = QRectF(button->rect()).center();
  const QPointF global = button->mapToGlobal(at);
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QCoreApplication::postEvent(
        button, new QMouseEvent(type, at, global, Qt::LeftButton, held, Qt::NoModifier));
  }
}

using AbandonedClickTest = WorkFrameTest;

TEST_F(AbandonedClickTest, AFailedUploadEndsAtItsHandlerAndLeavesTheWindowUsable) {
  auto* upload = Find<QPushButton>("Btn_Upload");
  ASSERT_TRUE(upload->isEnabled());
  FSim->DropAcks(1000000);
  PostClick(upload);
  // Upload waits for several acknowledgements with their retries before it gives up.
  ASSERT_TRUE(WaitFor([&] { return !FBoxes.Shown.isEmpty(); }, 4 * kSetUpWaitMs));
  EXPECT_EQ(BoxTexts(TScriptedBoxes::TKind::Error), QStringList{LangText("APP_UploadFail")});
  ExpectCleanedUp();

  FSim->DropAcks(0);
  FBoxes.Shown.clear();
  ASSERT_TRUE(WaitFor([&] { return upload->isEnabled(); }, kSetUpWaitMs));
  PostClick(upload);
  ASSERT_TRUE(WaitFor([&] { return !FBoxes.Shown.isEmpty(); }, 4 * kSetUpWaitMs));
  EXPECT_EQ(BoxTexts(TScriptedBoxes::TKind::Info), QStringList{LangText("APP_UploadSucc")});
  ExpectCleanedUp();
#ifdef VKD_LEAK_CHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "see the leak report above";
#endif
}

}  // namespace

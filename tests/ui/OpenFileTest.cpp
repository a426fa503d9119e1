// Files that reach the window from outside its dialogs: the command line, a drop, the
// recently used files.
#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include "WorkFrameFixture.h"
#include "gui/RecentFiles.h"
#include "ui/AccessFilePage.h"

namespace {

using TKind = TScriptedBoxes::TKind;

// Recent files are cleared after the base setup, so the first recent entry can only be a file from
// this test.
class OpenFileTest : public WorkFrameTest {
 protected:
  void SetUp() override {
    WorkFrameTest::SetUp();
    ClearRecentFiles();
  }

  // A device file whose monitor time tells it apart.
  QString DeviceFile(const QString& name, int monTime) {
    Find<QSpinBox>("Edit_MonTime")->setValue(monTime);
    const QString path = AppFile(name);
    FBoxes.FileNames = {path};
    Run([&] { FFrame->SaveAs(); });
    FFrame->NewDevice();
    return path;
  }

  // Two cards with user code 05 and no master cards.
  QString CardFile(const QString& name) {
    TCardList cards;
    for (const char* number : {"00001234", "00005678"}) {
      auto card = std::make_unique<TCardItem>();
      card->SetCardNo(QLatin1String(number));
      card->SetUserCode(QStringLiteral("05"));
      const QString name = card->CardNo();
      cards.Add(name, std::move(card));
    }
    const QString path = AppFile(name);
    TDevice_VKD27S::SaveCardList(cards, QString(), QString(), path);
    return path;
  }

  // The enter event must be accepted before the drop is sent, which shows that the form takes file
  // URLs.
  void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FForm.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(FForm.get(), &drop);
  }
};

}  // namespace

TEST_F(OpenFileTest, DeviceFileOpensAndBecomesARecentFile) {
  const QString file = DeviceFile(QStringLiteral("site.ddx"), 45);
  // Saving shows boxes; clearing them lets the open be checked for boxes of its own.
  FBoxes.Shown.clear();
  FForm->OpenFile(file);
  EXPECT_EQ(FFrame->Device().DeviceFile(), file);
  EXPECT_EQ(Spin("Edit_MonTime"), 45);
  // The title ends with the file's native path once the modified placeholder is removed.
  EXPECT_TRUE(
      FForm->windowTitle().remove(QStringLiteral("[*]")).endsWith(QDir::toNativeSeparators(file)));
  EXPECT_TRUE(FBoxes.Shown.isEmpty());
  EXPECT_EQ(RecentFiles().value(0), file);

  // The File menu lists it; choosing it opens it again.
  FFrame->NewDevice();
  auto* recent = FForm->findChild<QMenu*>(QStringLiteral("MM_File_Recent"));
  ASSERT_NE(recent, nullptr);
  // The menu is filled when it is about to be shown, so the signal is emitted by hand.
  emit recent->aboutToShow();
  auto* first = FForm->findChild<QAction*>(QStringLiteral("MM_File_Recent1"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->toolTip(), file);
  first->trigger();
  EXPECT_EQ(FFrame->Device().DeviceFile(), file);
}

TEST_F(OpenFileTest, CardListOpensOnTheAccessFileSubPage) {
  FForm->OpenFile(CardFile(QStringLiteral("door.acd")));
  // Page 3 is the Access page.
  EXPECT_EQ(FFrame->WorkPage()->currentIndex(), 3);
  EXPECT_EQ(Find<QTabWidget>("AccessPager")->currentWidget()->objectName(),
            QStringLiteral("AccessPager_File"));
  EXPECT_EQ(FFrame->AccessFilePage()->CurrAccessFile(), AppFile(QStringLiteral("door.acd")));
  EXPECT_EQ(Text("Label_CardCount"), QStringLiteral("2"));
}

TEST_F(OpenFileTest, WhatCannotBeOpenedIsSaidOnceAndChangesNothing) {
  const QString missing = AppFile(QStringLiteral("gone.ddx"));
  const QString other = AppFile(QStringLiteral("notes.txt"));
  // An empty file of a kind the window does not open.
  QFile(other).open(QIODevice::WriteOnly);
  FForm->OpenFile(missing);
  FForm->OpenFile(other);
  ASSERT_EQ(BoxTexts(TKind::Error).size(), 2);
  EXPECT_TRUE(BoxTexts(TKind::Error)[0].contains(missing));
  EXPECT_TRUE(BoxTexts(TKind::Error)[1].contains(other));
  // Neither attempt left a device file in the frame.
  EXPECT_TRUE(FFrame->Device().DeviceFile().isEmpty());
}

TEST_F(OpenFileTest, DroppedFileOpensAndOtherDropsAreRefused) {
  const QString file = DeviceFile(QStringLiteral("dropped.ddx"), 50);
  Drop(file);
  // The drop may open the file later, so the test waits for it.
  ASSERT_TRUE(WaitFor([&] { return FFrame->Device().DeviceFile() == file; }));
  EXPECT_EQ(Spin("Edit_MonTime"), 50);

  QMimeData text;
  text.setText(QStringLiteral("hello"));
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Qt events start out accepted, so the flag is cleared to prove that the form itself accepts or
  // refuses.
  enter.setAccepted(false);
  QApplication::sendEvent(FForm.get(), &enter);
  EXPECT_FALSE(enter.isAccepted());
}

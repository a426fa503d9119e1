/*
 * Drives the access-card page of the work frame against a simulated door station. Each test seeds
 * the station, queues file names and confirm answers in FBoxes, and presses a frame button inside
 * Run. It then checks the boxes shown, the frames the simulator received by code, and the cards
 * left on the station. Modal dialogs opened during a Run are answered by OnNextDialog, which polls
 * for the dialog and acts only once no exchange is running. The fixture's SetUp gives every test
 * five station cards and an add master card, and its helpers write card files and list the
 * automatic backups.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "WorkFrameFixture.h"
#include "common/PackedDecimal.h"
#include "device/Device_VKD27S.h"
#include "ui/AccessCardInputForm.h"
#include "ui/CardViewForm.h"
#include "ui/FrameLink.h"
#include "ui/MCardSettingForm.h"
#include "ui/WorkFrameHost.h"

namespace {

using TKind = TScriptedBoxes::TKind;

// Runs act on the next modal dialog of class D as soon as it is shown.
template <class D>
void OnNextDialog(const std::function<void(D*)>& act) {
  // The timer has no parent and owns itself: it polls every 20 ms until a dialog of class D shows
  // up, then disposes of itself.
  auto* timer = new QTimer;
  timer->setInterval(20);
  // act is captured by value, so the caller's function object may go away before the dialog
  // appears.
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    // qobject_cast yields null both when no modal widget is active and when it is of another
    // class, so other dialogs are passed over.
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    // A click is input: it cannot reach a dialog while an exchange runs.
    if (dialog != nullptr && !ExchangeRunning()) {
      // Stopping before act matters because act may click a button that opens a new modal loop, or
      // register another OnNextDialog; the timer must not fire again meanwhile. deleteLater defers
      // the deletion, since this lambda still runs inside the timer's signal.
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}

// Card numbers start at 12000001 and all user codes are "03". For count 3 that gives 12000001 to
// 12000003, each keyed by its number, which keeps them apart from the station's 10000001 to
// 10000005.
TCardList MakeCards(int count) {
  TCardList cards;
  for (int i = 0; i < count; ++i) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(QString::number(12000001 + i));
    card->SetUserCode(QStringLiteral("03"));
    // The name is taken before the move, because card is empty afterwards.
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
  }
  return cards;
}

// A host with no station linked.
class TNoStation final : public IWorkFrameHost {
 public:
  // Every query answers as an unlinked host, with no comm thread, so a dialog built on it must
  // refuse any station work.
  bool DeviceLinked() const override { return false; }
  quint8 ParamVer() const override { return '0'; }
  TRS485CommThread* CommThread() const override { return nullptr; }
  void ShowTitle(const QString&) override {}
};

// Marks one row of the card view for deletion by editing its Selected field and posting it. Rows
// are zero-based: rows 1 and 3 of the seeded station are cards 10000002 and 10000004.
void SelectRow(TCardViewForm* dialog, int row) {
  TMySimpleADODataset* table = dialog->Query_Access();
  table->GotoRecord(row);
  table->Edit();
  table->FieldByName("Selected")->SetAsBoolean(true);
  table->Post();
}

}  // namespace

class AccessPageTest : public CardFrameTest {
 protected:
  void SetUp() override {
    // A fatal failure in the base setup ends this SetUp before the simulator is touched.
    ASSERT_NO_FATAL_FAILURE(CardFrameTest::SetUp());
    // Seeds cards 10000001 to 10000005 with user codes 1 to 5. MasterDel is left alone, which is
    // why backups show "00000000" for it.
    FSim->WithStation([](TSimStation& s) {
      for (quint32 i = 1; i <= 5; ++i) {
        s.Cards.append(TSimCard{10000000 + i, static_cast<int>(i)});
      }
      s.MasterAdd = 12345678;
      return 0;
    });
  }
  // Only file names are returned; tests join them to BackupFolder to get a path.
  QStringList Backups() const { return QDir(BackupFolder()).entryList(QDir::Files); }
  // The folder vkd27ctl uses too, whatever the program's name.
  QString BackupFolder() const { return FData.path() + "/vkd27-config/CardBackups"; }
  // Writes count cards with add master "11111111" and delete master "22222222"; the card view
  // later shows these file values.
  QString WriteCardFile(int count) const {
    const QString file = FFolder.filePath(QStringLiteral("restore.acd"));
    TDevice_VKD27S::SaveCardList(MakeCards(count), "11111111", "22222222", file);
    return file;
  }
};

TEST_F(AccessPageTest, DeviceSubPageShowsItsButtonsDescriptionsAndNote) {
  const std::pair<const char*, const char*> rows[] = {
      {"Btn_BackupAccess", "Backup to File"},
      {"Btn_RestoreAccess", "Restore From File"},
      {"Btn_AddAccess", "Add Card"},
      {"Btn_DeleteAccess", "Delete Card"},
      {"Btn_SettingManangerCard", "Setup Master Card"},
      {"Btn_ViewCard", "View Card"},
      {"Btn_ClearCard", "Clear Card"},
      {"Btn_RestoreBackup", "Restore Backup"}};
  for (const auto& [name, caption] : rows) {
    EXPECT_EQ(Find<QPushButton>(name)->text(), caption) << name;
  }
  EXPECT_EQ(Text("Label_FRestoreFromFile"),
            "To select a card data backup file and download, note that old cards will be lost!");
  EXPECT_EQ(Text("Label_FAccessOperationNote"),
            "Note:   Device must be connected before operation!");
  // Tab 1 of AccessPager is the file sub-page.
  EXPECT_EQ(Find<QTabWidget>("AccessPager")->tabText(1), "File Operation");
}

TEST_F(AccessPageTest, BackupSavesTheStationsCardsAndMasterCards) {
  const QString file = FFolder.filePath(QStringLiteral("backup.acd"));
  // The queued name answers the save dialog that the backup opens.
  FBoxes.FileNames = {file};
  Run([&] { FFrame->Btn_BackupAccessClick(); });
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{"Backup access data completed"});
  QString add, del;
  const TCardList saved = TDevice_VKD27S::LoadCardList(file, add, del);
  ASSERT_EQ(saved.Count(), 5);
  // Object(4) is the last of the five seeded cards, and its user code 5 comes back as two digits.
  EXPECT_EQ(saved.Object(4)->CardNo(), "10000005");
  EXPECT_EQ(saved.Object(4)->UserCode(), "05");
  EXPECT_EQ(add, "12345678");
  EXPECT_EQ(del, "00000000");
  ExpectCleanedUp();
}

TEST_F(AccessPageTest, BackupOverAnExistingFileAsksFirst) {
  const QString file = FFolder.filePath(QStringLiteral("old.acd"));
  TDevice_VKD27S::SaveCardList(MakeCards(1), "00000000", "00000000", file);
  FBoxes.FileNames = {file};
  // Answering No to the overwrite prompt must stop before any 0xC1 frame is sent, and must leave
  // the old one-card file as it was.
  FBoxes.Answers = {TConfirmResult::No};
  Run([&] { FFrame->Btn_BackupAccessClick(); });
  ASSERT_EQ(BoxTexts(TKind::YesNo).size(), 1);
  EXPECT_TRUE(BoxTexts(TKind::YesNo)[0].contains(file));
  EXPECT_TRUE(Frames(0xC1).empty());
  QString add, del;
  EXPECT_EQ(TDevice_VKD27S::LoadCardList(file, add, del).Count(), 1);
}

TEST_F(AccessPageTest, RefusedRestoreFrameShowsTheCodeAndNamesTheAutomaticBackup) {
  FBoxes.FileNames = {WriteCardFile(31)};
  // The simulator refuses write number 2 of the restore.
  FSim->WithStation([](TSimStation& s) { return s.RefuseCardWriteNo = 2; });
  // Registered before Run, because the restore opens the card view as a modal dialog inside the
  // click. The view must show the 31 file cards and the file's delete master card.
  OnNextDialog<TCardViewForm>([](TCardViewForm* d) {
    EXPECT_EQ(d->findChild<QLabel*>("Label_CardCount")->text(), "31");
    EXPECT_EQ(d->findChild<QLabel*>("Label_MCardDel")->text(), "22222222");
    d->Btn_OK()->click();
  });
  Run([&] { FFrame->Btn_RestoreAccessClick(); });
  const QStringList errors = BoxTexts(TKind::Error);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(
      errors[0].startsWith("Download failed,Please try again! Code:30\n"
                           "The door station refused the request (answer code 30).\n"))
      << errors[0].toStdString();
  const QStringList backups = Backups();
  ASSERT_EQ(backups.size(), 1);
  // The refusal message names the automatic backup taken before the erase, so the user can find
  // the lost cards.
  EXPECT_TRUE(errors[0].contains(backups[0])) << errors[0].toStdString();
  // The refusal leaves 15 cards on the station and the progress bar's maximum at 6, and no success
  // box may follow the error.
  EXPECT_EQ(StationCards().size(), 15);
  EXPECT_EQ(Find<QProgressBar>("ProgressBar")->maximum(), 6);
  EXPECT_TRUE(BoxTexts(TKind::Info).isEmpty());
  ExpectCleanedUp();
}

// Clear Card destroys the same cards a restore does: they are kept in a backup first, which
// the success message names and Restore Backup proposes.
TEST_F(AccessPageTest, ClearCardKeepsTheCardsInABackupThatRestoreBackupProposes) {
  Run([&] { FFrame->Btn_ClearCardClick(); });
  EXPECT_TRUE(StationCards().isEmpty());
  const QStringList backups = Backups();
  ASSERT_EQ(backups.size(), 1);
  // Backups lists names only, so the full path is rebuilt for loading and for the message check.
  const QString backup = BackupFolder() + "/" + backups[0];
  QString add, del;
  EXPECT_EQ(TDevice_VKD27S::LoadCardList(backup, add, del).Count(), 5);
  EXPECT_EQ(add, "12345678");
  const QStringList infos = BoxTexts(TKind::Info);
  ASSERT_EQ(infos.size(), 1);
  EXPECT_TRUE(infos[0].contains(backup)) << infos[0].toStdString();

  // The queued name answers the open dialog of Restore Backup; the check below reads what that
  // dialog proposed.
  FBoxes.FileNames = {backup};
  OnNextDialog<TCardViewForm>([](TCardViewForm* d) { d->Btn_OK()->click(); });
  Run([&] { FFrame->Btn_RestoreBackupClick(); });
  // The last box being an info means the restore finished without an error after it.
  EXPECT_EQ(FBoxes.Shown.last().Kind, TKind::Info);
  // The first OpenFile entry records in its Text the path the open dialog offered.
  const auto opened = std::find_if(FBoxes.Shown.begin(), FBoxes.Shown.end(),
                                   [](const auto& b) { return b.Kind == TKind::OpenFile; });
  ASSERT_NE(opened, FBoxes.Shown.end());
  EXPECT_EQ(opened->Text, backup) << "the newest backup is proposed";
  EXPECT_EQ(StationCards().size(), 5);
  ExpectCleanedUp();
}

// A backup that cannot be written whole must stop the erase it guards.
TEST_F(AccessPageTest, EraseWithoutAProvenBackupIsRefusedAndTheCardsStay) {
  // A file where the backup folder should be: the backup cannot be written.
  ASSERT_TRUE(QDir().mkpath(FData.path() + "/vkd27-config"));
  // Creating an empty file at the folder's path makes the backup folder impossible to create.
  QFile blocker(BackupFolder());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Both Clear Card and Restore attempt an erase, so two errors are expected, each saying the
  // cards were not erased. No 0xC2 frame may be sent and all five cards must stay.
  Run([&] { FFrame->Btn_ClearCardClick(); });
  FBoxes.FileNames = {WriteCardFile(3)};
  OnNextDialog<TCardViewForm>([](TCardViewForm* d) { d->Btn_OK()->click(); });
  Run([&] { FFrame->Btn_RestoreAccessClick(); });
  const QStringList errors = BoxTexts(TKind::Error);
  ASSERT_EQ(errors.size(), 2);
  for (const QString& error : errors) {
    EXPECT_TRUE(error.startsWith("The station's cards were not erased")) << error.toStdString();
  }
  EXPECT_TRUE(Frames(0xC2).empty());
  EXPECT_EQ(StationCards().size(), 5);
  EXPECT_TRUE(BoxTexts(TKind::Info).isEmpty());
}

TEST_F(AccessPageTest, CancelledCardViewDuringRestoreSendsNothing) {
  FBoxes.FileNames = {WriteCardFile(3)};
  // Cancelling the card view must end the restore before any 0xC2 or 0xC4 frame goes out.
  OnNextDialog<TCardViewForm>([](TCardViewForm* d) { d->Btn_Cancel()->click(); });
  Run([&] { FFrame->Btn_RestoreAccessClick(); });
  EXPECT_TRUE(Frames(0xC2).empty());
  EXPECT_TRUE(Frames(0xC4).empty());
  EXPECT_EQ(StationCards().size(), 5);
}

TEST_F(AccessPageTest, AddCardLoopsAndKeepsTheUserCode) {
  // The add dialog reopens after every successful add. The second OnNextDialog is registered from
  // inside act, after OK, so it catches the reopened dialog rather than this one.
  OnNextDialog<TAccessCardInputForm>([this](TAccessCardInputForm* d) {
    d->Edit_CardNo()->setText("00000042");
    // Index 7 of the user code box reads "07"; the reopened dialog must keep it while clearing the
    // card number.
    d->CB_UserCode()->setCurrentIndex(7);
    d->Btn_OK()->click();
    // If OK left the dialog open, rejecting it lets Run return instead of waiting forever.
    if (d->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      d->reject();
    }
    OnNextDialog<TAccessCardInputForm>([](TAccessCardInputForm* again) {
      EXPECT_TRUE(again->Edit_CardNo()->text().isEmpty());
      EXPECT_EQ(again->CB_UserCode()->currentText(), "07");
      again->Btn_Cancel()->click();
    });
  });
  Run([&] { FFrame->Btn_AddAccessClick(); });
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{"This card is added to device"});
  FSim->WithStation([](TSimStation& s) {
    ASSERT_EQ(s.Cards.size(), 6);
    // "00000042" arrives at the station as card number 42.
    EXPECT_EQ(s.Cards.last().CardNo, 42u);
    EXPECT_EQ(s.Cards.last().UserCode, 7);
  });
}

TEST_F(AccessPageTest, MasterCardDialogShowsAndSetsBothInOrder) {
  OnNextDialog<TMCardSettingForm>([](TMCardSettingForm* d) {
    // The dialog opens with the station's current add and delete master cards.
    EXPECT_EQ(d->Edit_CardAdd()->text(), "12345678");
    EXPECT_EQ(d->Edit_CardDel()->text(), "00000000");
    d->Edit_CardAdd()->setText("11111111");
    d->Edit_CardDel()->setText("11112222");
    d->Btn_OK()->click();
    if (d->isVisible()) {
      ADD_FAILURE() << "the dialog stayed open";
      d->reject();
    }
  });
  Run([&] { FFrame->Btn_SettingManangerCardClick(); });
  const auto received = FSim->Received();
  std::vector<int> codes;
  // Only 0xC5 and 0xC6 are kept, so other traffic during the Run does not disturb the order check.
  for (const TSimReceived& r : received) {
    if (r.Code == 0xC5 || r.Code == 0xC6) {
      codes.push_back(r.Code);
    }
  }
  EXPECT_EQ(codes, std::vector<int>({0xC5, 0xC6}));
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{"Successed set this manange card"});
  FSim->WithStation([](TSimStation& s) {
    EXPECT_EQ(s.MasterAdd, 11111111u);
    EXPECT_EQ(s.MasterDel, 11112222u);
    return 0;
  });
}

TEST_F(AccessPageTest, DeleteWalksFromTheLastRowAndCountsWhatIsLeft) {
  OnNextDialog<TCardViewForm>([](TCardViewForm* d) {
    EXPECT_EQ(d->findChild<QLabel*>("Label_CardCount")->text(), "5");
    SelectRow(d, 1);
    SelectRow(d, 3);
    // Deleting inside the view removes both rows at once and updates the count label from 5 to 3.
    d->Btn_DeleteClick();
    EXPECT_EQ(d->Query_Access()->RecordCount(), 3);
    EXPECT_EQ(d->findChild<QLabel*>("Label_CardCount")->text(), "3");
    d->Btn_OK()->click();
  });
  Run([&] { FFrame->Btn_DeleteAccessClick(); });
  const std::vector<TSimReceived> deletes = Frames(0xC3);
  ASSERT_EQ(deletes.size(), 2u);
  // The four packed-decimal bytes after the first two payload bytes hold the card number. Row 3
  // (card 10000004) is deleted before row 1 (card 10000002).
  EXPECT_EQ(deletes[0].Payload.mid(2), IntToPackedDec(10000004, 4)) << "row 4 goes first";
  EXPECT_EQ(deletes[1].Payload.mid(2), IntToPackedDec(10000002, 4));
  EXPECT_EQ(StationCards(), QStringList({"10000001", "10000003", "10000005"}));
  EXPECT_EQ(BoxTexts(TKind::Info), QStringList{"Successed delete selected cards from device"});
}

TEST_F(AccessPageTest, CardViewWithoutStationRefusesToDelete) {
  TNoStation noStation;
  // The link goes through TNoStation, so the dialog sees no linked device.
  TFrameLink unlinked(noStation);
  TCardViewForm dialog(FForm.get(), unlinked);
  dialog.SetCardList(MakeCards(3));
  SelectRow(&dialog, 1);
  dialog.Btn_DeleteClick();
  EXPECT_EQ(BoxTexts(TKind::Error), QStringList{"The device not connected"});
  // The refused delete leaves all three rows and shows no success box.
  EXPECT_EQ(dialog.Query_Access()->RecordCount(), 3);
  EXPECT_TRUE(BoxTexts(TKind::Info).isEmpty());
}

TEST_F(AccessPageTest, EmptyCardNumberBoxesAreRefusedAndNothingIsSent) {
  TFrameLink link(*FForm);
  // The input form gets "12345678" as the master card it must not accept as a user card.
  TAccessCardInputForm input(FForm.get(), link, "12345678", "00000000");
  // OK with an empty card number, and then the master form with only its add box filled, each give
  // the same error. Neither may send a 0xC7 or 0xC5 frame.
  input.Btn_OK()->click();
  TMCardSettingForm master(FForm.get(), link);
  master.Edit_CardAdd()->setText("11111111");
  master.Btn_OK()->click();
  EXPECT_EQ(BoxTexts(TKind::Error),
            QStringList({"Please input card No.", "Please input card No."}));
  EXPECT_TRUE(Frames(0xC7).empty());
  EXPECT_TRUE(Frames(0xC5).empty());
  input.Edit_CardNo()->setText("12345678");
  input.Btn_OK()->click();
  EXPECT_EQ(BoxTexts(TKind::Error).last(), "The user card can't be same as master card!");
}

TEST_F(AccessPageTest, CardReadAtTheStationLandsInTheFocusedBox) {
  TFrameLink link(*FForm);
  {
    TMCardSettingForm master(FForm.get(), link);
    master.show();
    master.Edit_CardAdd()->setFocus();
    // Waiting for the first 0xC9 frame means polling has begun before a card is presented.
    ASSERT_TRUE(WaitFor([&] { return !Frames(0xC9).empty(); }));
    FSim->PresentCard(3333);
    // A read card arrives zero-padded to eight digits: 3333 becomes "00003333".
    ASSERT_TRUE(WaitFor([&] { return master.Edit_CardAdd()->text() == "00003333"; }));
    FSim->PresentCard(4444);
    // The second card lands in the delete box and leaves the add box as it was.
    ASSERT_TRUE(WaitFor([&] { return master.Edit_CardDel()->text() == "00004444"; }));
    EXPECT_EQ(master.Edit_CardAdd()->text(), "00003333");
  }

  TAccessCardInputForm input(FForm.get(), link, QString(), QString());
  input.show();
  // The input form fills its card number box the same way.
  FSim->PresentCard(5555);
  ASSERT_TRUE(WaitFor([&] { return input.Edit_CardNo()->text() == "00005555"; }));
}

// Keys typed while the dialogs poll the station's reader arrive through the event queue in
// the middle of the polls; every one must reach the box, in order (Backspace too).
TEST_F(AccessPageTest, CardDialogsKeepKeysTypedWhileTheReaderIsPolled) {
  TFrameLink link(*FForm);
  TAccessCardInputForm input(FForm.get(), link, QString(), QString());
  TMCardSettingForm master(FForm.get(), link);
  const std::pair<QWidget*, QLineEdit*> boxes[] = {{&input, input.Edit_CardNo()},
                                                   {&master, master.Edit_CardAdd()}};
  // Typing 1, 2, 9, Backspace and then 3 to 8 gives "12", then "12345678" once every key has
  // arrived in order.
  const std::vector<std::pair<int, QString>> keys = {
      {Qt::Key_1, "1"}, {Qt::Key_2, "2"}, {Qt::Key_9, "9"}, {Qt::Key_Backspace, ""},
      {Qt::Key_3, "3"}, {Qt::Key_4, "4"}, {Qt::Key_5, "5"}, {Qt::Key_6, "6"},
      {Qt::Key_7, "7"}, {Qt::Key_8, "8"}};
  for (const auto& [dialog, box] : boxes) {
    SCOPED_TRACE(dialog->objectName().toStdString());
    dialog->show();
    box->clear();
    box->setFocus();
    std::size_t typed = 0;
    QTimer typist;
    // box is copied by an init-capture, since a structured binding cannot be captured directly in
    // C++17. typed is shared by reference with the wait below.
    QObject::connect(&typist, &QTimer::timeout, [&, box = box] {
      // Keys are posted only while an exchange runs, so each one arrives in the middle of a poll;
      // the 1 ms timer gives many chances to land there.
      if (ExchangeRunning() && typed < keys.size()) {
        const auto& [key, text] = keys[typed++];
        // postEvent queues the event and takes ownership of it, which is why it is heap-allocated
        // and never deleted here.
        QCoreApplication::postEvent(box,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(box,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
      }
    });
    // Clearing the history makes the 0xC8 count cover only this dialog's polls.
    FSim->ClearHistory();
    typist.start(1);
    // The wait ends only when every key is posted and at least three 0xC8 polls were seen, with up
    // to 10 s allowed.
    ASSERT_TRUE(WaitFor([&] { return typed == keys.size() && Frames(0xC8).size() >= 3; }, 10000));
    typist.stop();
    EXPECT_TRUE(WaitFor([&] { return box->text() == "12345678"; })) << box->text().toStdString();
    // Hiding the dialog before the next pair leaves only one dialog shown.
    dialog->hide();
  }
}

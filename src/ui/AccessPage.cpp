/*
 * Builds the Access page and sets its captions. Build adds the device sub-page and then the file
 * sub-page to the pager, so their indexes match kDevicePage and kFilePage. The device sub-page
 * gets eight named buttons, each in a row with its caption label, followed by a red wrapped note
 * and a stretch. The tabs are added with empty titles, and ApplyLanguage fills the titles and the
 * widget texts, looking each widget up by its object name.
 */
#include "ui/AccessPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "lang/LanguageStr.h"
#include "ui/PageWidgets.h"

void TAccessPage::Build(QWidget* page) {
  AccessPager = new QTabWidget(page);
  AccessPager->setObjectName(QStringLiteral("AccessPager"));
  AccessPager_Device = new QWidget(AccessPager);
  AccessPager_Device->setObjectName(QStringLiteral("AccessPager_Device"));
  AccessPager_File = new QWidget(AccessPager);
  AccessPager_File->setObjectName(QStringLiteral("AccessPager_File"));
  // The order of these two addTab calls must stay as it is, because ApplyLanguage sets the tab
  // titles through the kDevicePage and kFilePage indexes.
  AccessPager->addTab(AccessPager_Device, QString());
  AccessPager->addTab(AccessPager_File, QString());

  QWidget* device = AccessPager_Device;
  Btn_BackupAccess = NamedButton("Btn_BackupAccess", device);
  Btn_RestoreAccess = NamedButton("Btn_RestoreAccess", device);
  Btn_AddAccess = NamedButton("Btn_AddAccess", device);
  Btn_DeleteAccess = NamedButton("Btn_DeleteAccess", device);
  Btn_SettingManangerCard = NamedButton("Btn_SettingManangerCard", device);
  Btn_ViewCard = NamedButton("Btn_ViewCard", device);
  Btn_ClearCard = NamedButton("Btn_ClearCard", device);
  Btn_RestoreBackup = NamedButton("Btn_RestoreBackup", device);
  // Each entry puts a button in a row with the label whose key is named beside it; the same keys
  // are listed again in ApplyLanguage.
  QGridLayout* rows = ActionRows(device, {{Btn_BackupAccess, "Label_FBackupToFile"},
                                          {Btn_RestoreAccess, "Label_FRestoreFromFile"},
                                          {Btn_AddAccess, "Label_FAddCard"},
                                          {Btn_DeleteAccess, "Label_FDeleteCard"},
                                          {Btn_SettingManangerCard, "Label_FSetMasterCard"},
                                          {Btn_ViewCard, "Label_FViewCard"},
                                          {Btn_ClearCard, "Label_ClearCard"},
                                          {Btn_RestoreBackup, "Label_FRestoreBackup"}});
  // The vertical spacing of 14 applies only to the button rows. The 20 set below spaces the rows
  // block from the note.
  rows->setVerticalSpacing(14);
  QLabel* note = NamedLabel("Label_FAccessOperationNote", device);
  note->setStyleSheet(QStringLiteral("color: #b3261e;"));
  note->setWordWrap(true);
  auto* deviceLayout = new QVBoxLayout(device);
  deviceLayout->setContentsMargins(16, 16, 16, 16);
  deviceLayout->setSpacing(20);
  deviceLayout->addLayout(rows);
  deviceLayout->addWidget(note);
  // The stretch holds the rows and the note at the top of the sub-page.
  deviceLayout->addStretch(1);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(AccessPager);
}

void TAccessPage::ApplyLanguage(QWidget* page) {
  AccessPager->setTabText(kDevicePage, LangText("Label_AccessPager_Device"));
  AccessPager->setTabText(kFilePage, LangText("Label_AccessPager_File"));
  // The captions are found by the object names given in Build, so a widget renamed there has to be
  // renamed in this list too.
  ApplyOwnCaptions(
      page, {"Btn_BackupAccess", "Btn_RestoreAccess", "Btn_AddAccess", "Btn_DeleteAccess",
             "Btn_SettingManangerCard", "Btn_ViewCard", "Btn_ClearCard", "Label_FBackupToFile",
             "Label_FRestoreFromFile", "Label_FAddCard", "Label_FDeleteCard",
             "Label_FSetMasterCard", "Label_FViewCard", "Label_ClearCard",
             "Label_FAccessOperationNote", "Btn_RestoreBackup", "Label_FRestoreBackup"});
}

#include "ui/DefDeviceWorkFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Abort.h"
#include "app/ApplicationTitle.h"
#include "app/MessageBoxes.h"
#include "lang/LanguageStr.h"

namespace {

struct TPageInfo {
  const char* Name;
  const char* Key;
};

// Page order is fixed: other code refers to the pages by index.
constexpr TPageInfo kPages[] = {
    {"Page_Info", "Label_PageInfo"},         {"Page_Param", "Label_PageParam"},
    {"Page_AdvParam", "Label_PageAdvParam"}, {"Page_Access", "Label_PageAccess"},
    {"Page_RoomTable", "Page_RoomTable"},    {"Page_Debug", "Label_PageDebug"},
    {"Page_Trace", "Label_PageTrace"},
};

// Identity captions and the labels that show the values beside them.
constexpr TPageInfo kIdentityRows[] = {
    {"Label_Model", "Label_PModel"},
    {"Label_HDVer", "Label_PHardVersion"},
    {"Label_SoftVer", "Label_PSoftVersion"},
    {"Label_AccessControl", "Label_PAccessControl"},
    {"Label_AccessCardNumber", "Label_PAccessCardNumber"},
    {"Label_WorkVoltage", "Label_PWorkVoltage"},
};

QLabel* NamedLabel(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

}  // namespace

TDefDeviceWorkFrame::TDefDeviceWorkFrame(QWidget* owner)
    : TBaseFrame(owner), FWorkPage(new QTabWidget(this)), FScanTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("DefDeviceWorkFrame"));
  FWorkPage->setObjectName(QStringLiteral("WorkPage"));
  FScanTimer->setObjectName(QStringLiteral("ScanTimer"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(FWorkPage);
  BuildPages();
  ApplyLanguage();
}

void TDefDeviceWorkFrame::BuildPages() {
  for (const TPageInfo& info : kPages) {
    auto* page = new QWidget(FWorkPage);
    page->setObjectName(QLatin1String(info.Name));
    FWorkPage->addTab(page, QString());
  }
  BuildInfoPage(FWorkPage->widget(0));
  auto* accessPage = FWorkPage->widget(3);
  FChk_ScanFromDevice = new QCheckBox(accessPage);
  FChk_ScanFromDevice->setObjectName(QStringLiteral("Chk_ScanFromDevice"));
  auto* accessLayout = new QVBoxLayout(accessPage);
  accessLayout->addWidget(FChk_ScanFromDevice);
  accessLayout->addStretch();
  FWorkPage->setCurrentIndex(0);
}

void TDefDeviceWorkFrame::BuildInfoPage(QWidget* page) {
  auto* group = new QGroupBox(page);
  group->setObjectName(QStringLiteral("GB_DeviceInfo"));
  auto* grid = new QGridLayout(group);
  int row = 0;
  for (const TPageInfo& info : kIdentityRows) {
    grid->addWidget(NamedLabel(info.Key, group), row, 0);
    grid->addWidget(NamedLabel(info.Name, group), row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  FLabel_PDevLink = NamedLabel("Label_PDevLink", page);
  FLabel_PDevUnLink = NamedLabel("Label_PDevUnLink", page);
  FLabel_PDevLink->setStyleSheet(QStringLiteral("color: #1d7a3a; font-weight: bold;"));
  FLabel_PDevUnLink->setStyleSheet(QStringLiteral("color: #b3261e; font-weight: bold;"));
  FLabel_PDevLink->setVisible(false);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(FLabel_PDevUnLink);
  layout->addWidget(FLabel_PDevLink);
  layout->addWidget(group);
  layout->addStretch();
}

void TDefDeviceWorkFrame::ApplyLanguage() {
  TBaseFrame::ApplyLanguage();
  for (int i = 0; i < FWorkPage->count(); ++i) {
    FWorkPage->setTabText(i, LangText(kPages[i].Key));
  }
  for (const TPageInfo& info : kIdentityRows) {
    findChild<QLabel*>(QLatin1String(info.Key))->setText(LangText(info.Key));
  }
  findChild<QGroupBox*>(QStringLiteral("GB_DeviceInfo"))->setTitle(LangText("Label_GBDeviceInfo"));
  FLabel_PDevLink->setText(LangText("Label_PDevLink"));
  FLabel_PDevUnLink->setText(LangText("Label_PDevUnLink"));
  FChk_ScanFromDevice->setText(LangText("Label_Chk_ScanFromDevice"));
  ClearDevInfo();
}

void TDefDeviceWorkFrame::NewDevice() {
  SetApplicationTitle(UnnamedApplicationTitle());
  FDataChanged = false;
}

// Reading and writing device files comes with the device pages; until then the dialogs
// run, so that cancelling behaves as it will, but no file is touched.
void TDefDeviceWorkFrame::LoadFromFile() {
  const QString file = MessageBoxes().OpenFileName(
      {QStringLiteral("Open"), QStringLiteral("Device File (*.ddx);;All File (*)"),
       QStringLiteral("ddx"), QString()});
  if (file.isEmpty()) {
    return;
  }
  ShowErrorAndAbort(LangText("APP_InvalidFile"));
}

void TDefDeviceWorkFrame::Save() {
  SaveAs();
}

void TDefDeviceWorkFrame::SaveAs() {
  const QString file =
      MessageBoxes().SaveFileName({QStringLiteral("Save"), QStringLiteral("Device File (*.ddx)"),
                                   QStringLiteral("ddx"), QString()});
  if (file.isEmpty()) {
    Abort();
  }
  ShowErrorAndAbort(LangText("APP_InvalidFile"));
}

void TDefDeviceWorkFrame::CheckNewDevice() {
  // The identity of the new station is read by the Upload, which comes with the device pages.
}

void TDefDeviceWorkFrame::ClearDevInfo() {
  for (const TPageInfo& info : kIdentityRows) {
    findChild<QLabel*>(QLatin1String(info.Name))->setText(LangText("APP_Unknown"));
  }
}

void TDefDeviceWorkFrame::QuerySaveAccessFile() {
  // No card list can be edited yet, so there is never one to save.
}

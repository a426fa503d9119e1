/*
 * Builds the Information page from two group boxes: six identity rows plus the pair of link
 * labels, then the two tag editors with their buttons. Every widget gets an object name, and
 * ApplyLanguage later finds the widgets by those names under the page and texts them. Build must
 * therefore run before ApplyLanguage; on a page that was never built, each lookup finds nothing
 * and is skipped.
 */
#include "ui/InfoPage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/PageWidgets.h"

namespace {

// The longest tag the door station keeps.
constexpr int kTagLength = 20;

// Bold and selectable by mouse, so a reported value can be copied but not edited.
QLabel* ValueLabel(const char* name, QWidget* parent) {
  QLabel* label = NamedLabel(name, parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setStyleSheet(QStringLiteral("font-weight: bold;"));
  return label;
}

}  // namespace

void TInfoPage::Build(QWidget* page) {
  auto* deviceBox = new QGroupBox(page);
  deviceBox->setObjectName(QStringLiteral("GB_DeviceInfo"));
  auto* deviceGrid = new QGridLayout(deviceBox);
  deviceGrid->setHorizontalSpacing(24);
  deviceGrid->setVerticalSpacing(10);
  // Each caption name is paired with the member that receives its value label.
  const std::pair<const char*, QLabel**> rows[] = {
      {"Label_PModel", &Label_Model},
      {"Label_PHardVersion", &Label_HDVer},
      {"Label_PSoftVersion", &Label_SoftVer},
      {"Label_PAccessControl", &Label_AccessControl},
      {"Label_PAccessCardNumber", &Label_AccessCardNumber},
      {"Label_PWorkVoltage", &Label_WorkVoltage},
  };
  // Read by the row index of the loop below, so it must keep the same order and length as rows.
  const char* valueNames[] = {"Label_Model",
                              "Label_HDVer",
                              "Label_SoftVer",
                              "Label_AccessControl",
                              "Label_AccessCardNumber",
                              "Label_WorkVoltage"};
  int row = 0;
  for (const auto& [captionName, value] : rows) {
    *value = ValueLabel(valueNames[row], deviceBox);
    deviceGrid->addWidget(NamedLabel(captionName, deviceBox), row, 0);
    deviceGrid->addWidget(*value, row, 1);
    ++row;
  }
  // The two link labels share one place; the main window shows one of them.
  Label_PDevLink = NamedLabel("Label_PDevLink", deviceBox);
  Label_PDevUnLink = NamedLabel("Label_PDevUnLink", deviceBox);
  Label_PDevLink->setStyleSheet(QStringLiteral("color: #1d7a3a; font-weight: bold;"));
  Label_PDevUnLink->setStyleSheet(QStringLiteral("color: #b3261e; font-weight: bold;"));
  // Only the unlinked label shows at first; both take the same cell after the six identity rows
  // (row 6, spanning both columns).
  Label_PDevLink->setVisible(false);
  deviceGrid->addWidget(Label_PDevUnLink, row, 0, 1, 2);
  deviceGrid->addWidget(Label_PDevLink, row, 0, 1, 2);
  deviceGrid->setColumnStretch(1, 1);

  auto* tagBox = new QGroupBox(page);
  tagBox->setObjectName(QStringLiteral("GB_InstallInfo"));
  auto* tagGrid = new QGridLayout(tagBox);
  tagGrid->setHorizontalSpacing(24);
  Edit_ProjectName = NamedEdit("Edit_ProjectName", tagBox);
  Edit_DeviceName = NamedEdit("Edit_DeviceName", tagBox);
  for (QLineEdit* edit : {Edit_ProjectName, Edit_DeviceName}) {
    // Typing stops at kTagLength (20) characters.
    edit->setMaxLength(kTagLength);
    edit->setMinimumWidth(260);
  }
  tagGrid->addWidget(NamedLabel("Label_PProjectName", tagBox), 0, 0);
  tagGrid->addWidget(Edit_ProjectName, 0, 1);
  tagGrid->addWidget(NamedLabel("Label_PBlockName", tagBox), 1, 0);
  tagGrid->addWidget(Edit_DeviceName, 1, 1);
  Btn_ClearTags = NamedButton("Btn_ClearTags", tagBox);
  Btn_DownloadTags = NamedButton("Btn_DownloadTags", tagBox);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addWidget(Btn_ClearTags);
  buttons->addWidget(Btn_DownloadTags);
  buttons->addStretch();
  tagGrid->addLayout(buttons, 2, 1);
  // The empty third column takes the spare width, so the editors keep their size.
  tagGrid->setColumnStretch(2, 1);

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  layout->addWidget(deviceBox);
  layout->addWidget(tagBox);
  layout->addStretch();
}

// These captions use their own object names as keys; the two group boxes have separate keys.
void TInfoPage::ApplyLanguage(QWidget* page) {
  ApplyOwnCaptions(page, {"Label_PModel", "Label_PHardVersion", "Label_PSoftVersion",
                          "Label_PAccessControl", "Label_PAccessCardNumber", "Label_PWorkVoltage",
                          "Label_PProjectName", "Label_PBlockName", "Label_PDevUnLink",
                          "Label_PDevLink", "Btn_ClearTags", "Btn_DownloadTags"});
  ApplyCaptions(
      page, {{"GB_DeviceInfo", "Label_GBDeviceInfo"}, {"GB_InstallInfo", "Label_GBInstallInfo"}});
}

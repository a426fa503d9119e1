/*
 * Builds the station parameters page: four timing number boxes and three lists in one group, then
 * the reset and download buttons with their notes. Build must run first, because every other
 * method uses the members it creates. ApplyLanguage texts the captions and the list items that
 * Build created empty. Show copies a device's values into the editors; Check, then Collect, read
 * them back into a device; OnChange reports each edit to a receiver.
 */
#include "ui/ParamPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "device/Device_VKD27S.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ops/AdvParams.h"
#include "ui/PageWidgets.h"

namespace {

// The narrowest the editor column gets; lists grow with their longest item.
constexpr int kEditorWidth = 210;

// The bold caption of one editor row.
QLabel* Caption(const char* name, QWidget* parent) {
  QLabel* label = NamedLabel(name, parent);
  label->setStyleSheet(QStringLiteral("font-weight: bold;"));
  return label;
}

int Collected(const QComboBox* box, int deviceValue) {
  // Passes the list's index and item count, with the station's current value, to ChoiceOrKeep,
  // which gives the value to store.
  return ChoiceOrKeep(box->currentIndex(), box->count(), deviceValue);
}

}  // namespace

void TParamPage::Build(QWidget* page) {
  auto* group = new QGroupBox(page);
  group->setObjectName(QStringLiteral("GB_DevParam"));
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(12);
  // The second argument spells the value's name as NotKeptText's caption map does, e.g.
  // "UnLockTime".
  Edit_MonTime = new TNumberBox("Edit_MonTime", QStringLiteral("MonTime"), group);
  Edit_WaitTime = new TNumberBox("Edit_WaitTime", QStringLiteral("WaitTime"), group);
  Edit_TalkTime = new TNumberBox("Edit_TalkTime", QStringLiteral("TalkTime"), group);
  Edit_UnlockTime = new TNumberBox("Edit_UnlockTime", QStringLiteral("UnLockTime"), group);
  // The item counts (2, 4, 2) must match the number of keys ApplyItems gives each list.
  CB_MonSpeak = NamedList("CB_MonSpeak", 2, group);
  CB_MonUnlock = NamedList("CB_MonUnlock", 4, group);
  CB_UnlockRelay = NamedList("CB_UnlockRelay", 2, group);
  const struct {
    const char* Caption;
    QWidget* Editor;
    const char* Note;
  } rows[] = {
      {"Label_PMonitorTiming", Edit_MonTime, "Label_FMonitorTiming"},
      {"Label_PWaitTiming", Edit_WaitTime, "Label_FWaitTiming"},
      {"Label_PTalkTiming", Edit_TalkTime, "Label_FTalkTiming"},
      {"Label_PUnLockTiming", Edit_UnlockTime, "Label_FUnLockTiming"},
      {"Label_PMonSpeak", CB_MonSpeak, "Label_FMonSpeak"},
      {"Label_PMonUnlock", CB_MonUnlock, "Label_FMonUnlock"},
      {"Label_PUnLockRelay", CB_UnlockRelay, "Label_FUnLockRelay"},
  };
  for (const auto& row : rows) {
    // Sized before it joins the grid, so every editor is at least kEditorWidth wide.
    FitEditor(row.Editor, kEditorWidth);
    AddEditorRow(grid, Caption(row.Caption, group), row.Editor, NoteLabel(row.Note, group));
  }
  // The note column takes the spare width.
  grid->setColumnStretch(2, 1);

  // The buttons belong to the page, not the group, and sit in the action rows below it.
  Btn_ResetParams = NamedButton("Btn_ResetParams", page);
  Btn_ParameterDownload = NamedButton("Btn_ParameterDownload", page);
  QGridLayout* actions = ActionRows(page, {{Btn_ResetParams, "Label_PRestoreToDefault"},
                                           {Btn_ParameterDownload, "Label_PDownLoadParam"}});

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  layout->addWidget(group);
  layout->addLayout(actions);
  layout->addStretch();
}

void TParamPage::ApplyLanguage(QWidget* page) {
  ApplyOwnCaptions(page, {"Label_PMonitorTiming", "Label_PWaitTiming", "Label_PTalkTiming",
                          "Label_PUnLockTiming", "Label_PMonSpeak", "Label_PMonUnlock",
                          "Label_PUnLockRelay", "Label_FMonitorTiming", "Label_FWaitTiming",
                          "Label_FTalkTiming", "Label_FUnLockTiming", "Label_FMonSpeak",
                          "Label_FMonUnlock", "Label_FUnLockRelay", "Label_PRestoreToDefault",
                          "Label_PDownLoadParam", "Btn_ResetParams", "Btn_ParameterDownload"});
  ApplyCaptions(page, {{"GB_DevParam", "Label_GBDevParam"}});
  ApplyItems(CB_MonSpeak, {"Label_Disabled", "Label_Enabled"});
  ApplyItems(CB_MonUnlock,
             {"Label_Disable", "Label_Enable", "Label_EnableAndClose", "Label_EnableAndCloseIn5s"});
  ApplyItems(CB_UnlockRelay, {"Label_NormallyOpen", "Label_NormallyClose"});
}

void TParamPage::RestoreDefaults() {
  // setValue and setCurrentIndex emit their change signals when a value changes, so handlers
  // connected by OnChange see the reset.
  Edit_MonTime->setValue(30);
  Edit_WaitTime->setValue(30);
  Edit_TalkTime->setValue(90);
  Edit_UnlockTime->setValue(5);
  CB_MonSpeak->setCurrentIndex(1);
  CB_MonUnlock->setCurrentIndex(1);
  CB_UnlockRelay->setCurrentIndex(0);
}

void TParamPage::Show(const TDevice_VKD27S& device) {
  Edit_MonTime->setValue(device.MonTime());
  Edit_WaitTime->setValue(device.WaitTime());
  Edit_TalkTime->setValue(device.TalkTime());
  Edit_UnlockTime->setValue(device.UnLockTime());
  // A station value the list lacks leaves no item chosen.
  SelectItem(CB_MonSpeak, device.MonSpeak());
  SelectItem(CB_MonUnlock, device.MonUnLock());
  SelectItem(CB_UnlockRelay, device.UnLockRelay());
}

std::optional<TEntryProblem> TParamPage::Check() const {
  const std::pair<TNumberBox*, const char*> boxes[] = {{Edit_MonTime, "Label_PMonitorTiming"},
                                                       {Edit_WaitTime, "Label_PWaitTiming"},
                                                       {Edit_TalkTime, "Label_PTalkTiming"},
                                                       {Edit_UnlockTime, "Label_PUnLockTiming"}};
  for (const auto& [box, caption] : boxes) {
    // Boxes are checked in page order, and only the first problem found is returned.
    if (auto problem = CheckNumber(box, LangText(caption))) {
      return problem;
    }
  }
  return std::nullopt;
}

void TParamPage::Collect(TDevice_VKD27S& device) {
  for (QSpinBox* spin : {Edit_MonTime, Edit_WaitTime, Edit_TalkTime, Edit_UnlockTime}) {
    // Commits text still being typed, so value() matches what the box shows.
    spin->interpretText();
  }
  device.SetMonTime(Edit_MonTime->value());
  device.SetWaitTime(Edit_WaitTime->value());
  device.SetTalkTime(Edit_TalkTime->value());
  device.SetUnLockTime(Edit_UnlockTime->value());
  // The station's current value goes along, so ChoiceOrKeep can decide what to store when the list
  // gives no usable choice.
  device.SetMonSpeak(Collected(CB_MonSpeak, device.MonSpeak()));
  device.SetMonUnLock(Collected(CB_MonUnlock, device.MonUnLock()));
  device.SetUnLockRelay(Collected(CB_UnlockRelay, device.UnLockRelay()));
}

void TParamPage::OnChange(QObject* receiver, const std::function<void()>& changed) {
  // Connects all seven editors; call this after Build, once the editors exist.
  for (QSpinBox* spin : {Edit_MonTime, Edit_WaitTime, Edit_TalkTime, Edit_UnlockTime}) {
    SafeConnect(spin, &QSpinBox::valueChanged, receiver, changed);
  }
  for (QComboBox* box : {CB_MonSpeak, CB_MonUnlock, CB_UnlockRelay}) {
    SafeConnect(box, &QComboBox::currentIndexChanged, receiver, changed);
  }
}

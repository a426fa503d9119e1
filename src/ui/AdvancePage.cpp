/*
 * Builds the advanced-parameter page and moves values between its editors and a TDevice_VKD27S.
 * Build creates every editor on the page first and then reparents each one into a row of one of
 * the inner pager's two tabs; the reset and download buttons go below the pager. Show fills the
 * editors from the device. Check reports the first bad entry. Collect writes the editors back into
 * the device, but not the address or the three counts, which Show displays only. Collect does no
 * checking of its own, so Check should run before it.
 */
#include "ui/AdvancePage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

#include "common/CodePage.h"
#include "device/Device_VKD27S.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "ops/AdvParams.h"
#include "ui/PageWidgets.h"

namespace {

// The narrowest the editor column gets; lists grow with their longest item.
constexpr int kEditorWidth = 250;

// One row of a tab: the caption label's key, its editor, and the key of the note shown beside it.
struct TRow {
  const char* Caption;
  QWidget* Editor;
  const char* Note;
};

// The editor was created on the page, so setParent moves it into this tab before it is sized and
// placed. Column 2 takes the spare width, and the stretch on the first unused row,
// grid->rowCount() after the loop, keeps the rows at the top.
QWidget* EditorTab(QTabWidget* pager, const char* name, std::initializer_list<TRow> rows) {
  auto* tab = new QWidget(pager);
  tab->setObjectName(QLatin1String(name));
  auto* grid = new QGridLayout(tab);
  grid->setContentsMargins(16, 16, 16, 16);
  grid->setHorizontalSpacing(20);
  grid->setVerticalSpacing(8);
  for (const TRow& row : rows) {
    row.Editor->setParent(tab);
    FitEditor(row.Editor, kEditorWidth);
    QLabel* caption = NamedLabel(row.Caption, tab);
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    AddEditorRow(grid, caption, row.Editor, NoteLabel(row.Note, tab));
  }
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(grid->rowCount(), 1);
  return tab;
}

// Passes the list's current index and item count to ChoiceOrKeep, together with the device's
// present value. An index of -1 is possible when a list has no item selected.
int Collected(const QComboBox* box, int deviceValue) {
  return ChoiceOrKeep(box->currentIndex(), box->count(), deviceValue);
}

}  // namespace

void TAdvancePage::Build(QWidget* page) {
  // Each editor is parented to the page only until EditorTab reparents it into a tab.
  CB_DoorplateMode = NamedList("CB_DoorplateMode", 2, page);
  CB_ToneSelect = NamedList("CB_ToneSelect", 0, page);
  Edit_ToneVolume = new TNumberBox("Edit_ToneVolume", QStringLiteral("ToneVoluem"), page);
  CB_DateMode = NamedList("CB_DateMode", 2, page);
  CB_TimeMode = NamedList("CB_TimeMode", 2, page);
  CB_WorkingMode = NamedList("CB_WorkingMode", 5, page);
  CB_Language = NamedList("CB_Language", 0, page);
  Edit_Address = NamedEdit("Edit_Address", page, true);
  Edit_UnlockCode1 = NamedEdit("Edit_UnlockCode1", page);
  Edit_UnlockCode2 = NamedEdit("Edit_UnlockCode2", page);
  Edit_InputMode = NamedEdit("Edit_InputMode", page);
  // Only its two items: a typed text would match none and give no index to send.
  Edit_RoomTableMode = NamedList("Edit_RoomTableMode", 2, page);
  Edit_CallCount = NamedEdit("Edit_CallCount", page, true);
  Edit_SuccCallCount = NamedEdit("Edit_SuccCallCount", page, true);
  Edit_UnlockCount = NamedEdit("Edit_UnlockCount", page, true);
  CB_QX_DCC = NamedList("CB_QX_DCC", 2, page);

  // The two tabs are added with empty titles; ApplyLanguage titles them using the tab widgets'
  // object names.
  AdvOfficePager1 = new QTabWidget(page);
  AdvOfficePager1->setObjectName(QStringLiteral("AdvOfficePager1"));
  AdvOfficePager1->addTab(
      EditorTab(AdvOfficePager1, "AdvOfficePage1",
                {{"Label_PDoorplateMode", CB_DoorplateMode, "Label_FDoorplateMode"},
                 {"Label_PToneSelect", CB_ToneSelect, "Label_FToneSelect"},
                 {"Label_PToneVolume", Edit_ToneVolume, "Label_FToneVolume"},
                 {"Label_PDateMode", CB_DateMode, "Label_FDateMode"},
                 {"Label_PTimeMode", CB_TimeMode, "Label_FTimeMode"},
                 {"Label_PWorkingMode", CB_WorkingMode, "Label_FWorkingMode"},
                 {"Label_PLanguage", CB_Language, "Label_FLanguage"}}),
      QString());
  AdvOfficePager1->addTab(
      EditorTab(AdvOfficePager1, "AdvOfficePage2",
                {{"Label_PAddress", Edit_Address, "Label_FAddress"},
                 {"Label_PUnlockCode1", Edit_UnlockCode1, "Label_FUnlockCode1"},
                 {"Label_PUnlockCode2", Edit_UnlockCode2, "Label_FUnlockCode2"},
                 {"Label_PInputMode", Edit_InputMode, "Label_FInputMode"},
                 {"Label_PRoomTableMode", Edit_RoomTableMode, "Label_FRoomTableMode"},
                 {"Label_PCallCount", Edit_CallCount, "Label_FCallCount"},
                 {"Label_PSuccCallCount", Edit_SuccCallCount, "Label_FSuccCallCount"},
                 {"Label_PUnlockCount", Edit_UnlockCount, "Label_FUnlockCount"},
                 {"Label_PQX_DCC", CB_QX_DCC, "Label_FQX_DCC"}}),
      QString());

  Btn_ResetAdvParams = NamedButton("Btn_ResetAdvParams", page);
  Btn_AdvParameterDownload = NamedButton("Btn_AdvParameterDownload", page);
  // Each action button sits in a row with the label key paired with it.
  QGridLayout* actions = ActionRows(page, {{Btn_ResetAdvParams, "Label_PAdvRestoreToDefault"},
                                           {Btn_AdvParameterDownload, "Label_PDownLoadAdvParam"}});

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  layout->addWidget(AdvOfficePager1, 1);
  layout->addLayout(actions);
}

void TAdvancePage::ApplyLanguage(QWidget* page) {
  ApplyOwnCaptions(page,
                   {"Label_PDoorplateMode",    "Label_PToneSelect",    "Label_PToneVolume",
                    "Label_PDateMode",         "Label_PTimeMode",      "Label_PQX_DCC",
                    "Label_PWorkingMode",      "Label_FDoorplateMode", "Label_FToneSelect",
                    "Label_FToneVolume",       "Label_FDateMode",      "Label_FTimeMode",
                    "Label_FQX_DCC",           "Label_FWorkingMode",   "Label_PUnlockCode1",
                    "Label_PUnlockCode2",      "Label_PInputMode",     "Label_PRoomTableMode",
                    "Label_PCallCount",        "Label_PSuccCallCount", "Label_PUnlockCount",
                    "Label_PAddress",          "Label_PLanguage",      "Label_FUnlockCode1",
                    "Label_FUnlockCode2",      "Label_FInputMode",     "Label_FRoomTableMode",
                    "Label_FCallCount",        "Label_FSuccCallCount", "Label_FUnlockCount",
                    "Label_FAddress",          "Label_FLanguage",      "Label_PAdvRestoreToDefault",
                    "Label_PDownLoadAdvParam", "Btn_ResetAdvParams",   "Btn_AdvParameterDownload"});
  // Each inner tab's key is its page's name.
  for (int tab = 0; tab < AdvOfficePager1->count(); ++tab) {
    AdvOfficePager1->setTabText(tab, LangText(AdvOfficePager1->widget(tab)->objectName()));
  }
  // The order of the keys sets each item's index, and that index is what SelectItem chooses in
  // Show and what Collected reads back in Collect.
  ApplyItems(Edit_RoomTableMode, {"Label_RoomTableMode1", "Label_RoomTableMode2"});
  ApplyItems(CB_DoorplateMode, {"Label_DoorplateMode_0", "Label_DoorplateMode_1"});
  ApplyItems(CB_DateMode, {"Label_DateMode_0", "Label_DateMode_1"});
  ApplyItems(CB_TimeMode, {"Label_TimeMode_0", "Label_TimeMode_1"});
  ApplyItems(CB_QX_DCC, {"Label_QX_DCC_0", "Label_QX_DCC_1"});
  ApplyItems(CB_WorkingMode, {"Label_WorkingMode_0", "Label_WorkingMode_1", "Label_WorkingMode_2",
                              "Label_WorkingMode_3", "Label_WorkingMode_4"});
}

// Resets only these seven editors. The unlock codes, input mode, room table mode, language and
// address keep their values.
void TAdvancePage::RestoreDefaults() {
  CB_DoorplateMode->setCurrentIndex(0);
  SelectItem(CB_ToneSelect, 3);
  Edit_ToneVolume->setValue(8);
  CB_TimeMode->setCurrentIndex(0);
  CB_QX_DCC->setCurrentIndex(0);
  CB_WorkingMode->setCurrentIndex(0);
  CB_DateMode->setCurrentIndex(0);
}

// Qt emits the change signals of these setters whenever a value changes, so a callback hooked
// through OnChange can run while Show fills the page.
void TAdvancePage::Show(const TDevice_VKD27S& device) {
  SelectItem(CB_DoorplateMode, device.DoorplateMode());
  SelectItem(CB_ToneSelect, device.ToneSelect());
  Edit_ToneVolume->setValue(device.ToneVoluem());
  SelectItem(CB_DateMode, device.DateMode());
  SelectItem(CB_TimeMode, device.TimeMode());
  SelectItem(CB_QX_DCC, device.QX_DCC());
  SelectItem(CB_WorkingMode, device.WorkingMode());
  Edit_UnlockCode1->setText(AnsiToText(device.Unlockcode1()));
  Edit_UnlockCode2->setText(AnsiToText(device.Unlockcode2()));
  Edit_InputMode->setText(AnsiToText(device.InputMode()));
  SelectItem(Edit_RoomTableMode, device.RoomTableMode());
  Edit_CallCount->setText(QString::number(device.TotalCallCount()));
  Edit_SuccCallCount->setText(QString::number(device.SuccCallCount()));
  Edit_UnlockCount->setText(QString::number(device.UnLockCount()));
  Edit_Address->setText(AnsiToText(device.MRAddr()));
  SelectItem(CB_Language, device.Language());
}

// The caption is passed along so that a reported problem can name the field.
std::optional<TEntryProblem> TAdvancePage::CheckToneVolume() const {
  return CheckNumber(Edit_ToneVolume, LangText("Label_PToneVolume"));
}

std::optional<TEntryProblem> TAdvancePage::Check() const {
  if (auto problem = CheckToneVolume()) {
    return problem;
  }
  // The checks run in this order, after the tone volume, and the first failure is returned on its
  // own, so at most one problem is reported per call.
  const std::tuple<QLineEdit*, int, const char*> codes[] = {
      {Edit_UnlockCode1, kUnlockCodeWidth, "Label_PUnlockCode1"},
      {Edit_UnlockCode2, kUnlockCodeWidth, "Label_PUnlockCode2"},
      {Edit_InputMode, kInputModeWidth, "Label_PInputMode"}};
  for (const auto& [edit, width, caption] : codes) {
    if (auto problem = CheckDigitCode(edit, width, LangText(caption))) {
      return problem;
    }
  }
  return std::nullopt;
}

void TAdvancePage::Collect(TDevice_VKD27S& device) {
  // interpretText makes the spin box parse any text still being typed, so that value() on the line
  // below reflects it.
  Edit_ToneVolume->interpretText();
  device.SetDoorplateMode(Collected(CB_DoorplateMode, device.DoorplateMode()));
  device.SetToneSelect(Collected(CB_ToneSelect, device.ToneSelect()));
  device.SetToneVoluem(Edit_ToneVolume->value());
  device.SetDateMode(Collected(CB_DateMode, device.DateMode()));
  device.SetTimeMode(Collected(CB_TimeMode, device.TimeMode()));
  device.SetQX_DCC(Collected(CB_QX_DCC, device.QX_DCC()));
  device.SetWorkingMode(Collected(CB_WorkingMode, device.WorkingMode()));
  // The three codes are written exactly as typed; only Check tests their digits and widths.
  device.SetUnlockcode1(TextToAnsi(Edit_UnlockCode1->text()));
  device.SetUnlockcode2(TextToAnsi(Edit_UnlockCode2->text()));
  device.SetInputMode(TextToAnsi(Edit_InputMode->text()));
  device.SetRoomTableMode(Collected(Edit_RoomTableMode, device.RoomTableMode()));
  device.SetLanguage(Collected(CB_Language, device.Language()));
}

// Connects all eight lists, the volume box and the three code edits to the same callback. The
// address and count edits are not connected, so changing them never calls changed.
void TAdvancePage::OnChange(QObject* receiver, const std::function<void()>& changed) {
  for (QComboBox* box : {CB_DoorplateMode, CB_ToneSelect, CB_DateMode, CB_TimeMode, CB_WorkingMode,
                         CB_Language, Edit_RoomTableMode, CB_QX_DCC}) {
    SafeConnect(box, &QComboBox::currentIndexChanged, receiver, changed);
  }
  SafeConnect(Edit_ToneVolume, &QSpinBox::valueChanged, receiver, changed);
  for (QLineEdit* edit : {Edit_UnlockCode1, Edit_UnlockCode2, Edit_InputMode}) {
    SafeConnect(edit, &QLineEdit::textChanged, receiver, changed);
  }
}

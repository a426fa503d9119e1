/*
 * Runs the serial port dialog. The combo box lists numbered COM entries, whose item data is an
 * int, and the present serial devices, whose item data is a path string; it also accepts typed
 * text. ReadChoice turns whatever is shown into a port number or a device path. Both the facts
 * label and OK go through it, so they judge the text the same way. The facts are refreshed when
 * the index changes, when editing finishes, after a pause in typing, when the language changes and
 * when the own port is set. Search probes ports on a worker thread while this thread pumps events,
 * then selects the first port that reports a model.
 */
#include "app/CommSettingForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>

#include <sys/stat.h>

#include "app/SerialDeviceList.h"
#include "app/Settings.h"
#include "gui/MessageBoxes.h"
#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"
#include "link/SerialPortFacts.h"
#include "link/SerialPortName.h"
#include "ops/StationFinder.h"

namespace {

// Facts are looked up once typing pauses, not at every key.
constexpr int kTypingPauseMs = 150;

// A serial port, a USB adapter or a pseudo-terminal, is a character device; a file, a folder
// or a name that is not there cannot be one.
bool IsCharacterDevice(const QString& path) {
  // Zero-initialised. A failing stat, e.g. for a path that does not exist, yields false before
  // st_mode is read.
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

// Every widget has ContentPanel as its parent, so Qt deletes them with it. FSearchPorts is
// FreeSerialPorts until SetSearchPorts replaces it.
TCommSettingForm::TCommSettingForm(QWidget* owner)
    : TBaseBoxForm(owner),
      FLabel_ComPort(new QLabel(QStringLiteral("Com Port"), ContentPanel())),
      FEdit_ComPort(new QComboBox(ContentPanel())),
      FLabel_BaudRate(new QLabel(QStringLiteral("Baud Rate"), ContentPanel())),
      FEdit_BaudRate(new QSpinBox(ContentPanel())),
      FLabel_PortFacts(new QLabel(ContentPanel())),
      FBtn_Search(new QPushButton(ContentPanel())),
      FLabel_SearchState(new QLabel(ContentPanel())),
      FSearchPorts(FreeSerialPorts) {
  setObjectName(QStringLiteral("CommSettingForm"));
  setWindowTitle(QStringLiteral("Com Setting"));
  FLabel_ComPort->setObjectName(QStringLiteral("Label_ComPort"));
  FLabel_ComPort->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  FLabel_ComPort->setBuddy(FEdit_ComPort);
  FEdit_ComPort->setObjectName(QStringLiteral("Edit_ComPort"));
  FEdit_ComPort->setEditable(true);  // a device path may be typed
  // NoInsert keeps typed text out of the item list, so a typed name stays plain text and
  // ReadChoice must parse it.
  FEdit_ComPort->setInsertPolicy(QComboBox::NoInsert);
  FEdit_ComPort->setMinimumContentsLength(24);
  FEdit_ComPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FLabel_BaudRate->setObjectName(QStringLiteral("Label_BaudRate"));
  FLabel_BaudRate->setVisible(false);
  FEdit_BaudRate->setObjectName(QStringLiteral("Edit_BaudRate"));
  FEdit_BaudRate->setRange(1, 4000000);
  FEdit_BaudRate->setVisible(false);  // carries the bit rate through unchanged

  auto* layout = new QGridLayout(ContentPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FLabel_ComPort, 0, 0);
  layout->addWidget(FEdit_ComPort, 0, 1);
  layout->addWidget(FLabel_BaudRate, 1, 0);
  layout->addWidget(FEdit_BaudRate, 1, 1);
  FLabel_PortFacts->setObjectName(QStringLiteral("Label_PortFacts"));
  FLabel_PortFacts->setWordWrap(true);
  FLabel_PortFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the fix can be copied
  FLabel_PortFacts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(FLabel_PortFacts, 2, 1);
  FBtn_Search->setObjectName(QStringLiteral("Btn_Search"));
  layout->addWidget(FBtn_Search, 0, 2);
  FLabel_SearchState->setObjectName(QStringLiteral("Label_SearchState"));
  FLabel_SearchState->setWordWrap(true);
  layout->addWidget(FLabel_SearchState, 3, 1, 1, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(4, 1);
  setMinimumSize(460, 126);  // by-id paths are long

  // The list must be filled before SelectStoredPort looks up the stored value. Both run before the
  // signals are connected, so the first selection does not call ShowPortFacts; ApplyLanguage then
  // shows the facts once.
  FillPortList();
  SelectStoredPort();
  FEdit_BaudRate->setValue(ComBaudRate());
  SafeConnect(FEdit_ComPort, &QComboBox::currentIndexChanged, this,
              &TCommSettingForm::ShowPortFacts);
  SafeConnect(FBtn_Search, &QPushButton::clicked, this, &TCommSettingForm::Btn_SearchClick);
  SafeConnect(FEdit_ComPort->lineEdit(), &QLineEdit::editingFinished, this,
              &TCommSettingForm::ShowPortFacts);
  // Each edit restarts the single-shot timer, so the lookup runs only after 150 ms pass without a
  // keystroke. E.g. four keys typed 100 ms apart give one lookup, 150 ms after the last key.
  auto* typing = new QTimer(this);
  typing->setSingleShot(true);
  typing->setInterval(kTypingPauseMs);
  SafeConnect(typing, &QTimer::timeout, this, &TCommSettingForm::ShowPortFacts);
  connect(FEdit_ComPort->lineEdit(), &QLineEdit::textEdited, typing, qOverload<>(&QTimer::start));
  FEdit_ComPort->setFocus();
  ApplyLanguage();
}

// Hiding the dialog in its base's destructor takes the focus from the port box, which
// finishes its editing; by then this part of the form is gone, so the box must not reach it.
TCommSettingForm::~TCommSettingForm() {
  // Covers both the editingFinished connection on the line edit and the currentIndexChanged
  // connection on the box.
  if (QLineEdit* edit = FEdit_ComPort->lineEdit()) {
    edit->disconnect(this);
  }
  FEdit_ComPort->disconnect(this);
}

// Refreshes at once, so the in-use line switches from held to own without waiting for an edit.
void TCommSettingForm::SetOwnPort(const QString& device) {
  FOwnPort = device;
  ShowPortFacts();
}

void TCommSettingForm::ApplyLanguage() {
  TBaseBoxForm::ApplyLanguage();
  FLabel_ComPort->setText(LangText("Label_ComPort"));
  FLabel_BaudRate->setText(LangText("Label_BaudRate"));
  FBtn_Search->setText(LangText("Btn_Search"));
  setWindowTitle(LangText("Title_ComSetting"));
  ShowPortFacts();
}

// A chosen COM number is mapped to its device through ComPortDevice; a path or server name is
// returned as given.
QString TCommSettingForm::SelectedDevice() const {
  TChoice choice;
  if (!ReadChoice(choice)) {
    return {};
  }
  return choice.DevicePath.isEmpty() ? ComPortDevice(choice.PortNum) : choice.DevicePath;
}

// Network names are handled before ReadChoice, so a malformed server name gets the bad-address
// message rather than the not-a-serial-port one.
void TCommSettingForm::ShowPortFacts() {
  if (const QString text = FEdit_ComPort->currentText().trimmed(); IsNetworkPortName(text)) {
    ShowServerFacts(text);
    return;
  }
  const QString device = SelectedDevice();
  // Empty text clears the label; any other text that ReadChoice rejects is reported as not a
  // serial port.
  if (device.isEmpty()) {
    const QString typed = FEdit_ComPort->currentText().trimmed();
    FLabel_PortFacts->setText(typed.isEmpty() ? QString()
                                              : LangText("APP_NotASerialPort").arg(typed));
    return;
  }
  const TSerialPortFacts facts = SerialPortFactsOf(device);
  QStringList lines;
  const auto add = [&](const char* key, const QString& value) {
    lines << QStringLiteral("%1: %2").arg(LangText(key), value);
  };
  // The checks run in order, and the first failure replaces the whole text: first a missing
  // device, then a path that is not a character device. Only a present character device gets the
  // list of lines.
  if (!facts.Exists) {
    FLabel_PortFacts->setText(LangText("APP_PortMissing"));
    return;
  }
  if (!IsCharacterDevice(device)) {
    FLabel_PortFacts->setText(LangText("APP_NotASerialPort").arg(device));
    return;
  }
  // Shown only when it differs from the chosen path, so choosing the stable name itself does not
  // repeat it.
  if (!facts.StableName.isEmpty() && facts.StableName != device) {
    add("Label_PortStable", facts.StableName);
  }
  if (const QString usb = UsbIdentityText(facts); !usb.isEmpty()) {
    add("Label_PortDevice", usb);
  }
  add("Label_PortAccess", LangText(facts.Openable ? "APP_PortOpenable" : "APP_PortDenied"));
  // When the fix needs a fresh login, the login-again note follows the fix text after a comma, or
  // stands alone when the fix text is empty.
  if (!facts.Openable) {
    QString fix = facts.Fix;
    if (facts.FixNeedsLogin) {
      fix = fix.isEmpty() ? LangText("APP_PortLoginAgain")
                          : QStringLiteral("%1, %2").arg(fix, LangText("APP_PortLoginAgain"));
    }
    add("APP_PortFix", fix);
  }
  // Both paths are resolved to their canonical targets, so a link and the device it points to
  // count as one port. An empty FOwnPort is excluded first, and the device passed the stat check
  // above, so two empty canonical paths cannot match.
  const bool ours = !FOwnPort.isEmpty() && QFileInfo(FOwnPort).canonicalFilePath() ==
                                               QFileInfo(device).canonicalFilePath();
  // Our own hold takes precedence over Held, so the program's open port is not reported as taken
  // by another program.
  add("Label_PortInUse", LangText(ours         ? "APP_PortOwn"
                                  : facts.Held ? "APP_PortHeld"
                                               : "APP_PortFree"));
  FLabel_PortFacts->setText(lines.join(u'\n'));
}

// Only parses the address and contacts nothing; the line names the server kind, either RFC 2217 or
// raw.
void TCommSettingForm::ShowServerFacts(const QString& name) {
  const TPortAddress address = ParsePortName(name);
  if (!address.Valid) {
    FLabel_PortFacts->setText(LangText("APP_PortBadAddress").arg(name));
    return;
  }
  FLabel_PortFacts->setText(QStringLiteral("%1: %2").arg(
      LangText("Label_PortDevice"),
      LangText(address.Kind == EPortKind::Rfc2217 ? "APP_PortServerRfc2217"
                                                  : "APP_PortServerRaw")));
}

// Numbered entries carry an int and device entries a string; ReadChoice tells them apart by that
// type.
void TCommSettingForm::FillPortList() {
  for (int n = 1; n <= kComSettingPortCount; ++n) {
    FEdit_ComPort->addItem(QStringLiteral("COM%1  (%2)").arg(n).arg(ComPortDevice(n)), n);
  }
  const QList<TSerialDeviceEntry> devices = PresentSerialDevices();
  for (const TSerialDeviceEntry& device : devices) {
    const QString text = device.Description.isEmpty()
                             ? device.Path
                             : QStringLiteral("%1  (%2)").arg(device.Path, device.Description);
    FEdit_ComPort->addItem(text, device.Path);
  }
}

// A stored device path takes precedence over the stored number; e.g. with no path and number 3,
// findData(3) matches the COM3 entry. An index of -1 clears the selection before the fallback text
// is written.
void TCommSettingForm::SelectStoredPort() {
  const QString path = ComDevicePath();
  const int index =
      path.isEmpty() ? FEdit_ComPort->findData(ComPortNum()) : FEdit_ComPort->findData(path);
  FEdit_ComPort->setCurrentIndex(index);
  if (index < 0) {
    // A port the list does not hold stays as typed text, so OK keeps it.
    FEdit_ComPort->setEditText(path.isEmpty() ? QStringLiteral("COM%1").arg(ComPortNum()) : path);
  }
}

// Tries, in order: an exact match of a listed item's text, a COM name with one to three digits and
// a value of 1 or more, a valid server name, and an absolute path longer than "/". E.g. "com7"
// gives PortNum 7, and COM99 is accepted even when the list is shorter. "COM0", "COM1234" and "/"
// are rejected.
bool TCommSettingForm::ReadChoice(TChoice& choice) const {
  const QString text = FEdit_ComPort->currentText().trimmed();
  const int index = FEdit_ComPort->findText(FEdit_ComPort->currentText(), Qt::MatchExactly);
  if (index >= 0) {
    const QVariant data = FEdit_ComPort->itemData(index);
    // The data type, not the text, decides whether the item was a COM number or a device.
    if (data.typeId() == QMetaType::Int) {
      choice.PortNum = data.toInt();
    } else {
      choice.DevicePath = data.toString();
    }
    return true;
  }
  static const QRegularExpression comName(QStringLiteral("^COM([0-9]{1,3})$"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = comName.match(text);
  if (match.hasMatch() && match.captured(1).toInt() >= 1) {
    choice.PortNum = match.captured(1).toInt();
    return true;
  }
  if (IsNetworkPortName(text)) {
    if (!ParsePortName(text).Valid) {
      return false;
    }
    choice.DevicePath = text;
    return true;
  }
  if (text.startsWith(u'/') && text.size() > 1) {
    choice.DevicePath = text;
    return true;
  }
  return false;
}

// Nothing is stored until every check passes, so each early return leaves the settings as they
// were.
void TCommSettingForm::Btn_OKClick() {
  TChoice choice;
  if (!ReadChoice(choice)) {
    const QString text = FEdit_ComPort->currentText();
    ShowError(
        LangText(IsNetworkPortName(text) ? "APP_PortBadAddress" : "APP_NotASerialPort").arg(text));
    return;
  }
  // A typed path: one that is there must be a device; one that is not may be an adapter
  // plugged in later, which the user confirms.
  const QString& path = choice.DevicePath;
  const bool local = path.startsWith(u'/');
  // E.g. the path of a regular file is refused, while a missing path goes on to the confirmation
  // below.
  if (local && QFileInfo::exists(path) && !IsCharacterDevice(path)) {
    ShowError(LangText("APP_NotASerialPort").arg(path));
    return;
  }
  if (local && !QFileInfo::exists(path) &&
      !ConfirmYesNo(LangText("APP_PortMissingKeep").arg(path))) {
    return;
  }
  // Only a COM choice updates the number. The device path is always written, so a COM choice
  // stores an empty path and SelectStoredPort then falls back to the number.
  if (choice.DevicePath.isEmpty()) {
    SetComPortNum(choice.PortNum);
  }
  SetComDevicePath(choice.DevicePath);
  SetComBaudRate(FEdit_BaudRate->value());
  accept();
}

// The lambdas capture ports and done by reference; the function waits for the future before it
// returns, which keeps those locals alive for the worker.
void TCommSettingForm::Btn_SearchClick() {
  const QStringList ports = FSearchPorts();
  std::atomic<int> done{0};
  // The ports are asked on a thread of their own; the dialog keeps painting meanwhile and
  // takes no input, which waits until the search is over.
  auto search = std::async(std::launch::async, [&] {
    // The callback stores the finished count for the polling loop; the atomic lets both threads
    // share it.
    return FindStations(ports, [&](int finished, int) { done = finished; });
  });
  FBtn_Search->setEnabled(false);
  Btn_OK()->setEnabled(false);
  // Every 20 ms the loop updates the count and processes every event but user input, so the label
  // repaints while clicks and keys wait.
  while (search.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    FLabel_SearchState->setText(
        LangText("APP_SearchingStation").arg(done.load()).arg(ports.size()));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  const std::vector<TPortProbe> probes = search.get();
  FBtn_Search->setEnabled(true);
  Btn_OK()->setEnabled(true);
  // Probes are taken in the order returned, and the first with a non-empty model wins. A port not
  // in the list is put in as typed text.
  for (const TPortProbe& probe : probes) {
    if (!probe.Model.isEmpty()) {
      const int index = FEdit_ComPort->findData(probe.Port);
      if (index >= 0) {
        FEdit_ComPort->setCurrentIndex(index);
      } else {
        FEdit_ComPort->setEditText(probe.Port);
      }
      // Called directly because setEditText, or selecting the index already current, does not emit
      // currentIndexChanged.
      ShowPortFacts();
      FLabel_SearchState->setText(LangText("APP_StationFoundOn").arg(probe.Model, probe.Port));
      return;
    }
  }
  // The number reported is the count of ports asked.
  FLabel_SearchState->setText(LangText("APP_NoStationFound").arg(ports.size()));
}

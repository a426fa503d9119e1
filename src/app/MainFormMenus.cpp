/*
 * Builds the main window's menu bar, its hidden toolbar, the three status panels and the link
 * timers. Each menu and action gets an object name. ApplyLanguage, MarkLanguage and the toolbar
 * later find them by that name, so the names must match their tables. Most captions start empty or
 * in English until ApplyLanguage sets them. The constructor runs BuildMenus before BuildToolBar,
 * because the toolbar looks up menu actions that must already exist. The timers are only created
 * here; FormActivate starts the monitor timer.
 */
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <iterator>

#include "app/LanguageMenu.h"
#include "app/MainForm.h"
#include "app/StatusImages.h"
#include "app/StatusPanel.h"
#include "gui/SafeConnect.h"

namespace {

// The object name is how ApplyLanguage finds this menu to retitle it.
QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

// The timer is parented to owner, so it is deleted with the window. It is not started here.
QTimer* MakeTimer(QObject* owner, const char* name, int intervalMs) {
  auto* timer = new QTimer(owner);
  timer->setObjectName(QLatin1String(name));
  timer->setInterval(intervalMs);
  return timer;
}

}  // namespace

// The object name is the key that findChild uses for captions, checking and the toolbar.
QAction* TMainForm::AddAction(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  return action;
}

void TMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenuBar"));

  QMenu* file = AddMenu(bar, "MM_File", QStringLiteral("&File"));
  // The usual keys of a desktop program, shown beside the items.
  const std::pair<const char*, void (TMainForm::*)()> fileItems[] = {
      {"MM_File_New", &TMainForm::MM_File_NewClick},
      {"MM_File_Open", &TMainForm::MM_File_OpenClick},
      {"MM_File_Save", &TMainForm::MM_File_SaveClick},
      {"MM_File_SaveAs", &TMainForm::MM_File_SaveAsClick}};
  // keys[i] belongs to fileItems[i], so both arrays must keep the same order and length.
  const QKeySequence keys[] = {QKeySequence::New, QKeySequence::Open, QKeySequence::Save,
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
  for (std::size_t i = 0; i < std::size(fileItems); ++i) {
    QAction* action = AddAction(file, fileItems[i].first, QString());
    action->setShortcut(keys[i]);
    SafeConnect(action, &QAction::triggered, this, fileItems[i].second);
  }
  // The caption stays empty until ApplyLanguage sets it from Label_MM_File_Recent.
  QMenu* recent = file->addMenu(QString());
  recent->setObjectName(QStringLiteral("MM_File_Recent"));
  BuildRecentMenu(recent);
  file->addSeparator();
  SafeConnect(AddAction(file, "MM_File_Report", QStringLiteral("Configuration &Report...")),
              &QAction::triggered, this, &TMainForm::MM_File_ReportClick);
  file->addSeparator();
  // Exit closes the window, so closeEvent still asks about unsaved data.
  SafeConnect(AddAction(file, "MM_File_Exit", QStringLiteral("&Exit")), &QAction::triggered, this,
              &QWidget::close);

  QMenu* setting = AddMenu(bar, "MM_Setting", QStringLiteral("&Setting"));
  SafeConnect(AddAction(setting, "MM_Setting_Com", QStringLiteral("&Com Setting")),
              &QAction::triggered, this, &TMainForm::ShowComSetting);
  // The submenu gets its title from ApplyLanguage.
  QMenu* languages = setting->addMenu(QString());
  languages->setObjectName(QStringLiteral("MM_Setting_Language"));
  // Being exclusive, checking one language unchecks the one before, so MarkLanguage only has to
  // check one item.
  auto* languageGroup = new QActionGroup(this);
  languageGroup->setExclusive(true);
  for (const TLanguageMenuItem& item : kLanguageMenuItems) {
    QAction* action = AddAction(languages, item.Name, QString());
    action->setCheckable(true);
    languageGroup->addAction(action);
    const QString code = QLatin1String(item.Code);
    // Each item switches to its own code. The code is copied into the lambda as a QString.
    SafeConnect(action, &QAction::triggered, this, [this, code] { SwitchLanguage(code); });
  }
  languageGroup->actions().constFirst()->setChecked(true);  // English until a file says more

  QMenu* help = AddMenu(bar, "MM_Help", QStringLiteral("&Help"));
  SafeConnect(AddAction(help, "MM_Help_Content", QStringLiteral("&Content")), &QAction::triggered,
              this, &TMainForm::MM_Help_ContentClick);
  SafeConnect(AddAction(help, "MM_Help_ViewLog", QStringLiteral("View Log")), &QAction::triggered,
              this, &TMainForm::MM_Help_ViewLogClick);
  help->addSeparator();
  SafeConnect(AddAction(help, "MM_Help_About", QStringLiteral("&About")), &QAction::triggered, this,
              &TMainForm::MM_Help_AboutClick);
}

void TMainForm::BuildToolBar() {
  QToolBar* toolBar = addToolBar(QString());
  toolBar->setObjectName(QStringLiteral("ToolBar"));
  // The bar is built but not shown, and its buttons only forward to menu items.
  toolBar->setVisible(false);
  struct TButton {
    const char* Name;
    const char* Caption;
    const char* MenuItem;
    bool GroupBreak;  // a gap before the button
  };
  static constexpr TButton kButtons[] = {
      {"TB_New", "New", "MM_File_New", false},
      {"TB_Open", "Open", "MM_File_Open", false},
      {"TB_Save", "Save", "MM_File_Save", false},
      {"TB_ComSetting", "Com Setting", "MM_Setting_Com", true},
  };
  for (const TButton& button : kButtons) {
    if (button.GroupBreak) {
      toolBar->addSeparator();
    }
    QAction* action = toolBar->addAction(QLatin1String(button.Caption));
    action->setObjectName(QLatin1String(button.Name));
    auto* menuItem = findChild<QAction*>(QLatin1String(button.MenuItem));
    // The button triggers the menu action of that name, so it runs the same handler as the menu.
    connect(action, &QAction::triggered, menuItem, &QAction::trigger);
  }
}

void TMainForm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  // Index 0 is the port and index 1 the device link. RS485MonTimerTimer and the unlink timers
  // address the panels by these indexes.
  FStatusPanels[0] = new TStatusPanel(QStringLiteral("StatusPanel_Com"), 100, bar);
  FStatusPanels[1] = new TStatusPanel(QStringLiteral("StatusPanel_Device"), 100, bar);
  FStatusPanels[2] = new TStatusPanel(QStringLiteral("StatusPanel_Text"), 200, bar);
  for (TStatusPanel* panel : FStatusPanels) {
    bar->addWidget(panel);
  }
  // The panels start as closed and not linked until the monitor timer sees otherwise.
  FStatusPanels[0]->SetImageIndex(siPortClosed);
  FStatusPanels[1]->SetImageIndex(siDeviceNotLinked);
}

void TMainForm::BuildTimers() {
  // The monitor polls every 100 ms. Each 500 ms tick of an unlink timer toggles its panel's image
  // on or off, so one blink takes 1 s.
  FRS485MonTimer = MakeTimer(this, "RS485MonTimer", 100);
  FComUnlinkTimer = MakeTimer(this, "ComUnlinkTimer", 500);
  FDevUnlinkTimer = MakeTimer(this, "DevUnlinkTimer", 500);
  SafeConnect(FRS485MonTimer, &QTimer::timeout, this, &TMainForm::RS485MonTimerTimer);
  SafeConnect(FComUnlinkTimer, &QTimer::timeout, this, &TMainForm::ComUnlinkTimerTimer);
  SafeConnect(FDevUnlinkTimer, &QTimer::timeout, this, &TMainForm::DevUnlinkTimerTimer);
}

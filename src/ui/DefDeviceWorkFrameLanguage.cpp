// The work frame's captions in the current language.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "device/Device_VKD27S.h"
#include "lang/LanguageStr.h"
#include "ui/AccessFilePage.h"
#include "ui/DebugPage.h"
#include "ui/DefDeviceWorkFrame.h"
#include "ui/PageWidgets.h"
#include "ui/RoomTablePage.h"
#include "ui/TracePage.h"

namespace {

// The tab caption keys, in page order.
constexpr const char* kPageKeys[] = {"Label_PageInfo",   "Label_PageParam", "Label_PageAdvParam",
                                     "Label_PageAccess", "Page_RoomTable",  "Label_PageDebug",
                                     "Label_PageTrace"};

}  // namespace

// The base frame's captions come first. Tabs are then renamed by index from kPageKeys, one key per
// page in order. The access captions use page 3's widget, while the room table, access file, debug
// and trace pages relabel themselves. Device information is cleared rather than shown while the
// device has no model.
void TDefDeviceWorkFrame::ApplyLanguage() {
  TBaseFrame::ApplyLanguage();
  for (int i = 0; i < FWorkPage->count(); ++i) {
    FWorkPage->setTabText(i, LangText(kPageKeys[i]));
  }
  FBtn_Upload->setText(LangText("Btn_Upload"));
  FInfo.ApplyLanguage(FWorkPage->widget(0));
  FParam.ApplyLanguage(FWorkPage->widget(1));
  FAdvance.ApplyLanguage(FWorkPage->widget(2));
  FRoomTable->ApplyLanguage();
  FAccess.ApplyLanguage(FWorkPage->widget(3));
  FAccessFile->ApplyLanguage();
  FDebug->ApplyLanguage();
  FTrace->ApplyLanguage();
  ShowLinkButtons();
  FitButtons(this);
  ShowTitle(FDevice->DeviceFile());  // "UnNamed" is a language text too
  if (FDevice->Model().isEmpty()) {
    ClearDevInfo();
  } else {
    ShowDevInfo();
  }
}

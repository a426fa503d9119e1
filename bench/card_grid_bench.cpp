// Prints how long the card file sub-page takes to open a card list file of 1000 cards and
// show it in its grid (the page on screen, offscreen when there is no display), and how
// long appending the same 1000 cards to an empty grid from a file takes.
#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "BenchCards.h"
#include "data/MySimpleADODataset.h"
#include "device/Device_VKD27S.h"
#include "gui/MessageBoxes.h"
#include "ops/DeviceLink.h"
#include "ui/AccessFilePage.h"

namespace {

// Answers every file dialog with one file and every question with No.
class TFileBoxes final : public IMessageBoxes {
 public:
  explicit TFileBoxes(QString file) : FFile(std::move(file)) {}
  void Error(const QString&, const QString& text) override {
    std::fprintf(stderr, "error: %s\n", qPrintable(text));
  }
  void Info(const QString&) override {}
  bool YesNo(const QString&, const QString&) override { return false; }
  TConfirmResult YesNoCancel(const QString&, const QString&) override { return TConfirmResult::No; }
  QString OpenFileName(const TFileDialogOptions&) override { return FFile; }
  QString SaveFileName(const TFileDialogOptions&) override { return {}; }

 private:
  QString FFile;
};

class TNoStation final : public IDeviceLink {
 public:
  TCmdExecuteResult Execute(const TBaseDeviceCmd&) override { return {}; }
  bool Linked() const override { return false; }
  quint8 ParamVer() const override { return '0'; }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("cards.acd"));
  TDevice_VKD27S::SaveCardList(MakeCards(TAccessFilePage::kMaxCards, 10000000), {}, {}, file);
  TFileBoxes boxes(file);
  SetMessageBoxes(&boxes);

  TNoStation link;
  TDevice_VKD27S device;
  QWidget page;
  page.resize(900, 600);
  TAccessFilePage filePage(&page, {link, device, [](const auto&) {}, [] { return true; }});
  page.show();
  QApplication::processEvents();

  // Each run ends with the grid painted once.
  const auto shown = [&] {
    QApplication::processEvents();
    page.repaint();
  };
  const double open = BestMs(
      20, [] {},
      [&] {
        filePage.Btn_OpenAccessFileClick();
        shown();
      });
  const int rows = filePage.Query_Access()->RecordCount();
  const double append = BestMs(
      20, [&] { filePage.Btn_NewAccessFileClick(); },
      [&] {
        filePage.Btn_ImportfromFileClick();
        shown();
      });
  std::printf("card file page, open %d cards and show them:   %7.2f ms (target < 100 ms)\n", rows,
              open);
  std::printf("card file page, append %d cards from a file:   %7.2f ms\n",
              filePage.Query_Access()->RecordCount(), append);
  SetMessageBoxes(nullptr);
  return open < 100 ? 0 : 1;
}

/*
 * Builds a configuration report from the device after collecting every page, with the ringtone
 * names in the tone combo box and FFileModel. It then opens the report in a print preview that
 * proposes a PDF name.
 */
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>

#include "gui/RecentFolder.h"
#include "ui/ConfigReportPreview.h"
#include "ui/DefDeviceWorkFrame.h"

namespace {

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) {
    items << box.itemText(i);
  }
  return items;
}

// Beside the device file, named after it; otherwise in the folder last used.
QString ProposedPdf(const QString& deviceFile) {
  if (deviceFile.isEmpty()) {
    return QDir(RecentFolder()).filePath(QStringLiteral("Report.pdf"));
  }
  const QFileInfo info(deviceFile);
  // For example, Site.v2.ddx gives Site.v2.pdf in the same folder, since only the last suffix is
  // dropped.
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

}  // namespace

TConfigReport TDefDeviceWorkFrame::CurrentReport() {
  CollectAll();
  return BuildConfigReport(*FDevice, Items(*FAdvance.CB_ToneSelect), FFileModel);
}

void TDefDeviceWorkFrame::PreviewReport() {
  const auto preview =
      MakeConfigReportPreview(this, CurrentReport(), ProposedPdf(FDevice->DeviceFile()));
  preview->exec();
}

// Device and card list files built to exhaust memory or time are refused before any document
// is built, and leave the device as it was.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "device/Device_VKD27S.h"
#include "device/FileErrors.h"
#include "device/FileFixtures.h"

namespace {

// One entity of 4000 characters, referenced 150,000 times in an attribute: a 94 KB file
// that once expanded to half a gigabyte.
QString EntityFlood(const QString& body) {
  return QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE Root [<!ENTITY e \"%1\">]>\n")
             .arg(QString(4000, QLatin1Char('x'))) +
         QString(body).replace(QStringLiteral("@"), QStringLiteral("&e;").repeated(150000));
}

// 50,000 nested elements inside the place where rows belong.
QString DeepNesting(const QString& body) {
  constexpr int kDepth = 50000;
  return QString(body).replace(
      QStringLiteral("@"), QStringLiteral("\"/>") + QStringLiteral("<a>").repeated(kDepth) +
                               QStringLiteral("</a>").repeated(kDepth) + QStringLiteral("<x y=\""));
}

const QString kDeviceBody = QStringLiteral(
    "<Root><FileInfo/><Device DeviceType=\"VKD27\" DevProjectName=\"@\"><NameLists/></Device>"
    "</Root>\n");
const QString kCardBody =
    QStringLiteral("<Root><AccessControl MCard_Add=\"@\" MCard_Del=\"\"/></Root>\n");

struct HostileCase {
  const char* name;
  QString (*make)(const QString& body);
  const char* message;
};

class HostileFileTest : public testing::TestWithParam<HostileCase> {
 protected:
  QTemporaryDir dir;
};

TEST_P(HostileFileTest, DeviceFileIsRefusedAtOnce) {
  const QString path = dir.filePath(QStringLiteral("hostile.ddx"));
  WriteBytes(path, GetParam().make(kDeviceBody).toUtf8());
  TDevice_VKD27S device;
  device.SetProjectName(QStringLiteral("kept"));
  QElapsedTimer timer;
  timer.start();
  try {
    device.LoadFromFile(path);
    ADD_FAILURE() << "loaded";
  } catch (const EFileError& error) {
    EXPECT_TRUE(error.Message().contains(QLatin1String(GetParam().message)))
        << error.Message().toStdString();
  }
  // Generous for a loaded machine; the faults this guards against took minutes.
  EXPECT_LT(timer.elapsed(), 10000);
  EXPECT_EQ(device.ProjectName(), QStringLiteral("kept"));
}

TEST_P(HostileFileTest, CardListFileIsRefusedAndTheMasterCardsKept) {
  const QString path = dir.filePath(QStringLiteral("hostile.acd"));
  WriteBytes(path, GetParam().make(kCardBody).toUtf8());
  QString add = QStringLiteral("in-add");
  QString del = QStringLiteral("in-del");
  try {
    TDevice_VKD27S::LoadCardList(path, add, del);
    ADD_FAILURE() << "loaded";
  } catch (const EFileError& error) {
    EXPECT_TRUE(error.Message().contains(QLatin1String(GetParam().message)))
        << error.Message().toStdString();
  }
  EXPECT_EQ(add, QStringLiteral("in-add"));
  EXPECT_EQ(del, QStringLiteral("in-del"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFileTest,
    testing::Values(HostileCase{"EntityFlood", EntityFlood, "document type declaration"},
                    HostileCase{"DeepNesting", DeepNesting, "nested deeper"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace

// One main for every test executable: a QCoreApplication exists for the Qt parts
// (event loops, serial ports, threads) that the tests drive.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "app/ConfigFile.h"
#include "app/LanguageFiles.h"
#include "app/Settings.h"
#include "gui/AppPath.h"
#include "gui/ScriptedBoxes.h"
#include "lang/LanguageTable.h"

// A program folder of its own for each test, with the language files a test ships into it,
// initial settings, English texts and scripted message boxes.
class TAppFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FFolder.isValid());
    SetAppPath(FFolder.path());
    ResetComSettings();
    Ship({QStringLiteral("ENU")});
    SetCurLanguageIndex(0);
    LoadCurrentLanguage();
  }

  QString AppFile(const QString& name) const { return FFolder.filePath(name); }

  // Copies res/lang/Language.<code> beside the program, under name when given.
  void Ship(const QStringList& codes, const QString& name = {}) {
    for (const QString& code : codes) {
      const QString target = AppFile(name.isEmpty() ? QStringLiteral("Language.") + code : name);
      QFile::remove(target);
      ASSERT_TRUE(QFile::copy(ShippedLanguageFile(code), target)) << code.toStdString();
    }
  }

  static QString ShippedLanguageFile(const QString& code) {
    return QStringLiteral(VKD_SOURCE_DIR "/res/lang/Language.") + code;
  }

  // The value of key in a shipped language file, read without the program's loader.
  static QString ShippedText(const QString& code, const QString& key) {
    QFile file(ShippedLanguageFile(code));
    if (!file.open(QIODevice::ReadOnly)) {
      return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF))) {
      text.remove(0, 1);
    }
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
      if (line.startsWith(key + u'=')) {
        return line.mid(key.size() + 1);
      }
    }
    return {};
  }

  void WriteConfig(const QByteArray& text) {
    QFile file(AppFile(QStringLiteral("Config.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  QByteArray ReadConfig() const {
    QFile file(AppFile(QStringLiteral("Config.xml")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir FFolder;
  TScriptedBoxes FBoxes;
};

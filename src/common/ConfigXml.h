#pragma once

#include <QByteArray>
#include <QString>

// The contents of Config.xml, the program's settings file, apart from where it lives and
// the program-wide settings it feeds:
//
//   <Root>
//     <ComPort PortNum="1" BaudRate="9615"/>
//     <Language Language="ENU"/>
//   </Root>
//
// UTF-8 without a declaration, two-space indent, CR LF line ends. ComPort may carry a
// Device attribute (a serial device chosen by path); it is written only when one was chosen,
// so the default file stays exactly as above.

// A settings file is a few hundred bytes; the limit is that of the program's other files.
inline constexpr qint64 kMaxConfigFileSize = 16 * 1024 * 1024;

struct TConfigValues {
  bool HasPort = false;
  bool PortNumValid = false;
  int PortNum = 0;
  QString DevicePath;
  bool HasLanguage = false;
  QString LanguageCode;
};

// The file's whole text for these values.
QByteArray ConfigFileText(int portNum, int baudRate, const QString& languageCode,
                          const QString& devicePath);

// Reads the attributes of ComPort and Language among the children of Root; other elements
// are passed over. Returns why the text is not a settings file, empty when it is sound; a
// port number that cannot be used spoils only itself.
QString ParseConfigText(const QByteArray& data, TConfigValues& values);

// Reads and parses the file at path; returns an error text, empty on success.
QString ReadConfigFile(const QString& path, TConfigValues& values);

// Replaces the file at path in one step, creating its folder; returns an error text, empty
// on success.
QString WriteConfigFile(const QString& path, const QByteArray& text);

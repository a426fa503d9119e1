#pragma once

#include <QString>

// The serial port settings the program keeps between runs (the language is the language
// table's CurLanguageIndex). Touched only by the user-interface thread.

inline constexpr int kDefaultComPortNum = 1;
inline constexpr int kDefaultComBaudRate = 9615;  // the bus speed; 9615, not 9600
inline constexpr int kComSettingPortCount = 12;   // COM1 to COM12 in the Com Setting list

int ComPortNum();
void SetComPortNum(int port);
int ComBaudRate();
void SetComBaudRate(int baud);

// A serial device chosen by path (a USB adapter, a pseudo-terminal); empty when the port is
// chosen by number. When set, it is the port the program opens.
QString ComDevicePath();
void SetComDevicePath(const QString& path);

// Back to the initial values (port 1, 9615 bit/s, no device path).
void ResetComSettings();

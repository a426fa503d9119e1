#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "common/Errors.h"
#include "device/Device_VKD27S.h"

// The room table as a spreadsheet file: UTF-8 with a byte order mark, a head line of the
// column captions, one row a line.

inline constexpr int kRoomCsvColumns = 6;
// Address, User Code, User Name, Router ID, Gateway ID: the grid's columns; then the room
// number, which only device files carry (the grid keeps it unseen). A file without it reads
// as before.
using TRoomCsvCaptions = std::array<QString, kRoomCsvColumns>;
// Every caption a column may carry in a head line (any language); matched without regard
// to case or surrounding blanks.
using TRoomCsvKnownCaptions = std::array<QStringList, kRoomCsvColumns>;

QByteArray WriteRoomTableCsv(const TNameList& rows, const TRoomCsvCaptions& head, QChar separator);

// Message forms of the import's own refusals; the field checks bring their own texts, which
// Reason gives as the user reads them.
struct TRoomCsvTexts {
  QString NotUtf8 = QStringLiteral("The file is not UTF-8 text.");
  QString OpenQuote = QStringLiteral("Line %1: a quoted field is not closed.");
  QString TooLong = QStringLiteral("Field [%1] is longer than %2 characters");
  QString RowRefused = QStringLiteral("Line %1: %2");
  QString UnknownColumn =
      QStringLiteral("The head line names a column the room table does not have: %1");
  QString NamedTwice = QStringLiteral("The head line names the column \"%1\" twice.");
  std::function<QString(const EVkdError&)> Reason = [](const EVkdError& error) {
    return error.Message();
  };
};

struct TRoomCsvImport {
  TNameList Rows;
  QStringList Refused;  // one message a refused row, with its line number
  QString Error;        // the file as a whole cannot be read
  bool Ok() const { return Error.isEmpty() && Refused.isEmpty(); }
};

// Reads a file with comma or semicolon separators, with or without a byte order mark. A first
// line in which any cell is a known caption is the head line and places the columns; a head
// line with a cell that names no column refuses the file, whose values would be lost;
// otherwise the columns are taken in grid order. Every row passes the grid's field checks
// (labels name the fields in messages); Rows is filled only when no row is refused.
TRoomCsvImport ReadRoomTableCsv(const QByteArray& data, const TRoomCsvKnownCaptions& known,
                                const TRoomCsvCaptions& labels, const TRoomCsvTexts& texts = {});

// The captions in English, as vkd27ctl writes them and as every import knows them.
TRoomCsvCaptions EnglishRoomCsvCaptions();

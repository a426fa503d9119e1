/*
 * Carries a device file's room table to a CSV file and back. Export loads the device and writes
 * its name list with English captions and commas. Import reads the CSV within a size bound,
 * refuses the whole file if any row is refused, puts the rows into a blank device or a loaded
 * base, and writes a device file. RunRoomsCommand requires -o, then picks the action.
 */
#include "RoomCommands.h"

#include <QDateTime>

#include "CtlOptions.h"
#include "FileCommands.h"
#include "common/BoundedFile.h"
#include "common/Errors.h"
#include "common/WholeFile.h"
#include "device/Device_VKD27S.h"
#include "device/RoomTableCsv.h"
#include "device/XmlFileIo.h"
#include "ops/RoomCsvCaptions.h"

namespace {

// The largest spreadsheet file taken: far above 128 rows of five short cells.
constexpr qint64 kMaxCsvSize = 1024 * 1024;

// Reports what InputFileProblem finds before parsing is tried; parse errors arrive as EVkdError
// and are printed the same way.
bool LoadDevice(const QString& file, TDevice_VKD27S& device, QTextStream& err) {
  if (const QString problem = InputFileProblem(file); !problem.isEmpty()) {
    err << file << ": " << problem << Qt::endl;
    return false;
  }
  try {
    device.LoadFromFile(file);
    return true;
  } catch (const EVkdError& error) {
    err << file << ": " << error.Message() << Qt::endl;
    return false;
  }
}

int Export(const QString& file, const QString& outFile, QTextStream& out, QTextStream& err) {
  TDevice_VKD27S device;
  if (!LoadDevice(file, device, err)) {
    return kCtlFailure;
  }
  QString error;
  if (!WriteWholeFile(outFile, WriteRoomTableCsv(device.NameList(), EnglishRoomCsvCaptions(), u','),
                      error)) {
    err << error << Qt::endl;
    return kCtlFailure;
  }
  out << "Saved " << device.NameList().size() << " rows to " << outFile << Qt::endl;
  return kCtlOk;
}

int Import(const QString& file, const QString& outFile, const QString& baseFile, QTextStream& out,
           QTextStream& err) {
  QByteArray bytes;
  QString error;
  // Bounded read, so an oversized file fails before it is parsed.
  if (!ReadBoundedFile(file, kMaxCsvSize, bytes, error)) {
    err << error << Qt::endl;
    return kCtlFailure;
  }
  TRoomCsvImport read = ReadRoomTableCsv(bytes, KnownRoomCsvCaptions(), EnglishRoomCsvCaptions());
  if (!read.Error.isEmpty()) {
    err << file << ": " << read.Error << Qt::endl;
    return kCtlFailure;
  }
  // All or nothing: one refused row means no file is written, and each refusal is listed.
  if (!read.Refused.isEmpty()) {
    err << file << ": nothing imported, " << read.Refused.size() << " rows refused" << Qt::endl;
    for (const QString& refusal : read.Refused) {
      err << "  " << refusal << Qt::endl;
    }
    return kCtlFailure;
  }
  TDevice_VKD27S device;
  TAttributeTexts texts;
  // Without --into the rows go into a default device; with it, the base keeps its other values and
  // only its name list is replaced.
  if (!baseFile.isEmpty() && !LoadDevice(baseFile, device, err)) {
    return kCtlFailure;
  }
  const qsizetype count = read.Rows.size();
  device.SetNameList(read.Rows);
  try {
    // The base's voltages stay as its file wrote them, as set keeps them.
    if (!baseFile.isEmpty()) {
      texts = VoltageTexts(baseFile);
    }
    // Stamped with the current time; texts stay empty unless a base was given.
    WriteFileSafely(outFile, BuildDeviceFile(device, QDateTime::currentDateTime(), texts));
  } catch (const EVkdError& error) {
    err << outFile << ": " << error.Message() << Qt::endl;
    return kCtlFailure;
  }
  out << "Saved " << count << " rows to " << outFile << Qt::endl;
  return kCtlOk;
}

}  // namespace

int RunRoomsCommand(const QString& action, const QString& file, const QString& outFile,
                    const QString& baseFile, QTextStream& out, QTextStream& err) {
  if (outFile.isEmpty()) {
    err << "vkd27ctl: rooms " << action << " needs -o FILE" << Qt::endl;
    return kCtlUsage;
  }
  // Export with --into is not taken and ends in the usage message below.
  if (action == QLatin1String("export") && baseFile.isEmpty()) {
    return Export(file, outFile, out, err);
  }
  if (action == QLatin1String("import")) {
    return Import(file, outFile, baseFile, out, err);
  }
  err << "vkd27ctl: usage: rooms export FILE.ddx -o FILE.csv | rooms import FILE.csv -o "
         "FILE.ddx [--into BASE.ddx]"
      << Qt::endl;
  return kCtlUsage;
}

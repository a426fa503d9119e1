/*
 * Offline show and set commands on device files (.ddx) and card lists (.acd), working from the
 * file alone. show chooses which reader to try first by the file's suffix, falls back from the
 * device reader to the card list reader, and prints the attributes a load keeps as quoted text
 * lines or as indented JSON. set loads a device file, keeps its two voltage attributes as raw
 * text, and applies each NAME=VALUE assignment through the attribute table with the device limit
 * checks. It writes the file only after every assignment has passed.
 */
#include "FileCommands.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <optional>

#include "common/BoundedFile.h"
#include "common/Errors.h"
#include "device/DeviceFile.h"
#include "device/Device_VKD27S.h"
#include "device/FileErrors.h"
#include "device/XmlFileIo.h"
#include "ops/DeviceLimits.h"

namespace {
using TKind = TDeviceAttribute::TKind;

// Exit statuses local to these commands: 1 when a file cannot be read or written, 2 when the
// command itself was wrong.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// The suffix check ignores case, so "X.ACD" counts; it only decides which reader is tried first,
// not the file's format.
bool IsCardListName(const QString& file) {
  return QFileInfo(file).suffix().compare(QLatin1String("acd"), Qt::CaseInsensitive) == 0;
}

bool IsDeviceFileName(const QString& file) {
  return QFileInfo(file).suffix().compare(QLatin1String("ddx"), Qt::CaseInsensitive) == 0;
}

int ReportLoadError(const QString& file, const EVkdError& error, QTextStream& err) {
  err << file << ": " << error.Message() << Qt::endl;
  return kFailed;
}

// Throws EFileError for a file that does not exist, which the program's readers would take
// as "nothing to load", or that is not a plain file.
void RequireFile(const QString& file) {
  // Only the first letter of the problem is raised, so a text such as "abc def" becomes "Abc def",
  // for use as the start of a line.
  if (const QString problem = InputFileProblem(file); !problem.isEmpty()) {
    throw EFileError(problem.left(1).toUpper() + problem.mid(1));
  }
}

// The attributes a load takes back, plus the fixed device type.
bool IsShown(const TDeviceAttribute& attribute) {
  return attribute.Kind == TKind::Constant || attribute.ReadBack();
}

// Reads the value through the attribute's member-function pointer for its kind; Constant breaks
// out to the fixed device type, which is also the result for any kind value not listed.
QJsonValue JsonValue(const TDeviceAttribute& attribute, const TDevice_VKD27S& device) {
  switch (attribute.Kind) {
    case TKind::Text:
      return (device.*attribute.GetText)();
    case TKind::Integer:
      return (device.*attribute.GetInteger)();
    case TKind::Voltage:
      return (device.*attribute.GetVoltage)();
    case TKind::Constant:
      break;
  }
  return QString::fromLatin1(kDeviceType);
}

QJsonObject RowJson(const TNameListItem& row) {
  return {
      {QStringLiteral("RoomAddr"), row.RoomAddr()}, {QStringLiteral("RoomNo"), row.RoomNo()},
      {QStringLiteral("UserCode"), row.UserCode()}, {QStringLiteral("OwnerName"), row.OwnerName()},
      {QStringLiteral("RouterID"), row.RouterID()}, {QStringLiteral("GatewayID"), row.GatewayID()}};
}

void PrintJson(const QJsonObject& object, QTextStream& out) {
  out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// A value in double quotes on one line: quotes, backslashes and line breaks escaped.
QString Quote(const QString& text) {
  // The backslash must be replaced first; doing it later would double the backslashes the other
  // replacements insert. Example: a"b becomes "a\"b".
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
      .replace(QLatin1Char('"'), QLatin1String("\\\""))
      .replace(QLatin1Char('\n'), QLatin1String("\\n"))
      .replace(QLatin1Char('\r'), QLatin1String("\\r"))
      .replace(QLatin1Char('\t'), QLatin1String("\\t"));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Both forms walk DeviceAttributes in order and skip those IsShown rejects, so text and JSON show
// the same set; in the text form, any value that is not a string is printed through toInt.
void ShowDevice(const QString& file, const TDevice_VKD27S& device, bool json, QTextStream& out) {
  if (json) {
    QJsonObject object;
    for (const TDeviceAttribute& attribute : DeviceAttributes()) {
      if (IsShown(attribute)) {
        object.insert(QLatin1String(attribute.Name), JsonValue(attribute, device));
      }
    }
    QJsonArray rows;
    for (const auto& row : device.NameList()) {
      rows.append(RowJson(*row));
    }
    object.insert(QStringLiteral("NameLists"), rows);
    PrintJson(object, out);
    return;
  }
  out << "Device file " << file << Qt::endl;
  for (const TDeviceAttribute& attribute : DeviceAttributes()) {
    if (IsShown(attribute)) {
      const QJsonValue value = JsonValue(attribute, device);
      out << "  " << attribute.Name << " = "
          << (value.isString() ? Quote(value.toString()) : QString::number(value.toInt()))
          << Qt::endl;
    }
  }
  out << "NameLists: " << device.NameList().size() << " rows" << Qt::endl;
  for (const auto& row : device.NameList()) {
    out << "  RoomAddr=" << row->RoomAddr() << " RoomNo=" << Quote(row->RoomNo())
        << " UserCode=" << Quote(row->UserCode()) << " OwnerName=" << Quote(row->OwnerName())
        << " RouterID=" << row->RouterID() << " GatewayID=" << row->GatewayID() << Qt::endl;
  }
}

// add and del are the card list's two header texts, shown as MCard_Add and MCard_Del above the
// Access rows.
void ShowCardList(const QString& file, const TCardList& cards, const QString& add,
                  const QString& del, bool json, QTextStream& out) {
  if (json) {
    QJsonArray access;
    for (int i = 0; i < cards.Count(); ++i) {
      const TCardItem& card = *cards.Object(i);
      access.append(QJsonObject{{QStringLiteral("CardNo"), card.CardNo()},
                                {QStringLiteral("UserCode"), card.UserCode()},
                                {QStringLiteral("CardOwner"), card.CardOwner()}});
    }
    PrintJson({{QStringLiteral("MCard_Add"), add},
               {QStringLiteral("MCard_Del"), del},
               {QStringLiteral("Access"), access}},
              out);
    return;
  }
  out << "Card list " << file << Qt::endl;
  out << "  MCard_Add = " << Quote(add) << Qt::endl;
  out << "  MCard_Del = " << Quote(del) << Qt::endl;
  out << "Access: " << cards.Count() << " cards" << Qt::endl;
  for (int i = 0; i < cards.Count(); ++i) {
    const TCardItem& card = *cards.Object(i);
    out << "  CardNo=" << Quote(card.CardNo()) << " UserCode=" << Quote(card.UserCode())
        << " CardOwner=" << Quote(card.CardOwner()) << Qt::endl;
  }
}

// A voltage as a person may type it: with this computer's decimal separator or a point.
bool IsVoltageText(const QString& text) {
  // Tries the system locale first, then the C form with a point: "12,5" passes under a comma
  // locale and "12.5" passes through the fallback anywhere. Only the form is checked, with no
  // range, and the typed text is what gets kept.
  bool ok = false;
  QLocale::system().toDouble(text.trimmed(), &ok);
  if (!ok) {
    text.trimmed().toDouble(&ok);
  }
  return ok;
}

// Sets one attribute; returns the message of a refusal, or nothing.
std::optional<QString> Assign(TDevice_VKD27S& device, TAttributeTexts& texts,
                              const QString& assignment) {
  // No equals sign, or one at position 0 (an empty name), is refused; everything after the first =
  // is the value, so "A=b=c" sets A to "b=c".
  const qsizetype eq = assignment.indexOf(QLatin1Char('='));
  if (eq <= 0) {
    return QStringLiteral("'%1' is not NAME=VALUE").arg(assignment);
  }
  const QString name = assignment.left(eq);
  const QString value = assignment.mid(eq + 1);
  const TDeviceAttribute* attribute = FindDeviceAttribute(name);
  if (attribute == nullptr) {
    return QStringLiteral("'%1' is not an attribute of a device file").arg(name);
  }
  // Each kind checks its form and its device limit before the setter runs, so a refused assignment
  // leaves the device untouched by it.
  switch (attribute->Kind) {
    case TKind::Constant:
      return QStringLiteral("%1 is always %2 and cannot be set").arg(name, kDeviceType);
    case TKind::Text:
      if (const auto problem = CheckDeviceText(name, value)) {
        return DescribeLimitProblem(*problem);
      }
      (device.*attribute->SetText)(value);
      return std::nullopt;
    case TKind::Integer: {
      bool ok = false;
      // Base 10 after trimming, so " 30 " gives 30 while "0x1E" is refused.
      const int number = value.trimmed().toInt(&ok, 10);
      if (!ok) {
        return QStringLiteral("%1: '%2' is not a whole number").arg(name, value);
      }
      if (const auto problem = CheckDeviceValue(name, number)) {
        return DescribeLimitProblem(*problem);
      }
      (device.*attribute->SetInteger)(number);
      return std::nullopt;
    }
    case TKind::Voltage:
      if (!IsVoltageText(value)) {
        return QStringLiteral("%1: '%2' is not a number").arg(name, value);
      }
      // A voltage is not set on the device; the text as typed goes into texts, the map later
      // passed to BuildDeviceFile, replacing the file's own text for that name.
      texts.insert(name, value);
      return std::nullopt;
  }
  return std::nullopt;
}
}  // namespace

// Looks up Root and then Device in the XML and copies WorkVoltage and StandbyVoltage only when
// present, so an absent attribute stays absent from the map.
TAttributeTexts VoltageTexts(const QString& file) {
  const QDomElement root = FindChildElement(LoadXmlFile(file), QStringLiteral("Root"));
  const QDomElement element = FindChildElement(root, QStringLiteral("Device"));
  TAttributeTexts texts;
  for (const QString name : {QStringLiteral("WorkVoltage"), QStringLiteral("StandbyVoltage")}) {
    if (element.hasAttribute(name)) {
      texts.insert(name, element.attribute(name));
    }
  }
  return texts;
}

// The device reader is tried first unless the name ends in .acd. If it rejects the content as
// invalid and the name is not .ddx, the card list reader follows; a .ddx that fails is reported
// rather than retried. Any EVkdError ends in kFailed with the file name.
int RunShowCommand(const QString& file, bool json, QTextStream& out, QTextStream& err) {
  try {
    RequireFile(file);
    // The readers do not look at the name; it only says which one to try first.
    if (!IsCardListName(file)) {
      try {
        TDevice_VKD27S device;
        device.LoadFromFile(file);
        ShowDevice(file, device, json, out);
        return 0;
      } catch (const EInvalidFileError&) {
        if (IsDeviceFileName(file)) {
          throw;
        }
      }
    }
    QString add;
    QString del;
    const TCardList cards = TDevice_VKD27S::LoadCardList(file, add, del);
    ShowCardList(file, cards, add, del, json, out);
    return 0;
  } catch (const EVkdError& error) {
    return ReportLoadError(file, error, err);
  }
}

int RunSetCommand(const QString& file, const QStringList& assignments, const QString& outFile,
                  QTextStream& out, QTextStream& err) {
  TDevice_VKD27S device;
  TAttributeTexts texts;
  try {
    RequireFile(file);
    device.LoadFromFile(file);
    // The voltage texts are read right after the load and before any assignment, so the rewrite
    // can keep them as the file held them.
    texts = VoltageTexts(file);
  } catch (const EVkdError& error) {
    return ReportLoadError(file, error, err);
  }
  // This check runs after loading, so a missing or unreadable file is reported with status 1
  // before the usage error.
  if (assignments.isEmpty()) {
    err << "Nothing to set: give NAME=VALUE" << Qt::endl;
    return kUsage;
  }
  // The first refusal stops with kUsage; earlier assignments changed only the in-memory device,
  // and nothing is written.
  for (const QString& assignment : assignments) {
    if (const auto refusal = Assign(device, texts, assignment)) {
      err << *refusal << Qt::endl;
      return kUsage;
    }
  }
  // With no outFile the source file itself is the target.
  const QString target = outFile.isEmpty() ? file : outFile;
  try {
    WriteFileSafely(target, BuildDeviceFile(device, QDateTime::currentDateTime(), texts));
  } catch (const EVkdError& error) {
    err << error.Message() << Qt::endl;
    return kFailed;
  }
  out << "Saved " << target << Qt::endl;
  return 0;
}

#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// "CusLabel.ini": display names for the model and version texts the door station reports,
// one "reported=shown" line each. Names match without regard to case; the first match wins.
class TCusLabelList {
 public:
  // The file's lines, or none when there is no such file.
  static std::optional<TCusLabelList> Load(const QString& fileName);
  explicit TCusLabelList(QStringList lines) : FLines(std::move(lines)) {}

  // The shown text for raw, or raw itself when no line names it.
  QString Map(const QString& raw) const;

 private:
  QStringList FLines;
};

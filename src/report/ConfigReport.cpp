/*
 * Turns a device object into a TConfigReport in the current language: a stamp line, three sections
 * of label and value pairs, and a room table with one row per name list entry. Labels go through
 * Label, which strips trailing colons from the page captions. Enumerated settings go through Item,
 * which maps an index to a caption key. When fileModel is given, the report describes a device
 * file: the stamp carries no versions, and the information section keeps its rows but leaves all
 * values empty except the model.
 */
#include "report/ConfigReport.h"

#include <initializer_list>

#include "lang/LanguageStr.h"
#include "report/ReportStamp.h"

namespace {

// A caption without the colon the pages put after it.
QString Label(const char* key) {
  // Trimmed first so a colon followed by blanks can be reached, and trimmed again after the loop;
  // " Model : " becomes "Model :", then "Model ", then "Model".
  QString text = LangText(key).trimmed();
  // Both the ASCII colon and U+FF1A are stripped, as many as trail.
  while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A))) {
    text.chop(1);
  }
  return text.trimmed();
}

// The text of item index of a list, as the pages show it; the number for an index the list
// does not have.
QString Item(int index, std::initializer_list<const char*> keys) {
  // Item(1, {"Label_Disabled", "Label_Enabled"}) gives the text of Label_Enabled, while Item(3,
  // ...) or Item(-1, ...) gives "3" or "-1", so an unexpected setting still shows its raw value.
  if (index >= 0 && index < static_cast<int>(keys.size())) {
    return LangText(*(keys.begin() + index));
  }
  return QString::number(index);
}

QString Voltage(double volts) {
  // Zero or a negative reading gives an empty value; 12.5 gives "12.50 V".
  return volts > 0 ? QString::number(volts, 'f', 2) + QStringLiteral(" V") : QString();
}

TReportSection DeviceSection(const TDevice_VKD27S& d) {
  return {Label("Label_Report_Device"),
          {{Label("Label_Report_ProjectName"), d.ProjectName()},
           {Label("Label_Report_DeviceName"), d.DeviceName()}}};
}

TReportSection InformationSection(const TDevice_VKD27S& d,
                                  const std::optional<QString>& fileModel) {
  // The rows stay, with empty values, so a file report keeps the same layout as a station report.
  if (fileModel) {
    return {Label("Label_Report_Information"),
            {{Label("Label_Report_Model"), *fileModel},
             {Label("Label_Report_HDVersion"), {}},
             {Label("Label_Report_SoftVersion"), {}},
             {Label("Label_Report_SerialNo"), {}},
             {Label("Label_Report_WorkVoltage"), {}},
             {Label("Label_Report_StandByVoltage"), {}}}};
  }
  return {Label("Label_Report_Information"),
          {{Label("Label_Report_Model"), d.Model()},
           {Label("Label_Report_HDVersion"), d.HDVersion()},
           {Label("Label_Report_SoftVersion"), d.SoftVersion()},
           {Label("Label_Report_SerialNo"), d.Serial()},
           {Label("Label_Report_WorkVoltage"), Voltage(d.WorkVoltage())},
           {Label("Label_Report_StandByVoltage"), Voltage(d.StandbyVoltage())}}};
}

TReportSection ParameterSection(const TDevice_VKD27S& d, const QStringList& toneNames) {
  // Same fallback as Item, but checked against the tone names passed in; with an empty list every
  // tone shows as its number.
  const QString tone = d.ToneSelect() >= 0 && d.ToneSelect() < toneNames.size()
                           ? toneNames.at(d.ToneSelect())
                           : QString::number(d.ToneSelect());
  return {
      Label("Label_Report_Paramter"),
      {{Label("Label_Report_MonitorTiming"), QString::number(d.MonTime())},
       {Label("Label_Report_CameraSwitchTiming"), QString::number(d.CamSwitchTime())},
       {Label("Label_Report_WaitTiming"), QString::number(d.WaitTime())},
       {Label("Label_Report_TalkTiming"), QString::number(d.TalkTime())},
       {Label("Label_Report_UnLockTiming"), QString::number(d.UnLockTime())},
       {Label("Label_Report_MonSpeak"), Item(d.MonSpeak(), {"Label_Disabled", "Label_Enabled"})},
       {Label("Label_Report_MonUnLock"),
        Item(d.MonUnLock(), {"Label_Disable", "Label_Enable", "Label_EnableAndClose",
                             "Label_EnableAndCloseIn5s"})},
       {Label("Label_PUnLockRelay"),
        Item(d.UnLockRelay(), {"Label_NormallyOpen", "Label_NormallyClose"})},
       {Label("Label_PDoorplateMode"),
        Item(d.DoorplateMode(), {"Label_DoorplateMode_0", "Label_DoorplateMode_1"})},
       {Label("Label_PToneSelect"), tone},
       {Label("Label_PToneVolume"), QString::number(d.ToneVoluem())},
       {Label("Label_PDateMode"), Item(d.DateMode(), {"Label_DateMode_0", "Label_DateMode_1"})},
       {Label("Label_PTimeMode"), Item(d.TimeMode(), {"Label_TimeMode_0", "Label_TimeMode_1"})},
       {Label("Label_PWorkingMode"),
        Item(d.WorkingMode(), {"Label_WorkingMode_0", "Label_WorkingMode_1", "Label_WorkingMode_2",
                               "Label_WorkingMode_3", "Label_WorkingMode_4"})},
       {Label("Label_PQX_DCC"), Item(d.QX_DCC(), {"Label_QX_DCC_0", "Label_QX_DCC_1"})}}};
}

}  // namespace

TConfigReport BuildConfigReport(const TDevice_VKD27S& device, const QStringList& toneNames,
                                const std::optional<QString>& fileModel) {
  TConfigReport report;
  report.Title = LangText("Label_Report_Title");
  // Versions reach the stamp only for a linked station; for a file, the stamp's model is replaced
  // by the file's model.
  TReportFacts facts = ReportFactsOf(device, !fileModel);
  if (fileModel) {
    facts.Model = *fileModel;
  }
  report.Stamp = ReportStamp(facts);
  // The painter lays the sections out in this order.
  report.Sections = {DeviceSection(device), InformationSection(device, fileModel),
                     ParameterSection(device, toneNames)};
  report.TableTitle = LangText("Label_Report_Title2");
  report.TableHeads = {Label("Label_Report_UserCode"), Label("Label_Report_RoomNo"),
                       Label("Label_Report_NameLabel"), Label("Label_Report_MonitorDip"),
                       Label("Label_Report_CallButton")};
  // Call buttons are numbered from 1 in name list order, so the third row shows "3"; the fourth
  // column holds the row's RoomAddr under the monitor dip head.
  int button = 0;
  for (const auto& row : device.NameList()) {
    report.TableRows.push_back({row->UserCode(), row->RoomNo(), row->OwnerName(),
                                QString::number(row->RoomAddr()), QString::number(++button)});
  }
  return report;
}

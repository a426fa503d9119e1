#pragma once

#include "device/Device_VKD27S.h"
#include "gui/BaseBoxForm.h"

class IDeviceLink;
class QLabel;
class QPushButton;
class QTableView;
class TDatasetTableModel;
class TField;
class TMySimpleADODataset;

// "Card View": lists cards read from the station or from a file and, when deleting is
// offered, deletes the selected ones from the station.
class TCardViewForm : public TBaseBoxForm {
  Q_OBJECT

 public:
  TCardViewForm(QWidget* owner, IDeviceLink& link);
  ~TCardViewForm() override;

  void ApplyLanguage() override;

  // Shows the list's cards; the dialog neither keeps nor changes the list.
  void SetCardList(const TCardList& cardList);
  void SetMasterCards(const QString& mcardAdd, const QString& mcardDel);
  bool Deleted() const { return FDeleted; }
  // false hides the selection column and the Delete, Select All and Unselect All buttons.
  void SetDeleted(bool deleted);

  TMySimpleADODataset* Query_Access() const { return FQuery; }

  void Btn_DeleteClick();
  void Btn_SelAllClick();
  void Btn_UnSelAllClick();

 private:
  void BuildTable();
  void BuildLayout();
  void SetAllSelected(bool selected);
  // Walks from the last row to the first, deleting each selected card in the station and
  // then its row; the number of rows deleted. An error stops the walk.
  int DeleteSelected();

  IDeviceLink& FLink;
  bool FDeleted = true;
  TMySimpleADODataset* FQuery;
  TField* FUserCode = nullptr;
  TField* FCardNo = nullptr;
  TField* FSelected = nullptr;
  TDatasetTableModel* FModel = nullptr;
  QTableView* FGrid = nullptr;
  QLabel* FLabel_MCardAdd = nullptr;
  QLabel* FLabel_MCardDel = nullptr;
  QLabel* FLabel_CardCount = nullptr;
  QPushButton* FBtn_Delete = nullptr;
  QPushButton* FBtn_SelAll = nullptr;
  QPushButton* FBtn_UnSelAll = nullptr;
};

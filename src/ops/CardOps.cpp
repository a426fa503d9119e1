/*
 * Drives the station's card commands over IDeviceLink. Every write goes through RequireAck, which
 * turns a failed link into a Link-cause error, and a reply of another class or a refusal into a
 * Reply-cause error. Reading goes frame by frame through ReadFrame, with one retry per frame.
 * RestoreCardList orders its steps as build, back up, erase, write, so a bad list or a failed
 * backup stops before anything is erased.
 */
#include "ops/CardOps.h"

#include "ops/AccessOps.h"
#include "ops/ArgsError.h"
#include "ops/CardBackup.h"
#include "ops/CardListCheck.h"
#include "ops/DeviceOpError.h"
#include "ops/Exchange.h"

namespace {

// The station takes its time over the card memory.
constexpr int kCardStoreTimeOut = 10000;
// A poll waits at most 500 ms; when no usable reply comes back, PollCardReader just returns empty.
constexpr int kReaderStartTimeOut = 10000;
constexpr int kReaderPollTimeOut = 500;
// Frames are numbered from 0 to kLastFrameNo inclusive, hence the +1.
constexpr int kReadFrames = TDeviceCmd_C1_R::kLastFrameNo + 1;

QString RefusalCode(quint8 code) {
  // The code is written as two upper-case hexadecimal digits padded with '0', so 10 gives "
  // Code:0A".
  return QStringLiteral(" Code:") +
         QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

// Sends a packed request and demands its acknowledgement as reply class R. withCode: a
// refusal names its code after the message.
template <class R = TDeviceCmd_Ret>
void RequireAck(IDeviceLink& link, TBaseDeviceCmd& request, const TOpMessage& failure,
                bool withCode) {
  request.SetWantReturnData(true);
  const TCmdExecuteResult result = link.Execute(request);
  if (!result.ExecuteSucc) {
    throw EDeviceOpError(failure, EDeviceOpError::TCause::Link);
  }
  // dynamic_cast yields null both when no reply object came back and when it is of another class.
  const auto* reply = dynamic_cast<const R*>(result.ReturnCmd.get());
  if (reply == nullptr) {
    throw EDeviceOpError(failure, EDeviceOpError::TCause::Reply);
  }
  if (!reply->Succeeded()) {
    throw EDeviceOpError::WithSuffix(failure, EDeviceOpError::TCause::Reply,
                                     withCode ? RefusalCode(reply->SuccCode()) : QString());
  }
}

// The error is returned rather than thrown, so callers write "throw CountWrong(...)".
EDeviceOpArgsError CountWrong(int reported, int other) {
  return EDeviceOpArgsError(OpMsg::kCardCountWrong, EDeviceOpError::TCause::Reply,
                            {QString::number(reported), QString::number(other)});
}

void ReadFrame(IDeviceLink& link, int frameNo, TCardList& cards, TOpProgress& progress) {
  TDeviceCmd_C1_S request;
  request.SetFrameNo(frameNo);
  request.SetTimeOutLen(kCardStoreTimeOut);
  request.DoPacking();
  std::unique_ptr<TDeviceCmd_C1_R> reply;
  try {
    // If the retry in the catch below fails too, its error leaves this function.
    reply = ReadReply<TDeviceCmd_C1_R>(link, request, OpMsg::kUploadFail);
  } catch (const EDeviceOpError&) {
    // Reading a block changes nothing on the station: one damaged reply is worth a second
    // try rather than the end of a whole backup.
    reply = ReadReply<TDeviceCmd_C1_R>(link, request, OpMsg::kUploadFail);
  }
  for (int j = 0; j < reply->CardCount(); ++j) {
    auto card = std::make_unique<TCardItem>();
    card->SetCardNo(reply->CardNos(j));
    card->SetUserCode(reply->RoomNos(j));
    const QString name = card->CardNo();
    cards.Add(name, std::move(card));
    // One step per card matches progress.Start(store.Reported).
    progress.Step();
  }
}

}  // namespace

std::optional<TCardStore> UploadCardList(IDeviceLink& link, TOpProgress& progress) {
  const auto info = ReadAccessInfo(link);
  if (!info->HavAccess()) {
    return std::nullopt;
  }
  TCardStore store;
  store.MCard_Add = info->MCard_Add();
  store.MCard_Del = info->MCard_Del();
  store.Reported = info->CardCount();
  // A count the station cannot hold is a damaged reply, not a reason to read every frame.
  if (store.Reported < 0 || store.Reported > kMaxStationCards) {
    throw CountWrong(store.Reported, kMaxStationCards);
  }
  progress.Start(store.Reported);
  progress.SetTip(OpTip::kUploading);
  // A frame without cards does not end the reading; only the count or the last frame does.
  for (int n = 0; store.Cards.Count() < store.Reported && n < kReadFrames; ++n) {
    ReadFrame(link, n, store.Cards, progress);
  }
  // Fewer cards than reported is not an error here; the store is returned and Partial() reports
  // it.
  if (store.Cards.Count() > store.Reported) {
    throw CountWrong(store.Reported, store.Cards.Count());
  }
  return store;
}

void ClearDeviceCards(IDeviceLink& link) {
  TDeviceCmd_C2_S request;
  request.SetTimeOutLen(kCardStoreTimeOut);
  request.DoPacking();
  RequireAck(link, request, OpMsg::kClearAccessDataFail, false);
}

std::vector<std::unique_ptr<TDeviceCmd_C4_S>> BuildCardWrites(const TCardList& cards) {
  // A list the station would refuse or keep in part must not surface after its cards were
  // erased.
  CheckCardListForStation(cards);
  std::vector<std::unique_ptr<TDeviceCmd_C4_S>> writes;
  for (int i = 0; i < cards.Count(); ++i) {
    // A new frame starts when there is none yet or the last one is full, so 31 cards give frames
    // of 15, 15 and 1.
    if (writes.empty() || writes.back()->CardCount() == kCardsPerWrite) {
      writes.push_back(std::make_unique<TDeviceCmd_C4_S>());
      writes.back()->SetTimeOutLen(kCardStoreTimeOut);
    }
    const TCardItem* card = cards.Object(i);
    writes.back()->AddCard(card->CardNo(), card->UserCode());
  }
  // Each frame is packed only once all its cards have been added.
  for (const auto& write : writes) {
    write->DoPacking();
  }
  return writes;
}

void SendCardWrites(IDeviceLink& link, const std::vector<std::unique_ptr<TDeviceCmd_C4_S>>& writes,
                    TOpProgress& progress) {
  for (const auto& write : writes) {
    RequireAck(link, *write, OpMsg::kDownloadFail, true);
    progress.Step();
  }
}

void DownloadCardList(IDeviceLink& link, const TCardList& cards, TOpProgress& progress) {
  const auto writes = BuildCardWrites(cards);
  progress.Step();
  SendCardWrites(link, writes, progress);
}

QString RestoreCardList(IDeviceLink& link, const TCardList& cards, const QString& backupFolder,
                        const QString& model, TOpProgress& progress) {
  // Building first means a list that fails the check throws before the backup and the erase, with
  // the station untouched.
  const auto writes = BuildCardWrites(cards);
  const QString backup =
      backupFolder.isEmpty() ? QString() : BackUpStationCards(link, backupFolder, model, progress);
  const int frames = static_cast<int>(writes.size());
  progress.SetTip(OpTip::kDownloading);
  progress.Start(frames + 3);
  progress.StepTo(2);
  try {
    ClearDeviceCards(link);
    progress.StepTo(3);
    progress.Step();
    SendCardWrites(link, writes, progress);
  } catch (const EDeviceOpError& error) {
    if (backup.isEmpty()) {
      throw;
    }
    throw error.WithNote(OpMsg::kCardBackupSaved, backup);
  }
  return backup;
}

void AddDeviceCard(IDeviceLink& link, const QString& cardNo, const QString& userCode) {
  TDeviceCmd_C7_S request;
  request.AddCard(cardNo, userCode);
  request.DoPacking();
  RequireAck(link, request, OpMsg::kDownloadFail, true);
}

void SetMasterCards(IDeviceLink& link, const QString& mcardAdd, const QString& mcardDel) {
  TDeviceCmd_C5_S add;
  add.SetMCard_Add(mcardAdd);
  add.DoPacking();
  TDeviceCmd_C6_S del;
  del.SetMCard_Del(mcardDel);
  del.DoPacking();
  // Both requests are packed before the first is sent, so any throw from packing comes before
  // anything reaches the station.
  RequireAck(link, add, OpMsg::kDownloadFail, true);
  RequireAck(link, del, OpMsg::kDownloadFail, true);
}

void DeleteDeviceCard(IDeviceLink& link, const QString& cardNo) {
  TDeviceCmd_C3_S request;
  request.AddCard(cardNo);
  request.DoPacking();
  // The delete acknowledgement is checked as TDeviceCmd_C3_R, not as the default TDeviceCmd_Ret.
  RequireAck<TDeviceCmd_C3_R>(link, request, OpMsg::kDownloadFail, true);
}

bool StartCardScan(IDeviceLink& link) {
  TDeviceCmd_C9_S request;
  request.SetTimeOutLen(kReaderStartTimeOut);
  request.DoPacking();
  try {
    RequireAck(link, request, OpMsg::kCommError, false);
  } catch (const EDeviceOpError&) {
    return false;
  }
  return true;
}

QString PollCardReader(IDeviceLink& link) {
  TDeviceCmd_C8_S request;
  request.SetTimeOutLen(kReaderPollTimeOut);
  request.SetWantReturnData(true);
  request.DoPacking();
  const TCmdExecuteResult result = link.Execute(request);
  const auto* reply = dynamic_cast<const TDeviceCmd_C8_R*>(result.ReturnCmd.get());
  // Nothing is thrown here: a failed link, a reply of another class and a reply without a card all
  // give an empty string.
  return result.ExecuteSucc && reply != nullptr ? reply->CardNo() : QString();
}

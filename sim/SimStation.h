#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <array>
#include <map>
#include <optional>

// One access card in the station's memory.
struct TSimCard {
  quint32 CardNo = 0;
  int UserCode = 0;
};

// One indoor station on the bus, as the station's online check and diagnosis see it.
struct TSimIndoor {
  bool Online = false;
  int StandbyRaw = 0;  // raw voltage readings, 0 to 1023
  int WorkRaw = 0;
  bool Fails = false;  // the door station acknowledges the request but never answers it
};

// The door station's memory and its answers to the PC's requests. Not thread-safe: the
// simulator guards it.
class TSimStation {
 public:
  static constexpr quint32 kNoCard = 16777215;
  static constexpr int kMaxCards = 1000;
  static constexpr int kCardsPerBlock = 15;
  static constexpr int kIndoorCount = 32;

  TSimStation();

  // The reply payload for a request, or none when the request wants only the
  // acknowledgement. refuse: commands with a success code answer "0" and change nothing.
  std::optional<QByteArray> Handle(quint8 code, const QByteArray& payload, bool refuse);

  // Identity.
  QByteArray Model = "VKD27S";
  quint8 ParamVer = '0';
  QByteArray HardwareVersion = "VKD27S-HW1.2";
  QByteArray SoftwareVersion = "V2.05";
  QByteArray Serial = "2401000001";
  int StandbyRaw = 500;
  int WorkRaw = 200;

  // Basic parameters.
  int MonTime = 30, WaitTime = 60, TalkTime = 120, UnlockTime = 5;
  int MonSpeak = 1, MonUnLock = 0, UnlockRelay = 1;

  // Advanced parameters, clock and counters.
  int DoorplateMode = 0, ToneSelect = 1, ToneVolume = 5, DateMode = 0, TimeMode = 1;
  int QxDcc = 0, WorkingMode = 0, Language = 0, RoomTableMode = 0;
  quint8 MRAddr = '4';
  QByteArray UnlockCode1 = "1234", UnlockCode2 = "5678", InputMode = "00000000";
  int TotalCallCount = 12, SuccCallCount = 10, UnlockCount = 7;
  QDateTime Clock;

  // A device file attribute name ("MonTime", "DevProjectName", "ToneSelect", ...) whose
  // writes the station acknowledges but does not keep; empty: every write is kept.
  QByteArray IgnoredField;

  // Tags and lists.
  QByteArray ProjectName = "Project", DeviceName = "Door 1", MapType, MapStr;
  QList<QByteArray> ToneNames{"Ding Dong", "Westminster", "Bird", "Classic"};
  QList<QByteArray> LanguageNames{"English", "Deutsch", "Francais", "Italiano"};
  std::map<int, QByteArray> RoomTable;  // entry number from 1 -> entry bytes
  std::map<int, QByteArray> CallTable;  // position -> 11-byte item

  // Access control.
  QList<TSimCard> Cards;
  quint32 MasterAdd = kNoCard, MasterDel = kNoCard;
  quint32 ReaderCard = kNoCard;  // last card held to the reader since capture started
  // Faults of the card store: the summary counts this many cards more than the read frames
  // bring; the n-th card write frame from now is refused (0: none).
  int PhantomCards = 0;
  int RefuseCardWriteNo = 0;

  std::array<TSimIndoor, kIndoorCount + 1> Indoor{};  // index = bus address 1..32
  bool Tracing = false;

  static QByteArray EncodeUserCode(int userCode);
  static int DecodeUserCode(const QByteArray& twoBytes);
  static QByteArray EncodeVoltage(int raw);

 private:
  std::optional<QByteArray> HandleParams(quint8 code, const QByteArray& p);
  std::optional<QByteArray> HandleTexts(quint8 code, const QByteArray& p);
  std::optional<QByteArray> HandleCallTable(quint8 code, const QByteArray& p);
  std::optional<QByteArray> HandleDiag(quint8 code, const QByteArray& p);
  std::optional<QByteArray> HandleCards(quint8 code, const QByteArray& p, bool refuse);
  QByteArray Reply31() const;
  QByteArray Reply39() const;
  void Write30(const QByteArray& p);
  void Write40(const QByteArray& p);
  QByteArray CardBlock(int block) const;
  bool StoreCard(quint32 cardNo, int userCode);
  QByteArray Ret(bool ok) const;
  // field = value, unless name is the ignored field.
  void Keep(const char* name, int& field, int value) const;
  void Keep(const char* name, QByteArray& field, const QByteArray& value) const;
};

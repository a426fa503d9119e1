/*
 * Fills the command registry with the request ("S") and reply ("R") class of each protocol code
 * handled here. Each call appends one key and one class reference to the manager, so the order of
 * these calls is the registry's order. A code registered only as a request has no reply class, so
 * ParseReplyFrame returns null for replies carrying it, while 0x91 is registered only as a reply,
 * for the station's trace records.
 */
#include "protocol/DeviceCommands.h"

namespace {

template <class T>
void AddS(TDeviceCmdManager& manager, quint8 code) {
  // Only the static class reference is taken and no command is constructed, so filling the
  // registry from Instance's initializer does not re-enter Instance.
  manager.AddCmdClass(QStringLiteral("S"), code, T::StaticClass());
}

template <class T>
void AddR(TDeviceCmdManager& manager, quint8 code) {
  manager.AddCmdClass(QStringLiteral("R"), code, T::StaticClass());
}

}  // namespace

// The order is the protocol's: lookups take the first match.
void RegisterDeviceCommands(TDeviceCmdManager& m) {
  AddS<TDeviceCmd_30_S>(m, 0x30);
  AddS<TDeviceCmd_31_S>(m, 0x31);
  AddR<TDeviceCmd_31_R>(m, 0x31);
  AddS<TDeviceCmd_32_S>(m, 0x32);
  AddS<TDeviceCmd_33_S>(m, 0x33);
  AddS<TDeviceCmd_34_S>(m, 0x34);
  AddR<TDeviceCmd_34_R>(m, 0x34);
  AddS<TDeviceCmd_35_S>(m, 0x35);
  AddS<TDeviceCmd_36_S>(m, 0x36);
  AddR<TDeviceCmd_36_R>(m, 0x36);
  AddS<TDeviceCmd_37_S>(m, 0x37);
  AddR<TDeviceCmd_37_R>(m, 0x37);
  AddS<TDeviceCmd_38_S>(m, 0x38);
  AddS<TDeviceCmd_39_S>(m, 0x39);
  AddR<TDeviceCmd_39_R>(m, 0x39);
  AddS<TDeviceCmd_40_S>(m, 0x40);

  AddS<TDeviceCmd_82_S>(m, 0x82);
  AddS<TDeviceCmd_83_S>(m, 0x83);
  AddR<TDeviceCmd_83_R>(m, 0x83);
  AddS<TDeviceCmd_84_S>(m, 0x84);
  AddR<TDeviceCmd_84_R>(m, 0x84);
  AddS<TDeviceCmd_85_S>(m, 0x85);

  AddS<TDeviceCmd_90_S>(m, 0x90);
  AddR<TDeviceCmd_91_R>(m, 0x91);
  AddS<TDeviceCmd_92_S>(m, 0x92);
  AddS<TDeviceCmd_93_S>(m, 0x93);
  AddS<TDeviceCmd_94_S>(m, 0x94);
  AddS<TDeviceCmd_95_S>(m, 0x95);
  AddR<TDeviceCmd_95_R>(m, 0x95);
  AddS<TDeviceCmd_96_S>(m, 0x96);
  AddR<TDeviceCmd_96_R>(m, 0x96);
  AddS<TDeviceCmd_97_S>(m, 0x97);
  AddR<TDeviceCmd_97_R>(m, 0x97);

  AddS<TDeviceCmd_C0_S>(m, 0xC0);
  AddR<TDeviceCmd_C0_R>(m, 0xC0);
  AddS<TDeviceCmd_C1_S>(m, 0xC1);
  AddR<TDeviceCmd_C1_R>(m, 0xC1);
  AddS<TDeviceCmd_C2_S>(m, 0xC2);
  AddR<TDeviceCmd_C2_R>(m, 0xC2);
  AddS<TDeviceCmd_C3_S>(m, 0xC3);
  AddR<TDeviceCmd_C3_R>(m, 0xC3);
  AddS<TDeviceCmd_C4_S>(m, 0xC4);
  AddR<TDeviceCmd_C4_R>(m, 0xC4);
  AddS<TDeviceCmd_C5_S>(m, 0xC5);
  AddR<TDeviceCmd_C5_R>(m, 0xC5);
  AddS<TDeviceCmd_C6_S>(m, 0xC6);
  AddR<TDeviceCmd_C6_R>(m, 0xC6);
  AddS<TDeviceCmd_C7_S>(m, 0xC7);
  AddR<TDeviceCmd_C7_R>(m, 0xC7);
  AddS<TDeviceCmd_C8_S>(m, 0xC8);
  AddR<TDeviceCmd_C8_R>(m, 0xC8);
  AddS<TDeviceCmd_C9_S>(m, 0xC9);
  AddR<TDeviceCmd_C9_R>(m, 0xC9);
}

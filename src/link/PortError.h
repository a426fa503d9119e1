#pragma once

// Why the last Open failed, for the user interface to explain.
enum class EPortError {
  None,
  NoSuchDevice,
  PermissionDenied,  // on Linux: the user is not in the dialout group
  Busy,              // another program holds the port
  NotASerialPort,
  SettingsRefused,
  Other,
  // A serial server's port.
  BadAddress,    // not tcp://HOST:PORT or rfc2217://HOST:PORT
  NameNotFound,  // the host name does not resolve
  Refused,       // nothing accepts connections there
  Unreachable,   // no route to the host
  TimedOut,      // neither accepted nor refused in time
};

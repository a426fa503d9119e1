#pragma once

// Every command class of the door station protocol.
#include "protocol/CardCommands.h"
#include "protocol/DeviceCmd.h"
#include "protocol/DiagCommands.h"
#include "protocol/ParamCommands.h"
#include "protocol/RoomTableCommands.h"

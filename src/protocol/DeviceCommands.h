#pragma once

// Every command class of the door station protocol.
#include "protocol/DeviceCmd.h"
#include "protocol/ParamCommands.h"

#pragma once

#include <QString>
#include <QStringList>

#include "ops/DeviceLink.h"

// The lists the station keeps: "3" room table entries, "4" tone names, "5" language names
// (the item types of the protocol). Failures are the error stop "APP_UploadFail".

// The number of entries of a list.
int ReadListCount(IDeviceLink& link, quint8 readType);
// Entry index (from 0) of the tone or language list, as text.
QString ReadListItem(IDeviceLink& link, quint8 frameType, int index);
// Every name of the tone or language list, in the station's order.
QStringList ReadNameList(IDeviceLink& link, quint8 listType);

#pragma once

#include <QString>

class EVkdError;

// The user's text for an error that ended an operation: the current language's text of its
// key when it has one (a field check's with the field's name), else its own (English) message.
QString ErrorText(const EVkdError& error);

#pragma once

#include <QString>

// A bash completion script for vkd27ctl, made from its command table, so that a new command
// and its options complete without further work. The build installs its output.
QString BashCompletionScript();

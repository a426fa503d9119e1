#include "CtlCompletion.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include "CtlOptions.h"
#include "lang/LanguageFolder.h"
#include "lang/LanguageTable.h"

namespace {

// The global options, as the parser reads them.
const QStringList kGlobalFlags{QStringLiteral("--json"), QStringLiteral("--help"),
                               QStringLiteral("--version")};
const QStringList kGlobalValueOptions{QStringLiteral("--port"), QStringLiteral("--log")};
// Options whose value is a file; the others take numbers or codes.
const QStringList kFileOptions{QStringLiteral("--log"), QStringLiteral("-o"),
                               QStringLiteral("--into"), QStringLiteral("--cards")};
// Commands whose arguments are serial devices.
const QStringList kDeviceCommands{QStringLiteral("ports"), QStringLiteral("find")};

// A case per command: its options, and the words its first argument may be.
QString CommandCases() {
  QString cases;
  for (const TCtlCommand& c : CtlCommands()) {
    cases += QStringLiteral("    %1) options=\"%2\" actions=\"%3\"%4 ;;\n")
                 .arg(c.Name, (c.Flags + c.ValueOptions).join(u' '), c.Actions.join(u' '),
                      kDeviceCommands.contains(c.Name) ? QStringLiteral(" devices=1") : QString());
  }
  return cases;
}

// Every option that takes a value, so that its value is passed over on the way to the
// command.
QString ValueOptions() {
  QSet<QString> names(kGlobalValueOptions.begin(), kGlobalValueOptions.end());
  for (const TCtlCommand& c : CtlCommands()) {
    for (const QString& option : c.ValueOptions) {
      names.insert(option);
    }
  }
  QStringList sorted(names.begin(), names.end());
  sorted.sort();
  return sorted.join(u'|');
}

// The languages shipped beside the program (the script is made at build time, from the
// build's own files); every known code when none are found.
QString LanguageCodes() {
  QStringList all;
  QStringList shipped;
  const QDir folder(LanguageFolder());
  for (const TLanguageRow& row : LanguageTable()) {
    all << row.Code;
    if (folder.exists(QStringLiteral("Language.") + row.Code)) {
      shipped << row.Code;
    }
  }
  return (shipped.isEmpty() ? all : shipped).join(u' ');
}

}  // namespace

QString BashCompletionScript() {
  QStringList commands;
  for (const TCtlCommand& c : CtlCommands()) {
    commands << c.Name;
  }
  return QStringLiteral(
             "# bash completion for vkd27ctl, made by vkd27ctl --bash-completion\n"
             "_vkd27ctl_devices() {\n"
             "  COMPREPLY=($(compgen -W \"$(ls -d /dev/serial/by-id/* /dev/ttyUSB* "
             "/dev/ttyACM* /dev/ttyS* 2>/dev/null)\" -- \"$1\"))\n"
             "}\n"
             "_vkd27ctl() {\n"
             "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
             "  case $prev in\n"
             "    --port)\n"
             "      _vkd27ctl_devices \"$cur\"\n"
             "      return ;;\n"
             "    --language)\n"
             "      COMPREPLY=($(compgen -W \"%1\" -- \"${cur^^}\"))\n"
             "      return ;;\n"
             "    %2)\n"
             "      COMPREPLY=($(compgen -f -- \"$cur\"))\n"
             "      return ;;\n"
             "    %3)\n"
             "      COMPREPLY=()\n"
             "      return ;;\n"
             "  esac\n"
             "  local command= first= i\n"
             "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
             "    case ${COMP_WORDS[i]} in\n"
             "      %3) ((i++)) ;;\n"
             "      -*) ;;\n"
             "      *) if [[ -z $command ]]; then command=${COMP_WORDS[i]};\n"
             "         elif [[ -z $first ]]; then first=${COMP_WORDS[i]}; fi ;;\n"
             "    esac\n"
             "  done\n"
             "  local options= actions= devices=\n"
             "  case $command in\n"
             "    '')\n"
             "      COMPREPLY=($(compgen -W \"%4 %5\" -- \"$cur\"))\n"
             "      return ;;\n"
             "%6"
             "  esac\n"
             "  if [[ $cur == -* ]]; then\n"
             "    COMPREPLY=($(compgen -W \"$options %4\" -- \"$cur\"))\n"
             "  elif [[ -n $actions && -z $first ]]; then\n"
             "    COMPREPLY=($(compgen -W \"$actions\" -- \"$cur\"))\n"
             "  elif [[ -n $devices ]]; then\n"
             "    _vkd27ctl_devices \"$cur\"\n"
             "  else\n"
             "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
             "  fi\n"
             "}\n"
             "complete -o filenames -F _vkd27ctl vkd27ctl\n")
      .arg(LanguageCodes(), kFileOptions.join(u'|'), ValueOptions(),
           (kGlobalFlags + kGlobalValueOptions).join(u' '), commands.join(u' '), CommandCases());
}

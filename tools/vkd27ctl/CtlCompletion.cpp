#include "CtlCompletion.h"

#include <QSet>
#include <QStringList>

#include "CtlOptions.h"

namespace {

// The global options, as the parser reads them.
const QStringList kGlobalFlags{QStringLiteral("--json"), QStringLiteral("--help"),
                               QStringLiteral("--version")};
const QStringList kGlobalValueOptions{QStringLiteral("--port"), QStringLiteral("--log")};

QString CommandCases() {
  QString cases;
  for (const TCtlCommand& c : CtlCommands()) {
    cases += QStringLiteral("    %1) options=\"%2\" ;;\n")
                 .arg(c.Name, (c.Flags + c.ValueOptions).join(u' '));
  }
  return cases;
}

QString FileValueOptions() {
  QSet<QString> names{QStringLiteral("--log")};
  for (const TCtlCommand& c : CtlCommands()) {
    for (const QString& option : c.ValueOptions) {
      names.insert(option);
    }
  }
  QStringList sorted(names.begin(), names.end());
  sorted.sort();
  return sorted.join(u'|');
}

}  // namespace

QString BashCompletionScript() {
  QStringList commands;
  for (const TCtlCommand& c : CtlCommands()) {
    commands << c.Name;
  }
  return QStringLiteral(
             "# bash completion for vkd27ctl, made by vkd27ctl --bash-completion\n"
             "_vkd27ctl() {\n"
             "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
             "  case $prev in\n"
             "    --port)\n"
             "      COMPREPLY=($(compgen -W \"$(ls -d /dev/serial/by-id/* /dev/ttyUSB* "
             "/dev/ttyACM* /dev/ttyS* 2>/dev/null)\" -- \"$cur\"))\n"
             "      return ;;\n"
             "    %1)\n"
             "      COMPREPLY=($(compgen -f -- \"$cur\"))\n"
             "      return ;;\n"
             "  esac\n"
             "  local command= i\n"
             "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
             "    case ${COMP_WORDS[i]} in\n"
             "      %2) ((i++)) ;;\n"
             "      -*) ;;\n"
             "      *) command=${COMP_WORDS[i]}; break ;;\n"
             "    esac\n"
             "  done\n"
             "  local options=\n"
             "  case $command in\n"
             "    '')\n"
             "      COMPREPLY=($(compgen -W \"%3 %4\" -- \"$cur\"))\n"
             "      return ;;\n"
             "%5"
             "  esac\n"
             "  if [[ $cur == -* ]]; then\n"
             "    COMPREPLY=($(compgen -W \"$options %3\" -- \"$cur\"))\n"
             "  else\n"
             "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
             "  fi\n"
             "}\n"
             "complete -o filenames -F _vkd27ctl vkd27ctl\n")
      .arg(FileValueOptions(), kGlobalValueOptions.join(u'|'),
           (kGlobalFlags + kGlobalValueOptions).join(u' '), commands.join(u' '), CommandCases());
}

/*
 * A resizable dialog that shows communication log lines in a read-only, fixed-font text box
 * without wrapping. SetLogEntries turns each log entry into one aligned line of tick, direction,
 * command code and hex bytes. It puts a column heading first and, when entries were dropped, a
 * note of how many, then hands the lines to SetLogLines, which scrolls to the last line.
 * ApplyLanguage takes the window title from the menu item's language text.
 */
#include "app/ViewLogForm.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "lang/LanguageStr.h"
#include "protocol/FrameCodec.h"

namespace {

// The command code of a frame, as two hex digits; nothing for a lone probe or answer byte.
QString CodeOf(const QByteArray& bytes) {
  // A frame needs the start marker and at least one more byte; that second byte is the command
  // code, so a frame whose second byte is 0x4A gives "4A".
  if (bytes.size() < 2 || static_cast<quint8>(bytes.at(0)) != Proto::kStartMarker) {
    return {};
  }
  return QString::fromLatin1(bytes.mid(1, 1).toHex().toUpper());
}

}  // namespace

TViewLogForm::TViewLogForm(QWidget* owner)
    : TBaseBoxForm(owner), FLogList(new QPlainTextEdit(ContentPanel())) {
  setObjectName(QStringLiteral("ViewLogForm"));
  setWindowTitle(QStringLiteral("View Log"));
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
  setSizeGripEnabled(true);  // long logs read better in a bigger window
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  FLogList->setObjectName(QStringLiteral("LogList"));
  FLogList->setReadOnly(true);
  FLogList->setLineWrapMode(QPlainTextEdit::NoWrap);
  FLogList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FLogList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FLogList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FLogList->setMinimumSize(378, 179);
  auto* layout = new QVBoxLayout(ContentPanel());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FLogList);
  // The form only shows the log, so OK alone closes it.
  Btn_Cancel()->setVisible(false);
  resize(560, 360);
  ApplyLanguage();
}

void TViewLogForm::ApplyLanguage() {
  TBaseBoxForm::ApplyLanguage();
  QString caption = LangText("Label_MM_Help_ViewLog");
  // The text is a menu label, so its & accelerator mark is dropped; an empty text leaves the
  // English title in place.
  caption.remove(u'&');
  if (!caption.isEmpty()) {
    setWindowTitle(caption);
  }
}

void TViewLogForm::SetLogLines(const QStringList& lines) {
  FLogList->setPlainText(lines.join(u'\n'));
  // Moving the cursor to the end and making it visible opens the view at the newest line.
  FLogList->moveCursor(QTextCursor::End);
  FLogList->ensureCursorVisible();
}

void TViewLogForm::SetLogEntries(const std::deque<TCommLogEntry>& entries, qint64 dropped) {
  const QString sent = LangText("APP_LogSent");
  const QString received = LangText("APP_LogReceived");
  // Both direction words are padded to the longer one, so the later columns line up whatever
  // language is in use.
  const int width = static_cast<int>(std::max(sent.size(), received.size()));
  QStringList lines{LangText("APP_LogColumns")};
  if (dropped > 0) {
    lines << LangText("APP_LogLinesDropped").arg(dropped);
  }
  for (const TCommLogEntry& entry : entries) {
    const QString& direction = entry.Direction == TLogDirection::Sent ? sent : received;
    // The tick is right-aligned in 10 characters (1234 becomes six spaces then 1234). The negative
    // widths pad the direction and the code on the right, and a non-frame leaves the code column
    // as two blanks. The bytes follow as upper-case hex separated by spaces.
    lines << QStringLiteral("%1  %2  %3  %4")
                 .arg(entry.Tick, 10)
                 .arg(direction, -width)
                 .arg(CodeOf(entry.Bytes), -2)
                 .arg(QString::fromLatin1(entry.Bytes.toHex(' ').toUpper()));
  }
  SetLogLines(lines);
}

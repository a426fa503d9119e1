/*
 * Small builders and helpers shared by the pages. Each widget gets an object name, and later
 * helpers such as ApplyCaptions and ApplyOwnCaptions find widgets by those names under a root to
 * set their language texts. Run FitButtons and FitColumnsToTexts after the texts change, because
 * they size widgets from their current captions and cells.
 */
#include "ui/PageWidgets.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <algorithm>

#include "gui/SafeConnect.h"
#include "lang/LanguageStr.h"

namespace {

// Room around a button's caption, so that no language's text touches the frame.
constexpr int kButtonPadding = 36;
constexpr int kMinButtonWidth = 110;
constexpr int kMinButtonHeight = 28;

template <class W>
W* Named(W* widget, const char* name) {
  // The name is read as Latin-1.
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// QAbstractButton also covers check boxes; widgets of any other kind are left unchanged.
void SetCaption(QWidget* widget, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(text);
  }
}

}  // namespace

QLabel* NamedLabel(const char* name, QWidget* parent) {
  return Named(new QLabel(parent), name);
}

QLabel* NoteLabel(const char* name, QWidget* parent) {
  QLabel* label = NamedLabel(name, parent);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: #505a66;"));
  return label;
}

QTableView* ReadOnlyGrid(const char* name, QAbstractItemModel* model, QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(QLatin1String(name));
  grid->setModel(model);
  // NoEditTriggers: no cell opens an editor.
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setSortingEnabled(false);
  grid->setAlternatingRowColors(true);
  return grid;
}

QPushButton* NamedButton(const char* name, QWidget* parent) {
  return Named(new QPushButton(parent), name);
}

void AddButtonRow(QBoxLayout* row, QWidget* parent, QObject* receiver,
                  const std::vector<TButtonAction>& actions) {
  for (const auto& [name, handler] : actions) {
    QPushButton* button = NamedButton(name, parent);
    SafeConnect(button, &QPushButton::clicked, receiver, handler);
    row->addWidget(button);
  }
}

QLineEdit* NamedEdit(const char* name, QWidget* parent, bool readOnly) {
  QLineEdit* edit = Named(new QLineEdit(parent), name);
  edit->setReadOnly(readOnly);
  if (readOnly) {
    // Values the station reports: they should not look like something to type into.
    QPalette palette = edit->palette();
    // The base colour takes the window colour, so the box looks like part of the page.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
  }
  return edit;
}

QSpinBox* NamedSpin(const char* name, int min, int max, QWidget* parent) {
  QSpinBox* spin = Named(new QSpinBox(parent), name);
  spin->setRange(min, max);
  // Holding an arrow speeds up the stepping.
  spin->setAccelerated(true);
  return spin;
}

QComboBox* NamedList(const char* name, int count, QWidget* parent) {
  QComboBox* box = Named(new QComboBox(parent), name);
  for (int i = 0; i < count; ++i) {
    // Empty placeholder items, so indices can be chosen, and ApplyItems can text them, before any
    // text exists.
    box->addItem(QString());
  }
  return box;
}

void FitEditor(QWidget* editor, int minWidth) {
  editor->setMinimumWidth(minWidth);
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  }
  // Every editor of a column as wide as the widest.
  editor->setSizePolicy(QSizePolicy::Expanding, editor->sizePolicy().verticalPolicy());
}

QGridLayout* ActionRows(QWidget* page, std::initializer_list<TButtonNote> rows) {
  // Returned without a parent; the caller adds it to a layout. The notes are created as children
  // of page.
  auto* actions = new QGridLayout;
  actions->setHorizontalSpacing(20);
  int row = 0;
  for (const TButtonNote& r : rows) {
    actions->addWidget(r.Button, row, 0);
    actions->addWidget(NoteLabel(r.Note, page), row, 1);
    ++row;
  }
  actions->setColumnStretch(1, 1);
  return actions;
}

void AddEditorRow(QGridLayout* grid, QLabel* caption, QWidget* editor, QLabel* note) {
  // Appends after the last row in use.
  const int row = grid->rowCount();
  // A mnemonic in the caption moves the focus to the editor.
  caption->setBuddy(editor);
  grid->addWidget(caption, row, 0);
  grid->addWidget(editor, row, 1);
  grid->addWidget(note, row, 2);
}

void ApplyCaptions(QWidget* root, std::initializer_list<TCaptionKey> captions) {
  for (const TCaptionKey& caption : captions) {
    // The search is recursive; a name that is not found is skipped.
    if (auto* widget = root->findChild<QWidget*>(QLatin1String(caption.Name))) {
      SetCaption(widget, LangText(caption.Key));
    }
  }
}

void ApplyOwnCaptions(QWidget* root, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (auto* widget = root->findChild<QWidget*>(QLatin1String(name))) {
      SetCaption(widget, LangText(name));
    }
  }
}

// Texts the items by position, so the keys must follow the list's item order; the chosen index is
// not touched.
void ApplyItems(QComboBox* box, std::initializer_list<const char*> keys) {
  int i = 0;
  for (const char* key : keys) {
    box->setItemText(i++, LangText(key));
  }
}

void FitButtons(QWidget* root) {
  for (QPushButton* button : root->findChildren<QPushButton*>()) {
    const int text = button->fontMetrics().horizontalAdvance(button->text());
    // E.g. a 100 px caption gets 136 px, and a 50 px one the 110 px floor.
    button->setMinimumWidth(std::max(kMinButtonWidth, text + kButtonPadding));
    button->setMinimumHeight(kMinButtonHeight);
  }
}

void FitColumnsToTexts(QTableView* grid) {
  QHeaderView* header = grid->horizontalHeader();
  int last = -1;  // the column shown last, which a stretching header fills
  // Walks the visual order from the end until it finds a shown section, then records that
  // section's logical index.
  for (int visual = header->count() - 1; visual >= 0 && last < 0; --visual) {
    if (!header->isSectionHidden(header->logicalIndex(visual))) {
      last = header->logicalIndex(visual);
    }
  }
  for (int column = 0; column < header->count(); ++column) {
    // Hidden columns, columns not set to Interactive, and the last column when the header
    // stretches it are skipped.
    if (header->isSectionHidden(column) ||
        header->sectionResizeMode(column) != QHeaderView::Interactive ||
        (column == last && header->stretchLastSection())) {
      continue;
    }
    // QTableView keeps its override protected; the view's own is public.
    const QAbstractItemView* view = grid;
    const int needed = std::max(header->sectionSizeHint(column), view->sizeHintForColumn(column));
    // Only widens; a column already wide enough is not narrowed.
    if (grid->columnWidth(column) < needed) {
      grid->setColumnWidth(column, needed);
    }
  }
}

void SelectItem(QComboBox* box, int index) {
  // E.g. index 2 in a two-item list chooses no item (-1).
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void ReplaceItems(QComboBox* box, const QStringList& items) {
  // Remembered before clear(), which drops the current index.
  const int chosen = box->currentIndex();
  {
    // The items are the station's; only the chosen index below is a change of the page.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
  }
  // Outside the blocker, so currentIndexChanged fires only if the result differs from the -1 set
  // above; an old index the new items lack stays -1 and emits nothing.
  SelectItem(box, chosen);
}

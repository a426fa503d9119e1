#pragma once

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QSpinBox;
class QTableView;
class QWidget;

// Small builders for the pages: every widget gets the object name the rest of the program
// (and the language texts) know it by.

QLabel* NamedLabel(const char* name, QWidget* parent);
// A label that explains its row: wraps, in a quieter colour.
QLabel* NoteLabel(const char* name, QWidget* parent);
QPushButton* NamedButton(const char* name, QWidget* parent);
// A grid that only shows its model: whole rows selected one at a time, no sorting, alternate
// row colours.
QTableView* ReadOnlyGrid(const char* name, QAbstractItemModel* model, QWidget* parent);
QLineEdit* NamedEdit(const char* name, QWidget* parent, bool readOnly = false);
QSpinBox* NamedSpin(const char* name, int min, int max, QWidget* parent);
// A drop-down list of count items (texted later), or of no items.
QComboBox* NamedList(const char* name, int count, QWidget* parent);

// At least minWidth wide; a list grows with its longest item, in any language.
void FitEditor(QWidget* editor, int minWidth);

// One editor row of a parameter grid: caption, editor, description.
void AddEditorRow(QGridLayout* grid, QLabel* caption, QWidget* editor, QLabel* note);

// A button with the named note beside it.
struct TButtonNote {
  QPushButton* Button;
  const char* Note;
};
// The action rows below a page's editors: each button with its note, notes taking the width.
QGridLayout* ActionRows(QWidget* page, std::initializer_list<TButtonNote> rows);

// A named button and what its click does.
struct TButtonAction {
  const char* Name;
  std::function<void()> Handler;
};
// Adds a named button per action to row, in order; a click calls the handler while receiver
// lives.
void AddButtonRow(QBoxLayout* row, QWidget* parent, QObject* receiver,
                  const std::vector<TButtonAction>& actions);
// The same from a table of names and owner's handlers.
template <class Owner>
void AddButtonRow(QBoxLayout* row, QWidget* parent, Owner* owner,
                  std::initializer_list<std::pair<const char*, void (Owner::*)()>> actions) {
  std::vector<TButtonAction> bound;
  bound.reserve(actions.size());
  for (const auto& [name, handler] : actions) {
    bound.push_back({name, [owner, handler = handler] { (owner->*handler)(); }});
  }
  AddButtonRow(row, parent, owner, bound);
}

// A caption and its key, applied by ApplyCaptions.
struct TCaptionKey {
  const char* Name;
  const char* Key;
};

// Sets the text (label, button, check box) or title (group box) of each named child of root
// to the current text of its key.
void ApplyCaptions(QWidget* root, std::initializer_list<TCaptionKey> captions);
// The same for children whose key is their own object name.
void ApplyOwnCaptions(QWidget* root, std::initializer_list<const char*> names);
// Re-texts the items of a list from keys, keeping the chosen item.
void ApplyItems(QComboBox* box, std::initializer_list<const char*> keys);

// Gives every button under root room for its caption; run after the captions change.
void FitButtons(QWidget* root);
// Widens each column of grid that is narrower than its head or the cells it shows, as a
// language's longer words need; stretched columns and hidden ones are left alone.
void FitColumnsToTexts(QTableView* grid);

// Chooses item index, or none when the list has no such item.
void SelectItem(QComboBox* box, int index);
// Replaces every item, choosing the one at the old index again when it still exists.
void ReplaceItems(QComboBox* box, const QStringList& items);

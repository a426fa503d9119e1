// Validating fields: what they refuse, with which message, and how they show their values.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "data/MyField.h"
#include "data/MySimpleADODataset.h"

namespace {

// One open table with a single record being edited, around the field under test.
template <class F>
struct TOneField {
  // The table is declared first, so it exists when the field is added to it.
  TMySimpleADODataset table;
  F* field;
  template <class... Args>
  explicit TOneField(Args&&... args) : field(table.AddField<F>(std::forward<Args>(args)...)) {
    // Every message below names the field by this label.
    field->SetDisplayLabel(QStringLiteral("Address"));
    table.CreateDataSet();
    // Append leaves the record in insert mode, so the field can be set straight away.
    table.Append();
  }
};

// The message a call throws, or nothing when it succeeds.
template <class Call>
std::optional<QString> MessageOf(Call call) {
  try {
    call();
  } catch (const EDatabaseError& error) {
    return error.Message();
  }
  return std::nullopt;
}

// One rule set for an integer field, the value assigned and the expected message.
struct TIntegerCase {
  int Min, Max;
  TZeroType Sign;
  int Value;
  const char* Message;  // null: accepted
};

TEST(MyIntegerFieldTest, RefusesValuesOutsideItsRulesWithTheRuleMessage) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const char* range = "Field [Address] illegal range of input";
  // Bounds apply once either one is non-zero: with 5..0 nothing passes (5 is above 0, and 0 is
  // below 5). With 0..0, every int passes, from INT_MIN to INT_MAX.
  const TIntegerCase cases[] = {
      {1, 128, TZeroType::gtNone, 1, nullptr},
      {1, 128, TZeroType::gtNone, 128, nullptr},
      {1, 128, TZeroType::gtNone, 0, range},
      {1, 128, TZeroType::gtNone, 129, range},
      // One bound set: the other one, 0, still narrows the range.
      {5, 0, TZeroType::gtNone, 5, range},
      {5, 0, TZeroType::gtNone, 0, range},
      {0, 10, TZeroType::gtNone, -1, range},
      {0, 0, TZeroType::gtNone, kMax, nullptr},
      {0, 0, TZeroType::gtNone, kMin, nullptr},
      {0, 0, TZeroType::gtGE, -1, "Field [Address] can't less than zero"},
      {0, 0, TZeroType::gtGE, 0, nullptr},
      {0, 0, TZeroType::gtGT, 0, "Field [Address] must large than zero"},
      {0, 0, TZeroType::gtLE, 1, "Field [Address] can't large than zero"},
      {0, 0, TZeroType::gtLE, 0, nullptr},
      {0, 0, TZeroType::gtLT, 0, "Field [Address] must less than zero"},
      {0, 0, TZeroType::gtNE, 0, "Field [Address] can't equal to zero"},
      {0, 0, TZeroType::gtEQ, 3, "Field [Address] must be zero"},
      {0, 0, TZeroType::gtEQ, 0, nullptr},
      // The sign rule is checked before the bounds.
      {1, 128, TZeroType::gtGT, 0, "Field [Address] must large than zero"},
  };
  for (const TIntegerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max << " sign "
                                    << static_cast<int>(c.Sign) << " value " << c.Value);
    // A fresh table and field for each case, so a refused case cannot affect the next.
    TOneField<TMyIntegerField> t(QStringLiteral("RoomAddr"));
    t.field->SetMinValue(c.Min);
    t.field->SetMaxValue(c.Max);
    t.field->SetGEZero(c.Sign);
    // ZeroHide is on by default, and then 0 reads back as empty text (see ShownText); it is turned
    // off for the rule cases.
    t.field->SetZeroHide(false);
    const auto message = MessageOf([&] { t.field->SetAsInteger(c.Value); });
    if (c.Message == nullptr) {
      // The message is streamed only when the expectation fails, and then the optional holds a
      // value.
      EXPECT_FALSE(message.has_value()) << message->toStdString();
      EXPECT_EQ(t.field->AsInteger(), c.Value);
    } else {
      ASSERT_TRUE(message.has_value());
      EXPECT_EQ(*message, QString::fromUtf8(c.Message));
    }
  }
}

TEST(MyIntegerFieldTest, RefusedAssignmentKeepsTheOldValue) {
  TOneField<TMyIntegerField> t(QStringLiteral("RoomAddr"));
  t.field->SetMinValue(1);
  t.field->SetMaxValue(128);
  t.field->SetAsInteger(7);
  // Too large, not a number, and below the minimum through SetValue: all three are refused.
  EXPECT_TRUE(MessageOf([&] { t.field->SetAsInteger(200); }));
  EXPECT_TRUE(MessageOf([&] { t.field->SetAsString(QStringLiteral("12a")); }));
  EXPECT_TRUE(MessageOf([&] { t.field->SetValue(QStringLiteral("0")); }));
  // None of the three refused assignments touched the stored 7.
  EXPECT_EQ(t.field->AsInteger(), 7);
}

TEST(MyIntegerFieldTest, TextAssignment) {
  TOneField<TMyIntegerField> t(QStringLiteral("RoomAddr"));
  t.field->SetMinValue(1);
  t.field->SetMaxValue(128);
  EXPECT_EQ(MessageOf([&] { t.field->SetAsString(QStringLiteral("12a")); }),
            QStringLiteral("Wrong format digits!"));
  // A number beyond the int range gets the same format message as letters do.
  EXPECT_EQ(MessageOf([&] { t.field->SetAsString(QStringLiteral("99999999999")); }),
            QStringLiteral("Wrong format digits!"));
  t.field->SetAsString(QStringLiteral("12"));
  EXPECT_EQ(t.field->AsInteger(), 12);
  // The empty text makes the field null without any check, although 0 is out of range.
  t.field->SetAsString(QString());
  EXPECT_TRUE(t.field->IsNull());
}

TEST(MyIntegerFieldTest, BeforeAssignValueRunsAfterTheChecksAndMayChangeTheValue) {
  TOneField<TMyIntegerField> t(QStringLiteral("RoomAddr"));
  t.field->SetMaxValue(10);
  int calls = 0;
  t.field->BeforeAssignValue = [&](TField&, QVariant& value) {
    ++calls;
    value = value.toInt() * 2;
  };
  // The hook runs after the checks: 4 passes the maximum of 10 and is then doubled to 8, which is
  // never checked.
  t.field->SetAsInteger(4);
  EXPECT_EQ(t.field->AsInteger(), 8);
  EXPECT_TRUE(MessageOf([&] { t.field->SetAsInteger(11); }));
  // 11 is refused before the hook is called, so the hook ran only once.
  EXPECT_EQ(calls, 1);
}

TEST(MyIntegerFieldTest, ShownText) {
  TOneField<TMyIntegerField> t(QStringLiteral("RoomAddr"));
  // By default a zero shows as empty text, both in AsString and in DisplayText.
  t.field->SetAsInteger(0);
  EXPECT_EQ(t.field->AsString(), QString());
  EXPECT_EQ(t.field->DisplayText(), QString());
  t.field->SetZeroHide(false);
  EXPECT_EQ(t.field->AsString(), QStringLiteral("0"));
  t.field->SetAsInteger(12);
  t.field->SetDisplayFormat(QStringLiteral("%d V %s %n"));
  // The format is applied only for DisplayText; AsString gives the bare number.
  EXPECT_EQ(t.field->DisplayText(), QStringLiteral("12 V %s %n"));  // only %d is filled
  EXPECT_EQ(t.field->AsString(), QStringLiteral("12"));
  t.field->SetCanVisible(false);
  EXPECT_EQ(t.field->DisplayText(), QStringLiteral("********"));
  t.field->Clear();
  // With CanVisible off, the text is masked even when the field is null.
  EXPECT_EQ(t.field->DisplayText(), QStringLiteral("********"));
}

TEST(MyIntegerFieldTest, EditReadOnlyAllowsChangesOnlyWhileInserting) {
  TOneField<TMyIntegerField> t(QStringLiteral("RoomAddr"));
  t.field->SetEditReadOnly(true);
  // While the record is being inserted, EditReadOnly does not block changes.
  EXPECT_TRUE(t.field->CanModify());
  t.table.Post();
  t.table.Edit();
  // Once posted and edited again, the field is locked.
  EXPECT_FALSE(t.field->CanModify());
  t.field->SetEditReadOnly(false);
  t.field->SetReadOnly(true);
  // ReadOnly blocks changes even through CanModifyFor(true).
  EXPECT_FALSE(t.field->CanModifyFor(true));
}

// One text rule set, the text assigned and the expected message.
struct TTextCase {
  bool FullInput;
  TFieldCharType CharType;
  QString Value;
  const char* Message;  // null: accepted
};

TEST(MyWideStringFieldTest, RefusesTextsOutsideItsRules) {
  const char* digits = "Field [Address] Insufficient digits or chars";
  const char* illegal = "Field [Address] Illegal char included";
  // With FullInput at size 8, only exactly 8 characters or an empty text pass; 4 and 9 are both
  // refused, and 9 is not cut. ctDigitalAndAlpha allows letters, digits, '-' and '_' but not a
  // blank. ctAlpha refuses digits and letters outside ASCII; ctNone allows anything.
  const TTextCase cases[] = {
      {true, TFieldCharType::ctNone, QStringLiteral("1234"), digits},
      {true, TFieldCharType::ctNone, QStringLiteral("12345678"), nullptr},
      {true, TFieldCharType::ctNone, QStringLiteral("123456789"), digits},
      {true, TFieldCharType::ctNone, QString(), nullptr},
      {false, TFieldCharType::ctDigital, QStringLiteral("12-4"), illegal},
      {false, TFieldCharType::ctDigital, QStringLiteral("0123"), nullptr},
      {false, TFieldCharType::ctDigitalAndAlpha, QStringLiteral("a-Z_9"), nullptr},
      {false, TFieldCharType::ctDigitalAndAlpha, QStringLiteral("a b"), illegal},
      {false, TFieldCharType::ctAlpha, QStringLiteral("ab1"), illegal},
      {false, TFieldCharType::ctAlpha, QString::fromUtf8("\u00e9"), illegal},
      {false, TFieldCharType::ctAlpha, QString::fromUtf8("\u0101"), illegal},
      {false, TFieldCharType::ctNone, QString::fromUtf8("\u0101 x"), nullptr},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.Value.toStdString());
    TOneField<TMyWideStringField> t(QStringLiteral("UserCode"), 8);
    t.field->SetFullInput(c.FullInput);
    t.field->SetCharType(c.CharType);
    const auto message = MessageOf([&] { t.field->SetAsString(c.Value); });
    if (c.Message == nullptr) {
      EXPECT_FALSE(message.has_value()) << message->toStdString();
    } else {
      EXPECT_EQ(message, QString::fromUtf8(c.Message));
      // A refused text is not stored, so the new field stays null.
      EXPECT_TRUE(t.field->IsNull());
    }
  }
}

TEST(MyWideStringFieldTest, TrailingBlanksAreDroppedAndBlankTextIsNull) {
  TOneField<TMyWideStringField> t(QStringLiteral("UserName"), 8);
  // Trailing blanks are dropped, a text of blanks only becomes null, and leading blanks are kept.
  t.field->SetAsString(QStringLiteral("ab  "));
  EXPECT_EQ(t.field->Value(), QVariant(QStringLiteral("ab")));
  t.field->SetAsString(QStringLiteral("   "));
  EXPECT_TRUE(t.field->IsNull());
  t.field->SetAsString(QStringLiteral("  ab"));
  EXPECT_EQ(t.field->AsString(), QStringLiteral("  ab"));
}

TEST(MyWideStringFieldTest, DisplayValuesMapTheValue) {
  TOneField<TMyWideStringField> t(QStringLiteral("Mode"), 6);
  // Each entry maps a stored code to its shown text; a code without an entry shows as empty.
  t.field->SetDisplayValues({QStringLiteral("1=One"), QStringLiteral("3=Three")});
  const struct {
    bool Multi;
    const char* Value;
    const char* Shown;
  } cases[] = {
      {false, "1", "One"},    {false, "2", ""},           {true, "1,2", "One,"},
      {true, "2,1", "One"},   {true, "1 3", "One,Three"}, {true, "\"1\",3", "One,Three"},
      {true, "3,", "Three,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Value);
    t.field->SetMultiValue(c.Multi);
    t.field->SetAsString(QString::fromUtf8(c.Value));
    EXPECT_EQ(t.field->DisplayText(), QString::fromUtf8(c.Shown));
  }
  t.field->SetCanVisible(false);
  // The mask has six characters here, for a field of size 6.
  EXPECT_EQ(t.field->DisplayText(), QStringLiteral("******"));
}

}  // namespace

#pragma once
#include <QDate>
#include <QString>
#include <vector>

#include "fields/uFormFields.h"
#include "rules/uCodeLists.h"

// The value rules of the payment-order form: steps and values, references between sections,
// derived values, the completeness and date checks and the context hints. They read the field
// lists and know nothing of editors, so the review and "--check" run them without a window.

// ---------------------------------------------------------------------------------------------
// Steps and values

// Fixed positions of the steps the rules read from.
constexpr int kApplicantStep = 0;
constexpr int kRespondentStep = 1;
constexpr int kClaimStep = 2;
constexpr int kCourtStep = 6;

// The field list of step `index`, or null when the definition has no such step.
const TFormFieldList* StepList(const TFieldLists& lists, int index);
// The value of `name` in step `index`; empty when the step or the field is missing.
QString StepValue(const TFieldLists& lists, int index, const QString& name);

// Removes blanks and control characters (everything up to U+0020) at both ends.
QString TrimBlanks(const QString& text);

// ---------------------------------------------------------------------------------------------
// References between sections

// One entry text of a reference list: prefix + " - leer -" when both values are blank, otherwise
// prefix + a + " " + b with the values as entered. A null list or a missing field gives an empty
// value.
QString ReferenceItemText(const QString& prefix, const TFormFieldList* list, const QString& nameA,
                          const QString& nameB);

// True for the fields whose list is built from entered data (the Vertreter/RefNr/ZeilenNr fields).
bool IsReferenceField(const QString& fieldName);

// The current reference list of `fieldName`, built from the values of its source step; false (and
// `out` untouched) when the field is no reference field.
bool ReferenceChoiceList(const QString& fieldName, const TFieldLists& lists, TChoiceList* out);

// ---------------------------------------------------------------------------------------------
// Derived fields

// One link of the representative's bank-detail chain: when the box `Name` holds `Length`
// characters, the cursor moves on to `Next`. The IBAN runs on through the boxes that carry it
// (`CarriesOn`: what does not fit goes on into `Next`), so a whole IBAN pasted into its first box
// fills the bank code, account number and continuation.
struct TBankFieldLink {
  QString Name;
  int Length;
  QString Next;
  bool CarriesOn = false;
};
const std::vector<TBankFieldLink>& BankFieldChain();
// The characters a box of the chain takes while typing or pasting: the rest of the IBAN from it on
// for the boxes that carry it, else its own length; 0 for other fields.
int BankFieldInputLength(const QString& fieldName);
// The amount boxes: the amount with a decimal comma, without thousands dots (the cells are for
// digits).
const std::vector<const char*>& AmountFieldNames();
bool IsAmountField(const QString& fieldName);
// The link of `fieldName` when `text` fills its box: the text cut to the box is in *cut.
const TBankFieldLink* BankFieldAdvance(const QString& fieldName, const QString& text, QString* cut);

// The column-2 fields that follow a column-1 surname (`AntragstellerNachnameSp1`,
// `AntragsGegnerNachnameSp1`), each with the kind it is switched as; empty for other fields.
struct TDependentField {
  QString Name;
  TFormFieldKind Kind;
};
std::vector<TDependentField> SecondColumnFields(const QString& surnameField);

// Today's date for `DatumAntrag`, German short form with four-digit year ("05.03.2007").
QString ApplicationDateText(const QDate& date);
// Gives an empty `DatumAntrag` field today's date; true when it set it.
bool ApplyApplicationDateDefault(TFormField& field, const QDate& today = QDate::currentDate());

// ---------------------------------------------------------------------------------------------
// Checks and hints

// Before printing: true with an empty message when applicant, respondent, first claim and court
// are entered; otherwise false and the question whether to print anyway (lines end in CR LF).
bool CheckCompleteness(const TFieldLists& lists, QString& message);

// Which date rule a field follows: the end of a claim period (a date, "Rest" or "Teil"), or any
// other date box of the form (a date). Empty is always allowed.
enum class TDateFieldRule { None, UntilOrRestPart, From };
TDateFieldRule DateFieldRule(const QString& fieldName);

// A date box is typed in any of T.M.JJ, TT.MM.JJ, T.M.JJJJ and TT.MM.JJJJ, whatever it stores.
constexpr int kTypedDateLength = 10;
// Whether a box of `boxLength` characters stores its dates with four year digits (a box without a
// length, like the claim-period ends, takes the short form).
bool StoresFourDigitYear(int boxLength);

// A German date as typed: day.month with an optional year of two or four digits (no year: the year
// of `today`); blanks around the parts are allowed, impossible dates are refused.
bool ParseGermanDate(const QString& text, const QDate& today, QDate* date);
// The date as the claim-period boxes take it: "dd.mm.yy".
QString ShortDateText(const QDate& date);
// The date as a box of `boxLength` characters stores it: "dd.mm.yyyy" or "dd.mm.yy".
QString DateTextForBox(const QDate& date, int boxLength);
// Whether two year digits read back (within fifty years of `today`) give the date's own year.
bool TwoDigitYearKeeps(const QDate& date, const QDate& today);

// The outcome of checking the text of a date field being left.
struct TDateCheck {
  bool Accept = true;
  bool Rewrite = false;  // NewText replaces the field's value and the editor's text
  QString NewText;
  QString Message;  // shown in a warning box when refused
};
// `boxLength`: the characters the box holds (the field's length), which decides the stored form.
TDateCheck CheckDateEntry(const QString& fieldName, const QString& editorText,
                          const QDate& today = QDate::currentDate(), int boxLength = 8);

// The messages of the date check; each names the form the box takes, with an example.
QString DateMessageUntil(bool fourDigitYear = false);
QString DateMessageFrom(bool fourDigitYear = false);
// A date whose year a two-digit box would turn into another century.
QString DateMessageCentury(const QDate& date, const QDate& today);


// The short context hint of a field: the definition's hint for the box, then (after a blank line)
// the signature reminder or a claim catalogue hint where they apply; may be empty.
QString GetContextHelpText(const TFormField& field);
// The hint of one catalogue number (compared exactly as text), or empty.
QString CatalogueHint(const QString& number);

// ---------------------------------------------------------------------------------------------

/*
 * Tests the editor's rule checks with gtest: step completeness and its message, date entry
 * acceptance and normalisation, context help texts, automatic advance through the bank boxes, the
 * dependent second-column fields and the default application date. Test data is built as per-step
 * field lists through MakeLists and AddField. Each result is compared with literal expected
 * strings. Dialog output is recorded by a TScriptedDialogs object, so tests can inspect the
 * message kind, the buttons and the text after each call.
 */
#include <gtest/gtest.h>

#include "RulesTestLists.h"
#include "TestSupport.h"
#include "rules/uEditorRules.h"

namespace {

using K = TFormFieldKind;

// Expected message lines, one per missing entry, in the order the check writes them; each names
// the step the entry belongs to.
const QString kApplicantMissing = QStringLiteral("Bitte tragen Sie mindestens einen Antragsteller ein. (Schritt1)");
const QString kRespondentMissing = QStringLiteral("Bitte tragen Sie mindestens einen Antragsgegner ein. (Schritt2)");
const QString kClaimMissing = QStringLiteral("Bitte tragen Sie mindestens einen Anspruch ein. (Schritt3)");
const QString kCourtMissing = QStringLiteral("Bitte tragen Sie das Amtsgericht ein. (Schritt7)");
const QString kQuestion = QStringLiteral("Wollen Sie trotz der fehlenden Angaben drucken?");

// Seven steps; the four entries are filled as the mask says (bit 0 applicant .. bit 3 court).
TFieldLists CompletenessSteps(unsigned filled) {
  // Unset bits give an empty QString. The applicant's first name "Anna" and the second catalogue
  // number "19" are always filled, yet with their bit cleared the applicant and the claim still
  // count as missing. So neither of those fields counts on its own.
  auto v = [&](unsigned bit, const char* text) { return (filled & bit) ? QString::fromUtf8(text) : QString(); };
  // One list per step, index 0 being step 1; steps 4 to 6 are empty, and the court fields sit at
  // index 6.
  return MakeLists({
      {{"AntragstellerVornameSp1", K::Edit, QStringLiteral("Anna")},
       {"AntragstellerNachnameSp1", K::Edit, v(1, "Müller")},
       {"AntragstellerFirmaBezeichnung1Sp3", K::Edit, QString()}},
      {{"AntragsGegnerNachnameSp1", K::Edit, v(2, "Schmidt")},
       {"AntragsGegnerFirmaBezeichnung1Sp3", K::Edit, QString()}},
      {{"HauptAnspruchKatalogNr1", K::Combobox, v(4, "11")},
       {"HauptAnspruchKatalogNr2", K::Combobox, QStringLiteral("19")}},
      {},
      {},
      {},
      {{"AmtsgerichtPLZOrt", K::Combobox, v(8, "13357 Berlin")}, {"AmtsgerichtName", K::Edit, QString()}},
  });
}

// The parameter is the fill mask, 0 to 15.
class CompletenessCombinations : public ::testing::TestWithParam<unsigned> {};

// Builds the expected text by appending a CRLF-ended line for each cleared bit in bit order, then
// one more CRLF and the question. Example: filled = 5 (applicant and claim) gives the respondent
// line, the court line, an empty line and the question.
TEST_P(CompletenessCombinations, MessageListsEveryMissingEntry) {
  const unsigned filled = GetParam();
  // Preset to "old" so the test proves the check replaces the message rather than appending to it;
  // with all entries filled it must end empty.
  QString message = QStringLiteral("old");
  const bool ok = CheckCompleteness(CompletenessSteps(filled), message);
  QString expected;
  if (!(filled & 1)) expected += kApplicantMissing + QStringLiteral("\r\n");
  if (!(filled & 2)) expected += kRespondentMissing + QStringLiteral("\r\n");
  if (!(filled & 4)) expected += kClaimMissing + QStringLiteral("\r\n");
  if (!(filled & 8)) expected += kCourtMissing + QStringLiteral("\r\n");
  // Only mask 15 has all four bits set, so only that case passes.
  if (filled == 15) {
    EXPECT_TRUE(ok);
    EXPECT_TRUE(message.isEmpty());
  } else {
    EXPECT_FALSE(ok);
    EXPECT_EQ(message, expected + QStringLiteral("\r\n") + kQuestion);
  }
}

// Range excludes its end, so 0..15 covers all sixteen combinations.
INSTANTIATE_TEST_SUITE_P(AllSixteen, CompletenessCombinations, ::testing::Range(0u, 16u));

// Spells out the whole text literally, so a change to the constants above cannot hide a change in
// the output.
TEST(Completeness, AllMissingIsFourLinesAnEmptyLineAndTheQuestion) {
  QString message;
  EXPECT_FALSE(CheckCompleteness(CompletenessSteps(0), message));
  EXPECT_EQ(message, QStringLiteral("Bitte tragen Sie mindestens einen Antragsteller ein. (Schritt1)\r\n"
                                    "Bitte tragen Sie mindestens einen Antragsgegner ein. (Schritt2)\r\n"
                                    "Bitte tragen Sie mindestens einen Anspruch ein. (Schritt3)\r\n"
                                    "Bitte tragen Sie das Amtsgericht ein. (Schritt7)\r\n"
                                    "\r\n"
                                    "Wollen Sie trotz der fehlenden Angaben drucken?"));
}

// Surname empty but company set still counts for the applicant. The respondent's surname of a
// single space also counts as entered, so whitespace alone is not treated as empty here.
TEST(Completeness, CompanyOrBlankSurnameCountAsEntered) {
  TFieldLists lists = CompletenessSteps(15);
  lists[0].FieldByName(QStringLiteral("AntragstellerNachnameSp1"))->SetValue(QString());
  lists[0].FieldByName(QStringLiteral("AntragstellerFirmaBezeichnung1Sp3"))->SetValue(QStringLiteral("Kalno GmbH"));
  lists[1].FieldByName(QStringLiteral("AntragsGegnerNachnameSp1"))->SetValue(QStringLiteral(" "));
  QString message;
  EXPECT_TRUE(CheckCompleteness(lists, message));
  EXPECT_TRUE(message.isEmpty());
}

// Mask 11 leaves bit 4 clear, so only the first catalogue number is empty while the second holds
// "19"; the claim is still reported missing.
TEST(Completeness, ClaimOnlyInSecondLineFails) {
  QString message;
  EXPECT_FALSE(CheckCompleteness(CompletenessSteps(1 | 2 | 8), message));
  EXPECT_EQ(message, kClaimMissing + QStringLiteral("\r\n\r\n") + kQuestion);
}

TEST(Completeness, ValuesAreReadFromTheirOwnStepOnly) {
  // The court entered on step 1 instead of step 7 does not count.
  TFieldLists lists = CompletenessSteps(7);
  // AddField appends to the step-1 list; the court must come from index 6, so this copy is
  // ignored.
  AddField(lists[0], QStringLiteral("AmtsgerichtPLZOrt"), K::Combobox, QStringLiteral("13357 Berlin"));
  QString message;
  EXPECT_FALSE(CheckCompleteness(lists, message));
  EXPECT_EQ(message, kCourtMissing + QStringLiteral("\r\n\r\n") + kQuestion);
}

TEST(Completeness, ShortDefinitionMeansMissingEntries) {
  // Three steps only: the court step does not exist, nothing is read past the end.
  TFieldLists lists = CompletenessSteps(15);
  // Dropping steps 4 to 7 removes index 6, so only the court is missing while the first three
  // steps stay complete.
  lists.resize(3);
  QString message;
  EXPECT_FALSE(CheckCompleteness(lists, message));
  EXPECT_EQ(message, kCourtMissing + QStringLiteral("\r\n\r\n") + kQuestion);
  // An empty definition reports every entry, starting with the applicant; message is reused, which
  // also shows it is overwritten.
  EXPECT_FALSE(CheckCompleteness(TFieldLists(), message));
  EXPECT_TRUE(message.startsWith(kApplicantMissing));
}

// ---------------------------------------------------------------------------------------------

const QDate kToday(2026, 12, 10);

// One date case: field name, typed text, expected acceptance and the text expected to be written
// back.
struct TDateRow {
  const char* Field;
  const char* Input;
  bool Accept;
  const char* Rewritten;  // null: nothing written back
};

class DateEntries : public ::testing::TestWithParam<TDateRow> {};

// Checks that Accept matches, that Rewrite is set exactly when a rewritten text is expected, and
// that NewText matches it. The message must be empty when the entry is accepted, otherwise it must
// be the Until or From message.
TEST_P(DateEntries, AcceptedRefusedNormalised) {
  const TDateRow& r = GetParam();
  const TDateCheck c = CheckDateEntry(QString::fromUtf8(r.Field), QString::fromUtf8(r.Input), kToday);
  EXPECT_EQ(c.Accept, r.Accept);
  EXPECT_EQ(c.Rewrite, r.Rewritten != nullptr);
  if (r.Rewritten) {
    EXPECT_EQ(c.NewText, QString::fromUtf8(r.Rewritten));
  }
  // The message kind is looked up from the field name through DateFieldRule, so the rows need not
  // carry it.
  const bool until = DateFieldRule(QString::fromUtf8(r.Field)) == TDateFieldRule::UntilOrRestPart;
  EXPECT_EQ(c.Message, r.Accept ? QString() : until ? DateMessageUntil() : DateMessageFrom());
}

// Empty or whitespace input is accepted without a rewrite. "Rest" and "Teil" are accepted
// unchanged, even with surrounding spaces, and lower case is rewritten to the capitalised word.
// All caps or a trailing dot are refused. Field names match case-insensitively and with any index
// digit. Dates are rewritten as dd.MM.yy, and 29.02 is accepted in a leap year but refused
// otherwise.
INSTANTIATE_TEST_SUITE_P(
    UntilFields, DateEntries,
    ::testing::Values(TDateRow{"HauptAnspruchDatumBis1", "", true, nullptr},
                      TDateRow{"HauptAnspruchDatumBis1", "  \t", true, nullptr},
                      TDateRow{"HauptAnspruchDatumBis2", "Rest", true, nullptr},
                      TDateRow{"HauptAnspruchDatumBis2", " Teil ", true, nullptr},
                      TDateRow{"HauptAnspruchDatumBis2", "rest", true, "Rest"},
                      TDateRow{"HauptAnspruchDatumBis3", "teil", true, "Teil"},
                      TDateRow{"HauptAnspruchDatumBis2", "REST", false, nullptr},
                      TDateRow{"HauptAnspruchDatumBis2", "Rest.", false, nullptr},
                      TDateRow{"hauptanspruchdatumbis9", "1.3.2007", true, "01.03.07"},
                      TDateRow{"SonstigerAnspruchDatumBis", "31.12.99", true, "31.12.99"},
                      TDateRow{"SonstigerAnspruchDatumBis", "29.02.08", true, "29.02.08"},
                      TDateRow{"SonstigerAnspruchDatumBis", "29.02.07", false, nullptr},
                      TDateRow{"SonstigerAnspruchDatumBis", "teil", true, "Teil"}));

// In From fields, "Rest" is refused in any case. A missing year, as in "5.3." or "5.3", takes
// kToday's year. Spaces around and inside the parts are allowed. 29.02.00 is accepted and
// 29.02.1900 refused, so century leap rules apply. The year must have two or four digits. Slashes,
// ISO order, a trailing dot, a sign or non-Latin digits are refused.
INSTANTIATE_TEST_SUITE_P(
    FromFields, DateEntries,
    ::testing::Values(TDateRow{"SonstigerAnspruchDatumVom", "", true, nullptr},
                      TDateRow{"SonstigerAnspruchDatumVom", "1.3.2007", true, "01.03.07"},
                      TDateRow{"SonstigerAnspruchDatumVom", "01.03.07", true, "01.03.07"},
                      TDateRow{"SonstigerAnspruchDatumVom", "31.02.07", false, nullptr},
                      TDateRow{"SonstigerAnspruchDatumVom", "rest", false, nullptr},
                      TDateRow{"SonstigerAnspruchDatumVom", "Rest", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon1", "5.3.", true, "05.03.26"},
                      TDateRow{"HauptAnspruchDatumVon1", "5.3", true, "05.03.26"},
                      TDateRow{"HAUPTANSPRUCHDATUMVON2", " 7. 4.2025 ", true, "07.04.25"},
                      TDateRow{"HauptAnspruchDatumVon3", "29.02.00", true, "29.02.00"},
                      TDateRow{"HauptAnspruchDatumVon3", "29.02.1900", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "0.3.07", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "1.13.07", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "1.3.207", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "1.3.7", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "1/3/2007", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "2007-03-01", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "1.3.2007.", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "+1.3.07", false, nullptr},
                      TDateRow{"HauptAnspruchDatumVon3", "١.٣.07", false, nullptr}));

// Fields without a date rule accept anything and rewrite nothing. That includes the Sonstiger
// "Von" spelling, DatumAntrag and SonstigerAnspruchDatumBis1. A trailing digit excludes the
// Sonstiger field, unlike HauptAnspruchDatumBis9.
INSTANTIATE_TEST_SUITE_P(
    OtherFields, DateEntries,
    ::testing::Values(TDateRow{"SonstigerAnspruchDatumVon", "Unsinn", true, nullptr},
                      TDateRow{"DatumAntrag", "31.02.07", true, nullptr},
                      TDateRow{"SonstigerAnspruchDatumBis1", "Unsinn", true, nullptr}));

// With kToday's year, 07 becomes 2007. 80 becomes 1980, because 2080 would lie more than fifty
// years ahead. A four-digit year such as 2150 is kept, and ShortDateText then prints it with two
// digits as "50".
TEST(DateEntries, TwoDigitYearsLieWithinFiftyYearsOfToday) {
  QDate d;
  ASSERT_TRUE(ParseGermanDate(QStringLiteral("1.1.07"), kToday, &d));
  EXPECT_EQ(d, QDate(2007, 1, 1));
  ASSERT_TRUE(ParseGermanDate(QStringLiteral("1.1.80"), kToday, &d));
  EXPECT_EQ(d, QDate(1980, 1, 1));
  ASSERT_TRUE(ParseGermanDate(QStringLiteral("1.1.2150"), kToday, &d));
  EXPECT_EQ(ShortDateText(d), QStringLiteral("01.01.50"));
}

// A refused entry returns false, empties newText from its preset "x" and leaves the field's value
// as typed. It shows exactly one warning with only an OK button, using the Until text that
// mentions Rest and Teil.
TEST(ValidateDateText, RefusalShowsWarningAndKeepsValue) {
  TScriptedDialogs dialogs;
  TFormFieldList l;
  TFormField* f = AddField(l, QStringLiteral("HauptAnspruchDatumBis2"), K::ComboEdit, QStringLiteral("REST"));
  QString newText = QStringLiteral("x");
  EXPECT_FALSE(ValidateDateText(*f, QStringLiteral("REST"), &newText));
  EXPECT_TRUE(newText.isEmpty());
  EXPECT_EQ(f->Value(), QStringLiteral("REST"));
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Kind, TDialogKind::Warning);
  EXPECT_EQ(dialogs.Messages[0].Buttons, TDialogButtons(dbOk));
  EXPECT_EQ(dialogs.Messages[0].Text,
            QStringLiteral("Bitte geben Sie in dieses Feld ein gültiges Datum ein, oder alternativ den Text "
                           "\"Rest\" oder \"Teil\"."));
}

// An accepted date is written both into the field and into newText, with no dialog. For "Rest"
// nothing is rewritten and newText is emptied. The refused call afterwards is the first to show a
// dialog, so exactly one message is expected, with the From text that omits Rest and Teil.
TEST(ValidateDateText, NormalisedDateGoesIntoFieldAndEditorText) {
  TScriptedDialogs dialogs;
  TFormFieldList l;
  TFormField* f = AddField(l, QStringLiteral("SonstigerAnspruchDatumVom"), K::Edit, QStringLiteral("1.3.2007"));
  QString newText;
  EXPECT_TRUE(ValidateDateText(*f, QStringLiteral("1.3.2007"), &newText));
  EXPECT_EQ(newText, QStringLiteral("01.03.07"));
  EXPECT_EQ(f->Value(), QStringLiteral("01.03.07"));
  EXPECT_TRUE(dialogs.Messages.empty());
  // "Rest" as typed stays; nothing to write back.
  TFormField* b = AddField(l, QStringLiteral("SonstigerAnspruchDatumBis"), K::ComboEdit, QStringLiteral("Rest"));
  EXPECT_TRUE(ValidateDateText(*b, QStringLiteral("Rest"), &newText));
  EXPECT_TRUE(newText.isEmpty());
  EXPECT_EQ(b->Value(), QStringLiteral("Rest"));
  // The Von message for an impossible date.
  EXPECT_FALSE(ValidateDateText(*f, QStringLiteral("31.02.07"), &newText));
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, QStringLiteral("Bitte geben Sie in dieses Feld ein gültiges Datum ein."));
}

// ---------------------------------------------------------------------------------------------

struct THelpRow {
  // One help case: field name, kind, value and the expected help text with no field hint set.
  const char* Field;
  K Kind;
  const char* Value;
  const char* Expected;
};

class ContextHelp : public ::testing::TestWithParam<THelpRow> {};

TEST_P(ContextHelp, Text) {
  const THelpRow& r = GetParam();
  TFormFieldList l;
  const TFormField* f = AddField(l, QString::fromUtf8(r.Field), r.Kind, QString::fromUtf8(r.Value));
  EXPECT_EQ(GetContextHelpText(*f), QString::fromUtf8(r.Expected));
}

// Catalogue hints appear only for combo boxes KatalogNr1 to 3, keyed by the exact value text: "5"
// has a hint while "05" and "" have none. The Gegenleistung fields always give the signature
// reminder, whatever their kind or value. Other fields give nothing.
INSTANTIATE_TEST_SUITE_P(
    Fields, ContextHelp,
    ::testing::Values(
        THelpRow{"HauptAnspruchKatalogNr1", K::Combobox, "61",
                 "Ausfüllhilfe zu Katalog Nr. 61:\r\nTragen Sie die Art der Wahlleistung in Zeile 32-34 in die 3. "
                 "Spalte ein."},
        THelpRow{"HauptAnspruchKatalogNr2", K::Combobox, "11", ""},
        THelpRow{"HauptAnspruchKatalogNr3", K::Combobox, "05", ""},
        THelpRow{"HauptAnspruchKatalogNr3", K::Combobox, "5",
                 "Ausfüllhilfe zu Katalog Nr. 5:\r\nAchtung! Keine Ansprüche aus Arbeitsverträgen. Hier ist das "
                 "Arbeitsgericht zuständig."},
        THelpRow{"HauptAnspruchKatalogNr1", K::Combobox, "90",
                 "Ausfüllhilfe zu Katalog Nr. 90:\r\nTragen Sie bitte die Postleitzahl und den Ort der Wohnung bzw. "
                 "des Hauses in die Zeile 35 (1. Hälfte) ein."},
        THelpRow{"HauptAnspruchKatalogNr1", K::Combobox, "", ""},
        // Catalogue hints only for the combo boxes of the catalogue numbers.
        THelpRow{"HauptAnspruchKatalogNr1", K::Edit, "61", ""},
        THelpRow{"HauptAnspruchKatalogNr4", K::Combobox, "61", ""},
        THelpRow{"GegenleistungUnterschrift", K::Edit, "",
                 "Vergessen Sie nicht das Formular vor dem Absenden zu unterschreiben."},
        THelpRow{"GegenleistungAbhaengt", K::Checkbox, "X",
                 "Vergessen Sie nicht das Formular vor dem Absenden zu unterschreiben."},
        THelpRow{"GegenleistungNichtAbhaengt", K::Checkbox, "",
                 "Vergessen Sie nicht das Formular vor dem Absenden zu unterschreiben."},
        THelpRow{"AntragstellerNachnameSp1", K::Edit, "61", ""}));

// The box's own hint comes first; the rule's hint follows after a blank line.
TEST(ContextHelp, TheFieldsHintThenTheRulesHint) {
  // Each row adds a field hint. It is returned alone when the rule gives no text; otherwise the
  // hint, an empty line (two CRLF) and the rule text follow each other.
  struct TRow {
    const char* Field;
    K Kind;
    const char* Value;
    const char* Hint;
    const char* Expected;
  };
  const TRow rows[] = {
      {"AntragstellerNachnameSp1", K::Edit, "", "Nachname, z. B. Schreiner.", "Nachname, z. B. Schreiner."},
      {"HauptAnspruchKatalogNr2", K::Combobox, "11", "Katalognummer.", "Katalognummer."},
      {"HauptAnspruchKatalogNr2", K::Combobox, "61", "Katalognummer.",
       "Katalognummer.\r\n\r\nAusfüllhilfe zu Katalog Nr. 61:\r\nTragen Sie die Art der Wahlleistung in Zeile 32-34 "
       "in die 3. Spalte ein."},
      {"GegenleistungAbhaengt", K::Checkbox, "", "Kreuz, wenn erbracht.",
       "Kreuz, wenn erbracht.\r\n\r\nVergessen Sie nicht das Formular vor dem Absenden zu unterschreiben."},
  };
  for (const TRow& r : rows) {
    TFormFieldList l;
    TFormField* f = AddField(l, QString::fromUtf8(r.Field), r.Kind, QString::fromUtf8(r.Value));
    f->SetHint(QString::fromUtf8(r.Hint));
    // Streams field and value so a failure names the row inside the loop.
    EXPECT_EQ(GetContextHelpText(*f), QString::fromUtf8(r.Expected)) << r.Field << " " << r.Value;
  }
}

// Counts the codes in ClaimCatalogueList that have a non-empty hint; the codes 90 and 20 share one
// hint text.
TEST(ContextHelp, FourteenCatalogueNumbersHaveHints) {
  int withHint = 0;
  for (const QString& code : ClaimCatalogueList().Codes) withHint += CatalogueHint(code).isEmpty() ? 0 : 1;
  EXPECT_EQ(withHint, 14);
  EXPECT_EQ(CatalogueHint(QStringLiteral("90")), CatalogueHint(QStringLiteral("20")));
  EXPECT_EQ(CatalogueHint(QStringLiteral("95")),
            QStringLiteral("Tragen Sie im Schritt 4 der Software beim Auswahl des Gerichts für ein streitiges "
                           "Verfahren das Sozialgericht ein."));
}

// ---------------------------------------------------------------------------------------------

struct TBankRow {
  // One advance case: field, typed text, the text expected after cutting to the box's length, and
  // the next field's name.
  const char* Field;
  const char* Text;
  const char* Cut;   // null: no advance
  const char* Next;
};

class BankAdvance : public ::testing::TestWithParam<TBankRow> {};

// cut is preset so a case without advance can prove it stays untouched when nullptr is returned.
// Otherwise the link names the next field and cut holds the text truncated to the box's length.
TEST_P(BankAdvance, FullBoxMovesOn) {
  const TBankRow& r = GetParam();
  QString cut = QStringLiteral("untouched");
  const TBankFieldLink* link = BankFieldAdvance(QString::fromUtf8(r.Field), QString::fromUtf8(r.Text), &cut);
  if (!r.Cut) {
    EXPECT_EQ(link, nullptr);
    EXPECT_EQ(cut, QStringLiteral("untouched"));
    return;
  }
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(cut, QString::fromUtf8(r.Cut));
  EXPECT_EQ(link->Next, QString::fromUtf8(r.Next));
}

// The chain runs IBAN, BLZ, KontoNr, KontoNrExt, BIC, then Kreditgeber1RefNr. The IBAN box
// advances at 4 characters, so "DE1" stays and "DE1250010517" is cut to "DE12". The lengths are
// BLZ 8, KontoNr 10, KontoNrExt 12 (13 digits cut to 12) and BIC 11. Names here match
// case-sensitively, and fields outside the chain never advance.
INSTANTIATE_TEST_SUITE_P(
    Chain, BankAdvance,
    ::testing::Values(TBankRow{"ProzessbevollmaechtigterIBAN", "DE1", nullptr, nullptr},
                      TBankRow{"ProzessbevollmaechtigterIBAN", "DE12", "DE12", "ProzessbevollmaechtigterBLZ"},
                      TBankRow{"ProzessbevollmaechtigterIBAN", "DE1250010517", "DE12", "ProzessbevollmaechtigterBLZ"},
                      TBankRow{"ProzessbevollmaechtigterBLZ", "5001051", nullptr, nullptr},
                      TBankRow{"ProzessbevollmaechtigterBLZ", "50010517", "50010517", "ProzessbevollmaechtigterKontoNr"},
                      TBankRow{"ProzessbevollmaechtigterKontoNr", "0123456789", "0123456789",
                               "ProzessbevollmaechtigterKontoNrExt"},
                      TBankRow{"ProzessbevollmaechtigterKontoNrExt", "0123456789012", "012345678901",
                               "ProzessbevollmaechtigterBIC"},
                      TBankRow{"ProzessbevollmaechtigterBIC", "INGDDEFFXXX", "INGDDEFFXXX", "Kreditgeber1RefNr"},
                      TBankRow{"ProzessbevollmaechtigterBIC", "INGDDEFFXX", nullptr, nullptr},
                      TBankRow{"prozessbevollmaechtigterIBAN", "DE12", nullptr, nullptr},
                      TBankRow{"AntragstellerPLZSp1", "12345678901234", nullptr, nullptr}));

// Each Sp1 surname yields seven dependent Sp2 fields with their kinds, first the gender combo box
// and last the Kz edit. An Sp2 surname yields none.
TEST(SecondColumns, DependentFieldsOfBothSurnames) {
  const auto applicant = SecondColumnFields(QStringLiteral("AntragstellerNachnameSp1"));
  ASSERT_EQ(applicant.size(), 7u);
  EXPECT_EQ(applicant[0].Name, QStringLiteral("AntragstellerGeschlechtSp2"));
  EXPECT_EQ(applicant[0].Kind, K::Combobox);
  EXPECT_EQ(applicant[6].Name, QStringLiteral("AntragstellerKzSp2"));
  EXPECT_EQ(applicant[6].Kind, K::Edit);
  const auto respondent = SecondColumnFields(QStringLiteral("AntragsGegnerNachnameSp1"));
  ASSERT_EQ(respondent.size(), 7u);
  EXPECT_EQ(respondent[3].Name, QStringLiteral("AntragsGegnerStrasseHNrSp2"));
  EXPECT_TRUE(SecondColumnFields(QStringLiteral("AntragstellerNachnameSp2")).empty());
}

// Only an empty field named exactly DatumAntrag gets the date, written as dd.MM.yyyy with a
// four-digit year, and the call returns true. A second call keeps the entered date and returns
// false. DatumAntrag2 is left untouched.
TEST(ApplicationDate, EmptyDateGetsTodayAnEnteredOneStays) {
  TFormFieldList l;
  TFormField* d = AddField(l, QStringLiteral("DatumAntrag"), K::Edit, QString());
  EXPECT_TRUE(ApplyApplicationDateDefault(*d, QDate(2007, 3, 5)));
  EXPECT_EQ(d->Value(), QStringLiteral("05.03.2007"));
  EXPECT_FALSE(ApplyApplicationDateDefault(*d, QDate(2026, 12, 10)));
  EXPECT_EQ(d->Value(), QStringLiteral("05.03.2007"));
  TFormField* other = AddField(l, QStringLiteral("DatumAntrag2"), K::Edit, QString());
  EXPECT_FALSE(ApplyApplicationDateDefault(*other, QDate(2007, 3, 5)));
  EXPECT_TRUE(other->Value().isEmpty());
}

}  // namespace

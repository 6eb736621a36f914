/*
 * Checks the fixed choice lists that combo boxes offer, and the reference lists built from values
 * typed into earlier steps. Table tests reach each fixed list by a short name through ListNamed.
 * They check single code/text pairs, each list's length and drop-down width, its empty first pair,
 * and that both comma-text forms read back as the same items. FixedChoiceList maps a field name
 * and kind to one shared list, and CourtNameForIndex maps a court index to a name.
 * ReferenceChoiceList and ReferenceItemText build numbered entries from the three steps made by
 * FilledSteps.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "RulesTestLists.h"
#include "rules/uValueRules.h"

namespace {

using K = TFormFieldKind;

// One expected pair: in the list called List, position Index holds Code in Codes and Text in
// Texts. Both strings are UTF-8 and go through QString::fromUtf8, so umlauts and the en dash
// compare correctly.
struct TPairRow {
  const char* List;
  int Index;
  const char* Code;
  const char* Text;
};

// Maps the names used in the tables to the list accessors. Any name not matched above, "RestPart"
// included, yields RestPartList.
const TChoiceList& ListNamed(const std::string& name) {
  if (name == "Salutation") return SalutationList();
  if (name == "CompanyType") return CompanyTypeList();
  if (name == "InterestPeriod") return InterestPeriodList();
  if (name == "ContestedCourt") return ContestedCourtList();
  if (name == "RepresentativeType") return RepresentativeTypeList();
  if (name == "Court") return CourtList();
  if (name == "Catalogue") return ClaimCatalogueList();
  return RestPartList();
}

class CodeListPairs : public ::testing::TestWithParam<TPairRow> {};

TEST_P(CodeListPairs, CodeAndTextAtIndex) {
  const TPairRow& r = GetParam();
  const TChoiceList& l = ListNamed(r.List);
  // An assert rather than an expect, so an index past the end stops the test before QList::at is
  // called with it.
  ASSERT_LT(r.Index, l.Count());
  EXPECT_EQ(l.Codes.at(r.Index), QString::fromUtf8(r.Code));
  EXPECT_EQ(l.Texts.at(r.Index), QString::fromUtf8(r.Text));
}

// Index 0 of each list checked here has an empty code and text. Court codes are a postal code and
// place while the texts are region headings, so one code can stand under several texts. Catalogue
// codes are not in index order (index 3 holds 95), and some catalogue texts keep a trailing blank.
INSTANTIATE_TEST_SUITE_P(
    Lists, CodeListPairs,
    ::testing::Values(
        TPairRow{"Salutation", 0, "", ""}, TPairRow{"Salutation", 1, "1", "1 = Herr"},
        TPairRow{"Salutation", 2, "2", "2 = Frau"}, TPairRow{"CompanyType", 1, "3", "3 = nur Einzelfirma"},
        TPairRow{"CompanyType", 2, "4", "4 = nur GmbH u. Co KG"}, TPairRow{"InterestPeriod", 1, "1", "1 = jährl."},
        TPairRow{"InterestPeriod", 3, "3", "3 = tägl."}, TPairRow{"ContestedCourt", 3, "3", "3 = Landgericht-KfH"},
        TPairRow{"ContestedCourt", 4, "6", "6 = Amtsgericht-Familiengericht"},
        TPairRow{"ContestedCourt", 5, "8", "8 = Sozialgericht"},
        TPairRow{"RepresentativeType", 2, "4", "4 = Herr, Frau"},
        TPairRow{"RepresentativeType", 3, "9", "9 = Verbraucherzentrale, -verband"},
        TPairRow{"Court", 0, "", ""}, TPairRow{"Court", 1, "13357 Berlin", "Ausland"},
        TPairRow{"Court", 9, "36084 Hünfeld", "Hessen"},
        TPairRow{"Court", 12, "58081 Hagen", "    d.h. die Landgerichtsbezirke:"},
        TPairRow{"Court", 17, "53878 Euskirchen", "  - Aachen, Bonn, Köln"},
        TPairRow{"Court", 20, "39418 Staßfurt", "Sachsen-Anhalt"},
        TPairRow{"Court", 23, "24821 Schleswig", "Schleswig-Holstein"},
        TPairRow{"Catalogue", 0, "", ""}, TPairRow{"Catalogue", 1, "1", "1 – Anzeigen in Zeitungen u. a."},
        TPairRow{"Catalogue", 3, "95", "95 – Beiträge zur privaten Pflegeversicherung"},
        TPairRow{"Catalogue", 16, "77", "77 – Krankentransportkosten "},
        TPairRow{"Catalogue", 29, "75", "75 – Reisevertag"},
        TPairRow{"Catalogue", 52, "61", "61 – Wahlleistungen bei stationärer Behandlung "},
        TPairRow{"Catalogue", 57, "46", "46 – Zinsrückstände/Verzugszinsen"}, TPairRow{"RestPart", 1, "Rest", "Rest"},
        TPairRow{"RestPart", 2, "Teil", "Teil"}));

// Count includes the empty first pair; Width is the list's DropDownWidth, which is 0 for the
// catalogue.
struct TLengthRow {
  const char* List;
  int Count;
  int Width;
};

class CodeListShape : public ::testing::TestWithParam<TLengthRow> {};

TEST_P(CodeListShape, LengthWidthAndEmptyFirstPair) {
  const TLengthRow& r = GetParam();
  const TChoiceList& l = ListNamed(r.List);
  // Count() and the sizes of both arrays must agree, otherwise a code would pair with the wrong
  // text.
  EXPECT_EQ(l.Count(), r.Count);
  EXPECT_EQ(l.Texts.size(), l.Codes.size());
  EXPECT_EQ(l.DropDownWidth, r.Width);
  // Every list must begin with an empty code and an empty text.
  EXPECT_TRUE(l.Codes.first().isEmpty());
  EXPECT_TRUE(l.Texts.first().isEmpty());
  // Both comma texts read back as the very items, so display texts and codes stay paired.
  EXPECT_EQ(ReadCommaText(l.CodeCommaText()), l.Codes);
  EXPECT_EQ(ReadCommaText(l.TextCommaText()), l.Texts);
}

// For example, Salutation has 3 pairs: the empty one plus codes 1 and 2.
INSTANTIATE_TEST_SUITE_P(Lists, CodeListShape,
                         ::testing::Values(TLengthRow{"Salutation", 3, 50}, TLengthRow{"CompanyType", 3, 120},
                                           TLengthRow{"InterestPeriod", 4, 50}, TLengthRow{"ContestedCourt", 6, 160},
                                           TLengthRow{"RepresentativeType", 4, 180}, TLengthRow{"Court", 24, 500},
                                           TLengthRow{"Catalogue", 58, 0}, TLengthRow{"RestPart", 3, 50}));

// With 58 pairs, 58 distinct codes in the set means no two entries share a number, the empty first
// code included.
TEST(CodeLists, CatalogueNumbersAreUniqueAndFiveTextsEndInABlank) {
  const TChoiceList& l = ClaimCatalogueList();
  EXPECT_EQ(QSet<QString>(l.Codes.begin(), l.Codes.end()).size(), 58);
  int trailing = 0;
  // The trailing blanks are part of the data: trimming the texts would change this count from 5.
  for (const QString& t : l.Texts) trailing += t.endsWith(QLatin1Char(' ')) ? 1 : 0;
  EXPECT_EQ(trailing, 5);
}

TEST(CodeLists, CommaTextForms) {
  // The empty first code leaves a leading comma; codes with no blank or quote are written bare.
  EXPECT_EQ(SalutationList().CodeCommaText(), QStringLiteral(",1,2"));
  // TextCommaText quotes every item, the empty one too, and separates items with a comma and a
  // blank. ReadCommaText must read this form as well as the unquoted one.
  EXPECT_EQ(SalutationList().TextCommaText(), QStringLiteral("\"\", \"1 = Herr\", \"2 = Frau\""));
  // ToCommaText writes an empty item as nothing and quotes items holding a blank or a quote,
  // doubling an inner quote: a"b becomes "a""b".
  EXPECT_EQ(ToCommaText({QString(), QStringLiteral("13357 Berlin"), QStringLiteral("a\"b")}),
            QStringLiteral(",\"13357 Berlin\",\"a\"\"b\""));
  // A lone empty item must not vanish.
  EXPECT_EQ(ReadCommaText(ToCommaText({QString()})), QStringList{QString()});
}

// Expected is a function rather than a pointer because the lists are reached through accessors;
// None stands for "no fixed list".
struct TFixedRow {
  const char* Name;
  K Kind;
  const TChoiceList* (*Expected)();
};

// Used by rows whose name or kind must get no list.
const TChoiceList* None() { return nullptr; }
const TChoiceList* Sal() { return &SalutationList(); }
const TChoiceList* Firm() { return &CompanyTypeList(); }
const TChoiceList* Period() { return &InterestPeriodList(); }
const TChoiceList* Contested() { return &ContestedCourtList(); }
const TChoiceList* Repr() { return &RepresentativeTypeList(); }
const TChoiceList* Court() { return &CourtList(); }
const TChoiceList* Cat() { return &ClaimCatalogueList(); }
const TChoiceList* RestPart() { return &RestPartList(); }

class FixedListOfField : public ::testing::TestWithParam<TFixedRow> {};

TEST_P(FixedListOfField, ByNameAndKind) {
  const TFixedRow& r = GetParam();
  // Compares addresses, so FixedChoiceList must hand out the very list object the accessor
  // returns, or nullptr.
  EXPECT_EQ(FixedChoiceList(QString::fromUtf8(r.Name), r.Kind), r.Expected());
}

// Column suffixes Sp1, Sp2 and Sp3 all reach the same list. RestPart belongs to ComboEdit date-to
// fields, while the catalogue belongs to Combobox fields. HauptAnspruchKatalogNr1 as a ComboEdit
// therefore gets nothing, and so does a lower-case first letter.
INSTANTIATE_TEST_SUITE_P(
    Fields, FixedListOfField,
    ::testing::Values(TFixedRow{"AntragstellerGeschlechtSp1", K::Combobox, Sal},
                      TFixedRow{"AntragsGegnerGeschlechtSp2", K::Combobox, Sal},
                      TFixedRow{"AntragsGegnerFirmaTypSp3", K::Combobox, Firm},
                      TFixedRow{"ForderungsuebergangLaufendeZinsenZeitraum3", K::Combobox, Period},
                      TFixedRow{"StreitigesVerfahrenGericht", K::Combobox, Contested},
                      TFixedRow{"ProzessbevollmaechtigterTyp", K::Combobox, Repr},
                      TFixedRow{"AmtsgerichtPLZOrt", K::Combobox, Court},
                      TFixedRow{"HauptAnspruchKatalogNr2", K::Combobox, Cat},
                      TFixedRow{"HauptAnspruchDatumBis3", K::ComboEdit, RestPart},
                      TFixedRow{"SonstigerAnspruchDatumBis", K::ComboEdit, RestPart},
                      // The wrong kind gets no list, and names are compared exactly.
                      TFixedRow{"AmtsgerichtPLZOrt", K::Edit, None}, TFixedRow{"HauptAnspruchKatalogNr1", K::ComboEdit, None},
                      TFixedRow{"SonstigerAnspruchDatumBis", K::Combobox, None},
                      TFixedRow{"amtsgerichtPLZOrt", K::Combobox, None},
                      TFixedRow{"AntragstellerVertreter1RefNr", K::Combobox, None}));

// Index may lie outside the list, so the code check is skipped for those rows.
struct TCourtRow {
  int Index;
  const char* Code;
  const char* Name;
};

class CourtChoice : public ::testing::TestWithParam<TCourtRow> {};

TEST_P(CourtChoice, IndexGivesCodeAndCourtName) {
  const TCourtRow& r = GetParam();
  // The table includes -1 and 24, one past the 24 court pairs; for them only the name is checked,
  // and it must be empty.
  if (r.Index >= 0 && r.Index < CourtList().Count()) {
    EXPECT_EQ(CourtList().Codes.at(r.Index), QString::fromUtf8(r.Code));
  }
  // The name is not the place in the code: index 1 has code "13357 Berlin" and text "Ausland" but
  // name "Wedding". Index 21, with a Staßfurt code, gives "Aschersleben".
  EXPECT_EQ(CourtNameForIndex(r.Index), QString::fromUtf8(r.Name));
}

INSTANTIATE_TEST_SUITE_P(Courts, CourtChoice,
                         ::testing::Values(TCourtRow{0, "", ""}, TCourtRow{1, "13357 Berlin", "Wedding"},
                                           TCourtRow{4, "13357 Berlin", "Wedding"},
                                           TCourtRow{9, "36084 Hünfeld", "Hünfeld"},
                                           TCourtRow{13, "58081 Hagen", "Hagen"},
                                           TCourtRow{17, "53878 Euskirchen", "Euskirchen"},
                                           TCourtRow{21, "39418 Staßfurt", "Aschersleben"},
                                           TCourtRow{23, "24821 Schleswig", "Schleswig"},
                                           TCourtRow{-1, "", ""}, TCourtRow{24, "", ""}));

// Every ordered pair of indices is compared, each with itself included. Indices that share a code
// must therefore share a name, so the name depends on the code alone.
TEST(CourtChoice, EqualCodesGiveEqualNames) {
  const TChoiceList& l = CourtList();
  for (int i = 0; i < l.Count(); ++i)
    for (int j = 0; j < l.Count(); ++j)
      if (l.Codes.at(i) == l.Codes.at(j)) {
        // The indices go into the failure text so a mismatch names the two entries.
        EXPECT_EQ(CourtNameForIndex(i), CourtNameForIndex(j)) << i << " " << j;
      }
}

// ---------------------------------------------------------------------------------------------

struct TRefRow {
  // Field is a reference field; Codes and Texts are its full expected lists, empty first pair
  // included.
  const char* Field;
  QStringList Codes;
  QStringList Texts;
};

// Three steps: applicant columns 1 to 3, respondent columns, and claim lines, each inner brace
// list being one step. The values cover the cases traced below: an empty first name, a last name
// of only blanks, a company name with quotes, a claim with an empty catalogue number, and a line
// filled only in its text.
TFieldLists FilledSteps() {
  return MakeLists({
      {{"AntragstellerVornameSp1", K::Edit, QStringLiteral("Anna")},
       {"AntragstellerNachnameSp1", K::Edit, QStringLiteral("Müller")},
       {"AntragstellerVornameSp2", K::Edit, QString()},
       {"AntragstellerNachnameSp2", K::Edit, QStringLiteral("   ")},
       {"AntragstellerFirmaBezeichnung1Sp3", K::Edit, QStringLiteral("Kalno \"Druck\" GmbH")}},
      {{"AntragsGegnerVornameSp1", K::Edit, QString()},
       {"AntragsGegnerNachnameSp1", K::Edit, QStringLiteral("Schmidt")},
       {"AntragsGegnerVornameSp2", K::Edit, QStringLiteral("Eva")}},
      {{"HauptAnspruchKatalogNr1", K::Combobox, QStringLiteral("11")},
       {"HauptAnspruchBezeichnung1", K::Edit, QStringLiteral("Rechnung 4711")},
       {"HauptAnspruchKatalogNr2", K::Combobox, QString()},
       {"HauptAnspruchBezeichnung2", K::Edit, QStringLiteral("Lieferschein")},
       {"SonstigerAnspruchZeile2", K::Edit, QStringLiteral("Mahnkosten")}},
  });
}

class ReferenceLists : public ::testing::TestWithParam<TRefRow> {};

TEST_P(ReferenceLists, DisplayTextsAndCodes) {
  const TRefRow& r = GetParam();
  const TFieldLists lists = FilledSteps();
  TChoiceList l;
  // Asserted, so the comparisons below never run on a list the call did not fill.
  ASSERT_TRUE(ReferenceChoiceList(QString::fromUtf8(r.Field), lists, &l));
  // Reference lists carry width 0, unlike most fixed lists.
  EXPECT_EQ(l.DropDownWidth, 0);
  EXPECT_EQ(l.Codes, r.Codes);
  EXPECT_EQ(l.Texts, r.Texts);
  // A double quote in an entry is doubled in the display list, so the pairs survive the comma text.
  EXPECT_EQ(ReadCommaText(l.TextCommaText()), r.Texts);
  EXPECT_EQ(ReadCommaText(l.CodeCommaText()), r.Codes);
}

// Person references use codes 1 to 3, one per column, after the empty entry.
const QStringList kPersonCodes = {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
// The claim references use these five line numbers, which are not consecutive, after the empty
// entry.
const QStringList kLineCodes = {QString(), QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("34"),
                                QStringLiteral("36"), QStringLiteral("37")};

INSTANTIATE_TEST_SUITE_P(
    Groups, ReferenceLists,
    ::testing::Values(
        TRefRow{"AntragstellerVertreter1RefNr", kPersonCodes,
                {QString(), QStringLiteral("Antragsteller aus Spalte 1: Anna Müller"),
                 // blank values count as empty: two blanks between the colon and the dash
                 QStringLiteral("Antragsteller aus Spalte 2:  - leer -"),
                 // a company ends in the blank that would separate a second value
                 QStringLiteral("Antragsteller aus Spalte 3: Kalno \"Druck\" GmbH ")}},
        TRefRow{"AntragsGegnerGesetzlicherVertreter2RefNr", kPersonCodes,
                {QString(), QStringLiteral("Antragsgegner aus Spalte 1:  Schmidt"),
                 QStringLiteral("Antragsgegner aus Spalte 2: Eva "),
                 QStringLiteral("Antragsgegner aus Spalte 3:  - leer -")}},
        TRefRow{"Kreditgeber3RefNr", kLineCodes,
                {QString(), QStringLiteral("Anspruch aus ZeilenNr 32: 11 Rechnung 4711"),
                 QStringLiteral("Anspruch aus ZeilenNr 33:  Lieferschein"),
                 QStringLiteral("Anspruch aus ZeilenNr 34:  - leer -"),
                 QStringLiteral("Anspruch aus ZeilenNr 36:  - leer -"),
                 QStringLiteral("Anspruch aus ZeilenNr 37: Mahnkosten ")}},
        TRefRow{"ForderungsuebergangLaufendeZinsenZeilenNr1", kLineCodes,
                {QString(), QStringLiteral("Anspruch aus ZeilenNr 32: 11 Rechnung 4711"),
                 QStringLiteral("Anspruch aus ZeilenNr 33:  Lieferschein"),
                 QStringLiteral("Anspruch aus ZeilenNr 34:  - leer -"),
                 QStringLiteral("Anspruch aus ZeilenNr 36:  - leer -"),
                 QStringLiteral("Anspruch aus ZeilenNr 37: Mahnkosten ")}}));

// A field that is not a reference gets false and an untouched list: the width set to 7 stays.
TEST(ReferenceLists, NonReferenceFieldGetsNothing) {
  TChoiceList l;
  l.DropDownWidth = 7;
  EXPECT_FALSE(ReferenceChoiceList(QStringLiteral("AntragstellerNachnameSp1"), FilledSteps(), &l));
  // The name test is case-sensitive: a lower-case first letter is not a reference field.
  EXPECT_FALSE(IsReferenceField(QStringLiteral("antragstellerVertreter1RefNr")));
  EXPECT_EQ(l.DropDownWidth, 7);
}

// Missing steps and even an empty TFieldLists still give full lists, with the placeholder wherever
// values are absent.
TEST(ReferenceLists, MissingSourceStepGivesEmptyEntries) {
  // A definition with only one step: the respondent and claim groups read from steps that do not exist.
  const TFieldLists lists = MakeLists({{{"AntragstellerNachnameSp1", K::Edit, QStringLiteral("Müller")}}});
  TChoiceList l;
  ASSERT_TRUE(ReferenceChoiceList(QStringLiteral("Kreditgeber1RefNr"), lists, &l));
  EXPECT_EQ(l.Texts.at(5), QStringLiteral("Anspruch aus ZeilenNr 37:  - leer -"));
  ASSERT_TRUE(ReferenceChoiceList(QStringLiteral("AntragstellerVertreter2RefNr"), lists, &l));
  // Only the last name exists, so the entry gets the empty first value and two blanks.
  EXPECT_EQ(l.Texts.at(1), QStringLiteral("Antragsteller aus Spalte 1:  Müller"));
  ASSERT_TRUE(ReferenceChoiceList(QStringLiteral("AntragsGegnerGesetzlicherVertreter1RefNr"), TFieldLists(), &l));
  EXPECT_EQ(l.Texts.at(3), QStringLiteral("Antragsgegner aus Spalte 3:  - leer -"));
}

// A and B are the values of the two fields named "A" and "B"; Expected is the full entry text.
struct TItemRow {
  QString A, B;
  const char* Expected;
};

class ReferenceItem : public ::testing::TestWithParam<TItemRow> {};

TEST_P(ReferenceItem, Text) {
  const TItemRow& r = GetParam();
  TFormFieldList l;
  AddField(l, QStringLiteral("A"), K::Edit, r.A);
  AddField(l, QStringLiteral("B"), K::Edit, r.B);
  // ReferenceItemText looks both fields up by name in the list and puts their values after the
  // prefix.
  EXPECT_EQ(ReferenceItemText(QStringLiteral("X: "), &l, QStringLiteral("A"), QStringLiteral("B")),
            QString::fromUtf8(r.Expected));
}

// Values made only of whitespace, tabs and CR LF included, count as empty. A value that is not
// blank is written as typed, untrimmed: " Anna" and an empty value give "X: " + " Anna" + " " +
// "", that is "X:  Anna ".
INSTANTIATE_TEST_SUITE_P(Values, ReferenceItem,
                         ::testing::Values(TItemRow{QStringLiteral("Anna"), QStringLiteral("Berg"), "X: Anna Berg"},
                                           TItemRow{QString(), QString(), "X:  - leer -"},
                                           TItemRow{QStringLiteral(" \t"), QStringLiteral("\r\n"), "X:  - leer -"},
                                           TItemRow{QStringLiteral(" Anna"), QString(), "X:  Anna "},
                                           TItemRow{QString(), QStringLiteral("Berg "), "X:  Berg "}));

// A field name not in the list acts as an empty value, and a null list gives the placeholder as if
// both values were empty.
TEST(ReferenceItem, UnknownNamesAndNoListAreEmpty) {
  TFormFieldList l;
  AddField(l, QStringLiteral("A"), K::Edit, QStringLiteral("Anna"));
  EXPECT_EQ(ReferenceItemText(QStringLiteral("X: "), &l, QStringLiteral("A"), QStringLiteral("Fehlt")),
            QStringLiteral("X: Anna "));
  EXPECT_EQ(ReferenceItemText(QStringLiteral("X: "), nullptr, QStringLiteral("A"), QStringLiteral("B")),
            QStringLiteral("X:  - leer -"));
}

}  // namespace

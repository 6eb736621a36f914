/*
 * Tests the application review against the shipped wizard definition and sample document, both
 * read from the source tree. Each table row applies its field changes over a fresh copy of the
 * sample, runs ReviewApplication on the row's day, and compares the finding lines as text with the
 * expected ones. The same table then serves as a coverage check: every rule in the rule list must
 * be found by some row, and the help pages must list exactly the rule ids the list and the table
 * yield, in the list's order. Further tests check a finding's own fields, the effect of "today",
 * that every field of the definition has a place, and the single IBAN, BIC and amount checks. The
 * definition and its places are loaded once and shared by every test, so no test may change them.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "definition/WizardSteps.h"
#include "rules/uFormReview.h"
#include "storage/uDocumentValues.h"

namespace {

// This program links the rules alone, without the test support of the widget tests.
QString SourceRuntimeFolder() { return QStringLiteral(KALNO_SOURCE_DIR "/data/Mahnbescheid Runtime/"); }

// The shipped definition and sample document, the day the tests call today.
const QDate kToday(2026, 12, 11);

// The loaded definition and the places derived from it. Places is built from *Definition, so
// Definition has to be loaded first. The unique_ptr keeps the definition alive as long as the
// shared static that holds it.
struct TShipped {
  std::unique_ptr<TWizardDefinition> Definition;
  TFormPlaces Places;
};

// Built by the lambda on the first call only; the language runs a function-local static's
// initializer once, even when several threads call at the same time. Every later call returns the
// same object, which is why it is const.
const TShipped& Shipped() {
  static const TShipped s = [] {
    TShipped x;
    // Reads the definition file from the runtime folder in the source tree, so the tests see the
    // shipped files and not an installed copy.
    x.Definition = TWizardDefinition::Load(DefinitionFileName(SourceRuntimeFolder()));
    // Derived from the definition just loaded: the form line, step and caption of each field that
    // the findings and the place test use.
    x.Places = TFormPlaces::FromDefinition(*x.Definition);
    return x;
  }();
  return s;
}

// Each call builds empty lists from the definition and reads the sample into them, so every case
// starts from the unchanged sample and no row's changes leak into the next. EXPECT rather than
// ASSERT, because ASSERT cannot be used in a function that returns a value; a failed read is
// reported and the test goes on with whatever the lists hold.
TFieldLists SampleLists() {
  TFieldLists lists;
  BuildFieldLists(*Shipped().Definition, lists);
  // The read has to succeed and also report that the file exists; the text in `why` is streamed
  // into the failure message.
  bool exists = false;
  QString why;
  EXPECT_TRUE(ReadDocumentValues(SourceRuntimeFolder() + QStringLiteral("/examples/Beispiel.kln"), lists, &exists, &why))
      << why.toStdString();
  EXPECT_TRUE(exists);
  return lists;
}

// Turns each finding into its text line with FindingLine and keeps ReviewApplication's order, so a
// row fails on any change of wording, of the "Fehler"/"Hinweis" prefix or of order.
QStringList Review(const TFieldLists& lists, const QDate& today = kToday) {
  QStringList out;
  for (const TFinding& f : ReviewApplication(lists, Shipped().Places, today)) out << FindingLine(f);
  return out;
}

// One row of the table. Its changes are applied in order, so a later pair overrides an earlier one
// for the same field; With depends on that.
struct TCase {
  const char* Name;
  std::vector<std::pair<const char*, const char*>> Values;  // changes to the sample document
  std::vector<const char*> Expected;                        // the finding lines, in form order
  // Most rows review on kToday; the limitation rows set their own day, because whether a claim is
  // already time-barred depends on it.
  QDate Today = kToday;
};

// A fresh sample with the row's changes applied. A field name the lists do not know fails the
// check and is skipped, so a misspelled name makes the row fail instead of quietly reviewing the
// unchanged sample.
TFieldLists CaseLists(const TCase& c) {
  TFieldLists lists = SampleLists();
  for (const auto& [name, value] : c.Values) {
    TFormField* f = FieldByName(lists, QString::fromLatin1(name));
    EXPECT_NE(f, nullptr) << name;
    // Values are read as UTF-8 because they hold umlauts and ß, e.g. "Industriestraße 5"; the
    // names are plain ASCII, so Latin-1 is enough for them.
    if (f) f->SetValue(QString::fromUtf8(value));
  }
  return lists;
}

// Tells gtest how to print a row: only its name, instead of gtest's byte dump of a struct it
// cannot print, so a failure names the row.
void PrintTo(const TCase& c, std::ostream* os) { *os << c.Name; }

// A valid German IBAN (DE89 3704 0044 0532 0130 00) in the form's boxes.
using TValues = std::vector<std::pair<const char*, const char*>>;

// IBAN head, bank code and account number together make the 22 characters of a German IBAN: 4 + 8
// + 10 = 22, the boxes holding places 1 to 4, 5 to 12 and 13 to 22 as the findings below name
// them. The BIC box is checked on its own.
const TValues kGermanBank = {
    {"ProzessbevollmaechtigterIBAN", "DE89"},
    {"ProzessbevollmaechtigterBLZ", "37040044"},
    {"ProzessbevollmaechtigterKontoNr", "0532013000"},
    {"ProzessbevollmaechtigterBIC", "COBADEFFXXX"}};

// The values of `base`, then `changes` over them.
TValues With(const TValues& base, const TValues& changes) {
  // With copies the base and appends the changes; since CaseLists applies pairs in order, a change
  // to a field that is already in the base wins. Example: Bank({{"ProzessbevollmaechtigterIBAN",
  // "DE88"}}) gives five pairs, and the IBAN box is set to "DE89" and then to "DE88".
  TValues all = base;
  all.insert(all.end(), changes.begin(), changes.end());
  return all;
}

// The valid German bank details, with the row's changes on top.
TValues Bank(const TValues& changes) { return With(kGermanBank, changes); }

// The respondent is a company with its managing director instead of a person.
const TValues kCompanyRespondent = {
    {"AntragsGegnerGeschlechtSp1", ""},
    {"AntragsGegnerVornameSp1", ""},
    {"AntragsGegnerNachnameSp1", ""},
    {"AntragsGegnerStrasseHNrSp1", ""},
    {"AntragsGegnerPLZSp1", ""},
    {"AntragsGegnerOrtSp1", ""},
    {"AntragsGegnerFirmaBezeichnung1Sp3", "Beispiel Handels GmbH"},
    {"AntragsGegnerStrasseHNrSp3", "Industriestraße 5"},
    {"AntragsGegnerPLZSp3", "34123"},
    {"AntragsGegnerOrtSp3", "Kassel"},
    {"AntragsGegnerGesetzlicherVertreter1RefNr", "3"},
    {"AntragsGegnerGesetzlicherVertreter1Stellung", "Geschäftsführer"},
    {"AntragsGegnerGesetzlicherVertreter1Vorname", "Bernd"},
    {"AntragsGegnerGesetzlicherVertreter1Nachname", "Beispiel"},
    {"AntragsGegnerGesetzlicherVertreter1StrasseHNr", "Industriestraße 5"},
    {"AntragsGegnerGesetzlicherVertreter1PLZ", "34123"},
    {"AntragsGegnerGesetzlicherVertreter1Ort", "Kassel"}};
// Empties the respondent's person in column 1 and puts a company with its managing director in
// column 3; RefNr "3" ties that director to column 3. The row
// CompanyRespondentWithoutRepresentative sets it to "1" and so gets the hint that the company has
// no legal representative.
TValues CompanyRespondent(const TValues& changes) { return With(kCompanyRespondent, changes); }

// The applicant is a company (column 3) with its managing director instead of a person.
const TValues kCompanyApplicant = {
    {"AntragstellerNachnameSp1", ""},
    {"AntragstellerFirmaBezeichnung1Sp3", "Schreiner GmbH"},
    {"AntragstellerStrasseHNrSp3", "Lindenstraße 12"},
    {"AntragstellerPLZSp3", "34117"},
    {"AntragstellerOrtSp3", "Kassel"},
    {"AntragstellerVertreter1RefNr", "3"},
    {"AntragstellerVertreter1Stellung", "Geschäftsführer"},
    {"AntragstellerVertreter1Vorname", "Karl"},
    {"AntragstellerVertreter1Nachname", "Schreiner"},
    {"AntragstellerVertreter1StrasseHNr", "Lindenstraße 12"},
    {"AntragstellerVertreter1PLZ", "34117"},
    {"AntragstellerVertreter1Ort", "Kassel"}};
// Only the column-1 surname is emptied: the NoApplicant finding names that surname or the firm in
// column 3 as what makes an applicant. Row SecondColumnWithoutFirst relies on column 1 being empty
// here.
TValues CompanyApplicant(const TValues& changes) { return With(kCompanyApplicant, changes); }

// The applicant's representative (lines 46 and 47), a private person.
const TValues kRepresentative = {{"ProzessbevollmaechtigterTyp", "4"},
                                 {"ProzessbevollmaechtigterName", "Meier, Hans"},
                                 {"ProzessbevollmaechtigterStrasseHNr", "Gartenweg 7"},
                                 {"ProzessbevollmaechtigterPLZ", "34121"},
                                 {"ProzessbevollmaechtigterOrt", "Kassel"}};
// Type "4" is the kind "Herr, Frau", as the finding of row RepresentativeKindWithoutName names it;
// name and address complete it, so Representative({}) yields no finding.
TValues Representative(const TValues& changes) { return With(kRepresentative, changes); }

// Shared by two rows: a claim of 14.08.2023 becomes time-barred at the end of 2023 + 3 = 2026,
// i.e. on 31.12.2026. On 13.12.2026 and on 31.12.2026 itself that day has not passed, so the
// review gives this hint; from 01.01.2027 it says "bereits seit dem 31.12.2026 verjährt" instead.
const char* const kLimitationThisYear =
    "Hinweis: Zeile 32: Datum / vom: Die Forderung in Zeile 32 (Rechnung vom 14.08.2023) verjährt in der Regel mit "
    "Ablauf des 31.12.2026. Der Antrag hemmt die Verjährung nur, wenn er vorher beim Mahngericht eingeht.";

// Expected when the only applicant has a foreign country mark and the court is not the one at
// 13357 Berlin; rows ApplicantAbroadWithWedding and OneApplicantAtHome show that the finding goes
// away with that court or with a second applicant in Germany.
const char* const kCourtAbroad =
    "Fehler: PLZ und Ort des zentralen Mahngerichts: Hat der Antragsteller keinen Sitz in Deutschland, ist allein das "
    "Amtsgericht Wedding zuständig: Bitte wählen Sie „Ausland“ (13357 Berlin).";

// Each row's name becomes its test name through the instantiation below, so names must stay unique
// and consist of letters and digits only, as gtest requires of parameter names. A row with no
// expected lines asserts that the review finds nothing at all; that works because the first row
// proves the sample itself clean. The expected lines hold form line numbers and captions taken
// from the definition, so a change to the definition changes these texts too.
const TCase kCases[] = {
    {"SampleIsClean", {}, {}},
    // Its dates are recent: nothing to say in the last weeks of the year nor after New Year.
    {"SampleIsCleanOn13December2026", {}, {}, QDate(2026, 12, 13)},
    {"SampleIsCleanOn1January2027", {}, {}, QDate(2027, 1, 1)},
    // The four entries without which the application makes no sense.
    {"NoApplicant",
     {{"AntragstellerNachnameSp1", ""}},
     {"Fehler: Zeile 4: Nachname: Bitte tragen Sie mindestens einen Antragsteller ein (Nachname in Spalte 1 oder "
      "Firma in Spalte 3)."}},
    {"CompanyIsAnApplicant", CompanyApplicant({}), {}},
    {"NoRespondent",
     {{"AntragsGegnerNachnameSp1", ""}},
     {"Fehler: Zeile 19: Nachname: Bitte tragen Sie mindestens einen Antragsgegner ein (Nachname in Spalte 1 oder "
      "Firma in Spalte 3)."}},
    {"NoClaimInLine32",
     {{"HauptAnspruchKatalogNr1", ""}},
     {"Fehler: Zeile 32: Kat.-Nr.: Bitte tragen Sie mindestens einen Anspruch ein: der erste gehört in Zeile 32."}},
    {"NoCourt",
     {{"AmtsgerichtPLZOrt", ""}},
     {"Fehler: PLZ und Ort des zentralen Mahngerichts: Bitte tragen Sie das Amtsgericht ein."}},
    // Boxes and cells.
    {"LongerThanTheBoxTakes",
     {{"AntragstellerStrasseHNrSp1", "Lindenstraße 12, Hinterhaus, 3. Stock"}},
     {"Fehler: Zeile 5: Straße und Hausnummer: Das Feld nimmt höchstens 35 Zeichen auf, eingetragen sind 37. Bitte "
      "kürzen Sie den Eintrag."}},
    {"WiderThanTheBoxInItsPrintFont",
     {{"AmtsgerichtName", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"}},
     {"Fehler: Amtsgericht: Der Eintrag ist in der Druckschrift breiter als das Feld auf dem Formular und würde über "
      "den Rand gedruckt. Bitte kürzen Sie ihn."}},
    {"MoreCharactersThanCells",
     {{"HauptAnspruchBetrag1", "1.234.567,89"}},
     {"Fehler: Zeile 32: Betrag EUR (mit Komma): Das Feld hat 11 Kästchen, eingetragen sind 12 Zeichen; gedruckt "
      "würde nur „1.234.567,8“. Bitte kürzen Sie den Eintrag."}},
    // Codes from their lists.
    {"CodeNotInItsList",
     {{"AntragstellerGeschlechtSp1", "7"}},
     {"Fehler: Zeile 2: Anrede: „7“ ist keine Kennziffer dieses Feldes. Bitte wählen Sie einen Eintrag aus der "
      "Liste."}},
    {"CatalogueNumberUnknown",
     {{"HauptAnspruchKatalogNr1", "99"}},
     {"Fehler: Zeile 32: Kat.-Nr.: „99“ ist keine Kennziffer dieses Feldes. Bitte wählen Sie einen Eintrag aus der "
      "Liste."}},
    // Postcodes.
    {"GermanPostcodeOfFourDigits",
     {{"AntragsGegnerPLZSp1", "3411"}},
     {"Fehler: Zeile 21: PLZ: Eine deutsche Postleitzahl hat fünf Ziffern. Liegt die Anschrift im Ausland, tragen "
      "Sie das Länderkennzeichen unter „Ausl.-Kz.“ ein."}},
    {"ForeignPostcodeWithItsMark", {{"AntragsGegnerPLZSp1", "1010"}, {"AntragsGegnerKzSp1", "A"}}, {}},
    {"CountryMarkDIsGermany",
     {{"AntragsGegnerPLZSp1", "3411"}, {"AntragsGegnerKzSp1", "D"}},
     {"Fehler: Zeile 21: PLZ: Eine deutsche Postleitzahl hat fünf Ziffern. Liegt die Anschrift im Ausland, tragen "
      "Sie das Länderkennzeichen unter „Ausl.-Kz.“ ein."}},
    {"PostcodeWithoutMarkBox",
     {{"AntragstellerVertreter1PLZ", "3411"}},
     {"Fehler: Zeile 16: PLZ: Eine deutsche Postleitzahl hat fünf Ziffern."}},
    // Dates.
    {"NoSuchDay",
     {{"DatumAntrag", "31.02.2026"}},
     {"Fehler: Zeile 1: Datum des Antrags: „31.02.2026“ ist kein gültiges Datum. Bitte geben Sie Tag, Monat und "
      "Jahr ein (z. B. 31.01.26)."}},
    {"DateWithoutYear",
     {{"HauptAnspruchDatumVon1", "14.08."}},
     {"Fehler: Zeile 32: Datum / vom: „14.08.“ ist kein gültiges Datum. Bitte geben Sie Tag, Monat und Jahr ein "
      "(z. B. 31.01.26)."}},
    {"ApplicationDateTomorrow",
     {{"DatumAntrag", "12.12.2026"}},
     {"Fehler: Zeile 1: Datum des Antrags: Das Datum 12.12.2026 liegt in der Zukunft."}},
    {"ApplicationDateToday", {{"DatumAntrag", "11.12.2026"}}, {}},
    {"ClaimDateInTheFuture",
     {{"HauptAnspruchDatumVon1", "12.12.26"}},
     {"Fehler: Zeile 32: Datum / vom: Das Datum 12.12.2026 liegt in der Zukunft.",
      "Hinweis: Zeile 38: ab Datum: Die Zinsen sollen vor dem Datum des Anspruchs in Zeile 32 (12.12.2026) beginnen. "
      "Bitte prüfen Sie das Datum."}},
    {"UntilBeforeFrom",
     {{"HauptAnspruchDatumBis1", "13.08.26"}},
     {"Fehler: Zeile 32: bis / Rest / Teil: Das Ende des Zeitraums liegt vor seinem Beginn (14.08.2026)."}},
    {"UntilRestOrPart",
     {{"HauptAnspruchDatumBis1", "Rest"},
      {"SonstigerAnspruchZeile1", "Schadensersatz Gartenzaun"},
      {"SonstigerAnspruchDatumVom", "03.05.26"},
      {"SonstigerAnspruchDatumBis", "Teil"},
      {"SonstigerAnspruchBetrag1", "250,00"}},
     {}},
    {"UntilNeitherDateNorWord",
     {{"HauptAnspruchDatumBis1", "REST"}},
     {"Fehler: Zeile 32: bis / Rest / Teil: „REST“ ist kein gültiges Datum. Bitte geben Sie Tag, Monat und Jahr ein "
      "(z. B. 31.01.26) oder „Rest“ bzw. „Teil“."}},
    {"InterestBeforeTheClaim",
     {{"ForderungsuebergangLaufendeZinsenAb1", "13.08.26"}},
     {"Hinweis: Zeile 38: ab Datum: Die Zinsen sollen vor dem Datum des Anspruchs in Zeile 32 (14.08.2026) beginnen. "
      "Bitte prüfen Sie das Datum."}},
    // Amounts.
    {"AmountWithoutDecimals",
     {{"HauptAnspruchBetrag1", "1785"}},
     {"Fehler: Zeile 32: Betrag EUR (mit Komma): Bitte schreiben Sie den Betrag mit Komma und zwei "
      "Nachkommastellen, z. B. 1250,00 (ohne €-Zeichen)."}},
    {"AmountWithDecimalPoint",
     {{"AuslagenVordruckPorto", "4.50"}},
     {"Fehler: Zeile 42: Betrag EUR (mit Komma): Bitte schreiben Sie den Betrag mit Komma und zwei "
      "Nachkommastellen, z. B. 1250,00 (ohne €-Zeichen)."}},
    {"AmountWithThousandsDots", {{"HauptAnspruchBetrag1", "1.785,00"}}, {}},
    {"AmountZero",
     {{"SonstigeNebenforderungBetrag1", "0,00"}},
     {"Fehler: Zeile 43: Betrag EUR (mit Komma): Der Betrag muss größer als 0,00 sein; ist nichts zu fordern, lassen "
      "Sie das Feld leer."}},
    // Interest.
    // Against a company 9 points are the law; against a person only 5.
    {"RateAboveNinePoints",
     CompanyRespondent({{"ForderungsuebergangLaufendeZinsenZinssatz1", "12,00"}}),
     {"Hinweis: Zeile 38: Zinssatz %: Mehr als 9 Prozentpunkte über dem Basiszinssatz: Das Gesetz gibt 5 "
      "Prozentpunkte (§ 288 Abs. 1 BGB), bei Geschäften ohne Verbraucher 9 Prozentpunkte (§ 288 Abs. 2 BGB). Einen "
      "höheren Satz muss eine Vereinbarung tragen."}},
    {"NinePointsAreLegal", CompanyRespondent({{"ForderungsuebergangLaufendeZinsenZinssatz1", "9,00"}}), {}},
    {"RateAboveFivePointsAgainstAPerson",
     {{"ForderungsuebergangLaufendeZinsenZinssatz1", "9,00"}},
     {"Hinweis: Zeile 38: Zinssatz %: Der Antragsgegner ist eine natürliche Person: Gegenüber Verbrauchern sind 5 "
      "Prozentpunkte über dem Basiszinssatz der gesetzliche Satz (§ 288 Abs. 1 BGB); 9 Prozentpunkte gelten nur, wenn "
      "kein Verbraucher beteiligt ist (§ 288 Abs. 2 BGB). Einen höheren Satz muss eine Vereinbarung tragen."}},
    {"HighFixedRateIsNoBaseRate",
     {{"ForderungsuebergangLaufendeZinsenZinssatz1", "12,00"}, {"ForderungsuebergangLaufendeZinsenUeberBasiszins1", ""}},
     {}},
    {"RateNotANumber",
     {{"ForderungsuebergangLaufendeZinsenZinssatz1", "fünf"}},
     {"Fehler: Zeile 38: Zinssatz %: Bitte geben Sie den Zinssatz als Zahl mit Komma ein, z. B. 5 oder 5,00."}},
    // The form's numbers have no thousands dots: "1.500" is a mistyped 1,5, not 1500 points.
    {"RateWithADot",
     {{"ForderungsuebergangLaufendeZinsenZinssatz1", "1.500"}},
     {"Fehler: Zeile 38: Zinssatz %: Bitte geben Sie den Zinssatz als Zahl mit Komma ein, z. B. 5 oder 5,00."}},
    {"InterestOnAnEmptyClaimLine",
     {{"ForderungsuebergangLaufendeZinsenZeilenNr1", "33"}},
     {"Fehler: Zeile 38: Zeilen-Nr.: Die Zeile 33 enthält keinen Anspruch. Bitte wählen Sie die Zeile des verzinsten "
      "Anspruchs oder tragen Sie ihn in Zeile 33 ein."}},
    {"InterestWithoutClaimLine",
     {{"ForderungsuebergangLaufendeZinsenZeilenNr1", ""}},
     {"Fehler: Zeile 38: Zeilen-Nr.: Bitte wählen Sie die Zeile des Anspruchs, für den diese Zinsen gelten."}},
    {"ThreeInterestLines",
     {{"ForderungsuebergangLaufendeZinsenZeilenNr2", "32"},
      {"ForderungsuebergangLaufendeZinsenZinssatz2", "5,00"},
      {"ForderungsuebergangLaufendeZinsenZeilenNr3", "32"},
      {"ForderungsuebergangLaufendeZinsenZinssatz3", "5,00"}},
     {"Hinweis: Zeile 40: Zeilen-Nr.: Alle drei Zinszeilen sind belegt. Weitere Zinsforderungen passen nicht auf das "
      "Formular; sie gehören auf ein Ergänzungsblatt zum Antrag."}},
    // Catalogue numbers.
    {"Catalogue28WithoutContractType",
     {{"HauptAnspruchKatalogNr1", "28"}},
     {"Fehler: Zeile 35: Nur bei Kat.-Nr. 28: Vertragsart: Zu Katalog-Nr. 28 in Zeile 32 gehört die Vertragsart in "
      "Zeile 35 (rechte Hälfte)."}},
    {"Catalogue28WithContractType",
     {{"HauptAnspruchKatalogNr1", "28"}, {"HauptAnspruchZeile35Vertragsart", "Werkvertrag"}},
     {}},
    {"Catalogue19WithoutPremises",
     {{"HauptAnspruchKatalogNr1", "19"}},
     {"Fehler: Zeile 35: Nur bei Kat.-Nr. 17, 19, 20, 90: PLZ und Ort der Räume: Zu Katalog-Nr. 19 in Zeile 32 "
      "gehören Postleitzahl und Ort der Räume in Zeile 35 (linke Hälfte)."}},
    {"Catalogue17InLine33WithoutPremises",
     {{"HauptAnspruchKatalogNr2", "17"},
      {"HauptAnspruchBezeichnung2", "Rechnung"},
      {"HauptAnspruchDatumVon2", "01.10.26"},
      {"HauptAnspruchBetrag2", "850,00"}},
     {"Fehler: Zeile 35: Nur bei Kat.-Nr. 17, 19, 20, 90: PLZ und Ort der Räume: Zu Katalog-Nr. 17 in Zeile 33 "
      "gehören Postleitzahl und Ort der Räume in Zeile 35 (linke Hälfte)."}},
    {"PremisesWithoutPostcode",
     {{"HauptAnspruchKatalogNr1", "20"}, {"HauptAnspruchZeile35PLZOrt", "Kassel"}},
     {"Fehler: Zeile 35: Nur bei Kat.-Nr. 17, 19, 20, 90: PLZ und Ort der Räume: Bitte tragen Sie Postleitzahl und "
      "Ort der Räume ein, z. B. „34117 Kassel“."}},
    {"Catalogue90WithPremises",
     {{"HauptAnspruchKatalogNr1", "90"}, {"HauptAnspruchZeile35PLZOrt", "34117 Kassel"}},
     {}},
    {"Catalogue36WithoutAccount",
     {{"HauptAnspruchKatalogNr1", "36"}, {"HauptAnspruchNummer1", ""}},
     {"Fehler: Zeile 32: Nr. der Rechnung / des Kontos: Zu Katalog-Nr. 36 gehört die Kontonummer in diese Spalte."}},
    {"Catalogue42WithoutMeter",
     {{"HauptAnspruchKatalogNr1", "42"}, {"HauptAnspruchNummer1", ""}},
     {"Fehler: Zeile 32: Nr. der Rechnung / des Kontos: Zu Katalog-Nr. 42 gehört die Abrechnungs- oder "
      "Zählernummer in diese Spalte."}},
    {"AmountWithoutClaim",
     {{"HauptAnspruchBetrag2", "100,00"}},
     {"Fehler: Zeile 33: Kat.-Nr.: Zu dem Betrag in Zeile 33 fehlt der Anspruch: Bitte wählen Sie eine Katalog-Nr. "
      "und tragen Sie Rechnung, Aufstellung oder Vertrag ein."}},
    {"OtherClaimAmountWithoutDescription",
     {{"SonstigerAnspruchBetrag2", "10,00"}},
     {"Fehler: Zeile 37: Bezeichnung eines weiteren Anspruchs: Zu dem Betrag in Zeile 37 fehlt die Bezeichnung des "
      "Anspruchs."}},
    // A claim line has its date and its amount.
    {"ClaimAmountWithoutDate",
     {{"HauptAnspruchDatumVon1", ""}},
     {"Fehler: Zeile 32: Datum / vom: Zu dem Betrag in Zeile 32 fehlt das Datum: Bitte tragen Sie das Datum der "
      "Rechnung oder den Beginn des Zeitraums ein."}},
    {"ClaimDateWithoutAmount",
     {{"HauptAnspruchBetrag1", ""}},
     {"Fehler: Zeile 32: Betrag EUR (mit Komma): Zu dem Anspruch in Zeile 32 fehlt der Betrag."}},
    {"UntilWithoutFrom",
     {{"HauptAnspruchDatumVon1", ""}, {"HauptAnspruchDatumBis1", "31.08.26"}},
     {"Fehler: Zeile 32: Datum / vom: Zu dem Ende des Zeitraums („bis“) in Zeile 32 fehlt sein Beginn („vom“)."}},
    {"OtherClaimWithoutAmount",
     {{"SonstigerAnspruchZeile1", "Schadensersatz Gartenzaun"}, {"SonstigerAnspruchDatumVom", "03.05.26"}},
     {"Fehler: Zeile 36: Betrag EUR (mit Komma): Zu dem Anspruch in Zeile 36 fehlt der Betrag."}},
    {"OtherClaimComplete",
     {{"SonstigerAnspruchZeile1", "Schadensersatz Gartenzaun"},
      {"SonstigerAnspruchDatumVom", "03.05.26"},
      {"SonstigerAnspruchBetrag1", "250,00"}},
     {}},
    // Limitation: three years after the end of the year the claim arose in; "today" decides.
    {"LimitationEndsThisYear", {{"HauptAnspruchDatumVon1", "14.08.23"}}, {kLimitationThisYear}, QDate(2026, 12, 13)},
    {"LimitationEndsThisYearAlsoOnNewYearsEve",
     {{"HauptAnspruchDatumVon1", "14.08.23"}},
     {kLimitationThisYear},
     QDate(2026, 12, 31)},
    {"LimitationEndedAtNewYear",
     {{"HauptAnspruchDatumVon1", "14.08.23"}},
     {"Hinweis: Zeile 32: Datum / vom: Die Forderung in Zeile 32 (Rechnung vom 14.08.2023) ist nach der Regel bereits "
      "seit dem 31.12.2026 verjährt. Der Antragsgegner kann deshalb widersprechen; prüfen Sie, ob die Verjährung "
      "gehemmt oder neu begonnen hat (z. B. durch eine Zahlung oder ein Anerkenntnis)."},
     QDate(2027, 1, 1)},
    {"LimitationEndedYearsAgo",
     {{"HauptAnspruchDatumVon1", "14.08.22"}},
     {"Hinweis: Zeile 32: Datum / vom: Die Forderung in Zeile 32 (Rechnung vom 14.08.2022) ist nach der Regel bereits "
      "seit dem 31.12.2025 verjährt. Der Antragsgegner kann deshalb widersprechen; prüfen Sie, ob die Verjährung "
      "gehemmt oder neu begonnen hat (z. B. durch eine Zahlung oder ein Anerkenntnis)."},
     QDate(2026, 12, 13)},
    {"LimitationYearsToGo", {{"HauptAnspruchDatumVon1", "14.08.24"}}, {}, QDate(2026, 12, 13)},
    {"LimitationOfAPeriodGoesByItsOldestPart",
     {{"HauptAnspruchDatumVon1", "01.03.23"}, {"HauptAnspruchDatumBis1", "31.05.24"}},
     {"Hinweis: Zeile 32: Datum / vom: Die Forderung in Zeile 32 (Rechnung vom 01.03.2023 bis 31.05.2024) verjährt, "
      "soweit sie 2023 entstanden ist, in der Regel mit Ablauf des 31.12.2026. Der Antrag hemmt die Verjährung nur, "
      "wenn er vorher beim Mahngericht eingeht."},
     QDate(2026, 12, 13)},
    {"LimitationOfAnOtherClaim",
     {{"SonstigerAnspruchZeile1", "Schadensersatz Gartenzaun"},
      {"SonstigerAnspruchDatumVom", "03.05.22"},
      {"SonstigerAnspruchDatumBis", "Rest"},
      {"SonstigerAnspruchBetrag1", "250,00"}},
     {"Hinweis: Zeile 36: vom: Die Forderung in Zeile 36 (Schadensersatz Gartenzaun vom 03.05.2022) ist nach der Regel "
      "bereits seit dem 31.12.2025 verjährt. Der Antragsgegner kann deshalb widersprechen; prüfen Sie, ob die "
      "Verjährung gehemmt oder neu begonnen hat (z. B. durch eine Zahlung oder ein Anerkenntnis)."},
     QDate(2026, 12, 13)},
    // Every named party has an address the court can serve to.
    {"RespondentWithoutStreet",
     {{"AntragsGegnerStrasseHNrSp1", ""}},
     {"Fehler: Zeile 20: Straße und Hausnummer: Zum Antragsgegner in Spalte 1 fehlen Straße und Hausnummer."}},
    {"RespondentWithoutTown",
     {{"AntragsGegnerOrtSp1", ""}},
     {"Fehler: Zeile 21: Ort: Zum Antragsgegner in Spalte 1 fehlt der Ort."}},
    {"ApplicantWithoutPostcode",
     {{"AntragstellerPLZSp1", ""}},
     {"Fehler: Zeile 6: PLZ: Zum Antragsteller in Spalte 1 fehlt die Postleitzahl."}},
    {"ApplicantInColumn2WithoutAddress",
     {{"AntragstellerVornameSp2", "Maria"}, {"AntragstellerNachnameSp2", "Schreiner"}},
     {"Fehler: Zeile 5: Straße und Hausnummer: Zum Antragsteller in Spalte 2 fehlen Straße und Hausnummer.",
      "Fehler: Zeile 6: PLZ: Zum Antragsteller in Spalte 2 fehlt die Postleitzahl.",
      "Fehler: Zeile 6: Ort: Zum Antragsteller in Spalte 2 fehlt der Ort."}},
    {"LegalRepresentativeWithoutTown",
     CompanyRespondent({{"AntragsGegnerGesetzlicherVertreter1Ort", ""}}),
     {"Fehler: Zeile 31: Ort: Zum 1. gesetzlichen Vertreter des Antragsgegners fehlt der Ort."}},
    {"RepresentativeWithoutStreet",
     Representative({{"ProzessbevollmaechtigterStrasseHNr", ""}}),
     {"Fehler: Zeile 47: Straße und Hausnummer: Zum Prozessbevollmächtigten fehlen Straße und Hausnummer."}},
    {"StreetWithoutNumber",
     {{"AntragsGegnerStrasseHNrSp1", "Am Markt"}},
     {"Hinweis: Zeile 20: Straße und Hausnummer: Hier fehlt die Hausnummer. Hat das Haus keine, können Sie diesen "
      "Hinweis übergehen."}},
    {"PostBoxInsteadOfStreet",
     {{"AntragstellerStrasseHNrSp1", "Postfach 10 20 30"}},
     {"Fehler: Zeile 5: Straße und Hausnummer: Ein Postfach ist keine Anschrift, unter der das Gericht zustellen kann. "
      "Bitte tragen Sie Straße und Hausnummer ein."}},
    {"ForeignPostcodeWithoutMark",
     {{"AntragsGegnerPLZSp1", "1012 AB"}, {"AntragsGegnerOrtSp1", "Amsterdam"}},
     {"Fehler: Zeile 21: PLZ: Das Feld nimmt höchstens 5 Zeichen auf, eingetragen sind 7. Bitte kürzen Sie den "
      "Eintrag.",
      "Fehler: Zeile 21: PLZ: Eine deutsche Postleitzahl hat fünf Ziffern. Liegt die Anschrift im Ausland, tragen "
      "Sie das Länderkennzeichen unter „Ausl.-Kz.“ ein."}},
    // The applicant's representative: kind and name go together.
    {"RepresentativeComplete", Representative({}), {}},
    {"RepresentativeKindWithoutName",
     {{"ProzessbevollmaechtigterTyp", "4"}},
     {"Fehler: Zeile 46: Name, Vorname bzw. Bezeichnung: Zur Art „4 = Herr, Frau“ fehlt der Name des "
      "Bevollmächtigten."}},
    {"RepresentativeNameWithoutKind",
     Representative({{"ProzessbevollmaechtigterTyp", ""}}),
     {"Fehler: Zeile 46: Art: Bitte wählen Sie die Art des Bevollmächtigten, z. B. „4 = Herr, Frau“."}},
    // Companies act through their legal representatives.
    {"CompanyRespondentWithRepresentative", CompanyRespondent({}), {}},
    {"CompanyRespondentWithoutRepresentative",
     CompanyRespondent({{"AntragsGegnerGesetzlicherVertreter1RefNr", "1"}}),
     {"Hinweis: Zeile 24: Firma, Bezeichnung (1. Zeile): Eine Firma oder juristische Person handelt durch ihren "
      "gesetzlichen Vertreter (z. B. Geschäftsführer, Vorstand, bei einer Einzelfirma der Inhaber). Bitte tragen Sie "
      "ihn in den Zeilen 27 bis 31 ein und wählen Sie dort unter „Spalte“ die Spalte 3."}},
    {"CompanyApplicantWithoutRepresentative",
     {{"AntragstellerFirmaBezeichnung1Sp3", "Schreiner Malerbetrieb GmbH"},
      {"AntragstellerStrasseHNrSp3", "Lindenstraße 12"},
      {"AntragstellerPLZSp3", "34117"},
      {"AntragstellerOrtSp3", "Kassel"}},
     {"Hinweis: Zeile 9: Firma, Bezeichnung (1. Zeile): Eine Firma oder juristische Person handelt durch ihren "
      "gesetzlichen Vertreter (z. B. Geschäftsführer, Vorstand, bei einer Einzelfirma der Inhaber). Bitte tragen Sie "
      "ihn in den Zeilen 12 bis 16 ein und wählen Sie dort unter „Spalte“ die Spalte 3."}},
    {"LegalRepresentativeWithoutColumn",
     CompanyRespondent({{"AntragsGegnerGesetzlicherVertreter2Vorname", "Clara"},
                        {"AntragsGegnerGesetzlicherVertreter2Nachname", "Beispiel"},
                        {"AntragsGegnerGesetzlicherVertreter2StrasseHNr", "Industriestraße 5"},
                        {"AntragsGegnerGesetzlicherVertreter2PLZ", "34123"},
                        {"AntragsGegnerGesetzlicherVertreter2Ort", "Kassel"}}),
     {"Fehler: Zeile 27: Spalte: Bitte wählen Sie, wen dieser gesetzliche Vertreter vertritt: Spalte 1, 2 oder 3."}},
    // Lines 52 and 53: exactly one; and the place and date of the signature.
    {"ConsiderationIndependent", {{"GegenleistungNichtAbhaengt", "X"}, {"GegenleistungAbhaengt", ""}}, {}},
    {"ConsiderationNeither",
     {{"GegenleistungAbhaengt", ""}},
     {"Fehler: Zeile 52: Der Anspruch hängt nicht von einer Gegenleistung ab: Bitte kreuzen Sie eines der beiden "
      "Kästchen an: Zeile 52, wenn der Anspruch nicht von einer Gegenleistung abhängt, oder Zeile 53, wenn er von "
      "einer abhängt und sie erbracht ist."}},
    {"ConsiderationBoth",
     {{"GegenleistungNichtAbhaengt", "X"}},
     {"Fehler: Zeile 52: Der Anspruch hängt nicht von einer Gegenleistung ab: Zeile 52 und Zeile 53 schließen "
      "einander aus: Bitte kreuzen Sie nur eines der beiden Kästchen an."}},
    {"NoPlaceAndDate",
     {{"GegenleistungUnterschrift", ""}},
     {"Fehler: Ort, Datum: Bitte tragen Sie Ort und Datum ein, z. B. „Kassel, 01.12.2026“."}},
    // Bank details.
    {"GermanIbanValid", Bank({}), {}},
    {"IbanCheckDigitsWrong",
     Bank({{"ProzessbevollmaechtigterIBAN", "DE88"}}),
     {"Fehler: Zeile 49: IBAN: Die Prüfziffern der IBAN passen nicht zu den übrigen Stellen. Bitte vergleichen Sie "
      "die IBAN Stelle für Stelle mit Ihren Bankunterlagen."}},
    {"IbanHeadMalformed",
     Bank({{"ProzessbevollmaechtigterIBAN", "8937"}}),
     {"Fehler: Zeile 49: IBAN: Hier stehen die ersten vier Stellen der IBAN: das Länderkennzeichen und die zwei "
      "Prüfziffern, z. B. DE89."}},
    {"GermanAccountNumberShort",
     Bank({{"ProzessbevollmaechtigterKontoNr", "532013000"}}),
     {"Fehler: Zeile 49: Kontonummer (IBAN 13-22): Bei einer deutschen IBAN stehen hier ihre Stellen 13 bis 22: die "
      "zehnstellige Kontonummer, vorn mit Nullen aufgefüllt."}},
    {"GermanBankCodeWithLetter",
     Bank({{"ProzessbevollmaechtigterBLZ", "3704004O"}}),
     {"Fehler: Zeile 49: Bankleitzahl (IBAN 5-12): Bei einer deutschen IBAN stehen hier ihre Stellen 5 bis 12: die "
      "achtstellige Bankleitzahl."}},
    {"GermanIbanContinued",
     Bank({{"ProzessbevollmaechtigterKontoNrExt", "12"}}),
     {"Fehler: Zeile 49: IBAN-Fortsetzung (nur Ausland): Eine deutsche IBAN hat 22 Stellen; die IBAN-Fortsetzung "
      "bleibt leer."}},
    {"AustrianIbanValid",
     {{"ProzessbevollmaechtigterIBAN", "AT61"},
      {"ProzessbevollmaechtigterBLZ", "19043002"},
      {"ProzessbevollmaechtigterKontoNr", "34573201"}},
     {}},
    {"AustrianIbanTooShort",
     {{"ProzessbevollmaechtigterIBAN", "AT61"},
      {"ProzessbevollmaechtigterBLZ", "19043002"},
      {"ProzessbevollmaechtigterKontoNr", "3457320"}},
     {"Fehler: Zeile 49: IBAN: Eine IBAN aus AT hat 20 Stellen, eingetragen sind 19."}},
    {"BicOfSevenCharacters",
     Bank({{"ProzessbevollmaechtigterBIC", "COBADEF"}}),
     {"Fehler: Zeile 49: BIC: Eine BIC hat 8 oder 11 Zeichen: 4 Buchstaben für die Bank, 2 für das Land, 2 "
      "Buchstaben oder Ziffern für den Ort und wahlweise 3 für die Filiale."}},
    {"BicOfEightCharacters", Bank({{"ProzessbevollmaechtigterBIC", "COBADEFF"}}), {}},
    // Greyed-out second column.
    {"SecondColumnWithoutFirst",
     CompanyApplicant({{"AntragstellerOrtSp2", "Kassel"}, {"AntragstellerKzSp2", "F"}}),
     {"Hinweis: Zeile 6: Ort: Spalte 2 ist gesperrt, solange in Spalte 1 kein Nachname steht; ihre Angaben werden "
      "trotzdem gedruckt. Tragen Sie die Person in Spalte 1 ein oder leeren Sie Spalte 2."}},
    // Applicants abroad.
    {"ApplicantAbroadWithHomeCourt", {{"AntragstellerPLZSp1", "1010"}, {"AntragstellerKzSp1", "A"}}, {kCourtAbroad}},
    {"ApplicantAbroadWithWedding",
     {{"AntragstellerPLZSp1", "1010"}, {"AntragstellerKzSp1", "A"}, {"AmtsgerichtPLZOrt", "13357 Berlin"}},
     {}},
    {"OneApplicantAtHome",
     {{"AntragstellerKzSp1", "A"},
      {"AntragstellerPLZSp1", "1010"},
      {"AntragstellerNachnameSp2", "Schreiner"},
      {"AntragstellerStrasseHNrSp2", "Lindenstraße 12"},
      {"AntragstellerPLZSp2", "34117"},
      {"AntragstellerOrtSp2", "Kassel"}},
     {}},
    // Several findings come in the form's order, whatever the order of the rules.
    {"FormOrder",
     {{"AmtsgerichtPLZOrt", ""}, {"HauptAnspruchBetrag1", "1785"}, {"DatumAntrag", "12.12.2026"}},
     {"Fehler: Zeile 1: Datum des Antrags: Das Datum 12.12.2026 liegt in der Zukunft.",
      "Fehler: Zeile 32: Betrag EUR (mit Komma): Bitte schreiben Sie den Betrag mit Komma und zwei "
      "Nachkommastellen, z. B. 1250,00 (ohne €-Zeichen).",
      "Fehler: PLZ und Ort des zentralen Mahngerichts: Bitte tragen Sie das Amtsgericht ein."}},
};

// Value-parameterized over TCase. Inside this namespace the class name hides the free function of
// the same name, which is why the rule list is called as ::ReviewRules() below.
class ReviewRules : public ::testing::TestWithParam<TCase> {};

// Both sides are joined with newlines and compared as std::string, so gtest prints a mismatch as
// readable text, one finding per line, instead of as two QStringLists it cannot print.
TEST_P(ReviewRules, FindingLines) {
  const TCase& c = GetParam();
  QStringList expected;
  // Read as UTF-8 because the expected lines hold „“, umlauts and §; compared with the QString
  // lines FindingLine returns.
  for (const char* line : c.Expected) expected << QString::fromUtf8(line);
  EXPECT_EQ(Review(CaseLists(c), c.Today).join(QLatin1Char('\n')).toStdString(),
            expected.join(QLatin1Char('\n')).toStdString());
}

// The prefix "Table" and the lambda give each instance its row's name, e.g.
// Table/ReviewRules.FindingLines/NoCourt, so a single row can be run or filtered by name.
INSTANTIATE_TEST_SUITE_P(Table, ReviewRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TCase>& i) { return std::string(i.param.Name); });

// --- The help pages' list of what "Prüfen" checks ----------------------------------------------------

QStringList RuleNames(const std::set<TReviewRule>& rules) {
  // Walks the rule list in its own order and keeps the rules in the set, so two sets compare as
  // lists in the list's order, and a mismatch prints rule names rather than enum values.
  QStringList names;
  for (const TReviewRuleName& r : ::ReviewRules())
    if (rules.count(r.Rule)) names << QLatin1String(r.Name);
  return names;
}

// The rules whose findings the table's rows show, all of them or those on one step.
std::set<TReviewRule> RulesTheTableShows(int step = -1) {
  // Reruns every row of the table and collects the rule of each finding; step -1 takes findings on
  // any step. Rows that expect nothing add nothing, so a rule counts only if some row actually
  // triggers it.
  std::set<TReviewRule> rules;
  for (const TCase& c : kCases)
    for (const TFinding& f : ReviewApplication(CaseLists(c), Shipped().Places, c.Today))
      if (step < 0 || f.Step == step) rules.insert(f.Rule);
  return rules;
}

// The rules a help page's list names: its items <li id="pruefen-NAME">, in their order.
QStringList RulesThePageNames(const char* page) {
  // The help pages lie in the help folder of the same runtime folder the definition comes from.
  QFile file(SourceRuntimeFolder() + QStringLiteral("help/") + QLatin1String(page));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << page;
  // Latin-1 is enough here: the pattern matches ASCII only, so how the rest of the page is encoded
  // does not change what is found.
  const QString html = QString::fromLatin1(file.readAll());
  // Static, so the pattern is compiled once for all pages. An id with characters other than
  // lower-case letters, digits and hyphens is not matched and so is missing from the list, which
  // then fails the comparison.
  static const QRegularExpression item(QStringLiteral("<li id=\"pruefen-([a-z0-9-]+)\">"));
  QStringList names;
  // Matches are taken in the order they stand on the page, so the page's order is part of what the
  // tests compare.
  for (auto it = item.globalMatch(html); it.hasNext();) names << it.next().captured(1);
  return names;
}

// Every rule in the rule list needs a table row that triggers it; comparing name lists shows a
// rule without a row by its name in the failure.
TEST(ReviewRuleList, EveryRuleHasARowOfTheTableThatShowsIt) {
  std::set<TReviewRule> all;
  // All rules, taken from the rule list itself rather than from the table.
  for (const TReviewRuleName& r : ::ReviewRules()) all.insert(r.Rule);
  EXPECT_EQ(RuleNames(RulesTheTableShows()), RuleNames(all));
}

// The general help page must name every rule of the list, no more and no fewer, and in the list's
// order, since the two lists are compared as lists.
TEST(ReviewRuleList, TheGeneralHelpNamesExactlyTheRules) {
  QStringList all;
  for (const TReviewRuleName& r : ::ReviewRules()) all << QLatin1String(r.Name);
  EXPECT_EQ(RulesThePageNames("General.html"), all);
}

// Only rules that a table row triggers on this step count, so a rule that newly finds something on
// this step needs both a table row and an item on the page, in the rule list's order.
TEST(ReviewRuleList, TheClaimStepHelpNamesExactlyTheRulesThatFindSomethingThere) {
  // Step 3 is the third in the field lists; its help lists what the review may say about its boxes.
  EXPECT_EQ(RulesThePageNames("Step3.html"), RuleNames(RulesTheTableShows(2)));
}

TEST(ReviewFinding, KindStepFieldAndCaptionForTheWindow) {
  TFieldLists lists = SampleLists();
  FieldByName(lists, QStringLiteral("HauptAnspruchBetrag1"))->SetValue(QStringLiteral("0,00"));
  // "10" has no comma yet is accepted as a number, like the "5" the rate finding gives as an
  // example; it is above 5 points, so it gives the hint of row RateAboveFivePointsAgainstAPerson.
  FieldByName(lists, QStringLiteral("ForderungsuebergangLaufendeZinsenZinssatz1"))->SetValue(QStringLiteral("10"));
  const std::vector<TFinding> f = ReviewApplication(lists, Shipped().Places, kToday);
  // ASSERT stops the test here if the count differs, so the indexing of f[0] and f[1] below stays
  // in range.
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Kind, TFindingKind::Error);
  // Steps count from zero: 2 is the third step, the claims, as in the help test above; the
  // interest rate's step is 3.
  EXPECT_EQ(f[0].Step, 2);
  EXPECT_EQ(f[0].Line, 32);
  EXPECT_EQ(f[0].FieldName, QStringLiteral("HauptAnspruchBetrag1"));
  EXPECT_EQ(f[0].Caption, QStringLiteral("Betrag EUR (mit Komma)"));
  // The error comes first and the hint second, in the form's order.
  EXPECT_EQ(f[1].Kind, TFindingKind::Hint);
  EXPECT_EQ(f[1].Step, 3);
  // HasErrors is true as soon as one finding is an error; the hint alone, passed as a one-element
  // vector, is not.
  EXPECT_TRUE(HasErrors(f));
  EXPECT_FALSE(HasErrors({f[1]}));
}

// The sample's application date is 01.12.2026; reviewed on 30.11.2026 that date lies in the
// future.
TEST(ReviewFinding, TodayDecidesTheFuture) {
  TFieldLists lists = SampleLists();
  // The sample's application date is 01.12.2026: a day earlier it lies in the future.
  const std::vector<TFinding> f = ReviewApplication(lists, Shipped().Places, QDate(2026, 11, 30));
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(FindingLine(f[0]), QStringLiteral("Fehler: Zeile 1: Datum des Antrags: Das Datum 01.12.2026 liegt in der Zukunft."));
}

// Builds the field lists from the definition alone, without the sample, so every field the
// definition declares is checked, filled or not.
TEST(ReviewFinding, EveryLineOfTheShippedDefinitionIsKnown) {
  // Lines and captions come from the definition; a box without a caption would show its name.
  TFieldLists lists;
  BuildFieldLists(*Shipped().Definition, lists);
  for (const TFormFieldList& l : lists)
    for (int i = 0; i < l.Count(); ++i) {
      // A step below zero is what the test takes as a name the places do not know.
      const TFormPlaces::TPlace p = Shipped().Places.Place(l.Fields(i)->Name());
      EXPECT_GE(p.Step, 0) << l.Fields(i)->Name().toStdString();
    }
}

// Used for the BIC cases as well; there Iban holds the BIC text.
struct TIbanCase {
  const char* Iban;
  bool Valid;
};

// Valid IBANs from several countries; one with wrong check digits, one with a changed last digit,
// which the check digits must catch too; one with a hyphen, which makes it invalid; and the empty
// text, which is invalid.
TEST(ReviewSingleRules, IbanCheckDigits) {
  const TIbanCase cases[] = {
      {"DE89370400440532013000", true},  {"DE88370400440532013000", false}, {"GB82WEST12345698765432", true},
      {"AT611904300234573201", true},    {"FR1420041010050500013M02606", true}, {"NL91ABNA0417164300", true},
      {"DE89370400440532013001", false}, {"DE89-370400440532013000", false}, {"", false},
  };
  for (const TIbanCase& c : cases) EXPECT_EQ(IbanCheckDigitsValid(QString::fromLatin1(c.Iban)), c.Valid) << c.Iban;
  // 22 places for a German IBAN, as the bank details above add up to; 0 for a country code the
  // function does not know.
  EXPECT_EQ(IbanLengthForCountry(QStringLiteral("DE")), 22);
  EXPECT_EQ(IbanLengthForCountry(QStringLiteral("XX")), 0);
}

// 8 or 11 characters; "COBADEFF1" fails by its length of 9, "1OBADEFF" by a digit in the bank's
// letters, "COBA1EFF" by a digit in the country, and "cobadeff" because lower case is not
// accepted.
TEST(ReviewSingleRules, BicForm) {
  const TIbanCase cases[] = {{"COBADEFFXXX", true}, {"COBADEFF", true},  {"COBADEF", false},   {"COBADEFF1", false},
                             {"1OBADEFF", false},   {"COBA1EFF", false}, {"DEUTDEDB123", true}, {"cobadeff", false}};
  for (const TIbanCase& c : cases) EXPECT_EQ(BicWellFormed(QString::fromLatin1(c.Iban)), c.Valid) << c.Iban;
}

// An amount has a comma and exactly two decimals; thousands dots are allowed only in groups of
// three, so "17.85,00" fails. Cents come back as an integer: "12.345.678,90" gives 1234567890. A
// minus sign or a leading space is rejected.
TEST(ReviewSingleRules, GermanAmounts) {
  struct TAmount {
    const char* Text;
    bool Valid;
    qint64 Cents;
  };
  const TAmount cases[] = {{"1785,00", true, 178500}, {"1.785,00", true, 178500}, {"0,01", true, 1},
                           {"12.345.678,90", true, 1234567890}, {"1785", false, 0},  {"1785,0", false, 0},
                           {"1,785.00", false, 0},  {"17.85,00", false, 0}, {"-5,00", false, 0}, {" 5,00", false, 0}};
  for (const TAmount& c : cases) {
    // Preset to -1 so that a valid parse that left it unset would show; after a failed parse the
    // value is not checked.
    qint64 cents = -1;
    EXPECT_EQ(ParseGermanAmount(QString::fromLatin1(c.Text), &cents), c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_EQ(cents, c.Cents) << c.Text;
    }
  }
}

}  // namespace

/*
 * Checks a filled-in application against the paper form's rules and returns findings: errors or
 * hints, each tied to a field, its step, its form line and its caption. ReviewApplication builds a
 * TReview over the step field lists, a TFormPlaces map taken from the wizard definition, and
 * today's date. Run calls the checks in a fixed order; each check's findings are tagged with the
 * rule held in rule_. The findings are then sorted by step, line and definition order. The static
 * tables name the boxes of claim lines, amounts, postcodes, parties and company columns that
 * several checks walk. The free functions parse amounts, test IBAN and BIC, and name rules and
 * findings.
 */
#include "rules/uFormReview.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

#include "definition/WizardSteps.h"
#include "rules/uValueRules.h"
#include "rules/uCodeLists.h"
#include "rules/uFieldFit.h"
#include "storage/uGermanLocale.h"

namespace {

// Widens a Latin-1 field name to a QString, which lets the tables below stay plain char literals.
QString L(const char* latin1) { return QString::fromLatin1(latin1); }
// Wraps the text in the German low and high quotation marks used in the messages.
QString Quote(const QString& text) { return QStringLiteral("\u201E") + text + QStringLiteral("\u201C"); }

// The paper form's claim lines and the boxes that make them up.
struct TClaimLine {
  // Printed in messages, and matched as text by ClaimLine when an interest line names its claim.
  int Number;              // the form's line: 32, 33, 34, 36, 37
  const char* Catalogue;   // null for the other claims of lines 36 and 37
  const char* Description;
  const char* Detail;      // the number column of lines 32 to 34
  // Dates, ClaimLines and Limitation skip date handling for a line whose From is null.
  const char* From;        // null: the line has no date
  // Null exactly where From is null, so the code that reads Until behind a From never meets a null
  // here.
  const char* Until;
  const char* Amount;
};

const TClaimLine kClaimLines[] = {
    {32, "HauptAnspruchKatalogNr1", "HauptAnspruchBezeichnung1", "HauptAnspruchNummer1", "HauptAnspruchDatumVon1",
     "HauptAnspruchDatumBis1", "HauptAnspruchBetrag1"},
    {33, "HauptAnspruchKatalogNr2", "HauptAnspruchBezeichnung2", "HauptAnspruchNummer2", "HauptAnspruchDatumVon2",
     "HauptAnspruchDatumBis2", "HauptAnspruchBetrag2"},
    {34, "HauptAnspruchKatalogNr3", "HauptAnspruchBezeichnung3", "HauptAnspruchNummer3", "HauptAnspruchDatumVon3",
     "HauptAnspruchDatumBis3", "HauptAnspruchBetrag3"},
    {36, nullptr, "SonstigerAnspruchZeile1", nullptr, "SonstigerAnspruchDatumVom", "SonstigerAnspruchDatumBis",
     "SonstigerAnspruchBetrag1"},
    {37, nullptr, "SonstigerAnspruchZeile2", nullptr, nullptr, nullptr, "SonstigerAnspruchBetrag2"},
};

// The boxes Amounts checks for the German amount form. The interest lines' amounts are checked
// here, not in Interest.
const char* const kAmountFields[] = {
    "HauptAnspruchBetrag1", "HauptAnspruchBetrag2", "HauptAnspruchBetrag3", "SonstigerAnspruchBetrag1",
    "SonstigerAnspruchBetrag2", "ForderungsuebergangLaufendeZinsenBetrag1", "ForderungsuebergangLaufendeZinsenBetrag2",
    "ForderungsuebergangLaufendeZinsenBetrag3", "AusgerechneteZinsenBetrag", "AuslagenVordruckPorto",
    "SonstigeNebenforderungBetrag1", "SonstigeNebenforderungBetrag2",
};

// Postcode boxes, each with the foreign country mark beside it (null where the form has none).
struct TPostcode {
  const char* Postcode;
  const char* CountryMark;
};
// A postcode is checked for five digits only when it has no country mark, or when its mark is
// empty, D or DE.
const TPostcode kPostcodes[] = {
    {"AntragstellerPLZSp1", "AntragstellerKzSp1"},
    {"AntragstellerPLZSp2", "AntragstellerKzSp2"},
    {"AntragstellerPLZSp3", "AntragstellerKzSp3"},
    {"AntragstellerVertreter1PLZ", nullptr},
    {"AntragstellerVertreter2PLZ", nullptr},
    {"AntragsGegnerPLZSp1", "AntragsGegnerKzSp1"},
    {"AntragsGegnerPLZSp2", "AntragsGegnerKzSp2"},
    {"AntragsGegnerPLZSp3", "AntragsGegnerKzSp3"},
    {"AntragsGegnerGesetzlicherVertreter1PLZ", nullptr},
    {"AntragsGegnerGesetzlicherVertreter2PLZ", nullptr},
    {"StreitigesVerfahrenPLZ", nullptr},
    {"ProzessbevollmaechtigterPLZ", nullptr},
};

// Everyone the form names with an address: the court needs it to serve the order.
struct TParty {
  // Put after "Zum" in the messages, so it must read correctly right after that word. It is read
  // with fromUtf8 because of the umlaut.
  const char* Who;  // after "Zum", UTF-8
  // A filled value in either name makes the party named, and then its address is required. A null
  // second name is skipped.
  const char* Names[2];
  const char* Street;
  const char* Postcode;
  const char* Town;
};
// The applicant columns, their two legal representatives, the respondent columns with theirs, and
// the applicant's authorised representative, who has a single name box.
const TParty kParties[] = {
    {"Antragsteller in Spalte 1", {"AntragstellerVornameSp1", "AntragstellerNachnameSp1"}, "AntragstellerStrasseHNrSp1",
     "AntragstellerPLZSp1", "AntragstellerOrtSp1"},
    {"Antragsteller in Spalte 2", {"AntragstellerVornameSp2", "AntragstellerNachnameSp2"}, "AntragstellerStrasseHNrSp2",
     "AntragstellerPLZSp2", "AntragstellerOrtSp2"},
    {"Antragsteller in Spalte 3", {"AntragstellerFirmaBezeichnung1Sp3", "AntragstellerFirmaBezeichnung2Sp3"},
     "AntragstellerStrasseHNrSp3", "AntragstellerPLZSp3", "AntragstellerOrtSp3"},
    {"1. gesetzlichen Vertreter des Antragstellers", {"AntragstellerVertreter1Vorname", "AntragstellerVertreter1Nachname"},
     "AntragstellerVertreter1StrasseHNr", "AntragstellerVertreter1PLZ", "AntragstellerVertreter1Ort"},
    {"2. gesetzlichen Vertreter des Antragstellers", {"AntragstellerVertreter2Vorname", "AntragstellerVertreter2Nachname"},
     "AntragstellerVertreter2StrasseHNr", "AntragstellerVertreter2PLZ", "AntragstellerVertreter2Ort"},
    {"Antragsgegner in Spalte 1", {"AntragsGegnerVornameSp1", "AntragsGegnerNachnameSp1"}, "AntragsGegnerStrasseHNrSp1",
     "AntragsGegnerPLZSp1", "AntragsGegnerOrtSp1"},
    {"Antragsgegner in Spalte 2", {"AntragsGegnerVornameSp2", "AntragsGegnerNachnameSp2"}, "AntragsGegnerStrasseHNrSp2",
     "AntragsGegnerPLZSp2", "AntragsGegnerOrtSp2"},
    {"Antragsgegner in Spalte 3", {"AntragsGegnerFirmaBezeichnung1Sp3", "AntragsGegnerFirmaBezeichnung2Sp3"},
     "AntragsGegnerStrasseHNrSp3", "AntragsGegnerPLZSp3", "AntragsGegnerOrtSp3"},
    {"1. gesetzlichen Vertreter des Antragsgegners",
     {"AntragsGegnerGesetzlicherVertreter1Vorname", "AntragsGegnerGesetzlicherVertreter1Nachname"},
     "AntragsGegnerGesetzlicherVertreter1StrasseHNr", "AntragsGegnerGesetzlicherVertreter1PLZ",
     "AntragsGegnerGesetzlicherVertreter1Ort"},
    {"2. gesetzlichen Vertreter des Antragsgegners",
     {"AntragsGegnerGesetzlicherVertreter2Vorname", "AntragsGegnerGesetzlicherVertreter2Nachname"},
     "AntragsGegnerGesetzlicherVertreter2StrasseHNr", "AntragsGegnerGesetzlicherVertreter2PLZ",
     "AntragsGegnerGesetzlicherVertreter2Ort"},
    {"Prozessbevollmächtigten", {"ProzessbevollmaechtigterName", nullptr}, "ProzessbevollmaechtigterStrasseHNr",
     "ProzessbevollmaechtigterPLZ", "ProzessbevollmaechtigterOrt"},
};

// Column 3 of applicants and respondents and the lines of its legal representatives.
struct TRepresentativeLines {
  const char* RefNr;
  const char* FirstName;
  const char* Surname;
};
struct TCompanyColumn {
  const char* Names[2];
  // Inserted as it stands into the hint telling the user where to enter the representative.
  const char* Lines;  // the form lines of the representatives, for the message
  TRepresentativeLines Representatives[2];
};
// A column 3 counts as represented only if one of its two representative lines has a name and has
// 3 chosen in RefNr.
const TCompanyColumn kCompanyColumns[] = {
    {{"AntragstellerFirmaBezeichnung1Sp3", "AntragstellerFirmaBezeichnung2Sp3"},
     "12 bis 16",
     {{"AntragstellerVertreter1RefNr", "AntragstellerVertreter1Vorname", "AntragstellerVertreter1Nachname"},
      {"AntragstellerVertreter2RefNr", "AntragstellerVertreter2Vorname", "AntragstellerVertreter2Nachname"}}},
    {{"AntragsGegnerFirmaBezeichnung1Sp3", "AntragsGegnerFirmaBezeichnung2Sp3"},
     "27 bis 31",
     {{"AntragsGegnerGesetzlicherVertreter1RefNr", "AntragsGegnerGesetzlicherVertreter1Vorname",
       "AntragsGegnerGesetzlicherVertreter1Nachname"},
      {"AntragsGegnerGesetzlicherVertreter2RefNr", "AntragsGegnerGesetzlicherVertreter2Vorname",
       "AntragsGegnerGesetzlicherVertreter2Nachname"}}},
};

// Day, month and four-digit year, as printed in the limitation hints.
QString DateText(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

// Holds references to the field lists and places, so it must not outlive them. Each object is
// meant for one Run, which fills findings_ and returns it by value.
class TReview {
 public:
  TReview(const TFieldLists& lists, const TFormPlaces& places, const QDate& today)
      : lists_(lists), places_(places), today_(today) {}

  // The order of the Apply calls decides which rule a finding records. Because Add drops a repeat
  // of the same field and message, it also decides which rule keeps such a finding. The stable
  // sort then orders by step, line and definition order, keeping call order among ties.
  std::vector<TFinding> Run() {
    Apply(TReviewRule::Completeness, &TReview::Completeness);
    Apply(TReviewRule::Width, &TReview::Widths);
    Apply(TReviewRule::Code, &TReview::Codes);
    Apply(TReviewRule::Address, &TReview::Addresses);
    // Addresses and Postcodes both report under the Address rule.
    Apply(TReviewRule::Address, &TReview::Postcodes);
    Apply(TReviewRule::Date, &TReview::Dates);
    Apply(TReviewRule::Amount, &TReview::Amounts);
    Apply(TReviewRule::ClaimLine, &TReview::ClaimLines);
    Apply(TReviewRule::Limitation, &TReview::Limitation);
    Apply(TReviewRule::Interest, &TReview::Interest);
    Apply(TReviewRule::Catalogue, &TReview::Catalogue);
    Apply(TReviewRule::Representative, &TReview::Representative);
    Apply(TReviewRule::Bank, &TReview::Bank);
    Apply(TReviewRule::LegalRepresentative, &TReview::LegalRepresentatives);
    Apply(TReviewRule::SecondColumn, &TReview::SecondColumns);
    Apply(TReviewRule::Consideration, &TReview::Consideration);
    Apply(TReviewRule::PlaceAndDate, &TReview::PlaceAndDate);
    Apply(TReviewRule::CourtAbroad, &TReview::ForeignApplicant);
    std::stable_sort(findings_.begin(), findings_.end(), [&](const TFinding& a, const TFinding& b) {
      return SortKey(a) < SortKey(b);
    });
    return findings_;
  }

 private:
  // The value of a field by name, whatever its step. Filled trims blanks, so a box of blanks
  // counts as empty here, unlike the untrimmed tests in Completeness and SecondColumns.
  QString V(const char* name) const { return ValueByName(lists_, L(name)); }
  QString V(const QString& name) const { return ValueByName(lists_, name); }
  bool Filled(const char* name) const { return !TrimBlanks(V(name)).isEmpty(); }
  bool Has(const char* name) const { return FieldByName(lists_, L(name)) != nullptr; }

  // Sets rule_ before the check runs, so every Add inside the check records that rule. CheckDate
  // changes rule_ briefly and restores it.
  void Apply(TReviewRule rule, void (TReview::*check)()) {
    rule_ = rule;
    (this->*check)();
  }

  void Add(TFindingKind kind, const QString& field, const QString& message) {
    // A box the definition does not have cannot be shown or printed: nothing to report.
    if (!FieldByName(lists_, field)) return;
    // Two claim lines may ask for the same box in the same words; the user needs it once.
    for (const TFinding& seen : findings_)
      if (seen.FieldName == field && seen.Message == message) return;
    const TFormPlaces::TPlace p = places_.Place(field);
    TFinding f;
    f.Kind = kind;
    // The step from the definition's places when it is known; otherwise the first step list that
    // holds the field, or -1.
    f.Step = p.Step >= 0 ? p.Step : StepOf(field);
    f.Line = p.Line;
    f.FieldName = field;
    f.Caption = p.Caption;
    f.Message = message;
    f.Rule = rule_;
    findings_.push_back(f);
  }
  void Error(const char* field, const QString& message) { Add(TFindingKind::Error, L(field), message); }
  void Hint(const char* field, const QString& message) { Add(TFindingKind::Hint, L(field), message); }

  // The index of the first step list whose fields include the name, or -1 when no list has it.
  int StepOf(const QString& field) const {
    for (std::size_t i = 0; i < lists_.size(); ++i)
      if (lists_[i].FieldByName(field)) return int(i);
    return -1;
  }

  std::tuple<int, int, int> SortKey(const TFinding& f) const {
    const TFormPlaces::TPlace p = places_.Place(f.FieldName);
    // Boxes without a line number close their step, after its numbered lines.
    return {f.Step, f.Line > 0 ? f.Line : 1000, p.Order};
  }

  // --- The four entries without which the application makes no sense ---------------------------
  void Completeness() {
    // Blanks count as an entry here as in the question before printing.
    const auto present = [&](int step, const char* name) { return !StepValue(lists_, step, L(name)).isEmpty(); };
    // present reads the value of one fixed step, untrimmed. An applicant needs either a column-1
    // surname or a column-3 company name; the error is placed on the surname box.
    if (!present(kApplicantStep, "AntragstellerNachnameSp1") && !present(kApplicantStep, "AntragstellerFirmaBezeichnung1Sp3"))
      Error("AntragstellerNachnameSp1",
            QStringLiteral("Bitte tragen Sie mindestens einen Antragsteller ein (Nachname in Spalte 1 oder Firma in Spalte 3)."));
    if (!present(kRespondentStep, "AntragsGegnerNachnameSp1") && !present(kRespondentStep, "AntragsGegnerFirmaBezeichnung1Sp3"))
      Error("AntragsGegnerNachnameSp1",
            QStringLiteral("Bitte tragen Sie mindestens einen Antragsgegner ein (Nachname in Spalte 1 oder Firma in Spalte 3)."));
    if (!present(kClaimStep, "HauptAnspruchKatalogNr1"))
      Error("HauptAnspruchKatalogNr1",
            QStringLiteral("Bitte tragen Sie mindestens einen Anspruch ein: der erste gehört in Zeile 32."));
    if (!present(kCourtStep, "AmtsgerichtPLZOrt"))
      Error("AmtsgerichtPLZOrt", QStringLiteral("Bitte tragen Sie das Amtsgericht ein."));
  }

  // --- What does not fit its box is cut or printed over the next one -----------------------------
  // Measured as the print lays the text out (CheckFieldFit), as the editors' length rule does.
  void Widths() {
    // Goes through every field of every step and skips empty values and check boxes. One finding
    // at most per field, chosen in order: too many characters for a box of digit cells, too many
    // characters otherwise, or text wider than the box in the print font.
    for (const TFormFieldList& list : lists_) {
      for (int i = 0; i < list.Count(); ++i) {
        const TFormField& f = *list.Fields(i);
        if (f.Value().isEmpty() || f.Kind() == TFormFieldKind::Checkbox) continue;
        const TFieldFit fit = CheckFieldFit(f);
        // For example, fit.Characters 7 in a box of 5 cells gives a message with 5, 7 and the
        // first five characters in quotes, which is what would be printed.
        if (!fit.WithinLength && DigitCells(f) > 0)
          Add(TFindingKind::Error, f.Name(),
              QStringLiteral("Das Feld hat %1 Kästchen, eingetragen sind %2 Zeichen; gedruckt würde nur %3. Bitte "
                             "kürzen Sie den Eintrag.")
                  .arg(DigitCells(f))
                  .arg(fit.Characters)
                  .arg(Quote(f.Value().left(DigitCells(f)))));
        else if (!fit.WithinLength)
          Add(TFindingKind::Error, f.Name(),
              QStringLiteral("Das Feld nimmt höchstens %1 Zeichen auf, eingetragen sind %2. Bitte kürzen Sie den "
                             "Eintrag.")
                  .arg(fit.MaxCharacters)
                  .arg(fit.Characters));
        else if (!fit.InsideBox)
          Add(TFindingKind::Error, f.Name(),
              QStringLiteral("Der Eintrag ist in der Druckschrift breiter als das Feld auf dem Formular und würde "
                             "über den Rand gedruckt. Bitte kürzen Sie ihn."));
      }
    }
  }

  // --- Codes only from their lists -----------------------------------------------------------------
  void Codes() {
    // Only Combobox fields with a value are checked. The value must be one of the fixed list's
    // codes or, failing that, one of the codes of the reference list built from the current
    // values. A field with neither list is not checked.
    for (const TFormFieldList& list : lists_) {
      for (int i = 0; i < list.Count(); ++i) {
        const TFormField& f = *list.Fields(i);
        if (f.Kind() != TFormFieldKind::Combobox || f.Value().isEmpty()) continue;
        QStringList codes;
        TChoiceList refs;
        if (const TChoiceList* l = FixedChoiceList(f.Name(), f.Kind()))
          codes = l->Codes;
        else if (ReferenceChoiceList(f.Name(), lists_, &refs))
          codes = refs.Codes;
        else
          continue;
        if (!codes.contains(f.Value()))
          Add(TFindingKind::Error, f.Name(),
              QStringLiteral("%1 ist keine Kennziffer dieses Feldes. Bitte wählen Sie einen Eintrag aus der Liste.")
                  .arg(Quote(f.Value())));
      }
    }
  }

  // --- Postcodes ------------------------------------------------------------------------------------
  static bool IsGermanMark(const QString& mark) {
    // An empty mark counts as Germany, so a postcode without a mark is checked as German. The mark
    // is trimmed and upper-cased, so " de " passes.
    const QString m = TrimBlanks(mark).toUpper();
    return m.isEmpty() || m == QLatin1String("D") || m == QLatin1String("DE");
  }

  // True if either name box of the party holds more than blanks. A null entry is skipped.
  bool Named(const TParty& p) const {
    for (const char* n : p.Names)
      if (n && Filled(n)) return true;
    return false;
  }

  // Only named parties are checked. The street gets at most one of three findings, in order:
  // missing, a post box ("Postfach" or "Postf." at its start, any case), or no digit at all. The
  // last is only a hint. Postcode and town are checked apart from the street.
  void Addresses() {
    static const QRegularExpression postBox(QStringLiteral("^postf(ach|\\.)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    for (const TParty& p : kParties) {
      if (!Named(p)) continue;
      const QString who = QString::fromUtf8(p.Who);
      const QString street = TrimBlanks(V(p.Street));
      if (street.isEmpty())
        Error(p.Street, QStringLiteral("Zum %1 fehlen Straße und Hausnummer.").arg(who));
      else if (postBox.match(street).hasMatch())
        Error(p.Street, QStringLiteral("Ein Postfach ist keine Anschrift, unter der das Gericht zustellen kann. Bitte "
                                       "tragen Sie Straße und Hausnummer ein."));
      else if (!digit.match(street).hasMatch())
        Hint(p.Street, QStringLiteral("Hier fehlt die Hausnummer. Hat das Haus keine, können Sie diesen Hinweis "
                                      "übergehen."));
      if (!Filled(p.Postcode)) Error(p.Postcode, QStringLiteral("Zum %1 fehlt die Postleitzahl.").arg(who));
      if (!Filled(p.Town)) Error(p.Town, QStringLiteral("Zum %1 fehlt der Ort.").arg(who));
    }
  }

  void Postcodes() {
    // Matched against the untrimmed value, so a postcode with a blank before or after it fails the
    // five-digit test.
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    for (const TPostcode& p : kPostcodes) {
      const QString v = V(p.Postcode);
      if (TrimBlanks(v).isEmpty()) continue;
      // A foreign mark skips the check, since foreign postcodes have other forms.
      if (p.CountryMark && !IsGermanMark(V(p.CountryMark))) continue;
      if (fiveDigits.match(v).hasMatch()) continue;
      Error(p.Postcode, p.CountryMark
                            ? QStringLiteral("Eine deutsche Postleitzahl hat fünf Ziffern. Liegt die Anschrift im "
                                             "Ausland, tragen Sie das Länderkennzeichen unter \u201EAusl.-Kz.\u201C ein.")
                            : QStringLiteral("Eine deutsche Postleitzahl hat fünf Ziffern."));
    }
  }

  // --- Dates ----------------------------------------------------------------------------------------
  // A complete date: day, month and year, as the form is read without knowing today's year.
  bool ReadDate(const QString& text, QDate* date) const {
    // Requires exactly three dot-separated parts with a non-empty year before ParseGermanDate
    // reads the text, so "31.01." without a year is refused here.
    const QStringList parts = TrimBlanks(text).split(QLatin1Char('.'));
    if (parts.size() != 3 || TrimBlanks(parts.at(2)).isEmpty()) return false;
    return ParseGermanDate(text, today_, date);
  }

  enum class TDateUse { Past, Any };
  // Checks one date box; the date when it holds a valid one.
  QDate CheckDate(const char* field, TDateUse use, bool restOrPart = false) {
    // Other rules check their dates here too; what is found is still a date finding.
    const TReviewRule outer = rule_;
    rule_ = TReviewRule::Date;
    const QDate d = CheckDateAs(field, use, restOrPart);
    rule_ = outer;
    return d;
  }
  // An empty box gives an invalid date and no finding. With restOrPart, the words Rest and Teil
  // (exact case) are accepted and also give an invalid date, so callers compare periods only
  // between real dates.
  QDate CheckDateAs(const char* field, TDateUse use, bool restOrPart) {
    const QString v = TrimBlanks(V(field));
    if (v.isEmpty()) return QDate();
    if (restOrPart && (v == QLatin1String("Rest") || v == QLatin1String("Teil"))) return QDate();
    QDate d;
    if (!ReadDate(v, &d)) {
      Error(field, restOrPart ? QStringLiteral("%1 ist kein gültiges Datum. Bitte geben Sie Tag, Monat und Jahr ein "
                                               "(z. B. 31.01.26) oder \u201ERest\u201C bzw. \u201ETeil\u201C.")
                                    .arg(Quote(v))
                              : QStringLiteral("%1 ist kein gültiges Datum. Bitte geben Sie Tag, Monat und Jahr ein "
                                               "(z. B. 31.01.26).")
                                    .arg(Quote(v)));
      return QDate();
    }
    // A date after today is reported but still returned, so the period check that follows still
    // uses it.
    if (use == TDateUse::Past && d > today_)
      Error(field, QStringLiteral("Das Datum %1 liegt in der Zukunft.").arg(d.toString(QStringLiteral("dd.MM.yyyy"))));
    return d;
  }

  void Dates() {
    CheckDate("DatumAntrag", TDateUse::Past);
    for (const TClaimLine& c : kClaimLines) {
      if (!c.From) continue;
      // The start of a claim's period must not lie after today; its end may, and it may also be
      // Rest or Teil.
      const QDate from = CheckDate(c.From, TDateUse::Past);
      const QDate until = CheckDate(c.Until, TDateUse::Any, true);
      if (from.isValid() && until.isValid() && until < from)
        Error(c.Until, QStringLiteral("Das Ende des Zeitraums liegt vor seinem Beginn (%1).")
                           .arg(from.toString(QStringLiteral("dd.MM.yyyy"))));
    }
    // The computed-interest period may lie in any year, but its end must not come before its
    // start.
    const QDate from = CheckDate("AusgerechneteZinsenVom", TDateUse::Any);
    const QDate until = CheckDate("AusgerechneteZinsenBis", TDateUse::Any);
    if (from.isValid() && until.isValid() && until < from)
      Error("AusgerechneteZinsenBis", QStringLiteral("Das Ende des Zeitraums liegt vor seinem Beginn (%1).")
                                          .arg(from.toString(QStringLiteral("dd.MM.yyyy"))));
    for (const char* f : {"Kreditgeber1Vertragsdatum", "Kreditgeber2Vertragsdatum", "Kreditgeber3Vertragsdatum"})
      CheckDate(f, TDateUse::Any);
    // The interest lines' "ab" dates are read with the interest rules.
  }

  // --- Amounts --------------------------------------------------------------------------------------
  void Amounts() {
    // For example, "1.250,00" gives 125000 cents. "0,00" has the right form but is refused as not
    // above zero, and "1250" without a comma is refused for its form.
    for (const char* field : kAmountFields) {
      const QString v = V(field);
      if (TrimBlanks(v).isEmpty()) continue;
      qint64 cents = 0;
      if (!ParseGermanAmount(v, &cents))
        Error(field, QStringLiteral("Bitte schreiben Sie den Betrag mit Komma und zwei Nachkommastellen, z. B. "
                                    "1250,00 (ohne \u20AC-Zeichen)."));
      else if (cents <= 0)
        Error(field, QStringLiteral("Der Betrag muss größer als 0,00 sein; ist nichts zu fordern, lassen Sie das "
                                    "Feld leer."));
    }
  }

  // --- Claim lines ----------------------------------------------------------------------------------
  static bool RestOrPart(const QString& v) { return v == QLatin1String("Rest") || v == QLatin1String("Teil"); }
  bool NamesItsClaim(const TClaimLine& c) const {
    return (c.Catalogue && Filled(c.Catalogue)) || Filled(c.Description);
  }

  // A claim the court can tell from every other one has its date and its amount.
  void ClaimLines() {
    // First, an amount is required as soon as anything else on the line is filled, Rest or Teil in
    // bis included. Then only lines that have a date column but no vom go on. A real bis without
    // vom is an error, and so is a named claim with an amount but no date.
    for (const TClaimLine& c : kClaimLines) {
      const bool amount = Filled(c.Amount);
      const bool claim = NamesItsClaim(c);
      const bool dated = c.From && Filled(c.From);
      const QString until = c.Until ? TrimBlanks(V(c.Until)) : QString();
      if (!amount && (claim || (c.Detail && Filled(c.Detail)) || dated || !until.isEmpty()))
        Error(c.Amount, QStringLiteral("Zu dem Anspruch in Zeile %1 fehlt der Betrag.").arg(c.Number));
      if (!c.From || dated) continue;
      if (!until.isEmpty() && !RestOrPart(until))
        Error(c.From, QStringLiteral("Zu dem Ende des Zeitraums (\u201Ebis\u201C) in Zeile %1 fehlt sein Beginn "
                                     "(\u201Evom\u201C).")
                          .arg(c.Number));
      // An amount without any claim is the catalogue rule's finding already.
      else if (amount && claim)
        Error(c.From, QStringLiteral("Zu dem Betrag in Zeile %1 fehlt das Datum: Bitte tragen Sie das Datum der "
                                     "Rechnung oder den Beginn des Zeitraums ein.")
                          .arg(c.Number));
    }
  }

  // A claim is time-barred, as a rule, at the end of the third year after the year it arose in
  // (§§ 195, 199 BGB); the application stops that only if it reaches the court before. Of a
  // period the oldest part goes first, so "vom" decides. Never an error: the rule has exceptions.
  void Limitation() {
    // With today in year Y: a vom in Y-3 gives endYear Y and a hint that the claim lapses at the
    // end of this year. A vom in Y-4 or earlier gives a year already past. A vom in Y-2 gives no
    // hint.
    for (const TClaimLine& c : kClaimLines) {
      QDate from;
      // Only a readable vom that is not after today counts. An unreadable one is already a finding
      // of Dates.
      if (!c.From || !ReadDate(V(c.From), &from) || from > today_) continue;
      const int endYear = from.year() + 3;
      if (endYear > today_.year()) continue;
      QDate until;
      // bis makes a period only when it is a readable date not before vom; Rest and Teil are not
      // dates.
      const bool period = ReadDate(V(c.Until), &until) && until >= from;
      QString what = TrimBlanks(V(c.Description));
      // Without a description the label falls back to the catalogue number, for example "Kat.-Nr.
      // 19 vom …".
      if (what.isEmpty() && c.Catalogue && Filled(c.Catalogue))
        what = QStringLiteral("Kat.-Nr. %1").arg(TrimBlanks(V(c.Catalogue)));
      QString label = what.isEmpty() ? QString() : what + QLatin1Char(' ');
      label += QStringLiteral("vom ") + DateText(from);
      if (period) label += QStringLiteral(" bis ") + DateText(until);
      const QString claim = QStringLiteral("Die Forderung in Zeile %1 (%2)").arg(c.Number).arg(label);
      // When the period runs on into a later year, only the part that arose in vom's year is said
      // to lapse. For example, vom in Y-3 and bis in Y-2 adds ", soweit sie Y-3 entstanden ist,".
      const QString part = period && until.year() > from.year()
                               ? QStringLiteral(", soweit sie %1 entstanden ist,").arg(from.year())
                               : QString();
      const QString end = DateText(QDate(endYear, 12, 31));
      if (endYear == today_.year())
        Hint(c.From, claim + QStringLiteral(" verjährt%1 in der Regel mit Ablauf des %2. Der Antrag hemmt die "
                                            "Verjährung nur, wenn er vorher beim Mahngericht eingeht.")
                                 .arg(part, end));
      else
        Hint(c.From, claim + QStringLiteral(" ist%1 nach der Regel bereits seit dem %2 verjährt. Der Antragsgegner "
                                            "kann deshalb widersprechen; prüfen Sie, ob die Verjährung gehemmt oder "
                                            "neu begonnen hat (z. B. durch eine Zahlung oder ein Anerkenntnis).")
                                 .arg(part, end));
    }
  }

  // Finds a claim line by its number as text, for example "33". Any other text, such as "35",
  // gives null.
  const TClaimLine* ClaimLine(const QString& number) const {
    for (const TClaimLine& c : kClaimLines)
      if (number == QString::number(c.Number)) return &c;
    return nullptr;
  }
  // Null boxes (the catalogue, number column or dates a line lacks) are skipped.
  bool ClaimLineEmpty(const TClaimLine& c) const {
    for (const char* f : {c.Catalogue, c.Description, c.Detail, c.From, c.Until, c.Amount})
      if (f && Filled(f)) return false;
    return true;
  }

  // --- Interest -------------------------------------------------------------------------------------
  void Interest() {
    // Counts the interest lines in use, for the hint that all three lines are taken.
    int used = 0;
    for (int n = 1; n <= 3; ++n) {
      // The six boxes of interest line n, named by the suffix 1, 2 or 3.
      const QByteArray line = "ForderungsuebergangLaufendeZinsenZeilenNr" + QByteArray::number(n);
      const QByteArray rate = "ForderungsuebergangLaufendeZinsenZinssatz" + QByteArray::number(n);
      const QByteArray base = "ForderungsuebergangLaufendeZinsenUeberBasiszins" + QByteArray::number(n);
      const QByteArray period = "ForderungsuebergangLaufendeZinsenZeitraum" + QByteArray::number(n);
      const QByteArray amount = "ForderungsuebergangLaufendeZinsenBetrag" + QByteArray::number(n);
      const QByteArray from = "ForderungsuebergangLaufendeZinsenAb" + QByteArray::number(n);
      bool any = false;
      for (const QByteArray& f : {line, rate, base, period, amount, from}) any = any || Filled(f.constData());
      // Checked before the unused-line test, so a lone bad date is still reported, as a date
      // finding.
      const QDate start = CheckDate(from.constData(), TDateUse::Any);
      if (!any) continue;
      ++used;
      const QString claim = TrimBlanks(V(line.constData()));
      // Null when the chosen line number is not in the claim table. Then neither the empty-line
      // nor the date comparison is made, but the rate is still checked.
      const TClaimLine* c = ClaimLine(claim);
      if (claim.isEmpty()) {
        Error(line.constData(), QStringLiteral("Bitte wählen Sie die Zeile des Anspruchs, für den diese Zinsen gelten."));
      } else if (c && ClaimLineEmpty(*c)) {
        Error(line.constData(), QStringLiteral("Die Zeile %1 enthält keinen Anspruch. Bitte wählen Sie die Zeile des "
                                               "verzinsten Anspruchs oder tragen Sie ihn in Zeile %1 ein.")
                                    .arg(c->Number));
      } else if (c && c->From && start.isValid()) {
        QDate claimDate;
        // A hint only: interest that starts before the claim's own vom date is unusual but not
        // ruled out.
        if (ReadDate(V(c->From), &claimDate) && start < claimDate)
          Hint(from.constData(), QStringLiteral("Die Zinsen sollen vor dem Datum des Anspruchs in Zeile %1 (%2) "
                                                "beginnen. Bitte prüfen Sie das Datum.")
                                     .arg(c->Number)
                                     .arg(claimDate.toString(QStringLiteral("dd.MM.yyyy"))));
      }
      const QString rateText = TrimBlanks(V(rate.constData()));
      if (rateText.isEmpty()) {
        Error(rate.constData(), QStringLiteral("Bitte tragen Sie den Zinssatz ein."));
        continue;
      }
      bool ok = false;
      // Reads the rate with the German locale, so "5,5" gives 5.5.
      const double r = GermanLocale().toDouble(rateText, &ok);
      if (!ok || r <= 0) {
        Error(rate.constData(), QStringLiteral("Bitte geben Sie den Zinssatz als Zahl mit Komma ein, z. B. 5 oder 5,00."));
      } else if (Filled(base.constData()) && r > 5.0 &&
                 (Filled("AntragsGegnerNachnameSp1") || Filled("AntragsGegnerNachnameSp2"))) {
        Hint(rate.constData(),
             QStringLiteral("Der Antragsgegner ist eine natürliche Person: Gegenüber Verbrauchern sind 5 "
                            "Prozentpunkte über dem Basiszinssatz der gesetzliche Satz (§ 288 Abs. 1 BGB); 9 "
                            "Prozentpunkte gelten nur, wenn kein Verbraucher beteiligt ist (§ 288 Abs. 2 BGB). Einen "
                            "höheren Satz muss eine Vereinbarung tragen."));
      } else if (Filled(base.constData()) && r > 9.0) {
        Hint(rate.constData(),
             QStringLiteral("Mehr als 9 Prozentpunkte über dem Basiszinssatz: Das Gesetz gibt 5 Prozentpunkte "
                            "(§ 288 Abs. 1 BGB), bei Geschäften ohne Verbraucher 9 Prozentpunkte (§ 288 Abs. 2 BGB). "
                            "Einen höheren Satz muss eine Vereinbarung tragen."));
      }
    }
    // Placed on the last line's number box, where the user sees that no further line exists.
    if (used == 3)
      Hint("ForderungsuebergangLaufendeZinsenZeilenNr3",
           QStringLiteral("Alle drei Zinszeilen sind belegt. Weitere Zinsforderungen passen nicht auf das Formular; "
                          "sie gehören auf ein Ergänzungsblatt zum Antrag."));
  }

  // --- Catalogue numbers -------------------------------------------------------------------------
  static bool IsPremisesNumber(const QString& n) {
    // The catalogue numbers whose texts concern rooms or homes: 17, 19, 20 and 90.
    return n == QLatin1String("17") || n == QLatin1String("19") || n == QLatin1String("20") || n == QLatin1String("90");
  }

  void Catalogue() {
    // Five digits, at least one blank, then a non-blank: "34117 Kassel" passes, while "34117"
    // alone fails.
    static const QRegularExpression premisesForm(QStringLiteral("^[0-9]{5} +\\S"));
    for (const TClaimLine& c : kClaimLines) {
      const bool amount = Filled(c.Amount);
      if (!c.Catalogue) {
        if (amount && !Filled(c.Description))
          Error(c.Description, QStringLiteral("Zu dem Betrag in Zeile %1 fehlt die Bezeichnung des Anspruchs.")
                                   .arg(c.Number));
        continue;
      }
      const QString number = TrimBlanks(V(c.Catalogue));
      if (number.isEmpty()) {
        // A description without a catalogue number is accepted as naming the claim.
        if (amount && !Filled(c.Description))
          Error(c.Catalogue, QStringLiteral("Zu dem Betrag in Zeile %1 fehlt der Anspruch: Bitte wählen Sie eine "
                                            "Katalog-Nr. und tragen Sie Rechnung, Aufstellung oder Vertrag ein.")
                                 .arg(c.Number));
        continue;
      }
      if (number == QLatin1String("28") && !Filled("HauptAnspruchZeile35Vertragsart"))
        Error("HauptAnspruchZeile35Vertragsart",
              QStringLiteral("Zu Katalog-Nr. 28 in Zeile %1 gehört die Vertragsart in Zeile 35 (rechte Hälfte).")
                  .arg(c.Number));
      if (IsPremisesNumber(number) && !Filled("HauptAnspruchZeile35PLZOrt"))
        Error("HauptAnspruchZeile35PLZOrt",
              QStringLiteral("Zu Katalog-Nr. %1 in Zeile %2 gehören Postleitzahl und Ort der Räume in Zeile 35 "
                             "(linke Hälfte).")
                  .arg(number)
                  .arg(c.Number));
      else if (IsPremisesNumber(number) && !premisesForm.match(TrimBlanks(V("HauptAnspruchZeile35PLZOrt"))).hasMatch())
        Error("HauptAnspruchZeile35PLZOrt",
              QStringLiteral("Bitte tragen Sie Postleitzahl und Ort der Räume ein, z. B. \u201E34117 Kassel\u201C."));
      // Only the numbers 36, 42 and 61 need an entry in the line's number column, each a different
      // one.
      QString detail;
      if (number == QLatin1String("36")) detail = QStringLiteral("die Kontonummer");
      if (number == QLatin1String("42")) detail = QStringLiteral("die Abrechnungs- oder Zählernummer");
      if (number == QLatin1String("61")) detail = QStringLiteral("die Art der Wahlleistung");
      if (!detail.isEmpty() && !Filled(c.Detail))
        Error(c.Detail, QStringLiteral("Zu Katalog-Nr. %1 gehört %2 in diese Spalte.").arg(number, detail));
    }
  }

  // --- The applicant's representative: its kind and its name go together ------------------------
  void Representative() {
    // kind is the index of the chosen code in the representative list. Index 0 is the empty pair,
    // so only a listed, non-empty code gives a kind above 0. An unknown code gives -1 and is left
    // to Codes.
    const QString type = TrimBlanks(V("ProzessbevollmaechtigterTyp"));
    const bool named = Filled("ProzessbevollmaechtigterName");
    const TChoiceList& kinds = RepresentativeTypeList();
    const int kind = type.isEmpty() ? -1 : int(kinds.Codes.indexOf(type));
    if (kind > 0 && !named)
      Error("ProzessbevollmaechtigterName",
            QStringLiteral("Zur Art %1 fehlt der Name des Bevollmächtigten.").arg(Quote(kinds.Texts.at(kind))));
    if (type.isEmpty() && named)
      Error("ProzessbevollmaechtigterTyp",
            QStringLiteral("Bitte wählen Sie die Art des Bevollmächtigten, z. B. \u201E4 = Herr, Frau\u201C."));
  }

  // --- Bank details ---------------------------------------------------------------------------------
  static QString Compact(const QString& s) {
    // Drops every kind of white space and upper-cases the rest, so " de89 " becomes "DE89".
    QString out;
    for (QChar c : s)
      if (!c.isSpace()) out += c.toUpper();
    return out;
  }

  // The IBAN is spread over four boxes: head (country and check digits), bank code, account number
  // and an extension. The BIC is checked on its own. The IBAN checks run only if one of its four
  // boxes is filled.
  void Bank() {
    const QString head = Compact(V("ProzessbevollmaechtigterIBAN"));
    const QString code = Compact(V("ProzessbevollmaechtigterBLZ"));
    const QString account = Compact(V("ProzessbevollmaechtigterKontoNr"));
    const QString rest = Compact(V("ProzessbevollmaechtigterKontoNrExt"));
    const QString bic = Compact(V("ProzessbevollmaechtigterBIC"));
    if (!bic.isEmpty() && !BicWellFormed(bic))
      Error("ProzessbevollmaechtigterBIC",
            QStringLiteral("Eine BIC hat 8 oder 11 Zeichen: 4 Buchstaben für die Bank, 2 für das Land, 2 Buchstaben "
                           "oder Ziffern für den Ort und wahlweise 3 für die Filiale."));
    if (head.isEmpty() && code.isEmpty() && account.isEmpty() && rest.isEmpty()) return;
    static const QRegularExpression headForm(QStringLiteral("^[A-Z]{2}[0-9]{2}$"));
    // Every later step depends on the country, so a malformed head ends the check with this one
    // finding.
    if (!headForm.match(head).hasMatch()) {
      Error("ProzessbevollmaechtigterIBAN",
            QStringLiteral("Hier stehen die ersten vier Stellen der IBAN: das Länderkennzeichen und die zwei "
                           "Prüfziffern, z. B. DE89."));
      return;
    }
    const QString iban = head + code + account + rest;
    bool boxes = true;
    // A German IBAN fills the boxes as 4 + 8 + 10 characters = 22, with the extension empty. A box
    // error ends the check before the length and check-digit tests, which would only repeat it.
    if (head.startsWith(QLatin1String("DE"))) {
      static const QRegularExpression eight(QStringLiteral("^[0-9]{8}$")), ten(QStringLiteral("^[0-9]{10}$"));
      if (!eight.match(code).hasMatch()) {
        boxes = false;
        Error("ProzessbevollmaechtigterBLZ", QStringLiteral("Bei einer deutschen IBAN stehen hier ihre Stellen 5 bis "
                                                            "12: die achtstellige Bankleitzahl."));
      }
      if (!ten.match(account).hasMatch()) {
        boxes = false;
        Error("ProzessbevollmaechtigterKontoNr",
              QStringLiteral("Bei einer deutschen IBAN stehen hier ihre Stellen 13 bis 22: die zehnstellige "
                             "Kontonummer, vorn mit Nullen aufgefüllt."));
      }
      if (!rest.isEmpty()) {
        boxes = false;
        Error("ProzessbevollmaechtigterKontoNrExt",
              QStringLiteral("Eine deutsche IBAN hat 22 Stellen; die IBAN-Fortsetzung bleibt leer."));
      }
    }
    if (!boxes) return;
    // A known country must match exactly, so "AT" needs 20 characters. An unknown one must have 15
    // to 34.
    const int expected = IbanLengthForCountry(head.left(2));
    if ((expected > 0 && iban.size() != expected) || (expected == 0 && (iban.size() < 15 || iban.size() > 34))) {
      Error("ProzessbevollmaechtigterIBAN",
            expected > 0 ? QStringLiteral("Eine IBAN aus %1 hat %2 Stellen, eingetragen sind %3.")
                               .arg(head.left(2))
                               .arg(expected)
                               .arg(iban.size())
                         : QStringLiteral("Eine IBAN hat 15 bis 34 Stellen, eingetragen sind %1.").arg(iban.size()));
      return;
    }
    // Runs only on an IBAN of a plausible length.
    if (!IbanCheckDigitsValid(iban))
      Error("ProzessbevollmaechtigterIBAN",
            QStringLiteral("Die Prüfziffern der IBAN passen nicht zu den übrigen Stellen. Bitte vergleichen Sie die "
                           "IBAN Stelle für Stelle mit Ihren Bankunterlagen."));
  }

  // --- A company acts through its legal representative ------------------------------------------
  void LegalRepresentatives() {
    // Each column 3 gets a hint unless a representative line with a name has column 3 in RefNr. A
    // named line without any RefNr is an error of its own.
    for (const TCompanyColumn& c : kCompanyColumns) {
      bool represented = false;
      for (const TRepresentativeLines& r : c.Representatives) {
        const bool named = Filled(r.FirstName) || Filled(r.Surname);
        if (named && !Filled(r.RefNr))
          Error(r.RefNr, QStringLiteral("Bitte wählen Sie, wen dieser gesetzliche Vertreter vertritt: Spalte 1, 2 oder "
                                        "3."));
        represented = represented || (named && TrimBlanks(V(r.RefNr)) == QLatin1String("3"));
      }
      if (represented || !(Filled(c.Names[0]) || Filled(c.Names[1]))) continue;
      Hint(c.Names[0], QStringLiteral("Eine Firma oder juristische Person handelt durch ihren gesetzlichen Vertreter "
                                      "(z. B. Geschäftsführer, Vorstand, bei einer Einzelfirma der Inhaber). Bitte "
                                      "tragen Sie ihn in den Zeilen %1 ein und wählen Sie dort unter \u201ESpalte\u201C "
                                      "die Spalte 3.")
                           .arg(QLatin1String(c.Lines)));
    }
  }

  // --- Lines 52 and 53: exactly one -----------------------------------------------------------------
  bool Ticked(const char* name) const { return V(name) == QLatin1String("X"); }

  // A box counts as ticked only when its value is exactly "X".
  void Consideration() {
    const bool independent = Ticked("GegenleistungNichtAbhaengt");
    const bool rendered = Ticked("GegenleistungAbhaengt");
    if (!independent && !rendered)
      Error("GegenleistungNichtAbhaengt",
            QStringLiteral("Bitte kreuzen Sie eines der beiden Kästchen an: Zeile 52, wenn der Anspruch nicht von "
                           "einer Gegenleistung abhängt, oder Zeile 53, wenn er von einer abhängt und sie erbracht ist."));
    else if (independent && rendered)
      Error("GegenleistungNichtAbhaengt",
            QStringLiteral("Zeile 52 und Zeile 53 schließen einander aus: Bitte kreuzen Sie nur eines der beiden "
                           "Kästchen an."));
  }

  // One free-text box holds both place and date; only its presence is checked.
  void PlaceAndDate() {
    if (!Filled("GegenleistungUnterschrift"))
      Error("GegenleistungUnterschrift",
            QStringLiteral("Bitte tragen Sie Ort und Datum ein, z. B. \u201EKassel, 01.12.2026\u201C."));
  }

  // --- Column 2 while column 1 has no surname -----------------------------------------------------
  void SecondColumns() {
    // Checks the applicants' column 1 first, then the respondents'.
    for (const char* surname : {"AntragstellerNachnameSp1", "AntragsGegnerNachnameSp1"}) {
      // Untrimmed, as the editors decide: a blank surname is an entry.
      if (!V(surname).isEmpty()) continue;
      for (const TDependentField& d : SecondColumnFields(L(surname))) {
        if (V(d.Name).isEmpty()) continue;
        Add(TFindingKind::Hint, d.Name,
            QStringLiteral("Spalte 2 ist gesperrt, solange in Spalte 1 kein Nachname steht; ihre Angaben werden "
                           "trotzdem gedruckt. Tragen Sie die Person in Spalte 1 ein oder leeren Sie Spalte 2."));
        // Reports the first filled box of column 2 and stops, so each column gets one hint.
        break;  // once per column
      }
    }
  }

  // --- Applicants abroad go to Berlin-Wedding ----------------------------------------------------
  void ForeignApplicant() {
    struct TColumn {
      const char* Name;
      const char* Mark;
    };
    const TColumn columns[] = {{"AntragstellerNachnameSp1", "AntragstellerKzSp1"},
                               {"AntragstellerNachnameSp2", "AntragstellerKzSp2"},
                               {"AntragstellerFirmaBezeichnung1Sp3", "AntragstellerKzSp3"}};
    // A column counts as abroad by its mark alone. home needs a German or empty mark together with
    // a filled name.
    bool abroad = false, home = false;
    for (const TColumn& c : columns) {
      if (!IsGermanMark(V(c.Mark)))
        abroad = true;
      else if (Filled(c.Name))
        home = true;
    }
    // Compared with the code "13357 Berlin", which several court rows share. Any of those rows
    // passes, not only the "Ausland" row.
    const QString court = TrimBlanks(V("AmtsgerichtPLZOrt"));
    // The dunning court follows the applicant's seat; with none in Germany it is Wedding alone.
    if (abroad && !home && !court.isEmpty() && court != QLatin1String("13357 Berlin"))
      Error("AmtsgerichtPLZOrt",
            QStringLiteral("Hat der Antragsteller keinen Sitz in Deutschland, ist allein das Amtsgericht Wedding "
                           "zuständig: Bitte wählen Sie \u201EAusland\u201C (13357 Berlin)."));
  }

  const TFieldLists& lists_;
  const TFormPlaces& places_;
  // Every past, future and limitation test measures from this date, which the caller passes in.
  QDate today_;
  // Set by Apply and briefly by CheckDate. Add copies it into each finding.
  TReviewRule rule_ = TReviewRule::Completeness;  // the rule whose findings Add records
  std::vector<TFinding> findings_;
};

}  // namespace

// A lower-case ASCII name for each rule, one entry per rule. ReviewRuleName looks names up here.
const std::vector<TReviewRuleName>& ReviewRules() {
  static const std::vector<TReviewRuleName> rules = {
      {TReviewRule::Completeness, "pflichtangaben"},
      {TReviewRule::Width, "feldbreite"},
      {TReviewRule::Code, "kennziffer"},
      {TReviewRule::Address, "anschrift"},
      {TReviewRule::Date, "datum"},
      {TReviewRule::Amount, "betrag"},
      {TReviewRule::ClaimLine, "anspruchszeile"},
      {TReviewRule::Limitation, "verjaehrung"},
      {TReviewRule::Catalogue, "katalognummer"},
      {TReviewRule::Interest, "zinsen"},
      {TReviewRule::Representative, "bevollmaechtigter"},
      {TReviewRule::Bank, "bankverbindung"},
      {TReviewRule::LegalRepresentative, "gesetzlicher-vertreter"},
      {TReviewRule::SecondColumn, "spalte-2"},
      {TReviewRule::Consideration, "gegenleistung"},
      {TReviewRule::PlaceAndDate, "ort-datum"},
      {TReviewRule::CourtAbroad, "ausland"},
  };
  return rules;
}

// A linear search. A rule not in the table gives an empty name.
QString ReviewRuleName(TReviewRule rule) {
  for (const TReviewRuleName& r : ReviewRules())
    if (r.Rule == rule) return QLatin1String(r.Name);
  return QString();
}

QString FindingKindText(TFindingKind kind) {
  return kind == TFindingKind::Error ? QStringLiteral("Fehler") : QStringLiteral("Hinweis");
}

// Builds for example "Fehler: Zeile 32: <caption>: <message>". A finding without a line number
// omits the line part.
QString FindingLine(const TFinding& f) {
  QString s = FindingKindText(f.Kind) + QStringLiteral(": ");
  if (f.Line > 0) s += QStringLiteral("Zeile %1: ").arg(f.Line);
  return s + f.Caption + QStringLiteral(": ") + f.Message;
}

bool HasErrors(const std::vector<TFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const TFinding& f) { return f.Kind == TFindingKind::Error; });
}

// Goes through the steps, then each step's fields, in definition order, so Order numbers the
// fields from first to last across all steps. Captions have their white space simplified.
TFormPlaces TFormPlaces::FromDefinition(const TWizardDefinition& definition) {
  TFormPlaces places;
  const TXMLWizardStepsType& steps = definition.WizardDefinition();
  for (int s = 0; s < steps.Count(); ++s) {
    const TXMLFieldsType fields = steps.Items(s).Fields();
    for (int i = 0; i < fields.Count(); ++i) {
      const TXMLFieldType field = fields.Items(i);
      places.Add(field.Name(), s, field.FormLine(), field.Caption().simplified());
    }
  }
  return places;
}

// Order is the number of places stored before this one, which gives each new name the next
// position. A field without a caption is shown by its name.
void TFormPlaces::Add(const QString& fieldName, int step, int line, const QString& caption) {
  TPlace p;
  p.Step = step;
  p.Order = int(places_.size());
  p.Line = line;
  p.Caption = caption.isEmpty() ? fieldName : caption;
  places_.insert(fieldName, p);
}

// A name not in the definition gets an Order past every known field and its own name as caption,
// so it sorts after the known fields of its step.
TFormPlaces::TPlace TFormPlaces::Place(const QString& fieldName) const {
  const auto it = places_.constFind(fieldName);
  if (it != places_.constEnd()) return *it;
  TPlace p;
  p.Order = int(places_.size());
  p.Caption = fieldName;
  return p;
}

// A fresh TReview for each call, so no findings carry over from one review to the next.
std::vector<TFinding> ReviewApplication(const TFieldLists& lists, const TFormPlaces& places, const QDate& today) {
  return TReview(lists, places, today).Run();
}

QString SignatureReminder() {
  return QStringLiteral("Vergessen Sie nicht das Formular vor dem Absenden zu unterschreiben.");
}

int IbanLengthForCountry(const QString& country) {
  // The SEPA countries and the neighbours most often met; others are checked for 15 to 34 places.
  static const QHash<QString, int> lengths = {
      {QStringLiteral("AD"), 24}, {QStringLiteral("AT"), 20}, {QStringLiteral("BE"), 16}, {QStringLiteral("BG"), 22},
      {QStringLiteral("CH"), 21}, {QStringLiteral("CY"), 28}, {QStringLiteral("CZ"), 24}, {QStringLiteral("DE"), 22},
      {QStringLiteral("DK"), 18}, {QStringLiteral("EE"), 20}, {QStringLiteral("ES"), 24}, {QStringLiteral("FI"), 18},
      {QStringLiteral("FR"), 27}, {QStringLiteral("GB"), 22}, {QStringLiteral("GI"), 23}, {QStringLiteral("GR"), 27},
      {QStringLiteral("HR"), 21}, {QStringLiteral("HU"), 28}, {QStringLiteral("IE"), 22}, {QStringLiteral("IS"), 26},
      {QStringLiteral("IT"), 27}, {QStringLiteral("LI"), 21}, {QStringLiteral("LT"), 20}, {QStringLiteral("LU"), 20},
      {QStringLiteral("LV"), 21}, {QStringLiteral("MC"), 27}, {QStringLiteral("MT"), 31}, {QStringLiteral("NL"), 18},
      {QStringLiteral("NO"), 15}, {QStringLiteral("PL"), 28}, {QStringLiteral("PT"), 25}, {QStringLiteral("RO"), 24},
      {QStringLiteral("SE"), 24}, {QStringLiteral("SI"), 19}, {QStringLiteral("SK"), 24}, {QStringLiteral("SM"), 27},
      {QStringLiteral("TR"), 26}, {QStringLiteral("VA"), 22},
  };
  // Upper-cases the country. A country not listed gives 0, which Bank reads as "check only 15 to
  // 34 characters".
  return lengths.value(country.toUpper(), 0);
}

// Folds the rearranged IBAN into a remainder modulo 97, one character at a time. A digit shifts by
// one decimal place; a letter counts as a two-digit number (A is 10, Z is 35) and shifts by two,
// so D adds 13 and E adds 14. Any other character fails.
bool IbanCheckDigitsValid(const QString& iban) {
  if (iban.size() < 5) return false;
  // Country and check digits go to the end; letters count as 10 to 35; the remainder must be 1.
  const QString moved = iban.mid(4) + iban.left(4);
  int remainder = 0;
  for (QChar ch : moved) {
    const char16_t c = ch.toUpper().unicode();
    if (c >= u'0' && c <= u'9') {
      // Keeping the remainder below 97 after every step means the int never overflows, however
      // long the input is.
      remainder = (remainder * 10 + (c - u'0')) % 97;
    } else if (c >= u'A' && c <= u'Z') {
      remainder = (remainder * 100 + (c - u'A' + 10)) % 97;
    } else {
      return false;
    }
  }
  return remainder == 1;
}

// Only upper-case letters pass; Bank upper-cases and strips blanks before calling this.
bool BicWellFormed(const QString& bic) {
  static const QRegularExpression form(QStringLiteral("^[A-Z]{4}[A-Z]{2}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
  return form.match(bic).hasMatch();
}

// A dot may appear only as a thousands separator in groups of three. "1.234,56" and "1234,56"
// pass, while "12.34,56" and "1234,5" fail. The result is the whole part times 100 plus the two
// decimal digits, so "1.234,56" gives 123456.
bool ParseGermanAmount(const QString& text, qint64* cents) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]+),([0-9]{2})$"));
  const QRegularExpressionMatch m = form.match(text);
  if (!m.hasMatch()) return false;
  const QString whole = m.captured(1).remove(QLatin1Char('.'));
  // Eleven cells hold at most eight digits before the comma: no overflow to fear, but a file may
  // hold anything.
  if (whole.size() > 15) return false;
  *cents = whole.toLongLong() * 100 + m.captured(2).toInt();
  return true;
}

/*
 * Implements the form's value rules over the field lists alone: step lookups and blank trimming,
 * the reference lists that let a representative, interest or lender box point at an entry of
 * another step, the bank-detail cursor chain, the column-2 fields, the application-date default,
 * the completeness check before printing, the date check and the context hints. The completeness
 * check reads values through StepValue, so a missing step or field reads as empty instead of
 * failing. The date check runs DateFieldRule, then ParseGermanDate, then ShortDateText to rewrite
 * what the user typed. Every table is a function-local static built on first use.
 */
#include "rules/uValueRules.h"

#include <QStringList>
#include <vector>

namespace {
// Line end of every multi-line text built here, the completeness message and the joined context
// hint alike.
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

const TFormFieldList* StepList(const TFieldLists& lists, int index) {
  // Guards both ends, so a definition with fewer steps than a rule expects makes StepValue return
  // empty instead of reading past the vector.
  if (index < 0 || std::size_t(index) >= lists.size()) return nullptr;
  return &lists[std::size_t(index)];
}

QString StepValue(const TFieldLists& lists, int index, const QString& name) {
  const TFormFieldList* l = StepList(lists, index);
  return l ? l->ValueByName(name) : QString();
}

// Trims by code unit: any character at or below U+0020 goes, so tabs and line breaks go too, while
// U+00A0 stays. Example: "\t 5 \n" gives "5"; an all-blank text gives empty because b meets e.
QString TrimBlanks(const QString& text) {
  int b = 0, e = int(text.size());
  while (b < e && text.at(b).unicode() <= 0x20) ++b;
  while (e > b && text.at(e - 1).unicode() <= 0x20) --e;
  return text.mid(b, e - b);
}

// ---------------------------------------------------------------------------------------------

namespace {

// nameB null: the entry has a single value.
QString EntryText(const QString& prefix, const TFormFieldList* list, const QString& nameA, const QString* nameB) {
  // Blankness is judged on trimmed values, but the text shows them untrimmed; with nameB null, b
  // stays empty and only a decides. Example: first name set, surname blank gives prefix, the first
  // name and one blank.
  const QString a = list ? list->ValueByName(nameA) : QString();
  const QString b = list && nameB ? list->ValueByName(*nameB) : QString();
  if (TrimBlanks(a).isEmpty() && TrimBlanks(b).isEmpty()) return prefix + QStringLiteral(" - leer -");
  return prefix + a + QLatin1Char(' ') + b;
}

}  // namespace

QString ReferenceItemText(const QString& prefix, const TFormFieldList* list, const QString& nameA,
                          const QString& nameB) {
  return EntryText(prefix, list, nameA, &nameB);
}

namespace {

// One choice of a reference list: Code is what the reference box holds, Label the prefix shown,
// NameA and NameB the source fields whose values follow the label.
struct TReferenceEntry {
  const char* Code;
  const char* Label;
  const char* NameA;
  const char* NameB;  // null: the entry has one value only
};

// Boxes that share one choice list: Fields are the boxes, SourceStep the step whose values fill
// the Entries' texts.
struct TReferenceGroup {
  std::vector<const char*> Fields;
  int SourceStep;
  std::vector<TReferenceEntry> Entries;
};

const std::vector<TReferenceGroup>& ReferenceGroups() {
  static const std::vector<TReferenceGroup> groups = {
      {{"AntragstellerVertreter1RefNr", "AntragstellerVertreter2RefNr"},
       kApplicantStep,
       {{"1", "Antragsteller aus Spalte 1", "AntragstellerVornameSp1", "AntragstellerNachnameSp1"},
        {"2", "Antragsteller aus Spalte 2", "AntragstellerVornameSp2", "AntragstellerNachnameSp2"},
        {"3", "Antragsteller aus Spalte 3", "AntragstellerFirmaBezeichnung1Sp3", nullptr}}},
      {{"AntragsGegnerGesetzlicherVertreter1RefNr", "AntragsGegnerGesetzlicherVertreter2RefNr"},
       kRespondentStep,
       {{"1", "Antragsgegner aus Spalte 1", "AntragsGegnerVornameSp1", "AntragsGegnerNachnameSp1"},
        {"2", "Antragsgegner aus Spalte 2", "AntragsGegnerVornameSp2", "AntragsGegnerNachnameSp2"},
        {"3", "Antragsgegner aus Spalte 3", "AntragsGegnerFirmaBezeichnung1Sp3", nullptr}}},
      {{"ForderungsuebergangLaufendeZinsenZeilenNr1", "ForderungsuebergangLaufendeZinsenZeilenNr2",
        "ForderungsuebergangLaufendeZinsenZeilenNr3", "Kreditgeber1RefNr", "Kreditgeber2RefNr",
        "Kreditgeber3RefNr"},
       kClaimStep,
       {{"32", "Anspruch aus ZeilenNr 32", "HauptAnspruchKatalogNr1", "HauptAnspruchBezeichnung1"},
        {"33", "Anspruch aus ZeilenNr 33", "HauptAnspruchKatalogNr2", "HauptAnspruchBezeichnung2"},
        {"34", "Anspruch aus ZeilenNr 34", "HauptAnspruchKatalogNr3", "HauptAnspruchBezeichnung3"},
        {"36", "Anspruch aus ZeilenNr 36", "SonstigerAnspruchZeile1", nullptr},
        {"37", "Anspruch aus ZeilenNr 37", "SonstigerAnspruchZeile2", nullptr}}},
  };
  return groups;
}

const TReferenceGroup* ReferenceGroupOf(const QString& fieldName) {
  // Linear search; the first group naming the field wins, and no field appears in two groups.
  for (const TReferenceGroup& g : ReferenceGroups())
    if (NameIsOneOf(fieldName, g.Fields)) return &g;
  return nullptr;
}

}  // namespace

bool IsReferenceField(const QString& fieldName) { return ReferenceGroupOf(fieldName) != nullptr; }

bool ReferenceChoiceList(const QString& fieldName, const TFieldLists& lists, TChoiceList* out) {
  const TReferenceGroup* g = ReferenceGroupOf(fieldName);
  if (!g) return false;
  // A missing source step gives null, and EntryText then shows each entry as " - leer -" rather
  // than failing.
  const TFormFieldList* source = StepList(lists, g->SourceStep);
  TChoiceList l;
  l.DropDownWidth = 0;
  // Entry 0 is an empty code and text, so a reference can be cleared; Codes and Texts stay
  // index-aligned, one pair per entry.
  l.Codes << QString();
  l.Texts << QString();
  for (const TReferenceEntry& e : g->Entries) {
    l.Codes << QLatin1String(e.Code);
    // nameB must outlive the EntryText call because its address is passed; null goes in when the
    // entry has a single value.
    const QString nameB = e.NameB ? QString(QLatin1String(e.NameB)) : QString();
    l.Texts << EntryText(QLatin1String(e.Label) + QStringLiteral(": "), source, QLatin1String(e.NameA),
                         e.NameB ? &nameB : nullptr);
  }
  *out = l;
  return true;
}

// ---------------------------------------------------------------------------------------------

const std::vector<TBankFieldLink>& BankFieldChain() {
  // Each link moves the cursor on once its box holds Length characters; the chain runs through the
  // representative's bank boxes to the BIC and then leaves the bank section for Kreditgeber1RefNr.
  static const std::vector<TBankFieldLink> chain = {
      {QStringLiteral("ProzessbevollmaechtigterIBAN"), 4, QStringLiteral("ProzessbevollmaechtigterBLZ")},
      {QStringLiteral("ProzessbevollmaechtigterBLZ"), 8, QStringLiteral("ProzessbevollmaechtigterKontoNr")},
      {QStringLiteral("ProzessbevollmaechtigterKontoNr"), 10, QStringLiteral("ProzessbevollmaechtigterKontoNrExt")},
      {QStringLiteral("ProzessbevollmaechtigterKontoNrExt"), 12, QStringLiteral("ProzessbevollmaechtigterBIC")},
      {QStringLiteral("ProzessbevollmaechtigterBIC"), 11, QStringLiteral("Kreditgeber1RefNr")},
  };
  return chain;
}

const TBankFieldLink* BankFieldAdvance(const QString& fieldName, const QString& text, QString* cut) {
  for (const TBankFieldLink& link : BankFieldChain()) {
    if (link.Name != fieldName) continue;
    // Shorter text does not move the cursor. Longer text, such as a paste, is cut to the box: with
    // Length 4, "ABCDEF" gives "ABCD" in *cut. Only the first link with the name counts.
    if (text.size() < link.Length) return nullptr;
    if (cut) *cut = text.left(link.Length);
    return &link;
  }
  return nullptr;
}

std::vector<TDependentField> SecondColumnFields(const QString& surnameField) {
  QString prefix;
  if (surnameField == QLatin1String("AntragstellerNachnameSp1"))
    prefix = QStringLiteral("Antragsteller");
  else if (surnameField == QLatin1String("AntragsGegnerNachnameSp1"))
    prefix = QStringLiteral("AntragsGegner");
  else
    return {};
  std::vector<TDependentField> out;
  // The gender box comes first and is switched as a combobox, the six others as edits, so each
  // column-1 surname yields seven fields named prefix plus part, e.g. AntragstellerVornameSp2.
  out.push_back({prefix + QStringLiteral("GeschlechtSp2"), TFormFieldKind::Combobox});
  for (const char* part : {"VornameSp2", "NachnameSp2", "StrasseHNrSp2", "PLZSp2", "OrtSp2", "KzSp2"})
    out.push_back({prefix + QLatin1String(part), TFormFieldKind::Edit});
  return out;
}

QString ApplicationDateText(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

bool ApplyApplicationDateDefault(TFormField& field, const QDate& today) {
  // Only a truly empty value is replaced; a blank typed into the box counts as a value and stays.
  // Any other field name returns false at once, so this can run over every field.
  if (field.Name() != QLatin1String("DatumAntrag") || !field.Value().isEmpty()) return false;
  field.SetValue(ApplicationDateText(today));
  return true;
}

// ---------------------------------------------------------------------------------------------

bool CheckCompleteness(const TFieldLists& lists, QString& message) {
  // Cleared first so that a complete application returns true with an empty message.
  message.clear();
  const auto v = [&](int step, const char* name) { return StepValue(lists, step, QLatin1String(name)); };
  // Blanks count as an entry: the user typed something there.
  const bool applicant = !v(kApplicantStep, "AntragstellerNachnameSp1").isEmpty() ||
                         !v(kApplicantStep, "AntragstellerFirmaBezeichnung1Sp3").isEmpty();
  const bool respondent = !v(kRespondentStep, "AntragsGegnerNachnameSp1").isEmpty() ||
                          !v(kRespondentStep, "AntragsGegnerFirmaBezeichnung1Sp3").isEmpty();
  const bool claim = !v(kClaimStep, "HauptAnspruchKatalogNr1").isEmpty();
  const bool court = !v(kCourtStep, "AmtsgerichtPLZOrt").isEmpty();
  if (applicant && respondent && claim && court) return true;
  // Each missing part adds one line ending in CR LF, then a blank line and the question. Example:
  // only the court missing gives "Bitte tragen Sie das Amtsgericht ein. (Schritt7)", CR LF, CR LF,
  // "Wollen Sie trotz der fehlenden Angaben drucken?".
  if (!applicant) message += QStringLiteral("Bitte tragen Sie mindestens einen Antragsteller ein. (Schritt1)") + kCrLf;
  if (!respondent) message += QStringLiteral("Bitte tragen Sie mindestens einen Antragsgegner ein. (Schritt2)") + kCrLf;
  if (!claim) message += QStringLiteral("Bitte tragen Sie mindestens einen Anspruch ein. (Schritt3)") + kCrLf;
  if (!court) message += QStringLiteral("Bitte tragen Sie das Amtsgericht ein. (Schritt7)") + kCrLf;
  message += kCrLf + QStringLiteral("Wollen Sie trotz der fehlenden Angaben drucken?");
  return false;
}

TDateFieldRule DateFieldRule(const QString& name) {
  // Until is tested before From; the HauptAnspruch prefixes match case-insensitively and cover the
  // numbered boxes, while the two SonstigerAnspruch names must match exactly.
  if (name.startsWith(QLatin1String("HauptAnspruchDatumBis"), Qt::CaseInsensitive) ||
      name == QLatin1String("SonstigerAnspruchDatumBis"))
    return TDateFieldRule::UntilOrRestPart;
  if (name.startsWith(QLatin1String("HauptAnspruchDatumVon"), Qt::CaseInsensitive) ||
      name == QLatin1String("SonstigerAnspruchDatumVom"))
    return TDateFieldRule::From;
  return TDateFieldRule::None;
}

namespace {

// Digits only, 1 to maxDigits of them.
bool ReadNumber(const QString& part, int maxDigits, int* value, int* digits) {
  // Each part is trimmed, so "1 . 3" reads as 1 and 3; signs, inner blanks and more than maxDigits
  // digits are refused. value and digits are written only on success.
  const QString t = TrimBlanks(part);
  if (t.isEmpty() || t.size() > maxDigits) return false;
  int v = 0;
  for (QChar c : t) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    v = v * 10 + (c.unicode() - '0');
  }
  *value = v;
  *digits = int(t.size());
  return true;
}

// A two-digit year lies within fifty years before or after today.
int FullYear(int twoDigits, int currentYear) {
  // Example with current year 2024: base 1974, century 1900; "07" gives 1907, below base, so 2007;
  // "80" gives 1980. Two-digit years thus land in 1974 to 2073.
  const int base = currentYear - 50;
  int y = base / 100 * 100 + twoDigits;
  if (y < base) y += 100;
  return y;
}

}  // namespace

bool ParseGermanDate(const QString& text, const QDate& today, QDate* date) {
  QStringList parts = TrimBlanks(text).split(QLatin1Char('.'));
  // "1.3." is the habitual German way of writing a date of this year.
  if (parts.size() == 3 && TrimBlanks(parts.at(2)).isEmpty()) parts.removeLast();
  if (parts.size() != 2 && parts.size() != 3) return false;
  // digits is shared by all three reads, so after the year's read it holds the year's length: 2
  // goes through FullYear, 4 is taken as is, 1 or 3 is refused.
  int d = 0, m = 0, y = today.year(), digits = 0;
  if (!ReadNumber(parts.at(0), 2, &d, &digits) || !ReadNumber(parts.at(1), 2, &m, &digits)) return false;
  if (parts.size() == 3) {
    if (!ReadNumber(parts.at(2), 4, &y, &digits)) return false;
    if (digits == 2)
      y = FullYear(y, today.year());
    else if (digits != 4 || y < 1)
      return false;
  }
  // QDate refuses impossible days such as 31.4. or 29.2. outside a leap year.
  const QDate result(y, m, d);
  if (!result.isValid()) return false;
  *date = result;
  return true;
}

QString ShortDateText(const QDate& date) {
  // Day, month and year always come out as two zero-padded digits: 5 March 2024 gives "05.03.24".
  return QStringLiteral("%1.%2.%3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.year() % 100, 2, 10, QLatin1Char('0'));
}

QString DateMessageUntil() {
  return QStringLiteral(
      "Bitte geben Sie in dieses Feld ein gültiges Datum ein, oder alternativ den Text \"Rest\" oder \"Teil\".");
}

QString DateMessageFrom() { return QStringLiteral("Bitte geben Sie in dieses Feld ein gültiges Datum ein."); }

TDateCheck CheckDateEntry(const QString& fieldName, const QString& editorText, const QDate& today) {
  TDateCheck r;
  const TDateFieldRule rule = DateFieldRule(fieldName);
  // Fields without a date rule and empty or all-blank entries are accepted unchanged: the default
  // TDateCheck accepts and does not rewrite.
  if (rule == TDateFieldRule::None) return r;
  const QString t = TrimBlanks(editorText);
  if (t.isEmpty()) return r;
  if (rule == TDateFieldRule::UntilOrRestPart) {
    // Only until-boxes take Rest and Teil. The exact spellings pass as typed, all-lowercase ones
    // are capitalised, and other casings such as "REST" fall through to the date parse and are
    // refused.
    if (t == QLatin1String("Rest") || t == QLatin1String("Teil")) return r;
    if (t == QLatin1String("rest") || t == QLatin1String("teil")) {
      r.Rewrite = true;
      r.NewText = t.at(0).toUpper() + t.mid(1);
      return r;
    }
  }
  QDate d;
  // A valid date is always rewritten to the short form, even when already typed that way:
  // "1.3.2024" becomes "01.03.24".
  if (ParseGermanDate(t, today, &d)) {
    r.Rewrite = true;
    r.NewText = ShortDateText(d);
    return r;
  }
  r.Accept = false;
  // The message follows the rule, so only the until-box message offers Rest and Teil.
  r.Message = rule == TDateFieldRule::UntilOrRestPart ? DateMessageUntil() : DateMessageFrom();
  return r;
}

QString CatalogueHint(const QString& number) {
  static const QString kPremisesHint = QStringLiteral(
      "Tragen Sie bitte die Postleitzahl und den Ort der Wohnung bzw. des Hauses in die Zeile 35 (1. Hälfte) ein.");
  struct THint {
    const char* Number;
    QString Text;
  };
  // Numbers are compared exactly as text, so " 5" or "05" get no hint; 20 and 90 share
  // kPremisesHint.
  static const std::vector<THint> hints = {
      {"5", QStringLiteral("Achtung! Keine Ansprüche aus Arbeitsverträgen. Hier ist das Arbeitsgericht zuständig.")},
      {"17", QStringLiteral("Tragen Sie bitte die Postleitzahl und den Ort des Geschäftsraums in die Zeile 35 (1. "
                            "Hälfte) ein.")},
      {"19", QStringLiteral("Tragen Sie bitte die Postleitzahl und den Ort der Wohnung bzw. des Hauses in die Zeile "
                            "35 (1. Hälfte) ein. Wenn Sie Nebenkosten getrennt geltend machen möchten, fügen Sie als "
                            "weitere Forderung die Katalognummer 20 (Mietnebenkosten) hinzu.")},
      {"20", kPremisesHint},
      {"28", QStringLiteral("Tragen Sie bitte die Vertragsart in die Zeile 35, 2. Hälfte ein.")},
      {"30", QStringLiteral("Fügen Sie bitte keine Scheck-/Wechselabschrift")},
      {"36", QStringLiteral("Geben Sie die Kontonummer in Zeile 32-34 in der 3. Spalte an.")},
      {"41", QStringLiteral("Achtung! Für Pflegeversicherung gilt Katalognummer 95 (Beiträge zur privaten "
                            "Pflegeversicherung).")},
      {"42", QStringLiteral("Geben Sie hier die Abrechnungs-/Zählernummer in Zeile 32-34, 2. Hälfte an.")},
      {"46", QStringLiteral("Gilt nur für Zinsen, die nicht für die Hauptforderung geltend gemacht werden.")},
      {"61", QStringLiteral("Tragen Sie die Art der Wahlleistung in Zeile 32-34 in die 3. Spalte ein.")},
      {"70", QStringLiteral("Geben Sie den Zeitraum von - bis ein.")},
      {"90", kPremisesHint},
      {"95", QStringLiteral("Tragen Sie im Schritt 4 der Software beim Auswahl des Gerichts für ein streitiges "
                            "Verfahren das Sozialgericht ein.")},
  };
  for (const THint& h : hints)
    if (number == QLatin1String(h.Number)) return h.Text;
  return QString();
}

QString GetContextHelpText(const TFormField& field) {
  // The rule's own hint (signature reminder or catalogue hint) follows the box's hint, after a
  // blank line, so that what the box takes always comes first.
  QString extra;
  const QString& name = field.Name();
  // The signature reminder and the catalogue hint apply to disjoint names, so at most one of them
  // fills extra.
  if (NameIsOneOf(name, {"GegenleistungAbhaengt", "GegenleistungNichtAbhaengt", "GegenleistungUnterschrift"}))
    extra = QStringLiteral("Vergessen Sie nicht das Formular vor dem Absenden zu unterschreiben.");
  // The catalogue hint takes the box's current value as the number and needs a combobox; an
  // unknown number leaves extra as it was.
  if (field.Kind() == TFormFieldKind::Combobox &&
      NameIsOneOf(name, {"HauptAnspruchKatalogNr1", "HauptAnspruchKatalogNr2", "HauptAnspruchKatalogNr3"})) {
    const QString hint = CatalogueHint(field.Value());
    if (!hint.isEmpty()) extra = QStringLiteral("Ausfüllhilfe zu Katalog Nr. ") + field.Value() + QLatin1Char(':') + kCrLf + hint;
  }
  // Both parts are joined with two CR LF so the rule's hint follows after a blank line; either
  // part alone is returned as it is, and two empty parts give empty.
  if (field.Hint().isEmpty()) return extra;
  if (extra.isEmpty()) return field.Hint();
  return field.Hint() + kCrLf + kCrLf + extra;
}

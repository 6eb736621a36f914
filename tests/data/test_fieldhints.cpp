// The hints of the shipped form: every box has one, short enough for the panel under the form,
// naming the form the box takes, and its example is one the program's checks and the review take.
#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <memory>

#include "TestSupport.h"
#include "definition/WizardSteps.h"
#include "rules/uCodeLists.h"
#include "rules/uFormReview.h"
#include "rules/uValueRules.h"
#include "storage/uWin1252.h"

namespace {

// The day the tests call today: every example date must lie before it.
const QDate kToday(2026, 12, 13);

struct TShipped {
  std::unique_ptr<TWizardDefinition> Definition;
  TFormPlaces Places;
};

const TShipped& Shipped() {
  static const TShipped s = [] {
    TShipped x;
    x.Definition = TWizardDefinition::Load(DefinitionFileName(SourceRuntimeFolder()));
    x.Places = TFormPlaces::FromDefinition(*x.Definition);
    return x;
  }();
  return s;
}

TFieldLists EmptyForm() {
  TFieldLists lists;
  BuildFieldLists(*Shipped().Definition, lists);
  return lists;
}

TFormField& Field(const TFieldLists& lists, const QString& name) {
  TFormField* f = FieldByName(lists, name);
  if (!f) ADD_FAILURE() << "no field " << name.toStdString();
  static TFormField none;
  return f ? *f : none;
}

QString HintOf(const QString& name) {
  static const TFieldLists lists = EmptyForm();
  return Field(lists, name).Hint();
}

// The review's findings on `fields` for a form that holds only `values`, one line each. The
// surnames of column 1 are entered, as column 2 is for a second person only.
std::string FindingsOn(const std::vector<std::pair<QString, QString>>& values, const QStringList& fields) {
  TFieldLists lists = EmptyForm();
  Field(lists, QStringLiteral("AntragstellerNachnameSp1")).SetValue(QStringLiteral("Schreiner"));
  Field(lists, QStringLiteral("AntragsGegnerNachnameSp1")).SetValue(QStringLiteral("Beispiel"));
  for (const auto& [name, value] : values) Field(lists, name).SetValue(value);
  QString out;
  for (const TFinding& f : ReviewApplication(lists, Shipped().Places, kToday))
    if (fields.contains(f.FieldName)) out += FindingLine(f) + QLatin1Char('\n');
  return out.toStdString();
}

// The first capture of `pattern` in `text`; empty (and a failure) when it does not match.
QString Captured(const QString& text, const QString& pattern, int group = 1) {
  const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
  EXPECT_TRUE(m.hasMatch()) << text.toStdString() << "\n  does not match " << pattern.toStdString();
  return m.captured(group);
}

QStringList Numbered(const char* stem, int from, int to, const char* tail = "") {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString::fromLatin1(stem) + QString::number(i) + QString::fromLatin1(tail);
  return out;
}

// ---------------------------------------------------------------------------------------------

TEST(FieldHints, EveryFieldOfTheShippedFormHasAShortWin1252Hint) {
  const TXMLWizardStepsType& steps = Shipped().Definition->WizardDefinition();
  int fields = 0;
  for (int s = 0; s < steps.Count(); ++s) {
    const TXMLFieldsType list = steps.Items(s).Fields();
    for (int i = 0; i < list.Count(); ++i, ++fields) {
      const TXMLFieldType f = list.Items(i);
      const QString hint = f.Hint();
      EXPECT_FALSE(hint.isEmpty()) << f.Name().toStdString();
      EXPECT_LE(hint.size(), 200) << f.Name().toStdString() << ": " << hint.toStdString();
      EXPECT_TRUE(IsWin1252Text(hint)) << f.Name().toStdString();
      // The field lists carry it, as the rules and the window read it there.
      EXPECT_EQ(HintOf(f.Name()), hint);
      // A hint ends as a sentence and says what to write: every one gives an example or a rule.
      EXPECT_TRUE(hint.endsWith(QLatin1Char('.'))) << f.Name().toStdString();
    }
  }
  EXPECT_EQ(fields, 153);
}

TEST(FieldHints, BoxesOfOneCaptionShareTheirWords) {
  // Boxes with the same caption say the same, except where their role differs: a postcode with or
  // without the country mark beside it, the amounts and dates of different lines, the line lists
  // of interest and of consumer loans.
  const QSet<QString> differing = {QStringLiteral("PLZ"), QStringLiteral("Betrag EUR (mit Komma)"),
                                   QStringLiteral("vom"), QStringLiteral("Zeilen-Nr.")};
  QHash<QString, QSet<QString>> byCaption;
  for (const TFormFieldList& list : EmptyForm())
    for (int i = 0; i < list.Count(); ++i) byCaption[list.Fields(i)->Caption()].insert(list.Fields(i)->Hint());
  QSet<QString> found;
  for (auto it = byCaption.cbegin(); it != byCaption.cend(); ++it)
    if (it.value().size() > 1) found.insert(it.key());
  EXPECT_EQ(found, differing);
}

TEST(FieldHints, LinesAndCatalogueNumbersTheHintsNameExist) {
  QSet<int> lines;
  QSet<QString> catalogue;
  for (const QString& c : ClaimCatalogueList().Codes) catalogue.insert(c);
  const TFieldLists lists = EmptyForm();
  for (const TFormFieldList& list : lists)
    for (int i = 0; i < list.Count(); ++i) lines.insert(list.Fields(i)->FormLine());
  static const QRegularExpression line(QStringLiteral("Zeilen? (\\d+)(?: bis (\\d+))?"));
  static const QRegularExpression number(QStringLiteral("Kat\\.-Nr\\. ((?:\\d+(?:, | und )?)+)"));
  int named = 0;
  for (const TFormFieldList& list : lists) {
    for (int i = 0; i < list.Count(); ++i) {
      const QString hint = list.Fields(i)->Hint();
      for (auto it = line.globalMatch(hint); it.hasNext(); ++named) {
        const QRegularExpressionMatch m = it.next();
        for (int g : {1, 2})
          if (!m.captured(g).isEmpty()) EXPECT_TRUE(lines.contains(m.captured(g).toInt())) << hint.toStdString();
      }
      for (auto it = number.globalMatch(hint); it.hasNext(); ++named) {
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        for (auto d = digits.globalMatch(it.next().captured(1)); d.hasNext();) {
          const QString n = d.next().captured();
          EXPECT_TRUE(catalogue.contains(n)) << n.toStdString() << " in " << hint.toStdString();
        }
      }
    }
  }
  EXPECT_GT(named, 5);
}

// --- Dates ------------------------------------------------------------------------------------

struct TDateKind {
  QStringList Fields;
  QString Form;  // the form the box takes, as the hint names it
  int Length;    // characters the box holds; 0: a list box without a limit
};

std::vector<TDateKind> DateKinds() {
  return {
      {{QStringLiteral("DatumAntrag")}, QStringLiteral("TT.MM.JJJJ"), 10},
      {Numbered("HauptAnspruchDatumVon", 1, 3) + QStringList{QStringLiteral("SonstigerAnspruchDatumVom")} +
           Numbered("ForderungsuebergangLaufendeZinsenAb", 1, 3) +
           QStringList{QStringLiteral("AusgerechneteZinsenVom"), QStringLiteral("AusgerechneteZinsenBis")} +
           Numbered("Kreditgeber", 1, 3, "Vertragsdatum"),
       QStringLiteral("TT.MM.JJ"), 8},
      {Numbered("HauptAnspruchDatumBis", 1, 3) + QStringList{QStringLiteral("SonstigerAnspruchDatumBis")},
       QStringLiteral("TT.MM.JJ"), 0},
  };
}

TEST(FieldHints, EveryDateBoxNamesItsFormAndItsExampleIsTaken) {
  const TFieldLists lists = EmptyForm();
  int boxes = 0;
  for (const TDateKind& kind : DateKinds()) {
    for (const QString& name : kind.Fields) {
      SCOPED_TRACE(name.toStdString());
      ++boxes;
      const TFormField& field = Field(lists, name);
      const QString hint = field.Hint();
      const QString example = Captured(hint, QStringLiteral("Form ") + QRegularExpression::escape(kind.Form) +
                                                 QStringLiteral(", z\\. B\\. (\\d\\d\\.\\d\\d\\.\\d+)"));
      EXPECT_EQ(example.size(), kind.Form.size());
      if (kind.Length > 0) EXPECT_EQ(field.MaxLength(), kind.Length);
      QDate date;
      ASSERT_TRUE(ParseGermanDate(example, kToday, &date));
      // The claim-period check leaves it as it is: it is already in the box's form.
      const TDateCheck check = CheckDateEntry(name, example, kToday, int(field.MaxLength()));
      EXPECT_TRUE(check.Accept);
      if (check.Rewrite) EXPECT_EQ(check.NewText, example);
      EXPECT_EQ(FindingsOn({{name, example}}, {name}), "");
      // A four-digit year, where the hint shows one, means the same day and is shortened.
      if (kind.Length != 10) {
        const QString longYear = Captured(hint, QStringLiteral("Jahr \\((\\d{1,2}\\.\\d{1,2}\\.\\d{4})\\)"));
        QDate same;
        ASSERT_TRUE(ParseGermanDate(longYear, kToday, &same));
        EXPECT_EQ(same, date);
        EXPECT_EQ(ShortDateText(same), example);
        if (DateFieldRule(name) != TDateFieldRule::None) EXPECT_EQ(CheckDateEntry(name, longYear, kToday).NewText, example);
        EXPECT_TRUE(hint.contains(QStringLiteral("wird angenommen und gekürzt")));
      }
    }
  }
  EXPECT_EQ(boxes, 17);
  // "Rest" and "Teil", which the end-of-period boxes offer, are named as the check takes them.
  const std::vector<TDateKind> kinds = DateKinds();
  for (const QString& name : kinds[2].Fields) {
    for (const QString word : {QStringLiteral("Rest"), QStringLiteral("Teil")}) {
      EXPECT_TRUE(HintOf(name).contains(word + QStringLiteral(" (")));
      EXPECT_TRUE(CheckDateEntry(name, word, kToday).Accept);
      EXPECT_EQ(FindingsOn({{name, word}}, {name}), "");
    }
  }
}

// --- Amounts ----------------------------------------------------------------------------------

TEST(FieldHints, EveryAmountBoxNamesCommaAndCentsAndItsExampleIsTaken) {
  const QStringList amounts = Numbered("HauptAnspruchBetrag", 1, 3) + Numbered("SonstigerAnspruchBetrag", 1, 2) +
                              Numbered("ForderungsuebergangLaufendeZinsenBetrag", 1, 3) +
                              QStringList{QStringLiteral("AusgerechneteZinsenBetrag"),
                                          QStringLiteral("AuslagenVordruckPorto")} +
                              Numbered("SonstigeNebenforderungBetrag", 1, 2);
  const TFieldLists lists = EmptyForm();
  for (const QString& name : amounts) {
    SCOPED_TRACE(name.toStdString());
    const TFormField& field = Field(lists, name);
    const QString example = Captured(field.Hint(), QStringLiteral("Betrag in Euro mit Komma und Cent, ohne "
                                                                  "Tausenderpunkt, z\\. B\\. ([0-9.]+,\\d\\d)\\."));
    qint64 cents = 0;
    EXPECT_TRUE(ParseGermanAmount(example, &cents));
    EXPECT_GT(cents, 0);
    EXPECT_FALSE(example.contains(QLatin1Char('.')));  // no thousands dot, as the hint says
    EXPECT_LE(example.size(), field.NumberOfDigits());
    // An amount needs its claim or interest line; the example is checked with its line complete.
    std::vector<std::pair<QString, QString>> values{{name, example}};
    if (name.startsWith(QLatin1String("HauptAnspruch")))
      values.push_back({QStringLiteral("HauptAnspruchKatalogNr") + name.right(1), QStringLiteral("11")});
    if (name == QLatin1String("SonstigerAnspruchBetrag1"))
      values.push_back({QStringLiteral("SonstigerAnspruchZeile1"), QStringLiteral("Mietkaution")});
    if (name == QLatin1String("SonstigerAnspruchBetrag2"))
      values.push_back({QStringLiteral("SonstigerAnspruchZeile2"), QStringLiteral("Mietkaution")});
    EXPECT_EQ(FindingsOn(values, {name}), "");
  }
  EXPECT_EQ(amounts.size(), 12);
}

// --- Postcodes --------------------------------------------------------------------------------

TEST(FieldHints, EveryPostcodeBoxNamesFiveDigitsAndItsExampleIsTaken) {
  const QStringList withMark = {"AntragstellerPLZSp1", "AntragstellerPLZSp2", "AntragstellerPLZSp3",
                                "AntragsGegnerPLZSp1", "AntragsGegnerPLZSp2", "AntragsGegnerPLZSp3"};
  const QStringList without = {"AntragstellerVertreter1PLZ",
                               "AntragstellerVertreter2PLZ",
                               "AntragsGegnerGesetzlicherVertreter1PLZ",
                               "AntragsGegnerGesetzlicherVertreter2PLZ",
                               "StreitigesVerfahrenPLZ",
                               "ProzessbevollmaechtigterPLZ"};
  const TFieldLists lists = EmptyForm();
  for (const QString& name : withMark + without) {
    SCOPED_TRACE(name.toStdString());
    const TFormField& field = Field(lists, name);
    const QString example = Captured(field.Hint(), QStringLiteral("fünf Ziffern, z\\. B\\. (\\d+)\\."));
    EXPECT_EQ(example.size(), 5);
    EXPECT_EQ(field.MaxLength(), 5);
    EXPECT_EQ(FindingsOn({{name, example}}, {name}), "");
    // Where the form has the country mark beside the box, the hint says when it is needed.
    EXPECT_EQ(field.Hint().contains(QStringLiteral("Ausl.-Kz.")), withMark.contains(name));
  }
}

// --- Bank details -----------------------------------------------------------------------------

TEST(FieldHints, BankBoxesNameTheirPlacesAndTheirExamplesMakeOneValidIban) {
  struct TBox {
    const char* Name;
    const char* Form;
  };
  const TBox boxes[] = {{"ProzessbevollmaechtigterIBAN", "ersten vier Stellen der IBAN"},
                        {"ProzessbevollmaechtigterBLZ", "IBAN-Stellen 5 bis 12"},
                        {"ProzessbevollmaechtigterKontoNr", "IBAN-Stellen 13 bis 22"},
                        {"ProzessbevollmaechtigterBIC", "8 oder 11 Zeichen"}};
  const QStringList bank = {"ProzessbevollmaechtigterIBAN", "ProzessbevollmaechtigterBLZ",
                            "ProzessbevollmaechtigterKontoNr", "ProzessbevollmaechtigterKontoNrExt",
                            "ProzessbevollmaechtigterBIC"};
  const TFieldLists lists = EmptyForm();
  std::vector<std::pair<QString, QString>> values;
  QString iban;
  for (const TBox& b : boxes) {
    const QString name = QString::fromLatin1(b.Name);
    const TFormField& field = Field(lists, name);
    EXPECT_TRUE(field.Hint().contains(QString::fromUtf8(b.Form))) << b.Name;
    const QString example = Captured(field.Hint(), QStringLiteral("z\\. B\\. ([A-Z0-9]+)[.;]"));
    EXPECT_LE(example.size(), field.NumberOfDigits()) << b.Name;
    if (name != QLatin1String("ProzessbevollmaechtigterBIC")) {
      EXPECT_EQ(example.size(), field.NumberOfDigits()) << b.Name;  // the German IBAN fills these boxes
      iban += example;
    } else {
      EXPECT_TRUE(BicWellFormed(example));
    }
    values.push_back({name, example});
  }
  EXPECT_TRUE(IbanCheckDigitsValid(iban)) << iban.toStdString();
  EXPECT_EQ(FindingsOn(values, bank), "");
  // The first box says a whole IBAN may be pasted there.
  EXPECT_TRUE(HintOf(QStringLiteral("ProzessbevollmaechtigterIBAN")).contains(QStringLiteral("ganze IBAN")));

  // The continuation: its example is the end of the foreign IBAN the hint names, split as the
  // boxes take it.
  const QString ext = HintOf(QStringLiteral("ProzessbevollmaechtigterKontoNrExt"));
  const QString rest = Captured(ext, QStringLiteral("z\\. B\\. ([A-Z0-9]+) bei ([A-Z]{2}\\d{2}[A-Z0-9 ]+)\\."), 1);
  const QString foreign = Captured(ext, QStringLiteral("z\\. B\\. ([A-Z0-9]+) bei ([A-Z]{2}\\d{2}[A-Z0-9 ]+)\\."), 2)
                              .remove(QLatin1Char(' '));
  EXPECT_GT(foreign.size(), 22);
  EXPECT_EQ(foreign.mid(22), rest);
  EXPECT_TRUE(ext.contains(QStringLiteral("mehr als 22 Stellen")));
  EXPECT_EQ(FindingsOn({{QStringLiteral("ProzessbevollmaechtigterIBAN"), foreign.left(4)},
                        {QStringLiteral("ProzessbevollmaechtigterBLZ"), foreign.mid(4, 8)},
                        {QStringLiteral("ProzessbevollmaechtigterKontoNr"), foreign.mid(12, 10)},
                        {QStringLiteral("ProzessbevollmaechtigterKontoNrExt"), rest}},
                       bank),
            "");
}

// --- Text boxes: the examples fit the box and the print ---------------------------------------

struct TTextRow {
  const char* Field;
  const char* Example;
  // What else the form holds around the example, as a user who follows the hints has it.
  std::vector<std::pair<const char*, const char*>> Context = {};
};

class FieldHintTextExample : public ::testing::TestWithParam<TTextRow> {};

TEST_P(FieldHintTextExample, IsInTheHintAndPassesTheReview) {
  const TTextRow& r = GetParam();
  const QString name = QString::fromLatin1(r.Field);
  const QString example = QString::fromUtf8(r.Example);
  EXPECT_TRUE(HintOf(name).contains(QStringLiteral("z. B. ") + example)) << HintOf(name).toStdString();
  std::vector<std::pair<QString, QString>> values{{name, example}};
  for (const auto& [field, value] : r.Context) values.push_back({QString::fromLatin1(field), QString::fromUtf8(value)});
  EXPECT_EQ(FindingsOn(values, {name}), "");
}

INSTANTIATE_TEST_SUITE_P(
    ShippedForm, FieldHintTextExample,
    ::testing::Values(TTextRow{"AntragstellerVornameSp1", "Karl Heinz"},
                      TTextRow{"AntragsGegnerNachnameSp1", "Dr. Schreiner"},
                      TTextRow{"AntragstellerStrasseHNrSp1", "Hauptstraße 12 a"},
                      TTextRow{"AntragsGegnerOrtSp2", "Kassel"}, TTextRow{"AntragstellerKzSp1", "A"},
                      TTextRow{"AntragstellerFirmaBezeichnung1Sp3", "Malerbetrieb Schreiner GmbH",
                               {{"AntragstellerVertreter1RefNr", "3"},
                                {"AntragstellerVertreter1Stellung", "Geschäftsführer"},
                                {"AntragstellerVertreter1Nachname", "Schreiner"}}},
                      TTextRow{"AntragsGegnerFirmaBezeichnung2Sp3", "Inh. Karl Schreiner"},
                      TTextRow{"AntragstellerFirmaTypSp3", "3"},
                      TTextRow{"AntragsGegnerGeschlechtSp2", "2"},
                      TTextRow{"AntragstellerVertreter1Stellung", "Geschäftsführer"},
                      TTextRow{"HauptAnspruchBezeichnung2", "Rechnung"},
                      TTextRow{"HauptAnspruchNummer1", "2026-0815"},
                      TTextRow{"HauptAnspruchZeile35PLZOrt", "34117 Kassel"},
                      TTextRow{"HauptAnspruchZeile35Vertragsart", "Mietvertrag"},
                      TTextRow{"SonstigerAnspruchZeile1", "Mietkaution aus Vertrag vom 01.03.24"},
                      TTextRow{"SonstigerAnspruchZeile2", "Schadensersatz für beschädigten Zaun am 12.05.26"},
                      TTextRow{"ForderungsuebergangLaufendeZinsenZeitraum1", "1"},
                      TTextRow{"StreitigesVerfahrenGericht", "1"},
                      TTextRow{"ProzessbevollmaechtigterName", "Schreiner, Karla"},
                      TTextRow{"ProzessbevollmaechtigterKennziffer", "12345678"},
                      TTextRow{"Kreditgeber2Jahreszins", "7,95"},
                      TTextRow{"AntragstellerGeschaeftszeichen", "R-2026-0815"},
                      TTextRow{"GegenleistungUnterschrift", "Kassel, 13.12.26"}));

// The rate's examples: the statutory 5 points over the base rate against a person, with the cross,
// and a fixed rate with decimals, without it.
TEST(FieldHints, InterestRateExamplesAreRatesTheReviewTakes) {
  const QString hint = HintOf(QStringLiteral("ForderungsuebergangLaufendeZinsenZinssatz1"));
  const QRegularExpression examples(QStringLiteral("z\\. B\\. (\\d+) oder (\\d+,\\d+)"));
  const QRegularExpressionMatch m = examples.match(hint);
  ASSERT_TRUE(m.hasMatch()) << hint.toStdString();
  const TFieldLists lists = EmptyForm();
  const QString p = QStringLiteral("ForderungsuebergangLaufendeZinsen");
  for (const auto& [rate, overBase] : {std::pair<QString, QString>{m.captured(1), QStringLiteral("X")},
                                       std::pair<QString, QString>{m.captured(2), QString()}}) {
    SCOPED_TRACE(rate.toStdString());
    EXPECT_LE(rate.size(), Field(lists, p + QStringLiteral("Zinssatz1")).MaxLength());
    // A complete interest line around the example: claim line 32 with an amount, yearly, from a date.
    EXPECT_EQ(FindingsOn({{QStringLiteral("HauptAnspruchKatalogNr1"), QStringLiteral("11")},
                          {QStringLiteral("HauptAnspruchBezeichnung1"), QStringLiteral("Rechnung")},
                          {QStringLiteral("HauptAnspruchDatumVon1"), QStringLiteral("14.08.26")},
                          {QStringLiteral("HauptAnspruchBetrag1"), QStringLiteral("1785,00")},
                          {p + QStringLiteral("ZeilenNr1"), QStringLiteral("32")},
                          {p + QStringLiteral("Zinssatz1"), rate},
                          {p + QStringLiteral("UeberBasiszins1"), overBase},
                          {p + QStringLiteral("Zeitraum1"), QStringLiteral("1")},
                          {p + QStringLiteral("Ab1"), QStringLiteral("15.09.26")}},
                         {p + QStringLiteral("ZeilenNr1"), p + QStringLiteral("Zinssatz1"), p + QStringLiteral("Ab1")}),
              "");
  }
}

}  // namespace

/*
 * Checks how the wizard definition XML is read. Small documents are assembled from string
 * templates (Doc wraps the steps, Step wraps the fields, Field wraps one box, plus the
 * kValidation, kDigits and kPrivate fragments). Each is parsed with TWizardDefinition::Parse and
 * turned into per-step field lists by BuildFieldLists. The tests cover which elements each field
 * kind honours, font choice, hints, 8-bit encodings and the German error messages. ErrorOf catches
 * EDefinitionError so the DefinitionErrors table can inspect the message. No state is shared
 * between tests; each builds its own definition.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <QRegularExpression>

#include "TestSupport.h"
#include "definition/WizardSteps.h"
#include "rules/uValueRules.h"
#include "storage/uFileHelpers.h"
#include "storage/uWin1252.h"

namespace {
// A definition around the given steps' XML.
QByteArray Doc(const QString& steps, const QString& decl = QStringLiteral("<?xml version=\"1.0\"?>")) {
  // The declaration is followed by a newline before the root, so error line numbers in the table
  // count from it. The steps text is inserted verbatim and the whole string is encoded as UTF-8.
  return (decl + QStringLiteral("\n<wizardSteps Art=\"x\">") + steps + QStringLiteral("</wizardSteps>")).toUtf8();
}

// The metric mixes a comma decimal ("10,5") with a point ("80.25"), so both separators are read:
// StepsTextsAndMetric expects 10.5 and 80.25. Every step gets Step="1" whatever its position.
QString Step(const QString& fields, const QString& font = QStringLiteral("<size>10</size><family>Courier New</family><style>Bold</style>")) {
  return QStringLiteral(
             "<wizardStep Step=\"1\"><infoText>Zeile A||Zeile B</infoText><navigationText>Hinweis</navigationText>"
             "<stepMetric><left>0</left><top>10,5</top><width>210</width><height>80.25</height></stepMetric>"
             "<font>%1</font><fields>%2</fields></wizardStep>")
      .arg(font, fields);
}

// The left value "12,5" uses a comma and reads back as 12.5.
QString Field(const QString& name, const QString& type, const QString& extra = QString()) {
  return QStringLiteral(
             "<field Name=\"%1\"><type>%2</type>"
             "<fieldMetric><left>12,5</left><top>20</top><width>80</width><height>5</height></fieldMetric>%3</field>")
      .arg(name, type, extra);
}

// Length limit 35; EveryKindAndWhatItReads expects it only on the plain edit.
const QString kValidation = QStringLiteral("<validation><length>35</length></validation>");
// Eight digit cells, honoured only by EditExt.
const QString kDigits = QStringLiteral("<extraParameters><numberOfDigits>8</numberOfDigits></extraParameters>");
// Capitalised "True" is what switches the private font on; the lowercase form is ignored.
const QString kPrivate = QStringLiteral(
    "<usePrivateFont>True</usePrivateFont><privateFont><size>7</size><family>Arial</family><style>Italic</style></privateFont>");

// Parse errors propagate as exceptions. The name "test.xml" is what every error message must
// mention.
TFieldLists Build(const QByteArray& xml) {
  auto def = TWizardDefinition::Parse(xml, QStringLiteral("test.xml"));
  TFieldLists lists;
  BuildFieldLists(*def, lists);
  return lists;
}

// The German message of a definition that cannot be used.
QString ErrorOf(const QByteArray& xml) {
  // Returns an empty string when the definition loads, which the error test treats as a failure.
  try {
    Build(xml);
  } catch (const EDefinitionError& e) {
    return e.Message();
  }
  return QString();
}
}  // namespace

TEST(Definition, StepsTextsAndMetric) {
  // Two steps without fields still give two field lists, each with zero fields.
  auto def = TWizardDefinition::Parse(Doc(Step(QString()) + Step(QString())), QStringLiteral("t.xml"));
  ASSERT_EQ(def->StepCount(), 2);
  EXPECT_EQ(def->InfoText(0), QStringLiteral("Zeile A||Zeile B"));
  EXPECT_EQ(def->NavigationText(1), QStringLiteral("Hinweis"));
  EXPECT_FLOAT_EQ(def->StepMetric(0).Top, 10.5f);
  EXPECT_FLOAT_EQ(def->StepMetric(0).Height, 80.25f);
  TFieldLists lists;
  BuildFieldLists(*def, lists);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].Count(), 0);
}

TEST(Definition, EveryKindAndWhatItReads) {
  const TFieldLists lists = Build(Doc(Step(
      Field(QStringLiteral("E"), QStringLiteral("Edit"), kValidation + kDigits) +
      Field(QStringLiteral("X"), QStringLiteral("EditExt"), kValidation + kDigits) +
      Field(QStringLiteral("D"), QStringLiteral("DateEdit"), kValidation) +
      Field(QStringLiteral("C"), QStringLiteral("Combobox")) + Field(QStringLiteral("CE"), QStringLiteral("ComboEdit")) +
      Field(QStringLiteral("K"), QStringLiteral("Checkbox"), kValidation + kDigits + kPrivate) +
      Field(QStringLiteral("B"), QStringLiteral("Button")) + Field(QStringLiteral("P"), QStringLiteral("Edit"), kValidation + kPrivate))));
  ASSERT_EQ(lists.size(), 1u);
  const TFormFieldList& l = lists[0];
  ASSERT_EQ(l.Count(), 8);
  // The Edit reads its length but ignores the digit count, which stays 0.
  EXPECT_EQ(l.Fields(0)->Kind(), TFormFieldKind::Edit);
  EXPECT_EQ(l.Fields(0)->MaxLength(), 35);
  EXPECT_EQ(l.Fields(0)->NumberOfDigits(), 0);
  EXPECT_EQ(l.Fields(1)->Kind(), TFormFieldKind::EditExt);
  EXPECT_EQ(l.Fields(1)->NumberOfDigits(), 8);
  EXPECT_EQ(l.Fields(2)->Kind(), TFormFieldKind::DateEdit);
  // A DateEdit keeps MaxLength 0 even though a validation length is given.
  EXPECT_EQ(l.Fields(2)->MaxLength(), 0);
  EXPECT_EQ(l.Fields(3)->Kind(), TFormFieldKind::Combobox);
  EXPECT_EQ(l.Fields(4)->Kind(), TFormFieldKind::ComboEdit);
  EXPECT_EQ(l.Fields(5)->Kind(), TFormFieldKind::Checkbox);
  EXPECT_EQ(l.Fields(5)->MaxLength(), 0);
  EXPECT_EQ(l.Fields(6)->Kind(), TFormFieldKind::Button);
  EXPECT_FLOAT_EQ(l.Fields(0)->Left(), 12.5f);
  // Step font for the edit, the private one where asked; check box and button keep Arial 10.
  EXPECT_EQ(l.Fields(0)->Font().family(), QStringLiteral("Courier New"));
  EXPECT_TRUE(l.Fields(0)->Font().bold());
  // The check box ignores validation, digits and the private font, keeping Arial 10 regular.
  EXPECT_EQ(l.Fields(5)->Font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(l.Fields(5)->Font().pointSize(), 10);
  EXPECT_FALSE(l.Fields(5)->Font().italic());
  // The private font replaces the step's Courier New bold entirely: size 7, italic, not bold.
  EXPECT_EQ(l.Fields(7)->Font().pointSize(), 7);
  EXPECT_TRUE(l.Fields(7)->Font().italic());
  EXPECT_FALSE(l.Fields(7)->Font().bold());
}

TEST(Definition, UnknownKindsAndWrongCaseAreLeftOut) {
  const QString lower = QStringLiteral("<usePrivateFont>true</usePrivateFont>");
  const TFieldLists lists = Build(Doc(Step(Field(QStringLiteral("A"), QStringLiteral("edit"), kValidation) +
                                           Field(QStringLiteral("B"), QStringLiteral("Edit"), kValidation + lower) +
                                           Field(QStringLiteral("C"), QStringLiteral("Slider")) +
                                           Field(QStringLiteral("D"), QStringLiteral("Checkbox")))));
  // Lowercase "edit" and the unknown "Slider" are dropped. The Checkbox survives without a
  // validation element, which an Edit would need.
  ASSERT_EQ(lists[0].Count(), 2);
  EXPECT_EQ(lists[0].Fields(0)->Name(), QStringLiteral("B"));
  EXPECT_EQ(lists[0].Fields(0)->Font().family(), QStringLiteral("Courier New"));  // "true" is not "True"
  EXPECT_EQ(lists[0].Fields(1)->Name(), QStringLiteral("D"));
}

TEST(Definition, StyleOtherThanBoldOrItalicIsRegular) {
  const QString regular = QStringLiteral(
      "<usePrivateFont>True</usePrivateFont><privateFont><size>9</size><family>Arial</family><style></style></privateFont>");
  const TFieldLists lists = Build(Doc(Step(Field(QStringLiteral("A"), QStringLiteral("Edit"), kValidation) +
                                           Field(QStringLiteral("B"), QStringLiteral("Edit"), kValidation + regular))));
  // The step font's "Bold" still applies to A; the empty private style on B yields neither bold
  // nor italic.
  EXPECT_TRUE(lists[0].Fields(0)->Font().bold());
  EXPECT_FALSE(lists[0].Fields(1)->Font().bold());
  EXPECT_FALSE(lists[0].Fields(1)->Font().italic());
}

TEST(Definition, HintIsOptionalAndKeptOnTheField) {
  // Wrapped over lines as an editor leaves it; one character Windows-1252 cannot hold.
  const QString hint = QStringLiteral("<hint>\n      Betrag mit Komma,\n      z. B. 12,50 \u2713 \u20AC.\n    </hint>");
  auto def = TWizardDefinition::Parse(
      Doc(Step(Field(QStringLiteral("A"), QStringLiteral("Edit"), kValidation + hint) +
               Field(QStringLiteral("B"), QStringLiteral("Checkbox"), QStringLiteral("<hint/>")) +
               Field(QStringLiteral("C"), QStringLiteral("Button"), QStringLiteral("<hint>Nur so.</hint>")) +
               Field(QStringLiteral("D"), QStringLiteral("Combobox")))),
      QStringLiteral("t.xml"));
  const TXMLFieldsType views = def->WizardDefinition().Items(0).Fields();
  // Whitespace and line breaks inside the hint collapse to single spaces and the ends are trimmed.
  // The check mark becomes "?" because Windows-1252 cannot hold it, while the euro sign survives.
  // This already holds in the raw XML view, before the field lists are built.
  EXPECT_EQ(views.Items(0).Hint(), QStringLiteral("Betrag mit Komma, z. B. 12,50 ? \u20AC."));
  EXPECT_EQ(views.Items(3).Hint(), QString());
  TFieldLists lists;
  BuildFieldLists(*def, lists);
  ASSERT_EQ(lists[0].Count(), 4);
  EXPECT_EQ(lists[0].Fields(0)->Hint(), QStringLiteral("Betrag mit Komma, z. B. 12,50 ? \u20AC."));
  // An empty <hint/> and a missing hint both give an empty string.
  EXPECT_EQ(lists[0].Fields(1)->Hint(), QString());
  EXPECT_EQ(lists[0].Fields(2)->Hint(), QStringLiteral("Nur so."));
  EXPECT_EQ(lists[0].Fields(3)->Hint(), QString());
}

// A definition of our own form from before the hints, or a foreign one without any: it loads as
// before, and the context help is what the rules alone say.
TEST(Definition, TheShippedFormWithoutAnyHintLoads) {
  QString text = QString::fromUtf8(LoadFileToString(DefinitionFileName(SourceRuntimeFolder())));
  const int hints = int(text.count(QStringLiteral("<hint>")));
  // The shipped file carries 153 hints; this count must change with the file.
  EXPECT_EQ(hints, 153);
  // The pattern only matches hints without markup inside, so the assert below catches any hint
  // element left behind.
  text.remove(QRegularExpression(QStringLiteral("\\s*<hint>[^<]*</hint>")));
  ASSERT_FALSE(text.contains(QStringLiteral("hint>")));
  // The stripped text must still parse and give the same fields in the same order, now all without
  // hints.
  TFieldLists lists = Build(text.toUtf8());
  TFieldLists shipped;
  BuildFieldLists(*TWizardDefinition::Load(DefinitionFileName(SourceRuntimeFolder())), shipped);
  ASSERT_EQ(lists.size(), shipped.size());
  for (std::size_t s = 0; s < lists.size(); ++s) {
    ASSERT_EQ(lists[s].Count(), shipped[s].Count());
    for (int i = 0; i < lists[s].Count(); ++i) {
      EXPECT_EQ(lists[s].Fields(i)->Name(), shipped[s].Fields(i)->Name());
      EXPECT_TRUE(lists[s].Fields(i)->Hint().isEmpty());
      EXPECT_FALSE(shipped[s].Fields(i)->Hint().isEmpty());
    }
  }
  TFormField* signature = FieldByName(lists, QStringLiteral("GegenleistungUnterschrift"));
  ASSERT_NE(signature, nullptr);
  // With no hint, the context help for the signature field still comes from the rules, while the
  // surname field gets none.
  EXPECT_EQ(GetContextHelpText(*signature),
            QStringLiteral("Vergessen Sie nicht das Formular vor dem Absenden zu unterschreiben."));
  EXPECT_EQ(GetContextHelpText(*FieldByName(lists, QStringLiteral("AntragstellerNachnameSp1"))), QString());
}

// what labels the case in failure output; mustMention lists the fragments the message has to
// contain.
struct BadDefinition {
  const char* what;
  QByteArray xml;
  QStringList mustMention;
};

class DefinitionErrors : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(DefinitionErrors, AreReportedInGermanWithThePlace) {
  const BadDefinition& c = GetParam();
  const QString msg = ErrorOf(c.xml);
  ASSERT_FALSE(msg.isEmpty()) << c.what;
  // Each message must name the file passed to Parse, so the user can find the faulty definition.
  EXPECT_TRUE(msg.contains(QStringLiteral("test.xml"))) << qPrintable(msg);
  for (const QString& word : c.mustMention) EXPECT_TRUE(msg.contains(word)) << c.what << ": " << qPrintable(msg);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DefinitionErrors,
    ::testing::Values(
        BadDefinition{"not well-formed", QByteArray("<?xml version=\"1.0\"?>\n<wizardSteps>\n  <wizardStep>\n</wizardSteps>"),
                      {QStringLiteral("Zeile 4"), QStringLiteral("Spalte")}},
        BadDefinition{"wrong root", QByteArray("<steps/>"), {QStringLiteral("wizardSteps")}},
        BadDefinition{"no step", Doc(QString()), {QStringLiteral("keinen Wizardschritt")}},
        BadDefinition{"missing metric element",
                      Doc(Step(QStringLiteral("<field Name=\"Ort\"><type>Edit</type>") + kValidation +
                               QStringLiteral("<fieldMetric><left>1</left><top>1</top><width>1</width></fieldMetric></field>"))),
                      {QStringLiteral("Schritt 1"), QStringLiteral("\"Ort\""), QStringLiteral("\"height\"")}},
        BadDefinition{"not a number", Doc(Step(QString()) + Step(Field(QStringLiteral("PLZ"), QStringLiteral("Edit"),
                                                                    QStringLiteral("<validation><length>fünf</length></validation>")))),
                      {QStringLiteral("Schritt 2"), QStringLiteral("PLZ"), QStringLiteral("length"), QStringLiteral("fünf")}},
        BadDefinition{"edit without validation", Doc(Step(Field(QStringLiteral("N"), QStringLiteral("Edit")))),
                      {QStringLiteral("validation")}},
        BadDefinition{"private font missing", Doc(Step(Field(QStringLiteral("K"), QStringLiteral("Checkbox"),
                                                             QStringLiteral("<usePrivateFont>True</usePrivateFont>")))),
                      {QStringLiteral("privateFont")}},
        BadDefinition{"bad step metric",
                      Doc(QStringLiteral("<wizardStep><stepMetric><left>a</left></stepMetric></wizardStep>")),
                      {QStringLiteral("Schritt 1"), QStringLiteral("left")}}));

// These roots have no Art attribute and still load. The euro sign goes through ToWin1252 because
// Latin-1 has no euro. All three encodings must yield the same QString names.
TEST(Definition, EightBitEncodingsLoadLikeUtf8) {
  const QString steps = Step(Field(QStringLiteral("StraßeÄ"), QStringLiteral("Edit"), kValidation));
  const QByteArray latin1 = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<wizardSteps>%1</wizardSteps>")
                                .arg(steps)
                                .toLatin1();
  const QByteArray cp1252 = ToWin1252(
      QStringLiteral("<?xml version='1.0' encoding='windows-1252'?><wizardSteps>%1</wizardSteps>")
          .arg(Step(Field(QStringLiteral("Preis€"), QStringLiteral("Edit"), kValidation))));
  EXPECT_EQ(Build(latin1)[0].Fields(0)->Name(), QStringLiteral("StraßeÄ"));
  EXPECT_EQ(Build(cp1252)[0].Fields(0)->Name(), QStringLiteral("Preis€"));
  EXPECT_EQ(Build(Doc(steps))[0].Fields(0)->Name(), QStringLiteral("StraßeÄ"));
}

TEST(Definition, MissingFileHasItsOwnMessage) {
  // FAIL runs only if Load returns instead of throwing.
  try {
    TWizardDefinition::Load(QStringLiteral("/nonexistent/WizardSteps.xml"));
    FAIL();
  } catch (const EDefinitionMissing& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Die Formatbeschreibung der Wizarddatei konnte nicht gefunden werden!"));
  }
}

TEST(Definition, LoadsFromAFolder) {
  QTemporaryDir dir;
  // DefinitionFileName turns a folder into the definition's path, the same call Load's caller
  // uses. A single Button needs no validation element, so this minimal file is valid.
  QFile f(DefinitionFileName(dir.path()));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Doc(Step(Field(QStringLiteral("A"), QStringLiteral("Button")))));
  f.close();
  auto def = TWizardDefinition::Load(DefinitionFileName(dir.path()));
  EXPECT_EQ(def->StepCount(), 1);
}

#include "rules/uEditorRules.h"

#include <QComboBox>
#include <algorithm>
#include <QWidget>

#include "editor/uFormEditors.h"
#include "editor/uFormularEditorControls.h"
#include "platform/UserDialogs.h"
#include "platform/uClock.h"
#include "platform/uColors.h"
#include "rules/uFieldFit.h"

bool ValidateDateText(TFormField& field, const QString& editorText, QString* newEditorText, bool showRefusal) {
  if (newEditorText) newEditorText->clear();
  const TDateCheck c = CheckDateEntry(field.Name(), editorText, Clock().Today(), int(field.MaxLength()));
  if (!c.Accept) {
    if (showRefusal) Dialogs().ShowWarning(c.Message);
    return false;
  }
  if (c.Rewrite) {
    field.SetValue(c.NewText);
    if (newEditorText) *newEditorText = c.NewText;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The editor side: the rules change the shown step's editors only through the editor list.

namespace {

void AssignList(QWidget* editor, const TChoiceList& list) {
  if (auto* combo = qobject_cast<TFormularComboBox*>(editor))
    combo->SetLists(list.DropDownWidth, list.TextCommaText(), list.CodeCommaText());
}

}  // namespace

void ApplyLengthRule(TFormEditorList& editors, const TFormField& field) {
  if (field.Kind() != TFormFieldKind::Edit && field.Kind() != TFormFieldKind::EditExt) return;
  QWidget* editor = editors.EditorByName(field.Name());
  if (!editor) return;
  int limit = EditorMaxLength(field, field.Value());
  // A date is typed in full and stored in the box's form when it is left.
  if (DateFieldRule(field.Name()) != TDateFieldRule::None) limit = std::max(limit, kTypedDateLength);
  // An IBAN is pasted whole into its first box and runs on into the next ones.
  limit = std::max(limit, BankFieldInputLength(field.Name()));
  SetEditorMaxLength(editor, limit);
}

bool HasFaceColour(TFormFieldKind kind) {
  return kind == TFormFieldKind::Edit || kind == TFormFieldKind::EditExt || kind == TFormFieldKind::DateEdit ||
         kind == TFormFieldKind::Combobox || kind == TFormFieldKind::ComboEdit;
}

void SetEditorFocused(TFormEditorList& editors, const TFormField& field, bool focused) {
  QWidget* w = editors.EditorByName(field.Name());
  if (w && HasFaceColour(field.Kind())) SetEditorColor(w, ColorFromBGR(focused ? kEditorFocusBGR : kEditorNormalBGR));
}

void SetEditorEnabled(TFormEditorList& editors, const QString& name, TFormFieldKind kind, bool enabled) {
  QWidget* w = editors.EditorByName(name);
  if (!w) return;
  w->setEnabled(enabled);
  if (HasFaceColour(kind)) SetEditorColor(w, ColorFromBGR(enabled ? kEditorNormalBGR : kEditorDisabledBGR));
}

void SetEditorReadOnly(TFormEditorList& editors, const QString& name) {
  if (QWidget* w = editors.EditorByName(name)) SetEditorReadOnly(w, true);
}

void ProtectCourtName(TFormEditorList& editors, const TFormField& field) {
  if (field.Name() == QLatin1String("AmtsgerichtName")) SetEditorReadOnly(editors, field.Name());
}

void BuildReferenceLists(TFormEditorList& editors, const TFormField& field, const TFieldLists& lists) {
  if (!IsReferenceField(field.Name())) return;
  QWidget* w = editors.EditorByName(field.Name());
  if (!w) return;
  TChoiceList list;
  if (!ReferenceChoiceList(field.Name(), lists, &list)) return;
  // The list selects the field's value as it is now, not the one loaded with the step: a choice
  // made since then must still show after the list was opened and left with Escape.
  if (auto* combo = qobject_cast<TFormularComboBox*>(w)) combo->SetText(field.Value());
  AssignList(w, list);
}

void EnableSecondColumns(TFormEditorList& editors, const TFormField& field) {
  const std::vector<TDependentField> fields = SecondColumnFields(field.Name());
  if (fields.empty()) return;
  // Untrimmed on purpose: a blank surname is an entry the user made.
  const bool enabled = !field.Value().isEmpty();
  for (const TDependentField& f : fields) SetEditorEnabled(editors, f.Name, f.Kind, enabled);
}

void ApplyDerivedFields(TFormEditorList& editors, const TFormField& field) {
  if (QWidget* w = editors.EditorByName(field.Name())) {
    QString cut;
    const QString text = EditorText(w);
    if (const TBankFieldLink* link = BankFieldAdvance(field.Name(), text, &cut)) {
      // Writing back a shorter text comes round here again and then finds nothing to cut.
      if (text != cut) SetEditorText(w, cut);
      if (QWidget* next = editors.EditorByName(link->Next)) {
        next->setFocus(Qt::OtherFocusReason);
        MarkFocusMovedOnByItself(next);
        // The rest of a pasted IBAN fills the next box, which moves on in turn when it is full.
        const QString rest = text.mid(link->Length);
        if (link->CarriesOn && !rest.isEmpty()) SetEditorText(next, rest);
      }
    }
  }
  if (field.Name() == QLatin1String("AmtsgerichtPLZOrt")) {
    QWidget* nameEditor = editors.EditorByName(QStringLiteral("AmtsgerichtName"));
    if (!nameEditor) return;
    // By selection index, not by code: several entries share a code.
    auto* court = qobject_cast<QComboBox*>(editors.EditorByName(field.Name()));
    const QString name = CourtNameForIndex(court ? court->currentIndex() : -1);
    if (EditorText(nameEditor) != name) SetEditorText(nameEditor, name);
  }
}

void PrepareStepEditors(TFormEditorList& editors, TFieldLists& lists) {
  for (int i = 0; i < editors.Count(); ++i) {
    QWidget* w = editors.Items(i);
    TFormField* f = w ? EditorField(w) : nullptr;
    if (!f) continue;
    if (f->Kind() == TFormFieldKind::Combobox) {
      if (const TChoiceList* l = FixedChoiceList(f->Name(), f->Kind())) AssignList(w, *l);
      BuildReferenceLists(editors, *f, lists);
    } else if (f->Kind() == TFormFieldKind::ComboEdit) {
      if (const TChoiceList* l = FixedChoiceList(f->Name(), f->Kind())) AssignList(w, *l);
    }
    if (auto* edit = qobject_cast<TFormularEdit*>(w)) {
      if (IsAmountField(f->Name()))
        edit->SetDroppedCharacters(QStringLiteral("."), QStringLiteral("Beträge stehen ohne Tausenderpunkte im "
                                                                       "Formular, z. B. 1234567,89."));
      else if (BankFieldInputLength(f->Name()) > 0)
        edit->SetDroppedCharacters(QStringLiteral(" "));
    }
    ApplyApplicationDateDefault(*f);
    EnableSecondColumns(editors, *f);
    ProtectCourtName(editors, *f);
  }
}

bool ValidateDateField(TFormEditorList& editors, TFormField& field, const TFieldLists& lists, bool showRefusal) {
  if (DateFieldRule(field.Name()) == TDateFieldRule::None) return true;
  QWidget* w = editors.EditorByName(field.Name());
  QString text = w ? EditorText(w) : field.Value();
  // An untouched date edit shows only its separators.
  if (field.Kind() == TFormFieldKind::DateEdit &&
      TrimBlanks(QString(text).remove(QLatin1Char('.')).remove(QLatin1Char('_'))).isEmpty())
    text.clear();
  QString newText;
  if (!ValidateDateText(field, text, &newText, showRefusal)) return false;
  if (w && !newText.isEmpty() && EditorText(w) != newText) SetEditorText(w, newText);
  return true;
}

/*
 * Converts between Windows-1252 bytes and QString, where only bytes 0x80 to 0x9F need the table
 * and every other byte is its own code point. FitToWin1252 makes text printable on the form: each
 * character the encoding lacks is replaced by a table letter or by its decomposed base letters, or
 * dropped and listed as refused. Win1252FitNotice turns that result into one German message.
 */
#include "storage/uWin1252.h"

namespace {
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};
}  // namespace

QChar Win1252ToUnicode(unsigned char b) {
  // kHigh holds the character for each byte from 0x80 on, in byte order.
  if (b >= 0x80 && b <= 0x9F) return QChar(kHigh[b - 0x80]);
  return QChar(char16_t(b));
}

int UnicodeToWin1252(QChar c) {
  const char16_t u = c.unicode();
  // The reverse mapping searches the 32 table entries linearly and returns -1 for any character
  // with no byte.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return int(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == u) return 0x80 + i;
  return -1;
}

QString FromWin1252(const QByteArray& bytes) {
  // One byte per character, so the output has exactly the input's length.
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = Win1252ToUnicode(static_cast<unsigned char>(bytes[i]));
  return out;
}

QByteArray ToWin1252(const QString& text) {
  QByteArray out(text.size(), Qt::Uninitialized);
  char* d = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const int b = UnicodeToWin1252(text[i]);
    // A character with no byte is written as '?', so an emoji's two surrogates become two '?'.
    d[i] = b < 0 ? '?' : char(b);
  }
  return out;
}

bool IsWin1252Text(const QString& text) {
  for (QChar c : text)
    if (UnicodeToWin1252(c) < 0) return false;
  return true;
}

QString StripNonWin1252(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (UnicodeToWin1252(c) >= 0) out.append(c);
  return out;
}

namespace {

// Letters with no decomposition to a base letter.
QString TableReplacement(char32_t c) {
  switch (c) {
    case 0x0141: return QStringLiteral("L");  // Ł
    case 0x0142: return QStringLiteral("l");  // ł
    case 0x0110: return QStringLiteral("D");  // Đ
    case 0x0111: return QStringLiteral("d");  // đ
    case 0x0131: return QStringLiteral("i");  // dotless ı
    case 0x0126: return QStringLiteral("H");  // Ħ
    case 0x0127: return QStringLiteral("h");  // ħ
    case 0x0166: return QStringLiteral("T");  // Ŧ
    case 0x0167: return QStringLiteral("t");  // ŧ
    case 0x014A: return QStringLiteral("N");  // Ŋ
    case 0x014B: return QStringLiteral("n");  // ŋ
    case 0x018F: return QStringLiteral("E");  // Ə
    case 0x0259: return QStringLiteral("e");  // ə
    case 0x0138: return QStringLiteral("k");  // ĸ
    default: return QString();
  }
}

bool InWin1252(const QString& s) {
  for (QChar c : s)
    if (UnicodeToWin1252(c) < 0) return false;
  return true;
}

// The decomposition without its combining marks, when every remaining character fits; a mark that
// Windows-1252 can carry on its base ("ǘ" to "ü") is kept.
QString DecomposedReplacement(const QString& one) {
  // Compatibility decomposition; when it changes nothing there is no base letter to fall back on.
  const QString d = one.normalized(QString::NormalizationForm_KD);
  if (d == one) return QString();
  QString base;
  QString marks;
  for (QChar c : d) {
    if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing ||
        c.category() == QChar::Mark_SpacingCombining)
      marks += c;
    else
      base += c;
  }
  // Every base character must fit, otherwise the character is refused.
  if (base.isEmpty() || !InWin1252(base)) return QString();
  if (base.size() == 1 && !marks.isEmpty()) {
    // "ǘ" decomposes to "u" with a diaeresis and an acute; "u" with the first mark recomposes to
    // "ü", which fits and is kept.
    const QString withMark = (base + marks.at(0)).normalized(QString::NormalizationForm_C);
    if (withMark.size() == 1 && InWin1252(withMark)) return withMark;
  }
  return base;
}

}  // namespace

TWin1252Fit FitToWin1252(const QString& text) {
  TWin1252Fit fit;
  fit.Text.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (UnicodeToWin1252(c) >= 0) {
      fit.Text += c;
      continue;
    }
    // A character beyond the first plane (an emoji) is one pair of surrogates.
    QString one(c);
    char32_t code = c.unicode();
    // A high surrogate without a following low one is handled alone and ends up refused.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      one += text.at(i + 1);
      code = QChar::surrogateToUcs4(c, text.at(i + 1));
      ++i;
    }
    QString replacement = TableReplacement(code);
    if (replacement.isEmpty()) replacement = DecomposedReplacement(one);
    if (replacement.isEmpty()) {
      // A refused character is left out of the text and listed once however often it occurs.
      if (!fit.Refused.contains(one)) fit.Refused << one;
      continue;
    }
    fit.Text += replacement;
    // Recorded as, for example, "Ł → L", each distinct change once.
    const QString change = one + QStringLiteral(" \u2192 ") + replacement;
    if (!fit.Changed.contains(change)) fit.Changed << change;
  }
  return fit;
}

QString Win1252FitNotice(const TWin1252Fit& fit) {
  auto quoted = [](const QStringList& items) {
    QStringList q;
    for (const QString& s : items) q << QStringLiteral("\u201E") + s + QStringLiteral("\u201C");
    return q.join(QStringLiteral(", "));
  };
  // Refused characters take precedence; changes are reported only when nothing was refused, and an
  // empty string means nothing to say.
  if (!fit.Refused.isEmpty())
    return QStringLiteral("Nicht übernommen: %1 kann auf dem Formular nicht gedruckt werden.").arg(quoted(fit.Refused));
  if (!fit.Changed.isEmpty())
    return QStringLiteral("Für das Formular umgeschrieben: %1.").arg(fit.Changed.join(QStringLiteral(", ")));
  return QString();
}

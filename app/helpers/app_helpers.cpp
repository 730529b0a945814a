/*
 * Trims, shortens and formats text for display, finds branches by id and picks the name to show
 * for one. The functions keep no state.
 */
#include "app/helpers/app_helpers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Only 0 to 9: a number typed or received in another script is not read as one.
bool isAsciiDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

// The dots come on top of length: "abcdef" with 4 gives "abcd...", seven characters.
QString shorten(const QString& text, qsizetype length) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() <= length) return trimmed;
  return trimmed.left(length) + u"..."_s;
}

QString emptyAsDash(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? u"-"_s : trimmed;
}

// Unlike emptyAsDash, keeps text made only of spaces as it is.
QString orDash(const QString& text) {
  return text.isEmpty() ? u"-"_s : text;
}

QString onlyDigits(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (isAsciiDigit(c)) digits.append(c);
  return digits;
}

// True for empty text, as all_of is on an empty range.
bool isAllDigits(QStringView text) {
  return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// Groups 2, 3, 3, 4 and 2 digits: 11222333000144 becomes 11.222.333/0001-44. With any other digit
// count the text comes back unchanged, or as a dash if empty.
QString formatCnpj(const QString& text) {
  const QString digits = onlyDigits(text);
  if (digits.size() == 14)
    return digits.left(2) + u'.' + digits.mid(2, 3) + u'.' + digits.mid(5, 3) + u'/' +
           digits.mid(8, 4) + u'-' + digits.mid(12, 2);
  return text.isEmpty() ? u"-"_s : text;
}

// The pointer leads into the caller's list and is good only while that list lives unchanged.
const BranchConfig* branchById(const QList<BranchConfig>& branches, const QString& id) {
  for (const BranchConfig& branch : branches)
    if (branch.id == id) return &branch;
  return nullptr;
}

QString validBranchSelection(const QList<BranchConfig>& branches, const QString& selection) {
  if (selection == u"all" || branchById(branches, selection)) return selection;
  return u"all"_s;
}

QString branchDisplayName(const BranchConfig& branch) {
  const QString trade = branch.tradeName.trimmed();
  if (!trade.isEmpty()) return trade;
  const QString name = branch.name.trimmed();
  if (!name.isEmpty()) return name;
  return branch.legalName.trimmed();
}

/*
 * Keeps a dropdown's items and shown value in step with a list of filter options. `setSelection`
 * stores the options, derives the items from them through `values` and `labelOf`, then picks the
 * value to show, falling back to "all".
 */
#include "app/features/common/view/product_filter_dropdown.h"

using namespace Qt::StringLiterals;

namespace {

const QString kAll = u"all"_s;

const ProductFilterOption* firstWithId(const QList<ProductFilterOption>& options,
                                       const QString& id) {
  for (const ProductFilterOption& option : options)
    if (option.id == id) return &option;
  // The result points into `options`, so it lasts only as long as that list stays unchanged.
  return nullptr;
}

}  // namespace

ProductFilterDropdown::ProductFilterDropdown(QString label, std::optional<QString> selected,
                                             QList<ProductFilterOption> options,
                                             std::function<void(const QString&)> onChanged,
                                             QWidget* parent)
    : AppDropdown(std::move(label), parent) {
  // An empty function is left unconnected, since calling one would throw.
  if (onChanged) connect(this, &AppDropdown::changed, this, std::move(onChanged));
  setSelection(std::move(selected), std::move(options));
}

void ProductFilterDropdown::setSelection(std::optional<QString> selected,
                                         QList<ProductFilterOption> options) {
  // Stored first: `values`, `labelOf` and the check for the selected id below all read
  // `m_options`.
  m_options = std::move(options);
  QList<delmora::DDropdownItem> items;
  for (const QString& value : values()) items.append({value, labelOf(value), QString()});
  // Equal items are not set again, so repeating a call with the same options leaves the list
  // alone.
  if (items != dropdown()->items()) setItems(std::move(items));
  const bool held = selected && *selected != kAll && firstWithId(m_options, *selected);
  setValue(held ? *selected : kAll);
}

QString ProductFilterDropdown::shownValue() const {
  return dropdown()->value().value_or(kAll);
}

QStringList ProductFilterDropdown::values() const {
  QStringList values{kAll};
  for (const ProductFilterOption& option : m_options)
    if (!values.contains(option.id)) values.append(option.id);
  return values;
}

QString ProductFilterDropdown::labelOf(const QString& value) const {
  if (value == kAll) return u"Todos"_s;
  const ProductFilterOption* option = firstWithId(m_options, value);
  return option ? option->description : QString();
}

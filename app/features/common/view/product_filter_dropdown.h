#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "app/records/product_filter_option.h"
#include "app/widgets/app_inputs.h"

// A dropdown over a list of filter options: "Todos" (the value "all") and then each option by
// its id, read as its description. An id offered twice is offered once, at its first place and
// with its first description, since both would choose the same. A selected id the options do
// not hold shows "Todos"; the selection itself stays the owner's.
class ProductFilterDropdown final : public AppDropdown {
  Q_OBJECT
 public:
  ProductFilterDropdown(QString label, std::optional<QString> selected,
                        QList<ProductFilterOption> options,
                        std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);

  void setSelection(std::optional<QString> selected, QList<ProductFilterOption> options);

  // The value shown: the selected id when it is one of the options', else "all".
  QString shownValue() const;
  // The values offered, "all" first, and the text of each.
  QStringList values() const;
  QString labelOf(const QString& value) const;

 private:
  QList<ProductFilterOption> m_options;
};

#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>

#include "app/features/pricing/model/pricing_price_return.h"

#include "gallery/src/buttons/pressable.h"

class QCheckBox;
class QLabel;

// The grid's columns and their widths in logical pixels; header and rows take the same ones,
// inside a padding on either side, so the grid is never narrower than `kPricingGridMinWidth`.
enum class PricingColumn {
  Select,
  Product,
  Ean,
  Branch,
  Group,
  Subgroup,
  Previous,
  Released,
  Delta,
  Returned,
  Status,
  Action
};
inline constexpr int kPricingColumnCount = 12;
inline constexpr std::array<int, kPricingColumnCount> kPricingColumnWidths{
    42, 300, 128, 142, 150, 150, 106, 106, 106, 132, 70, 132};
inline constexpr int kPricingGridPadding = 17;
inline constexpr int kPricingRowHeight = 42, kPricingHeaderHeight = 34;
inline constexpr int kPricingGridMinWidth = 1598;

// What a row does for the operator; the grid forwards each to the screen state.
struct PricingRowActions {
  std::function<void(qint64 id, bool ticked)> toggleSelected;
  std::function<QCoro::Task<>(PricingPriceReturn price)> approve;
};

// What one row shows besides its price: the labels the filters give its group and subgroup.
struct PricingRowContent {
  PricingPriceReturn price;
  QString groupLabel, subgroupLabel;
  bool even = true;
  bool selected = false;
  bool approving = false;
};

// The row's small filled approval button, 108 by 28: a check-circle icon and "Aprovar"; while
// its approval runs, a small progress ring and "..." instead, and no press reaches it.
class PricingApproveButton final : public delmora::DPressable {
  Q_OBJECT
 public:
  explicit PricingApproveButton(QWidget* parent = nullptr);
  void setApproving(bool approving);
  bool loading() const override { return m_approving || busy(); }
  QString label() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_approving = false;
};

// One price's row, 42 high under a dividing line, odd rows shaded. Its texts can be selected
// and copied; a text wider than its column ends in an ellipsis (the whole text in its tooltip).
// The tick box and the approval act only for a price awaiting review. The grid reuses its rows
// for every new list, so a reload moves no widgets in or out.
class PricingGridRow final : public QWidget {
  Q_OBJECT
 public:
  explicit PricingGridRow(PricingRowActions actions, QWidget* parent = nullptr);

  void setContent(PricingRowContent content);
  const PricingRowContent& content() const { return m_content; }

  QCheckBox& checkBox() const { return *m_check; }
  PricingApproveButton& approveButton() const { return *m_approve; }
  QWidget& statusBadge() const { return *m_badge; }
  // The full text of a text column ("-" for an empty one) and the colour it is drawn in.
  QString cellText(PricingColumn column) const;
  QColor cellColor(PricingColumn column) const;
  QLabel& cellLabel(PricingColumn column) const;
  QColor fill() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void applyTexts();

  PricingRowActions m_actions;
  PricingRowContent m_content;
  QCheckBox* m_check;
  std::array<QLabel*, kPricingColumnCount> m_labels{};
  std::array<QString, kPricingColumnCount> m_texts;
  QWidget* m_badge;
  PricingApproveButton* m_approve;
};

// The header row, 34 high and shaded: the select-all tick box and the column titles.
class PricingGridHeader final : public QWidget {
  Q_OBJECT
 public:
  explicit PricingGridHeader(std::function<void(bool ticked)> toggleAllVisible,
                             QWidget* parent = nullptr);
  void setAllVisibleSelected(bool ticked);
  QCheckBox& checkBox() const { return *m_check; }
  QStringList titles() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QCheckBox* m_check;
  QList<QLabel*> m_titles;
};

#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QFont>
#include <QList>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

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

// The fonts and colours of the rows' texts, read from the theme once per render of the grid
// rather than by each of its hundreds of cells.
struct PricingRowLook {
  QFont regular, heavy, button;
  QColor primary, secondary, muted, warning, success, line, shade, brand, onBrand;

  static PricingRowLook at(const QWidget* context);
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
  void setLook(const PricingRowLook& look);
  bool loading() const override { return m_approving || busy(); }
  QString label() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_approving = false;
  PricingRowLook m_look;
};

// One price's row, 42 high under a dividing line, odd rows shaded. Its texts are painted, a
// text wider than its column ending in an ellipsis; pressing one makes it a selectable label
// there, so it can be selected and copied whole.
// The tick box and the approval act only for a price awaiting review. The grid reuses its rows
// for every new list, so a reload moves no widgets in or out.
class PricingGridRow final : public QWidget {
  Q_OBJECT
 public:
  explicit PricingGridRow(PricingRowActions actions, QWidget* parent = nullptr);

  void setContent(PricingRowContent content, const PricingRowLook& look);
  const PricingRowContent& content() const { return m_content; }

  QCheckBox& checkBox() const { return *m_check; }
  PricingApproveButton& approveButton() const { return *m_approve; }
  QWidget& statusBadge() const { return *m_badge; }
  // The full text of a text column ("-" for an empty one) and the colour it is drawn in.
  QString cellText(PricingColumn column) const;
  QColor cellColor(PricingColumn column) const;
  // Whether the text is wider than its column and shows cut with an ellipsis.
  bool elided(PricingColumn column) const;
  // The text pressed last, as a selectable label over its cell; none before a press or after
  // new content.
  QLabel* selectableCell() const;
  QColor fill() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect cellRect(PricingColumn column) const;
  std::optional<PricingColumn> textColumnAt(QPoint point) const;

  PricingRowActions m_actions;
  PricingRowContent m_content;
  PricingRowLook m_look;
  QCheckBox* m_check;
  std::array<QString, kPricingColumnCount> m_texts;
  QLabel* m_selectable = nullptr;
  std::optional<PricingColumn> m_selectableColumn;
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

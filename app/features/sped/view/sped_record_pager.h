#pragma once

#include <QCoro/QCoroTask>
#include <functional>

#include "app/helpers/list_page.h"
#include "app/widgets/themed_widgets.h"

class InlineLoadingState;
class ListPager;
namespace delmora {
class DPressable;
}

// What the pager shows: the page of records, whether one loads, and a way back or forward only
// where one exists.
struct SpedPagerState {
  ListPage page;
  bool loading = false;
  bool canGoBack = false;
  bool canGoForward = false;
};

// The bar above a block's grids: which records of how many, a ring while a page loads, the
// page of how many, and the buttons to the page before and after.
class SpedRecordPager final : public TintedBox {
  Q_OBJECT
 public:
  explicit SpedRecordPager(std::function<QCoro::Task<>(qint64 page)> goTo,
                           QWidget* parent = nullptr);
  void render(const SpedPagerState& state);

  QString rangeText() const;
  QString pageText() const;
  bool showsSpinner() const;
  delmora::DPressable& previousButton() const;
  delmora::DPressable& nextButton() const;

 private:
  ListPager* m_pager;
  InlineLoadingState* m_spinner;
};

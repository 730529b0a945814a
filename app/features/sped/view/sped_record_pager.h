#pragma once

#include <QCoro/QCoroTask>
#include <functional>

#include "app/widgets/shared_visuals.h"

class ElidedText;
class Spinner;
namespace delmora {
class DActionButton;
}

// What the pager shows: the page from 1, the page size, the total and whether a page loads;
// a way back or forward only where one exists.
struct SpedPagerState {
  qint64 page = 1;
  qint64 pageSize = 10;
  qint64 total = 0;
  bool loading = false;
  bool canGoBack = false;
  bool canGoForward = false;
};

// The bar above a block's grids: which records of how many, a ring while a page loads, the
// page of how many, and the buttons to the page before and after.
class SpedRecordPager final : public TintedBox {
  Q_OBJECT
 public:
  SpedRecordPager(std::function<QCoro::Task<>()> previous, std::function<QCoro::Task<>()> next,
                  QWidget* parent = nullptr);
  void render(const SpedPagerState& state);

  QString rangeText() const;
  QString pageText() const;
  bool showsSpinner() const;
  delmora::DActionButton& previousButton() const { return *m_previous; }
  delmora::DActionButton& nextButton() const { return *m_next; }

 private:
  ElidedText* m_range;
  Spinner* m_spinner;
  ThemedLabel* m_page;
  delmora::DActionButton* m_previous;
  delmora::DActionButton* m_next;
};

#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>

#include "app/helpers/list_page.h"
#include "app/widgets/themed_widgets.h"

class ElidedText;
class QBoxLayout;
class StatusChip;
namespace delmora {
class DPressable;
}

// A move to a page that goes at once, with nothing to wait for.
std::function<QCoro::Task<>(qint64 page)> movesAtOnce(std::function<void(qint64 page)> go);

// What a pager says of a page: which rows of how many, and which page of how many.
struct PagerTexts {
  std::function<QString(const ListPage&)> range;
  std::function<QString(const ListPage&)> page;
};

// How a pager looks. Its moves are chevron buttons named "Pagina anterior" and "Proxima pagina"
// by their tooltips, with the page's text between them or before both; or outlined buttons
// "Anterior" and "Proxima" around the page's text on a chip in the info colour.
struct PagerLook {
  enum class Moves { Chevrons, Labelled };
  Moves moves = Moves::Chevrons;
  TextLookOf range;
  TextLookOf page;  // beside chevrons
  bool pageFirst = false;
  int spacing = 8;
};

// The line that moves a paged list from page to page: what the page shows of the whole (cut
// with an ellipsis when the line is short), whatever the screen adds beside it (a page size, a
// ring while a page loads), the page's text and the moves to the page before and after, each
// offered only when it leads somewhere. A move asks `goTo` for its page and shows itself busy
// while the page that task brings is on its way.
class ListPager final : public QWidget {
  Q_OBJECT
 public:
  ListPager(PagerTexts texts, PagerLook look, std::function<QCoro::Task<>(qint64 page)> goTo,
            QWidget* parent = nullptr);

  void render(const ListPage& page, bool canGoBack, bool canGoForward);
  // Puts `widget` after the range, before the moves.
  void addBeside(QWidget* widget);

  QString rangeText() const;
  QString pageText() const;
  delmora::DPressable& previous() const { return *m_previous; }
  delmora::DPressable& next() const { return *m_next; }
  // The labelled look's page chip; none beside chevrons.
  StatusChip* pageChip() const { return m_chip; }

 private:
  PagerTexts m_texts;
  std::function<QCoro::Task<>(qint64)> m_goTo;
  QBoxLayout* m_row;
  int m_besideAt;
  ElidedText* m_range;
  ThemedLabel* m_page = nullptr;
  StatusChip* m_chip = nullptr;
  delmora::DPressable* m_previous;
  delmora::DPressable* m_next;
};

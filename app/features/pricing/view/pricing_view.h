#pragma once

#include "app/features/common/view/screen_view.h"

struct AppContext;
class InlineEmptyState;
class PricingModel;
class PricingCountdownPill;
class PricingReturnsGrid;
class PricingStatusStrip;
class PricingToolbar;
class QScrollArea;
namespace delmora {
class DButton;
}

// The pricing screen: the header with "Atualizar", the countdown and "Buscar agora", the status
// strip, the toolbar, and the grid of released prices or the card in its place. It takes nothing
// from the central state; its model loads all it shows and leaves with it.
class PricingView final : public ScreenView {
  Q_OBJECT
 public:
  explicit PricingView(AppContext& context, QWidget* parent = nullptr);

  PricingModel& model() const { return *m_model; }
  delmora::DButton& refreshButton() const { return *m_refresh; }
  delmora::DButton& searchButton() const { return *m_search; }
  PricingCountdownPill& countdownPill() const { return *m_pill; }
  PricingStatusStrip& statusStrip() const { return *m_statusStrip; }
  PricingToolbar& toolbar() const { return *m_toolbar; }
  PricingReturnsGrid& grid() const { return *m_grid; }
  InlineEmptyState& emptyState() const { return *m_empty; }
  QScrollArea& scrollArea() const { return *m_scroll; }

 protected:
  void render() override;

 private:
  void buildTree();
  void showEmpty(const QString& icon, const QString& title, const QString& message);

  PricingModel* m_model;
  QScrollArea* m_scroll;
  delmora::DButton* m_refresh;
  PricingCountdownPill* m_pill;
  delmora::DButton* m_search;
  PricingStatusStrip* m_statusStrip;
  PricingToolbar* m_toolbar;
  PricingReturnsGrid* m_grid;
  InlineEmptyState* m_empty;
};

#pragma once

#include "app/features/common/view/screen_view.h"

struct AppContext;
class FiscalDocumentsGridCard;
class FiscalDocumentsModel;
class FiscalDocumentsSummary;
class QScrollArea;

// The "Documentos fiscais" screen: the summary over the list card, in one scrolling column. It
// takes nothing from the central state; its model loads all it shows and leaves with it.
class FiscalDocumentsView final : public ScreenView {
  Q_OBJECT
 public:
  explicit FiscalDocumentsView(AppContext& context, QWidget* parent = nullptr);

  FiscalDocumentsModel& model() const { return *m_model; }
  FiscalDocumentsSummary& summary() const { return *m_summary; }
  FiscalDocumentsGridCard& gridCard() const { return *m_list; }
  QScrollArea& scrollArea() const { return *m_scroll; }

 protected:
  void render() override;
  bool event(QEvent* event) override;

 private:
  FiscalDocumentsModel* m_model;
  QScrollArea* m_scroll;
  FiscalDocumentsSummary* m_summary;
  FiscalDocumentsGridCard* m_list;
};

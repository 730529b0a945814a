#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "app/models/cfop_pending_rule.h"

class CompactIconButton;
class InlineLoadingState;
class ThemedIcon;
class ThemedLabel;
class WrapLayout;
namespace delmora {
class DButton;
}

// One suggestion: its branch, operation and CSTs as pills, the counts and the backend's reason,
// the sample products, and the button that turns it into a rule.
class PendingCfopRuleTile final : public QWidget {
  Q_OBJECT
 public:
  PendingCfopRuleTile(const CfopPendingRule& rule, QWidget* parent = nullptr);
  void setCreate(bool enabled, std::function<void()> create);
  QStringList pillTexts() const;
  QString detailText() const;
  // The "Exemplos: " line, hidden when the suggestion names no product.
  const ThemedLabel& examples() const { return *m_examples; }
  delmora::DButton& createButton() const { return *m_create; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<ThemedLabel*> m_pills;
  ThemedLabel* m_detail;
  ThemedLabel* m_examples;
  delmora::DButton* m_create;
};

// The CFOP rules the backend found missing, at the top of the rules editor: a tinted box with one
// tile per suggestion no rule covers yet, or a quiet box saying there is none; its refresh works
// whatever the editing unlock. It keeps nothing: each render shows what it is given.
class PendingCfopRulesPanel final : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    QList<CfopPendingRule> rules;  // the visible suggestions
    bool loading = false;
    bool enabled = false;
    std::function<void()> refresh;
    std::function<void(const CfopPendingRule&)> create;
  };
  explicit PendingCfopRulesPanel(QWidget* parent = nullptr);
  void render(const Inputs& inputs);

  bool hasSuggestions() const { return !m_rules.isEmpty(); }
  const ThemedLabel& title() const { return *m_title; }
  CompactIconButton& refreshButton() const { return *m_refresh; }
  const InlineLoadingState& refreshSpinner() const { return *m_spinner; }
  const QList<PendingCfopRuleTile*>& tiles() const { return m_tiles; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<CfopPendingRule> m_rules;
  ThemedIcon* m_icon;
  ThemedLabel* m_title;
  ThemedLabel* m_subtitle;
  CompactIconButton* m_refresh;
  InlineLoadingState* m_spinner;
  QWidget* m_tileHost;
  WrapLayout* m_tileFlow;
  QList<PendingCfopRuleTile*> m_tiles;
};

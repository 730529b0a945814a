#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/state/navigation/body_choice.h"
#include "app/state/state_groups.h"

class IntegrationMonitorState;
class QVBoxLayout;
class TrelmoRequiredView;

// Builds a body widget for a choice; the product's is the routing table, tests may hand others.
using ScreenFactory = std::function<QWidget*(const BodyChoice&, QWidget* parent)>;

// The one body of the home window. On every change it asks the state which body to show; a new
// choice leaves the old screen (its models are marked left at once, so late replies change
// nothing) and builds the new one. The gate is re-filled on each change.
class BodyHost final : public QWidget {
  Q_OBJECT
 public:
  BodyHost(IntegrationMonitorState& state, ScreenFactory factory = {}, QWidget* parent = nullptr);

  // `groups`: what changed; the stateless screens are rebuilt when what they show moved.
  void render(StateGroups groups = {});
  QWidget* body() const { return m_body; }
  std::optional<BodyChoice> choice() const { return m_choice; }

  // The screen the routing builds for a choice, with what the routing hands it.
  static QWidget* buildScreen(IntegrationMonitorState& state, const BodyChoice& choice,
                              QWidget* parent);

 private:
  void leave(QWidget* body);
  void refreshGate();

  IntegrationMonitorState& m_state;
  ScreenFactory m_factory;
  QVBoxLayout* m_layout;
  QPointer<QWidget> m_body;
  std::optional<BodyChoice> m_choice;
};

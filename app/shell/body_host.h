#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/helpers/coalesced_call.h"
#include "app/state/navigation/body_choice.h"

class IntegrationMonitorState;
class QVBoxLayout;

// Builds a body widget for a choice; the product's is the routing table, tests may hand others.
using ScreenFactory = std::function<QWidget*(const BodyChoice&, QWidget* parent)>;

// The one body of the home window. A screen is built when its view is chosen and kept while it
// stays chosen: it follows what it shows itself and re-renders in place. Only a new choice
// leaves the old screen (its models are marked left at once, so late replies change nothing)
// and builds the new one. The host itself renders at most once per turn of the event loop.
class BodyHost final : public QWidget {
  Q_OBJECT
 public:
  BodyHost(IntegrationMonitorState& state, ScreenFactory factory = {}, QWidget* parent = nullptr);

  QWidget* body() const { return m_body; }
  std::optional<BodyChoice> choice() const { return m_choice; }

  // The screen the routing builds for a choice, with what the routing hands it.
  static QWidget* buildScreen(IntegrationMonitorState& state, const BodyChoice& choice,
                              QWidget* parent);

 private:
  void render();
  void leave(QWidget* body);
  void refreshGate();

  IntegrationMonitorState& m_state;
  ScreenFactory m_factory;
  QVBoxLayout* m_layout;
  QPointer<QWidget> m_body;
  std::optional<BodyChoice> m_choice;
  CoalescedCall m_render;
};

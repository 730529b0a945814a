/*
 * Maps the backend's health text to a state, and a state to its technical name, its label and its
 * tone. Stopped is the fallback throughout, so doubt shows as the worst state.
 */
#include "app/records/health_state.h"

using namespace Qt::StringLiterals;

// Case is ignored but blanks aren't trimmed: "HEALTHY" is Healthy, " healthy" is Stopped.
HealthState healthStateFromApi(const std::optional<QString>& text) {
  if (!text) return HealthState::Stopped;
  const QString lower = text->toLower();
  if (lower == u"healthy") return HealthState::Healthy;
  if (lower == u"attention") return HealthState::Attention;
  return HealthState::Stopped;
}

QString healthStateText(HealthState state) {
  // Without a default label, compilers can warn when a new state isn't handled.
  switch (state) {
    case HealthState::Healthy:
      return u"HealthState.healthy"_s;
    case HealthState::Attention:
      return u"HealthState.attention"_s;
    case HealthState::Stopped:
      break;
  }
  return u"HealthState.stopped"_s;
}

QString stateLabel(HealthState state) {
  switch (state) {
    case HealthState::Healthy:
      return u"Em dia"_s;
    case HealthState::Attention:
      return u"Atenção"_s;
    case HealthState::Stopped:
      break;
  }
  return u"Parado"_s;
}

Tone healthStateTone(HealthState state) {
  switch (state) {
    case HealthState::Healthy:
      return Tone::Success;
    case HealthState::Attention:
      return Tone::Warning;
    case HealthState::Stopped:
      break;
  }
  return Tone::Danger;
}

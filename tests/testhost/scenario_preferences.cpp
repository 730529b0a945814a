/*
 * Turns a scenario's stored preferences into a list of changes and leaves the writing to the
 * caller.
 */
#include "tests/testhost/scenario_preferences.h"

#include "app/helpers/json_read.h"
#include "app/services/preference_keys.h"
#include "tests/support/app/fake_secret_protector.h"

QList<PreferenceChange> scenarioPreferences(const nlohmann::ordered_json& scenario) {
  QList<PreferenceChange> changes;
  const auto& stored = json_read::member(scenario, "storedPreferences");
  if (!stored.is_object()) return changes;
  for (const auto& [key, value] : stored.items()) {
    const QString name = QString::fromStdString(key);
    // Values of other types, such as numbers and null, are skipped without a report.
    if (value.is_boolean()) {
      changes.append(PreferenceChange::setBoolean(name, value.get<bool>()));
    } else if (value.is_string()) {
      const QString text = QString::fromStdString(value.get<std::string>());
      // Only the password is swapped for a token; other texts pass through unchanged.
      changes.append(PreferenceChange::setString(
          name, name == prefkey::kTrelmoPassword ? FakeSecretProtector::tokenFor(text) : text));
    }
  }
  return changes;
}

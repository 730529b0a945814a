#pragma once

#include <gtest/gtest.h>
#include <QCoroTask>
#include <memory>

#include "app/api/failure_texts/failure_text.h"
#include "app/platform/linux/settings_preferences.h"

// The store at `path` holding what one earlier write of `seed` left; none, failing the test,
// when it cannot be opened or written.
inline std::unique_ptr<SettingsPreferences> seededStore(const QString& path,
                                                        QList<PreferenceChange> seed) {
  auto store = SettingsPreferences::open(path);
  EXPECT_TRUE(store.ok()) << failureText(store.failure()).toStdString();
  if (!store) return nullptr;
  const Result<void> written = QCoro::waitFor((*store)->write(std::move(seed)));
  EXPECT_TRUE(written.ok()) << failureText(written.failure()).toStdString();
  if (!written) return nullptr;
  return std::move(store).value();
}

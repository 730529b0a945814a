/*
 * Pins the exact text of all three states, prefix included, so that a changed spelling fails here.
 */
#include <gtest/gtest.h>

#include "app/records/health_state.h"

using namespace Qt::StringLiterals;

TEST(HealthState, TextForms) {
  EXPECT_EQ(healthStateText(HealthState::Healthy), u"HealthState.healthy"_s);
  EXPECT_EQ(healthStateText(HealthState::Attention), u"HealthState.attention"_s);
  EXPECT_EQ(healthStateText(HealthState::Stopped), u"HealthState.stopped"_s);
}

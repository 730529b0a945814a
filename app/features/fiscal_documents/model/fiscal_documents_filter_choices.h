#pragma once

#include <QList>

#include "app/records/filter_choice.h"

// The choices of the filters the screen offers, in their order.

const QList<FilterChoice>& manifestationChoices();
const QList<FilterChoice>& fileChoices();
const QList<FilterChoice>& documentKindChoices();
const QList<FilterChoice>& fiscalEntryChoices();
// The branch filter's first choice, before the branches listed.
FilterChoice anyBranchChoice();

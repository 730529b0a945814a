#pragma once

#include <QList>
#include <QString>

// The choices of the filters the screen offers, in their order: the value a request sends and
// the label the control shows.
struct FilterChoice {
  QString value;
  QString label;
};

const QList<FilterChoice>& manifestationChoices();
const QList<FilterChoice>& fileChoices();
const QList<FilterChoice>& documentModelChoices();
const QList<FilterChoice>& fiscalEntryChoices();
// The branch filter's first choice, before the branches listed.
FilterChoice anyBranchChoice();

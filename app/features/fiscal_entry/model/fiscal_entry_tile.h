#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "app/features/fiscal_entry/model/fiscal_entry_records.h"
#include "app/features/fiscal_entry/model/fiscal_entry_status.h"

// How one queue invoice reads as a tile: its status and chips, copyable lines, reason lines with
// their money phrases emphasised, the "O que fazer" guidance, four small facts and the actions
// its status and reason call for. Pure: the view only lays it out and paints it.

enum class TileAction {
  Retry,
  LinkCfop,
  Release,
  ActivateProducts,
  LinkProduct,
  AdjustFraction,
  Launch,
  Remove
};

struct TileChip {
  QString label;
  Tone tone;
};

struct TileLine {
  QString label;
  QString value;
  QString copyValue;
  QString copyLabel;
  bool emphasized = false;
};

struct ReasonSpan {
  QString text;
  bool emphasized = false;
  bool operator==(const ReasonSpan&) const = default;
};

enum class TileFactIcon { Company, Date, Total, Attempts };

struct TileFact {
  TileFactIcon icon;
  QString text;
};

struct TileButton {
  TileAction action;
  QString label;
  bool filled = false;
};

struct FiscalEntryTile {
  QString statusLabel;
  Tone statusTone = Tone::Info;
  QList<TileChip> chips;
  QList<TileLine> lines;
  QList<QList<ReasonSpan>> reasonLines;
  QString guidance;  // empty: no guidance box
  QList<TileFact> facts;
  QList<TileButton> buttons;  // in the order shown, each only when its case calls for it
};

FiscalEntryTile fiscalEntryTile(const FiscalEntryDocument& document);

// What a screen reader hears of a tile after its status and invoice line (its name): the other
// chips, the other lines with their labels, the reason lines, the "O que fazer" guidance and
// the facts, one a line, as the tile shows them.
QString fiscalEntryTileDescription(const FiscalEntryTile& tile);

// The detectors read the reason already in lower case.
bool hasCostFractionIssue(const QString& reasonLower);
bool hasLinkableProductIssue(const QString& reasonLower);
bool hasInactiveProductIssue(const QString& reasonLower);

// The lines a reason is shown in, one per "Item n:" marker when there are two or more; never
// empty ("Sem motivo registrado." for a blank reason).
QStringList splitFiscalEntryReasonLines(const QString& reason);

// One line's plain and emphasised spans (the money phrases, missing costs and prices).
QList<ReasonSpan> buildReasonSpans(const QString& line);

// "dd/MM/yyyy" as written; "-" for none or the epoch.
QString tileDateLabel(const std::optional<QDateTime>& date);

// The label of an action's button; the launch reads "Lancando" while the invoice is busy.
QString tileActionLabel(TileAction action, bool busy);

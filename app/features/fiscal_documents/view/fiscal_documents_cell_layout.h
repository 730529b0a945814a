#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include "app/features/fiscal_documents/model/fiscal_document_records.h"
#include "app/features/fiscal_documents/model/fiscal_document_rows.h"
#include "app/features/fiscal_documents/model/fiscal_document_texts.h"

// What a grid cell holds that can be pointed at: its buttons and status icons, where they stand
// in the cell, what they show and what a press does. Painting, presses and tooltips all read
// the same list, so what is drawn is what is pressed.
struct CellPart {
  enum class Kind {
    Check,       // the row's tick
    CopyNumber,  // copies the number
    Details,     // opens the details
    CopyIssuer,  // copies the issuer's name
    CopyCnpj,    // copies the CNPJ shown
    CopyKey,     // copies the access key
    Status,      // a status icon, nothing to press
    DownloadXml,
    DownloadDanfe,
    Manifest,  // `code` is the event
    Progress,  // a running operation
  };
  Kind kind;
  QRect rect;
  QString icon;
  Tone tone = Tone::Secondary;
  QString tooltip;
  bool enabled = true;
  QString code;  // the event of a manifestation button, the text of a copy
};

struct CellState {
  bool manifesting = false;
  bool loadingDetails = false;
  bool detailsBusy = false;
};

// The parts of `column` for `document` in a cell of `cell` (the cell's own rectangle).
QList<CellPart> cellParts(const FiscalDocumentItem& document, DocumentColumn column, QRect cell,
                          const CellState& state);

/*
 * Turns one document and one column into the list of buttons and icons that stand in that cell.
 * cellParts() switches on the column, places the parts with centred() and row() or against the
 * right edge, and takes tooltips, tones and copy texts from the document. The caller gives the
 * cell's rectangle, so the parts share its coordinates. CellState puts a progress part in a
 * button's place while a request runs.
 */
#include "app/features/fiscal_documents/view/fiscal_documents_cell_layout.h"

#include "app/features/fiscal_documents/view/document_look.h"
#include "gallery/src/icons/icon_names.h"

using namespace Qt::StringLiterals;
namespace icon = delmora::icon;
using Kind = CellPart::Kind;

namespace {

constexpr int kPartPad = 8;

// QRect::center() rounds down in a cell of even size, so 1 is added back to even out the margins.
// A cell from x 0 to 39 has its centre at 19; a side of 18 starts at 19 - 9 + 1 = 11 and ends at
// 28, leaving 11 pixels on both sides.
QRect centred(QRect cell, int side) {
  return QRect(cell.center().x() - side / 2 + 1, cell.center().y() - side / 2 + 1, side, side);
}

// `count` squares of `side` with `gap` between them, centred in the cell.
QList<QRect> row(QRect cell, int count, int side, int gap) {
  // The gaps stand between squares, with none after the last. Two of 28 with a gap of 4 take 60;
  // in a cell from x 0 to 75 the centre is 37, so they start at 8 and 40 and end at 67, 8 pixels
  // from either edge.
  const int width = count * side + (count - 1) * gap;
  int x = cell.center().x() - width / 2 + 1;
  QList<QRect> rects;
  for (int i = 0; i < count; ++i, x += side + gap)
    rects << QRect(x, cell.center().y() - side / 2 + 1, side, side);
  return rects;
}

// The issuer's CNPJ wins, and a blank one falls back to the recipient's. The Issuer column tests
// and copies this same result, so its button is missing when both are blank.
QString cnpjShown(const FiscalDocumentItem& d) {
  return (d.issuerCnpj.trimmed().isEmpty() ? d.recipientCnpj : d.issuerCnpj).trimmed();
}

}  // namespace

QList<CellPart> cellParts(const FiscalDocumentItem& d, DocumentColumn column, QRect cell,
                          const CellState& state) {
  QList<CellPart> parts;
  switch (column) {
    case DocumentColumn::Select:
      parts.append({Kind::Check, centred(cell, 18), {}, Tone::Success, {}, true, {}});
      break;
    case DocumentColumn::Note:
      // Taking off the padding of 8 and then 27 sets a square of 28 against the padding: with the
      // right edge at x 99 it covers 64 to 91.
      if (!d.number.isEmpty())
        parts.append({Kind::CopyNumber,
                      QRect(cell.right() - kPartPad - 27, cell.center().y() - 13, 28, 28),
                      icon::contentCopy.toString(), Tone::Secondary, u"Copiar numero da nota"_s,
                      true, d.number});
      break;
    case DocumentColumn::Details:
      if (state.loadingDetails)
        parts.append({Kind::Progress, centred(cell, 16), {}, Tone::Success, {}, false, {}});
      else
        parts.append({Kind::Details,
                      centred(cell, 28),
                      icon::receiptLongOutlined.toString(),
                      Tone::Secondary,
                      u"Visualizar nota fiscal"_s,
                      !state.detailsBusy,
                      {}});
      break;
    case DocumentColumn::Issuer: {
      // The buttons are 24 high, at 6 and 30 below the top, so they touch without overlapping.
      // Their places are fixed: a missing name leaves the upper one empty.
      const int right = cell.right() - kPartPad - 23;
      if (!d.issuerName.trimmed().isEmpty())
        parts.append({Kind::CopyIssuer, QRect(right, cell.top() + 6, 24, 24),
                      icon::contentCopy.toString(), Tone::Secondary, u"Copiar razao social"_s, true,
                      d.issuerName.trimmed()});
      if (!cnpjShown(d).isEmpty())
        parts.append({Kind::CopyCnpj, QRect(right, cell.top() + 30, 24, 24),
                      icon::contentCopy.toString(), Tone::Secondary, u"Copiar CNPJ"_s, true,
                      cnpjShown(d)});
      break;
    }
    case DocumentColumn::AccessKey:
      parts.append(
          {Kind::CopyKey, QRect(cell.right() - kPartPad - 27, cell.center().y() - 13, 28, 28),
           icon::contentCopy.toString(), Tone::Secondary, u"Copiar chave"_s, true, d.accessKey});
      break;
    case DocumentColumn::Sefaz: {
      // The icons are gathered without a rectangle first, because their places depend on how many
      // there are: one for the XML state, then perhaps the NSU and the bonus CFOP. Three take 3 *
      // 24 + 2 * 4 = 80 pixels.
      QList<CellPart> icons;
      if (d.hasXml)
        icons.append({Kind::Status,
                      {},
                      icon::descriptionOutlined.toString(),
                      Tone::Success,
                      u"SEFAZ: XML completo disponivel."_s,
                      true,
                      {}});
      else
        icons.append({Kind::Status,
                      {},
                      icon::articleOutlined.toString(),
                      Tone::Warning,
                      u"SEFAZ: apenas resumo; XML completo ainda indisponivel."_s,
                      true,
                      {}});
      if (d.nsu && !d.nsu->isEmpty())
        icons.append({Kind::Status,
                      {},
                      icon::confirmationNumberOutlined.toString(),
                      Tone::Secondary,
                      u"NSU "_s + *d.nsu,
                      true,
                      {}});
      if (d.isBonusCfop())
        icons.append({Kind::Status,
                      {},
                      icon::cardGiftcard.toString(),
                      Tone::Info,
                      u"Documento identificado como bonificacao."_s,
                      true,
                      {}});
      const QList<QRect> rects = row(cell, int(icons.size()), 24, 4);
      for (int i = 0; i < icons.size(); ++i) {
        icons[i].rect = rects[i];
        parts.append(icons[i]);
      }
      break;
    }
    case DocumentColumn::Manifestation: {
      const ManifestStatusLook look = manifestStatusLook(d.manifestationStatus);
      parts.append({Kind::Status,
                    centred(cell, 24),
                    manifestIconName(look.icon),
                    look.tone,
                    u"Manifestacao: "_s + look.label + u'.',
                    true,
                    {}});
      break;
    }
    case DocumentColumn::FiscalEntry:
      parts.append({Kind::Status,
                    centred(cell, 24),
                    d.isFiscalEntryWritten() ? icon::factCheckOutlined.toString()
                                             : icon::assignmentLateOutlined.toString(),
                    d.isFiscalEntryWritten() ? Tone::Success : Tone::Secondary,
                    fiscalEntryTooltip(d),
                    true,
                    {}});
      break;
    case DocumentColumn::Files: {
      // Both files need the full XML. Without it the buttons keep their places but are disabled,
      // and the tooltips say why.
      const QList<QRect> rects = row(cell, 2, 28, 4);
      parts.append({Kind::DownloadXml,
                    rects[0],
                    icon::descriptionOutlined.toString(),
                    Tone::Secondary,
                    d.hasXml ? u"Baixar XML"_s : u"XML completo indisponivel"_s,
                    d.hasXml,
                    {}});
      parts.append({Kind::DownloadDanfe,
                    rects[1],
                    icon::pictureAsPdfOutlined.toString(),
                    Tone::Secondary,
                    d.hasXml ? u"Gerar DANFE PDF"_s : u"DANFE depende do XML completo"_s,
                    d.hasXml,
                    {}});
      break;
    }
    case DocumentColumn::Manifest: {
      if (state.manifesting) {
        parts.append({Kind::Progress, centred(cell, 34), {}, Tone::Success, {}, false, {}});
        break;
      }
      const QList<QRect> rects = row(cell, 4, 32, 1);
      // manifestActions() must hold at least four entries. The event's code travels in the part,
      // so a press needs no second lookup by position.
      for (int i = 0; i < 4; ++i) {
        const ManifestAction& action = manifestActions()[i];
        parts.append({Kind::Manifest, rects[i], manifestIconName(action.icon), action.tone,
                      action.label, true, action.code});
      }
      break;
    }
    case DocumentColumn::Value:
      break;
  }
  return parts;
}

/*
 * Builds the dialog that lists the monitored branches and turns a press on a tile's button into
 * the branch to consult. The dialog gives each tile a callback that answers with the tile's index,
 * and showFiscalBranches waits for that answer and maps it back to a branch of its own list. No
 * consultation starts here: the caller receives the branch and acts on it. Tiles are filled once,
 * from the branches and busy ids passed in, and have no way to be updated later.
 */
#include "app/features/fiscal_documents/view/fiscal_branches_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/helpers/date_text.h"
#include "app/widgets/clamped_text.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
namespace icon = delmora::icon;

namespace {

// Returns a function and not a finished look, because font and colours depend on the theme of the
// widget that asks.
TextLookOf smallSecondary() {
  return [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(), paletteAt(w).textSecondary};
  };
}

// An absent text and an empty one count alike, so neither produces an empty chip or line.
bool present(const std::optional<QString>& text) {
  return text && !text->isEmpty();
}

}  // namespace

FiscalBranchTile::FiscalBranchTile(const FiscalDocumentsBranch& b, bool busy,
                                   std::function<void()> consult, QWidget* parent)
    : QWidget(parent) {
  const bool ready = b.ready();
  setFixedWidth(390);
  setAccessibleName(b.branchName);
  // Captures the flag by value: the look function can be called after the constructor, when the
  // branch reference may be gone.
  auto* box = new TintedBox([ready](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{p.surface, ready ? p.success : p.warning, 12};
  });
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(8);
  const auto readyColor = [ready](const QWidget* w) {
    return ready ? paletteAt(w).success : paletteAt(w).warning;
  };
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new ThemedIcon(icon::storefrontOutlined.toString(), 20, readyColor));
  auto* name = new ClampedText(
      [](const QWidget* w) {
        return TextLook{Theme::of(w).text.bodyMedium.font(800), paletteAt(w).textPrimary};
      },
      1);
  name->setText(b.branchName);
  head->addWidget(name, 1);
  m_readiness = ready ? u"Pronta"_s : u"Pendente"_s;
  head->addWidget(new StatusChip(m_readiness, ready ? Tone::Success : Tone::Warning));
  column->addLayout(head);
  auto* message = new ClampedText(smallSecondary(), 2);
  message->setText(b.certificateMessage);
  // Keeps room for a line when the certificate message is empty, so the chips below do not move
  // up.
  message->setMinimumHeight(16);
  column->addWidget(message);

  auto* chipsHolder = new QWidget;
  auto* chips = new WrapLayout(6, 6, chipsHolder);
  chips->setContentsMargins(0, 0, 0, 0);
  // Records each text as its chip is added, so chips() lists them in the order shown.
  const auto chip = [&](const QString& text, Tone tone) {
    chips->addWidget(new StatusChip(text, tone));
    m_chips << text;
  };
  const Tone secondary = Tone::Secondary;
  chip(b.cnpj, secondary);
  if (!b.uf.isEmpty()) chip(b.uf, secondary);
  // This chip is always there and reads "NSU 0" when no number is known, whereas the maximum below
  // is simply left out.
  chip(u"NSU "_s + (present(b.ultNsu) ? *b.ultNsu : u"0"_s), secondary);
  if (present(b.maxNsu)) chip(u"Max "_s + *b.maxNsu, secondary);
  if (present(b.lastStatusCode)) chip(*b.lastStatusCode, Tone::Info);
  if (b.lastDistributionAt) chip(formatDateTimeShort(*b.lastDistributionAt), secondary);
  column->addWidget(chipsHolder);
  if (present(b.lastStatusMessage)) {
    auto* status = new ClampedText(smallSecondary(), 2);
    status->setText(*b.lastStatusMessage);
    column->addWidget(status);
  }
  m_consult = new delmora::DButton(busy ? u"Consultando"_s : u"Consultar SEFAZ"_s,
                                   delmora::DButtonVariant::Filled);
  m_consult->setIconName(icon::cloudSyncOutlined);
  m_consult->setAccessibleName(u"Consultar SEFAZ "_s + b.branchName);
  // As rich text the tooltip can wrap, where plain text would stay on one long line.
  m_consult->setToolTip(Qt::convertFromPlainText(
      u"Consulta a distribuicao DFe da SEFAZ usando o certificado A1 desta filial."_s));
  m_consult->setLoading(busy);
  // A branch that is not ready cannot be consulted, and a busy one cannot be consulted twice at
  // once.
  m_consult->setEnabled(ready && !busy);
  m_consult->setAction(std::move(consult));
  column->addWidget(m_consult, 0, Qt::AlignLeft);
}

FiscalBranchesDialog::FiscalBranchesDialog(const QList<FiscalDocumentsBranch>& branches,
                                           const QSet<QString>& consultingBranchIds,
                                           QWidget* parent)
    : delmora::ModalCard(QString(), parent) {
  setObjectName(u"fiscalBranchesDialog"_s);
  setAccessibleName(u"Filiais monitoradas"_s);
  auto* head = new QHBoxLayout;
  head->addWidget(new SectionTitle(icon::storeOutlined.toString(), u"Filiais monitoradas"_s,
                                   u"Certificado A1, ultimo NSU e consulta manual."_s),
                  1);
  auto* close = new delmora::DActionButton(icon::closeRounded, u"Fechar"_s);
  close->setAccessibleName(u"Fechar"_s);
  close->setAction([this] { dismiss(); });
  head->addWidget(close, 0, Qt::AlignTop);
  content()->addLayout(head);
  // Without branches the heading and its close button remain, and tiles() stays empty.
  if (branches.isEmpty()) {
    content()->addWidget(new InlineEmptyState(
        icon::storeOutlined.toString(), u"Nenhuma filial carregada para documentos fiscais."_s));
    return;
  }
  auto* holder = new QWidget;
  auto* flow = new WrapLayout(12, 12, holder);
  flow->setContentsMargins(0, 0, 0, 0);
  // The index is captured by value, so each button answers with its own position. It must match
  // the order of the list given to the constructor, since the caller looks the branch up by it.
  for (int i = 0; i < branches.size(); ++i) {
    auto* tile = new FiscalBranchTile(
        branches[i], consultingBranchIds.contains(branches[i].branchId), [this, i] { answer(i); });
    m_tiles.append(tile);
    flow->addWidget(tile);
  }
  content()->addWidget(holder);
}

// The list is taken by value because it is read again after the wait, when a caller's own list
// might no longer exist.
QCoro::Task<std::optional<FiscalDocumentsBranch>> showFiscalBranches(
    QWidget* context, QList<FiscalDocumentsBranch> branches, QSet<QString> consultingBranchIds) {
  auto dialog = std::make_unique<FiscalBranchesDialog>(branches, consultingBranchIds);
  delmora::ModalOptions options;
  // Two tiles and their gap take 2 * 390 + 12 = 792; a third would need 1194, so it goes to the
  // next line.
  options.width = 980;
  const std::optional<QVariant> answer =
      co_await delmora::ModalHost::of(context).show(std::move(dialog), options);
  // No answer means no choice, and an index outside the list is treated the same way: with three
  // branches 0 to 2 pass, while -1 and 3 give none.
  if (!answer || answer->toInt() < 0 || answer->toInt() >= branches.size()) co_return std::nullopt;
  co_return branches[answer->toInt()];
}

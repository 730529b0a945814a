/*
 * Shows the certificate state of one branch in a tinted box and keeps two buttons in step with it.
 * The constructor builds all the widgets once; after that render() takes the record, works out its
 * look, stores it in m_look and rewrites the texts and buttons. The colour closures given to the
 * box, icon, chip and validity line read m_look through statusColor(), so one field decides the
 * colour of them all. recolour() is the step that makes them read it again, after a new look or a
 * theme change.
 */
#include "app/features/settings/view/certificate_config_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/features/settings/view/settings_card_parts.h"
#include "app/helpers/date_text.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::DButtonVariant;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// Not a Tone: a ready and a mismatched certificate have fixed colours of their own, and a
// pending one the theme's outline, which no tone names.
QColor lookColor(CertificateLook look, const QWidget* context) {
  // The switch has no default: Pending breaks out to the return below it, which also gives any
  // value outside the four cases a colour.
  switch (look) {
    case CertificateLook::Ready:
      return QColor(0x00, 0x85, 0x6F);
    case CertificateLook::Expired:
      return Theme::of(context).colors.error;
    case CertificateLook::Attention:
      return QColor(0xB9, 0x82, 0x12);
    case CertificateLook::Pending:
      break;
  }
  return Theme::of(context).colors.outline;
}

}  // namespace

// The two actions are moved out of the struct into their buttons, so nothing here may call them
// afterwards.
CertificateConfigPanel::CertificateConfigPanel(Actions actions, QWidget* parent) : QWidget(parent) {
  setObjectName(u"certificateConfigPanel"_s);
  setAccessibleName(u"Certificado A1"_s);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Fill and border are the same status colour at 8% and 38% opacity. The closure holds the panel,
  // not a colour, so a later look reaches the box without building it again.
  auto* box = new TintedBox([this](const QWidget*) {
    const QColor c = statusColor();
    return BoxLook{withOpacity(c, 0.08), withOpacity(c, 0.38), 8};
  });
  outer->addWidget(box);
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(12, 12, 12, 12);
  auto* arranged = new QWidget;
  m_layout = new SwitchLayout(760, 12, arranged);
  m_layout->setContentsMargins(0, 0, 0, 0);
  boxColumn->addWidget(arranged);

  auto* info = new QWidget;
  auto* infoRow = new QHBoxLayout(info);
  infoRow->setContentsMargins(0, 0, 0, 0);
  infoRow->setSpacing(10);
  infoRow->addWidget(new ThemedIcon(icon::articleOutlined.toString(), 20,
                                    [this](const QWidget*) { return statusColor(); }),
                     0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  titleRow->addWidget(new ThemedLabel(u"Certificado A1"_s, [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyMedium.font(900), paletteAt(w).textPrimary};
  }));
  m_chip = new StatusChip(QString(), [this](const QWidget*) { return statusColor(); });
  m_chip->setObjectName(u"certificateStatusChip"_s);
  titleRow->addWidget(m_chip);
  titleRow->addStretch(1);
  texts->addLayout(titleRow);
  m_message = new ThemedLabel(QString(), [](const QWidget* w) {
    const Theme& theme = Theme::of(w);
    return TextLook{theme.text.bodySmall.font(), theme.colors.onSurfaceVariant};
  });
  m_message->setObjectName(u"certificateMessage"_s);
  m_message->setWordWrap(true);
  texts->addWidget(m_message);
  m_validity = new ThemedLabel(QString(), [this](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodySmall.font(800), statusColor()};
  });
  texts->addWidget(m_validity);
  infoRow->addLayout(texts, 1);
  m_layout->addWidget(info, 1);

  m_upload = settingsButton(icon::outboxOutlined, u"Enviar A1"_s, DButtonVariant::Outlined,
                            std::move(actions.upload), u"certificateUpload"_s);
  m_remove = settingsButton(icon::deleteOutline, u"Remover"_s, DButtonVariant::Text,
                            std::move(actions.remove), u"certificateRemove"_s);
  QWidget* buttons = settingsButtonRow({m_upload, m_remove}, 8);
  m_layout->addWidget(buttons, 0);
  // Index 1 is the button row, the second item added to m_layout. An item put in before it would
  // take this alignment instead.
  m_layout->itemAt(1)->setAlignment(Qt::AlignTop);
  // The panel starts as a branch with no record, idle and editable. render() recolours only when
  // the look differs from m_look, which begins as Pending, so recolour() is called here to have
  // the colours read once whatever look came out.
  render(std::nullopt, false, true);
  recolour();
}

void CertificateConfigPanel::render(const std::optional<FiscalDocumentCertificateStatus>& record,
                                    bool busy, bool editable) {
  const CertificateLook look = certificateLook(record);
  // Compared before m_look is overwritten; after the assignment the two would always be equal and
  // the colours would stay behind.
  const bool recoloured = look != m_look;
  m_look = look;
  m_chip->setLabel(certificateLabel(m_look));
  m_message->setText(certificateMessage(record));
  // True only with both a record and an end date, which is what allows the dereferences in the
  // text below.
  const bool hasValidity = record && record->validTo;
  m_validity->setVisible(hasValidity);
  m_validity->setText(hasValidity ? u"Valido ate "_s + dateLabel(record->validTo->date())
                                  : QString());
  // A record can exist and still say there is no certificate, so its presence alone doesn't turn
  // the upload into "Trocar A1". With a certificate, editable and idle, both buttons are enabled;
  // once busy, both are disabled but the removal stays visible.
  const bool has = record && record->hasCertificate;
  // The idle and busy texts are the same, so a running job doesn't change the wording.
  renderSettingsButton(*m_upload, busy, has ? u"Trocar A1"_s : u"Enviar A1"_s,
                       has ? u"Trocar A1"_s : u"Enviar A1"_s, editable && !busy);
  m_remove->setVisible(has);
  // The removal is offered only while nothing runs for the branch.
  renderSettingsButton(*m_remove, false, u"Remover"_s, u"Remover"_s, editable && has && !busy);
  if (recoloured) recolour();
}

QColor CertificateConfigPanel::statusColor() const {
  return lookColor(m_look, this);
}

QString CertificateConfigPanel::label() const {
  return certificateLabel(m_look);
}

QString CertificateConfigPanel::message() const {
  return m_message->text();
}

// isHidden() tells only whether the line itself was hidden. isVisible() would also be false while
// the panel or its page is not on screen, and the text would wrongly come back empty.
QString CertificateConfigPanel::validity() const {
  return m_validity->isHidden() ? QString() : m_validity->text();
}

// The event still goes on to QWidget after the colours are read again, so the base class's own
// handling is kept.
bool CertificateConfigPanel::event(QEvent* event) {
  if (delmora::ThemeScope::rereadsTheme(*event)) recolour();
  return QWidget::event(event);
}

void CertificateConfigPanel::recolour() {
  m_chip->refreshColor();
  m_validity->refreshLook();
  update();
}

/*
 * Shows one branch's settings in three stages: an empty band that only holds the height of a
 * closed tile, then the closed tile, then the controls built on its first opening. A render stores
 * its values at any stage but redraws only the parts that exist, so a later stage starts from the
 * last values stored. The text inputs work directly on the text models handed out by the texts
 * callback, while the switch, the entry origin and the certificate panel go through the action
 * callbacks.
 */
#include "app/features/settings/view/branch_config_form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/features/settings/model/settings_card_texts.h"
#include "app/features/settings/view/certificate_config_panel.h"
#include "app/features/settings/view/settings_banners.h"
#include "app/features/settings/view/settings_card_parts.h"
#include "app/helpers/text_model.h"
#include "app/state/settings/certificates_card_model.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/expandable_card.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/status_chip.h"
#include "app/widgets/upper_case_validator.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using delmora::Theme;

namespace {

// The default entry origins in the order offered.
const QStringList& entryOriginCodes() {
  static const QStringList codes{u"ED"_s, u"EI"_s, u"ES"_s, u"BO"_s, u"TR"_s};
  return codes;
}

bool sameRecord(const std::optional<FiscalDocumentCertificateStatus>& a,
                const std::optional<FiscalDocumentCertificateStatus>& b) {
  // Two absent records are the same; an absent and a present one differ.
  if (!a || !b) return a.has_value() == b.has_value();
  // Only these five values decide whether a record counts as changed. Another value the
  // certificate panel comes to depend on has to be compared here too, or a change in it alone
  // would not cause a redraw.
  return a->branchId == b->branchId && a->hasCertificate == b->hasCertificate &&
         a->status == b->status && a->message == b->message && a->validTo == b->validTo;
}
// What sets one text input apart from the others. The defaults let a call give only what it needs:
// a field and a label alone mean no input hints, no placeholder and no upper-case validator.
struct FieldRow {
  BranchField field;
  QString label;
  Qt::InputMethodHints hints = Qt::ImhNone;
  QString hint = {};
  bool upperCase = false;
};

}  // namespace

// A branch's tile: the health dot, the name in bold over the subtitle, on the branch box.
ExpandableCard::Spec branchTileSpec(const QString& title, const QString& subtitle, QWidget* dot) {
  ExpandableCard::Spec spec;
  spec.title = title;
  spec.subtitle = subtitle;
  spec.leading = dot;
  // The looks are functions of the widget instead of fixed values, so the font and the colours are
  // taken from the theme that applies to that widget when they are called.
  spec.titleLook = [](const QWidget* w) {
    return TextLook{Theme::of(w).text.bodyLarge.font(800), paletteAt(w).textPrimary};
  };
  spec.box = [](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{p.surface, p.border, 8};
  };
  return spec;
}

// The closed height is a function asked again for every size hint while there is no tile, so it
// has to be callable and to stay valid for that long.
BranchConfigForm::BranchConfigForm(BranchFormActions actions, BranchTexts texts,
                                   const BranchConfig& branch, std::function<int()> closedHeight,
                                   QWidget* parent)
    : QWidget(parent),
      m_actions(std::move(actions)),
      m_texts(std::move(texts)),
      m_branch(branch),
      m_closedHeight(std::move(closedHeight)) {
  setObjectName(u"branchConfigForm"_s);
  setAccessibleName(branch.name);
  // The fixed vertical policy keeps a layout from stretching or squeezing the band; the height
  // then comes from the size hint alone until the tile is made.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Until its tile is made, the band takes the focus in the tile's place and hands it on.
  setFocusPolicy(Qt::StrongFocus);
  // One validator serves all the upper-case fields, and as a child of the form it lives as long as
  // they do.
  m_upperCase = new UpperCaseValidator(this);
}

// Asking for the tile creates it. Code that only wants to know whether there is one has to use
// hasTile(), or it would undo the saving the band is there for.
ExpandableCard& BranchConfigForm::tile() {
  makeTile();
  return *m_tile;
}

StatusDot& BranchConfigForm::statusDot() {
  makeTile();
  return *m_dot;
}

// Turns the band into a tile, once: later calls return at the first line. The subtitle is worked
// out from the last stored branch and unsaved mark, so renders that came before the tile are not
// lost.
void BranchConfigForm::makeTile() {
  if (m_tile) return;
  m_dot = new StatusDot(m_branch.health);
  ExpandableCard::Spec spec = branchTileSpec(m_branch.name, subtitle(), m_dot);
  // The fields of a branch are made when the operator first opens it.
  spec.firstOpened = [this](QVBoxLayout& content) { build(content); };
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  m_tile = new ExpandableCard(std::move(spec));
  outer->addWidget(m_tile);
  // In the tab order where the band stands, not after the controls made before it.
  QWidget::setTabOrder(this, &m_tile->header());
  // The header takes the focus from now on; a band still accepting it would add a second stop for
  // the Tab key.
  setFocusPolicy(Qt::NoFocus);
  // The tile grows when opened, so the height can no longer be fixed.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  if (isVisible()) {
    // Shown and laid out now, so the frame that brings it into sight draws it whole.
    m_tile->show();
    outer->activate();
  }
  // The size hints switch from the closed height to the layout's own as soon as the tile exists,
  // and the parent layout has to be told to ask again.
  updateGeometry();
}

QSize BranchConfigForm::sizeHint() const {
  return m_tile ? QWidget::sizeHint() : QSize(0, m_closedHeight());
}

QSize BranchConfigForm::minimumSizeHint() const {
  // The same height as the hint, so a crowded layout cannot press the band below a closed tile.
  return m_tile ? QWidget::minimumSizeHint() : QSize(0, m_closedHeight());
}

bool BranchConfigForm::event(QEvent* event) {
  // The band follows the closed tile's height in the new theme.
  if (event->type() == delmora::ThemeScope::changeEventType() && !m_tile) updateGeometry();
  return QWidget::event(event);
}

void BranchConfigForm::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (m_tile) return;
  makeTile();
  // The reason is handed on, so the header can tell focus by the Tab key from focus by the mouse.
  m_tile->header().setFocus(event->reason());
}

// Runs from the tile's first opening and creates every control that renderContent() touches.
// built() turns true with the switch, the first control made.
void BranchConfigForm::build(QVBoxLayout& content) {
  // A copy, because the callbacks below keep the id and run long after this method has returned.
  const QString id = m_branch.id;
  m_monitoring = settingsSwitch(
      u"Monitorando"_s, u"Filial"_s, [set = m_actions.setMonitoring, id](bool on) { set(id, on); },
      u"branchMonitoring"_s);
  m_monitoring->setFixedWidth(180);
  content.addWidget(m_monitoring, 0, Qt::AlignRight);

  // The holder carries the 12 pixels above the banner as its own margin, so hiding it removes the
  // gap along with the banner.
  m_keyBannerHolder = new QWidget;
  auto* bannerColumn = new QVBoxLayout(m_keyBannerHolder);
  bannerColumn->setContentsMargins(0, 12, 0, 0);
  m_keyBanner = new BrivexCredentialBanner(
      u"Chave Brivex nao configurada"_s,
      u"Esta filial esta monitorada, mas nao tem chave Brivex. O backend vai mostrar falha de credencial nos envios e consultas ate a chave ser preenchida e salva."_s);
  bannerColumn->addWidget(m_keyBanner);
  content.addWidget(m_keyBannerHolder);
  // The banner follows the key as it is typed, not as it was saved.
  connect(&m_texts(BranchField::Token, id), &TextModel::changed, this,
          &BranchConfigForm::renderKeyBanner);
  // The test key is kept for the branch, never shown.
  m_texts(BranchField::TestToken, id);

  content.addSpacing(12);
  // Reads the branch when the upload or removal starts, not when the panel is built, so the action
  // gets the values of the latest render.
  const auto branchNow = [this] { return m_branch; };
  m_certificate = new CertificateConfigPanel(
      {[upload = m_actions.uploadCertificate, branchNow] { return upload(branchNow()); },
       [remove = m_actions.deleteCertificate, branchNow] { return remove(branchNow()); }});
  content.addWidget(m_certificate);
  content.addSpacing(12);

  auto* fields = new QWidget;
  auto* grid = new ColumnsGrid({{900, 3}, {560, 2}}, 12, 12, fields);
  grid->setContentsMargins(0, 0, 0, 0);
  // Makes one text input, binds it to the branch's text model and adds it to the grid. It captures
  // by reference, which holds only because it is called within this method and not kept.
  const auto text = [&](const FieldRow& row) {
    TextInputSpec spec;
    spec.label = row.label;
    spec.hint = row.hint;
    spec.inputHints = row.hints;
    if (row.upperCase) spec.validator = m_upperCase;
    if (row.field == BranchField::Token) {
      spec.obscureText = true;
      // The spec carries no length limit for the key.
      spec.maxLength = std::nullopt;
    }
    TextModel& controller = m_texts(row.field, id);
    // The name follows the field's numeric value, so a field with the value 5 is named
    // branchField5; reordering the enumeration changes the names.
    const QString name = u"branchField"_s + QString::number(int(row.field));
    // The area is read as a decimal number; the other fields as texts.
    AppTextInput* input =
        row.field == BranchField::SquareMeters
            ? settingsNumberField(controller, std::move(spec), NumberTextValidator::Kind::Decimal,
                                  name, u"m2"_s)
            : settingsField(controller, std::move(spec), name);
    // The field's numeric value is its place in the array, so the values have to stay below
    // kBranchFieldCount. The test key gets no input, so its text is reached through the texts
    // callback, not through field().
    m_fields[std::size_t(row.field)] = input;
    grid->addWidget(input);
  };
  const auto choice = [&](const QString& label, const QString& name) {
    auto* dropdown = new AppDropdown(label);
    dropdown->setObjectName(name);
    dropdown->setAccessibleName(label);
    grid->addWidget(dropdown);
    return dropdown;
  };
  // The grid takes its widgets in the order of these calls, dropdowns included: the entry origin
  // comes after the store's size and before the city.
  text({BranchField::Name, u"Nome da filial"_s});
  text({BranchField::Cnpj, u"CNPJ"_s, Qt::ImhDigitsOnly});
  text({BranchField::Token, u"Chave Brivex"_s});
  text({BranchField::SquareMeters, u"Tamanho da loja"_s});
  m_origin = choice(u"Entrada padrao"_s, u"branchEntryOrigin"_s);
  QList<delmora::DDropdownItem> origins;
  for (const QString& code : entryOriginCodes()) origins.append({code, entryOriginLabel(code), {}});
  m_origin->setItems(origins);
  connect(m_origin, &AppDropdown::changed, this,
          [set = m_actions.setDefaultEntryOrigin, id](const QString& code) { set(id, code); });
  text({BranchField::City, u"Cidade"_s});
  text({BranchField::Uf, u"UF"_s, Qt::ImhUppercaseOnly, {}, true});
  text({BranchField::MunicipalCode, u"Codigo do municipio"_s, Qt::ImhDigitsOnly});
  text({BranchField::StateRegistration, u"Inscricao estadual"_s});
  text({BranchField::TaxRegime, u"Regime tributario"_s, Qt::ImhUppercaseOnly, u"LR, LP ou SN"_s,
        true});
  text({BranchField::SpedProfile, u"Perfil do SPED"_s, Qt::ImhUppercaseOnly, u"A"_s, true});
  text({BranchField::ActivityType, u"Tipo de atividade"_s, Qt::ImhDigitsOnly});
  text({BranchField::Street, u"Logradouro"_s});
  text({BranchField::Number, u"Numero"_s});
  text({BranchField::District, u"Bairro"_s});
  m_environment = choice(u"Ambiente"_s, u"branchEnvironment"_s);
  m_environment->setItems({{kProductionEnvironment.toString(), u"Producao"_s, {}},
                           {kHomologationEnvironment.toString(), u"Homologacao"_s, {}}});
  // Set before the handler is connected, so this first value cannot trigger it.
  m_environment->setValue(kProductionEnvironment.toString());
  // The backend works in production only: another choice is shown back as production.
  connect(m_environment, &AppDropdown::changed, this, [this](const QString&) {
    // Queued, so the dropdown finishes handling the operator's choice before its value is put
    // back. The choice itself reaches neither the branch nor the actions.
    QMetaObject::invokeMethod(
        m_environment, [this] { m_environment->setValue(kProductionEnvironment.toString()); },
        Qt::QueuedConnection);
  });
  content.addSpacing(12);
  content.addWidget(fields);
  // Last, since it needs the controls made above; it fills them with what the renders before the
  // first opening have stored.
  renderContent();
}

void BranchConfigForm::render(const BranchConfig& branch,
                              const std::optional<FiscalDocumentCertificateStatus>& certificate,
                              bool busy, bool unsaved) {
  // A change to another branch leaves this one as it stands: nothing of it is redrawn or laid
  // out again.
  if (m_rendered && branch == m_branch && sameRecord(certificate, m_certificateRecord) &&
      busy == m_busy && unsaved == m_shownUnsaved)
    return;
  // The first render gets this far even when the branch equals the one given to the constructor.
  m_rendered = true;
  m_shownUnsaved = unsaved;
  m_branch = branch;
  m_certificateRecord = certificate;
  m_busy = busy;
  setAccessibleName(branch.name);
  // A tile made later takes what is stored now.
  if (!m_tile) return;
  m_dot->setState(branch.health);
  m_tile->setSubtitle(subtitle());
  // A tile that was never opened has no controls yet; build() will fill them from the values
  // stored above.
  if (built()) renderContent();
}

QString BranchConfigForm::subtitle() const {
  // First, so that a narrow header never cuts it off.
  const QString stored = branchFormSubtitle(m_branch);
  return m_shownUnsaved ? u"Alteracoes nao salvas - "_s + stored : stored;
}

// The text inputs are left out on purpose of what is set here: they show their models, and writing
// stored values into them would overwrite what is being typed.
void BranchConfigForm::renderContent() {
  m_monitoring->setValue(m_branch.enabled);
  m_monitoring->setTitle(m_branch.enabled ? u"Monitorando"_s : u"Pausada"_s);
  renderKeyBanner();
  m_certificate->render(m_certificateRecord, m_busy, true);
  m_origin->setValue(normalizeEntryOriginText(m_branch.defaultEntryOrigin));
}

void BranchConfigForm::renderKeyBanner() {
  const QString key = m_texts(BranchField::Token, m_branch.id).text();
  // A key of blanks alone counts as missing: for a monitored branch, two spaces still show the
  // banner and a first letter hides it. A paused branch shows none.
  m_keyBannerHolder->setVisible(m_branch.enabled && key.trimmed().isEmpty());
}

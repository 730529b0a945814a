/*
 * Turns a list of missing CFOP rules into a box of tiles, each with a button that asks the caller
 * to create the suggested rule. The panel's constructor builds the header and an empty tile host;
 * render then fills in texts, visibility and tiles, and has to run again whenever the inputs
 * change. It stores the rules in m_rules, which the icon colour and the painted background also
 * read through hasSuggestions. Tiles are rebuilt only when the list differs, but their create
 * actions are renewed on every render. Clicks leave through the callbacks in Inputs.
 */
#include "app/features/settings/view/pending_cfop_rules_panel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/features/settings/view/settings_compact_fields.h"
#include "app/state/settings/icms_rules.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/themed_widgets.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Theme;
using delmora::withOpacity;
namespace icon = delmora::icon;

namespace {

// Searches kIcmsOperations with the result of validIcmsOperation, not with the raw text. If no
// entry has that key, the letter itself becomes the label.
QString operationLabel(const QString& operation) {
  const QString letter = validIcmsOperation(operation);
  for (const IcmsLabelled& entry : kIcmsOperations)
    if (letter == QStringView(entry.key)) return QString::fromUtf16(entry.label);
  return letter;
}

ThemedLabel* plainLabel(TextLookOf look, QWidget* parent, bool wrap) {
  auto* label = new ThemedLabel({}, std::move(look), parent);
  // Qt's automatic format detection could render backend text such as the reason as rich text;
  // plain format shows it literally.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(wrap);
  return label;
}

// A pill: "label: value" in bold small text on the input fill, bordered.
class PendingCfopPill final : public TintedBox {
 public:
  PendingCfopPill(const QString& label, const QString& value, QWidget* parent)
      : TintedBox(paletteBox(&AppDelmoraColors::inputFill, 10), parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    text = plainLabel(
        [](const QWidget* w) {
          return TextLook{fontAt(Theme::of(w).text.bodySmall, 11, 800), paletteAt(w).textPrimary};
        },
        this, false);
    // An empty value becomes a dash: CSTs "00" and "20" arrive joined and give "CSTs: 00, 20",
    // while an empty list gives "CSTs: -".
    text->setText(label + u": "_s + (value.isEmpty() ? u"-"_s : value));
    row->addWidget(text);
  }
  ThemedLabel* text;
};

// Tells render whether the tiles can stay. Order counts, and the four-iterator std::equal returns
// false for lists of different lengths instead of reading past the shorter one. A field newly
// shown on a tile has to be compared here too, or a change in it would leave the old tile on
// screen.
bool sameRules(const QList<CfopPendingRule>& a, const QList<CfopPendingRule>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const CfopPendingRule& x, const CfopPendingRule& y) {
                      return x.branchId == y.branchId && x.branchName == y.branchName &&
                             x.operation == y.operation && x.csts == y.csts &&
                             x.products == y.products && x.returns == y.returns &&
                             x.reason == y.reason && x.sampleProducts == y.sampleProducts;
                    });
}

}  // namespace

PendingCfopRuleTile::PendingCfopRuleTile(const CfopPendingRule& rule, QWidget* parent)
    : QWidget(parent) {
  setObjectName(u"PendingCfopRuleTile"_s);
  setMinimumWidth(280);
  setMaximumWidth(520);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  auto* pills = new QWidget(this);
  auto* flow = new WrapLayout(6, 6, pills);
  // The id stands in for a missing branch name, so the pill still identifies the branch.
  const QString branch = rule.branchName.isEmpty() ? rule.branchId : rule.branchName;
  for (const auto& [label, value] :
       {std::pair{u"Filial"_s, branch}, std::pair{u"Operacao"_s, operationLabel(rule.operation)},
        std::pair{u"CSTs"_s, rule.csts.join(u", "_s)}}) {
    auto* pill = new PendingCfopPill(label, value, pills);
    m_pills.append(pill->text);
    flow->addWidget(pill);
  }
  column->addWidget(pills);
  m_detail = plainLabel(
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.bodySmall, 12, 500), paletteAt(w).textPrimary};
      },
      this, true);
  // With 3 products and 2 returns this reads "3 produto(s), 2 retorno(s). " followed by the
  // reason. The text is fixed at construction, so a changed count needs a new tile.
  m_detail->setText(QString::number(rule.products) + u" produto(s), "_s +
                    QString::number(rule.returns) + u" retorno(s). "_s + rule.reason);
  column->addWidget(m_detail);
  m_examples = plainLabel(
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.bodySmall, 12, 400), paletteAt(w).textMuted};
      },
      this, true);
  m_examples->setText(u"Exemplos: "_s + rule.sampleProducts.join(u", "_s));
  m_examples->setVisible(!rule.sampleProducts.isEmpty());
  column->addWidget(m_examples);
  m_create = delmora::DButton::outlined(icon::addRounded, u"Criar regra sugerida"_s, this);
  m_create->setAccessibleName(u"Criar regra sugerida"_s);
  column->addWidget(m_create, 0, Qt::AlignLeft);
}

// When enabled is false the callback is dropped, not kept for later, so enabling the button again
// takes another call with a new callback.
void PendingCfopRuleTile::setCreate(bool enabled, std::function<void()> create) {
  if (enabled)
    m_create->setAction(std::move(create));
  else
    m_create->clearAction();
}

QStringList PendingCfopRuleTile::pillTexts() const {
  QStringList texts;
  for (const ThemedLabel* pill : m_pills) texts.append(pill->text());
  return texts;
}

QString PendingCfopRuleTile::detailText() const {
  return m_detail->text();
}

// Asks for a width of 380, inside the 280 to 520 range set in the constructor, and takes the
// height from the tile's own layout.
QSize PendingCfopRuleTile::sizeHint() const {
  return {380, QWidget::sizeHint().height()};
}

void PendingCfopRuleTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const AppDelmoraColors p = paletteAt(this);
  painter.setPen(QPen(p.border, 1));
  painter.setBrush(p.surface);
  // The half-pixel inset centres the 1 px border on whole pixels, so it stays sharp and is not
  // clipped at the widget's edge.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

PendingCfopRulesPanel::PendingCfopRulesPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(u"PendingCfopRulesPanel"_s);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(10);
  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  // The colour is worked out from the current m_rules each time the callback runs, so it needs no
  // separate setter when suggestions come or go.
  m_icon = new ThemedIcon(icon::checkCircle.toString(), 20, [this](const QWidget* w) {
    return hasSuggestions() ? Theme::of(w).colors.error : Theme::of(w).colors.primary;
  });
  // The icon was created without a parent; it gets the panel as its parent once the header is
  // added to the column below.
  header->addWidget(m_icon);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  m_title = plainLabel(
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.titleSmall, 14, 800), paletteAt(w).textPrimary};
      },
      this, false);
  m_subtitle = plainLabel(
      [](const QWidget* w) {
        return TextLook{fontAt(Theme::of(w).text.bodySmall, 12, 500), paletteAt(w).textSecondary};
      },
      this, false);
  for (ThemedLabel* label : {m_title, m_subtitle}) {
    label->setMinimumWidth(40);
    // Ignoring the text's width hint lets the header shrink to 40 px per label, so a long title
    // cannot force the whole panel wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(label);
  }
  header->addLayout(texts, 1);
  m_refresh = new CompactIconButton(icon::refreshRounded, u"Atualizar"_s, this);
  m_spinner = new InlineLoadingState(
      u"Atualizando"_s,
      InlineLoadingLook::spinner(16, 2,
                                 [](const QWidget* w) { return Theme::of(w).colors.primary; }),
      this);
  m_spinner->setToolTip(m_spinner->message());
  header->addWidget(m_refresh);
  header->addWidget(m_spinner);
  column->addLayout(header);
  m_tileHost = new QWidget(this);
  m_tileFlow = new WrapLayout(10, 10, m_tileHost);
  column->addWidget(m_tileHost);
}

void PendingCfopRulesPanel::render(const Inputs& in) {
  // Has to be compared before m_rules is overwritten on the next line; afterwards both lists would
  // be equal and the tiles would never be rebuilt.
  const bool listChanged = !sameRules(in.rules, m_rules);
  m_rules = in.rules;
  const bool any = !m_rules.isEmpty();
  m_icon->setName((any ? icon::ruleFolderOutlined : icon::checkCircle).toString());
  m_title->setText(any ? u"CFOP pendente para aplicar retornos Brivex"_s
                       : u"Sem pendencia de CFOP carregada"_s);
  m_subtitle->setText(any ? u"Complete, salve e reprocesse os retornos pendentes."_s
                          : u"O monitor mostra aqui as falhas novas por CFOP."_s);
  // The title can be cut off in a narrow header, so the tooltip carries its full text.
  m_title->setToolTip(m_title->text());
  m_refresh->setVisible(!in.loading);
  m_spinner->setVisible(in.loading);
  m_refresh->setEnabledAction(!in.loading, in.refresh);
  // An unchanged list keeps its tile widgets, so a render that only toggles loading or enabled
  // does not recreate them.
  if (listChanged) {
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const CfopPendingRule& rule : m_rules) {
      auto* tile = new PendingCfopRuleTile(rule, m_tileHost);
      m_tileFlow->addWidget(tile);
      m_tiles.append(tile);
    }
  }
  for (qsizetype i = 0; i < m_tiles.size(); ++i) {
    // Tiles were appended in rule order, so index i names the same suggestion in both lists. The
    // action captures copies of the rule and the callback, and so does not depend on the inputs
    // after render returns.
    const CfopPendingRule rule = m_rules[i];
    m_tiles[i]->setCreate(in.enabled, [create = in.create, rule] { create(rule); });
  }
  m_tileHost->setVisible(any);
  // The icon's name may be unchanged while its colour is not, so a repaint is requested
  // explicitly, as it is for the panel's background below.
  m_icon->update();
  update();
}

void PendingCfopRulesPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme& theme = Theme::of(this);
  const AppDelmoraColors p = paletteAt(this);
  QColor fill = p.surface, border = p.border;
  if (hasSuggestions()) {
    // A theme without a valid errorContainer falls back to its error colour. The fill is fainter
    // on dark themes, 0.18 against 0.32 opacity.
    const QColor container =
        theme.colors.errorContainer.isValid() ? theme.colors.errorContainer : theme.colors.error;
    fill = withOpacity(container, theme.brightness == delmora::Brightness::Dark ? 0.18 : 0.32);
    border = withOpacity(theme.colors.error, 0.35);
  }
  painter.setPen(QPen(border, 1));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

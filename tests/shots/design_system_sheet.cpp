/*
 * Builds one page that holds components in fixed states so that a still picture can show them. The
 * constructor asks one method per section for a widget; each method fills a short-lived Section,
 * which pairs a component with a caption, and hands back its box. Most states are set while
 * building, but the open dropdown and the keyboard focus are left to `openDropdown` and
 * `focusField`, which use pointers stored by `selection` and `inputs`. The busy buttons all wait
 * on one shared BusyHold, whose signal ends their actions together. Colours and fonts come from
 * the theme found through the parent, so the theme has to be installed before the sheet is built.
 */
#include "tests/shots/design_system_sheet.h"

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "app/theme/delmora_theme.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/feedback/notification_card.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/inputs/delmora_inputs.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/theme_scope.h"

using namespace Qt::StringLiterals;
using namespace delmora;

namespace {

// A pending action: keeps its button busy for the picture until the sheet releases it.
QCoro::Task<> pendUntilReleased(BusyHold* hold) {
  // The coroutine suspends here, and the button that started it counts its action as running until
  // the signal arrives.
  co_await qCoro(hold, &BusyHold::released);
}

// Font and colour are copied from the theme once, when the label is made. A theme installed later
// does not change them, so `parent` must already be under the right one.
QLabel* caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(Theme::of(parent).text.labelMedium.font());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Theme::of(parent).colors.onSurfaceVariant);
  label->setPalette(palette);
  return label;
}

QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(Theme::of(parent).text.titleMedium.font(700));
  return label;
}

// A titled section whose cells (component over its state's caption) fill a grid.
class Section {
 public:
  // The Section object dies when the method that uses it returns, while the box lives on as a
  // child of `parent`. `columns` divides the cell count in `add`, so it must be at least 1.
  Section(QWidget* parent, const QString& title, int columns)
      : m_box(new QWidget(parent)), m_grid(new QGridLayout()), m_columns(columns) {
    auto* layout = new QVBoxLayout(m_box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(heading(title, m_box));
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(4);
    // The grid was made without a parent; adding it here gives it to the box's layout, which then
    // owns it and places its widgets in the box.
    layout->addLayout(m_grid);
    // Takes up spare height when a neighbour in the sheet's grid is taller, so the cells stay
    // under the title instead of spreading out.
    layout->addStretch();
  }
  QWidget* box() const { return m_box; }
  // Returns the widget in its own type, so that callers can go on to set an action, a text or a
  // value on it.
  template <class W>
  W* add(W* widget, const QString& state) {
    // Each cell uses two grid rows, the component and its caption below. With 6 columns the eighth
    // widget has m_count 7, so it goes to row (7 / 6) * 2 = 2, column 1, and its caption to row 3.
    const int row = (m_count / m_columns) * 2, column = m_count % m_columns;
    widget->setParent(m_box);
    // Bottom alignment here and top alignment for the caption keep the two together when
    // components in one row differ in height. Any alignment also stops the grid from stretching
    // the component to fill its cell.
    m_grid->addWidget(widget, row, column, Qt::AlignLeft | Qt::AlignBottom);
    m_grid->addWidget(caption(state, m_box), row + 1, column, Qt::AlignLeft | Qt::AlignTop);
    ++m_count;
    return widget;
  }

 private:
  QWidget* m_box;
  QGridLayout* m_grid;
  int m_columns, m_count = 0;
};

// Sets the flag that QWidget::underMouse() reads, without sending an enter event. The hover look
// therefore appears where painting reads that flag, not where it waits for the event.
void hover(QWidget* widget) {
  widget->setAttribute(Qt::WA_UnderMouse, true);
}

// The action must be set before the click: a button without one is disabled, as the "disabled (no
// action)" cell shows, and a click on a disabled button does nothing. The action captures the bare
// `hold` pointer, so the hold must still exist when the button is clicked.
void pressBusy(DPressable* button, BusyHold* hold) {
  button->setAction([hold] { return pendUntilReleased(hold); });
  button->click();
}

}  // namespace

// One emission resumes all five waiting actions, one for each DButton variant and one each for
// DIconButton and DActionButton, because they share the same hold.
void DesignSystemSheet::releaseBusyButtons() {
  emit m_busyHold->released();
}

std::unique_ptr<QWidget> themedWindow(const Theme& theme, QSize size) {
  auto window = std::make_unique<QWidget>();
  // Works on a copy, so stilling the motion leaves the caller's theme as it was.
  Theme still = theme;
  still.motion = Motion::still();
  ThemeScope::install(*window, still);
  window->setAutoFillBackground(true);
  window->resize(size);
  return window;
}

// The hold is created in the initialiser list because `buttons` and `iconButtons`, called from the
// body, already pass it to their busy buttons.
DesignSystemSheet::DesignSystemSheet(QWidget* parent)
    : QWidget(parent), m_busyHold(new BusyHold(this)) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 20, 24, 20);
  grid->setHorizontalSpacing(40);
  grid->setVerticalSpacing(20);
  grid->addWidget(buttons(), 0, 0, 1, 2);
  grid->addWidget(iconButtons(), 0, 2);
  grid->addWidget(inputs(), 1, 0, 1, 2);
  grid->addWidget(selection(), 1, 2);
  grid->addWidget(switches(), 2, 0);
  grid->addWidget(cards(), 2, 1);
  grid->addWidget(palette(), 2, 2);
  // Row 3 holds nothing and takes all the spare height, so the three rows of sections keep their
  // own height at the top of a tall window.
  grid->setRowStretch(3, 1);
}

QWidget* DesignSystemSheet::buttons() {
  Section section(this, u"DButton"_s, 6);
  // Each variant adds six cells to a grid of six columns, so each fills one row of its own. A
  // state added to the loop needs the column count raised with it, or the variants run into each
  // other's rows.
  for (auto [variant, name] : {std::pair{DButtonVariant::Filled, u"filled"_s},
                               {DButtonVariant::Outlined, u"outlined"_s},
                               {DButtonVariant::Text, u"text"_s}}) {
    auto* idle = section.add(new DButton(u"Salvar"_s, variant), name + u" idle"_s);
    // An action that does nothing is enough to make the button enabled.
    idle->setAction([] {});
    auto* hovered = section.add(new DButton(u"Atualizar"_s, variant), u"hover"_s);
    hovered->setAction([] {});
    hover(hovered);
    auto* pressed = section.add(new DButton(u"Consultar SEFAZ"_s, variant), u"pressed"_s);
    pressed->setAction([] {});
    // Gives the pressed look without emitting a signal, so the action does not run and the button
    // stays down.
    pressed->setDown(true);
    pressBusy(section.add(new DButton(u"Salvando"_s, variant), u"busy"_s), m_busyHold);
    section.add(new DButton(u"Cancelar"_s, variant), u"disabled (no action)"_s);
    auto* icon = section.add(new DButton(u"Salvar"_s, variant), u"with icon"_s);
    icon->setIconName(icon::saveOutlined);
    icon->setAction([] {});
  }
  return section.box();
}

// Four cells of each kind on four columns put the DIconButton row above the DActionButton row. The
// first shows hover where the second shows pressed.
QWidget* DesignSystemSheet::iconButtons() {
  Section section(this, u"DIconButton / DActionButton"_s, 4);
  section.add(new DIconButton(icon::settingsOutlined, u"Configuracoes"_s), u"idle"_s)
      ->setAction([] {});
  auto* hovered = section.add(new DIconButton(icon::chevronLeftRounded, u"Anterior"_s), u"hover"_s);
  hovered->setAction([] {});
  hover(hovered);
  pressBusy(section.add(new DIconButton(icon::refreshRounded, u"Atualizar"_s), u"busy"_s),
            m_busyHold);
  section.add(new DIconButton(icon::chevronRightRounded, u"Proximo"_s), u"disabled"_s);
  section.add(new DActionButton(icon::closeRounded, u"Limpar"_s), u"idle"_s)->setAction([] {});
  auto* pressed = section.add(new DActionButton(icon::search, u"Buscar"_s), u"pressed"_s);
  pressed->setAction([] {});
  pressed->setDown(true);
  pressBusy(section.add(new DActionButton(icon::refreshRounded, u"Atualizar"_s), u"busy"_s),
            m_busyHold);
  section.add(new DActionButton(icon::storeOutlined, u"Filiais"_s), u"disabled"_s);
  return section.box();
}

QWidget* DesignSystemSheet::inputs() {
  Section section(this, u"DTextInput"_s, 4);
  // Returns the field so that each call can set its text or state afterwards. Unless given, the
  // text is readable, the length limit is unset and there is one line.
  const auto input = [&](QString hint, const QString& state, bool obscure = false,
                         std::optional<int> maxLength = {}, int maxLines = 1) {
    DTextInput::Options options;
    options.hint = std::move(hint);
    options.obscureText = obscure;
    options.maxLength = maxLength;
    options.maxLines = maxLines;
    auto* field = section.add(new DTextInput(std::move(options)), state);
    field->setFixedWidth(240);
    return field;
  };
  input(u"Usuario do Trelmo"_s, u"idle (hint)"_s);
  input(u"Host"_s, u"filled"_s)->setText(u"servidor-erp.local"_s);
  auto* focused = input(u"Porta"_s, u"focused"_s);
  focused->setText(u"1521"_s);
  // Keeps the inner editor rather than the field around it, since `focusField` gives the focus to
  // this very widget.
  m_focused = focused->editor();
  input(u"Senha"_s, u"obscured"_s, true)->setText(u"segredo"_s);
  auto* revealed = input(u"Senha"_s, u"obscured, shown"_s, true);
  revealed->setText(u"segredo"_s);
  // The field starts obscured, and one click on its eye button shows the text. A second click
  // would hide it again.
  static_cast<QAbstractButton*>(revealed->eyeButton())->click();
  // "Mercadoria d" is 12 characters long, which gives the 12/500 of the caption. The text of the
  // next field is exactly 20 characters, equal to its limit, so changing either text means
  // checking its count.
  input(u"Justificativa"_s, u"counter 12/500"_s, false, 500, 3)->setText(u"Mercadoria d"_s);
  input(u"Justificativa"_s, u"at the limit"_s, false, 20, 3)->setText(u"Operacao nao ocorreu"_s);
  auto* disabled = input(u"Banco"_s, u"disabled"_s);
  disabled->setText(u"TRELMO"_s);
  disabled->setFieldEnabled(false);
  return section.box();
}

QWidget* DesignSystemSheet::selection() {
  Section section(this, u"DDropdown"_s, 2);
  const QList<DDropdownItem> items{{u"homologacao"_s, u"Homologacao"_s, QString()},
                                   {u"producao"_s, u"Producao"_s, QString()},
                                   {u"store"_s, u"Loja matriz"_s, icon::storeOutlined.toString()}};
  // Items are set here, before the caller sets a value, so the value can be matched to an item:
  // "store" stands for "Loja matriz" and its icon.
  const auto dropdown = [&](const QString& state) {
    auto* field = section.add(new DDropdown(), state);
    field->setFixedWidth(220);
    field->setItems(items);
    return field;
  };
  dropdown(u"hint"_s)->setHint(u"Ambiente"_s);
  dropdown(u"value with icon"_s)->setValue(u"store"_s);
  auto* disabled = dropdown(u"disabled"_s);
  disabled->setValue(u"producao"_s);
  disabled->setFieldEnabled(false);
  auto* open = dropdown(u"open"_s);
  open->setValue(u"producao"_s);
  // The dropdown stays closed while the sheet is built; the pointer lets `openDropdown` open it
  // later.
  m_openDropdown = open;
  return section.box();
}

void DesignSystemSheet::openDropdown() {
  // This toggles, so a second call would close the panel again. The cast gives null for a null
  // pointer, and then nothing happens.
  if (auto* dropdown = qobject_cast<DDropdown*>(m_openDropdown)) dropdown->toggle();
}

void DesignSystemSheet::focusField() {
  // A widget has the keyboard focus only while its window is active, so the window is activated
  // first. Call this once the window is shown.
  window()->activateWindow();
  if (m_focused) m_focused->setFocus();
}

QWidget* DesignSystemSheet::switches() {
  Section section(this, u"DSwitchToggle"_s, 1);
  // Value and enabled state are independent, and the four calls below cover each pairing of the
  // two.
  const auto add = [&](const QString& title, const QString& subtitle, bool value, bool enabled,
                       const QString& state) {
    auto* toggle = section.add(new DSwitchToggle(title, subtitle), state);
    toggle->setFixedWidth(360);
    toggle->setValue(value);
    toggle->setFieldEnabled(enabled);
    return toggle;
  };
  add(u"Precificacao ativa"_s, u"Envia precos ao Brivex no intervalo configurado"_s, true, true,
      u"on"_s);
  hover(add(u"Modo automatico"_s, QString(), false, true, u"off, hover"_s));
  add(u"Aplicar precos liberados"_s, QString(), true, false, u"on, disabled"_s);
  add(u"Exigir aprovacao"_s, u"Somente leitura"_s, false, false, u"off, disabled"_s);
  return section.box();
}

QWidget* DesignSystemSheet::cards() {
  Section section(this, u"DNotificationCard"_s, 1);
  const auto card = [&](QColor color, QStringView icon, const QString& title,
                        const QString& message, const QString& state) {
    auto* widget =
        section.add(new DNotificationCard(color, title, message, icon.toString()), state);
    // The message wraps, so the height depends on the width. Both uses of 420 must stay equal, or
    // the height is measured for another width than the one shown.
    widget->setFixedSize(420, widget->heightForWidth(420));
  };
  card(QColor(0xD3, 0x2F, 0x2F), icon::error, u"Aviso"_s, u"Opa! A comunicação não funcionou."_s,
       u"error"_s);
  card(QColor(0xFF, 0xC1, 0x07), icon::warningRounded, u"Aviso"_s,
       u"Informe usuario e senha do Trelmo antes de validar a conexao com o banco de dados."_s,
       u"warning"_s);
  card(QColor(0x43, 0xA0, 0x47), icon::check, u"Aviso"_s, u"Configuracoes salvas."_s, u"success"_s);
  // This card takes its colour from the theme and so can differ between light and dark; the three
  // above use fixed colours.
  card(Theme::of(this).colors.primary, icon::notificationsActiveRounded, u"Alteracao liberada"_s,
       u"Dados liberados para alteracao nesta sessao. A mensagem longa continua por mais de duas "
       u"linhas e termina com reticencias no fim da segunda linha do cartao."_s,
       u"info, two lines"_s);
  return section.box();
}

namespace {

// Swatches of the app palette of the theme in force.
class PaletteStrip final : public QWidget {
 public:
  using QWidget::QWidget;
  // The 21 roles fill seven rows of three, 34 pixels each, and the eighth row is for the gradient:
  // 8 * 34 = 272.
  QSize sizeHint() const override { return QSize(360, 8 * 34); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const AppDelmoraColors palette = DelmoraThemeContext::delmora(this);
    const std::pair<const char*, QColor> roles[] = {
        {"background", palette.background},
        {"surface", palette.surface},
        {"surfaceRaised", palette.surfaceRaised},
        {"inputFill", palette.inputFill},
        {"card", palette.card},
        {"textPrimary", palette.textPrimary},
        {"textSecondary", palette.textSecondary},
        {"textMuted", palette.textMuted},
        {"border", palette.border},
        {"borderStrong", palette.borderStrong},
        {"brand", palette.brand},
        {"onBrand", palette.onBrand},
        {"success", palette.success},
        {"warning", palette.warning},
        {"danger", palette.danger},
        {"info", palette.info},
        {"disabledFill", palette.disabledFill},
        {"disabledText", palette.disabledText},
        {"headerText", palette.headerText},
        {"sidebarText", palette.sidebarText},
        {"navigationSelected", palette.navigationSelected}};
    QPainter painter(this);
    painter.setFont(Theme::of(this).text.labelSmall.font());
    const int columns = 3, cell = width() / columns;
    int index = 0;
    for (const auto& [name, color] : roles) {
      // At width 360 a cell is 120 wide, so index 7 lands in column 1, row 2: x 120, y 68, 114
      // wide and 28 high. The 6 pixels left over on each side of the sum separate neighbours.
      const QRect box((index % columns) * cell, (index / columns) * 34, cell - 6, 28);
      // The upper 16 of the 28 pixels show the colour and the lower 12 its name.
      painter.fillRect(box.adjusted(0, 0, 0, -12), color);
      painter.setPen(palette.border);
      // One pixel less each way than the fill, because drawRect draws its right and bottom lines
      // just past the given size. The outline keeps a swatch visible when its colour matches the
      // background.
      painter.drawRect(box.adjusted(0, 0, -1, -13));
      painter.setPen(palette.textSecondary);
      painter.drawText(box.adjusted(0, 16, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(name));
      ++index;
    }
    // Starts below the seven rows of swatches, at 7 * 34 + 4 = 242, and ends at 266, inside the
    // hinted height. A 22nd role would start at 238 and be painted over, so the 7 here and the 8
    // in `sizeHint` must grow with the roles.
    const QRect gradient(0, 7 * 34 + 4, width() - 6, 24);
    painter.fillRect(gradient, palette.headerGradient.over(QRectF(gradient)));
  }
};

}  // namespace

// Hides QWidget::palette() inside this class: a plain `palette()` in a member function builds
// another section instead of returning the widget's colours.
QWidget* DesignSystemSheet::palette() {
  Section section(this, u"AppDelmoraColors"_s, 1);
  section.add(new PaletteStrip(), u"roles and the header gradient"_s);
  return section.box();
}

/*
 * Draws the app's shared widgets, dialogs, menus and tool tips in sample windows and hands each
 * picture to the gallery under a name built from the subject, the window size and the brightness.
 * The three entry functions loop over both brightnesses and the size tables, and build a fresh
 * themed window for each picture, so no shot inherits state from the one before. Dialogs open
 * through the modal host of their window and are dismissed before that window goes. Text models
 * live in a vector declared ahead of the window, so that the inputs are destroyed before the
 * models they were given.
 */
#include "tests/shots/app_shots.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>
#include <memory>
#include <span>

#include "app/features/products/model/lc224_report.h"
#include "app/api/failure_texts/monitor_failure_texts.h"
#include "app/helpers/text_model.h"
#include "app/widgets/app_inputs.h"
#include "app/widgets/dialogs/dialog_kit.h"
#include "app/widgets/dialogs/dialog_parts.h"
#include "app/widgets/dialogs/full_screen_dialog.h"
#include "app/widgets/inline_message_bar.h"
#include "app/widgets/inline_states.h"
#include "app/widgets/responsive_layouts.h"
#include "app/widgets/section_title.h"
#include "app/widgets/status_chip.h"
#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/icons/icons.h"
#include "gallery/src/overlay/modal_host.h"
#include "gallery/src/theme/theme_scope.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/product_parts_sheet.h"
#include "tests/shots/product_table_sheet.h"
#include "tests/shots/shot_gallery.h"

namespace {

using delmora::icon::cloudSyncOutlined;
using delmora::icon::search;
using delmora::icon::settingsOutlined;
using delmora::icon::storeOutlined;

// The window sizes of the gallery: desktop, dense and compact; the two smaller draw under the
// dense theme as the shell does.
const ShotSize kSizes[] = {{u"desktop"_s, {1600, 900}, false}, {u"dense"_s, {1280, 720}, true},
                           {u"compact"_s, {960, 720}, true},   {u"1440x900"_s, {1440, 900}, false},
                           {u"1024x700"_s, {1024, 700}, true}, {u"800x600"_s, {800, 600}, true}};
// The screens a new user tries the app on; every dialog is shown on each.
const ShotSize kScreens[] = {{u"1440x900"_s, {1440, 900}, false},
                             {u"1024x700"_s, {1024, 700}, true},
                             {u"800x600"_s, {800, 600}, true}};

// The light Delmora theme is the base for both brightnesses; the palette and the brightness
// argument make the difference between them. The dense adjustment is applied last, on the finished
// theme.
Theme themeFor(Brightness brightness, bool dense) {
  const Theme theme = AppDelmoraTheme::build(
      brightness == Brightness::Dark ? AppDelmoraColors::dark() : AppDelmoraColors::light(),
      brightness, delmora::DelmoraTheme::light());
  return dense ? denseViewportTheme(theme) : theme;
}

// These words end up in the picture names, as in components_desktop_dark, so changing one renames
// every picture of that brightness.
QString brightnessName(Brightness brightness) {
  return brightness == Brightness::Dark ? u"dark"_s : u"light"_s;
}

// A card-like box with a caption, to show how the responsive layouts place their items.
QWidget* sampleCard(const QString& caption) {
  // The look is a function of the widget rather than fixed colours, so the same card takes the
  // palette in force where it is placed, light or dark.
  auto* card = new TintedBox([](const QWidget* w) {
    const AppDelmoraColors p = paletteAt(w);
    return BoxLook{p.card, p.border, 12};
  });
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->addWidget(new SectionTitle(storeOutlined.toString(), caption,
                                     u"Ultima sincronizacao 05/03/2025 14:07"_s));
  return card;
}

// One long page with a sample of each shared component. The inputs get models stored in the
// caller's vector, so the caller has to keep that vector alive for as long as the sheet.
class ComponentSheet final : public QWidget {
 public:
  explicit ComponentSheet(std::vector<std::unique_ptr<TextModel>>& texts) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 20, 24, 20);
    page->setSpacing(16);
    page->addWidget(new SectionHeader(u"Componentes compartilhados"_s,
                                      u"Titulos, estados, chips e campos usados por todas as "
                                      u"telas."_s));
    page->addWidget(new SectionTitle(settingsOutlined.toString(), u"Configuracao do monitor"_s,
                                     u"Um subtitulo longo que quebra a linha quando a largura "
                                     u"acaba, sem cortar o texto do operador."_s));

    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(10, 8, chips);
    wrap->addWidget(new StatusChip(u"Monitorada"_s, Tone::Brand));
    wrap->addWidget(new StatusChip(u"Sem chave"_s, Tone::Danger));
    wrap->addWidget(new StatusChip(u"Homologacao"_s, Tone::Warning));
    // Each state adds both a dot and a badge, so the three states give six widgets, with the two
    // forms of a state side by side.
    for (HealthState state : {HealthState::Healthy, HealthState::Attention, HealthState::Stopped}) {
      wrap->addWidget(new StatusDot(state));
      wrap->addWidget(new StateBadge(state));
    }
    wrap->addWidget(new InfoChip(storeOutlined.toString(), u"3 filiais"_s));
    wrap->addWidget(new InfoChip(cloudSyncOutlined.toString(), u"Sincronizado"_s));
    page->addWidget(chips);

    auto* states = new QWidget;
    auto* statesRow = new SwitchLayout(1100, 12, states);
    statesRow->addWidget(
        new InlineEmptyState(search.toString(), u"Nenhum evento registrado para esta filial."_s));
    statesRow->addWidget(new InlineInfoState(cloudSyncOutlined.toString(),
                                             u"Os dados sao atualizados a cada 5 segundos."_s));
    page->addWidget(states);

    auto* fields = new QWidget;
    // The 24 margins leave about 1552 of the 1600 window, 1392 of 1440 and 1232 of 1280, above the
    // 1100 step; 1024, 960 and 800 leave about 976, 912 and 752, between 680 and 1100. The
    // gallery's sizes thus fall on both sides of the 1100 step.
    auto* grid = new ColumnsGrid({{1100, 4}, {680, 2}}, 16, 12, fields);
    // Stores a new model and returns a reference to it. The vector holds pointers, so when a later
    // push_back moves its storage the models stay where they are and the references given out
    // earlier remain valid.
    const auto text = [&texts](QString initial) -> TextModel& {
      texts.push_back(std::make_unique<TextModel>(std::move(initial)));
      return *texts.back();
    };
    // One spec is reused from field to field, so whatever is set stays set until it is changed or
    // the spec is reset. The hint given here, for example, is still in the spec for the next two
    // fields.
    TextInputSpec spec;
    spec.label = u"Usuario do Trelmo"_s;
    spec.hint = u"usuario"_s;
    grid->addWidget(new AppTextInput(text(u"operador"_s), spec));
    spec.label = u"Somente leitura"_s;
    spec.readOnly = true;
    grid->addWidget(new AppTextInput(text(u"12.345.678/0001-90"_s), spec));
    spec.label = u"Desativado"_s;
    // Read-only has to be turned off again here, or the disabled sample would show both states at
    // once.
    spec.readOnly = false;
    spec.enabled = false;
    grid->addWidget(new AppTextInput(text(u"sem acesso"_s), spec));
    // The reset drops the hint and the disabled state left by the fields above. The two password
    // samples after it then share one spec and differ in their label and in whether the text can
    // be revealed.
    spec = {};
    spec.label = u"Senha do Trelmo"_s;
    spec.obscureText = true;
    spec.revealable = false;
    grid->addWidget(new AppTextInput(text(u"segredo"_s), spec));
    spec.label = u"Senha com olho"_s;
    spec.revealable = true;
    grid->addWidget(new AppTextInput(text(u"segredo"_s), spec));
    grid->addWidget(makeSearchInput(text(QString()), u"EAN, NCM ou codigo de barras"_s, {}));
    auto* dropdown = new AppDropdown(u"Filial"_s);
    dropdown->setItems({{u"1"_s, u"Filial Centro"_s, QString()}, {u"2"_s, u"Filial Norte"_s, {}}});
    // The selection is made by the item's key and not by its text: "1" is the key of Filial
    // Centro. The items are set first, so the key has an entry to match.
    dropdown->setValue(u"1"_s);
    grid->addWidget(dropdown);
    auto* disabledDropdown = new AppDropdown(u"Origem (desativado)"_s);
    disabledDropdown->setHint(u"Selecione"_s);
    disabledDropdown->setFieldEnabled(false);
    grid->addWidget(disabledDropdown);
    page->addWidget(fields);

    // Without this reset the masking from the password samples would carry over to the multi-line
    // field.
    spec = {};
    spec.label = u"Observacao"_s;
    spec.maxLines = 3;
    spec.maxLength = 500;
    page->addWidget(new AppTextInput(text(u"Texto em varias linhas."_s), spec));

    auto* cards = new QWidget;
    auto* cardGrid = new ColumnsGrid({{1100, 4}, {680, 2}}, 16, 16, cards);
    for (const QString& name :
         {u"Filial Centro"_s, u"Filial Norte"_s, u"Filial Sul"_s, u"Filial Oeste"_s})
      cardGrid->addWidget(sampleCard(name));
    page->addWidget(cards);
    page->addWidget(productListPartsCard());
    // The stretch takes the height left over in a tall window, so the components stay at the top
    // at their own height instead of being spread out.
    page->addStretch(1);
  }
};

// The window most dialogs are shown over.
const ShotSize kDialogWindow{QString(), {1280, 720}, false};

// A window with some content behind the dialogs.
std::unique_ptr<QWidget> dialogBackdrop(Brightness brightness, const ShotSize& size) {
  // The caller owns the window, and the widgets added below belong to it through its layout, so
  // releasing the window releases them too.
  auto window = themedWindow(themeFor(brightness, size.dense), size.size);
  auto* layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(24, 20, 24, 20);
  layout->addWidget(new SectionHeader(u"Certificados A1"_s, u"Um por filial monitorada."_s));
  layout->addWidget(new InlineEmptyState(search.toString(), u"Nenhum certificado enviado."_s));
  layout->addStretch(1);
  return window;
}

// A dialog of the screens that the dialog card is too narrow for: a card 720 wide whose height
// follows its content.
void openWideDialog(QWidget* window) {
  // The card is filled in completely before show, because the std::move there hands it over and
  // leaves this pointer empty.
  auto card = std::make_unique<delmora::ModalCard>(u"Vincular produto"_s);
  card->content()->addWidget(dialogMessage(
      u"O produto do fornecedor sera vinculado ao produto interno escolhido. Os "
      u"proximos documentos desse fornecedor usam o vinculo sem perguntar de novo."_s));
  auto* chips = new QWidget;
  auto* wrap = new WrapLayout(10, 8, chips);
  wrap->addWidget(new InfoChip(storeOutlined.toString(), u"Filial Centro"_s));
  wrap->addWidget(new InfoChip(search.toString(), u"EAN 7891000100103"_s));
  wrap->addWidget(new StatusChip(u"Sem vinculo"_s, Tone::Warning));
  card->content()->addWidget(chips);
  auto* pair = new QWidget;
  auto* columns = new ColumnsGrid({{600, 2}}, 16, 12, pair);
  columns->addWidget(sampleCard(u"Produto do fornecedor"_s));
  columns->addWidget(sampleCard(u"Produto interno"_s));
  card->content()->addWidget(pair);
  // The handlers work on the card they are passed. Capturing the local pointer would not do, since
  // it has been moved from by the time a button can be pressed.
  addDialogAction(*card, u"Cancelar"_s, delmora::DButtonVariant::Text,
                  [](delmora::ModalCard& c) { c.dismiss(); });
  auto* link = addDialogAction(*card, u"Vincular"_s, delmora::DButtonVariant::Filled,
                               [](delmora::ModalCard& c) { c.answer(true); });
  // The raw button pointer belongs to the card, and both settings are made while the card is still
  // owned here.
  card->setDefaultButton(link);
  card->setInitialFocus(link);
  delmora::ModalOptions options;
  options.width = 720;
  delmora::ModalHost::of(window).show(std::move(card), options);
}

// A dialog of a fixed size whose list is longer than the card: the list scrolls.
void openSizedDialog(QWidget* window) {
  auto dialog = std::make_unique<FullScreenDialog>(u"Historico do produto"_s,
                                                   u"7891000100103 · Filial Centro"_s);
  // The list runs from the newest day to the oldest: 5 to 1 March, then 28 to 26 February, eight
  // cards in all. The zero is part of the text here because these days have one digit, so 5
  // becomes 05/03/2025; the February days need none.
  for (int day = 5; day >= 1; --day)
    dialog->body()->addWidget(sampleCard(u"Retorno de 0%1/03/2025"_s.arg(day)));
  for (int day = 28; day >= 26; --day)
    dialog->body()->addWidget(sampleCard(u"Retorno de %1/02/2025"_s.arg(day)));
  dialog->body()->addWidget(new InlineInfoState(cloudSyncOutlined.toString(),
                                                u"Os retornos mais antigos ficam no arquivo."_s));
  delmora::ModalOptions options;
  // This sets both width and height, unlike the width alone in openWideDialog, so adding more
  // cards lengthens the scrolled list and not the dialog.
  options.size = QSize(760, 600);
  delmora::ModalHost::of(window).show(std::move(dialog), options);
}

// Asks the host for its current card again after each dismissal, so stacked dialogs go one by one
// until none is left. This relies on dismiss taking the card out of current() at once, otherwise
// the loop would not end. With no card open, as with the message bar, the loop does nothing. The
// pending events then run while the window still exists.
void closeDialogs(QWidget& window) {
  while (delmora::ModalCard* card = delmora::ModalHost::of(&window).current()) card->dismiss();
  QApplication::processEvents();
}

}  // namespace

// The first loop saves two pictures for each of six sizes in two brightnesses, 24 in all; the
// second adds the table at seven sizes in both, 14 more.
void componentSheets(Gallery& gallery) {
  for (Brightness brightness : {Brightness::Light, Brightness::Dark})
    for (const ShotSize& size : kSizes) {
      // Declared before the window on purpose: locals are destroyed in reverse order, so the
      // inputs go first and their models after them.
      std::vector<std::unique_ptr<TextModel>> texts;
      auto window = themedWindow(themeFor(brightness, size.dense), size.size);
      auto* layout = new QVBoxLayout(window.get());
      layout->setContentsMargins(0, 0, 0, 0);
      // A window smaller than the sheet scrolls it, each component at its own height.
      auto* scroll = new QScrollArea;
      scroll->setFrameShape(QFrame::NoFrame);
      // Lets the sheet take the width of the viewport. Without it the sheet would keep the width
      // of its own size hint, and its responsive layouts would not follow the window size being
      // shown.
      scroll->setWidgetResizable(true);
      scroll->setWidget(new ComponentSheet(texts));
      layout->addWidget(scroll);
      // The size is set again once the content is in, so that the picture has the size its name
      // promises.
      window->resize(size.size);
      gallery.save(*window, u"components_"_s + size.name + u'_' + brightnessName(brightness));

      // The products list's parts alone, which the sheet leaves below the fold on smaller
      // windows.
      auto parts = themedWindow(themeFor(brightness, size.dense), size.size);
      auto* partsColumn = new QVBoxLayout(parts.get());
      partsColumn->setContentsMargins(24, 20, 24, 20);
      partsColumn->addWidget(productListPartsCard());
      partsColumn->addStretch(1);
      // Idle: the first toggle would otherwise take the window's focus and its ring.
      showExposed(*parts);
      // This has to follow showExposed, since a window gets the focus only once it is shown. The
      // pointer is null when no widget holds the focus, and then there is nothing to clear.
      if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
      gallery.save(*parts, u"product_parts_"_s + size.name + u'_' + brightnessName(brightness));
    }
  // The products table, as on a screen of each size and on a full HD one for the wide layout.
  for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    // A copy of the six gallery sizes, so the extra full HD entry affects the table alone and not
    // the other loops over kSizes.
    std::vector<ShotSize> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.push_back({u"1920x1080"_s, {1920, 1080}, false});
    for (const ShotSize& size : sizes) {
      // Still, so the marked switches are drawn on rather than on their way there.
      Theme theme = themeFor(brightness, size.dense);
      // The theme is a local copy, so motion stops for this window only; the component sheets
      // above keep theirs.
      theme.motion = delmora::Motion::still();
      auto window = themedWindow(theme, size.size);
      auto* column = new QVBoxLayout(window.get());
      column->setContentsMargins(24, 20, 24, 20);
      addProductTableSample(*column, size.size);
      window->resize(size.size);
      showExposed(*window);
      if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
      gallery.save(*window, u"product_table_"_s + size.name + u'_' + brightnessName(brightness));
    }
  }
}

// In each brightness the twelve dialogs of shoot give four pictures each, the update shots nine
// and the larger cards twelve: 69 pictures, or 138 for both. An opener must return with its dialog
// already up rather than wait for an answer, because the picture is taken right after the call.
void dialogShots(Gallery& gallery) {
  // A fixed day instead of the real date, so the calendars look the same whenever the pictures are
  // taken.
  const QDate today(2025, 3, 5);
  for (Brightness brightness : {Brightness::Light, Brightness::Dark}) {
    const QString suffix = u'_' + brightnessName(brightness);
    // Each dialog over the usual window and over each screen size.
    const auto shootOne = [&](const QString& name, const std::function<void(QWidget*)>& open,
                              const ShotSize& size) {
      // The order matters: the window is shown first so the dialog opens over a live one, the
      // picture is taken while it is open, and the dialogs are closed before the window is
      // destroyed at the end of the call.
      auto window = dialogBackdrop(brightness, size);
      showExposed(*window);
      open(window.get());
      gallery.save(*window, name + suffix);
      closeDialogs(*window);
    };
    // Gives four pictures per dialog. The usual window adds no size to the name, so the light ones
    // are dialog_confirm_light, then dialog_confirm_1440x900_light and so on through the screens.
    const auto shoot = [&](const QString& name, const std::function<void(QWidget*)>& open) {
      shootOne(name, open, kDialogWindow);
      for (const ShotSize& screen : kScreens) shootOne(name + u'_' + screen.name, open, screen);
    };
    shoot(u"dialog_confirm"_s, [](QWidget* w) {
      ConfirmRequest request(u"Remover certificado"_s);
      request.message = u"O certificado A1 da Filial Centro sera removido do monitor."_s;
      request.cancelLabel = u"Cancelar"_s;
      request.confirmLabel = u"Remover"_s;
      confirmDialog(w, std::move(request));
    });
    // The longest confirmation text the commands ask with, and the period resend's first date.
    shoot(u"dialog_confirm_full_load"_s, [](QWidget* w) {
      ConfirmRequest request(u"Enviar carga geral"_s);
      request.message =
          u"A carga geral reenviara todos os documentos C100/C170 encontrados na base e reiniciara o cursor incremental."_s;
      request.cancelLabel = u"Cancelar"_s;
      request.confirmLabel = u"Enviar"_s;
      confirmDialog(w, std::move(request));
    });
    shoot(u"dialog_date_period_start"_s, [today](QWidget* w) {
      // With today at 5 March 2025 the initial date is 1 March 2025, the first day of the current
      // month, and the limits are 1 January 2020 and today.
      datePicker(w, DatePickRequest(u"Data inicial"_s, QDate(today.year(), today.month(), 1),
                                    QDate(2020, 1, 1), today));
    });
    shoot(u"dialog_passphrase"_s, [](QWidget* w) {
      TextPromptRequest request(u"Senha do certificado A1"_s);
      request.label = u"Senha"_s;
      request.hint = u"Senha do arquivo .pfx"_s;
      request.cancelLabel = u"Cancelar"_s;
      request.confirmLabel = u"Enviar"_s;
      request.masked = true;
      textPromptDialog(w, std::move(request));
      // The prompt is already the host's current card when textPromptDialog returns, so its field
      // can be filled from outside. The text is there for the picture to show how a masked entry
      // looks.
      delmora::ModalHost::of(w).current()->findChild<QLineEdit*>()->setText(u"segredo"_s);
    });
    shoot(u"dialog_justification"_s, [](QWidget* w) {
      TextPromptRequest request(u"Justificativa"_s);
      request.label = u"Justificativa"_s;
      request.hint = u"Descreva o motivo (minimo de 15 caracteres)"_s;
      request.cancelLabel = u"Cancelar"_s;
      request.confirmLabel = u"Enviar"_s;
      request.minLines = 3;
      request.maxLines = 5;
      textPromptDialog(w, std::move(request));
    });
    shoot(u"dialog_date"_s, [today](QWidget* w) {
      // The limits run from 5 March 2024 to 5 March 2025, and the initial date is the upper limit
      // itself.
      datePicker(w, DatePickRequest(QString(), today, today.addYears(-1), today));
    });
    shoot(u"dialog_date_range"_s, [today](QWidget* w) {
      // Ten days back from 5 March 2025 crosses the end of February, so the range shown is 23
      // February to 5 March and covers two months.
      dateRangePicker(w, DateRangeRequest(QString(), DateRange(today.addDays(-10), today),
                                          today.addYears(-1), today));
    });
    shoot(u"dialog_choice"_s, [](QWidget* w) {
      choiceDialog(w, ChoiceRequest(u"Formato do relatorio"_s, {u"CSV"_s, u"PDF"_s}));
    });
    // The LC 224 report's period and format, as on the screen's clock.
    shoot(u"dialog_lc224_period"_s,
          [today](QWidget* w) { dateRangePicker(w, lc224PeriodRequest(today)); });
    // The format question is built from the initial range of the period request, so it describes
    // the same period as the picture before it.
    shoot(u"dialog_lc224_format"_s, [today](QWidget* w) {
      choiceDialog(w, lc224FormatRequest(lc224PeriodRequest(today).initial));
    });
    shoot(u"dialog_full_screen"_s, [](QWidget* w) {
      auto dialog = std::make_unique<FullScreenDialog>(u"Historico do produto"_s,
                                                       u"7891000100103 · Filial Centro"_s);
      dialog->body()->addWidget(new InlineInfoState(cloudSyncOutlined.toString(),
                                                    u"Retorno recebido em 05/03/2025 14:07."_s));
      dialog->body()->addStretch(1);
      showFullScreenDialog(w, std::move(dialog));
    });
    shoot(u"inline_message_bar"_s, [](QWidget* w) {
      // Thirty seconds is far longer than a shot takes, so the bar is still up when the picture is
      // saved.
      InlineMessageBar::show(w, u"Certificado enviado com sucesso."_s, std::chrono::seconds(30));
    });
    // The update's offer and its two toasts, at the desktop, dense and compact sizes. While
    // an update installs the offer looks the same: a disabled design-system button keeps its
    // colours.
    for (const ShotSize& size : std::span(kSizes).first(3)) {
      // The loop takes the first three rows of kSizes by position, so desktop, dense and compact
      // must stay at the head of that table. The names come out as dialog_update_desktop_light.
      const QString at = u'_' + size.name;
      shootOne(
          u"dialog_update"_s + at,
          [](QWidget* w) {
            // The task given to the offer returns at once, so running it would install nothing.
            updateOfferDialog(w, UpdateOffer(AppUpdateInfo(u"1.0.3+7"_s, QString(), QString()),
                                             []() -> QCoro::Task<> { co_return; }, {}, {}));
          },
          size);
      shootOne(
          u"toast_update_downloaded"_s + at,
          [](QWidget* w) {
            delmora::DAlert::showInfo(
                w, u"O instalador vai pedir permissao do sistema para concluir."_s,
                u"Atualizacao baixada"_s);
          },
          size);
      shootOne(
          u"toast_update_failed"_s + at,
          [](QWidget* w) {
            // The second half of the message comes from the app's own failure formatter, so a
            // change to its wording shows up in this picture.
            delmora::DAlert::showError(
                w, u"Nao foi possivel atualizar agora: "_s +
                       formatConnectionError(Failure::client(u"Operation canceled"_s)));
          },
          size);
    }
    // The larger cards at each window size.
    for (const ShotSize& size : kSizes) {
      // The dimensions in these two names are written by hand and repeat the options set in
      // openWideDialog and openSizedDialog; a change there needs the same change here.
      shootOne(u"dialog_width_720_"_s + size.name, openWideDialog, size);
      shootOne(u"dialog_size_760x600_"_s + size.name, openSizedDialog, size);
    }
  }
}

namespace {

// A window with a dark panel holding a long list (its scroll bar over the panel) beside a card
// with a long text field, as the shell's side panel and the screens' cards stand.
std::unique_ptr<QWidget> controlsBackdrop(Brightness brightness, const ShotSize& size,
                                          std::vector<std::unique_ptr<TextModel>>& texts) {
  auto window = themedWindow(themeFor(brightness, size.dense), size.size);
  auto* row = new QHBoxLayout(window.get());
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* panel = new TintedBox([](const QWidget*) {
    // The side panel's image is dark in both themes.
    return BoxLook{QColor(0x0A, 0x3D, 0x34), Qt::transparent, 0};
  });
  // The panel keeps this width at each size and the body takes the rest through its stretch: 1220
  // of 1440, 804 of 1024 and 580 of 800.
  panel->setFixedWidth(220);
  auto* panelColumn = new QVBoxLayout(panel);
  panelColumn->setContentsMargins(0, 16, 0, 16);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(u"panelList"_s);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The viewport would otherwise paint its own background over the dark panel.
  scroll->viewport()->setAutoFillBackground(false);
  auto* list = new QWidget;
  list->setAutoFillBackground(false);
  auto* items = new QVBoxLayout(list);
  items->setContentsMargins(14, 0, 14, 0);
  for (int i = 1; i <= 30; ++i)
    items->addWidget(new ThemedLabel(u"Filial %1"_s.arg(i), [](const QWidget* w) {
      return TextLook{delmora::Theme::of(w).text.bodyMedium.font(600), paletteAt(w).sidebarText};
    }));
  // QScrollArea::setWidget turns the widget's background filling on, which undoes the setting made
  // above, so it has to be turned off again after this call.
  scroll->setWidget(list);
  list->setAutoFillBackground(false);  // the panel shows through, as in the side panel
  panelColumn->addWidget(scroll);
  row->addWidget(panel);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(24, 20, 24, 20);
  body->setSpacing(16);
  body->addWidget(new SectionHeader(u"Controles"_s, u"Menus, dicas e barras de rolagem."_s));
  auto* tipTarget = new ThemedLabel(u"Passe o mouse para ver a dica"_s, [](const QWidget* w) {
    return TextLook{delmora::Theme::of(w).text.bodyMedium.font(), paletteAt(w).textSecondary};
  });
  // controlShots finds the label by this name and uses the result without a null check, so the two
  // must be changed together.
  tipTarget->setObjectName(u"tipTarget"_s);
  body->addWidget(tipTarget);
  auto* text = new QPlainTextEdit;
  text->setObjectName(u"longText"_s);
  styleDialogField(*text, window.get());
  texts.push_back(std::make_unique<TextModel>());
  QString lines;
  // Each line ends with a break, the last one included, so the field holds 40 lines of text and an
  // empty one after them.
  for (int i = 1; i <= 40; ++i)
    lines += u"Linha %1 do registro de eventos da integracao.\n"_s.arg(i);
  text->setPlainText(lines);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  body->addWidget(text, 1);
  row->addLayout(body, 1);
  return window;
}

// `popup` (a menu or a tool tip, windows of their own) drawn over the window's picture where it
// stands on the screen.
void drawOver(QPixmap& picture, const QWidget& window, QWidget& popup) {
  // Both positions are in screen coordinates, so their difference is the place inside the picture.
  // A window at (10, 30) with a popup at (570, 180) gives (560, 150). Whatever reaches past the
  // picture's edge is cut off.
  QPainter painter(&picture);
  painter.drawPixmap(popup.geometry().topLeft() - window.geometry().topLeft(), popup.grab());
}

}  // namespace

// Each picture is put together from separate grabs, because a grab of the window does not include
// the tool tip or the menu. The window comes first, then the tip is drawn over it, then the menu.
void controlShots(Gallery& gallery) {
  for (Brightness brightness : {Brightness::Light, Brightness::Dark})
    for (const ShotSize& size : kScreens) {
      std::vector<std::unique_ptr<TextModel>> texts;
      auto window = controlsBackdrop(brightness, size, texts);
      window->move(0, 0);
      showExposed(*window);
      QApplication::processEvents();

      const AppDelmoraColors p = paletteAt(window.get());
      // The window is the menu's parent, so the menu is destroyed with it at the end of each pass.
      auto* menu = new QMenu(window.get());
      for (const auto& [icon, label] : {std::pair{u"dark_mode_outlined"_s, u"Escuro"_s},
                                        {u"light_mode_outlined"_s, u"Claro"_s},
                                        {u"brightness_auto_outlined"_s, u"Sistema"_s}}) {
        QAction* action =
            menu->addAction(QIcon(delmora::Icons::pixmap(icon, 18, p.textPrimary, 1)), label);
        action->setCheckable(true);
        // Claro is checked in both brightnesses, while the highlight set later goes to Escuro, so
        // a checked row and a highlighted row can be seen apart.
        action->setChecked(label == u"Claro");
      }
      // The tool tip first: an open menu closes any tool tip.
      QWidget* tipTarget = window->findChild<QWidget*>(u"tipTarget"_s);
      QToolTip::showText(tipTarget->mapToGlobal(QPoint(0, tipTarget->height() + 6)),
                         u"Proxima verificacao na Brivex"_s, tipTarget);
      // Lets the tip be shown and laid out before it is looked for and drawn.
      QApplication::processEvents();
      QPixmap picture = window->grab();
      // Qt's tool tip is a private class with no public header, so it is picked out of the
      // top-level windows by its class name. The visibility test leaves out a tip that has already
      // been hidden.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible()) drawOver(picture, *window, *top);
      QToolTip::hideText();
      // popup returns at once where exec would block until a choice is made, so the menu can be
      // drawn while it is open. The active action is set by code because no mouse is there to
      // highlight a row.
      menu->popup(window->mapToGlobal(QPoint(560, 150)));
      menu->setActiveAction(menu->actions().value(0));
      QApplication::processEvents();
      drawOver(picture, *window, *menu);
      gallery.savePicture(picture, u"controls_"_s + size.name + u'_' + brightnessName(brightness));
      // The menu is closed before its window goes, so no open popup is carried into the next pass.
      menu->hide();
    }
}

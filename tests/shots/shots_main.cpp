// The screenshot gallery: renders the design-system sheet and the toasts in the light, dark and
// dense themes into PNG files, and fails when a picture comes out missing or blank.
#include <QApplication>
#include <QCommandLineParser>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QVBoxLayout>
#include <functional>

#include "app/theme/delmora_theme.h"
#include "app/widgets/app_style.h"
#include "gallery/src/buttons/delmora_buttons.h"
#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/icons/icon_names.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/selection/dropdown_parts.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/delmora_fonts.h"
#include "tests/shots/app_shots.h"
#include "tests/shots/design_system_sheet.h"
#include "tests/shots/events_sheet.h"
#include "tests/shots/fiscal_documents_sheet.h"
#include "tests/shots/fiscal_entry_screen_sheet.h"
#include "tests/shots/pricing_screen_sheet.h"
#include "tests/shots/product_history_shots.h"
#include "tests/shots/products_screen_shots.h"
#include "tests/shots/settings_screen_shots.h"
#include "tests/shots/shot_gallery.h"
#include "tests/shots/sped_screen_sheet.h"
#include "tests/support/app/temporary_home.h"

using namespace Qt::StringLiterals;
using delmora::Brightness;
using delmora::Theme;

namespace {

// Pictures the design-system sheet once per variant. The window is exposed before the dropdown
// opens and the field takes focus, so both act on a visible window. The busy buttons are released
// after the save, so the picture catches them before their release.
void sheets(Gallery& gallery) {
  for (const Variant& variant : variants()) {
    auto window = themedWindow(variant.theme, variant.size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new DesignSystemSheet(window.get());
    layout->addWidget(sheet);
    // The larger of the two sizes wins on each axis, so no part of the sheet is squeezed. With a
    // size hint of 1100x1400, the 800x600 variant becomes 1100x1400 and the 1600x900 one becomes
    // 1600x1400.
    window->resize(variant.size.expandedTo(window->sizeHint()));
    showExposed(*window);
    sheet->openDropdown();
    QApplication::processEvents();
    sheet->focusField();
    gallery.save(*window, u"sheet_"_s + variant.name);
    sheet->releaseBusyButtons();
    QApplication::processEvents();
  }
}

void toasts(Gallery& gallery) {
  for (const Variant& variant : variants()) {
    // The names must match in full, so "1440x900_light" is skipped along with the dense ones. Two
    // variants times four kinds give eight pictures.
    if (variant.name != u"light" && variant.name != u"dark") continue;
    const std::pair<QString, std::function<void(QWidget*)>> kinds[] = {
        {u"error"_s,
         [](QWidget* w) { delmora::DAlert::showError(w, u"Opa! A comunicação não funcionou."_s); }},
        {u"warning"_s,
         [](QWidget* w) {
           delmora::DAlert::showWarning(w, u"Informe usuario e senha do Trelmo para continuar."_s);
         }},
        {u"success"_s,
         [](QWidget* w) { delmora::DAlert::showSuccess(w, u"Manifestacao concluida."_s); }},
        {u"info"_s,
         [](QWidget* w) {
           delmora::DAlert::showInfo(w, u"Dados liberados para alteracao nesta sessao."_s,
                                     u"Alteracao liberada"_s);
         }},
    };
    for (const auto& [kind, show] : kinds) {
      // A new window for each kind keeps one toast from showing in the picture of the next. The
      // window is exposed before the toast is shown over it.
      auto window = themedWindow(variant.theme, QSize(900, 240));
      showExposed(*window);
      show(window.get());
      gallery.save(*window, u"toast_"_s + kind + u'_' + variant.name);
    }
  }
}

// Every component that takes the keyboard focus, each shown with its focus ring: the picture
// puts together one grab per component, taken while it holds the focus.
void focusRings(Gallery& gallery) {
  for (const Variant& variant : variants()) {
    if (variant.name != u"light" && variant.name != u"dark") continue;
    auto window = themedWindow(variant.theme, QSize(1120, 120));
    auto* row = new QHBoxLayout(window.get());
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    auto* filled = new delmora::DButton(u"Salvar"_s, delmora::DButtonVariant::Filled);
    auto* outlined = new delmora::DButton(u"Atualizar"_s, delmora::DButtonVariant::Outlined);
    auto* text = new delmora::DButton(u"Cancelar"_s, delmora::DButtonVariant::Text);
    auto* iconButton = new delmora::DIconButton(delmora::icon::settingsOutlined, u"Configurar"_s);
    auto* action = new delmora::DActionButton(delmora::icon::search, u"Buscar"_s);
    for (delmora::DPressable* button :
         std::initializer_list<delmora::DPressable*>{filled, outlined, text, iconButton, action})
      button->setAction([] {});
    auto* dropdown = new delmora::DDropdown;
    dropdown->setItems({{u"1"_s, u"Filial Centro"_s, QString()}});
    dropdown->setValue(u"1"_s);
    dropdown->setMinimumWidth(200);
    auto* toggle = new delmora::DSwitchToggle(u"Modo automatico"_s);
    toggle->setMinimumWidth(220);
    // The focus goes to the dropdown's inner field, while the row below lays out the dropdown as a
    // whole. This list and the layout's list therefore differ in that one entry.
    const QList<QWidget*> focusable{filled, outlined,          text,  iconButton,
                                    action, dropdown->field(), toggle};
    // The casts give the braced list a single element type, which the loop needs to deduce it from
    // these different classes.
    for (QWidget* widget : {static_cast<QWidget*>(filled), static_cast<QWidget*>(outlined),
                            static_cast<QWidget*>(text), static_cast<QWidget*>(iconButton),
                            static_cast<QWidget*>(action), static_cast<QWidget*>(dropdown),
                            static_cast<QWidget*>(toggle)})
      row->addWidget(widget, 0, Qt::AlignVCenter);
    row->addStretch(1);
    showExposed(*window);
    // Qt gives the keyboard focus to a widget of the active window, so the window is activated and
    // the events run before the loop asks for focus.
    window->activateWindow();
    QApplication::processEvents();
    // The base picture is taken before the loop moves the focus. Since one widget at a time can
    // hold the focus, the loop then paints each focused grab over its unfocused likeness.
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    for (QWidget* widget : focusable) {
      widget->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      // The widget's top left corner is mapped to window coordinates, so the grab lands exactly
      // where the same widget already stands in the base picture.
      painter.drawPixmap(widget->mapTo(window.get(), QPoint(0, 0)), widget->grab());
    }
    // The painter must let go of the pixmap before it is saved. The composed picture goes through
    // savePicture, because save would grab the window again and show just the last ring.
    painter.end();
    gallery.savePicture(picture, u"focus_rings_"_s + variant.name);
  }
}

// Ten items near the bottom of the window: the panel opens upward.
void upwardDropdown(Gallery& gallery) {
  auto window = themedWindow(variants().first().theme, QSize(520, 520));
  auto* dropdown = new delmora::DDropdown(window.get());
  QList<delmora::DDropdownItem> items;
  for (int i = 1; i <= 10; ++i)
    items.append({QString::number(i), u"Filial "_s + QString::number(i), QString()});
  dropdown->setItems(items);
  dropdown->setValue(u"3"_s);
  // The field ends at 440 + 48 = 488 in a window 520 high, which leaves 32 pixels below it, too
  // few for ten rows. No layout manages this window, so the position holds.
  dropdown->setGeometry(40, 440, 300, 48);
  showExposed(*window);
  dropdown->toggle();
  // Two rows down from the choice by the keys: the row they reached is ringed.
  QTest::keyClick(dropdown->field(), Qt::Key_Down);
  // The dropdown was set to "3", so two presses lead to item 5, while 3 stays the chosen value
  // because nothing confirms the move.
  QTest::keyClick(dropdown->field(), Qt::Key_Down);
  gallery.save(*window, u"dropdown_upward_light"_s);
}

// The folder of one area's pictures under the run's folder, made when missing.
QDir areaFolder(const QString& folder, const QString& area) {
  // mkpath also makes missing parents and succeeds when the folder is already there, so a second
  // run writes into the same place.
  QDir out(folder);
  out.mkpath(area);
  out.cd(area);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // A home of its own for the run's caches and runtime files, gone after the application.
  const TemporaryHome home;
  if (!home.isValid()) return home.reportFailure();
  QApplication application(argc, argv);
  QApplication::setStyle(new AppStyle);
  // Fonts can be registered once the application object exists, and this comes before any window
  // is built, so every picture is measured and drawn with them.
  delmora::registerBundledFonts();
  QCommandLineParser parser;
  parser.addOption({u"out"_s, u"Folder for the pictures"_s, u"folder"_s, u"shots"_s});
  parser.addOption({u"only"_s, u"Only this area's pictures"_s, u"area"_s});
  parser.addPositionalArgument(u"folder"_s, u"Folder for the pictures, as --out gives it"_s,
                               u"[folder]"_s);
  parser.process(application);
  const QStringList positional = parser.positionalArguments();
  // isSet is false when --out merely has its default, so a lone positional folder passes. Two
  // folders, or one together with --out, end with 2, which differs from the 1 of a failed picture.
  if (positional.size() > 1 || (positional.size() == 1 && parser.isSet(u"out"_s))) {
    QTextStream(stderr) << "tolvara_shots: give the pictures' folder once" << Qt::endl;
    return 2;
  }
  const QString folder = positional.isEmpty() ? parser.value(u"out"_s) : positional.first();
  // The virtual display's pointer starts mid-screen, over whatever a picture draws there: off
  // in the screen's far corner, no picture shows a hover it did not ask for.
  QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
  // One area alone when asked, for a quick look at the pictures just changed.
  const QString only = parser.value(u"only"_s);
  bool allDrawn = true;
  const auto area = [&](const QString& name, const std::function<void(Gallery&)>& shoot) {
    if (!only.isEmpty() && only != name) return;
    // A gallery per area gives each folder its own index.html and its own list of failures.
    Gallery gallery(areaFolder(folder, name));
    shoot(gallery);
    // finish stands on the left so that it runs even after an earlier area failed. With the
    // operands swapped, the short circuit would skip the index and the failure messages of the
    // later areas.
    allDrawn = gallery.finish() && allDrawn;
  };
  area(u"design_system"_s, [](Gallery& gallery) {
    sheets(gallery);
    toasts(gallery);
    upwardDropdown(gallery);
    focusRings(gallery);
  });
  // These four share one gallery, so they share one folder and index. Picture names must differ
  // among them, since a repeated name would overwrite the earlier file.
  area(u"components"_s, [](Gallery& gallery) {
    componentSheets(gallery);
    controlShots(gallery);
    dialogShots(gallery);
    productsScreenShots(gallery);
  });
  area(u"product_history"_s, productHistoryShots);
  area(u"events"_s, eventsShots);
  area(u"screens"_s, pricingScreenShots);
  area(u"fiscal_documents"_s, fiscalDocumentsShots);
  area(u"settings"_s, settingsScreenShots);
  area(u"fiscal_entry"_s, fiscalEntryScreenShots);
  area(u"sped"_s, spedScreenShots);
  return allDrawn ? 0 : 1;
}

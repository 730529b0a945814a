// The screenshot gallery: renders the design-system sheet and the toasts in the light, dark and
// dense themes into PNG files, and fails when a picture comes out missing or blank.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

#include "app/theme/delmora_theme.h"
#include "gallery/src/feedback/delmora_alert.h"
#include "gallery/src/selection/delmora_selection.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/delmora_fonts.h"
#include "tests/shots/design_system_sheet.h"

using namespace Qt::StringLiterals;
using delmora::Brightness;
using delmora::Theme;

namespace {

struct Variant {
  QString name;
  Theme theme;
  QSize size;
};

QList<Variant> variants() {
  const Theme light = AppDelmoraTheme::build(AppDelmoraColors::light(), Brightness::Light,
                                             delmora::DelmoraTheme::light());
  const Theme dark = AppDelmoraTheme::build(AppDelmoraColors::dark(), Brightness::Dark,
                                            delmora::DelmoraTheme::light());
  return {{u"light"_s, light, QSize(1600, 900)},
          {u"dark"_s, dark, QSize(1600, 900)},
          {u"dense"_s, denseViewportTheme(light), QSize(1280, 720)},
          {u"dense_dark"_s, denseViewportTheme(dark), QSize(1280, 720)}};
}

// A picture counts when it has the expected size and more than a handful of colours.
bool looksDrawn(const QString& path) {
  const QImage image(path);
  if (image.isNull() || image.width() < 100 || image.height() < 100) return false;
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
  return colours.size() > 8;
}

void showExposed(QWidget& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) qWarning("window not exposed");
}

class Gallery {
 public:
  explicit Gallery(QDir out) : m_out(std::move(out)) {}

  void save(QWidget& window, const QString& name) {
    showExposed(window);
    QApplication::processEvents();
    const QString path = m_out.filePath(name + u".png"_s);
    window.grab().save(path);
    m_shots.append(name);
    if (!looksDrawn(path)) m_failures.append(name);
  }

  bool finish() {
    QFile index(m_out.filePath(u"index.html"_s));
    if (index.open(QIODevice::WriteOnly)) {
      QByteArray html = "<!doctype html><meta charset=utf-8><title>Design system</title>\n";
      for (const QString& shot : m_shots)
        html += "<h2>" + shot.toUtf8() + "</h2><img src=\"" + shot.toUtf8() + ".png\">\n";
      index.write(html);
    }
    for (const QString& failure : m_failures)
      qCritical("shot missing or blank: %s", qPrintable(failure));
    return m_failures.isEmpty();
  }

 private:
  QDir m_out;
  QStringList m_shots, m_failures;
};

void sheets(Gallery& gallery) {
  for (const Variant& variant : variants()) {
    auto window = themedWindow(variant.theme, variant.size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* sheet = new DesignSystemSheet(window.get());
    layout->addWidget(sheet);
    window->resize(variant.size.expandedTo(window->sizeHint()));
    showExposed(*window);
    sheet->openDropdown();
    QApplication::processEvents();
    sheet->focusField();
    gallery.save(*window, u"sheet_"_s + variant.name);
  }
}

void toasts(Gallery& gallery) {
  for (const Variant& variant : variants()) {
    if (variant.name.startsWith(u"dense")) continue;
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
      auto window = themedWindow(variant.theme, QSize(900, 240));
      showExposed(*window);
      show(window.get());
      gallery.save(*window, u"toast_"_s + kind + u'_' + variant.name);
    }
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
  dropdown->setGeometry(40, 440, 300, 48);
  showExposed(*window);
  dropdown->toggle();
  gallery.save(*window, u"dropdown_upward_light"_s);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  delmora::registerBundledFonts();
  QCommandLineParser parser;
  parser.addOption({u"out"_s, u"Folder for the pictures"_s, u"folder"_s, u"shots"_s});
  parser.process(application);
  QDir out(parser.value(u"out"_s));
  out.mkpath(u"design_system"_s);
  out.cd(u"design_system"_s);

  Gallery gallery(out);
  sheets(gallery);
  toasts(gallery);
  upwardDropdown(gallery);
  return gallery.finish() ? 0 : 1;
}

#pragma once

// The pieces every picture of the gallery is taken with: the theme variants, the check that a
// picture is drawn, and the gallery that saves pictures and writes their index.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>

#include "app/theme/delmora_theme.h"
#include "gallery/src/theme/delmora_colors.h"
#include "gallery/src/theme/theme.h"

using namespace Qt::StringLiterals;
using delmora::Brightness;
using delmora::Theme;

// A window size of a screen's sheet, and whether it draws under the dense theme.
struct ShotSize {
  QString name;
  QSize size;
  bool dense;
};

// The theme with motion still, so that a picture never catches a transition halfway and two
// runs draw the same picture.
inline Theme withStillMotion(Theme theme) {
  theme.motion = delmora::Motion::still();
  return theme;
}

// The screens' sheets draw under the theme of the brightness and density, with motion still.
inline Theme stillShotTheme(Brightness brightness, bool dense) {
  const Theme theme = AppDelmoraTheme::forBrightness(brightness);
  return withStillMotion(dense ? denseViewportTheme(theme) : theme);
}

struct Variant {
  QString name;
  Theme theme;
  QSize size;
};

inline QList<Variant> variants() {
  const Theme light = AppDelmoraTheme::forBrightness(Brightness::Light);
  const Theme dark = AppDelmoraTheme::forBrightness(Brightness::Dark);
  // The desktop and dense sizes, then the screens a new user tries the app on; the smaller two
  // draw under the dense theme as the shell does.
  return {{u"light"_s, light, QSize(1600, 900)},
          {u"dark"_s, dark, QSize(1600, 900)},
          {u"dense"_s, denseViewportTheme(light), QSize(1280, 720)},
          {u"dense_dark"_s, denseViewportTheme(dark), QSize(1280, 720)},
          {u"1440x900_light"_s, light, QSize(1440, 900)},
          {u"1440x900_dark"_s, dark, QSize(1440, 900)},
          {u"1024x700_light"_s, denseViewportTheme(light), QSize(1024, 700)},
          {u"1024x700_dark"_s, denseViewportTheme(dark), QSize(1024, 700)},
          {u"800x600_light"_s, denseViewportTheme(light), QSize(800, 600)},
          {u"800x600_dark"_s, denseViewportTheme(dark), QSize(800, 600)}};
}

// A picture counts when it has the expected size and more than a handful of colours.
inline bool looksDrawn(const QString& path) {
  const QImage image(path);
  if (image.isNull() || image.width() < 100 || image.height() < 100) return false;
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
  return colours.size() > 8;
}

inline void showExposed(QWidget& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) qWarning("window not exposed");
}

class Gallery {
 public:
  explicit Gallery(QDir out) : m_out(std::move(out)) {}

  void save(QWidget& window, const QString& name) {
    showExposed(window);
    QApplication::processEvents();
    savePicture(window.grab(), name);
  }

  // A picture put together by the caller (a window with its menu or tool tip drawn over it).
  void savePicture(const QPixmap& picture, const QString& name) {
    const QString path = m_out.filePath(name + u".png"_s);
    picture.save(path);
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

#pragma once

// Qt offers no public switch for its accessibility; its own tests turn the platform's on.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>

// Qt's accessibility switched on in this process as a screen reader on the bus switches it on:
// the widgets then announce their changes, and the interfaces Qt keeps follow the item models.
// Put back as it was when it goes.
class ScreenReaderOn final {
 public:
  ScreenReaderOn() : m_wasActive(QAccessible::isActive()) { setActive(true); }
  ~ScreenReaderOn() { setActive(m_wasActive); }
  ScreenReaderOn(const ScreenReaderOn&) = delete;
  ScreenReaderOn& operator=(const ScreenReaderOn&) = delete;

 private:
  static void setActive(bool active) {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    if (QPlatformAccessibility* platform = integration ? integration->accessibility() : nullptr)
      platform->setActive(active);
  }

  bool m_wasActive;
};

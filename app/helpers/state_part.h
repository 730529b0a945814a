#pragma once

#include <QObject>

#include "app/helpers/life_guard.h"

// A piece of the central state: its own fields and `changed` signal, alive as long as the
// window. When the window closes the owner retires it: waiting flows then drop what they got
// and no change is announced any more.
//
// A flow takes a `LifeGuard` before its first wait and tests it after each: a part deleted
// while a reply was on its way must not be touched at all.
class StatePart : public QObject {
  Q_OBJECT
 public:
  explicit StatePart(QObject* parent = nullptr) : QObject(parent) {}

  bool alive() const { return !m_retired; }
  LifeGuard<StatePart> lifeGuard() const { return LifeGuard<StatePart>(this); }
  void retire() { m_retired = true; }

 signals:
  void changed();

 protected:
  // Announces a change unless the part is retired.
  void notify() {
    if (!m_retired) emit changed();
  }

 private:
  bool m_retired = false;
};

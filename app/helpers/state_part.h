#pragma once

#include <QObject>
#include <QPointer>

// A piece of the central state: its own fields and `changed` signal, alive as long as the
// window. When the window closes the owner retires it: waiting flows then drop what they got
// and no change is announced any more.
//
// A flow takes a `LifeGuard` before its first wait and tests it after each: a part deleted
// while a reply was on its way must not be touched at all.
class StatePart : public QObject {
  Q_OBJECT
 public:
  class LifeGuard {
   public:
    explicit LifeGuard(const StatePart* part) : m_part(part) {}
    explicit operator bool() const { return m_part && m_part->alive(); }

   private:
    QPointer<const StatePart> m_part;
  };

  explicit StatePart(QObject* parent = nullptr) : QObject(parent) {}

  bool alive() const { return !m_retired; }
  LifeGuard lifeGuard() const { return LifeGuard(this); }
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

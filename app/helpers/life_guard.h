#pragma once

#include <QPointer>

// What a waiting flow takes before its first wait and tests after each: true while `Owner`
// still exists and is alive, so a reply that comes back after it was deleted, retired or left
// touches nothing.
template <class Owner>
class LifeGuard {
 public:
  explicit LifeGuard(const Owner* owner) : m_owner(owner) {}
  explicit operator bool() const { return m_owner && m_owner->alive(); }

 private:
  QPointer<const Owner> m_owner;
};

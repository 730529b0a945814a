#pragma once

#include <QObject>
#include <QPointer>

// The state of a shown screen or dialog. Waiting flows check it after every wait: once the
// screen is left (or the model deleted) they drop what they got and change nothing.
//
// The check goes through a `LifeGuard` taken before the first wait, never through `this`:
// a model deleted while a reply was on its way must not be touched at all.
class ScreenModel : public QObject {
  Q_OBJECT
 public:
  class LifeGuard {
   public:
    explicit LifeGuard(const ScreenModel* model) : m_model(model) {}
    explicit operator bool() const { return m_model && !m_model->m_left; }

   private:
    QPointer<const ScreenModel> m_model;
  };

  explicit ScreenModel(QObject* parent = nullptr) : QObject(parent) {}

  bool alive() const { return !m_left; }
  LifeGuard lifeGuard() const { return LifeGuard(this); }
  // Leaving takes effect at once, before the model is deleted.
  void markLeft() { m_left = true; }

 signals:
  void changed();

 private:
  bool m_left = false;
};

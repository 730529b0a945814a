#pragma once

#include <QObject>

// Holds a pending action until the test opens it. The signal is a public one of the test's
// own: Qt delivers a private signal's tag argument as a null pointer, and QCoro's receiver
// takes every argument of the signal it awaits, so awaiting one (QObject::objectNameChanged,
// say) binds a reference to nothing.
class Gate final : public QObject {
  Q_OBJECT
 signals:
  void opened();
};

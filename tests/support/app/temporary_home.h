#pragma once

#include <QString>
#include <QTemporaryDir>

// A home and XDG folders of the process's own, so preferences, keyrings, font caches and runtime
// files of one run never meet another's or the developer's own. The folder and all in it are
// removed when this goes: it must outlive the application that writes there.
class TemporaryHome {
 public:
  TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  // False when no folder could be made; the environment is then left as it was.
  bool isValid() const { return m_folder.isValid(); }
  QString path() const { return m_folder.path(); }
  // Says on standard error why there is no folder, and gives the exit code of a program that
  // cannot start without one.
  int reportFailure() const;

 private:
  QTemporaryDir m_folder;
};

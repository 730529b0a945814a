#pragma once

#include <QAbstractListModel>
#include <QList>

#include "app/records/monitor_events.h"

// The timeline's communications, the newest twelve of those given, one row each. A reader hears
// a row's title and status as its name; its route and time, branch and detail (after the heading
// of its box, for one that did not succeed) as its description.
class CommunicationRows final : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int kShownRows = 12;

  // What the row shows: its texts (BranchRole none without a branch line, DetailHeadingRole
  // none where the detail is plain or absent) and the Tone of its status, as an int.
  enum Role {
    TitleRole = Qt::UserRole + 1,
    StatusLabelRole,
    ToneRole,
    MetaRole,
    BranchRole,
    DetailRole,
    DetailHeadingRole
  };

  using QAbstractListModel::QAbstractListModel;

  void setEvents(const QList<CommunicationEvent>& events);
  const CommunicationEvent& event(int row) const { return m_events[row]; }
  // The heading of the box the row's detail stands in; none for a detail shown plain (a
  // success) or no detail at all.
  std::optional<QString> detailHeading(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QList<CommunicationEvent> m_events;
};

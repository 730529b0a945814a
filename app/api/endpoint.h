#pragma once

#include <QByteArrayView>
#include <QStringView>

#include "app/api/http_types.h"
#include "app/api/url_building.h"

// One request kind of a service: method, path (with "{name}" placeholders), time-out entry,
// lane, what the time-out covers, how placeholders are encoded and the longest reply it takes.
// Every request of the app is built from one of these.
struct Endpoint {
  QByteArrayView method;
  QStringView path;
  Dur timeout;
  Lane lane;
  Deadline deadline = Deadline::Total;
  SegmentEncoding encoding = SegmentEncoding::PathSegment;
  qint64 maxReplyBytes = kDefaultMaxReplyBytes;
};

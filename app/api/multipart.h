#pragma once

#include <QHttpMultiPart>
#include <QObject>
#include <QString>

#include "app/api/http_types.h"

// A file name safe inside a quoted Content-Disposition value: '"' becomes "%22", line breaks are
// dropped, so a picked file's name can never add a header or a part.
QByteArray escapedFileName(const QString& fileName);

// The form as Qt's multipart body, fields first, then the files, each in its listed order.
QHttpMultiPart* toHttpMultiPart(const MultipartBody& body, QObject* parent);

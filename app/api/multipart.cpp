/*
 * Turns a form held in memory into Qt's multipart body, escaping names on the way into the
 * headers.
 */
#include "app/api/multipart.h"

#include <QHttpPart>
#include <QNetworkRequest>

QByteArray escapedFileName(const QString& fileName) {
  QByteArray name = fileName.toUtf8();
  // A bare quote would end the quoted value early: a"b.xml goes out as a%22b.xml.
  name.replace('"', "%22");
  name.replace('\r', QByteArray());
  name.replace('\n', QByteArray());
  return name;
}

// With a null parent the caller owns the result; HttpClient::start hands it to the reply, which
// must outlive the sending.
QHttpMultiPart* toHttpMultiPart(const MultipartBody& body, QObject* parent) {
  auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
  for (const MultipartBody::Field& field : body.fields) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      "form-data; name=\"" + escapedFileName(field.name) + '"');
    part.setBody(field.value.toUtf8());
    multiPart->append(part);
  }
  for (const MultipartBody::File& file : body.files) {
    QHttpPart part;
    // The filename parameter is what marks the part as a file.
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + escapedFileName(file.name) +
                                                 "\"; filename=\"" +
                                                 escapedFileName(file.fileName) + '"');
    part.setRawHeader("Content-Type", file.contentType);
    part.setBody(file.bytes);
    multiPart->append(part);
  }
  return multiPart;
}

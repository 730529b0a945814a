/*
 * Plays the server's side of HTTP authentication for a fake backend, with either Basic or NTLM. A
 * result without a value lets the request through, and otherwise the result is the 401 reply to
 * send. Basic is judged afresh on each request, while NTLM takes several requests on one
 * connection, whose number is remembered once it has been accepted.
 */
#include "tests/support/app/credentials_gate.h"

#include <QString>
#include <QtEndian>

using Reply = test_support::BackendReply;

namespace {

Reply challengeWith(QByteArray authenticate) {
  Reply reply = Reply::json(401, "credenciais pedidas");
  reply.content_type = "text/plain";
  reply.headers.emplace_back("WWW-Authenticate", authenticate.toStdString());
  return reply;
}

// An NTLM message's type, or 0 when the bytes are none.
quint32 ntlmType(const QByteArray& message) {
  // Twelve bytes cover the 8-byte signature and the 4-byte type. The explicit length of 8 keeps
  // the signature's closing zero byte in the comparison.
  if (message.size() < 12 || !message.startsWith(QByteArray("NTLMSSP\0", 8))) return 0;
  return qFromLittleEndian<quint32>(message.constData() + 8);
}

// The bytes a security buffer (length, allocated length, offset) at `at` points to.
std::optional<QByteArray> ntlmField(const QByteArray& message, qsizetype at) {
  if (message.size() < at + 8) return std::nullopt;
  const auto length = qFromLittleEndian<quint16>(message.constData() + at);
  const auto offset = qFromLittleEndian<quint32>(message.constData() + at + 4);
  // The sum is made in qsizetype so that a large offset does not wrap in 32 bits. An offset of 64
  // with length 10 needs a message of at least 74 bytes.
  if (qsizetype(offset) + length > message.size()) return std::nullopt;
  return message.mid(offset, length);
}

// The server's challenge: Unicode, NTLM with extended session security, a target "DOM" and
// target information holding only its end.
QByteArray ntlmChallenge() {
  const QString target = QStringLiteral("DOM");
  const QByteArray targetName(reinterpret_cast<const char*>(target.utf16()), target.size() * 2);
  const QByteArray targetInfo(4, '\0');  // MsvAvEOL
  constexpr quint32 kFlags = 0x00000001 | 0x00000200 | 0x00080000 | 0x00800000;
  // The fixed part is 8 signature, 4 type, 8 name buffer, 4 flags, 8 nonce, 8 zeros, 8 information
  // buffer and 8 version bytes, 56 in all. The 6 bytes of "DOM" start there, and the target
  // information follows at 62.
  constexpr quint32 kHeadSize = 56;
  QByteArray message("NTLMSSP\0", 8);
  const auto append = [&message](auto value) {
    char bytes[sizeof(value)];
    qToLittleEndian(value, bytes);
    message.append(bytes, sizeof(value));
  };
  append(quint32(2));
  append(quint16(targetName.size()));
  append(quint16(targetName.size()));
  append(kHeadSize);
  append(kFlags);
  message.append("\x01\x23\x45\x67\x89\xab\xcd\xef", 8);  // the server's nonce
  message.append(8, '\0');
  append(quint16(targetInfo.size()));
  append(quint16(targetInfo.size()));
  append(quint32(kHeadSize + targetName.size()));
  message.append("\x06\x01\xb1\x1d\x00\x00\x00\x0f", 8);  // a version, as servers send
  return message + targetName + targetInfo;
}

}  // namespace

CredentialsGate::CredentialsGate(Scheme scheme, QByteArray user, QByteArray password)
    : m_scheme(scheme), m_user(std::move(user)), m_password(std::move(password)) {}

std::optional<Reply> CredentialsGate::challenge(const std::optional<QByteArray>& authorization,
                                                std::size_t connection) {
  if (m_scheme == Scheme::Ntlm) return ntlmStep(authorization, connection);
  const QByteArray userPassword = m_user + ':' + m_password;
  // A missing header compares unequal and is challenged. For user "u" and password "p" the
  // expected header is "Basic dTpw".
  if (authorization == "Basic " + userPassword.toBase64()) return std::nullopt;
  return challengeWith(R"(Basic realm="monitor")");
}

std::optional<Reply> CredentialsGate::ntlmStep(const std::optional<QByteArray>& authorization,
                                               std::size_t connection) {
  // NTLM authenticates the connection, so later requests on it pass without a header.
  if (m_authenticated.contains(connection)) return std::nullopt;
  if (!authorization || !authorization->startsWith("NTLM ")) return challengeWith("NTLM");
  const QByteArray message = QByteArray::fromBase64(authorization->mid(5));
  switch (ntlmType(message)) {
    case 1:
      return challengeWith("NTLM " + ntlmChallenge().toBase64());
    case 3: {
      const QString user = QString::fromUtf8(m_user);
      // The challenge announces Unicode, so the client's user name arrives as UTF-16, two bytes
      // per unit, and is compared in that form. Its buffer stands at 36 and the response's at 20.
      const QByteArray expected(reinterpret_cast<const char*>(user.utf16()), user.size() * 2);
      const auto response = ntlmField(message, 20);
      if (ntlmField(message, 36) == expected && response && !response->isEmpty()) {
        m_authenticated.insert(connection);
        return std::nullopt;
      }
      return challengeWith("NTLM");
    }
    default:
      // Anything else, text that decodes to no NTLM message included, starts the handshake over.
      return challengeWith("NTLM");
  }
}

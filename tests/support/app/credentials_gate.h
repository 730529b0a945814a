#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>
#include <set>

#include "fake_backend.hpp"

// What a service asks of every request before its routes see it: credentials in one HTTP
// authentication scheme, challenged for with a 401 as a server asks for them. Basic takes the
// user and password on each request; NTLM authenticates a connection in a three-message
// handshake (negotiate, challenge, authenticate) and lets the rest of that connection through.
// The NTLM answer is checked for its user name only: its password would need the NTLM
// response computed.
class CredentialsGate {
 public:
  enum class Scheme { Basic, Ntlm };

  CredentialsGate(Scheme scheme, QByteArray user, QByteArray password);

  // The challenge for a request with this `Authorization` header on that connection; none
  // when it may pass. Call under the service's lock.
  std::optional<test_support::BackendReply> challenge(
      const std::optional<QByteArray>& authorization, std::size_t connection);

 private:
  std::optional<test_support::BackendReply> ntlmStep(const std::optional<QByteArray>& authorization,
                                                     std::size_t connection);

  Scheme m_scheme;
  QByteArray m_user;
  QByteArray m_password;
  std::set<std::size_t> m_authenticated;  // connections through the NTLM handshake
};

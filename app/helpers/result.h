#pragma once

#include <QString>
#include <chrono>
#include <utility>
#include <variant>

// Why an operation did not give its value: what happened, and the message that says it. The kind
// is never part of the message; `failureText` (app/api/failure_texts/failure_text.h) writes the
// two together where a flow shows the failure whole.
struct Failure {
  enum class Kind {
    Timeout,          // the app's own deadline passed
    Client,           // a transport failure (refused, reset, TLS, host not found) with the network
                      // layer's text, or a reply the client gave up on by its size
    Exception,        // a failure the app states itself
    BadState,         // something asked for before it was there, or a refused list load
    Format,           // a text that could not be read (JSON, a typed value)
    InvalidArgument,  // a value the operation cannot take (a URL that cannot be built)
    Io,               // a file that could not be written, its message as it stands
    Refused,          // a peer's refusal, its body as it came
  };

  Kind kind = Kind::Exception;
  QString message;

  // Reads as "TimeoutException after 0:00:05.000000: Future not completed".
  static Failure timeout(std::chrono::milliseconds after);
  static Failure client(QString message) { return {Kind::Client, std::move(message)}; }
  static Failure exception(QString message) { return {Kind::Exception, std::move(message)}; }
  static Failure badState(QString message) { return {Kind::BadState, std::move(message)}; }
  static Failure format(QString message) { return {Kind::Format, std::move(message)}; }
  static Failure invalidArgument(QString message) {
    return {Kind::InvalidArgument, std::move(message)};
  }
  static Failure io(QString message) { return {Kind::Io, std::move(message)}; }
  static Failure refused(QString message) { return {Kind::Refused, std::move(message)}; }
};

inline Failure Failure::timeout(std::chrono::milliseconds after) {
  const qint64 ms = after.count();
  QString text = QStringLiteral("after %1:%2:%3.%4: Future not completed")
                     .arg(ms / 3600000)
                     .arg((ms / 60000) % 60, 2, 10, QLatin1Char('0'))
                     .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
                     .arg((ms % 1000) * 1000, 6, 10, QLatin1Char('0'));
  return {Kind::Timeout, std::move(text)};
}

// A value or the failure that stands in its place; failures are values, never exceptions.
template <class T>
class [[nodiscard]] Result {
 public:
  // An empty failure, so a result can be declared before it is known (awaiting helpers need it).
  Result() : m_state(Failure{}) {}
  Result(T value) : m_state(std::move(value)) {}
  Result(Failure failure) : m_state(std::move(failure)) {}

  bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<0>(m_state); }
  T& value() & { return std::get<0>(m_state); }
  T&& value() && { return std::get<0>(std::move(m_state)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }

  const Failure& failure() const { return std::get<1>(m_state); }

 private:
  std::variant<T, Failure> m_state;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : m_failure(std::move(failure)), m_ok(false) {}

  bool ok() const { return m_ok; }
  explicit operator bool() const { return ok(); }
  const Failure& failure() const { return m_failure; }

 private:
  Failure m_failure;
  bool m_ok = true;
};

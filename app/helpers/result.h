#pragma once

#include <QString>
#include <utility>
#include <variant>

// Why an operation did not give its value. `Timeout` is the app's own deadline, `Client` a
// transport failure (refused, reset, TLS, host not found) with the network layer's text, and
// `Raised` a failure the app states itself, held in its text form ("Exception: ...").
struct Failure {
  enum class Kind { Timeout, Client, Raised };

  Kind kind = Kind::Raised;
  QString message;

  static Failure timeout() { return {Kind::Timeout, QStringLiteral("TimeoutException")}; }
  static Failure client(QString message) { return {Kind::Client, std::move(message)}; }
  static Failure exception(const QString& message) {
    return {Kind::Raised, QStringLiteral("Exception: ") + message};
  }
  static Failure badState(const QString& message) {
    return {Kind::Raised, QStringLiteral("Bad state: ") + message};
  }
  static Failure format(const QString& message) {
    return {Kind::Raised, QStringLiteral("FormatException: ") + message};
  }
  static Failure invalidArgument(const QString& message) {
    return {Kind::Raised, QStringLiteral("Invalid argument(s): ") + message};
  }

  // What the failure reads as where a flow shows it verbatim.
  const QString& text() const { return message; }
};

// A value or the failure that stands in its place; failures are values, never exceptions.
template <class T>
class [[nodiscard]] Result {
 public:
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

#pragma once

#include <QString>
#include <chrono>
#include <utility>
#include <variant>

// Why an operation did not give its value. `Timeout` is the app's own deadline, `Client` a
// transport failure (refused, reset, TLS, host not found) with the network layer's text, or a
// reply the client gave up on by its size, and `Raised` a failure the app states itself, held
// in its text form ("Exception: ...").
struct Failure {
  enum class Kind { Timeout, Client, Raised };

  Kind kind = Kind::Raised;
  QString message;

  // Reads as "TimeoutException after 0:00:05.000000: Future not completed".
  static Failure timeout(std::chrono::milliseconds after);
  static Failure client(QString message) { return {Kind::Client, std::move(message)}; }
  // The kinds a raised failure's text begins with, then a blank and the message; readers that
  // show only the message take these off again.
  static constexpr QStringView kExceptionPrefix = u"Exception:";
  static constexpr QStringView kBadStatePrefix = u"Bad state:";
  static constexpr QStringView kInvalidArgumentPrefix = u"Invalid argument(s):";
  static Failure exception(const QString& message) { return raised(kExceptionPrefix, message); }
  static Failure badState(const QString& message) { return raised(kBadStatePrefix, message); }
  static Failure format(const QString& message) {
    return {Kind::Raised, QStringLiteral("FormatException: ") + message};
  }
  static Failure invalidArgument(const QString& message) {
    return raised(kInvalidArgumentPrefix, message);
  }

  // What the failure reads as where a flow shows it verbatim.
  const QString& text() const { return message; }

 private:
  static Failure raised(QStringView prefix, const QString& message) {
    QString text = prefix.toString();
    text.append(u' ').append(message);
    return {Kind::Raised, std::move(text)};
  }
};

inline Failure Failure::timeout(std::chrono::milliseconds after) {
  const qint64 ms = after.count();
  const QString text = QStringLiteral("TimeoutException after %1:%2:%3.%4: Future not completed")
                           .arg(ms / 3600000)
                           .arg((ms / 60000) % 60, 2, 10, QLatin1Char('0'))
                           .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
                           .arg((ms % 1000) * 1000, 6, 10, QLatin1Char('0'));
  return {Kind::Timeout, text};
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

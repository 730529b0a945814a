#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fiscal {

// Overwrites memory with OPENSSL_cleanse, which the optimiser may not drop.
void wipe_memory(void* data, std::size_t size);

// Appends to a buffer that may hold a secret. When the buffer has to grow, its old storage is
// wiped before it is freed, so no stale copy stays behind in the heap.
void append_wiping(std::string& buffer, std::string_view more);

// A container holding a secret (a private-key PEM, an archive, a passphrase). Its storage is
// wiped when it is dropped, overwritten or moved from, so a freed buffer never keeps the secret.
// It has no stream operator on purpose: a secret cannot end up in a log line by accident.
template <class Container>
class Secret {
 public:
  Secret() = default;
  explicit Secret(Container value) : value_(std::move(value)) {}
  // Copies straight into the secret's own storage, leaving no temporary behind.
  template <class Iterator>
  Secret(Iterator first, Iterator last) : value_(first, last) {}
  Secret(const Secret&) = default;
  Secret(Secret&& other) noexcept : value_(std::move(other.value_)) { other.wipe(); }
  Secret& operator=(const Secret& other) {
    if (this != &other) {
      wipe();
      value_ = other.value_;
    }
    return *this;
  }
  Secret& operator=(Secret&& other) noexcept {
    if (this != &other) {
      wipe();
      value_ = std::move(other.value_);
      other.wipe();
    }
    return *this;
  }
  ~Secret() { wipe(); }

  const Container& value() const { return value_; }
  // Writable access to the bytes in place; growing the container would leave a copy behind.
  auto* data() { return value_.data(); }
  const auto* data() const { return value_.data(); }
  std::size_t size() const { return value_.size(); }
  bool empty() const { return value_.empty(); }

  std::string_view view() const requires std::same_as<Container, std::string> { return value_; }

  // Wipes the whole capacity, not only the used part: a shorter value may follow a longer one.
  void wipe() {
    value_.resize(value_.capacity());
    wipe_memory(value_.data(), value_.size() * sizeof(typename Container::value_type));
    value_.clear();
  }

  friend bool operator==(const Secret&, const Secret&) = default;

 private:
  Container value_;
};

using SecretText = Secret<std::string>;
using SecretBytes = Secret<std::vector<unsigned char>>;

}  // namespace fiscal

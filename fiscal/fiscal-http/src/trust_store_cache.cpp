#include "fiscal_http/trust_store_cache.hpp"

#include <openssl/pem.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>

namespace fiscal::http {
namespace {

constexpr std::size_t kKeptStores = 8;

std::optional<std::string> read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Adds every certificate and CRL of a PEM text, as OpenSSL does when it loads a file of
// authorities: a text that holds none of them is refused.
bool add_pem_authorities(X509_STORE* store, const std::string& pem) {
  const std::unique_ptr<BIO, decltype(&BIO_free)> input(
      BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), BIO_free);
  if (!input) return false;
  // An empty passphrase: an encrypted key in the file is skipped, never prompted for.
  const std::unique_ptr<STACK_OF(X509_INFO), void (*)(STACK_OF(X509_INFO)*)> items(
      PEM_X509_INFO_read_bio(input.get(), nullptr, nullptr, const_cast<char*>("")),
      [](STACK_OF(X509_INFO) * stack) { sk_X509_INFO_pop_free(stack, X509_INFO_free); });
  if (!items) return false;
  int added = 0;
  for (int i = 0; i < sk_X509_INFO_num(items.get()); ++i) {
    const X509_INFO* item = sk_X509_INFO_value(items.get(), i);
    if (item->x509 != nullptr) {
      if (X509_STORE_add_cert(store, item->x509) != 1) return false;
      ++added;
    }
    if (item->crl != nullptr) {
      if (X509_STORE_add_crl(store, item->crl) != 1) return false;
      ++added;
    }
  }
  return added > 0;
}

// What tells a file's present contents apart without reading it: a write changes its times, a
// replacement its inode.
struct Fingerprint {
  std::string bytes;
  bool recent = false;  // changed so lately that a second change could leave the times as they are
};

std::optional<Fingerprint> fingerprint(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  const std::int64_t fields[] = {static_cast<std::int64_t>(status.st_dev),
                                 static_cast<std::int64_t>(status.st_ino),
                                 static_cast<std::int64_t>(status.st_size),
                                 status.st_mtim.tv_sec,
                                 status.st_mtim.tv_nsec,
                                 status.st_ctim.tv_sec,
                                 status.st_ctim.tv_nsec};
  Fingerprint print;
  print.bytes.assign(reinterpret_cast<const char*>(fields), sizeof fields);
  // File times move in coarse steps: two writes within one step can look the same.
  print.recent = std::time(nullptr) - status.st_ctim.tv_sec < 2;
  return print;
}

void add_to_key(std::string& key, const std::optional<std::string>& part) {
  const std::uint64_t size = part ? part->size() + 1 : 0;
  key.append(reinterpret_cast<const char*>(&size), sizeof size);
  if (part) key.append(*part);
}

struct ReadSources {
  std::optional<std::string> system_file;
  std::optional<std::string> extra_file;
};

Result<X509StorePtr, std::string> build_store(const TrustSources& sources,
                                              const ReadSources& read) {
  X509StorePtr store(X509_STORE_new());
  if (!store) return err(std::string("out of memory for a certificate store"));
  if (read.system_file && !add_pem_authorities(store.get(), *read.system_file))
    return err("error setting certificate file: " + *sources.system_file);
  if (sources.system_directory &&
      X509_STORE_load_path(store.get(), sources.system_directory->c_str()) != 1)
    return err("error setting certificate path: " + *sources.system_directory);
  if (read.extra_file && !add_pem_authorities(store.get(), *read.extra_file))
    return err("error setting certificate file: " + *sources.extra_file);
  if (sources.extra) {
    for (const auto& anchor : sources.extra->anchors())
      if (X509_STORE_add_cert(store.get(), anchor.get()) != 1)
        return err(std::string("error adding a built-in authority"));
  }
  return store;
}

// The key of a set of sources as its files are now; `settled` is cleared when a file changed
// so lately that a second change could leave it looking the same.
Result<std::string, std::string> sources_key(const TrustSources& sources, bool& settled) {
  std::string key;
  for (const auto* path : {&sources.system_file, &sources.extra_file}) {
    if (!*path) {
      add_to_key(key, std::nullopt);
      continue;
    }
    auto print = fingerprint(**path);
    if (!print) return err("error setting certificate file: " + **path);
    settled = settled && !print->recent;
    add_to_key(key, print->bytes);
  }
  add_to_key(key, sources.system_directory);
  const auto extra = reinterpret_cast<std::uintptr_t>(sources.extra.get());
  key.append(reinterpret_cast<const char*>(&extra), sizeof extra);
  return key;
}

}  // namespace

std::optional<std::string> TrustStoreCache::key_for(const TrustSources& sources) {
  bool settled = true;
  auto key = sources_key(sources, settled);
  if (!key) return std::nullopt;
  return std::move(*key);
}

Result<X509StorePtr, std::string> TrustStoreCache::store_for(const TrustSources& sources) {
  bool keep = true;  // every file has settled: the store may serve later connections
  auto made = sources_key(sources, keep);
  if (!made) return err(std::move(made).error());
  std::string key = std::move(*made);

  {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.key == key; });
    if (found != entries_.end()) {
      std::rotate(found, found + 1, entries_.end());
      X509_STORE_up_ref(entries_.back().store.get());
      return X509StorePtr(entries_.back().store.get());
    }
  }

  ReadSources read;
  const std::pair<const std::optional<std::string>*, std::optional<std::string> ReadSources::*>
      files[] = {{&sources.system_file, &ReadSources::system_file},
                 {&sources.extra_file, &ReadSources::extra_file}};
  for (const auto& [path, member] : files) {
    if (!*path) continue;
    read.*member = read_whole_file(**path);
    if (!(read.*member)) return err("error setting certificate file: " + **path);
  }
  auto store = build_store(sources, read);
  if (!store) return err(std::move(store).error());
  // A file that changed while it was read is used this once and not kept under its old name.
  bool settled_after = true;
  auto after = sources_key(sources, settled_after);
  keep = keep && after && *after == key;

  std::lock_guard lock(mutex_);
  ++built_;
  if (!keep) return store;
  if (entries_.size() >= kKeptStores) entries_.erase(entries_.begin());
  X509_STORE_up_ref(store->get());
  entries_.push_back(Entry{std::move(key), sources.extra, X509StorePtr(store->get())});
  return store;
}

std::size_t TrustStoreCache::stores_built() const {
  std::lock_guard lock(mutex_);
  return built_;
}

}  // namespace fiscal::http

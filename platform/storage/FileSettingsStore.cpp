/*
 * Holds settings in memory and saves them as one checksummed JSON file that is replaced whole.
 * Getters and setters work on _values; the disk is used when the store opens, flushes or keeps a
 * copy. Opening loads the main file, falls back to the backup when that is missing or damaged, and
 * otherwise starts empty. Flush, which Tick and the destructor also call, writes a temporary file,
 * gives the old save the backup name, renames the new file into place and then drops the backup.
 * Damaged files are renamed aside, and a flush refuses to replace a damaged main file that could
 * not be moved.
 */
#include "platform/storage/FileSettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/json/JsonText.h"
#include "platform/log/Log.h"

namespace cs {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFormatTag = "cornershop-settings";
// ParseDocument accepts exactly this number, so after a change the existing saves count as damaged
// and are moved aside unless the reader learns the old version too.
constexpr int kFormatVersion = 1;
// The checksum is the document's last member, so it doubles as the end marker.
constexpr std::string_view kChecksumPrefix = R"(,"checksum":")";
constexpr std::string_view kChecksumSuffix = R"("})";
// A 64-bit hash in hexadecimal takes 64 / 4 = 16 digits; ChecksumText pads with zeros so that the
// length never varies, which the end-of-file test in ParseDocument relies on.
constexpr std::size_t kChecksumDigits = 16;
// The document, its entries and one entry object: a save never nests deeper than that.
constexpr int kMaxDepth = 3;

using ValueMap = MemorySettingsStore::ValueMap;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// FNV-1a: XOR in each byte, then multiply, with unsigned 64-bit wraparound. The loop variable is
// unsigned char because a signed char would sign-extend bytes from 0x80 up and give another hash.
// Any change here makes existing saves fail their checksum.
std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string ChecksumText(std::string_view bytes) { return fmt::format("{:016x}", Fnv1a64(bytes)); }

// Builds the head by hand instead of dumping one document, because the checksum must come last and
// cover the exact bytes before it. An empty map still gives a complete document with an empty
// entries object.
std::string Serialize(const ValueMap& values) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    // Each value is wrapped in an object whose single member names its type, so 1 stored as an int
    // and 1 stored as a float stay distinct: {"int":1} against {"float":1.0}.
    nlohmann::json& entry = entries[key];
    if (const int* i = std::get_if<int>(&value)) {
      entry = nlohmann::json::object({{"int", *i}});
    } else if (const float* f = std::get_if<float>(&value)) {
      // JSON has no infinities or NaN; a float widened to double is exact, and the writer
      // prints the shortest text that reads back as that double, so finite values round-trip.
      if (std::isnan(*f)) {
        entry = nlohmann::json::object({{"float", "nan"}});
      } else if (std::isinf(*f)) {
        entry = nlohmann::json::object({{"float", *f < 0 ? "-inf" : "inf"}});
      } else {
        entry = nlohmann::json::object({{"float", static_cast<double>(*f)}});
      }
    } else {
      entry = nlohmann::json::object({{"string", std::get<std::string>(value)}});
    }
  }
  std::string text = fmt::format(R"({{"format":"{}","version":{},"entries":)", kFormatTag, kFormatVersion);
  // With the replace handler, invalid UTF-8 in a key or string is written as U+FFFD; the default
  // handler would throw and the whole save would fail.
  text += entries.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The hash is taken while the outer object is still open, so it covers everything up to the
  // comma that starts the checksum member. ParseDocument hashes the same range.
  const std::string checksum = ChecksumText(text);
  text += kChecksumPrefix;
  text += checksum;
  text += kChecksumSuffix;
  text += '\n';
  return text;
}

// Keys and values come from the file: messages quote them cut short and never print a value whole.
bool ParseEntry(const std::string& key, const nlohmann::json& entry, ValueMap& out, std::string& error) {
  const std::string name = JsonText::Excerpt(key);
  // Exactly one member is required, so the begin() below is always valid and the type is never
  // ambiguous.
  if (!entry.is_object() || entry.size() != 1) {
    error = fmt::format("entry {} is not an object with exactly one of int, float, string", name);
    return false;
  }
  const auto member = entry.begin();
  const nlohmann::json& value = member.value();
  if (member.key() == "int") {
    // Stays false for anything that is not an integer, such as 5.0 or "5", so those reach the same
    // error as numbers out of range.
    bool inRange = false;
    // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
    // checks. 2147483648 fails the first, while -2147483648 passes the second.
    if (value.is_number_unsigned()) {
      inRange = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    } else if (value.is_number_integer()) {
      const auto n = value.get<std::int64_t>();
      inRange = n >= INT_MIN && n <= INT_MAX;
    }
    if (!inRange) {
      error = fmt::format("entry {}: int is {}, not a 32-bit integer", name, JsonText::Describe(value));
      return false;
    }
    out.emplace(key, value.get<int>());
    return true;
  }
  if (member.key() == "float") {
    if (value.is_number()) {
      const double d = value.get<double>();
      // The range is checked before narrowing, since converting a double beyond the float range is
      // undefined. For example, 1e39 is a finite double but exceeds FLT_MAX, about 3.4e38.
      if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
        error = fmt::format("entry {}: float {} is out of range", name, JsonText::Describe(value));
        return false;
      }
      out.emplace(key, static_cast<float>(d));
      return true;
    }
    // These texts mirror what Serialize writes for values JSON cannot hold as numbers; a value of
    // another type simply compares unequal and falls through to the error.
    if (value == "nan") {
      out.emplace(key, std::numeric_limits<float>::quiet_NaN());
      return true;
    }
    if (value == "inf" || value == "-inf") {
      const float inf = std::numeric_limits<float>::infinity();
      out.emplace(key, value == "inf" ? inf : -inf);
      return true;
    }
    error = fmt::format("entry {}: float is {}, not a number, \"inf\", \"-inf\" or \"nan\"", name,
                        JsonText::Describe(value));
    return false;
  }
  if (member.key() == "string") {
    if (!value.is_string()) {
      error = fmt::format("entry {}: string is {}, not a string", name, JsonText::Describe(value));
      return false;
    }
    out.emplace(key, value.get<std::string>());
    return true;
  }
  error = fmt::format("entry {} has the unknown type {}", name, JsonText::Excerpt(member.key()));
  return false;
}

// Checks in order the checksum's position, its value, the JSON limits, the syntax, the format, the
// version and then the entries. The out map is assigned only after the last entry has parsed, so a
// failure leaves it as it was.
bool ParseDocument(std::string_view text, ValueMap& out, std::string& error) {
  std::string_view trimmed = text;
  // Only whitespace after the document is forgiven, such as the newline Serialize adds; it lies
  // outside the hashed range.
  while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r' || trimmed.back() == ' ' ||
                              trimmed.back() == '\t')) {
    trimmed.remove_suffix(1);
  }
  const std::size_t at = trimmed.rfind(kChecksumPrefix);
  // The prefix, digits and suffix take 13 + 16 + 2 = 31 bytes, so the last prefix must start
  // exactly 31 bytes before the trimmed end. A file cut off anywhere earlier fails here. The npos
  // test comes first because the sum would overflow with it.
  if (at == std::string_view::npos ||
      trimmed.size() != at + kChecksumPrefix.size() + kChecksumDigits + kChecksumSuffix.size() ||
      !trimmed.ends_with(kChecksumSuffix)) {
    error = "no checksum at the end (the file is incomplete or was not written by the game)";
    return false;
  }
  const std::string_view stored = trimmed.substr(at + kChecksumPrefix.size(), kChecksumDigits);
  const std::string expected = ChecksumText(trimmed.substr(0, at));
  if (stored != expected) {
    error = fmt::format("checksum mismatch: the file says {}, its content gives {}", stored, expected);
    return false;
  }

  // Checked before parsing: the checksum proves the file is whole, not that it was ours.
  if (const auto problem = JsonText::Check(text, kMaxDepth)) {
    error = fmt::format("line {}, column {}: {}", problem->line, problem->column, problem->what);
    return false;
  }
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // The parser's message quotes the token it stopped at, which may be long.
    error = fmt::format("malformed JSON: {}", JsonText::Shorten(e.what()));
    return false;
  }
  if (!document.is_object()) {
    error = "the top level is not an object";
    return false;
  }
  const auto format = document.find("format");
  if (format == document.end() || *format != kFormatTag) {
    error = fmt::format("field \"format\" is not \"{}\"", kFormatTag);
    return false;
  }
  const auto version = document.find("version");
  // The integer test keeps 1.0 out, which would otherwise compare equal to 1.
  if (version == document.end() || !version->is_number_integer() || *version != kFormatVersion) {
    error = fmt::format("field \"version\" is {}; this build reads version {}",
                        version == document.end() ? "missing" : JsonText::Describe(*version), kFormatVersion);
    return false;
  }
  const auto entries = document.find("entries");
  if (entries == document.end() || !entries->is_object()) {
    error = "field \"entries\" is missing or not an object";
    return false;
  }
  ValueMap values;
  for (const auto& item : entries->items()) {
    // One bad entry rejects the whole file, so the caller goes on to the backup rather than
    // running with part of a save.
    if (!ParseEntry(item.key(), item.value(), values, error)) return false;
  }
  out = std::move(values);
  return true;
}

// Missing is the normal first run and is not reported; Damaged also covers a file that exists but
// cannot be opened or read.
enum class LoadOutcome { Missing, Loaded, Damaged };

// Leaves the raw bytes in text even when parsing fails, and fills out only for Loaded. Load can
// therefore reuse the same map for the backup after a damaged main file.
LoadOutcome LoadFile(const fs::path& path, ValueMap& out, std::string& text, std::string& error) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int openError = errno;
    // ENOTDIR: some part of the folder path is not a folder, so there is no file either.
    if (openError == ENOENT || openError == ENOTDIR) return LoadOutcome::Missing;
    error = fmt::format("cannot open it: {}", ErrnoText(openError));
    return LoadOutcome::Damaged;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal can interrupt the read before any byte arrives; that is no error, so it is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = fmt::format("cannot read it: {}", ErrnoText(errno));
      ::close(fd);
      return LoadOutcome::Damaged;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ParseDocument(text, out, error) ? LoadOutcome::Loaded : LoadOutcome::Damaged;
}

std::string UtcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // The result is 16 characters with no colons or spaces, so it fits the buffer and can go
  // straight into a file name.
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

/// `<name>.corrupt-<timestamp>`, plus a counter when that name is taken.
fs::path AsideName(const fs::path& path) {
  const std::string base = path.string() + ".corrupt-" + UtcTimestamp();
  fs::path target = base;
  std::error_code ec;
  // Rename would silently replace an existing file, so taken names are skipped: first the base,
  // then base-2, base-3 and so on. symlink_status does not follow links, so a dangling link also
  // counts as taken.
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = fmt::format("{}-{}", base, n);
  return target;
}

/// Renames a damaged file to its aside name.
std::optional<fs::path> MoveAside(const fs::path& path) {
  const fs::path target = AsideName(path);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    Log::Warn("Settings: could not move the damaged {} aside to {}: {}", path.string(), target.string(),
                 ErrnoText(errno));
    return std::nullopt;
  }
  return target;
}

// Returns true only once the content is synced and closed without error, which must hold before
// the file is renamed over a good save. On failure a partial file may remain, and the callers
// remove it.
bool WriteFileSynced(const fs::path& path, std::string_view text, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);  // player data: owner only
  if (fd < 0) {
    error = fmt::format("cannot create {}: {}", path.string(), ErrnoText(errno));
    return false;
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const ssize_t wrote = ::write(fd, rest.data(), rest.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) {
      error = fmt::format("cannot write {}: {}", path.string(), ErrnoText(errno));
      ::close(fd);
      return false;
    }
    // A write may accept only part of the data; the loop continues with what is left.
    rest.remove_prefix(static_cast<std::size_t>(wrote));
  }
  if (::fsync(fd) != 0) {
    error = fmt::format("cannot sync {}: {}", path.string(), ErrnoText(errno));
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = fmt::format("cannot close {}: {}", path.string(), ErrnoText(errno));
    return false;
  }
  return true;
}

/// Makes the folder's entries (the rename) durable.
bool SyncFolder(const fs::path& folder, std::string& error) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = fmt::format("cannot open the folder to sync it: {}", ErrnoText(errno));
    return false;
  }
  const int result = ::fsync(fd);
  // Saved before close, which may overwrite errno.
  const int syncError = errno;
  ::close(fd);
  // Some file systems cannot sync a folder at all; the rename is then as durable as it gets.
  if (result != 0 && syncError != EINVAL && syncError != ENOTSUP) {
    error = fmt::format("cannot sync the folder: {}", ErrnoText(syncError));
    return false;
  }
  return true;
}

}  // namespace

// Always returns a store: load problems are logged and end in the backup or an empty store, not in
// a failure for the caller.
std::unique_ptr<FileSettingsStore> FileSettingsStore::Open(const fs::path& folder) {
  std::unique_ptr<FileSettingsStore> store(new FileSettingsStore(folder));
  store->Load();
  return store;
}

// The temporary and backup files sit beside the main file because rename and hard links do not
// work across file systems.
FileSettingsStore::FileSettingsStore(const fs::path& folder)
    : _folder(folder),
      _mainPath(folder / kFileName),
      _tmpPath(folder / fmt::format("{}.tmp", kFileName)),
      _backupPath(folder / fmt::format("{}.bak", kFileName)) {}

// Last chance to save changes made since the previous flush; a destructor cannot report failure,
// so it is only logged.
FileSettingsStore::~FileSettingsStore() {
  if (HasUnflushedChanges() && !Flush()) {
    Log::Warn("Settings: could not save to {} before closing; the latest changes are lost", _mainPath.string());
  }
}

// Clears any leftover temporary file, then tries the main file, then the backup. A folder that
// cannot be created does not stop the attempt, because reading may still yield a result.
void FileSettingsStore::Load() {
  std::error_code ec;
  fs::create_directories(_folder, ec);
  if (ec) {
    Log::Warn("Settings: cannot create the save folder {}: {}; starting from defaults", _folder.string(),
                 ec.message());
  }
  // A temporary file is only complete once it has been renamed; one that is still here is the
  // trace of a save cut short, and the main file or the backup holds the last good state.
  // Only a file that is there is named: on a read-only folder removing a missing one fails too.
  struct stat tmpStat {};
  if (::lstat(_tmpPath.c_str(), &tmpStat) == 0) {
    if (fs::remove(_tmpPath, ec)) {
      Log::Info("Settings: removed {} left by an interrupted save", _tmpPath.string());
    } else {
      Log::Warn("Settings: cannot remove the leftover {}: {}", _tmpPath.string(), ec.message());
    }
  }

  ValueMap values;
  std::string error;
  std::string text;
  const LoadOutcome main = LoadFile(_mainPath, values, text, error);
  if (main == LoadOutcome::Loaded) {
    _values = MemorySettingsStore(std::move(values));
    // The exact text is kept so that KeepCopyOfSave can later write the save as it was loaded,
    // whatever has changed in memory since.
    _loadedText = std::move(text);
    _loadedFrom = _mainPath;
    DropLeftoverBackup();
    return;
  }
  if (main == LoadOutcome::Damaged) {
    Log::Warn("Settings: {} is damaged: {}", _mainPath.string(), error);
    // If the rename failed, the damaged file still occupies the main path; the flag makes
    // WriteDurably try again before it writes anything.
    _corruptMainPending = !MoveAsideCorruptMain();
  }

  // Reached when the main file is missing as well as when it is damaged, since a save may have
  // been interrupted while only the backup was left.
  const LoadOutcome backup = LoadFile(_backupPath, values, text, error);
  if (backup == LoadOutcome::Loaded) {
    Log::Warn("Settings: loaded the backup {}", _backupPath.string());
    _values = MemorySettingsStore(std::move(values));
    _loadedText = std::move(text);
    _loadedFrom = _mainPath;  // the copy is named after the save it stands for
    // The backup is now the only good copy; write it back as the main file at the next flush.
    _rewritePending = true;
    return;
  }
  if (backup == LoadOutcome::Damaged) {
    Log::Warn("Settings: the backup {} is damaged: {}", _backupPath.string(), error);
    if (auto aside = MoveAside(_backupPath)) Log::Warn("Settings: moved it to {}", aside->string());
  }
  // Stays silent when both files are simply missing, as on a first run.
  if (main == LoadOutcome::Damaged || backup == LoadOutcome::Damaged) {
    Log::Warn("Settings: no usable save in {}; starting from defaults", _folder.string());
  }
}

void FileSettingsStore::DropLeftoverBackup() {
  struct stat backupStat {};
  if (::lstat(_backupPath.c_str(), &backupStat) != 0) return;
  // A save was cut short after its rename: the main file is whole, but only once it and the
  // folder are on disk may the older copy go.
  const int fd = ::open(_mainPath.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  std::string error;
  // The order matters: unlink runs only after both syncs succeeded. If any step fails the backup
  // stays, and the next load that reads the main file tries again.
  if (synced && SyncFolder(_folder, error) && ::unlink(_backupPath.c_str()) == 0) {
    Log::Info("Settings: removed {} left by an interrupted save", _backupPath.string());
  }
}

bool FileSettingsStore::MoveAsideCorruptMain() {
  const auto aside = MoveAside(_mainPath);
  if (aside) Log::Warn("Settings: moved the damaged {} to {}", _mainPath.string(), aside->string());
  return aside.has_value();
}

int FileSettingsStore::GetInt(std::string_view key, int fallback) const { return _values.GetInt(key, fallback); }

float FileSettingsStore::GetFloat(std::string_view key, float fallback) const {
  return _values.GetFloat(key, fallback);
}

std::string FileSettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  return _values.GetString(key, fallback);
}

// Setters and deletions change memory only; the values reach the disk with the next successful
// Flush.
void FileSettingsStore::SetInt(std::string_view key, int value) { _values.SetInt(key, value); }

void FileSettingsStore::SetFloat(std::string_view key, float value) { _values.SetFloat(key, value); }

void FileSettingsStore::SetString(std::string_view key, std::string_view value) { _values.SetString(key, value); }

bool FileSettingsStore::HasKey(std::string_view key) const { return _values.HasKey(key); }

std::optional<SettingsStore::Type> FileSettingsStore::TypeOf(std::string_view key) const {
  return _values.TypeOf(key);
}

// Writes the save as loaded, not the current values, to an aside name and returns its path. At
// most one copy is made per store: later calls return the same path. The result is empty when
// nothing was loaded or the write failed, and after a failure the next call tries again.
std::string FileSettingsStore::KeepCopyOfSave() {
  if (!_keptCopy.empty() || _loadedText.empty()) return _keptCopy;
  const fs::path target = AsideName(_loadedFrom);
  std::string error;
  if (!WriteFileSynced(target, _loadedText, error)) {
    ::unlink(target.c_str());
    Log::Warn("Settings: could not keep a copy of the save: {}", error);
    return {};
  }
  _keptCopy = target.string();
  return _keptCopy;
}

void FileSettingsStore::DeleteKey(std::string_view key) { _values.DeleteKey(key); }

void FileSettingsStore::DeleteAll() { _values.DeleteAll(); }

// Returns true when there is nothing to write or the save is durable. After a failure the values
// stay in memory, so a later call can retry.
bool FileSettingsStore::Flush() {
  if (!HasUnflushedChanges()) return true;
  std::string error;
  const WriteFailure failure = WriteDurably(error);
  if (failure != WriteFailure::None) {
    _lastFlushFailed = true;
    const auto kind = static_cast<unsigned>(failure);
    // Each kind of failure is one bit in _warnedFailures and is logged once until a save succeeds;
    // otherwise every automatic retry would repeat the warning.
    if ((_warnedFailures & kind) == 0) {
      Log::Warn("Settings: could not save to {}: {}; keeping the values in memory and retrying",
                   _folder.string(), error);
      _warnedFailures |= kind;
    }
    return false;
  }
  if (_warnedFailures != 0) Log::Info("Settings: saving to {} works again", _folder.string());
  // Runs only after the disk write has succeeded; a failed save returns above and leaves _values
  // and the pending flags untouched.
  _values.Flush();
  _rewritePending = false;
  _lastFlushFailed = false;
  _warnedFailures = 0;
  _sinceAutoFlush = 0.0;
  return true;
}

// Each step must succeed before the next may endanger the old save, and the returned kind tells
// Flush which one failed.
FileSettingsStore::WriteFailure FileSettingsStore::WriteDurably(std::string& error) {
  std::error_code ec;
  fs::create_directories(_folder, ec);
  if (ec) {
    error = fmt::format("cannot create the folder: {}", ec.message());
    return WriteFailure::CreateFolder;
  }
  // The rename further down would overwrite the damaged file and destroy what might still be
  // recovered from it, so the save is abandoned while it cannot be moved.
  if (_corruptMainPending) {
    if (!MoveAsideCorruptMain()) {
      error = fmt::format("the damaged {} could not be moved aside", _mainPath.string());
      return WriteFailure::MoveAside;
    }
    _corruptMainPending = false;
  }

  if (!WriteFileSynced(_tmpPath, Serialize(_values.Values()), error)) {
    ::unlink(_tmpPath.c_str());
    return WriteFailure::WriteTemporary;
  }
  // Until the rename below is durable, the old save must survive under another name. When there
  // is no main file, an existing backup is the save we loaded and it stays until then as well.
  struct stat mainStat {};
  // A hard link gives the old save a second name without copying it. The stale backup goes first
  // because link fails if the name exists, and the copy serves file systems without hard links.
  if (::lstat(_mainPath.c_str(), &mainStat) == 0) {
    ::unlink(_backupPath.c_str());
    if (::link(_mainPath.c_str(), _backupPath.c_str()) != 0) {
      fs::copy_file(_mainPath, _backupPath, fs::copy_options::overwrite_existing, ec);
    }
  }
  // Rename replaces the main file in one step, so a reader finds either the old save or the new
  // one, never a half-written file.
  if (::rename(_tmpPath.c_str(), _mainPath.c_str()) != 0) {
    error = fmt::format("cannot rename {} to {}: {}", _tmpPath.string(), _mainPath.string(), ErrnoText(errno));
    ::unlink(_tmpPath.c_str());
    return WriteFailure::Rename;
  }
  // On failure the new file is already in place but may not survive a power loss, so the function
  // returns before the backup is removed.
  if (!SyncFolder(_folder, error)) return WriteFailure::SyncFolder;
  ::unlink(_backupPath.c_str());
  return WriteFailure::None;
}

// Takes elapsed real time, not a timestamp, and flushes at most once per call, even if one long
// step spans several intervals.
void FileSettingsStore::Tick(double realSeconds) {
  if (!(realSeconds > 0.0)) return;  // also skips NaN
  _sinceAutoFlush += realSeconds;
  if (_sinceAutoFlush < kAutoFlushSeconds) return;
  // Reset before flushing, so a failed save waits a full interval before the next automatic try
  // instead of retrying on every tick.
  _sinceAutoFlush = 0.0;
  if (HasUnflushedChanges()) Flush();
}

}  // namespace cs

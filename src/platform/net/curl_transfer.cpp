/*
 * Carries one HTTP request through curl, from its setup to its final status. prepare checks the
 * request, creates the easy handle and points curl's callbacks at this object; CurlHttpClient then
 * runs the handle. on_header notes the reply's Content-Range, and the first body bytes make
 * choose_sink pick memory, the file or nothing as their target, which on_body then follows. finish
 * turns curl's result into the status for the caller. A download keeps its file open until the
 * transfer is destroyed, and take_progress hands out what changed between polls.
 */
#include "platform/net/curl_transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>

#include "platform/io/folders.h"

namespace tarvenza {

namespace {

// A service reply or an error page larger than this is not one the game expects.
constexpr std::size_t MAX_REPLY_BYTES = std::size_t{16} << 20;
constexpr long MAX_REDIRECTS = 5;
constexpr const char* WEB_PROTOCOLS = "http,https";
// Applies to redirects only; the first URL of a secure request is judged by secure_url, which also
// lets plain http through to this machine.
constexpr const char* SECURE_PROTOCOLS = "https";

// prefix is lower case.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == lower;
           });
}

bool web_url(std::string_view url) {
    return starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://");
}

// A header with a line break would smuggle further headers into the request.
bool safe_header(std::string_view header) {
    return header.find_first_of("\r\n") == std::string_view::npos;
}

// Accepts the whole text or nothing: "5000" gives 5000, while "*", "12a", "-5" and an empty text
// give nullopt.
std::optional<std::int64_t> parse_int(std::string_view text) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

CurlTransfer::CurlTransfer(RequestId id, HttpDone done) : id_(id), done_(std::move(done)) {}

CurlTransfer::~CurlTransfer() {
    if (fd_ >= 0) ::close(fd_);
}

bool CurlTransfer::trust(const std::string& ca_file) {
    // The system's folder of authorities stays in use: only the bundle file is replaced.
    return ca_file.empty() ||
           curl_easy_setopt(easy_.get(), CURLOPT_CAINFO, ca_file.c_str()) == CURLE_OK;
}

bool CurlTransfer::prepare_common(const std::string& url, const std::vector<std::string>& headers,
                                  std::chrono::milliseconds connect_timeout,
                                  std::chrono::milliseconds timeout, bool secure) {
    if (!web_url(url) || !std::all_of(headers.begin(), headers.end(), safe_header)) return false;
    if (secure && !secure_url(url)) return false;
    easy_.reset(curl_easy_init());
    if (!easy_) return false;
    CURL* h = easy_.get();
    for (const auto& header : headers) {
        curl_slist* grown = curl_slist_append(headers_.get(), header.c_str());
        if (grown == nullptr) return false;
        // curl_slist_append returns the list's head, which is the pointer already held once the
        // list has an entry. Resetting without the release would free the list just extended. On
        // failure the old list is still owned by headers_.
        headers_.release();
        headers_.reset(grown);
    }
    // curl copies the URL but keeps the pointers to the header list and to this object, so both
    // must outlive the transfer and the object must not move. A single option that fails refuses
    // the request instead of running it with curl's default.
    const bool ok =
        curl_easy_setopt(h, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, WEB_PROTOCOLS) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR,
                         secure ? SECURE_PROTOCOLS : WEB_PROTOCOLS) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, MAX_REDIRECTS) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(connect_timeout.count())) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count())) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers_.get()) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::write_cb) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::header_cb) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_HEADERDATA, this) == CURLE_OK &&
        curl_easy_setopt(h, CURLOPT_PRIVATE, this) == CURLE_OK;
    return ok;
}

bool CurlTransfer::prepare(const HttpRequest& request) {
    std::vector<std::string> headers = request.headers;
    if (request.method == HttpMethod::post)
        headers.emplace_back("Expect:");  // no 1 s wait for 100-continue
    if (!prepare_common(request.url, headers, request.connect_timeout, request.timeout,
                        request.secure))
        return false;
    CURL* h = easy_.get();
    if (request.accept_gzip && curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "gzip") != CURLE_OK)
        return false;
    if (request.method == HttpMethod::post) {
        // CURLOPT_POSTFIELDS keeps only the pointer, so the body must live in this object. The
        // explicit size lets it hold zero bytes.
        request_body_ = request.body;
        return curl_easy_setopt(h, CURLOPT_POST, 1L) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                                static_cast<curl_off_t>(request_body_.size())) == CURLE_OK &&
               curl_easy_setopt(h, CURLOPT_POSTFIELDS, request_body_.data()) == CURLE_OK;
    }
    return true;
}

bool CurlTransfer::prepare(const DownloadRequest& request, HttpProgress progress) {
    download_ = true;
    sink_ = Sink::undecided;
    progress_ = std::move(progress);
    // The URL and headers are checked before the file is opened, so a request refused for them
    // creates no file or folder.
    if (!prepare_common(request.url, request.headers, request.connect_timeout, request.timeout,
                        request.secure) ||
        !open_file(request.file))
        return false;
    if (offset_ == 0) return true;
    // With 1000 bytes on disk this is "1000-", from byte 1000 to the end. curl copies the string.
    const std::string range = std::to_string(offset_) + "-";
    return curl_easy_setopt(easy_.get(), CURLOPT_RANGE, range.c_str()) == CURLE_OK;
}

bool CurlTransfer::open_file(const std::filesystem::path& path) {
    if (path.has_parent_path()) make_private_folders(path.parent_path());
    // There is no O_TRUNC, so the bytes of an earlier attempt stay for the resume. O_NOFOLLOW
    // refuses a symbolic link as the last path component, and a new file gets permissions for its
    // owner only.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd_ < 0) return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    offset_ = file_bytes_ = st.st_size;
    return ::lseek(fd_, 0, SEEK_END) >= 0;
}

long CurlTransfer::response_code() const {
    long code = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

bool CurlTransfer::restart_file() {
    // Both steps are needed: truncating alone leaves the write position at the old end, and the
    // next write would put a gap of zeros before it.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
    file_bytes_ = 0;
    return true;
}

void CurlTransfer::choose_sink() {
    const long code = response_code();
    // With 1000 bytes on disk, "bytes 1000-4999/5000" continues the file, and a range starting at
    // 0 is discarded. A 206 without a usable Content-Range is accepted only for an empty file.
    if (code == 206) {
        // Appending bytes that do not start where the file ends would corrupt it.
        const bool continues = range_start_ == offset_ || (range_start_ < 0 && offset_ == 0);
        bad_range_ = !continues;
        sink_ = continues ? Sink::file : Sink::discard;
        total_ = range_total_;
    } else if (code == 200) {
        sink_ = restart_file() ? Sink::file : Sink::discard;
        curl_off_t length = -1;
        curl_easy_getinfo(easy_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        total_ = length > 0 ? length : 0;
    } else {
        sink_ = Sink::memory;  // the server's error message, never written into the file
    }
    progress_dirty_ = true;
}

std::size_t CurlTransfer::on_body(std::string_view bytes) {
    if (sink_ == Sink::undecided) choose_sink();
    switch (sink_) {
        case Sink::memory:
            // Taking fewer bytes than curl offered makes it fail the transfer, and finish then
            // gives status 0.
            if (body_.size() + bytes.size() > MAX_REPLY_BYTES) return 0;
            body_.append(bytes);
            return bytes.size();
        case Sink::file:
            if (!write_all(fd_, bytes)) return 0;
            file_bytes_ += static_cast<std::int64_t>(bytes.size());
            progress_dirty_ = true;
            return bytes.size();
        case Sink::discard:
        case Sink::undecided:
            break;
    }
    return 0;  // stops the transfer
}

void CurlTransfer::on_header(std::string_view line) {
    // The range of an earlier response must not be taken for the final one's.
    if (line.starts_with("HTTP/")) {  // a new response (after a redirect or a 100)
        range_start_ = -1;
        range_total_ = 0;
        return;
    }
    constexpr std::string_view NAME = "content-range:";
    if (!starts_with_nocase(line, NAME)) return;
    std::string_view value = trim(line.substr(NAME.size()));
    if (!starts_with_nocase(value, "bytes ")) return;
    value.remove_prefix(6);
    const size_t dash = value.find('-');
    const size_t slash = value.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return;
    range_start_ = parse_int(value.substr(0, dash)).value_or(-1);
    range_total_ = parse_int(value.substr(slash + 1)).value_or(0);
}

int CurlTransfer::finish(CURLcode result) {
    if (result != CURLE_OK || bad_range_) return 0;
    const long code = response_code();
    // A reply with no body still decides the file: an empty 200 empties it.
    if (download_ && sink_ == Sink::undecided) choose_sink();
    // For a reply without a body, choose_sink has only just set bad_range_, so the check at the
    // top could not see it.
    if (download_ && bad_range_) return 0;
    if (download_ && sink_ == Sink::file) {
        // A reply that never told its size is complete here, so the file's size becomes the total
        // and the last progress report shows both numbers equal.
        if (total_ == 0) total_ = file_bytes_;
        progress_dirty_ = true;
    }
    return static_cast<int>(code);
}

std::optional<CurlTransfer::Progress> CurlTransfer::take_progress() {
    if (!progress_ || !progress_dirty_) return std::nullopt;
    // Clearing the flag merges many writes into one report: poll gets the newest counts, not one
    // call per chunk.
    progress_dirty_ = false;
    return Progress{file_bytes_, total_};
}

std::size_t CurlTransfer::write_cb(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<CurlTransfer*>(self)->on_body(std::string_view(data, size * count));
}

std::size_t CurlTransfer::header_cb(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<CurlTransfer*>(self)->on_header(std::string_view(data, size * count));
    return size * count;
}

}  // namespace tarvenza

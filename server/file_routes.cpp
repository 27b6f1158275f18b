#include "server/file_routes.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "server/replies.h"

namespace tarvenza::server {

namespace {

namespace fs = std::filesystem;
using httplib::Request;
using httplib::Response;

constexpr std::size_t READ_CHUNK = 64 * 1024;
constexpr std::size_t NAME_MAX_BYTES = 200;

bool safe_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// A relative path of plain names: letters, digits, "-", "_" and ".", no name starting with a
// point (so neither ".." nor hidden files), no empty name. Nothing a request names can lead
// out of the served folder.
bool safe_relative_path(std::string_view path) {
    if (path.empty() || path.size() > NAME_MAX_BYTES) return false;
    bool at_start = true;
    for (const char c : path) {
        if (c == '/') {
            if (at_start) return false;
            at_start = true;
            continue;
        }
        if (!safe_char(c) || (at_start && c == '.')) return false;
        at_start = false;
    }
    return !at_start;
}

std::string content_type(const fs::path& file) {
    return file.extension() == ".json" ? "application/json" : "application/octet-stream";
}

// Whether the request's byte range can be served from a file of size bytes. httplib has
// parsed the header and cuts the reply to the range itself; this turns away what it would
// serve wrongly: several ranges, a start at or past the end, an empty file.
bool range_satisfiable(const Request& req, std::size_t size) {
    if (req.ranges.empty()) return true;
    if (req.ranges.size() != 1 || size == 0) return false;
    const auto [first, last] = req.ranges.front();
    if (first < 0) return last > 0;  // the final bytes
    return static_cast<std::size_t>(first) < size && (last < 0 || last >= first);
}

void serve_file(const fs::path& file, const Request& req, Response& res) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return reply_error(res, 404, "not_found");
    const std::size_t size = fs::file_size(file, ec);
    auto in = std::make_shared<std::ifstream>(file, std::ios::binary);
    if (ec || !*in) return reply_error(res, 404, "not_found");
    if (!range_satisfiable(req, size)) {
        reply_error(res, 416, "range");
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        return;
    }
    res.set_header("Accept-Ranges", "bytes");
    // Streamed from the file a piece at a time: a pack is never held whole in memory.
    res.set_content_provider(size, content_type(file),
                             [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 char buffer[READ_CHUNK];
                                 in->seekg(static_cast<std::streamoff>(offset));
                                 const std::size_t want = std::min(length, sizeof buffer);
                                 in->read(buffer, static_cast<std::streamsize>(want));
                                 const auto got = static_cast<std::size_t>(in->gcount());
                                 return got > 0 && sink.write(buffer, got);
                             });
}

void release_info(const ServiceContext& ctx, const Request& req, Response& res) {
    serve_file(ctx.options().data_dir / "releases" / "version.json", req, res);
}

void content_file(const ServiceContext& ctx, const Request& req, Response& res) {
    const std::string name = req.matches[1];
    if (!safe_relative_path(name)) return reply_error(res, 404, "not_found");
    serve_file(ctx.options().data_dir / "content" / name, req, res);
}

}  // namespace

void add_file_routes(httplib::Server& http, const ServiceContext& ctx) {
    http.Get("/releases/version.json", ctx.handler(release_info));
    http.Get("/content/(.+)", ctx.handler(content_file));
}

}  // namespace tarvenza::server
